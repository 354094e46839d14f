/*
 * File helpers for the IODD tests, plus a hand-written CRC used as an independent check.
 * stampValue finds the crc attribute that blankStamp then empties.
 */
#include "support/IoddTestSupport.h"

#include "core/output/IoddGenerator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace IoddTest {

QString fixture(const QString& name)
{
    return QStringLiteral(KELVAN_TEST_DATA "/iodd/") + name;
}

void installImages(const QString& dir)
{
    QDir().mkpath(dir);
    // Copy failures are ignored, and an image already in place is not overwritten.
    for (const QString& img : kIoddImages)
        QFile::copy(QStringLiteral(KELVAN_IODD_IMAGES_DIR "/") + img, dir + QLatin1Char('/') + img);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QStringList entries(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Sorted so that comparisons do not depend on directory order; hidden names are included.
    names.sort();
    return names;
}

QString stampValue(const QByteArray& doc)
{
    static const QRegularExpression re(QStringLiteral("<Stamp crc=\"([^\"]*)\">"));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(doc));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<no stamp>");
}

QByteArray blankStamp(const QByteArray& doc)
{
    const QString value = stampValue(doc);
    QByteArray out = doc;
    // Without a stamp the value is "<no stamp>", so the search text is absent and the document
    // comes back unchanged.
    out.replace(QByteArray("<Stamp crc=\"") + value.toLatin1() + "\">", QByteArray("<Stamp crc=\"\">"));
    return out;
}

quint32 referenceCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        // Bits leave the low end first, and whenever a 1 drops out the constant is xored in; the
        // register starts at all ones and is inverted at the end.
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace IoddTest
