/*
 * Asks for a name and passes it, with the context, to Projects::create. The dialog closes as
 * accepted only when that reports Created. Otherwise it shows the message for the result and stays
 * open with the typed name, so the user can correct it. Each showing the program asks for starts
 * from an empty, focused field. retranslate refills all texts from the context's table, so it can
 * be called again whenever the language changes.
 */
#include "gui/NewProjectDialog.h"

#include "core/AppContext.h"
#include "core/Product.h"
#include "core/projects/Projects.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

#include <QLineEdit>
#include <QShowEvent>

NewProjectDialog::NewProjectDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(331, 162);
    Look::apply(this);
    Look::addTitleBand(this, Product::SoftwareCode);
    m_nameLabel = Look::addLabel(this, "Label1", 16, 70);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("E_New_Proj"));
    m_nameEdit->setGeometry(16, 94, 297, 21);
    QWidget* band = Look::addButtonBand(this);
    m_okButton = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(85, 6, 110, 28));
    m_cancelButton = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(203, 6, 110, 28));
    // Enter in the edit acts exactly like OK (the default button takes it).
    m_okButton->setAutoDefault(true);
    m_cancelButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &NewProjectDialog::createProject);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void NewProjectDialog::retranslate()
{
    setWindowTitle(m_ctx.text(100));
    Look::titleDesc(this)->setText(m_ctx.text(101));
    // adjustSize after each new text lets the label's width follow the length of the text in the
    // new language.
    Look::titleDesc(this)->adjustSize();
    m_nameLabel->setText(m_ctx.text(102));
    // The name label is resized the same way, so a longer caption in another language is not cut
    // off.
    m_nameLabel->adjustSize();
    m_nameEdit->setToolTip(m_ctx.text(108));
    m_okButton->setText(m_ctx.text(103));
    m_okButton->setToolTip(m_ctx.text(109));
    m_cancelButton->setText(m_ctx.text(104));
    m_cancelButton->setToolTip(m_ctx.text(110));
}

void NewProjectDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown again by the window system (restored after minimising): not a
    // new opening, so what the user typed or chose stays.
    if (!e->spontaneous()) {
        m_nameEdit->clear();
        m_nameEdit->setFocus();
    }
}

void NewProjectDialog::createProject()
{
    const Projects::CreateResult r = Projects::create(m_ctx, m_nameEdit->text());
    // Any result but Created is an error: Projects::messageEntry maps it to the table entry whose
    // text is shown, and accept() is skipped.
    if (r != Projects::CreateResult::Created) {
        dialogs().error(this, m_ctx.text(Projects::messageEntry(r)));
        return;
    }
    accept();
}
