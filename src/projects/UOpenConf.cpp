/*
 * A resizable dialog listing the project folders found under ProjectsDir and keeping the selected
 * name in Name_Conf. Each non-spontaneous showing reloads SL, refills the list and preselects the
 * open project, or the first folder when that project is not listed. Clicks and row changes copy
 * the current item's text to Name_Conf; OK or a double click accepts.
 */
#include "projects/UOpenConf.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/ui/WindowLook.h"
#include "projects/Projects.h"

#include <QListWidget>
#include <QShowEvent>

TFOpenConf::TFOpenConf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    resize(377, 351);
    Look::Apply(this);
    Look::AddTitleBand(this, SoftwareCode);
    Label1 = Look::AddLabel(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    P_Button = Look::AddButtonBand(this);
    Btn_OK = new ImageButton(P_Button, "Btn_OK", Look::Picture::Ok, QRect(0, 6, 110, 28));
    Btn_Cancel = new ImageButton(P_Button, "Btn_Cancel", Look::Picture::Cancel, QRect(0, 6, 110, 28));
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFOpenConf::ListBox1Click);
    // Row changes from the keyboard update Name_Conf too, not only mouse clicks.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The list stretches with the window; the buttons keep to the bottom right.
    P_Button->setGeometry(0, height() - Look::kButtonBandHeight, width(), Look::kButtonBandHeight);
    Btn_Cancel->move(width() - 16 - 110, 6);
    Btn_OK->move(width() - 16 - 110 - 8 - 110, 6);
    // The minimums keep the list visible when the window is shrunk far.
    ListBox1->setGeometry(16, 94, qMax(50, width() - 32), qMax(30, height() - Look::kButtonBandHeight - 94));
    if (QWidget* band = findChild<QWidget*>(QStringLiteral("P_Title")))
        band->resize(width(), Look::kTitleHeight);
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(Str(200));
    Look::TitleDesc(this)->setText(Str(201));
    Look::TitleDesc(this)->adjustSize();
    Label1->setText(Str(202));
    Label1->adjustSize();
    ListBox1->setToolTip(Str(205));
    Btn_OK->setText(Str(203));
    Btn_OK->setToolTip(Str(206));
    Btn_Cancel->setText(Str(204));
    Btn_Cancel->setToolTip(Str(207));
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = Projects::List();
}

int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    // Index into SL as loaded at the last showing; -1 when the name is absent.
    return Projects::Search(SL, snc);
}

void TFOpenConf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown again by the window system (restored after minimising): not a
    // new opening, so what the user typed or chose stays.
    if (!e->spontaneous())
        FormShow();
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    // Blocked so clear, addItems and setCurrentRow do not call ListBox1Click mid-fill; Name_Conf
    // is set directly below.
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    // Matching ignores a-z case, so an open project "alpha" selects the folder "Alpha".
    int index = Search_Open_Conf(Projects::OpenProjectName());
    if (index < 0 && !SL.isEmpty())
        index = 0;
    if (index >= 0) {
        ListBox1->setCurrentRow(index);
        Name_Conf = SL[index];
    }
    // Nothing listed, nothing to open: a name chosen at an earlier showing
    // may name a folder that is gone.
    Btn_OK->setEnabled(!SL.isEmpty());
}

void TFOpenConf::ListBox1Click()
{
    if (QListWidgetItem* item = ListBox1->currentItem())
        Name_Conf = item->text();
}
