// The unit code editor and its delegate: searching the standard units by
// any part, the number as the value, the cell display.
#include "gui/iolink/UnitCodePicker.h"
#include "gui/iolink/UnitCodeDelegate.h"

#include "support/QtPrint.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Decodes the literals as UTF-8 so that strings such as "°C" match the picker's text.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Lists the lines the completer offers at this moment: column 0 of its filtered completion model,
// in its order.
QStringList offered(QCompleter* completer)
{
    QStringList out;
    QAbstractItemModel* model = completer->completionModel();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

}  // namespace

// Each case types into a new picker. Every offered line must contain the typed text, in any case
// and at any position. The chosen line must be among them, and picking it with Return in the popup
// sets the text to the whole line and the value to its first field.
TEST(UnitCodePicker, FindsUnitsByAnyPartAndGivesTheNumber)
{
    struct Case {
        const char* typed;
        const char* chosen;
        int atLeast;  // lines offered
    };
    const Case cases[] = {
        {"celsius", "1001  °C  degree Celsius", 2},  // also the dew point
        {"°C", "1001  °C  degree Celsius", 1},
        {"kelvin", "1000  K  kelvin", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UnitCodePicker picker;
        picker.show();
        picker.activateWindow();
        picker.setFocus();
        // The popup checked below only shows for an active, focused picker, so the test waits
        // until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        QTest::keyClicks(picker.lineEdit(), L(c.typed));
        QCompleter* completer = picker.completer();
        const QStringList lines = offered(completer);
        EXPECT_GE(lines.size(), c.atLeast);
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(L(c.typed), Qt::CaseInsensitive)) << line.toStdString();
        // qsizetype is cast to int for the model index; the list is the completion model's own
        // rows, so the row is valid there.
        const qsizetype row = lines.indexOf(L(c.chosen));
        ASSERT_GE(row, 0);

        // Choosing the line in the popup, by keyboard.
        QAbstractItemView* popup = completer->popup();
        ASSERT_TRUE(popup->isVisible());
        popup->setCurrentIndex(completer->completionModel()->index(static_cast<int>(row), 0));
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(picker.currentText(), L(c.chosen));
        // section(' ', 0, 0) keeps the text before the first space, e.g. "1001  °C  degree
        // Celsius" gives "1001".
        EXPECT_EQ(picker.value(), L(c.chosen).section(QLatin1Char(' '), 0, 0));
    }
}

// A value that matches no listed line is kept as it was set or typed; a listed line gives only its
// number. entryText writes the number, two spaces and the rest.
TEST(UnitCodePicker, KeepsWhatIsTypedOrSetWhenItIsNoListedLine)
{
    UnitCodePicker picker;
    picker.setValue(L("$3E9"));
    EXPECT_EQ(picker.value(), L("$3E9"));
    // Clears the field so that the typed "4242" does not go after "$3E9".
    picker.setValue(L(""));
    QTest::keyClicks(picker.lineEdit(), L("4242"));
    EXPECT_EQ(picker.value(), L("4242"));
    picker.setValue(L("1001"));
    EXPECT_EQ(picker.value(), L("1001"));
    // Picked from the drop-down list.
    picker.setCurrentIndex(picker.findText(UnitCodePicker::entryText(1002)));
    EXPECT_EQ(picker.value(), L("1002"));
    // The drop-down holds 688 entries.
    EXPECT_EQ(picker.count(), 688);
    EXPECT_EQ(UnitCodePicker::entryText(1997), L("1997  none"));
}

// The delegate adds the unit only for display and stores the bare number. An unknown number ("12")
// and a non-number ("x") are shown as they are.
TEST(UnitCodeDelegate, ShowsTheUnitAndStoresTheNumber)
{
    UnitCodeDelegate delegate;
    const QLocale locale;
    EXPECT_EQ(delegate.displayText(L("1001"), locale), L("1001 °C"));
    EXPECT_EQ(delegate.displayText(L("12"), locale), L("12"));
    EXPECT_EQ(delegate.displayText(L("x"), locale), L("x"));

    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), L("1001"));
    model.setData(model.index(1, 0), L("4242"));
    // Parent of the editors; each unique_ptr deletes its editor before this widget goes out of
    // scope.
    QWidget parent;
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = model.index(row, 0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* picker = qobject_cast<UnitCodePicker*>(editor.get());
        ASSERT_NE(picker, nullptr);
        // Loading the editor and storing again without an edit must leave both a listed code and
        // an unlisted one as they were.
        delegate.setEditorData(picker, index);
        delegate.setModelData(picker, &model, index);
        EXPECT_EQ(model.data(index).toString(), row == 0 ? L("1001") : L("4242"));  // unchanged
    }
    const QModelIndex first = model.index(0, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), first));
    auto* picker = qobject_cast<UnitCodePicker*>(editor.get());
    delegate.setEditorData(picker, first);
    // Selecting all first makes the typed "1013" replace the loaded text instead of adding to it.
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), L("1013"));
    delegate.setModelData(picker, &model, first);
    EXPECT_EQ(model.data(first).toString(), L("1013"));
    picker->setCurrentIndex(picker->findText(UnitCodePicker::entryText(1034)));
    delegate.setModelData(picker, &model, first);
    EXPECT_EQ(model.data(first).toString(), L("1034"));
    // The display role also holds "1034", so the unit text is never written into the model.
    EXPECT_EQ(model.data(first, Qt::DisplayRole).toString(), L("1034"));
}
