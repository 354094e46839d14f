#include "gui/iolink/IoLinkDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "gui/iolink/GridRowOperations.h"
#include "core/iolink/IOLinkSlaveChecks.h"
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

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    TS_ProcessData = new QWidget;
    TS_ProcessData->setObjectName(QStringLiteral("TS_ProcessData"));
    TS_Variables = new QWidget;
    TS_Variables->setObjectName(QStringLiteral("TS_Variables"));
    PC_Main->addTab(TS_ProcessData, QString());
    PC_Main->addTab(TS_Variables, QString());

    PC_ProcessData = new QTabWidget(TS_ProcessData);
    PC_ProcessData->setObjectName(QStringLiteral("PC_ProcessData"));
    auto* pdLayout = new QVBoxLayout(TS_ProcessData);
    pdLayout->setContentsMargins(0, 0, 0, 0);
    pdLayout->addWidget(PC_ProcessData);
    TS_PD_Input = new QWidget;
    TS_PD_Input->setObjectName(QStringLiteral("TS_PD_Input"));
    TS_PD_Output = new QWidget;
    TS_PD_Output->setObjectName(QStringLiteral("TS_PD_Output"));
    // Fixed captions: not part of the string table.
    PC_ProcessData->addTab(TS_PD_Input, QStringLiteral("Process Data - Input"));
    PC_ProcessData->addTab(TS_PD_Output, QStringLiteral("Process Data - Output"));
    layout->addWidget(PC_Main, 1);

    ACG_ProcessData_In = makeGrid(TS_PD_Input, "ACG_ProcessData_In", 11);
    ACG_ProcessData_Out = makeGrid(TS_PD_Output, "ACG_ProcessData_Out", 11);
    ACG_Variable = makeGrid(TS_Variables, "ACG_Variable", 16);
    setupProcessDataGrid(ACG_ProcessData_In);
    setupProcessDataGrid(ACG_ProcessData_Out);
    setupVariableGrid();

    ACG_ProcessData_In->model()->onCellValidate = [this](int c, int r, QString& v, bool& ok) {
        validateInputCell(c, r, v, ok);
    };
    ACG_ProcessData_Out->model()->onCellValidate = [this](int c, int r, QString& v, bool& ok) {
        validateOutputCell(c, r, v, ok);
    };
    connect(ACG_ProcessData_In->model(), &GridModel::checkBoxClicked, this,
            &IoLinkDialog::inputCheckBoxClicked);
    connect(ACG_ProcessData_Out->model(), &GridModel::checkBoxClicked, this,
            &IoLinkDialog::outputCheckBoxClicked);

    QWidget* band = Look::addButtonBand(this);
    band->setFixedHeight(Look::kButtonBandHeight);
    layout->addWidget(band);
    auto button = [band](const char* name, Look::Picture p, int left) {
        return new ImageButton(band, name, p, QRect(left, 6, 110, 28));
    };
    Btn_OK = button("Btn_OK", Look::Picture::Ok, 16);
    Btn_Cancel = button("Btn_Cancel", Look::Picture::Cancel, 134);
    Btn_DelRow = button("Btn_DelRow", Look::Picture::Remove, 252);
    Btn_InsRow = button("Btn_InsRow", Look::Picture::Add, 370);
    Btn_CopyRow = button("Btn_CopyRow", Look::Picture::Copy, 488);
    Btn_PasteRow = button("Btn_PasteRow", Look::Picture::Paste, 606);
    connect(Btn_OK, &QPushButton::clicked, this, &IoLinkDialog::saveAndClose);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &IoLinkDialog::deleteRow);
    connect(Btn_InsRow, &QPushButton::clicked, this, &IoLinkDialog::insertRow);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &IoLinkDialog::copyRow);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &IoLinkDialog::pasteRow);
    for (ImageButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setAutoDefault(false);

    PC_Main->setCurrentWidget(TS_ProcessData);
    PC_ProcessData->setCurrentWidget(TS_PD_Input);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    retranslate();
}

Grid* IoLinkDialog::makeGrid(QWidget* page, const char* name, int cols)
{
    auto* g = new Grid(page, name, cols, kIOLinkGridRows);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(g);
    g->model()->onHint = [this, g](int c, int r) { return gridHint(g, c, r); };
    g->onKeyPress = [this, g](int& key) { keyPress(g, key); };
    g->onDblClickCell = [this, g](int c, int r) { doubleClickCell(g, r, c); };
    return g;
}

