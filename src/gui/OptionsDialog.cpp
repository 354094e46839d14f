#include "gui/OptionsDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/UpdateChecker.h"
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
    if (pm.width() > kFlagSize || pm.height() > kFlagSize)
        pm = pm.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture->setPixmap(pm);
    return true;
}

}  // namespace

OptionsDialog::OptionsDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    buildUi();
}

void OptionsDialog::buildUi()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    Look::apply(this);
    Look::addTitleBand(this, Product::SoftwareCode);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(6, Look::kTitleHeight + 2, kClientWidth - 12,
                            kClientHeight - Look::kTitleHeight - Look::kButtonBandHeight - 4);

    // Language: the selected language, six slots in two columns of three, the
    // page label and the page buttons.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    PC_Options->addTab(TS_Language, QString());
    L_Sel_Lang = Look::addLabel(TS_Language, "L_Sel_Lang", 16, 10, true);
    for (int s = 1; s <= kLanguagesPerPage; ++s) {
        const int left = s <= 3 ? 40 : 270;
        const int top = 34 + ((s - 1) % 3) * 54;
        auto* picture = new ClickLabel(TS_Language);
        picture->setObjectName(QStringLiteral("Img_Lang%1").arg(s));
        picture->setGeometry(left, top, kFlagSize, kFlagSize);
        picture->setAlignment(Qt::AlignCenter);
        picture->setCursor(Qt::PointingHandCursor);
        picture->onClick = [this, s] { chooseLanguage(s); };
        auto* name = new ClickLabel(TS_Language);
        name->setObjectName(QStringLiteral("L_Lang%1").arg(s));
        name->setGeometry(left + kFlagSize + 8, top + 16, 160, 16);
        name->setCursor(Qt::PointingHandCursor);
        name->onClick = [this, s] { chooseLanguage(s); };
        Img_Lang[s] = picture;
        L_Lang[s] = name;
    }
    const int pageWidth = PC_Options->width() - 8;
    L_Page_Lang = Look::addLabel(TS_Language, "L_Page_Lang", 0, 198);
    L_Page_Lang->setGeometry(0, 198, pageWidth, 16);
    L_Page_Lang->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Btn_Prev = pageButton(TS_Language, "Btn_Prev", QRect(16, 193, 90, 26));
    Btn_Next = pageButton(TS_Language, "Btn_Next", QRect(pageWidth - 16 - 90, 193, 90, 26));
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    // Connection options.
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());
    CB_En_Con = checkBox(TS_Con_Options, "CB_En_Con", 16, 16);
    CB_Update = checkBox(TS_Con_Options, "CB_Update", 40, 44);
    Btn_Check_Update =
        new ImageButton(TS_Con_Options, "Btn_Check_Update", Look::Picture::Check, QRect(40, 80, 200, 28));
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(40, 120);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Check_Update->hide();
    connect(Btn_Check_Update, &QPushButton::clicked, this, &OptionsDialog::checkForUpdateNow);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &OptionsDialog::openDownloadPage);

    // Software settings.
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Soft_Settings, QString());
    CB_Soft_Set_Jump_Table = checkBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size = checkBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 16, 44);

    for (QCheckBox* c : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(c, &QCheckBox::toggled, this, &OptionsDialog::updateInternetOptions);

    QWidget* band = Look::addButtonBand(this);
    Btn_OK = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(kClientWidth - 16 - 110 - 8 - 110, 6, 110, 28));
    Btn_Cancel = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(kClientWidth - 16 - 110, 6, 110, 28));
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &OptionsDialog::applyAndClose);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);
    retranslate();
}

