#pragma once

#include <QList>
#include <QStringList>

// The places of the process data items, as the IO-Link window computes them
// on every edit of a Length. Rows hold the process data attributes in
// order (see kProcessDataAttrs).

// Packs the enabled items that have a Length one after the other: each gets
// Position = bits / 8 and StartBit = bits % 8 of the bits before it. Other
// rows keep their cells.
void packProcessData(QList<QStringList>& rows);

// The cells a new Length brings with it, where the cell holds nothing at
// all: Gradient 1, Offset 0, UnitCode 1000.
void fillLengthDefaults(QStringList& row);