void IoLinkDialog::setupVariableGrid()
{
    Grid* g = ACG_Variable;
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

void IoLinkDialog::setupProcessDataGrid(Grid* g)
{
    g->setColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    g->setColumn(2, GridColumnKind::Text, 100, kKeyColor);
    g->setColumn(3, GridColumnKind::Text, 60, kKeyColor);
    g->setColumn(4, GridColumnKind::Text, 70, kScaleColor);
    g->setColumn(5, GridColumnKind::Text, 70, kScaleColor);
    g->setColumn(6, GridColumnKind::Text, 70, kScaleColor);
    g->setColumn(7, GridColumnKind::ReadOnly, 100, kPositionColor);
    g->setColumn(8, GridColumnKind::ReadOnly, 100, kPositionColor);
    g->setColumn(9, GridColumnKind::Text, 180, kDescriptionColor);
    g->setColumn(10, GridColumnKind::Text, 420);
}

void IoLinkDialog::retranslate()
{
    setWindowTitle(m_ctx.text(1700));
    if (QLabel* desc = Look::titleDesc(this)) {
        desc->setText(m_ctx.text(1701));
        desc->adjustSize();
    }
    Btn_OK->setText(m_ctx.text(1702));
    Btn_Cancel->setText(m_ctx.text(1703));
    Btn_DelRow->setText(m_ctx.text(1704));
    Btn_InsRow->setText(m_ctx.text(1705));
    Btn_CopyRow->setText(m_ctx.text(1706));
    Btn_PasteRow->setText(m_ctx.text(1707));
    // Only the copy and paste buttons show their hints.
    Btn_CopyRow->setToolTip(m_ctx.text(1712));
    Btn_PasteRow->setToolTip(m_ctx.text(1713));
    PC_Main->setTabText(PC_Main->indexOf(TS_Variables), m_ctx.text(1714));
    PC_Main->setTabText(PC_Main->indexOf(TS_ProcessData), m_ctx.text(1715));

    Hint_Var.clear();
    for (int c = 0; c <= 15; ++c)
        ACG_Variable->setCell(c, 0, m_ctx.text(1716 + c));
    for (int c = 1; c <= 15; ++c)
        Hint_Var << m_ctx.text(1731 + c);

    auto pd = [this](Grid* g, QStringList& hints, const PdTexts& t) {
        for (int c = 0; c <= 10; ++c)
            g->setCell(c, 0, m_ctx.text(t.headers[c]));
        hints.clear();
        for (int h : t.hints)
            hints << m_ctx.text(h);
    };
    pd(ACG_ProcessData_In, Hint_ProcDataIn, kInputTexts);
    pd(ACG_ProcessData_Out, Hint_ProcDataOut, kOutputTexts);
}


void IoLinkDialog::prepareForShow()
{
    const IOLinkSlaveTables empty = emptyIOLinkSlaveTables();
    ACG_Variable->model()->setDataRows(empty.variables);
    ACG_ProcessData_In->model()->setDataRows(empty.input);
    ACG_ProcessData_Out->model()->setDataRows(empty.output);
    Max_Byte_Read = 1400;
    Max_Byte_Write = 1400;
    Do_Copy_Var = Do_Copy_PD_In = Do_Copy_PD_Out = false;
    if (!Files::fileExists(m_ctx.project.ioLinkSlaveFile()))
        return;
    // Read everything before filling anything, so that a file that cannot
    // be read leaves the grids in their empty state.
    const IOLinkSlaveTables t = windowTablesFromRaw(readIOLinkSlave(m_ctx.project.ioLinkSlaveFile()));
    ACG_Variable->model()->setDataRows(t.variables);
    ACG_ProcessData_In->model()->setDataRows(t.input);
    ACG_ProcessData_Out->model()->setDataRows(t.output);
}

bool IoLinkDialog::loadDocument()
{
    try {
        prepareForShow();
    } catch (const FileError& e) {
        // Opening with empty tables would let OK overwrite the user's file.
        dialogs().error(this, e.text());
        return false;
    }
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
    t.variables = ACG_Variable->model()->dataRows();
    t.input = ACG_ProcessData_In->model()->dataRows();
    t.output = ACG_ProcessData_Out->model()->dataRows();
    return t;
}

bool IoLinkDialog::validate()
{
    IOLinkSlaveCheckLimits limits;
    limits.maxByteRead = Max_Byte_Read;
    limits.maxByteWrite = Max_Byte_Write;
    limits.decimalSeparator = getDecimalSeparator();
    const QStringList failures = ioLinkSlaveFailures(gridTables(), limits, m_ctx.strings, true);
    if (failures.isEmpty())
        return true;
    dialogs().error(this, failures.first());
    return false;
}

void IoLinkDialog::saveAndClose()
{
    if (!validate())
        return;
    try {
        writeIOLinkSlave(m_ctx.project.ioLinkSlaveFile(), gridTables());
    } catch (const FileError& e) {
        // The window stays open with the user's data; the old file is intact.
        dialogs().error(this, e.text());
        return;
    }
    accept();
}

void IoLinkDialog::packProcessData(Grid* g)
{
    // 64 bits: absurd lengths in many rows must not overflow before the
    // checks reject them.
    qint64 bits = 0;
    for (int r = 1; r < g->rowCount(); ++r) {
        const QString length = g->cell(kPdLength, r);
        if (length.isEmpty() || g->cell(kPdEnable, r).trimmed().toUpper() != QLatin1String("Y"))
            continue;
        g->setCell(kPdPosition, r, QString::number(bits / 8));
        g->setCell(kPdStartBit, r, QString::number(bits % 8));
        bits += strToIntDef(length, 0);
    }
}

void IoLinkDialog::packInputPositions()
{
    packProcessData(ACG_ProcessData_In);
}

void IoLinkDialog::packOutputPositions()
{
    packProcessData(ACG_ProcessData_Out);
}

void IoLinkDialog::fillLengthDefaults(Grid* g, int row)
{
    // Only cells that hold nothing at all; blanks count as content.
    if (g->cell(kPdGradient, row).isEmpty())
        g->setCell(kPdGradient, row, QStringLiteral("1"));
    if (g->cell(kPdOffset, row).isEmpty())
        g->setCell(kPdOffset, row, QStringLiteral("0"));
    if (g->cell(kPdUnitCode, row).isEmpty())
        g->setCell(kPdUnitCode, row, QStringLiteral("1000"));
}

// The edited cell already holds its new text here (the grid puts it in
// before asking), so the packing sees the new length.
void IoLinkDialog::validateInputCell(int ACol, int ARow, QString&, bool& Valid)
{
    Valid = true;
    if (ACol != kPdLength)
        return;
    packInputPositions();
    fillLengthDefaults(ACG_ProcessData_In, ARow);
}

void IoLinkDialog::validateOutputCell(int ACol, int ARow, QString&, bool& Valid)
{
    Valid = true;
    if (ACol != kPdLength)
        return;
    packOutputPositions();
    fillLengthDefaults(ACG_ProcessData_Out, ARow);
}

void IoLinkDialog::inputCheckBoxClicked(int, int)
{
    packInputPositions();
}

void IoLinkDialog::outputCheckBoxClicked(int, int)
{
    packOutputPositions();
}

Grid* IoLinkDialog::currentGrid() const
{
    if (PC_Main->currentWidget() == TS_Variables)
        return ACG_Variable;
    if (PC_ProcessData->currentWidget() == TS_PD_Input)
        return ACG_ProcessData_In;
    return ACG_ProcessData_Out;
}

void IoLinkDialog::insertRow()
{
    Grid* g = currentGrid();
    gridInsertRow(g->row(), g, true);
}

void IoLinkDialog::deleteRow()
{
    Grid* g = currentGrid();
    const int row = g->row();
    if (!dialogs().question(this, m_ctx.text(1988) + QString::number(row)))
        return;
    gridDeleteRow(row, g);
    if (g == ACG_ProcessData_In)
        packInputPositions();
    else if (g == ACG_ProcessData_Out)
        packOutputPositions();
}

void IoLinkDialog::setCopyFlags(const Grid* source)
{
    Do_Copy_Var = source == ACG_Variable;
    Do_Copy_PD_In = source == ACG_ProcessData_In;
    Do_Copy_PD_Out = source == ACG_ProcessData_Out;
}

void IoLinkDialog::copyRow()
{
    Grid* g = currentGrid();
    gridCopyRow(g, g->row(), m_rowClipboard);
    setCopyFlags(g);
}

void IoLinkDialog::pasteRow()
{
    Grid* g = currentGrid();
    const bool copiedHere = g == ACG_Variable ? Do_Copy_Var : g == ACG_ProcessData_In ? Do_Copy_PD_In : Do_Copy_PD_Out;
    gridPasteRow(g, g->row(), m_rowClipboard, copiedHere, m_ctx.strings);
}

QString IoLinkDialog::gridHint(const Grid* grid, int ACol, int ARow) const
{
    if (ARow != 0 || ACol < 1)
        return {};
    const QStringList& hints = grid == ACG_Variable         ? Hint_Var
                               : grid == ACG_ProcessData_In ? Hint_ProcDataIn
                                                            : Hint_ProcDataOut;
    return ACol - 1 < hints.size() ? hints[ACol - 1] : QString();
}

void IoLinkDialog::keyPress(Grid* grid, int& Key)
{
    gridEnterJump(grid, Key, m_ctx.options.enterJumpsField);
}

void IoLinkDialog::doubleClickCell(Grid* grid, int ARow, int ACol)
{
    gridDblClickAutoSize(grid, ARow, ACol, m_ctx.options.doubleClickAutoSize);
}