void OptionsDialog::retranslate()
{
    setWindowTitle(m_ctx.text(300));
    Look::titleDesc(this)->setText(m_ctx.text(301));
    Look::titleDesc(this)->adjustSize();
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), m_ctx.text(302));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), m_ctx.text(303));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), m_ctx.text(319));
    L_Sel_Lang->setText(m_ctx.text(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
    // Before the first opening there is no list yet; afterwards the label
    // keeps naming the page on show.
    if (listBuilt_)
        showPageLabel(Show_Page, pageCount());
    else
        showPageLabel(1, 1);
    Btn_Prev->setText(m_ctx.text(307));
    Btn_Next->setText(m_ctx.text(308));
    CB_En_Con->setText(m_ctx.text(309));
    CB_Update->setText(m_ctx.text(310));
    Btn_Check_Update->setText(m_ctx.text(311));
    Btn_OK->setText(m_ctx.text(312));
    Btn_Cancel->setText(m_ctx.text(313));
    CB_Soft_Set_Jump_Table->setText(m_ctx.text(320));
    CB_DoubleClick_Auto_Size->setText(m_ctx.text(321));
    for (QCheckBox* c : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        c->adjustSize();
}

void OptionsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        prepareForShow();
}

void OptionsDialog::prepareForShow()
{
    Language_In_Use = m_ctx.options.language;
    buildLanguageList();
    updateCheckBoxes();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    // A box whose state changes runs updateCheckBoxes through its handler.
    CB_En_Con->setChecked(m_ctx.options.internetEnabled);
    CB_Update->setChecked(m_ctx.options.updateCheckEnabled);
    CB_Soft_Set_Jump_Table->setChecked(m_ctx.options.enterJumpsField);
    CB_DoubleClick_Auto_Size->setChecked(m_ctx.options.doubleClickAutoSize);
}

void OptionsDialog::buildLanguageList()
{
    SL_Languages.clear();
    // Plain files only: folders, read-only files and links are left out.
    const QFileInfoList entries =
        QDir(m_ctx.folders.language)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive,
                           QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        if (fi.isSymLink() || !fi.isFile() || !(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        SL_Languages << fi.fileName();
    }
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    listBuilt_ = true;
    Show_Page = 1;
    showLanguagePage(Show_Page);
}

int OptionsDialog::pageCount() const
{
    return (static_cast<int>(SL_Languages.size()) + kLanguagesPerPage - 1) / kLanguagesPerPage;
}

void OptionsDialog::showPageLabel(int page, int pages)
{
    L_Page_Lang->setText(m_ctx.text(305) + QString::number(page) + m_ctx.text(306) + QString::number(pages));
}

void OptionsDialog::showLanguagePage(int Num_Page)
{
    const int count = static_cast<int>(SL_Languages.size());
    const int pages = pageCount();
    L_Sel_Lang->setText(m_ctx.text(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
    showPageLabel(Num_Page, pages);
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
        name.chop(4);
        L_Lang[s]->setText(name);
        Img_Lang[s]->clear();
        const bool pictured = loadFlag(Img_Lang[s], Files::join(m_ctx.folders.language, name + QStringLiteral(".bmp"))) ||
                              loadFlag(Img_Lang[s], Files::join(m_ctx.folders.language, QStringLiteral("DefaultFlag.bmp")));
        Img_Lang[s]->setVisible(pictured);
    }
}

void OptionsDialog::Btn_NextClick(QObject* Sender)
{
    if (Sender == Btn_Next) {
        if (pageCount() >= Show_Page + 1)
            ++Show_Page;
    } else if (Show_Page - 1 > 0) {
        --Show_Page;
    }
    showLanguagePage(Show_Page);
}

void OptionsDialog::chooseLanguage(int slot)
{
    const int position = kLanguagesPerPage * (Show_Page - 1) + slot - 1;
    if (slot < 1 || slot > kLanguagesPerPage || position >= SL_Languages.size())
        return;
    QString name = SL_Languages[position];
    name.chop(4);
    if (!dialogs().question(this, m_ctx.text(316) + Language_In_Use + m_ctx.text(317) + name + m_ctx.text(318)))
        return;

    Language_In_Use = name;
    // The choice becomes the setting only with OK; the table follows it at once.
    m_ctx.strings.load(m_ctx.folders.language, name);
    retranslate();
    Q_EMIT languageChanged();
    L_Sel_Lang->setText(m_ctx.text(304) + Language_In_Use);
    L_Sel_Lang->adjustSize();
}

void OptionsDialog::updateInternetOptions()
{
    updateCheckBoxes();
}

void OptionsDialog::updateCheckBoxes()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void OptionsDialog::checkForUpdateNow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool update = newerVersionPublished();
    QApplication::restoreOverrideCursor();
    if (update) {
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(linkCaption(m_ctx.text(314)));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(m_ctx.text(315));
    }
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

void OptionsDialog::openDownloadPage(const QString& Link)
{
    Os::openUrl(Link);
}

void OptionsDialog::applyAndClose()
{
    m_ctx.options.language = Language_In_Use;
    m_ctx.options.internetEnabled = CB_En_Con->isChecked();
    m_ctx.options.updateCheckEnabled = CB_Update->isChecked();
    m_ctx.options.enterJumpsField = CB_Soft_Set_Jump_Table->isChecked();
    m_ctx.options.doubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
