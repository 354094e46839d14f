#pragma once

// The IO-Link window's tables for tests: 512 empty rows each, with the
// given rows on top.
#include "core/iolink/IOLinkSlaveDocument.h"

#include <QList>
#include <QStringList>

namespace testtables {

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

}  // namespace testtables
