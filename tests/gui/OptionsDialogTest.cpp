// The options window through its widgets: the language pages, the flags, the
// confirmation, the dependent check boxes, OK and Cancel.
#include "gui/OptionsDialogFixture.h"

#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

namespace {

// Each test gets a fresh fixture: an empty program folder of its own, scripted message boxes, and
// no windows until a test calls startAlone() or start().
class SoftOptions : public OptionsDialogFixture { };

// ---------------------------------------------------------------------------
// Language pages
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, SevenLanguagesGiveTwoPagesInCaseInsensitiveOrder)
{
    // Sorted without regard to case: alpha Bravo charlie Delta echo Foxtrot | Zulu.
    for (const char* n : {"Zulu", "echo", "Bravo", "alpha", "Foxtrot", "charlie", "Delta"})
        language(QLatin1String(n));
    // Only the options window is built here, so no main window texts or timer are involved.
    startAlone();
    open();

    // Seven files at six slots a page give two pages. No file is chosen, so the labels use the
    // built-in English texts.
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 2"));
    EXPECT_EQ(text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Selected Language : English"));
    EXPECT_FALSE(shown(QStringLiteral("Btn_Prev")));
    EXPECT_TRUE(shown(QStringLiteral("Btn_Next")));
    const char* page1[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot"};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_TRUE(shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_EQ(text(QStringLiteral("L_Lang%1").arg(s)), QLatin1String(page1[s - 1])) << s;
    }

    // Page 2 holds only the seventh file. Slots 2 to 6 and their pictures must hide rather than
    // keep page 1's names.
    press("Btn_Next");
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 2 / 2"));
    EXPECT_TRUE(shown(QStringLiteral("Btn_Prev")));
    EXPECT_FALSE(shown(QStringLiteral("Btn_Next")));
    EXPECT_TRUE(shown(QStringLiteral("L_Lang1")));
    EXPECT_EQ(text(QStringLiteral("L_Lang1")), QStringLiteral("Zulu"));
    for (int s = 2; s <= 6; ++s) {
        EXPECT_FALSE(shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_FALSE(shown(QStringLiteral("Img_Lang%1").arg(s))) << s;
    }

    // Slot 1 of page 2 is the seventh language of the list.
    clickSlot(1);
    // A slot maps to the list index (page - 1) * 6 + (slot - 1), so page 2 slot 1 is index 6. The
    // later message still says "from English", so this confirmation did not switch the language.
    EXPECT_EQ(dialogs_->texts(),
              QStringList {QStringLiteral("Do you want to change the Language from English to Zulu?")});
    // The file list keeps the ".lng" ending, while the slot labels show the bare name.
    EXPECT_EQ(w_->languageFiles().at(6), QStringLiteral("Zulu.lng"));

    // "Previous" goes back, and not below page 1.
    press("Btn_Prev");
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 2"));
    EXPECT_EQ(w_->languagePage(), 1);
    // A click on the picture acts like a click on the name: page 1 slot 3 is index 2, "charlie".
    clickPicture(3);
    EXPECT_EQ(dialogs_->lastText(), QStringLiteral("Do you want to change the Language from English to charlie?"));
}

// Seven files make two pages, so page 2 is the last one.
TEST_F(SoftOptions, NextStopsAtTheLastPage)
{
    for (int i = 0; i < 7; ++i)
        language(QStringLiteral("L%1").arg(i));
    startAlone();
    open();
    press("Btn_Next");
    // The call bypasses the hidden button. The page must stay 2 and the label must not become
    // "Page 3 / 2".
    w_->showNextPage();  // hidden, but the handler must not run past the end
    EXPECT_EQ(w_->languagePage(), 2);
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 2 / 2"));
}

// With no files the page count is 0, but the current page stays 1.
TEST_F(SoftOptions, NoLanguageFilesShowAnEmptyPage)
{
    startAlone();
    open();
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 0"));
    for (int s = 1; s <= 6; ++s) {
        EXPECT_FALSE(shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_FALSE(shown(QStringLiteral("Img_Lang%1").arg(s))) << s;
    }
    EXPECT_FALSE(shown(QStringLiteral("Btn_Prev")));
    // Next stays visible on an empty list; pressing it leaves the page at 1.
    EXPECT_TRUE(shown(QStringLiteral("Btn_Next")));
    press("Btn_Next");
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 0"));
    EXPECT_EQ(w_->languagePage(), 1);
}

// Only regular, writable files ending in lower-case ".lng" are listed. A dot-file still counts.
TEST_F(SoftOptions, ListsOnlyPlainWritableLanguageFiles)
{
    language(QStringLiteral("Plain"));
    language(QStringLiteral(".Hidden"));
    language(QStringLiteral("Locked"));
    // Owner and group may only read, so the file counts as not writable and is left out.
    QFile::setPermissions(dir_.file(QStringLiteral("LANGUAGE/Locked.lng")), QFile::ReadOwner | QFile::ReadGroup);
    // A folder named like a language file must not be listed.
    QDir().mkpath(dir_.file(QStringLiteral("LANGUAGE/Folder.lng")));
    // A symbolic link to a valid file is left out even though its target is listed.
    QFile::link(dir_.file(QStringLiteral("LANGUAGE/Plain.lng")), dir_.file(QStringLiteral("LANGUAGE/Link.lng")));
    dir_.write(QStringLiteral("LANGUAGE/Notes.txt"), "STR0 = x");
    // The ending is matched with its case, so ".LNG" does not count.
    dir_.write(QStringLiteral("LANGUAGE/Upper.LNG"), "STR0 = x");
    startAlone();
    open();
    // The case-insensitive sort puts ".Hidden.lng" before "Plain.lng", because '.' sorts before
    // letters.
    EXPECT_EQ(w_->languageFiles(), (QStringList {QStringLiteral(".Hidden.lng"), QStringLiteral("Plain.lng")}));
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, FlagOfItsOwnElseDefaultFlagElseNoPicture)
{
    // German has no picture of its own, Italian has a green one, and DefaultFlag.bmp is the blue
    // fallback. A .bmp file is never listed as a language.
    language(QStringLiteral("German"));
    language(QStringLiteral("Italian"));
    picture(QStringLiteral("Italian"), Qt::green);
    picture(QStringLiteral("DefaultFlag"), Qt::blue);
    startAlone();
    open();
    // german (slot 1) has no picture of its own.
    const QImage german = get<QLabel>(QStringLiteral("Img_Lang1"))->pixmap().toImage();
    const QImage italian = get<QLabel>(QStringLiteral("Img_Lang2"))->pixmap().toImage();
    EXPECT_TRUE(shown(QStringLiteral("Img_Lang1")));
    EXPECT_TRUE(shown(QStringLiteral("Img_Lang2")));
    ASSERT_FALSE(german.isNull());
    ASSERT_FALSE(italian.isNull());
    // Pixel (5, 5) lies inside the 40 x 24 test image, so it shows the fill colour.
    EXPECT_EQ(german.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(italian.pixelColor(5, 5), QColor(Qt::green));

    // Without the default flag the picture goes and the name stays.
    w_->hide();
    // The test relies on the next showing reloading the pictures from the folder.
    QFile::remove(dir_.file(QStringLiteral("LANGUAGE/DefaultFlag.bmp")));
    open();
    // With neither its own flag nor the fallback, slot 1 hides its picture. Italian still has its
    // own flag.
    EXPECT_FALSE(shown(QStringLiteral("Img_Lang1")));
    EXPECT_TRUE(shown(QStringLiteral("L_Lang1")));
    EXPECT_EQ(text(QStringLiteral("L_Lang1")), QStringLiteral("German"));
    EXPECT_TRUE(shown(QStringLiteral("Img_Lang2")));
}

TEST_F(SoftOptions, ShippedFilesShowTheirOwnFlags)
{
    // These are the real shipped files, so the test checks what users will see.
    shipLanguages();
    startAlone();
    open();
    EXPECT_EQ(w_->languageFiles(), (QStringList {QStringLiteral("English.lng"), QStringLiteral("German.lng"),
                                                 QStringLiteral("Italian.lng")}));
    const QImage fallback(dir_.file(QStringLiteral("LANGUAGE/DefaultFlag.bmp")));
    for (int s = 1; s <= 3; ++s) {
        const QImage shown = get<QLabel>(QStringLiteral("Img_Lang%1").arg(s))->pixmap().toImage();
        const QImage own(
            dir_.file(QStringLiteral("LANGUAGE/") + text(QStringLiteral("L_Lang%1").arg(s)) + QStringLiteral(".bmp")));
        ASSERT_FALSE(own.isNull()) << s;
        // Both sides are converted to RGB32 so that only pixels are compared, not the format the
        // BMP was loaded in.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), own.convertToFormat(QImage::Format_RGB32)) << s;
        // Each shipped flag differs from DefaultFlag, so a match above cannot come from the
        // fallback.
        EXPECT_NE(own.convertToFormat(QImage::Format_RGB32), fallback.convertToFormat(QImage::Format_RGB32)) << s;
    }
}

// ---------------------------------------------------------------------------
// The confirmation
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, AnsweringNoChangesNothing)
{
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR304 = \xC2\xB6Lingua : \xC2\xB6\r\n");
    // start() leaves w_ at the main window's options window. open() shows it without a modal loop,
    // so the test can go on after the click.
    start();
    open();
    const QStringList table = ctx().strings.entries();
    const QString selected = text(QStringLiteral("L_Sel_Lang"));
    // The scripted confirmation answers No.
    dialogs_->answers = {false};
    clickSlot(1);
    EXPECT_EQ(dialogs_->texts(),
              QStringList {QStringLiteral("Do you want to change the Language from English to Italian?")});
    // On No the loaded string table stays as it was, entry for entry.
    EXPECT_EQ(ctx().strings.entries(), table);
    EXPECT_EQ(w_->languageInUse(), QStringLiteral("English"));
    EXPECT_EQ(ctx().options.language, QStringLiteral("English"));
    EXPECT_EQ(text(QStringLiteral("L_Sel_Lang")), selected);
    // STR0 would be "Inizio" if Italian had been loaded; the main window keeps "Begin".
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Begin"));
}

TEST_F(SoftOptions, YesSwitchesAtOnceAndOkMakesItTheSetting)
{
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR304 = \xC2\xB6Lingua : \xC2\xB6\r\n");
    start();
    // The scripted confirmation answers Yes.
    dialogs_->answers = {true};
    // The checks must run inside the modal loop, while the window is open. Pressing OK ends that
    // loop.
    throughOptionsButton([&] {
        clickSlot(1);
        // In use at once, here and in the main window; not yet the setting.
        EXPECT_EQ(text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Lingua : Italian"));
        EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
        EXPECT_EQ(ctx().options.language, QStringLiteral("English"));
        press("Btn_OK");
    });
    EXPECT_EQ(w_->result(), QDialog::Accepted);
    EXPECT_EQ(ctx().options.language, QStringLiteral("Italian"));
    // The main window writes the settings after OK.
    ASSERT_TRUE(QFile::exists(Settings::filePath(ctx().folders)));
    // Clearing the option first proves that the value read back comes from the file.
    ctx().options.language.clear();
    Settings::read(ctx());
    EXPECT_EQ(ctx().options.language, QStringLiteral("Italian"));
}

TEST_F(SoftOptions, CancelAfterAChangeKeepsTheTextsAndTheOldSetting)
{
    // The confirmation is built as STR316, the old name, STR317, the new name and STR318.
    language(QStringLiteral("German"), "STR0 = \xC2\xB6"
                                       "Beginn\xC2\xB6\r\nSTR316 = \xC2\xB6Von \xC2\xB6\r\n"
                                       "STR317 = \xC2\xB6 auf \xC2\xB6\r\nSTR318 = \xC2\xB6 umstellen?\xC2\xB6\r\n");
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\n");
    start();
    dialogs_->answers = {true};
    throughOptionsButton([&] {
        // The files sort German, Italian, so slot 1 is German.
        clickSlot(1);  // German
        press("Btn_Cancel");
    });
    EXPECT_EQ(w_->result(), QDialog::Rejected);
    // Cancel does not undo the switch: the German texts stay in use in the main window.
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Beginn"));
    EXPECT_EQ(ctx().options.language, QStringLiteral("English"));
    EXPECT_FALSE(QFile::exists(Settings::filePath(ctx().folders))) << "Cancel writes no settings";

    // Next opening: the confirmation, in German, names the old language.
    dialogs_->answers = {false};
    // The confirmation uses the German texts still in use but names English, the stored setting,
    // as the old language.
    throughOptionsButton([&] {
        clickSlot(2);  // Italian
        press("Btn_Cancel");
    });
    EXPECT_EQ(dialogs_->lastText(), QStringLiteral("Von English auf Italian umstellen?"));
}

// The list is read when the window opens, so the slot still offers Italian after its file is
// deleted.
TEST_F(SoftOptions, ChosenFileThatVanishedFallsBackToEnglishButKeepsTheName)
{
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\n");
    startAlone();
    open();
    QFile::remove(dir_.file(QStringLiteral("LANGUAGE/Italian.lng")));
    dialogs_->answers = {true};
    clickSlot(1);
    // With the file gone, entry 0 is the built-in English text.
    EXPECT_EQ(ctx().text(0), QStringLiteral("Begin"));
    EXPECT_EQ(w_->languageInUse(), QStringLiteral("Italian"));
    EXPECT_EQ(text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Selected Language : Italian"));
    EXPECT_EQ(ctx().options.language, QStringLiteral("English"));
}

// After a language change the page label still names the page on show.
TEST_F(SoftOptions, LanguageChangeKeepsThePageLabelOfThePageOnShow)
{
    // A0 to A5 sort before Italian, so Italian is alone on page 2, slot 1.
    for (int i = 0; i < 6; ++i)
        language(QStringLiteral("A%1").arg(i));
    language(QStringLiteral("Italian"), "STR305 = \xC2\xB6Pagina \xC2\xB6\r\n");
    startAlone();
    open();
    press("Btn_Next");
    dialogs_->answers = {true};
    clickSlot(1);
    EXPECT_EQ(w_->languageInUse(), QStringLiteral("Italian"));
    // STR305 replaces "Page " and the page numbers stay 2 / 2.
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Pagina 2 / 2"));
}

// ---------------------------------------------------------------------------
// Check boxes, OK and Cancel
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, DependentControlsFollowTheBoxes)
{
    // A fresh context has both internet options off, so the update box and the check button start
    // disabled.
    startAlone();
    open();
    auto* internet = get<QCheckBox>(QStringLiteral("CB_En_Con"));
    auto* atStart = get<QCheckBox>(QStringLiteral("CB_Update"));
    auto* check = get<QAbstractButton>(QStringLiteral("Btn_Check_Update"));
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_FALSE(check->isEnabled());

    // The update box needs internet on. The check button also needs the update box ticked.
    internet->click();
    EXPECT_TRUE(atStart->isEnabled());
    EXPECT_FALSE(check->isEnabled()) << "needs the second box ticked";
    atStart->click();
    EXPECT_TRUE(check->isEnabled());

    internet->click();  // unticked: both dependants off, the second box keeps its tick
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_TRUE(atStart->isChecked());
    EXPECT_FALSE(check->isEnabled());

    // Internet back on restores both, because the update box kept its tick.
    internet->click();
    EXPECT_TRUE(atStart->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    atStart->click();
    EXPECT_FALSE(check->isEnabled());
}

// The options are set after construction and before showing, so the boxes are filled in when the
// window is shown.
TEST_F(SoftOptions, OpeningShowsTheFlagsTheLanguageTabAndNoResult)
{
    startAlone();
    ctx().options.internetEnabled = true;
    ctx().options.updateCheckEnabled = true;
    ctx().options.doubleClickAutoSize = true;
    auto* tabs = get<QTabWidget>(QStringLiteral("PC_Options"));
    // Another tab is selected first to prove that showing the window goes back to the language
    // tab.
    tabs->setCurrentWidget(get(QStringLiteral("TS_Soft_Settings")));
    open();
    EXPECT_EQ(tabs->currentWidget(), get(QStringLiteral("TS_Language")));
    EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CB_En_Con"))->isChecked());
    EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CB_Update"))->isChecked());
    EXPECT_FALSE(get<QCheckBox>(QStringLiteral("CB_Soft_Set_Jump_Table"))->isChecked());
    EXPECT_TRUE(get<QCheckBox>(QStringLiteral("CB_DoubleClick_Auto_Size"))->isChecked());
    // The check button is enabled because both options start on.
    EXPECT_TRUE(get(QStringLiteral("Btn_Check_Update"))->isEnabled());
    EXPECT_TRUE(get(QStringLiteral("LL_Check_Update"))->isHidden());
}

TEST_F(SoftOptions, OkStoresTheBoxesAndSetsTheTimer)
{
    start();
    // The timer belongs to the main window and is off while the internet options are off.
    auto* timer = inMain<QTimer>(QStringLiteral("Timer_Update"));
    EXPECT_FALSE(timer->isActive());
    throughOptionsButton([&] {
        get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        get<QCheckBox>(QStringLiteral("CB_Update"))->click();
        get<QCheckBox>(QStringLiteral("CB_Soft_Set_Jump_Table"))->click();
        press("Btn_OK");
    });
    EXPECT_TRUE(ctx().options.internetEnabled);
    EXPECT_TRUE(ctx().options.updateCheckEnabled);
    EXPECT_TRUE(ctx().options.enterJumpsField);
    EXPECT_FALSE(ctx().options.doubleClickAutoSize);
    // OK with both options on starts the timer with a 60 000 ms interval.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    ASSERT_TRUE(QFile::exists(Settings::filePath(ctx().folders)));

    // Internet off: the timer stops, the update box keeps its state.
    throughOptionsButton([&] {
        get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        press("Btn_OK");
    });
    EXPECT_FALSE(ctx().options.internetEnabled);
    EXPECT_TRUE(ctx().options.updateCheckEnabled);
    EXPECT_FALSE(timer->isActive());
}

// Cancel after changing three boxes must leave every option, the timer and the settings file
// untouched.
TEST_F(SoftOptions, CancelStoresNothing)
{
    start();
    throughOptionsButton([&] {
        get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        get<QCheckBox>(QStringLiteral("CB_Update"))->click();
        get<QCheckBox>(QStringLiteral("CB_DoubleClick_Auto_Size"))->click();
        press("Btn_Cancel");
    });
    EXPECT_FALSE(ctx().options.internetEnabled);
    EXPECT_FALSE(ctx().options.updateCheckEnabled);
    EXPECT_FALSE(ctx().options.doubleClickAutoSize);
    EXPECT_FALSE(inMain<QTimer>(QStringLiteral("Timer_Update"))->isActive());
    EXPECT_FALSE(QFile::exists(Settings::filePath(ctx().folders)));
}

// No language files and no showing, so every text comes from the built-in table.
TEST_F(SoftOptions, TextsComeFromTheTable)
{
    startAlone();
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Software Options"));
    auto* tabs = get<QTabWidget>(QStringLiteral("PC_Options"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Language"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Connection Options"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Software Settings"));
    EXPECT_EQ(text(QStringLiteral("L_SW_Code")), QStringLiteral("CX40217"));
    EXPECT_EQ(text(QStringLiteral("L_SW_Desc")), QStringLiteral("Software Options"));
    // Before the first showing the label reads "1 / 1"; once shown over an empty folder it reads
    // "1 / 0".
    EXPECT_EQ(text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 1"));
    const std::pair<const char*, const char*> buttons[] = {
        {"Btn_Prev", "Previous"},
        {"Btn_Next", "Next"},
        {"CB_En_Con", "Enable Internet Connection"},
        {"CB_Update", "Check Software Update at Start of Program"},
        {"Btn_Check_Update", "Check Available Update"},
        {"Btn_OK", "OK"},
        {"Btn_Cancel", "Cancel"},
        {"CB_Soft_Set_Jump_Table", "Jump into next field in the tables by pressing the Enter Key"},
        {"CB_DoubleClick_Auto_Size", "Enable Auto Size of Table Columns by Double Click"},
    };
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(get<QAbstractButton>(QLatin1String(name))->text(), QLatin1String(text)) << name;
    // The window has a fixed size of 509 x 373.
    EXPECT_EQ(w_->size(), QSize(509, 373));
}

}  // namespace
