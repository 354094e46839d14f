/*
 * Edits the program options on three pages: the language, chosen from the .lng files in the
 * language folder six to a page; the internet and update-check boxes with an immediate check; and
 * two software settings. Each showing the program asks for copies the context's options into the
 * controls and rebuilds the language list, and only OK writes the controls back. A chosen language
 * is loaded into the context's table at once and announced with languageChanged. The update
 * checker is either owned or shared with the owner, and m_waitingForCheck tells this dialog's own
 * requests from others.
 */
#include "gui/OptionsDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/UpdateChecker.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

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

constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;
constexpr int kFlagSize = 48;

QCheckBox* checkBox(QWidget* parent, const char* name, int left, int top)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    c->move(left, top);
    return c;
}

// Page buttons are not auto-default, so Enter keeps going to OK even when one of them has focus.
QPushButton* pageButton(QWidget* parent, const char* name, QRect r)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// Loads a flag; false when the file is missing or no picture.
bool loadFlag(QLabel* picture, const QString& path)
{
    if (!Files::fileExists(path))
        return false;
    QPixmap pm;
    if (!pm.load(path))
        return false;
    // Only larger pictures are scaled, keeping their proportions: a 96 by 64 flag becomes 48 by
    // 32. Smaller ones keep their size and are centred by the label.
    if (pm.width() > kFlagSize || pm.height() > kFlagSize)
        pm = pm.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(pm);
    return true;
}

// The shipped languages are named in the language in use; any other file
// by its own name.
QString languageDisplayName(const AppContext& ctx, const QString& fileName)
{
    static const struct {
        const char* file;
        int entry;
    } kShipped[] = {{"English", 2030}, {"Italian", 2031}, {"German", 2032}};
    for (const auto& s : kShipped)
        if (fileName == QLatin1String(s.file))
            return ctx.text(s.entry);
    return fileName;
}

}  // namespace

// Owns its checker, created as a child of the dialog and deleted with it.
OptionsDialog::OptionsDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_checker(new UpdateChecker(this))
{
    buildUi();
}

