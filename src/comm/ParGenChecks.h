#pragma once

#include "comm/ParGenDocument.h"

#include <QStringList>

// The checks of the communication settings, in the window's order: the
// message of every failing check (the window shows only the first).
QStringList ParGenFailures(const ParGenDocument& doc);
// The first of them; empty when every check passes.
QString FirstParGenFailure(const ParGenDocument& doc);

// Reads a ParGen.xml (missing: defaults) and checks it; throws FileError.
QStringList CheckParGenFile(const QString& path);
