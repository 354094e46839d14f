#include "gui/AboutDialog.h"

#include "core/Product.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/WindowLook.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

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

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Look::apply(this);
    setWindowTitle(QStringLiteral("About"));
    // The size it shows with, so that it opens centred.
    setFixedSize(425, 148);

    auto* image = new ClickLabel(this);
    image->setObjectName(QStringLiteral("Image2"));
    image->setGeometry(32, 24, 81, 81);
    image->setPixmap(Look::logo(81, 81));
    image->setScaledContents(true);
    image->setCursor(Qt::PointingHandCursor);
    image->onClick = [this] { openHomePage(); };

    QLabel* title = addText(this, "Label1", 128, 24, QStringLiteral("Software Kelvan "));
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(13);
    title->setFont(f);
    title->adjustSize();
    m_descriptionLabel = addText(this, "Label2", 128, 39, QString());
    addText(this, "Label6", 128, 62, QStringLiteral("Software Code : "));
    m_codeLabel = addText(this, "Label9", 240, 62, QString());
    addText(this, "Label3", 128, 77, QStringLiteral("Version :"));
    m_versionLabel = addText(this, "Label10", 240, 77, QString());
    addText(this, "Label8", 128, 93, QStringLiteral("Document Code :"));
    m_documentCodeLabel = addText(this, "Label12", 240, 93, QString());

    auto* link = new ClickLabel(Product::MakerWebAddress, this);
    link->setObjectName(QStringLiteral("Label4"));
    link->move(316, 131);
    QPalette pal = link->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(pal);
    QFont lf = link->font();
    lf.setUnderline(true);
    link->setFont(lf);
    link->setCursor(Qt::PointingHandCursor);
    link->adjustSize();
    link->onClick = [this] { openHomePage(); };

    auto* ok = new ImageButton(this, "LbButton1", Look::Picture::Ok, QRect(32, 115, 81, 22));
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_dataFolderLabel = addText(this, "LabelDataFolder", 32, 150, QString());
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
    return {qMax(425, m_dataFolderLabel->geometry().right() + 17), 172};
}

void AboutDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_descriptionLabel->setText(Product::Description);
    m_codeLabel->setText(Product::SoftwareCode);
    m_versionLabel->setText(Product::ProgramVersion);
    m_documentCodeLabel->setText(Product::DocumentCode);
    for (QLabel* l : {m_descriptionLabel, m_codeLabel, m_versionLabel, m_documentCodeLabel})
        l->adjustSize();
    setFixedSize(fittedSize());
    Look::keepInside(findChild<QLabel*>(QStringLiteral("Label4")));
}

void AboutDialog::openHomePage()
{
    Os::openUrl(Product::homePageUrl());
}
