/*
 * Runs the IOLink slave editor: three grids for process data input, process data output and
 * variables, loaded from IOLinkSlaveFile and written back on OK. Execute calls Prepare, which runs
 * FormShow to reset the grids and load the file, and only then runs exec. Editing a length or
 * ticking an enable box in a process data grid repacks the position and start-bit cells of that
 * grid. OK runs the checks with firstOnly, shows the first message, and writes the file only when
 * none fail; the copy flags track which grid a copied row came from.
 */
#include "iolink/UIOLinkSlave.h"

#include "common/UComon.h"
#include "common/UComonGrid.h"
#include "i18n/ULanguage.h"
#include "iolink/IOLinkSlaveChecks.h"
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

// Column group colours: enable, key fields, scaling, default value, positions and description.
const QColor kEnableColor(0xFF, 0xD8, 0xB0);
const QColor kKeyColor(0xE0, 0xFA, 0xFE);
const QColor kScaleColor(0xA8, 0xFF, 0xA8);
const QColor kDefaultColor(0xFF, 0xFF, 0xA8);
const QColor kPositionColor(0xFC, 0xD6, 0xF4);
const QColor kDescriptionColor(0xD5, 0xD5, 0xFF);

// Choices for the start-bit list columns: bits 0 to 7 of a byte.
const QStringList& StartBits()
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