// Shares the caller's checker, which must stay alive as long as this dialog, since start and its
// finished signal are used here throughout.
OptionsDialog::OptionsDialog(AppContext& ctx, UpdateChecker& checker, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_checker(&checker)
{
    buildUi();
}

void OptionsDialog::buildUi()
{
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    Look::apply(this);
    Look::addTitleBand(this, Product::SoftwareCode);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PC_Options"));
    m_tabs->setGeometry(6, Look::kTitleHeight + 2, kClientWidth - 12,
                        kClientHeight - Look::kTitleHeight - Look::kButtonBandHeight - 4);

    // Language: the selected language, six slots in two columns of three, the
    // page label and the page buttons.
    m_languageTab = new QWidget;
    m_languageTab->setObjectName(QStringLiteral("TS_Language"));
    m_tabs->addTab(m_languageTab, QString());
    m_selectedLanguageLabel = Look::addLabel(m_languageTab, "L_Sel_Lang", 16, 10, true);
    for (int s = 1; s <= kLanguagesPerPage; ++s) {
        // Slots 1 to 3 form the left column and the rest the right; tops run 34, 88 and 142 in
        // each column, so slot 5 sits at 270, 88.
        const int left = s <= 3 ? 40 : 270;
        const int top = 34 + ((s - 1) % 3) * 54;
        auto* picture = new ClickLabel(m_languageTab);
        picture->setObjectName(QStringLiteral("Img_Lang%1").arg(s));
        picture->setGeometry(left, top, kFlagSize, kFlagSize);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        // Each picture and name captures its slot number, not a file; chooseLanguage maps the slot
        // to a file through the page shown at click time.
        picture->onClick = [this, s] { chooseLanguage(s); };
        auto* name = new ClickLabel(m_languageTab);
        name->setObjectName(QStringLiteral("L_Lang%1").arg(s));
        name->setGeometry(left + kFlagSize + 8, top + 16, 160, 16);
        name->setCursor(Qt::PointingHandCursor);
        name->onClick = [this, s] { chooseLanguage(s); };
        m_flagPictures[s] = picture;
        m_languageNames[s] = name;
    }
    // The page label spans the tab's width less 8, and Next keeps 16 pixels from that right edge.
    const int pageWidth = m_tabs->width() - 8;
    m_pageLabel = Look::addLabel(m_languageTab, "L_Page_Lang", 0, 198);
    m_pageLabel->setGeometry(0, 198, pageWidth, 16);
    m_pageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_previousButton = pageButton(m_languageTab, "Btn_Prev", QRect(16, 193, 90, 26));
    m_nextButton = pageButton(m_languageTab, "Btn_Next", QRect(pageWidth - 16 - 90, 193, 90, 26));
    connect(m_previousButton, &QPushButton::clicked, this, &OptionsDialog::showPreviousPage);
    connect(m_nextButton, &QPushButton::clicked, this, &OptionsDialog::showNextPage);

    // Connection options.
    m_connectionTab = new QWidget;
    m_connectionTab->setObjectName(QStringLiteral("TS_Con_Options"));
    m_tabs->addTab(m_connectionTab, QString());
    m_internetBox = checkBox(m_connectionTab, "CB_En_Con", 16, 16);
    m_updateAtStartBox = checkBox(m_connectionTab, "CB_Update", 40, 44);
    m_checkUpdateButton =
        new ImageButton(m_connectionTab, "Btn_Check_Update", Look::Picture::Check, QRect(40, 80, 200, 28));
    m_checkUpdateButton->setAutoDefault(false);
    m_checkResultLabel = new QLabel(m_connectionTab);
    m_checkResultLabel->setObjectName(QStringLiteral("LL_Check_Update"));
    m_checkResultLabel->move(40, 120);
    m_checkResultLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_checkResultLabel->hide();
    connect(m_checkUpdateButton, &QPushButton::clicked, this, &OptionsDialog::checkForUpdateNow);
    connect(m_checkResultLabel, &QLabel::linkActivated, this, &OptionsDialog::openDownloadPage);
    // Every finished signal arrives here, including those of the owner's timed check when the
    // checker is shared; showUpdateCheckResult filters them by m_waitingForCheck.
    connect(m_checker, &UpdateChecker::finished, this, &OptionsDialog::showUpdateCheckResult);

    // Software settings.
    m_settingsTab = new QWidget;
    m_settingsTab->setObjectName(QStringLiteral("TS_Soft_Settings"));
    m_tabs->addTab(m_settingsTab, QString());
    m_enterJumpsBox = checkBox(m_settingsTab, "CB_Soft_Set_Jump_Table", 16, 16);
    m_autoSizeBox = checkBox(m_settingsTab, "CB_DoubleClick_Auto_Size", 16, 44);

    // Either box toggling reruns the enabling rule, so the dependent controls follow every click.
    connect(m_internetBox, &QCheckBox::toggled, this, &OptionsDialog::enableDependentControls);
    connect(m_updateAtStartBox, &QCheckBox::toggled, this, &OptionsDialog::enableDependentControls);

    QWidget* band = Look::addButtonBand(this);
    m_okButton =
        new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(kClientWidth - 16 - 110 - 8 - 110, 6, 110, 28));
    m_cancelButton =
        new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(kClientWidth - 16 - 110, 6, 110, 28));
    m_okButton->setAutoDefault(true);
    m_cancelButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::applyAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_tabs->setTabVisible(m_tabs->indexOf(m_connectionTab), true);
    retranslate();
}

void OptionsDialog::retranslate()
{
    setWindowTitle(m_ctx.text(300));
    Look::titleDesc(this)->setText(m_ctx.text(301));
    Look::titleDesc(this)->adjustSize();
    m_tabs->setTabText(m_tabs->indexOf(m_languageTab), m_ctx.text(302));
    m_tabs->setTabText(m_tabs->indexOf(m_connectionTab), m_ctx.text(303));
    m_tabs->setTabText(m_tabs->indexOf(m_settingsTab), m_ctx.text(319));
    showSelectedLanguage();
    // Before the first opening there is no list yet; afterwards the label
    // keeps naming the page on show.
    // The shipped languages' names follow the language too.
    if (m_listBuilt)
        showLanguagePage(m_page);
    else
        showPageLabel(1, 1);
    m_previousButton->setText(m_ctx.text(307));
    m_nextButton->setText(m_ctx.text(308));
    m_internetBox->setText(m_ctx.text(309));
    m_updateAtStartBox->setText(m_ctx.text(310));
    m_checkUpdateButton->setText(m_ctx.text(311));
    m_okButton->setText(m_ctx.text(312));
    m_cancelButton->setText(m_ctx.text(313));
    m_enterJumpsBox->setText(m_ctx.text(320));
    m_autoSizeBox->setText(m_ctx.text(321));
    for (QCheckBox* c : {m_internetBox, m_updateAtStartBox, m_enterJumpsBox, m_autoSizeBox})
        c->adjustSize();
}

