// The picture of the areas: its geometry from the model (rectangles per
// byte row, overlaps, hit testing), what the pixels show there, and the PNG
// and SVG files.
#include "render/AreaMapPainter.h"

#include "core/iolink/AreaMapFixture.h"
#include "core/strings/StringTable.h"
#include "platform/Errors.h"
#include "support/QtPrint.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

using namespace areamap;

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

AreaMapTexts texts()
{
    StringTable strings;
    strings.fillDefaults();
    return areaMapTexts(strings);
}

QRect bits(AreaKind area, qint64 first, qint64 last)
{
    return bitRect(area, first).united(bitRect(area, last));
}

// A point of a rectangle clear of its grid lines and of centred text.
QPoint nearCorner(const QRect& r)
{
    return r.topLeft() + QPoint(3, 3);
}

}  // namespace

TEST(AreaMapPainter, LaysOutEachItemAsOneRectanglePerByteRow)
{
    const AreaMap map = buildAreaMap(pictureProject());
    const AreaMapLayout layout = areaMapLayout(map);
    // Read: A 0..2, B 3..12, P 16..23, Q 20..23.
    EXPECT_EQ(layout.rectsOf(AreaKind::Read, 0), (QList<QRect> {bits(AreaKind::Read, 0, 2)}));
    EXPECT_EQ(layout.rectsOf(AreaKind::Read, 1),
              (QList<QRect> {bits(AreaKind::Read, 3, 7), bits(AreaKind::Read, 8, 12)}));
    EXPECT_EQ(layout.rectsOf(AreaKind::Read, 2), (QList<QRect> {bits(AreaKind::Read, 16, 23)}));
    // Write: O 0..15, P 16..23, Q 32..35.
    EXPECT_EQ(layout.rectsOf(AreaKind::Write, 0),
              (QList<QRect> {bits(AreaKind::Write, 0, 7), bits(AreaKind::Write, 8, 15)}));
    EXPECT_EQ(layout.rectsOf(AreaKind::Write, 2), (QList<QRect> {bits(AreaKind::Write, 32, 35)}));
    // Bit 0 on the left, one byte per row, the write area right of the read area.
    EXPECT_LT(bitRect(AreaKind::Read, 0).left(), bitRect(AreaKind::Read, 7).left());
    EXPECT_EQ(bitRect(AreaKind::Read, 8).left(), bitRect(AreaKind::Read, 0).left());
    EXPECT_EQ(bitRect(AreaKind::Read, 8).top(), bitRect(AreaKind::Read, 0).bottom() + 1);
    EXPECT_GT(bitRect(AreaKind::Write, 0).left(), bitRect(AreaKind::Read, 7).right());

    ASSERT_EQ(layout.overlapRects.size(), 1);
    EXPECT_EQ(layout.overlapRects[0].area, AreaKind::Read);
    EXPECT_EQ(layout.overlapRects[0].rect, bits(AreaKind::Read, 20, 23));

    // The item drawn on top answers: Q over P; nothing over free bits.
    using Hit = std::optional<std::pair<AreaKind, int>>;
    EXPECT_EQ(layout.itemAt(bits(AreaKind::Read, 20, 23).center()), (Hit {{AreaKind::Read, 3}}));
    EXPECT_EQ(layout.itemAt(bitRect(AreaKind::Read, 17).center()), (Hit {{AreaKind::Read, 2}}));
    EXPECT_EQ(layout.itemAt(bitRect(AreaKind::Write, 33).center()), (Hit {{AreaKind::Write, 2}}));
    EXPECT_EQ(layout.itemAt(bitRect(AreaKind::Read, 13).center()), Hit {});

    // The byte rows cover the used range of the longer area (write: 5 bytes).
    EXPECT_EQ(layout.gridRect[0].height(), 3 * bitRect(AreaKind::Read, 0).height());
    EXPECT_EQ(layout.gridRect[1].height(), 5 * bitRect(AreaKind::Read, 0).height());
    EXPECT_GT(layout.legendRect.top(), layout.gridRect[1].bottom());
    EXPECT_EQ(layout.size, areaMapSize(map));
    EXPECT_GE(layout.size.height(), layout.legendRect.bottom());
}

