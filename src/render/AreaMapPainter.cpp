/*
 * Lays out and paints a picture of the read and write areas side by side, one grid row of eight
 * bit cells per used byte, with items as coloured runs of cells, overlaps as hatched red cells and
 * a legend below. areaMapLayout computes every rectangle from fixed sizes alone; paintAreaMap
 * rebuilds that layout and draws into any QPainter, optionally limited to a clip, and the image,
 * PNG, SVG and file savers all go through it. bitRect gives the cell of one bit and itemAt finds
 * the item under a point, so one layout serves both painting and hit testing.
 */
#include "render/AreaMapPainter.h"

#include "core/rules/ProjectRules.h"
#include "core/strings/StringTable.h"
#include "platform/os/Files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace {

// String-table entries of the picture.
constexpr int kReadTitle = 1920;
constexpr int kWriteTitle = 1921;
constexpr int kOverlapLegend = 1922;
constexpr int kBytesUsed = 1923;
constexpr int kByteHeading = 1924;
constexpr int kBitOrder = 1925;

// Fixed cell sizes: the geometry never depends on the fonts of the machine.
constexpr int kMargin = 10;
constexpr int kTitleHeight = 22;
constexpr int kBarHeight = 18;
constexpr int kHeaderHeight = 18;
constexpr int kLabelWidth = 48;
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 18;
constexpr int kAreaGap = 30;
constexpr int kLegendLine = 20;
// kAreaWidth is 48 + 8 * 32 = 304 pixels and kGridTop is 10 + 22 + 18 + 6 + 18 = 74.
constexpr int kAreaWidth = kLabelWidth + 8 * kCellWidth;
constexpr int kGridTop = kMargin + kTitleHeight + kBarHeight + 6 + kHeaderHeight;
constexpr int kFontPixels = 11;

constexpr AreaKind kKinds[] = {AreaKind::Read, AreaKind::Write};

int sideOf(AreaKind kind)
{
    // Read is side 0 on the left, Write side 1 on the right; the side also indexes the layout's
    // title, bar and grid arrays.
    return kind == AreaKind::Read ? 0 : 1;
}

int areaLeft(AreaKind kind)
{
    // Read starts at x 10, Write at 10 + 304 + 30 = 344.
    return kMargin + sideOf(kind) * (kAreaWidth + kAreaGap);
}

qint64 rowsOf(const Area& area)
{
    // One grid row per used byte.
    return area.usedBytes();
}

// The cells of bits [first, last], one rectangle per byte row.
QList<QRect> runRects(AreaKind kind, qint64 first, qint64 last)
{
    QList<QRect> out;
    for (qint64 bit = first; bit <= last;) {
        // Ends the run at the last bit of the current byte or at last, whichever comes first.
        // Example: bits 5 to 12 give two rectangles, bits 5-7 in row 0 and bits 8-12 in row 1.
        const qint64 rowEnd = std::min(last, (bit / 8) * 8 + 7);
        out << bitRect(kind, bit).united(bitRect(kind, rowEnd));
        bit = rowEnd + 1;
    }
    return out;
}

QFont pictureFont(bool bold = false)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(kFontPixels);
    font.setBold(bold);
    return font;
}

// One colour per item; process data paler than variables.
QColor itemColour(const AreaItem& item)
{
    // Any table other than Variables counts as process data. The hue steps by 137 degrees per
    // colour number: colour 3 gives 411 % 360 = 51.
    const bool processData = item.table != IOLinkTable::Variables;
    return QColor::fromHsv((item.colour * 137) % 360, processData ? 90 : 160, processData ? 235 : 250);
}

void paintOverlapSwatch(QPainter& p, const QRect& r)
{
    p.fillRect(r, QColor(220, 30, 30));
    // The black diagonal hatch lies over the red fill, so overlaps stand out from any item colour.
    p.fillRect(r, QBrush(Qt::black, Qt::BDiagPattern));
}

