/*
 * Lists the project names from Projects::list on each showing the program asks for, preselects the
 * open project or else the first, and keeps the chosen name in m_selected as the selection moves.
 * OK and a double click accept, Cancel rejects, and the caller reads selectedProject() afterwards.
 * The window can be resized, and resizeEvent lays out the list, buttons and bands from its size.
 */
#include "gui/OpenProjectDialog.h"

#include "core/AppContext.h"
#include "core/Product.h"
#include "core/projects/Projects.h"
#include "platform/ui/WindowLook.h"

#include <QListWidget>
#include <QShowEvent>

OpenProjectDialog::OpenProjectDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FOpenConf"));
    resize(377, 351);
    Look::apply(this);
    Look::addTitleBand(this, Product::SoftwareCode);
    m_listLabel = Look::addLabel(this, "Label1", 16, 70);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_buttonBand = Look::addButtonBand(this);
    // Both buttons are created at x = 0; resizeEvent sets their real x from the window's width.
    m_okButton = new ImageButton(m_buttonBand, "Btn_OK", Look::Picture::Ok, QRect(0, 6, 110, 28));
    m_cancelButton = new ImageButton(m_buttonBand, "Btn_Cancel", Look::Picture::Cancel, QRect(0, 6, 110, 28));
    // Enter in the list opens the chosen project, as a double click does.
    m_okButton->setAutoDefault(true);
    m_cancelButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemClicked, this, &OpenProjectDialog::takeSelection);
    // Arrow keys change the current row without a click, so both signals update the choice.
    connect(m_list, &QListWidget::currentRowChanged, this, &OpenProjectDialog::takeSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    retranslate();
}

void OpenProjectDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The list stretches with the window; the buttons keep to the bottom right.
    m_buttonBand->setGeometry(0, height() - Look::kButtonBandHeight, width(), Look::kButtonBandHeight);
    // At the starting width of 377, Cancel sits at 377 - 126 = 251 and OK at 377 - 244 = 133,
    // leaving 8 pixels between them.
    m_cancelButton->move(width() - 16 - 110, 6);
    m_okButton->move(width() - 16 - 110 - 8 - 110, 6);
    // qMax keeps the list at least 50 by 30 pixels however small the window is made.
    m_list->setGeometry(16, 94, qMax(50, width() - 32), qMax(30, height() - Look::kButtonBandHeight - 94));
    // The title band is found by its object name and stretched to the new width; when no child has
    // that name, nothing is resized.
    if (QWidget* band = findChild<QWidget*>(QStringLiteral("P_Title")))
        band->resize(width(), Look::kTitleHeight);
}

void OpenProjectDialog::retranslate()
{
    setWindowTitle(m_ctx.text(200));
    Look::titleDesc(this)->setText(m_ctx.text(201));
    Look::titleDesc(this)->adjustSize();
    m_listLabel->setText(m_ctx.text(202));
    m_listLabel->adjustSize();
    m_list->setToolTip(m_ctx.text(205));
    m_okButton->setText(m_ctx.text(203));
    m_okButton->setToolTip(m_ctx.text(206));
    m_cancelButton->setText(m_ctx.text(204));
    m_cancelButton->setToolTip(m_ctx.text(207));
}

void OpenProjectDialog::loadProjectList()
{
    // Reloaded on every requested showing, so folders added or removed since the last one are
    // listed correctly.
    m_projects = Projects::list(m_ctx.folders);
}

void OpenProjectDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shown again by the window system (restored after minimising): not a
    // new opening, so what the user chose stays.
    if (e->spontaneous())
        return;
    loadProjectList();
    // The list's signals are blocked while it is refilled, so clearing and selecting do not call
    // takeSelection; m_selected is set explicitly below instead.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(m_projects);
    // With projects A, B and C listed and B open, the search gives 1. With none open, an empty
    // name is searched, and a negative result falls back to row 0 when anything is listed.
    int index = Projects::search(m_projects, m_ctx.project.isOpen() ? m_ctx.project.name : QString());
    if (index < 0 && !m_projects.isEmpty())
        index = 0;
    if (index >= 0) {
        m_list->setCurrentRow(index);
        m_selected = m_projects[index];
    }
    // Nothing listed, nothing to open: a name chosen at an earlier showing
    // may name a folder that is gone.
    m_okButton->setEnabled(!m_projects.isEmpty());
}

void OpenProjectDialog::takeSelection()
{
    if (QListWidgetItem* item = m_list->currentItem())
        m_selected = item->text();
}
