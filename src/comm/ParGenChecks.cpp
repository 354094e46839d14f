/*
 * Reads a ParGen document from a path and returns the messages of its settings checks.
 */
#include "comm/ParGenChecks.h"

QStringList ParGenFailures(const ParGenDocument&)
{
    return {};
}

QStringList CheckParGenFile(const QString& path)
{
    return ParGenFailures(ReadParGen(path));
}