void paintArea(QPainter& p, const AreaMap& map, AreaKind kind, const AreaMapLayout& layout, const AreaMapTexts& texts,
               const QRect& clip)
{
    const Area& area = areaOf(map, kind);
    const int side = sideOf(kind);
    const int left = areaLeft(kind);

    p.setPen(Qt::black);
    p.setFont(pictureFont(true));
    p.drawText(layout.titleRect[side], Qt::AlignLeft | Qt::AlignVCenter,
               kind == AreaKind::Read ? texts.readTitle : texts.writeTitle);

    // The process data bar: the share of the 32 bytes, red beyond them.
    p.setFont(pictureFont());
    const QRect bar = layout.barRect[side];
    const qint64 used = area.processDataBytes;
    // The fill is capped at the full bar: with the 32-byte allowance and a 304-pixel bar, 16 bytes
    // fill 152 pixels, and anything over 32 fills it all, in red.
    const int filled =
        static_cast<int>(std::min<qint64>(used, kProcessDataBytesAllowed) * bar.width() / kProcessDataBytesAllowed);
    p.fillRect(bar, QColor(240, 240, 240));
    p.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()),
               used > kProcessDataBytesAllowed ? QColor(230, 90, 90) : QColor(140, 200, 140));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(bar, Qt::AlignCenter,
               ProjectRules::formatMessage(texts.bytesUsed, {}, {used, kProcessDataBytesAllowed}));

    // Heading: the byte column, then the bit numbers.
    const int headerTop = kGridTop - kHeaderHeight;
    p.drawText(QRect(left, headerTop, kLabelWidth - 6, kHeaderHeight), Qt::AlignRight | Qt::AlignVCenter,
               texts.byteHeading);
    for (int b = 0; b < 8; ++b)
        p.drawText(QRect(left + kLabelWidth + b * kCellWidth, headerTop, kCellWidth, kHeaderHeight), Qt::AlignCenter,
                   QString::number(b));

    // Only the byte rows that meet the clip.
    qint64 firstRow = 0;
    qint64 endRow = rowsOf(area);
    if (clip.isValid()) {
        // Example: a clip from y 110 to 145 gives rows (110 - 74) / 18 = 2 up to (145 - 74) / 18 +
        // 1 = 4, so rows 2 and 3; max and min keep the range inside the grid.
        firstRow = std::max<qint64>(0, (clip.top() - kGridTop) / kCellHeight);
        endRow = std::min<qint64>(endRow, (clip.bottom() - kGridTop) / kCellHeight + 1);
    }
    const QColor gridLine(200, 200, 200);
    for (qint64 row = firstRow; row < endRow; ++row) {
        const QRect rowRect = bitRect(kind, row * 8).united(bitRect(kind, row * 8 + 7));
        // White row backgrounds first, then item fills and overlap hatching, then the grid lines
        // over them so the cell borders stay visible.
        p.fillRect(rowRect, Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRect(left, rowRect.top(), kLabelWidth - 6, kCellHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(row));
    }
    for (const AreaMapItemRect& r : layout.itemRects)
        if (r.area == kind && (!clip.isValid() || r.rect.intersects(clip)))
            p.fillRect(r.rect, itemColour(area.items[r.item]));
    for (const AreaMapItemRect& r : layout.overlapRects)
        if (r.area == kind && (!clip.isValid() || r.rect.intersects(clip)))
            paintOverlapSwatch(p, r.rect);
    p.setPen(gridLine);
    for (qint64 row = firstRow; row < endRow; ++row)
        for (int b = 0; b < 8; ++b)
            p.drawRect(bitRect(kind, row * 8 + b).adjusted(0, 0, -1, -1));

    // Each name once, in the widest of its rectangles, where it fits.
    p.setPen(Qt::black);
    const QFontMetrics metrics(p.font());
    // Default rectangles have zero width, so any real rectangle replaces them; on equal widths the
    // first rectangle is kept.
    QList<QRect> widest(area.items.size());
    for (const AreaMapItemRect& r : layout.itemRects)
        if (r.area == kind && r.rect.width() > widest[r.item].width())
            widest[r.item] = r.rect;
    for (int i = 0; i < area.items.size(); ++i) {
        if (widest[i].isEmpty() || (clip.isValid() && !widest[i].intersects(clip)))
            continue;
        const QString name = area.items[i].name.simplified();
        // Four pixels less than the rectangle, matching the two-pixel inset on each side that the
        // name is drawn with.
        const QString shown = metrics.elidedText(name, Qt::ElideRight, widest[i].width() - 4);
        // An ellipsis alone tells nothing: leave the cells plain.
        if (shown.isEmpty() || (shown == QStringLiteral("\u2026") && name != shown))
            continue;
        p.drawText(widest[i].adjusted(2, 0, -2, 0), Qt::AlignCenter, shown);
    }
}

}  // namespace

AreaMapTexts areaMapTexts(const StringTable& strings)
{
    return {strings.text(kReadTitle), strings.text(kWriteTitle),    strings.text(kByteHeading),
            strings.text(kBytesUsed), strings.text(kOverlapLegend), strings.text(kBitOrder)};
}

QRect bitRect(AreaKind area, qint64 bit)
{
    return QRect(areaLeft(area) + kLabelWidth + static_cast<int>(bit % 8) * kCellWidth,
                 kGridTop + static_cast<int>(bit / 8) * kCellHeight, kCellWidth, kCellHeight);
}

QList<QRect> AreaMapLayout::rectsOf(AreaKind area, int item) const
{
    // Every rectangle of one item in row order, one per byte row its bits touch.
    QList<QRect> out;
    for (const AreaMapItemRect& r : itemRects)
        if (r.area == area && r.item == item)
            out << r.rect;
    return out;
}

