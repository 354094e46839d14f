#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QDialog>
#include <QStringList>

class Grid;
class AppContext;
class ImageButton;
class QTabWidget;
class QWidget;

// IO-Link slave access window: the process data input and output items and
// the IO-Link variables of the project's IOLink_Slave.xml.
class IoLinkDialog : public QDialog {
    Q_OBJECT
public:
    explicit IoLinkDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();
    // Loads the project's document and shows the window modally; a document
    // that cannot be read is reported and the window is not shown.
    int editProject();
    // The loading part of editProject (tests show the window without exec()):
    // false, after the error has been shown, when the file cannot be read.
    bool loadDocument();

    // Empty state, area sizes, the file, copy flags cleared. Throws
    // FileError for a file that cannot be read (the grids stay empty).
    void prepareForShow();
    bool validate();
    void packInputPositions();
    void packOutputPositions();

    void saveAndClose();
    void insertRow();
    void deleteRow();
    void copyRow();
    void pasteRow();

    // The grid the row buttons act on.
    Grid* currentGrid() const;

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
    AppContext& m_ctx;
    // The row copied by the Copy button, for Paste in the same table.
    QStringList m_rowClipboard;
    void validateInputCell(int ACol, int ARow, QString& Value, bool& Valid);
    void validateOutputCell(int ACol, int ARow, QString& Value, bool& Valid);
    void inputCheckBoxClicked(int ACol, int ARow);
    void outputCheckBoxClicked(int ACol, int ARow);
    QString gridHint(const Grid* grid, int ACol, int ARow) const;
    void keyPress(Grid* grid, int& Key);
    void doubleClickCell(Grid* grid, int ARow, int ACol);

    Grid* makeGrid(QWidget* page, const char* name, int cols);
    void setupVariableGrid();
    void setupProcessDataGrid(Grid* g);
    static void packProcessData(Grid* g);
    static void fillLengthDefaults(Grid* g, int row);
    IOLinkSlaveTables gridTables() const;
    void setCopyFlags(const Grid* source);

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
