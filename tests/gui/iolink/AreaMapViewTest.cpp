// The area map widget through its real widgets: clicks on items, the
// tooltip, and the picture saved through the Save button.
#include "gui/iolink/AreaMapView.h"

#include "core/iolink/AreaMapFixture.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace areamap;

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

class AreaMapViewTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and dialogs exist before view takes
    // dir.ctx(); moving view above them would hand it a context not yet built.
    AreaMapViewTest() : view(dir.ctx())
    {
        view.resize(700, 400);
        view.setTables(pictureProject());
        view.show();
    }
    // The layout can give an item more than one rectangle, and part picks one of them: part 1 of
    // Read item 1 is B's second byte in the cases below.
    QPoint centreOf(AreaKind area, int item, int part = 0) const
    {
        return view.mapLayout().rectsOf(area, item).at(part).center();
    }
    QPushButton* saveButton() { return view.findChild<QPushButton*>(QStringLiteral("Btn_SaveMap")); }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    AreaMapView view;
};

}  // namespace

TEST_F(AreaMapViewTest, ClickOnAnItemNamesItsTableAndRow)
{
    QWidget* canvas = view.findChild<QWidget*>(QStringLiteral("AreaMapCanvas"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->size(), view.mapLayout().size);
    // The spy records every itemActivated emission with its arguments: spy[0][0] is the table and
    // spy[0][1] the row.
    QSignalSpy spy(&view, &AreaMapView::itemActivated);
    struct Case {
        QPoint at;
        IOLinkTable table;
        int row;
    };
    const Case cases[] = {
        {centreOf(AreaKind::Read, 1, 1), IOLinkTable::ProcessDataInput, 2},  // B, its second byte
        {centreOf(AreaKind::Write, 0), IOLinkTable::ProcessDataOutput, 1},
        {centreOf(AreaKind::Read, 3), IOLinkTable::Variables, 2},  // Q, drawn over P
        {centreOf(AreaKind::Write, 1), IOLinkTable::Variables, 1},
    };
    for (const Case& c : cases) {
        // Clearing before each click lets the size check prove that this click, and only this one,
        // emitted the signal once.
        spy.clear();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, c.at);
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].value<IOLinkTable>(), c.table);
        EXPECT_EQ(spy[0][1].toInt(), c.row);
    }
    // Free bits and the right button select nothing.
    spy.clear();
    // Bit 14 of the read area holds no item, so this click must emit nothing. The right click that
    // follows lands on item 0, so only the button keeps it silent.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, bitRect(AreaKind::Read, 14).center());
    QTest::mouseClick(canvas, Qt::RightButton, {}, centreOf(AreaKind::Read, 0));
    EXPECT_EQ(spy.size(), 0);
}

TEST_F(AreaMapViewTest, TooltipNamesItemTableRowAndBits)
{
    EXPECT_EQ(view.toolTipAt(centreOf(AreaKind::Read, 1)), L("B (Process data input, row 2): bits 0.3 - 1.4"));
    EXPECT_EQ(view.toolTipAt(centreOf(AreaKind::Write, 2)), L("Q (Variables, row 2): bits 4.0 - 4.3"));
    EXPECT_EQ(view.toolTipAt(bitRect(AreaKind::Read, 14).center()), QString());

    QWidget* canvas = view.canvas();
    const QPoint at = centreOf(AreaKind::Read, 0);
    // The help event goes straight to the canvas, so the test does not depend on the mouse
    // hovering. QToolTip::text() then returns what the canvas showed.
    QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
    QCoreApplication::sendEvent(canvas, &help);
    EXPECT_EQ(QToolTip::text(), L("A (Process data input, row 1): bits 0.0 - 0.2"));
}

TEST_F(AreaMapViewTest, FollowsTheTablesItIsGiven)
{
    // The size is taken before the tables change, so the growth can be measured against it.
    const QSize before = view.canvas()->size();
    IOLinkSlaveTables t = pictureProject();
    // The third variable is moved far down the area, which must add rows to the picture and end
    // the read item list.
    t.variables[2] = var(L("far"), 8, 40, 0, 40, 0);
    view.setTables(t);
    EXPECT_EQ(view.map().read.items.last().name, L("far"));
    EXPECT_GT(view.canvas()->height(), before.height());
    EXPECT_EQ(view.canvas()->size(), areaMapSize(view.map()));
}

TEST_F(AreaMapViewTest, SavesThePictureChosenThroughTheDialog)
{
    dir.makeProject(L("P"));
    const AreaMapTexts texts = areaMapTexts(dir.ctx().strings);
    // The scripted dialog hands out the queued names one per click, in order: the first click
    // saves the PNG and the second the SVG. The expected bytes come from the same render
    // functions, using the context's strings.
    dialogs->saveFiles << dir.file(L("map.png")) << dir.file(L("map.svg"));
    saveButton()->click();
    saveButton()->click();
    EXPECT_EQ(dir.read(L("map.png")), areaMapPng(view.map(), texts));
    EXPECT_EQ(dir.read(L("map.svg")), areaMapSvg(view.map(), texts));
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown[0].kind, L("save"));
    EXPECT_EQ(dialogs->shown[0].text, L("Save the map of the areas"));
    EXPECT_EQ(dialogs->saveFilters[0], L("Pictures (*.png *.svg)"));
    EXPECT_EQ(saveButton()->text(), L("Save picture..."));
}

TEST_F(AreaMapViewTest, RefusesOtherSuffixesAndReportsWriteFailures)
{
    // The first name has a suffix the view refuses, so nothing is written. The second name points
    // into a folder that does not exist, so the write fails and the error names that path.
    dialogs->saveFiles << dir.file(L("map.jpg")) << dir.file(L("missing/map.png"));
    saveButton()->click();
    EXPECT_EQ(dialogs->lastText(), L("The picture is saved as .png or .svg, not as \"map.jpg\""));
    EXPECT_FALSE(QFile::exists(dir.file(L("map.jpg"))));
    saveButton()->click();
    ASSERT_EQ(dialogs->shown.last().kind, L("error"));
    EXPECT_TRUE(dialogs->lastText().contains(dir.file(L("missing/map.png")))) << dialogs->lastText().toStdString();
    // Cancel: nothing more.
    const qsizetype shown = dialogs->shown.size();
    saveButton()->click();
    EXPECT_EQ(dialogs->shown.size(), shown + 1);
    EXPECT_EQ(dialogs->shown.last().kind, L("save"));
}