std::optional<std::pair<AreaKind, int>> AreaMapLayout::itemAt(const QPoint& point) const
{
    // Later items are drawn over earlier ones.
    for (auto it = itemRects.crbegin(); it != itemRects.crend(); ++it)
        if (it->rect.contains(point))
            return std::make_pair(it->area, it->item);
    return std::nullopt;
}

AreaMapLayout areaMapLayout(const AreaMap& map)
{
    AreaMapLayout layout;
    qint64 rows = 0;
    for (const AreaKind kind : kKinds) {
        const Area& area = areaOf(map, kind);
        const int side = sideOf(kind);
        const int left = areaLeft(kind);
        layout.titleRect[side] = QRect(left, kMargin, kAreaWidth, kTitleHeight);
        layout.barRect[side] = QRect(left, kMargin + kTitleHeight, kAreaWidth, kBarHeight);
        layout.gridRect[side] = QRect(left, kGridTop, kAreaWidth, static_cast<int>(rowsOf(area)) * kCellHeight);
        // The taller of the two grids decides where the legend goes.
        rows = std::max(rows, rowsOf(area));
        for (int i = 0; i < area.items.size(); ++i)
            for (const QRect& r : runRects(kind, area.items[i].firstBit, area.items[i].lastBit()))
                layout.itemRects << AreaMapItemRect {kind, i, r};
        for (int i = 0; i < area.overlaps.size(); ++i)
            for (const QRect& r : runRects(kind, area.overlaps[i].firstBit, area.overlaps[i].lastBit))
                layout.overlapRects << AreaMapItemRect {kind, i, r};
    }
    const int gridBottom = kGridTop + static_cast<int>(rows) * kCellHeight;
    layout.legendRect = QRect(kMargin, gridBottom + 8, 2 * kAreaWidth + kAreaGap, 2 * kLegendLine);
    // Example with 4 rows: the grid ends at 74 + 72 = 146, the legend spans y 154 to 193, and the
    // picture is 658 by 204 pixels.
    layout.size = QSize(2 * kMargin + 2 * kAreaWidth + kAreaGap, layout.legendRect.bottom() + 1 + kMargin);
    return layout;
}

QSize areaMapSize(const AreaMap& map)
{
    return areaMapLayout(map).size;
}

void paintAreaMap(QPainter& painter, const AreaMap& map, const AreaMapTexts& texts, const QRect& clip)
{
    const AreaMapLayout layout = areaMapLayout(map);
    // save and restore leave the caller's pen, font and brush as they were.
    painter.save();
    // With a clip, only that part is whitened and repainted; without one, the whole picture is.
    painter.fillRect(clip.isValid() ? clip : QRect(QPoint(0, 0), layout.size), Qt::white);
    for (const AreaKind kind : kKinds)
        paintArea(painter, map, kind, layout, texts, clip);

    // The legend: the overlap marking, then the bit order.
    const QRect legend = layout.legendRect;
    painter.setFont(pictureFont());
    painter.setPen(Qt::black);
    const QRect swatch(legend.left(), legend.top() + 3, 14, 14);
    paintOverlapSwatch(painter, swatch);
    painter.drawText(QRect(swatch.right() + 8, legend.top(), legend.width() - 22, kLegendLine),
                     Qt::AlignLeft | Qt::AlignVCenter, texts.overlapLegend);
    painter.drawText(QRect(legend.left(), legend.top() + kLegendLine, legend.width(), kLegendLine),
                     Qt::AlignLeft | Qt::AlignVCenter, texts.bitOrder);
    painter.restore();
}

QImage areaMapImage(const AreaMap& map, const AreaMapTexts& texts)
{
    // Format_RGB32 has no alpha channel, so the white fill is the background.
    QImage image(areaMapSize(map), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintAreaMap(painter, map, texts);
    return image;
}

QByteArray areaMapPng(const AreaMap& map, const AreaMapTexts& texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    areaMapImage(map, texts).save(&buffer, "PNG");
    return bytes;
}

QByteArray areaMapSvg(const AreaMap& map, const AreaMapTexts& texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = areaMapSize(map);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(texts.readTitle + QStringLiteral(", ") + texts.writeTitle);
    QPainter painter(&svg);
    paintAreaMap(painter, map, texts);
    // Ending the painter makes the generator finish writing into the buffer before the bytes are
    // returned.
    painter.end();
    return bytes;
}

bool saveAreaMap(const QString& path, const AreaMap& map, const AreaMapTexts& texts)
{
    // The suffix is compared in lower case, so "MAP.PNG" is written as PNG; any other suffix
    // returns false without writing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        Files::writeAtomic(path, areaMapPng(map, texts));
    else if (suffix == QLatin1String("svg"))
        Files::writeAtomic(path, areaMapSvg(map, texts));
    else
        return false;
    return true;
}
