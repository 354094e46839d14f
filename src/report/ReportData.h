#pragma once

#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "core/rules/ProjectRules.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class StringTable;

// The newest IODD file beside the program and its stamp.
struct ReportIodd {
    QString fileName;         // without the folder
    QString crc;              // the stamp's crc text as written
    bool crcMatches = false;  // the stamp is the CRC of the document read with an empty crc
};

// One compiled bank image of the project.
struct ReportBank {
    QString fileName;                    // "bank1.bin" or "bank2.bin"
    qint64 size = 0;                     // bytes
    quint32 crc32 = 0;                   // CRC-32 of the whole file
    std::optional<quint32> ownChecksum;  // the checksum the image carries (bank 1)
    bool ownChecksumOk = false;          // it equals the image's byte sum
};

// Everything the commissioning report shows, gathered from the project
// folder and the IODD folder.
struct ReportData {
    QString projectName;
    QDate date;
    ParGenDocument communication;  // the defaults when ParGen.xml is missing
    IOLinkSlaveTables tables;      // the rows a save of the document writes
    QStringList checkFailures;     // the windows' checks, in their order
    QList<ProjectRules::Finding> findings;
    std::optional<ReportIodd> iodd;
    QList<ReportBank> banks;  // those present, bank 1 first
    QImage areaMap;           // the read and write areas; null: none shown
};

// Draws the read and write areas of the tables for the report.
using AreaMapSource = std::function<QImage(const IOLinkSlaveTables&)>;

// Reads the project's documents (missing ones give their defaults), runs the
// checks and the rules, finds the newest IODD file in `ioddDir` and the bank
// files, and asks `areaMap` for the picture. Throws FileError for a document
// that cannot be read or is not well-formed.
ReportData collectReport(const QString& projectDir, const QString& ioddDir, const StringTable& strings,
                         const QDate& date, const AreaMapSource& areaMap);

// Rows of a table up to the first one whose key cell is empty after the
// trimming rule: what the document writer keeps.
QList<QStringList> writtenRows(const QList<QStringList>& rows, int keyColumn);

// The IODD file of the newest date in a folder, with its stamp; nullopt when
// there is none.
std::optional<ReportIodd> newestIodd(const QString& ioddDir);
