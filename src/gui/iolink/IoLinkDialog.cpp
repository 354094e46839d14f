/*
 * Edits the project's IO-Link slave file in three grids (variables, process data input and
 * output), next to an area map and a findings list. prepareForShow reads the file into the grids
 * and keeps the rows they cannot hold in m_rowsBeyondWindow; resetHistory then takes the first
 * snapshots. Every edit, paste, clear or row operation ends in commitEdit, which compares the grid
 * with its last committed snapshot, pushes a GridUndoCommand holding both and calls
 * refreshFindings to mark cells, list the findings and redraw the map. OK checks the grid rows,
 * applies the project rules to all rows and writes the file; Cancel asks first when the undo stack
 * is not clean.
 */
#include "gui/iolink/IoLinkDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/iolink/ProcessDataPacking.h"
#include "core/rules/ProjectRules.h"
#include "gui/iolink/AreaMapView.h"
#include "gui/iolink/FindingsList.h"
#include "gui/iolink/GridCellOperations.h"
#include "gui/iolink/GridRowOperations.h"
#include "gui/iolink/GridUndoCommand.h"
#include "gui/iolink/TableTools.h"
#include "gui/iolink/UnitCodeDelegate.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <map>
#include <tuple>
#include <utility>

namespace {

// Grid columns of the process data tables (attribute + 1).
constexpr int kPdLength = PdLength + 1;
// dataRows leaves out grid column 0, so an attribute's grid column is its index plus one, while
// the rows packProcessData works on use the index itself.
constexpr int kPdPosition = PdPosition + 1;
constexpr int kPdStartBit = PdStartBit + 1;

// Captions of the process data sub-tabs.
constexpr int kInputCaption = 1961;
constexpr int kOutputCaption = 1962;
constexpr int kMapCaption = 1959;

const QColor kEnableColor(0xFF, 0xD8, 0xB0);
const QColor kKeyColor(0xE0, 0xFA, 0xFE);
const QColor kScaleColor(0xA8, 0xFF, 0xA8);
const QColor kDefaultColor(0xFF, 0xFF, 0xA8);
const QColor kPositionColor(0xFC, 0xD6, 0xF4);
const QColor kDescriptionColor(0xD5, 0xD5, 0xFF);
// Marks of the cells that fail a check or a rule, and of the rules' warnings.
const QColor kErrorMarkColor(0xFF, 0x9C, 0x9C);
const QColor kWarningMarkColor(0xFF, 0xC8, 0x50);

// The row buttons end at 716 pixels; below 400 the tables show no rows.
constexpr QSize kMinimumSize(760, 400);
// Steps of Undo kept; each holds two snapshots of one table.
constexpr int kUndoLimit = 200;

// String-table entries of the table menu and the block operations.
constexpr int kCopyText = 1873;
constexpr int kPasteText = 1874;
constexpr int kClearText = 1875;
constexpr int kUndoText = 1876;
constexpr int kRedoText = 1877;
constexpr int kOverwriteQuestion = 1878;
constexpr int kRefusedValues = 1879;

// The eight bit offsets in a byte, offered by the two start-bit list columns of the variable grid;
// a function-local static, so the list is built once.
const QStringList& startBits()
{
    static const QStringList bits = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                     QStringLiteral("6"), QStringLiteral("7")};
    return bits;
}

// String-table entries of the process data grids: headers of columns 0..10
// and hints of columns 1..10.
struct PdTexts {
    // headers[c] goes into row 0 of grid column c; hints[c - 1] is the hint of column c, which is
    // how retranslate and the hint source in makeGrid read them.
    int headers[11];
    int hints[10];
};
constexpr PdTexts kInputTexts {{1747, 1748, 1749, 1750, 1751, 1752, 1753, 1754, 1755, 1805, 1756},
                               {1757, 1758, 1759, 1760, 1761, 1762, 1763, 1764, 1807, 1765}};
constexpr PdTexts kOutputTexts {{1766, 1767, 1768, 1769, 1770, 1771, 1772, 1773, 1774, 1806, 1775},
                                {1776, 1777, 1778, 1779, 1780, 1781, 1782, 1783, 1808, 1784}};

// The rows of each table beyond the grids' 512, read by the window's own
// rule (a slice at a time, as the reader fills one grid).
IOLinkSlaveTables rowsBeyondWindow(const IOLinkSlaveRaw& raw)
{
    // A slice holds up to kIOLinkGridRows rows starting at `from`; past the end of a table it is
    // empty, and present is kept so the reader treats the part like the whole.
    const auto slice = [](const RawTable& table, qsizetype from) {
        RawTable part;
        part.present = table.present;
        part.rows = table.rows.mid(from, kIOLinkGridRows);
        return part;
    };
    IOLinkSlaveTables beyond;
    // With 512 rows per slice, 1200 rows give slices at 512 (512 rows) and 1024 (176 rows), then
    // an empty slice at 1536 ends the loop.
    for (qsizetype from = kIOLinkGridRows;; from += kIOLinkGridRows) {
        IOLinkSlaveRaw part;
        part.variables = slice(raw.variables, from);
        part.input = slice(raw.input, from);
        part.output = slice(raw.output, from);
        // The only exit: every table has run out of rows.
        if (part.variables.rows.isEmpty() && part.input.rows.isEmpty() && part.output.rows.isEmpty())
            return beyond;
        const IOLinkSlaveTables t = windowTablesFromRaw(part);
        // Cut to the slice's own row count, so only rows that the file really holds are kept.
        beyond.variables += t.variables.first(part.variables.rows.size());
        beyond.input += t.input.first(part.input.rows.size());
        beyond.output += t.output.first(part.output.rows.size());
    }
}