TEST(AreaMapPainter, PaintsItemsInTheirOwnColoursAndHatchesOverlaps)
{
    const AreaMap map = buildAreaMap(pictureProject());
    const QImage image = areaMapImage(map, texts());
    ASSERT_EQ(image.size(), areaMapSize(map));
    const auto at = [&](const QRect& r) { return image.pixelColor(nearCorner(r)); };

    const QColor a = at(bitRect(AreaKind::Read, 0));
    const QColor b = at(bitRect(AreaKind::Read, 3));
    const QColor p = at(bitRect(AreaKind::Read, 16));
    const QColor free = at(bitRect(AreaKind::Read, 13));
    EXPECT_EQ(free, QColor(Qt::white));
    EXPECT_NE(a, free);
    EXPECT_NE(a, b);
    EXPECT_NE(b, p);
    // An item spanning two byte rows keeps its colour; a variable has the
    // same colour in both areas.
    EXPECT_EQ(at(bitRect(AreaKind::Read, 8)), b);
    EXPECT_EQ(at(bitRect(AreaKind::Write, 16)), p);

    // The overlap: only red and black, both present, over every cell of it.
    for (qint64 bit = 20; bit <= 23; ++bit) {
        const QRect cell = bitRect(AreaKind::Read, bit).adjusted(1, 1, -1, -1);
        bool red = false;
        bool black = false;
        for (int y = cell.top(); y <= cell.top() + 4; ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red |= c.red() > 150 && c.green() < 80;
                black |= c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        EXPECT_TRUE(red && black) << "bit " << bit;
    }
    // Not hatched where one item alone holds the bits.
    const QRect single = bitRect(AreaKind::Read, 17).adjusted(1, 1, -1, -1);
    for (int x = single.left(); x <= single.right(); ++x)
        ASSERT_EQ(image.pixelColor(x, single.top()), p) << x;
}

TEST(AreaMapPainter, PngAndSvgCarryThePicture)
{
    const AreaMap map = buildAreaMap(pictureProject());
    const QImage png = QImage::fromData(areaMapPng(map, texts()), "PNG");
    EXPECT_EQ(png.size(), areaMapSize(map));

    const QByteArray svg = areaMapSvg(map, texts());
    QXmlStreamReader xml(svg);
    QStringList words;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters)
            words << xml.text().toString().trimmed();
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const char* name : {"A", "B", "O", "P", "Q"})
        EXPECT_TRUE(words.contains(L(name))) << name;
    EXPECT_TRUE(words.contains(L("Read area")));
    EXPECT_TRUE(words.contains(L("Write area")));
    // The process data figures: 13 bits in, 16 bits out, two bytes each.
    EXPECT_EQ(words.count(L("Process data bytes used 2 / 32")), 2);
    EXPECT_TRUE(words.contains(L("Hatched: bits held by two or more items")));
    EXPECT_TRUE(words.contains(L("Bits 0 to 7 of each byte, from left to right")));
}

TEST(AreaMapPainter, BarShowsMoreThanTheAllowedBytes)
{
    // 264 bits of input: 33 bytes, more than a device exchanges.
    const AreaMap map = buildAreaMap(tables({}, {pd(L("big"), L("256")), pd(L("more"), L("8"))}));
    const QByteArray svg = areaMapSvg(map, texts());
    EXPECT_TRUE(svg.contains("Process data bytes used 33 / 32"));
    EXPECT_TRUE(svg.contains("Process data bytes used 0 / 32"));
}

TEST(AreaMapPainter, SaveWritesThePictureBySuffix)
{
    TempExeDir dir;
    const AreaMap map = buildAreaMap(pictureProject());
    const AreaMapTexts t = texts();
    struct Case {
        const char* file;
        QByteArray expected;
    };
    const Case cases[] = {
        {"map.png", areaMapPng(map, t)},
        {"map.SVG", areaMapSvg(map, t)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(saveAreaMap(dir.file(L(c.file)), map, t));
        EXPECT_EQ(dir.read(L(c.file)), c.expected);
    }
    // The same picture twice gives the same bytes.
    EXPECT_EQ(areaMapSvg(map, t), areaMapSvg(map, t));
    EXPECT_EQ(areaMapPng(map, t), areaMapPng(map, t));

    EXPECT_FALSE(saveAreaMap(dir.file(L("map.jpg")), map, t));
    EXPECT_FALSE(QFile::exists(dir.file(L("map.jpg"))));
    EXPECT_FALSE(saveAreaMap(dir.file(L("map")), map, t));
    EXPECT_THROW(saveAreaMap(dir.file(L("missing/map.png")), map, t), FileError);
}
