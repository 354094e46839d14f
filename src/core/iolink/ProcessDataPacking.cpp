#include "core/iolink/ProcessDataPacking.h"

#include "core/Conversions.h"
#include "core/iolink/CellReading.h"
#include "core/iolink/IOLinkSlaveDocument.h"

void packProcessData(QList<QStringList>& rows)
{
    // 64 bits: absurd lengths in many rows must not overflow before the
    // checks reject them.
    qint64 bits = 0;
    for (QStringList& row : rows) {
        if (row.size() < kProcessDataAttrCount)
            continue;
        // Read as the checks, the writer and the project rules read them.
        const QString& length = row[PdLength];
        if (Cells::blank(length) || !Cells::enabled(row[PdEnable]))
            continue;
        row[PdPosition] = QString::number(bits / 8);
        row[PdStartBit] = QString::number(bits % 8);
        bits += strToIntDef(length, 0);
    }
}

void fillLengthDefaults(QStringList& row)
{
    if (row.size() < kProcessDataAttrCount)
        return;
    // Only cells that hold nothing at all; blanks count as content.
    if (row[PdGradient].isEmpty())
        row[PdGradient] = QStringLiteral("1");
    if (row[PdOffset].isEmpty())
        row[PdOffset] = QStringLiteral("0");
    if (row[PdUnitCode].isEmpty())
        row[PdUnitCode] = QStringLiteral("1000");
}