// One finding a line, each with its severity.
QString findingLines(const QList<ProjectRules::Finding>& findings, const StringTable& strings)
{
    // Used in the save questions, where errors and warnings are listed together.
    QStringList lines;
    for (const ProjectRules::Finding& f : findings)
        lines << ProjectRules::severityText(f.severity, strings) + QStringLiteral(": ") + f.message;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

IoLinkDialog::IoLinkDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FIOLinkSlave"));
    Look::apply(this);
    // A window of its own that grows with the work: more rows at a glance.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(kMinimumSize);
    // The size from the options, within the minimum and the screen.
    resize(rememberedSize());
    m_undoStack = new QUndoStack(this);
    // Each step keeps two full snapshots of one table, so the limit caps the memory that undo
    // uses.
    m_undoStack->setUndoLimit(kUndoLimit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* title = Look::addTitleBand(this, Product::SoftwareCode);
    title->setFixedHeight(Look::kTitleHeight);
    layout->addWidget(title);

    m_mainTabs = new QTabWidget(this);
    m_mainTabs->setObjectName(QStringLiteral("PC_Main"));
    m_processDataPage = new QWidget;
    m_processDataPage->setObjectName(QStringLiteral("TS_ProcessData"));
    m_variablesPage = new QWidget;
    m_variablesPage->setObjectName(QStringLiteral("TS_Variables"));
    m_mainTabs->addTab(m_processDataPage, QString());
    m_mainTabs->addTab(m_variablesPage, QString());
    // The map follows every edit; a click on an item goes to its row.
    m_mapView = new AreaMapView(m_ctx);
    m_mapView->setObjectName(QStringLiteral("TS_Map"));
    m_mainTabs->addTab(m_mapView, QString());
    // An item of the map stands for a row, so column 1 is shown.
    connect(m_mapView, &AreaMapView::itemActivated, this,
            [this](IOLinkTable table, int row) { showCell(table, row, 1); });

    m_processDataTabs = new QTabWidget(m_processDataPage);
    m_processDataTabs->setObjectName(QStringLiteral("PC_ProcessData"));
    auto* pdLayout = new QVBoxLayout(m_processDataPage);
    pdLayout->setContentsMargins(0, 0, 0, 0);
    pdLayout->addWidget(m_processDataTabs);
    m_inputPage = new QWidget;
    m_inputPage->setObjectName(QStringLiteral("TS_PD_Input"));
    m_outputPage = new QWidget;
    m_outputPage->setObjectName(QStringLiteral("TS_PD_Output"));
    m_processDataTabs->addTab(m_inputPage, QString());
    m_processDataTabs->addTab(m_outputPage, QString());

    m_findingsList = new FindingsList(this);
    connect(m_findingsList, &FindingsList::findingActivated, this, &IoLinkDialog::showCell);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Split_Findings"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_mainTabs);
    split->addWidget(m_findingsList);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // The splitter shares its height in this ratio, which leaves the findings list about 110
    // pixels below the tabs.
    split->setSizes({rememberedSize().height(), 110});
    layout->addWidget(split, 1);

    // 11 and 16 columns: column 0 plus 10 process data or 15 variable columns.
    m_inputGrid = makeGrid(m_inputPage, "ACG_ProcessData_In", 11, m_inputHints);
    m_outputGrid = makeGrid(m_outputPage, "ACG_ProcessData_Out", 11, m_outputHints);
    m_variableGrid = makeGrid(m_variablesPage, "ACG_Variable", 16, m_variableHints);
    setupProcessDataColumns(m_inputGrid);
    setupProcessDataColumns(m_outputGrid);
    setupVariableColumns();
    // Unit codes show their unit and are picked from the standard list; the
    // cell keeps the number.
    m_variableGrid->setItemDelegateForColumn(VarUnitCode, new UnitCodeDelegate(m_variableGrid));
    m_inputGrid->setItemDelegateForColumn(PdUnitCode, new UnitCodeDelegate(m_inputGrid));
    m_outputGrid->setItemDelegateForColumn(PdUnitCode, new UnitCodeDelegate(m_outputGrid));

    // Called for every edit of a process data cell; the text and the accept flag are left as they
    // are, so every edit is accepted.
    m_inputGrid->model()->setCellValidator(
        [this](int col, int row, QString&, bool&) { processDataCellEdited(m_inputGrid, col, row); });
    m_outputGrid->model()->setCellValidator(
        [this](int col, int row, QString&, bool&) { processDataCellEdited(m_outputGrid, col, row); });
    // An edit and the packing that follows it make one step of Undo.
    for (Grid* grid : {m_variableGrid, m_inputGrid, m_outputGrid}) {
        // The enable check box changes the packing, so the process data is repacked before the
        // snapshot is taken.
        connect(grid->model(), &GridModel::checkBoxClicked, this, [this, grid] {
            if (isProcessData(grid))
                packProcessData(grid);
            commitEdit(grid);
        });
        // Variable edits and all text edits become an undo step here.
        connect(grid->model(), &GridModel::cellEdited, this, [this, grid] { commitEdit(grid); });
    }

    QWidget* band = Look::addButtonBand(this);
    band->setFixedHeight(Look::kButtonBandHeight);
    layout->addWidget(band);
    // Fixed rectangles in the button band, 118 pixels apart from 16.
    auto button = [band](const char* name, Look::Picture p, int left) {
        return new ImageButton(band, name, p, QRect(left, 6, 110, 28));
    };
    m_okButton = button("Btn_OK", Look::Picture::Ok, 16);
    m_cancelButton = button("Btn_Cancel", Look::Picture::Cancel, 134);
    m_deleteRowButton = button("Btn_DelRow", Look::Picture::Remove, 252);
    m_insertRowButton = button("Btn_InsRow", Look::Picture::Add, 370);
    m_copyRowButton = button("Btn_CopyRow", Look::Picture::Copy, 488);
    m_pasteRowButton = button("Btn_PasteRow", Look::Picture::Paste, 606);
    connect(m_okButton, &QPushButton::clicked, this, &IoLinkDialog::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &IoLinkDialog::reject);
    connect(m_deleteRowButton, &QPushButton::clicked, this, &IoLinkDialog::deleteRow);
    connect(m_insertRowButton, &QPushButton::clicked, this, &IoLinkDialog::insertRow);
    connect(m_copyRowButton, &QPushButton::clicked, this, &IoLinkDialog::copyRow);
    connect(m_pasteRowButton, &QPushButton::clicked, this, &IoLinkDialog::pasteRow);
    // No button becomes the dialog's default, so Enter in a grid goes to the grid's key hook and
    // never presses OK.
    for (ImageButton* b :
         {m_okButton, m_cancelButton, m_deleteRowButton, m_insertRowButton, m_copyRowButton, m_pasteRowButton})
        b->setAutoDefault(false);

    // After the grids, because each action is added to all three.
    createTableMenu();
    m_tableTools = new TableTools(m_ctx, this);

    m_mainTabs->setCurrentWidget(m_processDataPage);
    m_processDataTabs->setCurrentWidget(m_inputPage);
    // Centred on the primary screen's available area, after the size has been set.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Last, because it sets texts on every button, tab, action and grid header created above.
    retranslate();
}

Grid* IoLinkDialog::makeGrid(QWidget* page, const char* name, int cols, const QStringList& hints)
{
    // The grid fills its page with no margins.
    auto* grid = new Grid(page, name, cols, kIOLinkGridRows);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid);
    // Only the headers have hints.
    grid->model()->setHintSource([&hints](int col, int row) {
        if (row != 0 || col < 1)
            return QString();
        return col - 1 < hints.size() ? hints[col - 1] : QString();
    });
    // Reads the option on each key, so a change to the option applies at once.
    grid->setKeyHook([this, grid](int& key) { GridRows::jumpOnEnter(grid, key, m_ctx.options.enterJumpsField); });
    connect(grid, &Grid::menuRequested, this, [this](const QPoint& at) {
        // A second request while the menu is open does not pop it up again.
        if (!m_tableMenu->isVisible())
            m_tableMenu->popup(at);
    });
    connect(grid, &Grid::cellDoubleClicked, this, [this, grid](int col, int row) {
        // Reads the option on each double click; the function acts only on the header row.
        GridRows::fitColumnOnHeaderDoubleClick(grid, col, row, m_ctx.options.doubleClickAutoSize);
    });
    return grid;
}