void OptionsDialog::showSelectedLanguage()
{
    m_selectedLanguageLabel->setText(m_ctx.text(304) + languageDisplayName(m_ctx, m_languageInUse));
    m_selectedLanguageLabel->adjustSize();
}

void OptionsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        prepareForShow();
}

void OptionsDialog::prepareForShow()
{
    // This restarts from the saved setting on every opening, so a language chosen in a cancelled
    // session is not shown as selected.
    m_languageInUse = m_ctx.options.language;
    buildLanguageList();
    // This runs before the boxes are set because setChecked emits toggled only when the state
    // changes; this call covers a box that already matches its setting.
    enableDependentControls();
    m_checkResultLabel->hide();
    m_tabs->setCurrentWidget(m_languageTab);
    // A box whose state changes enables its dependants through its handler.
    m_internetBox->setChecked(m_ctx.options.internetEnabled);
    m_updateAtStartBox->setChecked(m_ctx.options.updateCheckEnabled);
    m_enterJumpsBox->setChecked(m_ctx.options.enterJumpsField);
    m_autoSizeBox->setChecked(m_ctx.options.doubleClickAutoSize);
}

void OptionsDialog::buildLanguageList()
{
    m_languageFiles.clear();
    // Plain files only: folders, read-only files and links are left out.
    const QFileInfoList entries =
        QDir(m_ctx.folders.language)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive,
                           QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile() || !(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        m_languageFiles << fi.fileName();
    }
    // A case-insensitive order with a case-sensitive tie-break gives a fixed order: Italian.lng,
    // german.lng and English.lng sort as English, german, Italian, and English.lng comes before
    // english.lng.
    std::sort(m_languageFiles.begin(), m_languageFiles.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    m_listBuilt = true;
    // A rebuilt list always starts at page 1, since the earlier page may no longer exist.
    m_page = 1;
    showLanguagePage(m_page);
}

int OptionsDialog::pageCount() const
{
    // This rounds up: with six per page, 7 files give (7 + 5) / 6 = 2 pages, 6 files give 1, and
    // no files give 0.
    return (static_cast<int>(m_languageFiles.size()) + kLanguagesPerPage - 1) / kLanguagesPerPage;
}

void OptionsDialog::showPageLabel(int page, int pages)
{
    m_pageLabel->setText(m_ctx.text(305) + QString::number(page) + m_ctx.text(306) + QString::number(pages));
}

void OptionsDialog::showLanguagePage(int page)
{
    const int count = static_cast<int>(m_languageFiles.size());
    const int pages = pageCount();
    showSelectedLanguage();
    showPageLabel(page, pages);
    m_previousButton->setVisible(page != 1);
    // With no language at all "Next" stays, and does nothing.
    m_nextButton->setVisible(page != pages);

    // For page 2 of 7 files, first is 6 and n is clamp(1, 0, 6) = 1, so only slot 1 is shown and
    // the other names and flags are hidden.
    const int first = kLanguagesPerPage * (page - 1);
    const int n = std::clamp(count - first, 0, kLanguagesPerPage);
    for (int s = 1; s <= kLanguagesPerPage; ++s) {
        const bool used = s <= n;
        m_languageNames[s]->setVisible(used);
        if (!used) {
            m_flagPictures[s]->setVisible(false);
            continue;
        }
        QString name = m_languageFiles[first + s - 1];
        // chop(4) drops the .lng ending that the file filter requires; the bare name finds both
        // the display name and the flag file.
        name.chop(4);
        m_languageNames[s]->setText(languageDisplayName(m_ctx, name));
        // The picture is cleared first, so a flag from an earlier page cannot remain when neither
        // file loads.
        m_flagPictures[s]->clear();
        // The language's own flag is tried first, then DefaultFlag.bmp; when neither loads, the
        // picture is hidden.
        const bool pictured =
            loadFlag(m_flagPictures[s], Files::join(m_ctx.folders.language, name + QStringLiteral(".bmp"))) ||
            loadFlag(m_flagPictures[s], Files::join(m_ctx.folders.language, QStringLiteral("DefaultFlag.bmp")));
        m_flagPictures[s]->setVisible(pictured);
    }
}

void OptionsDialog::showPreviousPage()
{
    // The page never goes below 1, and it is redrawn either way.
    if (m_page - 1 > 0)
        --m_page;
    showLanguagePage(m_page);
}

void OptionsDialog::showNextPage()
{
    // The page never goes past the last one; with no languages pageCount is 0, so page 1 stays.
    if (pageCount() >= m_page + 1)
        ++m_page;
    showLanguagePage(m_page);
}

void OptionsDialog::chooseLanguage(int slot)
{
    // Page 2, slot 1 gives position 6; a slot past the end of the list or outside the slot range
    // is ignored.
    const int position = kLanguagesPerPage * (m_page - 1) + slot - 1;
    if (slot < 1 || slot > kLanguagesPerPage || position >= m_languageFiles.size())
        return;
    QString name = m_languageFiles[position];
    name.chop(4);
    // The user confirms with both the current and the new language named; answering no changes
    // nothing.
    if (!dialogs().question(this, m_ctx.text(316) + languageDisplayName(m_ctx, m_languageInUse) + m_ctx.text(317) +
                                      languageDisplayName(m_ctx, name) + m_ctx.text(318)))
        return;

    m_languageInUse = name;
    // The choice becomes the setting only with OK; the table follows it at once.
    m_ctx.strings.load(m_ctx.folders.language, name);
    retranslate();
    // Other windows are told through languageChanged after this dialog already shows its new
    // texts.
    Q_EMIT languageChanged();
    showSelectedLanguage();
}

void OptionsDialog::enableDependentControls()
{
    // Update at start is usable only with internet on. The check button also needs that box
    // checked and no check of this dialog in progress. With internet off and update checked, both
    // are disabled.
    m_updateAtStartBox->setEnabled(m_internetBox->isChecked());
    m_checkUpdateButton->setEnabled(!m_waitingForCheck && m_updateAtStartBox->isEnabled() &&
                                    m_updateAtStartBox->isChecked());
}

void OptionsDialog::checkForUpdateNow()
{
    // The button is off while a check runs; a click that was already on its
    // way counts for nothing.
    if (m_waitingForCheck)
        return;
    m_waitingForCheck = true;
    // The wait cursor and the disabled button last until showUpdateCheckResult clears
    // m_waitingForCheck.
    setCursor(Qt::WaitCursor);
    enableDependentControls();
    // When the owner's timed check is running this starts nothing, and its
    // answer, as fresh as a new one, is shown here too.
    m_checker->start(m_ctx.updateServer);
}

void OptionsDialog::showUpdateCheckResult(bool newerVersionPublished)
{
    // The owner's timed check answers the owner.
    if (!m_waitingForCheck)
        return;
    m_waitingForCheck = false;
    unsetCursor();
    enableDependentControls();
    if (newerVersionPublished) {
        // Rich text is used only for the link made by linkCaption, whose activation calls
        // openDownloadPage; the other answer is plain text, so its characters are not read as
        // markup.
        m_checkResultLabel->setTextFormat(Qt::RichText);
        m_checkResultLabel->setText(linkCaption(m_ctx.updateServer, m_ctx.text(314)));
    } else {
        m_checkResultLabel->setTextFormat(Qt::PlainText);
        m_checkResultLabel->setText(m_ctx.text(315));
    }
    // The label is hidden on each showing and appears only once an answer to this dialog's own
    // check arrives.
    m_checkResultLabel->adjustSize();
    m_checkResultLabel->show();
}

void OptionsDialog::openDownloadPage(const QString& link)
{
    Os::openUrl(link);
}

void OptionsDialog::applyAndClose()
{
    // Only OK writes the controls back into the context's options; Cancel and closing leave them
    // as they were.
    m_ctx.options.language = m_languageInUse;
    m_ctx.options.internetEnabled = m_internetBox->isChecked();
    m_ctx.options.updateCheckEnabled = m_updateAtStartBox->isChecked();
    m_ctx.options.enterJumpsField = m_enterJumpsBox->isChecked();
    m_ctx.options.doubleClickAutoSize = m_autoSizeBox->isChecked();
    accept();
}
