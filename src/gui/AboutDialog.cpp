/*
 * Builds the about box at fixed pixel positions. The logo and the web address both open the home
 * page, and the captions come from the string table. The product values are filled in each time
 * the box shows. Caption widths depend on the language, so retranslate and showEvent both call
 * placeValues, which moves the value column right of the widest caption. setDataFolderLine adds an
 * optional bottom line, and fittedSize grows the fixed size to fit it.
 */
#include "gui/AboutDialog.h"

#include "core/AppContext.h"
#include "core/Product.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/WindowLook.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// A label at a fixed position in dark grey, sized to its text. Labels created with empty text must
// be sized again after setText, which the callers do.
QLabel* addText(QWidget* parent, const char* name, int x, int y, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(51, 51, 51));
    l->setPalette(pal);
    l->adjustSize();
    return l;
}

}  // namespace

AboutDialog::AboutDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Look::apply(this);
    // The size it shows with, so that it opens centred.
    setFixedSize(425, 148);

    auto* image = new ClickLabel(this);
    image->setObjectName(QStringLiteral("Image2"));
    image->setGeometry(32, 24, 81, 81);
    image->setPixmap(Look::logo(81, 81));
    image->setScaledContents(true);
    image->setCursor(Qt::PointingHandCursor);
    image->onClick = [this] { openHomePage(); };

    m_titleLabel = addText(this, "Label1", 128, 24, QString());
    QFont f = m_titleLabel->font();
    f.setBold(true);
    f.setPixelSize(13);
    m_titleLabel->setFont(f);
    m_descriptionLabel = addText(this, "Label2", 128, 39, QString());
    m_codeCaption = addText(this, "Label6", 128, 62, QString());
    m_codeLabel = addText(this, "Label9", 240, 62, QString());
    m_versionCaption = addText(this, "Label3", 128, 77, QString());
    m_versionLabel = addText(this, "Label10", 240, 77, QString());
    m_documentCodeCaption = addText(this, "Label8", 128, 93, QString());
    m_documentCodeLabel = addText(this, "Label12", 240, 93, QString());

    m_link = new ClickLabel(Product::MakerWebAddress, this);
    m_link->setObjectName(QStringLiteral("Label4"));
    m_link->move(316, 131);
    QPalette pal = m_link->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    m_link->setPalette(pal);
    QFont lf = m_link->font();
    lf.setUnderline(true);
    m_link->setFont(lf);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->adjustSize();
    // m_link is held as a QLabel, so the cast is needed to reach the ClickLabel's click handler.
    static_cast<ClickLabel*>(m_link)->onClick = [this] { openHomePage(); };

    m_okButton = new ImageButton(this, "LbButton1", Look::Picture::Ok, QRect(32, 115, 81, 22));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // At y 150 this line lies below the 148-pixel height, so it stays out of view until fittedSize
    // grows the box to 172.
    m_dataFolderLabel = addText(this, "LabelDataFolder", 32, 150, QString());
    retranslate();
}

void AboutDialog::retranslate()
{
    setWindowTitle(m_ctx.text(2020));
    m_titleLabel->setText(m_ctx.text(2021));
    m_codeCaption->setText(m_ctx.text(2022));
    m_versionCaption->setText(m_ctx.text(2023));
    m_documentCodeCaption->setText(m_ctx.text(2024));
    m_okButton->setText(m_ctx.text(2025));
    m_okButton->setToolTip(m_ctx.text(2026));
    m_link->setToolTip(m_ctx.text(2027));
    // No member keeps the logo, so it is found by its object name; renaming "Image2" would make
    // this a null dereference.
    findChild<QLabel*>(QStringLiteral("Image2"))->setToolTip(m_ctx.text(2027));
    for (QLabel* l : {m_titleLabel, m_codeCaption, m_versionCaption, m_documentCodeCaption})
        l->adjustSize();
    // Captions have just changed width, so the value column is placed again.
    placeValues();
}

void AboutDialog::placeValues()
{
    // Captions start at 128. A caption 120 wide pushes the values to 128 + 120 + 6 = 254, while
    // narrower captions leave them at 240.
    constexpr int kValueLeft = 240;
    constexpr int kGap = 6;
    int left = kValueLeft;
    for (const QLabel* caption : {m_codeCaption, m_versionCaption, m_documentCodeCaption})
        left = qMax(left, caption->x() + caption->width() + kGap);
    for (QLabel* value : {m_codeLabel, m_versionLabel, m_documentCodeLabel})
        value->move(left, value->y());
}

void AboutDialog::setDataFolderLine(const QString& line)
{
    m_dataFolderLabel->setText(line);
    m_dataFolderLabel->adjustSize();
    // Sized before it opens, so that it opens centred.
    setFixedSize(fittedSize());
}

QSize AboutDialog::fittedSize() const
{
    // A long data folder widens the box rather than being cut.
    if (m_dataFolderLabel->text().isEmpty())
        return {425, 148};
    // The width keeps a 17-pixel margin past the label's right edge: a label ending at 500 gives
    // 517, one ending at 300 keeps 425.
    return {qMax(425, m_dataFolderLabel->geometry().right() + 17), 172};
}

void AboutDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Values are set on every show, and the column and size are worked out again from them.
    m_descriptionLabel->setText(Product::Description);
    m_codeLabel->setText(Product::SoftwareCode);
    m_versionLabel->setText(Product::ProgramVersion);
    m_documentCodeLabel->setText(Product::DocumentCode);
    for (QLabel* l : {m_descriptionLabel, m_codeLabel, m_versionLabel, m_documentCodeLabel})
        l->adjustSize();
    placeValues();
    setFixedSize(fittedSize());
    Look::keepInside(m_link);
}

void AboutDialog::openHomePage()
{
    Os::openUrl(Product::homePageUrl());
}
