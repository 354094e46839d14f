#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QChar>
#include <QStringList>

class StringTable;

// The checks the IO-Link window runs on OK, over the three tables as the
// window holds them (rows of cell texts, columns 1..15 / 1..10).
struct IOLinkSlaveCheckLimits {
    int maxByteRead = 1400;   // size of the read area
    int maxByteWrite = 1400;  // size of the write area
    QChar decimalSeparator = QLatin1Char(',');
};

// One failing row: where the window marks it, and the message.
struct IOLinkSlaveFailure {
    IOLinkTable table = IOLinkTable::Variables;
    int row = 0;     // 1-based data row
    int column = 0;  // the window's column of the failing cell (1..15 or 1..10)
    QString message;
    int entry = 0;  // string-table entry of the message's main text
};

// Checks the enabled rows in the window's order: input items, output items,
// variables; each table up to the first row with an empty key cell. Gives
// one message per failing row (that row's first failing check); with
// `firstOnly` it stops at the first message, as the window does.
QList<IOLinkSlaveFailure> ioLinkSlaveCheck(const IOLinkSlaveTables& tables, const IOLinkSlaveCheckLimits& limits,
                                           const StringTable& strings, bool firstOnly = false);
// The messages of ioLinkSlaveCheck alone.
QStringList ioLinkSlaveFailures(const IOLinkSlaveTables& tables, const IOLinkSlaveCheckLimits& limits,
                                const StringTable& strings, bool firstOnly = false);

// Replaces each "%d" of a message, in order, by the next number. Other "%"
// sequences stay as they are, so a translated text cannot break the call.
QString formatNumbers(const QString& format, std::initializer_list<qint64> numbers);

// Reads an IOLink_Slave.xml (missing: no rows) and runs the window's checks
// on its three tables: the message of every failing row. Throws FileError.
QStringList checkIOLinkSlaveFile(const QString& path, const StringTable& strings);
// The same with each failure's table, row and column.
QList<IOLinkSlaveFailure> ioLinkSlaveFileCheck(const QString& path, const StringTable& strings);
