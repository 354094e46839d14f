/*
 * Runs the options dialog with three tabs: language choice, connection options and software
 * settings. The constructor builds every widget once and texts it through Set_Lang. Every
 * non-spontaneous show runs FormShow, which copies the global settings into the boxes and rebuilds
 * the paged list of language files, six per page, tracked by SL_Languages and Show_Page. Picking a
 * language reloads the string table at once. The LanguageName setting, like the check boxes,
 * reaches the globals only in Btn_OKClick; Cancel just rejects.
 */
#include "i18n/USoftOptions.h"

#include "app/Forms.h"
#include "app/UKelvaneFirmWare.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "i18n/VersionCheck.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

// Fixed client size; the tab area is whatever is left between the title band and the button band.
constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;
// Flags larger than this square are scaled down to fit; smaller ones are shown at their own size.
constexpr int kFlagSize = 48;

QCheckBox* CheckBox(QWidget* parent, const char* name, int left, int top)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    c->move(left, top);
    return c;
}

// Auto-default is off so that focusing a page button does not make it the dialog's default button.
QPushButton* PageButton(QWidget* parent, const char* name, QRect r)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// Loads a flag; false when the file is missing or no picture.
bool LoadFlag(QLabel* picture, const QString& path)
{
    if (!Files::FileExists(path))
        return false;
    QPixmap pm;
    if (!pm.load(path))
        return false;
    // Example: a 96 x 64 flag becomes 48 x 32, keeping its aspect ratio.
    if (pm.width() > kFlagSize || pm.height() > kFlagSize)
        pm = pm.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(pm);
    return true;
}

}  // namespace

TFSoftOptions::TFSoftOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    FormCreate();
}

void TFSoftOptions::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    Look::Apply(this);
    Look::AddTitleBand(this, SoftwareCode);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(6, Look::kTitleHeight + 2, kClientWidth - 12,
                            kClientHeight - Look::kTitleHeight - Look::kButtonBandHeight - 4);

    // Language: the selected language, six slots in two columns of three, the
    // page label and the page buttons.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    PC_Options->addTab(TS_Language, QString());
    L_Sel_Lang = Look::AddLabel(TS_Language, "L_Sel_Lang", 16, 10, true);
    // Slots are numbered from 1. Slots 1-3 form the left column and 4-6 the right, each 54 pixels
    // below the last; slot 5 lands at x 270, y 88.
    for (int s = 1; s <= kLanguagesPerPage; ++s) {
        const int left = s <= 3 ? 40 : 270;
        const int top = 34 + ((s - 1) % 3) * 54;
        auto* picture = new ClickLabel(TS_Language);
        picture->setObjectName(QStringLiteral("Img_Lang%1").arg(s));
        picture->setGeometry(left, top, kFlagSize, kFlagSize);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        // The picture and the name both pick the same slot, so either one can be clicked.
        picture->onClick = [this, s] { LangClick(s); };
        auto* name = new ClickLabel(TS_Language);
        name->setObjectName(QStringLiteral("L_Lang%1").arg(s));
        name->setGeometry(left + kFlagSize + 8, top + 16, 160, 16);
        name->setCursor(Qt::PointingHandCursor);
        name->onClick = [this, s] { LangClick(s); };
        // Both arrays are used only with slot numbers 1 to kLanguagesPerPage.
        Img_Lang[s] = picture;
        L_Lang[s] = name;
    }
    const int pageWidth = PC_Options->width() - 8;
    L_Page_Lang = Look::AddLabel(TS_Language, "L_Page_Lang", 0, 198);
    L_Page_Lang->setGeometry(0, 198, pageWidth, 16);
    L_Page_Lang->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Btn_Prev = PageButton(TS_Language, "Btn_Prev", QRect(16, 193, 90, 26));
    // Next is right-aligned with the same 16-pixel margin that Prev has on the left.
    Btn_Next = PageButton(TS_Language, "Btn_Next", QRect(pageWidth - 16 - 90, 193, 90, 26));
    // Both buttons share one handler, which tells them apart by the sender.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    // Connection options.
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());
    CB_En_Con = CheckBox(TS_Con_Options, "CB_En_Con", 16, 16);
    CB_Update = CheckBox(TS_Con_Options, "CB_Update", 40, 44);
    Btn_Check_Update =
        new ImageButton(TS_Con_Options, "Btn_Check_Update", Look::Picture::Check, QRect(40, 80, 200, 28));
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(40, 120);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The update result appears only after a check has run.
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);

    // Software settings.
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Soft_Settings, QString());
    CB_Soft_Set_Jump_Table = CheckBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size = CheckBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 16, 44);

    // All four boxes share one handler, which recomputes which connection controls are enabled.
    for (QCheckBox* c : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(c, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);

    QWidget* band = Look::AddButtonBand(this);
    Btn_OK = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(kClientWidth - 16 - 110 - 8 - 110, 6, 110, 28));
    Btn_Cancel = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(kClientWidth - 16 - 110, 6, 110, 28));
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);
    // Texts are set here so that the dialog is complete before its first show.
    Set_Lang();
}

