#pragma once

#include "iolink/IOLinkSlaveDocument.h"

#include <QStringList>

// Reads an IOLink_Slave.xml (missing: no rows) and runs the window's checks
// on its three tables: the message of every failing row. Throws FileError.
QStringList CheckIOLinkSlaveFile(const QString& path);
