#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QImage>

class StringTable;

// The picture of the read and write areas the report shows: the same
// drawing as the IO-Link window's map, in the table's language.
QImage reportMapPicture(const IOLinkSlaveTables& tables, const StringTable& strings);