// Re-texts every widget from the current string table without touching any setting, so it can run
// again after a language change. Labels and boxes are then resized to fit their new texts.
void TFSoftOptions::Set_Lang()
{
    setWindowTitle(Str(300));
    Look::TitleDesc(this)->setText(Str(301));
    Look::TitleDesc(this)->adjustSize();
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), Str(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), Str(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), Str(319));
    L_Sel_Lang->setText(Str(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
    // Before the first opening there is no list yet; afterwards the label
    // keeps naming the page on show.
    if (listBuilt_)
        ShowPageLabel(Show_Page, PageCount());
    else
        ShowPageLabel(1, 1);
    Btn_Prev->setText(Str(307));
    Btn_Next->setText(Str(308));
    CB_En_Con->setText(Str(309));
    CB_Update->setText(Str(310));
    Btn_Check_Update->setText(Str(311));
    Btn_OK->setText(Str(312));
    Btn_Cancel->setText(Str(313));
    CB_Soft_Set_Jump_Table->setText(Str(320));
    CB_DoubleClick_Auto_Size->setText(Str(321));
    for (QCheckBox* c : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        c->adjustSize();
}

// Spontaneous shows come from the window system, such as restoring a minimized window. Only shows
// the program asks for reset the dialog, so the user's edits survive a restore.
void TFSoftOptions::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// Update_CheckBox runs once directly because setChecked emits toggled only for a box whose state
// actually changes. If no state changes, this call has already set the enabling from the current
// states.
void TFSoftOptions::FormShow()
{
    // The pending choice starts from the saved setting each time the dialog opens.
    Language_In_Use = LanguageName;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    // A box whose state changes runs Update_CheckBox through its handler.
    CB_En_Con->setChecked(InternetEnabled);
    CB_Update->setChecked(UpdateCheckEnabled);
    CB_Soft_Set_Jump_Table->setChecked(EnterJumpsField);
    CB_DoubleClick_Auto_Size->setChecked(DoubleClickAutoSize);
}

// Rebuilds the list from LanguageDir and goes back to page 1.
void TFSoftOptions::Create_Lang_List()
{
    SL_Languages.clear();
    // Plain files only: folders, read-only files and links are left out.
    const QFileInfoList entries =
        QDir(LanguageDir)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive,
                           QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile() || !(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        SL_Languages << fi.fileName();
    }
    // Sorts without regard to case, breaking ties with the exact compare so that names differing
    // only in case keep a fixed order: "English.lng" comes before "english.lng".
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    listBuilt_ = true;
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

// Ceiling division: with six per page, 7 files give 2 pages and no files give 0.
int TFSoftOptions::PageCount() const
{
    return (static_cast<int>(SL_Languages.size()) + kLanguagesPerPage - 1) / kLanguagesPerPage;
}

void TFSoftOptions::ShowPageLabel(int page, int pages)
{
    L_Page_Lang->setText(Str(305) + QString::number(page) + Str(306) + QString::number(pages));
}

// Num_Page is 1-based. Example: 8 files on page 2 give first 6 and n 2, so slots 1-2 show files 7
// and 8 and slots 3-6 are hidden.
void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int count = static_cast<int>(SL_Languages.size());
    const int pages = PageCount();
    L_Sel_Lang->setText(Str(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
    ShowPageLabel(Num_Page, pages);
    Btn_Prev->setVisible(Num_Page != 1);
    // With no language at all "Next" stays, and does nothing.
    Btn_Next->setVisible(Num_Page != pages);

    const int first = kLanguagesPerPage * (Num_Page - 1);
    const int n = std::clamp(count - first, 0, kLanguagesPerPage);
    for (int s = 1; s <= kLanguagesPerPage; ++s) {
        const bool used = s <= n;
        L_Lang[s]->setVisible(used);
        if (!used) {
            Img_Lang[s]->setVisible(false);
            continue;
        }
        QString name = SL_Languages[first + s - 1];
        // Drops the 4-character ".lng" extension.
        name.chop(4);
        L_Lang[s]->setText(name);
        // Cleared first so that no earlier page's picture remains in the slot.
        Img_Lang[s]->clear();
        // The language's own flag is tried first, then DefaultFlag.bmp; with neither, the picture
        // stays hidden.
        const bool pictured = LoadFlag(Img_Lang[s], Files::Join(LanguageDir, name + QStringLiteral(".bmp"))) ||
                              LoadFlag(Img_Lang[s], Files::Join(LanguageDir, QStringLiteral("DefaultFlag.bmp")));
        Img_Lang[s]->setVisible(pictured);
    }
}

// Next moves only while a further page exists, and Prev stops at page 1; the page is redrawn
// either way.
void TFSoftOptions::Btn_NextClick(QObject* Sender)
{
    if (Sender == Btn_Next) {
        if (PageCount() >= Show_Page + 1)
            ++Show_Page;
    } else if (Show_Page - 1 > 0) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot)
{
    // position is the 0-based list index: slot 2 on page 3 gives 6 * 2 + 1 = 13.
    const int position = kLanguagesPerPage * (Show_Page - 1) + slot - 1;
    // Guards against a slot beyond the last file on a partly filled page.
    if (slot < 1 || slot > kLanguagesPerPage || position >= SL_Languages.size())
        return;
    QString name = SL_Languages[position];
    name.chop(4);
    if (!Dlg().Question(this, Str(316) + Language_In_Use + Str(317) + name + Str(318)))
        return;

    Language_In_Use = name;
    // The choice becomes the setting only with OK; the table follows it at once.
    const QString setting = LanguageName;
    LanguageName = name;
    // Restoring the setting after LoadLanguage also undoes the switch to English that it makes
    // when the chosen file cannot be read.
    LoadLanguage();
    LanguageName = setting;
    // When the main form exists, its Change_Language re-texts the program; otherwise only this
    // dialog is re-texted.
    if (Forms.KelvaneFirmWare)
        Forms.KelvaneFirmWare->Change_Language();
    else
        Set_Lang();
    // Set again here, whichever branch ran, because Language_In_Use now names the new choice.
    L_Sel_Lang->setText(Str(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
}

void TFSoftOptions::CB_En_ConClick()
{
    Update_CheckBox();
}

// The update box is usable only while the connection is enabled, and the check button only while
// that box is usable and checked. A disabled box keeps its checked state, and OK still saves that
// state.
void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The wait cursor covers the blocking Check_Version call and is restored before any text is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool update = Check_Version();
    QApplication::restoreOverrideCursor();
    if (update) {
        // Rich text is used only for the link caption, whose text LinkCaption escapes; the other
        // message is shown as plain text, so no markup in it is interpreted.
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(LinkCaption(Str(314)));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(Str(315));
    }
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

// Link is the href of the caption's anchor.
void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& Link)
{
    Os::OpenUrl(Link);
}

// Every setting, including the language picked earlier, reaches the globals only here.
// ApplyTimerRule runs after both connection settings have been stored.
void TFSoftOptions::Btn_OKClick()
{
    LanguageName = Language_In_Use;
    InternetEnabled = CB_En_Con->isChecked();
    UpdateCheckEnabled = CB_Update->isChecked();
    if (Forms.KelvaneFirmWare)
        Forms.KelvaneFirmWare->ApplyTimerRule();
    EnterJumpsField = CB_Soft_Set_Jump_Table->isChecked();
    DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
