/*
 * The about box: the constructor places fixed-position labels, a logo and an underlined link, both
 * of which open the home page, plus an OK button that accepts. The four value labels start empty
 * and are filled from the shared texts each time the box is shown.
 */
#include "app/UAbout.h"

#include "common/UComon.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/WindowLook.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Dark grey label at a fixed position, sized to its text; labels created empty here are resized
// again when their text is set.
QLabel* Text(QWidget* parent, const char* name, int x, int y, const QString& text)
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

TFAbout::TFAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Look::Apply(this);
    setWindowTitle(QStringLiteral("About"));
    // The size it shows with, so that it opens centred.
    setFixedSize(425, 148);

    auto* image = new ClickLabel(this);
    image->setObjectName(QStringLiteral("Image2"));
    image->setGeometry(32, 24, 81, 81);
    image->setPixmap(Look::Logo(81, 81));
    image->setScaledContents(true);
    image->setCursor(Qt::PointingHandCursor);
    // The logo does the same as the link label.
    image->onClick = [this] { Label4Click(); };

    QLabel* title = Text(this, "Label1", 128, 24, QStringLiteral("Software Kelvan "));
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(13);
    title->setFont(f);
    // Resized again because the bold 13-pixel font makes the text wider than its first size.
    title->adjustSize();
    Label2 = Text(this, "Label2", 128, 39, QString());
    Text(this, "Label6", 128, 62, QStringLiteral("Software Code : "));
    Label9 = Text(this, "Label9", 240, 62, QString());
    Text(this, "Label3", 128, 77, QStringLiteral("Version :"));
    Label10 = Text(this, "Label10", 240, 77, QString());
    Text(this, "Label8", 128, 93, QStringLiteral("Document Code :"));
    Label12 = Text(this, "Label12", 240, 93, QString());

    auto* link = new ClickLabel(MakerWebAddress, this);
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
    link->onClick = [this] { Label4Click(); };

    auto* ok = new ImageButton(this, "LbButton1", Look::Picture::Ok, QRect(32, 115, 81, 22));
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFAbout::FormShow()
{
    // Filled on every show, so a changed value appears the next time the box opens.
    Label2->setText(ProductDescription);
    Label9->setText(SoftwareCode);
    Label10->setText(ProgramVersion);
    Label12->setText(DocumentCode);
    for (QLabel* l : {Label2, Label9, Label10, Label12})
        l->adjustSize();
    // The size is set again after the labels have been resized, so the box always keeps the same
    // dimensions.
    setFixedSize(425, 148);
    Look::KeepInside(findChild<QLabel*>(QStringLiteral("Label4")));
}

void TFAbout::Label4Click()
{
    // The same page the main window's link opens.
    Os::OpenUrl(HomePageUrl());
}
