#pragma once

#include "iolink/IOLinkSlaveDocument.h"

#include <QDialog>
#include <QStringList>

class Grid;
class ImageButton;
class QTabWidget;
class QWidget;

// IO-Link slave access window: the process data input and output items and
// the IO-Link variables of the project's IOLink_Slave.xml.
class TFIOLinkSlave : public QDialog {
    Q_OBJECT
public:
    explicit TFIOLinkSlave(QWidget* parent = nullptr);
    void Set_Lang();
    // Loads the project's document and shows the window modally; a document
    // that cannot be read is reported and the window is not shown.
    int Execute();
    // The loading part of Execute (tests show the window without exec()):
    // false, after the error has been shown, when the file cannot be read.
    bool Prepare();

    // Empty state, area sizes, the file, copy flags cleared. Throws
    // FileError for a file that cannot be read (the grids stay empty).
    void FormShow();
    bool Controllo_dati();
    void Compile_Input_Pos_Bit();
    void Compile_Output_Pos_Bit();
    QString Get_Var_Access(const QString& text) const;

    void Btn_OKClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    // The grid the row buttons act on.
    Grid* CurrentGrid() const;

    int Max_Byte_Read = 1400;
    int Max_Byte_Write = 1400;
    QStringList Hint_Var;
    QStringList Hint_ProcDataIn;
    QStringList Hint_ProcDataOut;
    bool Do_Copy_Var = false;
    bool Do_Copy_PD_In = false;
    bool Do_Copy_PD_Out = false;

    Grid* ACG_Variable = nullptr;
    Grid* ACG_ProcessData_In = nullptr;
    Grid* ACG_ProcessData_Out = nullptr;

private:
    void ACG_ProcessData_InCellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    void ACG_ProcessData_OutCellValidate(int ACol, int ARow, QString& Value, bool& Valid);
    void ACG_ProcessData_InCheckBoxClick(int ACol, int ARow);
    void ACG_ProcessData_OutCheckBoxClick(int ACol, int ARow);
    QString GridHint(const Grid* grid, int ACol, int ARow) const;
    void KeyPress(Grid* grid, int& Key);
    void DoubleClickCell(Grid* grid, int ARow, int ACol);

    Grid* MakeGrid(QWidget* page, const char* name, int cols);
    void SetupVariableGrid();
    void SetupProcessDataGrid(Grid* g);
    static void PackProcessData(Grid* g);
    static void FillLengthDefaults(Grid* g, int row);
    IOLinkSlaveTables GridTables() const;
    void SetCopyFlags(const Grid* source);

    QTabWidget* PC_Main = nullptr;
    QTabWidget* PC_ProcessData = nullptr;
    QWidget* TS_ProcessData = nullptr;
    QWidget* TS_Variables = nullptr;
    QWidget* TS_PD_Input = nullptr;
    QWidget* TS_PD_Output = nullptr;
    ImageButton* Btn_OK = nullptr;
    ImageButton* Btn_Cancel = nullptr;
    ImageButton* Btn_DelRow = nullptr;
    ImageButton* Btn_InsRow = nullptr;
    ImageButton* Btn_CopyRow = nullptr;
    ImageButton* Btn_PasteRow = nullptr;
};