TFIOLinkSlave::TFIOLinkSlave(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FIOLinkSlave"));
    Look::Apply(this);
    resize(1300, 337);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* title = Look::AddTitleBand(this, SoftwareCode);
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

    ACG_ProcessData_In = MakeGrid(TS_PD_Input, "ACG_ProcessData_In", 11);
    ACG_ProcessData_Out = MakeGrid(TS_PD_Output, "ACG_ProcessData_Out", 11);
    ACG_Variable = MakeGrid(TS_Variables, "ACG_Variable", 16);
    SetupProcessDataGrid(ACG_ProcessData_In);
    SetupProcessDataGrid(ACG_ProcessData_Out);
    SetupVariableGrid();

    // Only the process data grids validate cells, since only their lengths drive the packing.
    ACG_ProcessData_In->Model()->onCellValidate = [this](int c, int r, QString& v, bool& ok) {
        ACG_ProcessData_InCellValidate(c, r, v, ok);
    };
    ACG_ProcessData_Out->Model()->onCellValidate = [this](int c, int r, QString& v, bool& ok) {
        ACG_ProcessData_OutCellValidate(c, r, v, ok);
    };
    connect(ACG_ProcessData_In->Model(), &GridModel::checkBoxClicked, this,
            &TFIOLinkSlave::ACG_ProcessData_InCheckBoxClick);
    connect(ACG_ProcessData_Out->Model(), &GridModel::checkBoxClicked, this,
            &TFIOLinkSlave::ACG_ProcessData_OutCheckBoxClick);

    QWidget* band = Look::AddButtonBand(this);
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
    connect(Btn_OK, &QPushButton::clicked, this, &TFIOLinkSlave::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFIOLinkSlave::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFIOLinkSlave::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFIOLinkSlave::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFIOLinkSlave::Btn_PasteRowClick);
    for (ImageButton* b : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setAutoDefault(false);

    PC_Main->setCurrentWidget(TS_ProcessData);
    PC_ProcessData->setCurrentWidget(TS_PD_Input);
    // Centres the dialog on the primary screen's usable area, using the size set above, since
    // rect() gives the centre; this step is skipped when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Set_Lang();
}

// One layout per page lets the grid fill that page. The hooks capture g, so one set of handlers
// serves all three grids.
Grid* TFIOLinkSlave::MakeGrid(QWidget* page, const char* name, int cols)
{
    auto* g = new Grid(page, name, cols, kIOLinkGridRows);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(g);
    g->Model()->onHint = [this, g](int c, int r) { return GridHint(g, c, r); };
    g->onKeyPress = [this, g](int& key) { KeyPress(g, key); };
    // The grid reports column then row, but DoubleClickCell takes the row first, hence the swap.
    g->onDblClickCell = [this, g](int c, int r) { DoubleClickCell(g, r, c); };
    return g;
}

void TFIOLinkSlave::SetupVariableGrid()
{
    Grid* g = ACG_Variable;
    g->SetColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    g->SetColumn(2, GridColumnKind::Text, 60, kKeyColor);
    g->SetColumn(3, GridColumnKind::Text, 100, kKeyColor);
    g->SetColumn(4, GridColumnKind::List, 70, kKeyColor, kVarAccessTexts);
    g->SetColumn(5, GridColumnKind::Text, 55, kKeyColor);
    g->SetColumn(6, GridColumnKind::Text, 65, kScaleColor);
    g->SetColumn(7, GridColumnKind::Text, 50, kScaleColor);
    g->SetColumn(8, GridColumnKind::Text, 70, kScaleColor);
    g->SetColumn(9, GridColumnKind::Text, 95, kDefaultColor);
    g->SetColumn(10, GridColumnKind::Text, 100, kPositionColor);
    // Columns 11 and 13 pick a start bit from a list.
    g->SetColumn(11, GridColumnKind::List, 100, kPositionColor, StartBits());
    g->SetColumn(12, GridColumnKind::Text, 100, kPositionColor);
    g->SetColumn(13, GridColumnKind::List, 100, kPositionColor, StartBits());
    g->SetColumn(14, GridColumnKind::Text, 110, kDescriptionColor);
    g->SetColumn(15, GridColumnKind::Text, 105);
}

void TFIOLinkSlave::SetupProcessDataGrid(Grid* g)
{
    g->SetColumn(1, GridColumnKind::CheckBox, 50, kEnableColor);
    g->SetColumn(2, GridColumnKind::Text, 100, kKeyColor);
    g->SetColumn(3, GridColumnKind::Text, 60, kKeyColor);
    g->SetColumn(4, GridColumnKind::Text, 70, kScaleColor);
    g->SetColumn(5, GridColumnKind::Text, 70, kScaleColor);
    g->SetColumn(6, GridColumnKind::Text, 70, kScaleColor);
    g->SetColumn(7, GridColumnKind::ReadOnly, 100, kPositionColor);
    g->SetColumn(8, GridColumnKind::ReadOnly, 100, kPositionColor);
    g->SetColumn(9, GridColumnKind::Text, 180, kDescriptionColor);
    g->SetColumn(10, GridColumnKind::Text, 420);
}

void TFIOLinkSlave::Set_Lang()
{
    setWindowTitle(Str(1700));
    if (QLabel* desc = Look::TitleDesc(this)) {
        desc->setText(Str(1701));
        desc->adjustSize();
    }
    Btn_OK->setText(Str(1702));
    Btn_Cancel->setText(Str(1703));
    Btn_DelRow->setText(Str(1704));
    Btn_InsRow->setText(Str(1705));
    Btn_CopyRow->setText(Str(1706));
    Btn_PasteRow->setText(Str(1707));
    // Only the copy and paste buttons show their hints.
    Btn_CopyRow->setToolTip(Str(1712));
    Btn_PasteRow->setToolTip(Str(1713));
    PC_Main->setTabText(PC_Main->indexOf(TS_Variables), Str(1714));
    PC_Main->setTabText(PC_Main->indexOf(TS_ProcessData), Str(1715));

    Hint_Var.clear();
    // Headers for columns 0-15 use entries 1716-1731. Hints for columns 1-15 use entries
    // 1732-1746, stored from index 0, so column 3's hint is Hint_Var[2], entry 1734.
    for (int c = 0; c <= 15; ++c)
        ACG_Variable->SetCell(c, 0, Str(1716 + c));
    for (int c = 1; c <= 15; ++c)
        Hint_Var << Str(1731 + c);

    // Applies the same scheme to both process data grids, each with its own entry table.
    auto pd = [](Grid* g, QStringList& hints, const PdTexts& t) {
        for (int c = 0; c <= 10; ++c)
            g->SetCell(c, 0, Str(t.headers[c]));
        hints.clear();
        for (int h : t.hints)
            hints << Str(h);
    };
    pd(ACG_ProcessData_In, Hint_ProcDataIn, kInputTexts);
    pd(ACG_ProcessData_Out, Hint_ProcDataOut, kOutputTexts);
}

QString TFIOLinkSlave::Get_Var_Access(const QString& text) const
{
    return VarAccessOrEmpty(text);
}

// Each opening starts from empty grids, byte limits of 1400 and no copied row; a missing file
// leaves it that way.
void TFIOLinkSlave::FormShow()
{
    const IOLinkSlaveTables empty = EmptyIOLinkSlaveTables();
    ACG_Variable->Model()->SetDataRows(empty.variables);
    ACG_ProcessData_In->Model()->SetDataRows(empty.input);
    ACG_ProcessData_Out->Model()->SetDataRows(empty.output);
    Max_Byte_Read = 1400;
    Max_Byte_Write = 1400;
    Do_Copy_Var = Do_Copy_PD_In = Do_Copy_PD_Out = false;
    if (!Files::FileExists(IOLinkSlaveFile))
        return;
    // Read everything before filling anything, so that a file that cannot
    // be read leaves the grids in their empty state.
    const IOLinkSlaveTables t = WindowTablesFromRaw(ReadIOLinkSlave(IOLinkSlaveFile));
    ACG_Variable->Model()->SetDataRows(t.variables);
    ACG_ProcessData_In->Model()->SetDataRows(t.input);
    ACG_ProcessData_Out->Model()->SetDataRows(t.output);
}

bool TFIOLinkSlave::Prepare()
{
    try {
        FormShow();
    } catch (const FileError& e) {
        // Opening with empty tables would let OK overwrite the user's file.
        Dlg().Error(this, e.Text());
        return false;
    }
    return true;
}

// A file that cannot be read ends here with Rejected, and the dialog never shows.
int TFIOLinkSlave::Execute()
{
    if (!Prepare())
        return QDialog::Rejected;
    return exec();
}

// Collects the three grids' data rows in the shape that both the checks and the writer take.
IOLinkSlaveTables TFIOLinkSlave::GridTables() const
{
    IOLinkSlaveTables t;
    t.variables = ACG_Variable->Model()->DataRows();
    t.input = ACG_ProcessData_In->Model()->DataRows();
    t.output = ACG_ProcessData_Out->Model()->DataRows();
    return t;
}

// Checks stop at the first failure, in the order input, output, variables, and only that message
// is shown.
bool TFIOLinkSlave::Controllo_dati()
{
    IOLinkSlaveCheckLimits limits;
    limits.maxByteRead = Max_Byte_Read;
    limits.maxByteWrite = Max_Byte_Write;
    limits.decimalSeparator = GetDecimalSeparator();
    const QStringList failures = IOLinkSlaveFailures(GridTables(), limits, true);
    if (failures.isEmpty())
        return true;
    Dlg().Error(this, failures.first());
    return false;
}

void TFIOLinkSlave::Btn_OKClick()
{
    // Invalid data never reaches the file.
    if (!Controllo_dati())
        return;
    try {
        WriteIOLinkSlave(IOLinkSlaveFile, GridTables());
    } catch (const FileError& e) {
        // The window stays open with the user's data; the old file is intact.
        Dlg().Error(this, e.Text());
        return;
    }
    accept();
}

// Packs enabled rows back to back from bit 0 of byte 0. Example: lengths 12, 8 and 3 give
// positions 0/0, 1/4 and 2/4. Rows with an empty length, or not enabled, are skipped and keep
// whatever position cells they had; a length the conversion rejects adds 0.
void TFIOLinkSlave::PackProcessData(Grid* g)
{
    // 64 bits: absurd lengths in many rows must not overflow before the
    // checks reject them.
    qint64 bits = 0;
    // Row 0 holds the headers.
    for (int r = 1; r < g->RowCount(); ++r) {
        const QString length = g->Cell(kPdLength, r);
        // Unlike in the checks, an empty length here skips the row instead of ending the table.
        if (length.isEmpty() || g->Cell(kPdEnable, r).trimmed().toUpper() != QLatin1String("Y"))
            continue;
        g->SetCell(kPdPosition, r, QString::number(bits / 8));
        g->SetCell(kPdStartBit, r, QString::number(bits % 8));
        bits += StrToIntDef(length, 0);
    }
}

void TFIOLinkSlave::Compile_Input_Pos_Bit()
{
    PackProcessData(ACG_ProcessData_In);
}

void TFIOLinkSlave::Compile_Output_Pos_Bit()
{
    PackProcessData(ACG_ProcessData_Out);
}

// Called after a length edit, so a new row gets gradient 1, offset 0 and unit code 1000, all of
// which pass the checks.
void TFIOLinkSlave::FillLengthDefaults(Grid* g, int row)
{
    // Only cells that hold nothing at all; blanks count as content.
    if (g->Cell(kPdGradient, row).isEmpty())
        g->SetCell(kPdGradient, row, QStringLiteral("1"));
    if (g->Cell(kPdOffset, row).isEmpty())
        g->SetCell(kPdOffset, row, QStringLiteral("0"));
    if (g->Cell(kPdUnitCode, row).isEmpty())
        g->SetCell(kPdUnitCode, row, QStringLiteral("1000"));
}

// The edited cell already holds its new text here (the grid puts it in
// before asking), so the packing sees the new length.
void TFIOLinkSlave::ACG_ProcessData_InCellValidate(int ACol, int ARow, QString&, bool& Valid)
{
    // Every edit is accepted; the handler only reacts to the length column.
    Valid = true;
    if (ACol != kPdLength)
        return;
    // Packing runs before the defaults are filled in, since the defaults do not affect positions.
    Compile_Input_Pos_Bit();
    FillLengthDefaults(ACG_ProcessData_In, ARow);
}

void TFIOLinkSlave::ACG_ProcessData_OutCellValidate(int ACol, int ARow, QString&, bool& Valid)
{
    Valid = true;
    if (ACol != kPdLength)
        return;
    Compile_Output_Pos_Bit();
    FillLengthDefaults(ACG_ProcessData_Out, ARow);
}

// Ticking or clearing an enable box changes which rows are packed.
void TFIOLinkSlave::ACG_ProcessData_InCheckBoxClick(int, int)
{
    Compile_Input_Pos_Bit();
}

void TFIOLinkSlave::ACG_ProcessData_OutCheckBoxClick(int, int)
{
    Compile_Output_Pos_Bit();
}

// The inner process data tab matters only when the outer tab shows process data.
Grid* TFIOLinkSlave::CurrentGrid() const
{
    if (PC_Main->currentWidget() == TS_Variables)
        return ACG_Variable;
    if (PC_ProcessData->currentWidget() == TS_PD_Input)
        return ACG_ProcessData_In;
    return ACG_ProcessData_Out;
}

void TFIOLinkSlave::Btn_InsRowClick()
{
    Grid* g = CurrentGrid();
    // Acts on the grid of the visible tab, at its current row.
    GridInsertRow(g->Row(), g, true);
}

void TFIOLinkSlave::Btn_DelRowClick()
{
    Grid* g = CurrentGrid();
    const int row = g->Row();
    // Asks for confirmation, showing the row number, before deleting. Process data grids are
    // repacked afterwards so positions follow the remaining rows.
    if (!Dlg().Question(this, Str(1988) + QString::number(row)))
        return;
    GridDeleteRow(row, g);
    if (g == ACG_ProcessData_In)
        Compile_Input_Pos_Bit();
    else if (g == ACG_ProcessData_Out)
        Compile_Output_Pos_Bit();
}

// Exactly one flag is set: the one for the grid the last row was copied from.
void TFIOLinkSlave::SetCopyFlags(const Grid* source)
{
    Do_Copy_Var = source == ACG_Variable;
    Do_Copy_PD_In = source == ACG_ProcessData_In;
    Do_Copy_PD_Out = source == ACG_ProcessData_Out;
}

void TFIOLinkSlave::Btn_CopyRowClick()
{
    Grid* g = CurrentGrid();
    GridCopyRow(g, g->Row());
    SetCopyFlags(g);
}

void TFIOLinkSlave::Btn_PasteRowClick()
{
    Grid* g = CurrentGrid();
    // Tells GridPasteRow whether the last copy came from this same grid.
    const bool copiedHere = g == ACG_Variable ? Do_Copy_Var : g == ACG_ProcessData_In ? Do_Copy_PD_In : Do_Copy_PD_Out;
    GridPasteRow(g, g->Row(), copiedHere);
}

QString TFIOLinkSlave::GridHint(const Grid* grid, int ACol, int ARow) const
{
    // Hints exist only for header cells from column 1 on. hints[ACol - 1] belongs to column ACol,
    // and columns past the end of the list get none.
    if (ARow != 0 || ACol < 1)
        return {};
    const QStringList& hints = grid == ACG_Variable         ? Hint_Var
                               : grid == ACG_ProcessData_In ? Hint_ProcDataIn
                                                            : Hint_ProcDataOut;
    return ACol - 1 < hints.size() ? hints[ACol - 1] : QString();
}

void TFIOLinkSlave::KeyPress(Grid* grid, int& Key)
{
    GridEnterJump(grid, Key);
}

void TFIOLinkSlave::DoubleClickCell(Grid* grid, int ARow, int ACol)
{
    GridDblClickAutoSize(grid, ARow, ACol);
}
