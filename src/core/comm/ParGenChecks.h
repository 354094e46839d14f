#pragma once

#include "core/comm/ParGenDocument.h"

#include <QStringList>

class StringTable;

// The checks of the communication settings, in the window's order: the
// message of every failing check (the window shows only the first).
QStringList parGenFailures(const ParGenDocument& doc, const StringTable& strings);
// The first of them; empty when every check passes.
QString firstParGenFailure(const ParGenDocument& doc, const StringTable& strings);

// Reads a ParGen.xml (missing: defaults) and checks it; throws FileError.
QStringList checkParGenFile(const QString& path, const StringTable& strings);
