/*
 * Builds the area map from the tables and draws it with texts from the string table.
 */
#include "report/ReportMapPicture.h"

#include "core/iolink/AreaMap.h"
#include "render/AreaMapPainter.h"

QImage reportMapPicture(const IOLinkSlaveTables& tables, const StringTable& strings)
{
    return areaMapImage(buildAreaMap(tables), areaMapTexts(strings));
}
