#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QImage>

// The picture of the read and write areas the report shows. For now a plain
// stand-in (two empty bands framed); the area map renderer takes its place.
QImage reportMapPicture(const IOLinkSlaveTables& tables);
