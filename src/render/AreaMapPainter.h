#pragma once

#include "core/iolink/AreaMap.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;
class StringTable;

// Drawing the map of the read and write areas: the two areas side by side,
// each a title, a bar of the process data bytes used, and one row of eight
// bit cells per byte over the used range, bit 0 on the left. Without
// widgets, so that a window and a report draw the same picture.

// The texts of the picture, in the language in use.
struct AreaMapTexts {
    QString readTitle;
    QString writeTitle;
    QString byteHeading;
    QString bytesUsed;  // "%d" used, "%d" allowed
    QString overlapLegend;
    QString bitOrder;
};
AreaMapTexts areaMapTexts(const StringTable& strings);

// One rectangle of an item: an item spanning several bytes has one per byte row.
struct AreaMapItemRect {
    AreaKind area = AreaKind::Read;
    int item = 0;  // index into the area's items
    QRect rect;
};

// Where everything goes, in the picture's pixels: the painter draws by it,
// a widget finds an item under the mouse by it.
struct AreaMapLayout {
    QSize size;
    QRect titleRect[2];  // by AreaKind
    QRect barRect[2];
    QRect gridRect[2];  // the byte rows, labels included
    QList<AreaMapItemRect> itemRects;
    QList<AreaMapItemRect> overlapRects;  // item: index into the area's overlaps
    QRect legendRect;

    QList<QRect> rectsOf(AreaKind area, int item) const;
    // The item drawn on top at a point.
    std::optional<std::pair<AreaKind, int>> itemAt(const QPoint& point) const;
};

AreaMapLayout areaMapLayout(const AreaMap& map);
QSize areaMapSize(const AreaMap& map);
// The cell of one bit of an area.
QRect bitRect(AreaKind area, qint64 bit);

// Paints the picture at the painter's origin; only what meets `clip` when
// it is given (a window paints the visible part of a long map).
void paintAreaMap(QPainter& painter, const AreaMap& map, const AreaMapTexts& texts, const QRect& clip = QRect());

QImage areaMapImage(const AreaMap& map, const AreaMapTexts& texts);
QByteArray areaMapPng(const AreaMap& map, const AreaMapTexts& texts);
QByteArray areaMapSvg(const AreaMap& map, const AreaMapTexts& texts);

// Writes the picture as PNG or SVG by the path's suffix (either case),
// atomically. False, with nothing written, for any other suffix; throws
// FileError when the file cannot be written.
bool saveAreaMap(const QString& path, const AreaMap& map, const AreaMapTexts& texts);
