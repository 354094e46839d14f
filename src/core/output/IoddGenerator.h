#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The IO-Link device description (IODD 1.1) of the configured gateway: the
// document with its CRC stamp, and the zip archive that carries it with the
// three images.

// An enabled IO-Link variable as the IODD publishes it.
struct IoddVariable {
    int index = 60;
    QString name;
    QString description;
    QString access;  // "ro", "wo", "rw" or empty
    int length = 0;
    float gradient = 1.0f;
    int offset = 0;
    int unitCode = 0;
    int defaultValue = 0;
};

// An enabled process data item.
struct IoddProcessData {
    QString name;
    QString description;
    int length = 0;
    float gradient = 1.0f;
    int offset = 0;
    int unitCode = 0;
};

// Everything one run takes from the project.
struct IoddProject {
    QList<IoddVariable> variables;
    QList<IoddProcessData> inputs;
    QList<IoddProcessData> outputs;
    // Sums of the items' lengths; wide enough that no document's lengths
    // can overflow them.
    qint64 inputBits = 0;
    qint64 outputBits = 0;
    QString bitrate = QStringLiteral("COM1");
    int minCycleTime = 0;  // microseconds
};

// The three images that travel with the IODD; they lie in the IODD folder.
inline const QStringList kIoddImages = {QStringLiteral("Talvex-pic.png"), QStringLiteral("Talvex-icon.png"),
                                        QStringLiteral("Talvex-logo.png")};

// Reads the bitrate from ParGen.xml ("COM1" when the file or key is missing)
// and the enabled variables and items from IOLink_Slave.xml (none when the
// file is missing). Throws FileError for a document that cannot be read or
// is not well-formed.
IoddProject readIoddProject(const QString& parGenFile, const QString& ioLinkSlaveFile, QChar decimalSeparator);

// "Talvex-GX40217-yyyymmdd-IODD1.1".
QString ioddBaseName(const QDate& date);
// Whether a variable or item of this many bits is published as an octet
// string: over 64 bits no number type holds it, and only whole octets fit.
bool ioddOctetString(qint64 bitLength);
// A bit total as published: above 16 bits, whole octets.
qint64 ioddPublishedBits(qint64 bits);
// A gradient in plain decimal notation with at most 15 significant digits.
QString ioddGradientText(float value);
// Attribute-safe text: &, <, > and " escaped; tab, line feed and carriage
// return as character references; other control characters left out.
QString ioddEscape(const QString& text);
// CRC-32 (IEEE 802.3) of the bytes.
quint32 ioddCrc(const QByteArray& bytes);

// The document, line by line, with the given crc text in the stamp.
QByteArray composeIodd(const IoddProject& project, const QDate& date, const QString& crc);

struct IoddResult {
    QString ioddFile;
    QString archiveFile;
    quint32 crc = 0;
};

// One run for a project folder: reads its documents, writes the stamped
// IODD file into `ioddDir` and the archive (the IODD file and the three
// images of `ioddDir`) into `archiveDir`, replacing older files of the same
// names. Throws FileError naming the file and the reason. A document that
// cannot be read or a missing image writes nothing; a failing archive leaves
// no partial archive (an older one stays as it was).
IoddResult generateIoddFiles(const QString& projectDir, const QString& ioddDir, const QString& archiveDir,
                             const QDate& date);
