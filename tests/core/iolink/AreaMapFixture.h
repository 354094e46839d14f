#pragma once

// Small IO-Link tables for the area map: a variable or process data item
// from the cells that matter, the rest as the window accepts them.
#include "core/iolink/IOLinkSlaveDocument.h"

#include <QStringList>

namespace areamap {

inline QStringList var(const QString& name, int length, int posRead, int bitRead, int posWrite, int bitWrite,
                       const QString& enable = QStringLiteral("Y"))
{
    return {enable,
            QStringLiteral("100"),
            name,
            QStringLiteral("Read Write"),
            QString::number(length),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("1001"),
            QStringLiteral("0"),
            QString::number(posRead),
            QString::number(bitRead),
            QString::number(posWrite),
            QString::number(bitWrite),
            QString(),
            QString()};
}

inline QStringList pd(const QString& name, const QString& length, const QString& enable = QStringLiteral("Y"))
{
    return {enable,    name,      length,   QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1000"), QString(),
            QString(), QString(), QString()};
}

// The window's 512-row tables with these rows on top.
inline IOLinkSlaveTables tables(const QList<QStringList>& vars, const QList<QStringList>& inputs = {},
                                const QList<QStringList>& outputs = {})
{
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    for (qsizetype i = 0; i < vars.size(); ++i)
        t.variables[i] = vars[i];
    for (qsizetype i = 0; i < inputs.size(); ++i)
        t.input[i] = inputs[i];
    for (qsizetype i = 0; i < outputs.size(); ++i)
        t.output[i] = outputs[i];
    return t;
}

}  // namespace areamap
