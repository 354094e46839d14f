#include "gui/iolink/IoLinkDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/rules/ProjectRules.h"
#include "gui/iolink/GridRowOperations.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Grid columns of the process data tables (attribute + 1).
constexpr int kPdEnable = PdEnable + 1;
constexpr int kPdLength = PdLength + 1;
constexpr int kPdGradient = PdGradient + 1;
constexpr int kPdOffset = PdOffset + 1;
constexpr int kPdUnitCode = PdUnitCode + 1;
constexpr int kPdPosition = PdPosition + 1;
constexpr int kPdStartBit = PdStartBit + 1;

// Fixed captions of the process data pages: not part of the string table.
const QString kInputCaption = QStringLiteral("Process Data - Input");
const QString kOutputCaption = QStringLiteral("Process Data - Output");

const QColor kEnableColor(0xFF, 0xD8, 0xB0);
const QColor kKeyColor(0xE0, 0xFA, 0xFE);
const QColor kScaleColor(0xA8, 0xFF, 0xA8);
const QColor kDefaultColor(0xFF, 0xFF, 0xA8);
const QColor kPositionColor(0xFC, 0xD6, 0xF4);
const QColor kDescriptionColor(0xD5, 0xD5, 0xFF);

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
    const auto slice = [](const RawTable& table, qsizetype from) {
        RawTable part;
        part.present = table.present;
        part.rows = table.rows.mid(from, kIOLinkGridRows);
        return part;
    };
    IOLinkSlaveTables beyond;
    for (qsizetype from = kIOLinkGridRows;; from += kIOLinkGridRows) {
        IOLinkSlaveRaw part;
        part.variables = slice(raw.variables, from);
        part.input = slice(raw.input, from);
        part.output = slice(raw.output, from);
        if (part.variables.rows.isEmpty() && part.input.rows.isEmpty() && part.output.rows.isEmpty())
            return beyond;
        const IOLinkSlaveTables t = windowTablesFromRaw(part);
        beyond.variables += t.variables.first(part.variables.rows.size());
        beyond.input += t.input.first(part.input.rows.size());
        beyond.output += t.output.first(part.output.rows.size());
    }
}

// One finding a line, each with its severity.
QString findingLines(const QList<ProjectRules::Finding>& findings, const StringTable& strings)
{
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
    resize(1300, 337);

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

    m_processDataTabs = new QTabWidget(m_processDataPage);
    m_processDataTabs->setObjectName(QStringLiteral("PC_ProcessData"));
    auto* pdLayout = new QVBoxLayout(m_processDataPage);
    pdLayout->setContentsMargins(0, 0, 0, 0);
    pdLayout->addWidget(m_processDataTabs);
    m_inputPage = new QWidget;
    m_inputPage->setObjectName(QStringLiteral("TS_PD_Input"));
    m_outputPage = new QWidget;
    m_outputPage->setObjectName(QStringLiteral("TS_PD_Output"));
    m_processDataTabs->addTab(m_inputPage, kInputCaption);
    m_processDataTabs->addTab(m_outputPage, kOutputCaption);
    layout->addWidget(m_mainTabs, 1);

    m_inputGrid = makeGrid(m_inputPage, "ACG_ProcessData_In", 11, m_inputHints);
    m_outputGrid = makeGrid(m_outputPage, "ACG_ProcessData_Out", 11, m_outputHints);
    m_variableGrid = makeGrid(m_variablesPage, "ACG_Variable", 16, m_variableHints);
    setupProcessDataColumns(m_inputGrid);
    setupProcessDataColumns(m_outputGrid);
    setupVariableColumns();

    m_inputGrid->model()->setCellValidator(
        [this](int col, int row, QString&, bool&) { processDataCellEdited(m_inputGrid, col, row); });
    m_outputGrid->model()->setCellValidator(
        [this](int col, int row, QString&, bool&) { processDataCellEdited(m_outputGrid, col, row); });
    connect(m_inputGrid->model(), &GridModel::checkBoxClicked, this, &IoLinkDialog::packInputPositions);
    connect(m_outputGrid->model(), &GridModel::checkBoxClicked, this, &IoLinkDialog::packOutputPositions);

    QWidget* band = Look::addButtonBand(this);
    band->setFixedHeight(Look::kButtonBandHeight);
    layout->addWidget(band);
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
    for (ImageButton* b :
         {m_okButton, m_cancelButton, m_deleteRowButton, m_insertRowButton, m_copyRowButton, m_pasteRowButton})
        b->setAutoDefault(false);

    m_mainTabs->setCurrentWidget(m_processDataPage);
    m_processDataTabs->setCurrentWidget(m_inputPage);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    retranslate();
}

