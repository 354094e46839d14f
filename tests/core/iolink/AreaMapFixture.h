#pragma once

// Small IO-Link tables for the area map: a variable or process data item
// from the cells that matter, the rest as the window accepts them.
#include "core/iolink/IOLinkSlaveDocument.h"
#include "support/IOLinkTables.h"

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

using testtables::tables;

// Input A(3) B(10); output O(16); variables P over Q in the read area.
inline IOLinkSlaveTables pictureProject()
{
    return tables({var(QStringLiteral("P"), 8, 2, 0, 2, 0), var(QStringLiteral("Q"), 4, 2, 4, 4, 0)},
                  {pd(QStringLiteral("A"), QStringLiteral("3")), pd(QStringLiteral("B"), QStringLiteral("10"))},
                  {pd(QStringLiteral("O"), QStringLiteral("16"))});
}

}  // namespace areamap
