#pragma once

#include <QList>
#include <QString>

// The IO-Link standard units, generated at build time from the unit
// definitions shipped in resources/units.
struct UnitInfo {
    int code = 0;
    QString abbreviation;  // may be empty ("none")
    QString name;          // the English name
};

// By ascending code.
const QList<UnitInfo>& allUnits();
// The unit of a code, or nullptr.
const UnitInfo* findUnit(int code);
// A cell's text followed by its unit's abbreviation ("1001 °C"; the name
// when the unit has no abbreviation); the text unchanged when it is not the
// code of a standard unit.
QString unitCodeDisplay(const QString& cellText);