void IoLinkDialog::createTableMenu()
{
    m_tableMenu = new QMenu(this);
    m_tableMenu->setObjectName(QStringLiteral("Menu_Table"));
    // Builds one menu action; its shortcuts act only when a grid has the focus.
    const auto action = [this](const char* name, void (IoLinkDialog::*slot)(), const QList<QKeySequence>& keys) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        // Only while a table itself has the focus: an open cell editor keeps
        // its own Ctrl+C, Ctrl+Z and Del.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, slot);
        m_tableMenu->addAction(a);
        // Added to each grid, since a widget shortcut works only on a widget that holds the
        // action.
        for (Grid* grid : {m_inputGrid, m_outputGrid, m_variableGrid})
            grid->addAction(a);
        return a;
    };
    m_insertRowAction = action("Act_InsRow", &IoLinkDialog::insertRow, {});
    m_deleteRowAction = action("Act_DelRow", &IoLinkDialog::deleteRow, {});
    m_copyRowAction = action("Act_CopyRow", &IoLinkDialog::copyRow, {});
    m_pasteRowAction = action("Act_PasteRow", &IoLinkDialog::pasteRow, {});
    m_tableMenu->addSeparator();
    m_copyAction = action("Act_Copy", &IoLinkDialog::copyCells, {QKeySequence::Copy});
    m_pasteAction = action("Act_Paste", &IoLinkDialog::pasteCells, {QKeySequence::Paste});
    m_clearAction = action("Act_Clear", &IoLinkDialog::clearCells, {QKeySequence(Qt::Key_Delete)});
    m_tableMenu->addSeparator();
    m_undoAction = action("Act_Undo", &IoLinkDialog::undoEdit, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_redoAction = action("Act_Redo", &IoLinkDialog::redoEdit,
                          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Off until the undo stack reports something to undo or redo.
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
}

void IoLinkDialog::addTableActions(const QList<QAction*>& actions)
{
    // Actions from elsewhere get the same shortcut scope and appear after a separator; addAction
    // does not give the grids or the menu ownership of them.
    m_tableMenu->addSeparator();
    for (QAction* a : actions) {
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        m_tableMenu->addAction(a);
        for (Grid* grid : {m_inputGrid, m_outputGrid, m_variableGrid})
            grid->addAction(a);
    }
}

void IoLinkDialog::setupVariableColumns()
{
    Grid* g = m_variableGrid;
    // Column 1 is the enable check box; columns 4, 11 and 13 are lists, and the rest are text.
    g->setColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    g->setColumn(2, GridColumnKind::Text, 60, kKeyColor);
    g->setColumn(3, GridColumnKind::Text, 100, kKeyColor);
    g->setColumn(4, GridColumnKind::List, 70, kKeyColor, kVarAccessTexts);
    g->setColumn(5, GridColumnKind::Text, 55, kKeyColor);
    g->setColumn(6, GridColumnKind::Text, 65, kScaleColor);
    g->setColumn(7, GridColumnKind::Text, 50, kScaleColor);
    g->setColumn(8, GridColumnKind::Text, 90, kScaleColor);
    g->setColumn(9, GridColumnKind::Text, 95, kDefaultColor);
    g->setColumn(10, GridColumnKind::Text, 100, kPositionColor);
    g->setColumn(11, GridColumnKind::List, 100, kPositionColor, startBits());
    g->setColumn(12, GridColumnKind::Text, 100, kPositionColor);
    g->setColumn(13, GridColumnKind::List, 100, kPositionColor, startBits());
    g->setColumn(14, GridColumnKind::Text, 110, kDescriptionColor);
    // The last column has no background colour.
    g->setColumn(15, GridColumnKind::Text, 105);
}

void IoLinkDialog::setupProcessDataColumns(Grid* grid)
{
    grid->setColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    grid->setColumn(2, GridColumnKind::Text, 100, kKeyColor);
    grid->setColumn(3, GridColumnKind::Text, 60, kKeyColor);
    grid->setColumn(4, GridColumnKind::Text, 70, kScaleColor);
    grid->setColumn(5, GridColumnKind::Text, 70, kScaleColor);
    grid->setColumn(6, GridColumnKind::Text, 90, kScaleColor);
    // Position and start bit are read-only: packProcessData computes them, and paste, clear and
    // Enter pass over them.
    grid->setColumn(7, GridColumnKind::ReadOnly, 100, kPositionColor);
    grid->setColumn(8, GridColumnKind::ReadOnly, 100, kPositionColor);
    grid->setColumn(9, GridColumnKind::Text, 180, kDescriptionColor);
    // The last and widest process data column has no background colour.
    grid->setColumn(10, GridColumnKind::Text, 420);
}

void IoLinkDialog::retranslate()
{
    setWindowTitle(m_ctx.text(1700));
    if (QLabel* desc = Look::titleDesc(this)) {
        desc->setText(m_ctx.text(1701));
        desc->adjustSize();
    }
    m_okButton->setText(m_ctx.text(1702));
    m_cancelButton->setText(m_ctx.text(1703));
    m_deleteRowButton->setText(m_ctx.text(1704));
    m_insertRowButton->setText(m_ctx.text(1705));
    m_copyRowButton->setText(m_ctx.text(1706));
    m_pasteRowButton->setText(m_ctx.text(1707));
    // Only the copy and paste buttons show their hints.
    m_copyRowButton->setToolTip(m_ctx.text(1712));
    m_pasteRowButton->setToolTip(m_ctx.text(1713));
    m_mainTabs->setTabText(m_mainTabs->indexOf(m_variablesPage), m_ctx.text(1714));
    m_mainTabs->setTabText(m_mainTabs->indexOf(m_processDataPage), m_ctx.text(1715));
    m_mainTabs->setTabText(m_mainTabs->indexOf(m_mapView), m_ctx.text(kMapCaption));
    m_mapView->retranslate();
    m_processDataTabs->setTabText(m_processDataTabs->indexOf(m_inputPage), m_ctx.text(kInputCaption));
    m_processDataTabs->setTabText(m_processDataTabs->indexOf(m_outputPage), m_ctx.text(kOutputCaption));
    // The menu says what the buttons say.
    m_insertRowAction->setText(m_ctx.text(1705));
    m_deleteRowAction->setText(m_ctx.text(1704));
    m_copyRowAction->setText(m_ctx.text(1706));
    m_pasteRowAction->setText(m_ctx.text(1707));
    m_copyAction->setText(m_ctx.text(kCopyText));
    m_pasteAction->setText(m_ctx.text(kPasteText));
    m_clearAction->setText(m_ctx.text(kClearText));
    m_undoAction->setText(m_ctx.text(kUndoText));
    m_redoAction->setText(m_ctx.text(kRedoText));
    m_findingsList->retranslate(m_ctx.strings);
    // m_tableTools may be null, so it is checked first.
    if (m_tableTools)
        m_tableTools->retranslate();

    m_variableHints.clear();
    // Row 0 holds the headers: columns 0 to 15 take consecutive string-table entries, and columns
    // 1 to 15 each get a hint.
    for (int c = 0; c <= 15; ++c)
        m_variableGrid->setCell(c, 0, m_ctx.text(1716 + c));
    for (int c = 1; c <= 15; ++c)
        m_variableHints << m_ctx.text(1731 + c);

    // The same for a process data grid, from its own table of entries.
    auto processData = [this](Grid* grid, QStringList& hints, const PdTexts& texts) {
        for (int c = 0; c <= 10; ++c)
            grid->setCell(c, 0, m_ctx.text(texts.headers[c]));
        hints.clear();
        for (int h : texts.hints)
            hints << m_ctx.text(h);
    };
    processData(m_inputGrid, m_inputHints, kInputTexts);
    processData(m_outputGrid, m_outputHints, kOutputTexts);
}

void IoLinkDialog::prepareForShow()
{
    // The grids are emptied first, so a missing file or a failed read leaves empty tables.
    const IOLinkSlaveTables empty = emptyIOLinkSlaveTables();
    m_variableGrid->model()->setDataRows(empty.variables);
    m_inputGrid->model()->setDataRows(empty.input);
    m_outputGrid->model()->setDataRows(empty.output);
    m_rowsBeyondWindow = IOLinkSlaveTables();
    // The byte limits handed to the checks go back to their starting values on each showing.
    m_maxByteRead = 1400;
    m_maxByteWrite = 1400;
    // A row copied during an earlier showing cannot be pasted.
    m_copiedFrom = nullptr;
    // Without a file the window opens with empty tables and no message.
    if (!Files::fileExists(m_ctx.project.ioLinkSlaveFile()))
        return;
    // Read everything before filling anything, so that a file that cannot
    // be read leaves the grids in their empty state.
    const IOLinkSlaveRaw raw = readIOLinkSlave(m_ctx.project.ioLinkSlaveFile());
    const IOLinkSlaveTables t = windowTablesFromRaw(raw);
    // Rows the grids cannot show stay as they are, so that the rules see
    // them and OK can never drop them unnoticed.
    m_rowsBeyondWindow = rowsBeyondWindow(raw);
    m_variableGrid->model()->setDataRows(t.variables);
    m_inputGrid->model()->setDataRows(t.input);
    m_outputGrid->model()->setDataRows(t.output);
}

void IoLinkDialog::warnAboutRowsBeyondTheWindow()
{
    QStringList lines;
    // The number given is the table's total row count in the file: 512 in the grid plus 100 beyond
    // gives 612.
    const auto note = [&](const QString& caption, const QList<QStringList>& beyond) {
        if (!beyond.isEmpty())
            lines << QLatin1Char('[') + caption + QStringLiteral("] ") +
                         formatNumbers(m_ctx.text(1995), {kIOLinkGridRows + beyond.size()});
    };
    note(m_ctx.text(kInputCaption), m_rowsBeyondWindow.input);
    note(m_ctx.text(kOutputCaption), m_rowsBeyondWindow.output);
    note(m_ctx.text(1714), m_rowsBeyondWindow.variables);
    if (!lines.isEmpty())
        dialogs().warning(this, lines.join(QLatin1Char('\n')));
}

bool IoLinkDialog::loadDocument()
{
    // Each showing starts from the remembered size.
    resize(rememberedSize());
    try {
        prepareForShow();
    } catch (const FileError& e) {
        // Undo and the committed snapshots are reset to the emptied grids, so nothing from an
        // earlier showing remains.
        resetHistory();
        // Opening with empty tables would let OK overwrite the user's file.
        dialogs().error(this, e.text());
        return false;
    }
    // Snapshots are taken only once the grids hold the file, so the loaded state is the clean one.
    resetHistory();
    warnAboutRowsBeyondTheWindow();
    return true;
}

int IoLinkDialog::editProject()
{
    // A failed read means the window is never shown and the result is Rejected.
    if (!loadDocument())
        return QDialog::Rejected;
    return exec();
}

IOLinkSlaveTables IoLinkDialog::gridTables() const
{
    IOLinkSlaveTables t;
    t.variables = m_variableGrid->model()->dataRows();
    t.input = m_inputGrid->model()->dataRows();
    t.output = m_outputGrid->model()->dataRows();
    return t;
}

IOLinkSlaveTables IoLinkDialog::allTables() const
{
    return withRowsBeyondWindow(gridTables());
}

IOLinkSlaveTables IoLinkDialog::withRowsBeyondWindow(IOLinkSlaveTables t) const
{
    // Appended after the grid rows, and the rows beyond came from the positions after the grid, so
    // the file's order is kept.
    t.variables += m_rowsBeyondWindow.variables;
    t.input += m_rowsBeyondWindow.input;
    t.output += m_rowsBeyondWindow.output;
    return t;
}

IOLinkSlaveCheckLimits IoLinkDialog::checkLimits() const
{
    IOLinkSlaveCheckLimits limits;
    limits.maxByteRead = m_maxByteRead;
    limits.maxByteWrite = m_maxByteWrite;
    limits.decimalSeparator = getDecimalSeparator();
    return limits;
}

bool IoLinkDialog::validate()
{
    // Only the grid rows are checked; the rules see all rows later.
    const QList<IOLinkSlaveFailure> failures = ioLinkSlaveCheck(gridTables(), checkLimits(), m_ctx.strings, true);
    if (failures.isEmpty())
        return true;
    const IOLinkSlaveFailure& first = failures.first();
    // Only the first failure is shown.
    dialogs().error(this, first.message);
    // Then straight to the cell, whichever tab it is on.
    showCell(first.table, first.row, first.column);
    return false;
}

bool IoLinkDialog::confirmRules(const IOLinkSlaveTables& tables)
{
    using ProjectRules::Severity;
    const QList<ProjectRules::Finding> findings = ProjectRules::check(tables, m_ctx.strings);
    // Errors block saving and only they are listed.
    if (ProjectRules::hasErrors(findings)) {
        dialogs().error(this, m_ctx.text(1990) + QLatin1Char('\n') +
                                  findingLines(ProjectRules::ofSeverity(findings, Severity::Error), m_ctx.strings));
        return false;
    }
    // Nothing found: saved without a question.
    if (findings.isEmpty())
        return true;
    // What stops only the IODD, or nothing at all: the user decides.
    return dialogs().question(this, findingLines(findings, m_ctx.strings) + QStringLiteral("\n\n") + m_ctx.text(1991));
}

void IoLinkDialog::saveAndClose()
{
    // Checks first, then the rules on all rows, then the write; a failure at any step keeps the
    // window open.
    if (!validate())
        return;
    const IOLinkSlaveTables tables = allTables();
    if (!confirmRules(tables))
        return;
    try {
        writeIOLinkSlave(m_ctx.project.ioLinkSlaveFile(), tables);
    } catch (const FileError& e) {
        // The window stays open with the user's data; the old file is intact.
        dialogs().error(this, e.text());
        return;
    }
    // The saved state is clean, so a later close does not ask again.
    m_undoStack->setClean();
    accept();
}

void IoLinkDialog::reject()
{
    // After undoing back to the saved or loaded state the stack is clean again, and there is no
    // question.
    if (!m_undoStack->isClean() && !dialogs().question(this, m_ctx.text(1994)))
        return;
    QDialog::reject();
}

void IoLinkDialog::hideEvent(QHideEvent* event)
{
    // Remembered for the next showing and, through the settings file, the
    // next start; a maximised window keeps the size it comes back to.
    if (!event->spontaneous()) {
        // When maximised or full screen, the normal geometry is stored, so the next showing is not
        // screen-sized.
        const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
        if (size.isValid())
            m_ctx.options.ioLinkWindowSize = size;
    }
    QDialog::hideEvent(event);
}

QSize IoLinkDialog::rememberedSize() const
{
    // For example, 2000x1500 on a 1920x1040 screen becomes 1920x1040; anything below 760x400 is
    // raised to it.
    QSize size = m_ctx.options.ioLinkWindowSize.expandedTo(kMinimumSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size()).expandedTo(kMinimumSize);
    return size;
}

void IoLinkDialog::packProcessData(Grid* grid)
{
    // The core's rule; only the two computed cells are written back, so the
    // view keeps its current cell and selection.
    QList<QStringList> rows = grid->model()->dataRows();
    ::packProcessData(rows);
    // rows[r - 1] is grid row r, since dataRows starts at row 1.
    for (int r = 1; r < grid->rowCount(); ++r) {
        const QStringList& row = rows[r - 1];
        grid->setCell(kPdPosition, r, row[PdPosition]);
        grid->setCell(kPdStartBit, r, row[PdStartBit]);
    }
}

void IoLinkDialog::fillLengthDefaults(Grid* grid, int row)
{
    // value() gives an empty list for a row index outside dataRows.
    QStringList cells = grid->model()->dataRows().value(row - 1);
    ::fillLengthDefaults(cells);
    // Only gradient, offset and unit code are written back, so a default lands only in those
    // cells.
    for (int attr : {PdGradient, PdOffset, PdUnitCode})
        grid->setCell(attr + 1, row, cells[attr]);
}

// Every edit is accepted. The edited cell already holds its new text here
// (the grid puts it in before asking), so the packing sees the new length.
void IoLinkDialog::processDataCellEdited(Grid* grid, int col, int row)
{
    // Only a change of length moves positions, so other columns are not repacked.
    if (col != kPdLength)
        return;
    packProcessData(grid);
    fillLengthDefaults(grid, row);
}

Grid* IoLinkDialog::currentGrid() const
{
    // When the map tab is current, the process data sub-tab decides which grid the table actions
    // work on.
    if (m_mainTabs->currentWidget() == m_variablesPage)
        return m_variableGrid;
    if (m_processDataTabs->currentWidget() == m_inputPage)
        return m_inputGrid;
    return m_outputGrid;
}

IOLinkTable IoLinkDialog::currentTable() const
{
    return tableOf(currentGrid());
}

Grid* IoLinkDialog::gridOf(IOLinkTable table) const
{
    switch (table) {
    case IOLinkTable::Variables:
        return m_variableGrid;
    case IOLinkTable::ProcessDataInput:
        return m_inputGrid;
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    return m_outputGrid;
}

IOLinkTable IoLinkDialog::tableOf(const Grid* grid) const
{
    if (grid == m_variableGrid)
        return IOLinkTable::Variables;
    // Any grid that is neither the variables nor the input grid counts as output.
    return grid == m_inputGrid ? IOLinkTable::ProcessDataInput : IOLinkTable::ProcessDataOutput;
}

void IoLinkDialog::showGrid(Grid* grid)
{
    // The variables tab has no sub-tabs; a process data grid also needs its sub-tab selected.
    if (grid == m_variableGrid) {
        m_mainTabs->setCurrentWidget(m_variablesPage);
        return;
    }
    m_mainTabs->setCurrentWidget(m_processDataPage);
    m_processDataTabs->setCurrentWidget(grid == m_inputGrid ? m_inputPage : m_outputPage);
}

void IoLinkDialog::showCell(IOLinkTable table, int row, int column)
{
    // The grid's tab is selected first, so the focus and current cell land on a visible grid.
    Grid* grid = gridOf(table);
    showGrid(grid);
    // A finding about a whole table, or about rows the window cannot show,
    // has no cell: the table is all there is to show.
    if (row >= 1 && row < grid->rowCount())
        grid->setCurrentCell(column >= 1 && column < grid->colCount() ? column : 1, row);
    grid->setFocus();
}

void IoLinkDialog::resetHistory()
{
    // The stack is emptied and each grid's current rows become its committed snapshot, so the next
    // edit is compared with what was loaded.
    m_undoStack->clear();
    for (const Grid* grid : {m_variableGrid, m_inputGrid, m_outputGrid})
        m_committed.insert(grid, grid->model()->dataRows());
    refreshFindings();
}

void IoLinkDialog::commitEdit(Grid* grid, const QString& text)
{
    const QList<QStringList> after = grid->model()->dataRows();
    QList<QStringList>& committed = m_committed[grid];
    // No change means no undo step, for example after an edit that keeps the same text or a row
    // paste that was refused.
    if (after == committed)
        return;
    // The snapshot moves into the command as before, and after becomes the committed state.
    QList<QStringList> before = std::exchange(committed, after);
    // push runs the command's redo at once, which does nothing because the change is already made.
    m_undoStack->push(new GridUndoCommand(grid, std::move(before), after, text,
                                          [this](Grid* g, const QList<QStringList>& rows) { restoreRows(g, rows); }));
    // Marks, list and map follow the new state.
    refreshFindings();
}

void IoLinkDialog::restoreRows(Grid* grid, const QList<QStringList>& rows)
{
    // The grid takes the snapshot as a whole, computed cells included.
    grid->model()->setDataRows(rows);
    // The committed snapshot follows, so the next commitEdit compares with the restored rows.
    m_committed.insert(grid, rows);
    // What changes is shown: an undo must never act on a hidden table.
    showGrid(grid);
    refreshFindings();
}

void IoLinkDialog::undoEdit()
{
    m_undoStack->undo();
}

void IoLinkDialog::redoEdit()
{
    m_undoStack->redo();
}

void IoLinkDialog::replaceTableUndoable(IOLinkTable table, const QList<QStringList>& rows, const QString& text)
{
    Grid* grid = gridOf(table);
    // The whole table is replaced and then becomes one undo step with the given text.
    grid->model()->setDataRows(rows);
    commitEdit(grid, text);
}

void IoLinkDialog::refreshFindings()
{
    struct Mark {
        QColor color;
        QStringList messages;
    };
    // Keyed by table, row and column.
    std::map<std::tuple<int, int, int>, Mark> marks;
    // Adds a message to a cell's mark. Whole-table findings, rows past the grid and column 0 get
    // no mark.
    const auto add = [&marks](IOLinkTable table, int row, int column, const QColor& color, const QString& message) {
        if (row < 1 || row > kIOLinkGridRows || column < 1)
            return;
        Mark& m = marks[{static_cast<int>(table), row, column}];
        // Once a cell has the error colour a later warning cannot change it; the messages still
        // pile up.
        if (m.color != kErrorMarkColor)
            m.color = color;
        m.messages << message;
    };
    // The tables are read out of the grids once: the checks take the rows in
    // the window, the rules and the map also those kept beyond it.
    const IOLinkSlaveTables inWindow = gridTables();
    const IOLinkSlaveTables all = withRowsBeyondWindow(inWindow);
    // The checks see only the grid rows; the rules and the map see all rows.
    for (const IOLinkSlaveFailure& f : ioLinkSlaveCheck(inWindow, checkLimits(), m_ctx.strings, false))
        add(f.table, f.row, f.column, kErrorMarkColor, f.message);
    const QList<ProjectRules::Finding> findings = ProjectRules::check(all, m_ctx.strings);
    for (const ProjectRules::Finding& f : findings)
        add(f.table, f.row, f.column,
            f.severity == ProjectRules::Severity::Warning ? kWarningMarkColor : kErrorMarkColor, f.message);
    // Old marks go before the new ones are set, so fixed cells lose their colour.
    for (Grid* grid : {m_variableGrid, m_inputGrid, m_outputGrid})
        grid->model()->clearMarks();
    for (const auto& [place, mark] : marks) {
        // One mark for each cell, its messages one to a line as the tooltip.
        const auto& [table, row, column] = place;
        gridOf(static_cast<IOLinkTable>(table))
            ->model()
            ->setCellMark(column, row, mark.color, mark.messages.join(QLatin1Char('\n')));
    }
    m_findingsList->setFindings(findings, m_ctx.strings);
    m_mapView->setTables(all);
}

void IoLinkDialog::copyCells()
{
    QGuiApplication::clipboard()->setText(GridCells::copy(currentGrid()));
}

void IoLinkDialog::pasteCells()
{
    Grid* grid = currentGrid();
    const GridCells::PastePlan plan =
        GridCells::planPaste(grid, grid->selectedBlock(), QGuiApplication::clipboard()->text());
    // The question comes before anything is written, so No leaves the grid as it was.
    if (plan.overwrites && !dialogs().question(this, m_ctx.text(kOverwriteQuestion)))
        return;
    GridCells::apply(grid, plan.changes);
    if (isProcessData(grid))
        packProcessData(grid);
    commitEdit(grid, m_ctx.text(kPasteText));
    // Refused values are reported after the paste, as a count.
    if (plan.refused > 0)
        dialogs().warning(this, formatNumbers(m_ctx.text(kRefusedValues), {plan.refused}));
}

void IoLinkDialog::clearCells()
{
    Grid* grid = currentGrid();
    // Clear, repacking and commit make one undo step.
    GridCells::apply(grid, GridCells::planClear(grid));
    if (isProcessData(grid))
        packProcessData(grid);
    commitEdit(grid, m_ctx.text(kClearText));
}

void IoLinkDialog::insertRow()
{
    Grid* grid = currentGrid();
    // The new row gets Y in column 1, so it starts enabled.
    GridRows::insert(grid, grid->row(), true);
    commitEdit(grid, m_ctx.text(1705));
}

void IoLinkDialog::deleteRow()
{
    Grid* grid = currentGrid();
    const int row = grid->row();
    // The row number is appended to the question text.
    if (!dialogs().question(this, m_ctx.text(1988) + QString::number(row)))
        return;
    GridRows::remove(grid, row);
    // Only process data has positions to repack.
    if (grid != m_variableGrid)
        packProcessData(grid);
    commitEdit(grid, m_ctx.text(1704));
}

void IoLinkDialog::copyRow()
{
    Grid* grid = currentGrid();
    m_rowClipboard = GridRows::copy(grid, grid->row());
    // The source grid is kept, so a paste into another table is refused.
    m_copiedFrom = grid;
}

void IoLinkDialog::pasteRow()
{
    Grid* grid = currentGrid();
    GridRows::paste(grid, grid->row(), m_rowClipboard, grid == m_copiedFrom, m_ctx.strings);
    // When the paste was refused or changed nothing, commitEdit adds no step.
    commitEdit(grid, m_ctx.text(1707));
}

IOLinkSlaveTables IoLinkDialog::tables() const
{
    // Includes the rows kept beyond the grids.
    return allTables();
}

int IoLinkDialog::currentRow() const
{
    // The current row of whichever grid currentGrid picks.
    return currentGrid()->row();
}
