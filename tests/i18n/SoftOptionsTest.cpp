// The options window through its widgets: the language pages, the flags, the
// confirmation, the dependent check boxes, OK and Cancel.
#include "SoftOptionsFixture.h"

#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

namespace {

// Adds nothing to the fixture, so each test gets a fresh program folder, its own scripted dialogs
// and a version server on a closed loopback port, and TearDown destroys the forms and refills the
// default string table.
class SoftOptions : public SoftOptionsFixture { };

// ---------------------------------------------------------------------------
// Language pages
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, SevenLanguagesGiveTwoPagesInCaseInsensitiveOrder)
{
    // Sorted without regard to case: alpha Bravo charlie Delta echo Foxtrot | Zulu.
    for (const char* n : {"Zulu", "echo", "Bravo", "alpha", "Foxtrot", "charlie", "Delta"})
        Language(QLatin1String(n));
    // The language files are written before Start and Open, so they are already in the folder when
    // the window builds its list.
    Start();
    Open();

    // Seven files at six slots a page give two pages, since 7 / 6 rounds up to 2; the label shows
    // the page on show over the page count.
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 2"));
    // Nothing has been chosen yet, so the label joins the default prefix with English.
    EXPECT_EQ(Text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Selected Language : English"));
    // Previous is hidden on the first page, and Next is shown because a second page follows.
    EXPECT_FALSE(Shown(QStringLiteral("Btn_Prev")));
    EXPECT_TRUE(Shown(QStringLiteral("Btn_Next")));
    const char* page1[] = {"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot"};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_TRUE(Shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_EQ(Text(QStringLiteral("L_Lang%1").arg(s)), QLatin1String(page1[s - 1])) << s;
    }

    // Page 2 holds only 7 - 6 = 1 language, so only slot 1 is shown, and slots 2 to 6 hide both
    // their names and their pictures.
    Press("Btn_Next");
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 2 / 2"));
    EXPECT_TRUE(Shown(QStringLiteral("Btn_Prev")));
    EXPECT_FALSE(Shown(QStringLiteral("Btn_Next")));
    EXPECT_TRUE(Shown(QStringLiteral("L_Lang1")));
    EXPECT_EQ(Text(QStringLiteral("L_Lang1")), QStringLiteral("Zulu"));
    for (int s = 2; s <= 6; ++s) {
        EXPECT_FALSE(Shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_FALSE(Shown(QStringLiteral("Img_Lang%1").arg(s))) << s;
    }

    // Slot 1 of page 2 is the seventh language of the list.
    ClickSlot(1);
    // A click on a name asks exactly one question, which names the language in use and the one
    // clicked; the scripted dialogs record its text.
    EXPECT_EQ(dialogs_->Texts(),
              QStringList {QStringLiteral("Do you want to change the Language from English to Zulu?")});
    // Slot s on page p maps to list index (p - 1) * 6 + s - 1; here (2 - 1) * 6 + 1 - 1 = 6, the
    // seventh entry.
    EXPECT_EQ(w_->SL_Languages.at(6), QStringLiteral("Zulu.lng"));

    // "Previous" goes back, and not below page 1.
    Press("Btn_Prev");
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 2"));
    // Show_Page counts from 1 and is back on the first page.
    EXPECT_EQ(w_->Show_Page, 1);
    // A click on the picture asks the same question as a click on the name; slot 3 of page 1 is
    // index 2, which is "charlie" in the sorted list.
    ClickPicture(3);
    EXPECT_EQ(dialogs_->LastText(), QStringLiteral("Do you want to change the Language from English to charlie?"));
}

// Seven files L0 to L6 give two pages, so the second Next lands past the last page.
TEST_F(SoftOptions, NextStopsAtTheLastPage)
{
    for (int i = 0; i < 7; ++i)
        Language(QStringLiteral("L%1").arg(i));
    Start();
    Open();
    Press("Btn_Next");
    // The handler is called directly with Next hidden, so the test shows that the handler itself
    // keeps Show_Page from passing the page count.
    w_->Btn_NextClick(Get(QStringLiteral("Btn_Next")));  // hidden, but the handler must not run past the end
    EXPECT_EQ(w_->Show_Page, 2);
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 2 / 2"));
}

// An empty LANGUAGE folder gives a page count of 0 while the page shown stays 1, so the label
// reads "1 / 0".
TEST_F(SoftOptions, NoLanguageFilesShowAnEmptyPage)
{
    Start();
    Open();
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 0"));
    for (int s = 1; s <= 6; ++s) {
        EXPECT_FALSE(Shown(QStringLiteral("L_Lang%1").arg(s))) << s;
        EXPECT_FALSE(Shown(QStringLiteral("Img_Lang%1").arg(s))) << s;
    }
    EXPECT_FALSE(Shown(QStringLiteral("Btn_Prev")));
    // Next stays shown with no pages, but pressing it leaves Show_Page at 1.
    EXPECT_TRUE(Shown(QStringLiteral("Btn_Next")));
    Press("Btn_Next");
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 0"));
    EXPECT_EQ(w_->Show_Page, 1);
}

// Only regular, writable files ending in lower-case ".lng" are listed: the read-only file, the
// folder, the link, the ".txt" file and the ".LNG" file are all left out, while a name that starts
// with a dot is kept.
TEST_F(SoftOptions, ListsOnlyPlainWritableLanguageFiles)
{
    Language(QStringLiteral("Plain"));
    Language(QStringLiteral(".Hidden"));
    Language(QStringLiteral("Locked"));
    // Read permission only for the owner and the group makes Locked.lng not writable.
    QFile::setPermissions(dir_.File(QStringLiteral("LANGUAGE/Locked.lng")), QFile::ReadOwner | QFile::ReadGroup);
    QDir().mkpath(dir_.File(QStringLiteral("LANGUAGE/Folder.lng")));
    QFile::link(dir_.File(QStringLiteral("LANGUAGE/Plain.lng")), dir_.File(QStringLiteral("LANGUAGE/Link.lng")));
    dir_.Write(QStringLiteral("LANGUAGE/Notes.txt"), "STR0 = x");
    dir_.Write(QStringLiteral("LANGUAGE/Upper.LNG"), "STR0 = x");
    Start();
    Open();
    // The dot sorts before letters, so ".Hidden.lng" comes first.
    EXPECT_EQ(w_->SL_Languages, (QStringList {QStringLiteral(".Hidden.lng"), QStringLiteral("Plain.lng")}));
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, FlagOfItsOwnElseDefaultFlagElseNoPicture)
{
    // German has no picture of its own and Italian has a green one; the blue DefaultFlag is the
    // one German should fall back to.
    Language(QStringLiteral("German"));
    Language(QStringLiteral("Italian"));
    Picture(QStringLiteral("Italian"), Qt::green);
    Picture(QStringLiteral("DefaultFlag"), Qt::blue);
    Start();
    Open();
    // German (slot 1) has no picture of its own.
    const QImage german = Get<QLabel>(QStringLiteral("Img_Lang1"))->pixmap().toImage();
    const QImage italian = Get<QLabel>(QStringLiteral("Img_Lang2"))->pixmap().toImage();
    EXPECT_TRUE(Shown(QStringLiteral("Img_Lang1")));
    EXPECT_TRUE(Shown(QStringLiteral("Img_Lang2")));
    ASSERT_FALSE(german.isNull());
    ASSERT_FALSE(italian.isNull());
    // Pixel (5, 5) lies well inside the 40 by 24 picture, so it carries the fill colour.
    EXPECT_EQ(german.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(italian.pixelColor(5, 5), QColor(Qt::green));

    // Without the default flag the picture goes and the name stays.
    w_->hide();
    QFile::remove(dir_.File(QStringLiteral("LANGUAGE/DefaultFlag.bmp")));
    Open();
    EXPECT_FALSE(Shown(QStringLiteral("Img_Lang1")));
    EXPECT_TRUE(Shown(QStringLiteral("L_Lang1")));
    EXPECT_EQ(Text(QStringLiteral("L_Lang1")), QStringLiteral("German"));
    EXPECT_TRUE(Shown(QStringLiteral("Img_Lang2")));
}

TEST_F(SoftOptions, ShippedFilesShowTheirOwnFlags)
{
    // Copies every file from the shipped resources folder, which gives the three shipped language
    // files and their flags.
    ShipLanguages();
    Start();
    Open();
    EXPECT_EQ(w_->SL_Languages, (QStringList {QStringLiteral("English.lng"), QStringLiteral("German.lng"),
                                              QStringLiteral("Italian.lng")}));
    const QImage fallback(dir_.File(QStringLiteral("LANGUAGE/DefaultFlag.bmp")));
    for (int s = 1; s <= 3; ++s) {
        const QImage shown = Get<QLabel>(QStringLiteral("Img_Lang%1").arg(s))->pixmap().toImage();
        const QImage own(
            dir_.File(QStringLiteral("LANGUAGE/") + Text(QStringLiteral("L_Lang%1").arg(s)) + QStringLiteral(".bmp")));
        ASSERT_FALSE(own.isNull()) << s;
        // Both pictures are turned into one format before comparing, because the label's pixmap
        // and the file loaded from disk need not share one.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), own.convertToFormat(QImage::Format_RGB32)) << s;
        // Each shipped flag has to differ from DefaultFlag, or the check above could pass with the
        // fallback on show.
        EXPECT_NE(own.convertToFormat(QImage::Format_RGB32), fallback.convertToFormat(QImage::Format_RGB32)) << s;
    }
}

// ---------------------------------------------------------------------------
// The confirmation
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, AnsweringNoChangesNothing)
{
    Language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR304 = \xC2\xB6Lingua : \xC2\xB6\r\n");
    Start();
    Open();
    // The string table and the label are copied before answering, so the test can show that No
    // leaves both as they were.
    const QStringList table = StringTable;
    const QString selected = Text(QStringLiteral("L_Sel_Lang"));
    // The single false answers the one question with No.
    dialogs_->answers = {false};
    ClickSlot(1);
    EXPECT_EQ(dialogs_->Texts(),
              QStringList {QStringLiteral("Do you want to change the Language from English to Italian?")});
    EXPECT_EQ(StringTable, table);
    EXPECT_EQ(w_->Language_In_Use, QStringLiteral("English"));
    EXPECT_EQ(LanguageName, QStringLiteral("English"));
    EXPECT_EQ(Text(QStringLiteral("L_Sel_Lang")), selected);
    // The main window's text also stays English, since no table was loaded.
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Begin"));
}

TEST_F(SoftOptions, YesSwitchesAtOnceAndOkMakesItTheSetting)
{
    Language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR304 = \xC2\xB6Lingua : \xC2\xB6\r\n");
    Start();
    dialogs_->answers = {true};
    // ThroughOptionsButton runs the lambda from a zero-delay timer inside the window's modal loop,
    // so it has to press OK or Cancel for the click to return.
    ThroughOptionsButton([&] {
        ClickSlot(1);
        // In use at once, here and in the main window; not yet the setting.
        EXPECT_EQ(Text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Lingua : Italian"));
        EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
        // LanguageName, the stored setting, changes only when OK is pressed.
        EXPECT_EQ(LanguageName, QStringLiteral("English"));
        Press("Btn_OK");
    });
    EXPECT_EQ(w_->result(), QDialog::Accepted);
    EXPECT_EQ(LanguageName, QStringLiteral("Italian"));
    // The main window writes the settings after OK.
    ASSERT_TRUE(QFile::exists(Settings::FilePath()));
    // Clearing the name and reading the file back shows that OK wrote Italian to the settings.
    LanguageName.clear();
    Settings::Read();
    EXPECT_EQ(LanguageName, QStringLiteral("Italian"));
}

TEST_F(SoftOptions, CancelAfterAChangeKeepsTheTextsAndTheOldSetting)
{
    // The literal is split before "Beginn" because B and e are hex digits and would otherwise run
    // on into the escape; STR316 to STR318 are the three pieces of the question.
    Language(QStringLiteral("German"), "STR0 = \xC2\xB6"
                                       "Beginn\xC2\xB6\r\nSTR316 = \xC2\xB6Von \xC2\xB6\r\n"
                                       "STR317 = \xC2\xB6 auf \xC2\xB6\r\nSTR318 = \xC2\xB6 umstellen?\xC2\xB6\r\n");
    Language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\n");
    Start();
    dialogs_->answers = {true};
    ThroughOptionsButton([&] {
        // Yes switches the texts to German; Cancel then keeps those texts, leaves the setting at
        // English and writes no settings file.
        ClickSlot(1);  // German
        Press("Btn_Cancel");
    });
    EXPECT_EQ(w_->result(), QDialog::Rejected);
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Beginn"));
    EXPECT_EQ(LanguageName, QStringLiteral("English"));
    EXPECT_FALSE(QFile::exists(Settings::FilePath())) << "Cancel writes no settings";

    // Next opening: the confirmation, in German, names the old language.
    dialogs_->answers = {false};
    ThroughOptionsButton([&] {
        ClickSlot(2);  // Italian
        Press("Btn_Cancel");
    });
    EXPECT_EQ(dialogs_->LastText(), QStringLiteral("Von English auf Italian umstellen?"));
}

TEST_F(SoftOptions, ChosenFileThatVanishedFallsBackToEnglishButKeepsTheName)
{
    Language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\n");
    Start();
    Open();
    // The file is removed after the list was built, so slot 1 still shows Italian.
    QFile::remove(dir_.File(QStringLiteral("LANGUAGE/Italian.lng")));
    dialogs_->answers = {true};
    ClickSlot(1);
    // With the file gone, the texts fall back to the English defaults, while Language_In_Use and
    // the label keep the chosen name.
    EXPECT_EQ(Str(0), QStringLiteral("Begin"));
    EXPECT_EQ(w_->Language_In_Use, QStringLiteral("Italian"));
    EXPECT_EQ(Text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Selected Language : Italian"));
    EXPECT_EQ(LanguageName, QStringLiteral("English"));
}

// After a language change the page label still names the page on show.
TEST_F(SoftOptions, LanguageChangeKeepsThePageLabelOfThePageOnShow)
{
    // Six files A0 to A5 fill page 1, so Italian sorts alone into slot 1 of page 2.
    for (int i = 0; i < 6; ++i)
        Language(QStringLiteral("A%1").arg(i));
    Language(QStringLiteral("Italian"), "STR305 = \xC2\xB6Pagina \xC2\xB6\r\n");
    Start();
    Open();
    Press("Btn_Next");
    dialogs_->answers = {true};
    ClickSlot(1);
    EXPECT_EQ(w_->Language_In_Use, QStringLiteral("Italian"));
    // After the switch the page label is rebuilt with the Italian prefix from STR305 and still
    // names page 2.
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Pagina 2 / 2"));
}

// ---------------------------------------------------------------------------
// Check boxes, OK and Cancel
// ---------------------------------------------------------------------------

TEST_F(SoftOptions, DependentControlsFollowTheBoxes)
{
    Start();
    Open();
    // On a fresh start both boxes are unticked, so both dependants start disabled.
    auto* internet = Get<QCheckBox>(QStringLiteral("CB_En_Con"));
    auto* atStart = Get<QCheckBox>(QStringLiteral("CB_Update"));
    auto* check = Get<QAbstractButton>(QStringLiteral("Btn_Check_Update"));
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_FALSE(check->isEnabled());

    internet->click();
    EXPECT_TRUE(atStart->isEnabled());
    // The check button is enabled only when both boxes are ticked; CB_Update itself is enabled
    // only while CB_En_Con is ticked.
    EXPECT_FALSE(check->isEnabled()) << "needs the second box ticked";
    atStart->click();
    EXPECT_TRUE(check->isEnabled());

    // Unticking the first box disables its dependants without clearing the second box, so ticking
    // it again re-enables the check button at once.
    internet->click();  // unticked: both dependants off, the second box keeps its tick
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_TRUE(atStart->isChecked());
    EXPECT_FALSE(check->isEnabled());

    internet->click();
    EXPECT_TRUE(atStart->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    atStart->click();
    EXPECT_FALSE(check->isEnabled());
}

TEST_F(SoftOptions, OpeningShowsTheFlagsTheLanguageTabAndNoResult)
{
    Start();
    // The globals are set after Start and the tab is moved away before Open, to show that opening
    // reloads the boxes from the globals and returns to the Language tab.
    InternetEnabled = true;
    UpdateCheckEnabled = true;
    DoubleClickAutoSize = true;
    auto* tabs = Get<QTabWidget>(QStringLiteral("PC_Options"));
    tabs->setCurrentWidget(Get(QStringLiteral("TS_Soft_Settings")));
    Open();
    EXPECT_EQ(tabs->currentWidget(), Get(QStringLiteral("TS_Language")));
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("CB_En_Con"))->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("CB_Update"))->isChecked());
    // EnterJumpsField keeps its starting value, so its box is left unticked.
    EXPECT_FALSE(Get<QCheckBox>(QStringLiteral("CB_Soft_Set_Jump_Table"))->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("CB_DoubleClick_Auto_Size"))->isChecked());
    EXPECT_TRUE(Get(QStringLiteral("Btn_Check_Update"))->isEnabled());
    // The label for the result of a check is hidden on opening, since no check has run yet.
    EXPECT_TRUE(Get(QStringLiteral("LL_Check_Update"))->isHidden());
}

TEST_F(SoftOptions, OkStoresTheBoxesAndSetsTheTimer)
{
    Start();
    // Timer_Update belongs to the main window, and it is idle before any options are stored.
    auto* timer = Forms.KelvaneFirmWare->Timer_Update;
    EXPECT_FALSE(timer->isActive());
    ThroughOptionsButton([&] {
        Get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        Get<QCheckBox>(QStringLiteral("CB_Update"))->click();
        Get<QCheckBox>(QStringLiteral("CB_Soft_Set_Jump_Table"))->click();
        Press("Btn_OK");
    });
    EXPECT_TRUE(InternetEnabled);
    EXPECT_TRUE(UpdateCheckEnabled);
    EXPECT_TRUE(EnterJumpsField);
    // The double-click box was not clicked, so its global stays false.
    EXPECT_FALSE(DoubleClickAutoSize);
    EXPECT_TRUE(timer->isActive());
    // With both internet and the start check on, OK starts the timer at 60000 ms, one minute.
    EXPECT_EQ(timer->interval(), 60000);
    ASSERT_TRUE(QFile::exists(Settings::FilePath()));

    // Internet off: the timer stops, the update box keeps its state.
    ThroughOptionsButton([&] {
        Get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        Press("Btn_OK");
    });
    EXPECT_FALSE(InternetEnabled);
    EXPECT_TRUE(UpdateCheckEnabled);
    // The timer stops even though UpdateCheckEnabled stays true, because it needs both settings
    // on.
    EXPECT_FALSE(timer->isActive());
}

// Every box is clicked, but Cancel leaves each global at its starting false, the timer idle and no
// settings file written.
TEST_F(SoftOptions, CancelStoresNothing)
{
    Start();
    ThroughOptionsButton([&] {
        Get<QCheckBox>(QStringLiteral("CB_En_Con"))->click();
        Get<QCheckBox>(QStringLiteral("CB_Update"))->click();
        Get<QCheckBox>(QStringLiteral("CB_DoubleClick_Auto_Size"))->click();
        Press("Btn_Cancel");
    });
    EXPECT_FALSE(InternetEnabled);
    EXPECT_FALSE(UpdateCheckEnabled);
    EXPECT_FALSE(DoubleClickAutoSize);
    EXPECT_FALSE(Forms.KelvaneFirmWare->Timer_Update->isActive());
    EXPECT_FALSE(QFile::exists(Settings::FilePath()));
}

TEST_F(SoftOptions, TextsComeFromTheTable)
{
    // The window is never opened here, so every text shown comes from creating the forms with the
    // default table.
    Start();
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Software Options"));
    auto* tabs = Get<QTabWidget>(QStringLiteral("PC_Options"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Language"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Connection Options"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Software Settings"));
    EXPECT_EQ(Text(QStringLiteral("L_SW_Code")), QStringLiteral("CX40217"));
    EXPECT_EQ(Text(QStringLiteral("L_SW_Desc")), QStringLiteral("Software Options"));
    // Before Open the page label keeps its starting text; only Open works out "1 / 0" for an empty
    // folder.
    EXPECT_EQ(Text(QStringLiteral("L_Page_Lang")), QStringLiteral("Page 1 / 1"));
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
    // Each button and check box takes its caption from the table, matched here by object name.
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(Get<QAbstractButton>(QLatin1String(name))->text(), QLatin1String(text)) << name;
    // The window is created at a fixed size of 509 by 373.
    EXPECT_EQ(w_->size(), QSize(509, 373));
}

}  // namespace