Grid* IoLinkDialog::makeGrid(QWidget* page, const char* name, int cols, const QStringList& hints)
{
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
    grid->setKeyHook([this, grid](int& key) { GridRows::jumpOnEnter(grid, key, m_ctx.options.enterJumpsField); });
    // Every change of a data cell, by the user or by the packing that
    // follows one, counts as an edit; loading clears the mark afterwards.
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, &IoLinkDialog::markEdited);
    connect(grid, &Grid::cellDoubleClicked, this, [this, grid](int col, int row) {
        GridRows::fitColumnOnHeaderDoubleClick(grid, col, row, m_ctx.options.doubleClickAutoSize);
    });
    return grid;
}

void IoLinkDialog::setupVariableColumns()
{
    Grid* g = m_variableGrid;
    g->setColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    g->setColumn(2, GridColumnKind::Text, 60, kKeyColor);
    g->setColumn(3, GridColumnKind::Text, 100, kKeyColor);
    g->setColumn(4, GridColumnKind::List, 70, kKeyColor, kVarAccessTexts);
    g->setColumn(5, GridColumnKind::Text, 55, kKeyColor);
    g->setColumn(6, GridColumnKind::Text, 65, kScaleColor);
    g->setColumn(7, GridColumnKind::Text, 50, kScaleColor);
    g->setColumn(8, GridColumnKind::Text, 70, kScaleColor);
    g->setColumn(9, GridColumnKind::Text, 95, kDefaultColor);
    g->setColumn(10, GridColumnKind::Text, 100, kPositionColor);
    g->setColumn(11, GridColumnKind::List, 100, kPositionColor, startBits());
    g->setColumn(12, GridColumnKind::Text, 100, kPositionColor);
    g->setColumn(13, GridColumnKind::List, 100, kPositionColor, startBits());
    g->setColumn(14, GridColumnKind::Text, 110, kDescriptionColor);
    g->setColumn(15, GridColumnKind::Text, 105);
}

void IoLinkDialog::setupProcessDataColumns(Grid* grid)
{
    grid->setColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    grid->setColumn(2, GridColumnKind::Text, 100, kKeyColor);
    grid->setColumn(3, GridColumnKind::Text, 60, kKeyColor);
    grid->setColumn(4, GridColumnKind::Text, 70, kScaleColor);
    grid->setColumn(5, GridColumnKind::Text, 70, kScaleColor);
    grid->setColumn(6, GridColumnKind::Text, 70, kScaleColor);
    grid->setColumn(7, GridColumnKind::ReadOnly, 100, kPositionColor);
    grid->setColumn(8, GridColumnKind::ReadOnly, 100, kPositionColor);
    grid->setColumn(9, GridColumnKind::Text, 180, kDescriptionColor);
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

    m_variableHints.clear();
    for (int c = 0; c <= 15; ++c)
        m_variableGrid->setCell(c, 0, m_ctx.text(1716 + c));
    for (int c = 1; c <= 15; ++c)
        m_variableHints << m_ctx.text(1731 + c);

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
    const IOLinkSlaveTables empty = emptyIOLinkSlaveTables();
    m_variableGrid->model()->setDataRows(empty.variables);
    m_inputGrid->model()->setDataRows(empty.input);
    m_outputGrid->model()->setDataRows(empty.output);
    m_rowsBeyondWindow = IOLinkSlaveTables();
    m_maxByteRead = 1400;
    m_maxByteWrite = 1400;
    m_copiedFrom = nullptr;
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
    const auto note = [&](const QString& caption, const QList<QStringList>& beyond) {
        if (!beyond.isEmpty())
            lines << QLatin1Char('[') + caption + QStringLiteral("] ") +
                         formatNumbers(m_ctx.text(1995), {kIOLinkGridRows + beyond.size()});
    };
    note(kInputCaption, m_rowsBeyondWindow.input);
    note(kOutputCaption, m_rowsBeyondWindow.output);
    note(m_ctx.text(1714), m_rowsBeyondWindow.variables);
    if (!lines.isEmpty())
        dialogs().warning(this, lines.join(QLatin1Char('\n')));
}

bool IoLinkDialog::loadDocument()
{
    try {
        prepareForShow();
    } catch (const FileError& e) {
        m_edited = false;
        // Opening with empty tables would let OK overwrite the user's file.
        dialogs().error(this, e.text());
        return false;
    }
    m_edited = false;
    warnAboutRowsBeyondTheWindow();
    return true;
}

int IoLinkDialog::editProject()
{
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
    IOLinkSlaveTables t = gridTables();
    t.variables += m_rowsBeyondWindow.variables;
    t.input += m_rowsBeyondWindow.input;
    t.output += m_rowsBeyondWindow.output;
    return t;
}

