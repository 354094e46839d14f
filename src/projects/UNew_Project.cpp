/*
 * Builds the fixed-size new-configuration dialog, fills its texts from string-table entries 100 to
 * 110, and on OK or Enter asks Projects::Create for the typed name. The dialog is accepted only
 * when the folder was created; any other result shows the matching error and leaves the dialog
 * open with the name still typed.
 */
#include "projects/UNew_Project.h"

#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"
#include "projects/Projects.h"

#include <QLineEdit>
#include <QShowEvent>

TFNew_Project::TFNew_Project(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(331, 162);
    Look::Apply(this);
    Look::AddTitleBand(this, SoftwareCode);
    Label1 = Look::AddLabel(this, "Label1", 16, 70);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 21);
    QWidget* band = Look::AddButtonBand(this);
    Btn_OK = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(85, 6, 110, 28));
    Btn_Cancel = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(203, 6, 110, 28));
    // With no auto-default button, Enter in the edit reaches Btn_OKClick only through
    // returnPressed.
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the edit acts exactly like OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

// Can be called again after a language change; adjustSize lets each label fit its new text.
void TFNew_Project::Set_Lang()
{
    setWindowTitle(Str(100));
    Look::TitleDesc(this)->setText(Str(101));
    Look::TitleDesc(this)->adjustSize();
    Label1->setText(Str(102));
    Label1->adjustSize();
    E_New_Proj->setToolTip(Str(108));
    Btn_OK->setText(Str(103));
    Btn_OK->setToolTip(Str(109));
    Btn_Cancel->setText(Str(104));
    Btn_Cancel->setToolTip(Str(110));
}

void TFNew_Project::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown again by the window system (restored after minimising): not a
    // new opening, so what the user typed or chose stays.
    if (!e->spontaneous())
        FormShow();
}

// Each non-spontaneous showing starts with an empty name and the focus in the edit.
void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const Projects::CreateResult r = Projects::Create(E_New_Proj->text());
    // MessageEntry maps the failure to its string-table entry.
    if (r != Projects::CreateResult::Created) {
        Dlg().Error(this, Str(Projects::MessageEntry(r)));
        return;
    }
    accept();
}
