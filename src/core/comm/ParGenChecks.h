#pragma once

#include "core/comm/ParGenDocument.h"

#include <QStringList>

class StringTable;

// One failing check: the string-table entry of its text, and the message.
struct ParGenFailure {
    int entry = 0;
    QString message;
};

// The checks of the communication settings, in the window's order: every
// failing check (the window shows only the first).
QList<ParGenFailure> parGenCheck(const ParGenDocument& doc, const StringTable& strings);
// The messages of parGenCheck alone.
QStringList parGenFailures(const ParGenDocument& doc, const StringTable& strings);
// The first of them; empty when every check passes.
QString firstParGenFailure(const ParGenDocument& doc, const StringTable& strings);

// Reads a ParGen.xml (missing: defaults) and checks it; throws FileError.
QStringList checkParGenFile(const QString& path, const StringTable& strings);