void IoLinkDialog::markEdited()
{
    m_edited = true;
}

bool IoLinkDialog::validate()
{
    IOLinkSlaveCheckLimits limits;
    limits.maxByteRead = m_maxByteRead;
    limits.maxByteWrite = m_maxByteWrite;
    limits.decimalSeparator = getDecimalSeparator();
    const QStringList failures = ioLinkSlaveFailures(gridTables(), limits, m_ctx.strings, true);
    if (failures.isEmpty())
        return true;
    dialogs().error(this, failures.first());
    return false;
}

bool IoLinkDialog::confirmRules(const IOLinkSlaveTables& tables)
{
    using ProjectRules::Severity;
    const QList<ProjectRules::Finding> findings = ProjectRules::check(tables, m_ctx.strings);
    if (ProjectRules::hasErrors(findings)) {
        dialogs().error(this, m_ctx.text(1990) + QLatin1Char('\n') +
                                  findingLines(ProjectRules::ofSeverity(findings, Severity::Error), m_ctx.strings));
        return false;
    }
    if (findings.isEmpty())
        return true;
    // What stops only the IODD, or nothing at all: the user decides.
    return dialogs().question(this, findingLines(findings, m_ctx.strings) + QStringLiteral("\n\n") + m_ctx.text(1991));
}

void IoLinkDialog::saveAndClose()
{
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
    m_edited = false;
    accept();
}

void IoLinkDialog::reject()
{
    if (m_edited && !dialogs().question(this, m_ctx.text(1994)))
        return;
    m_edited = false;
    QDialog::reject();
}

void IoLinkDialog::packProcessData(Grid* grid)
{
    // 64 bits: absurd lengths in many rows must not overflow before the
    // checks reject them.
    qint64 bits = 0;
    for (int r = 1; r < grid->rowCount(); ++r) {
        // The one trimming rule of the program, as the checks, the writer and
        // the project rules read these cells.
        const QString length = grid->cell(kPdLength, r);
        if (trimLow(length).isEmpty() || trimLow(grid->cell(kPdEnable, r)).toUpper() != QLatin1String("Y"))
            continue;
        grid->setCell(kPdPosition, r, QString::number(bits / 8));
        grid->setCell(kPdStartBit, r, QString::number(bits % 8));
        bits += strToIntDef(length, 0);
    }
}

void IoLinkDialog::packInputPositions()
{
    packProcessData(m_inputGrid);
}

void IoLinkDialog::packOutputPositions()
{
    packProcessData(m_outputGrid);
}

void IoLinkDialog::fillLengthDefaults(Grid* grid, int row)
{
    // Only cells that hold nothing at all; blanks count as content.
    if (grid->cell(kPdGradient, row).isEmpty())
        grid->setCell(kPdGradient, row, QStringLiteral("1"));
    if (grid->cell(kPdOffset, row).isEmpty())
        grid->setCell(kPdOffset, row, QStringLiteral("0"));
    if (grid->cell(kPdUnitCode, row).isEmpty())
        grid->setCell(kPdUnitCode, row, QStringLiteral("1000"));
}

// Every edit is accepted. The edited cell already holds its new text here
// (the grid puts it in before asking), so the packing sees the new length.
void IoLinkDialog::processDataCellEdited(Grid* grid, int col, int row)
{
    if (col != kPdLength)
        return;
    packProcessData(grid);
    fillLengthDefaults(grid, row);
}

Grid* IoLinkDialog::currentGrid() const
{
    if (m_mainTabs->currentWidget() == m_variablesPage)
        return m_variableGrid;
    if (m_processDataTabs->currentWidget() == m_inputPage)
        return m_inputGrid;
    return m_outputGrid;
}

void IoLinkDialog::insertRow()
{
    Grid* grid = currentGrid();
    GridRows::insert(grid, grid->row(), true);
}

void IoLinkDialog::deleteRow()
{
    Grid* grid = currentGrid();
    const int row = grid->row();
    if (!dialogs().question(this, m_ctx.text(1988) + QString::number(row)))
        return;
    GridRows::remove(grid, row);
    if (grid != m_variableGrid)
        packProcessData(grid);
}

void IoLinkDialog::copyRow()
{
    Grid* grid = currentGrid();
    m_rowClipboard = GridRows::copy(grid, grid->row());
    m_copiedFrom = grid;
}

void IoLinkDialog::pasteRow()
{
    Grid* grid = currentGrid();
    GridRows::paste(grid, grid->row(), m_rowClipboard, grid == m_copiedFrom, m_ctx.strings);
}
