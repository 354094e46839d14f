#pragma once

#include "core/iolink/IOLinkSlaveDocument.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class Grid;
class AppContext;
class AreaMapView;
class FindingsList;
class ImageButton;
class QAction;
class TableTools;
class QMenu;
class QTabWidget;
class QUndoStack;
class QWidget;
struct IOLinkSlaveCheckLimits;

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
    // Tables longer than the window are named in a warning.
    bool loadDocument();

    // Appends actions to the menu of the tables (after a separator); their
    // shortcuts work while a table has the focus. The actions act on
    // currentTable().
    void addTableActions(const QList<QAction*>& actions);
    // The table shown (the one the row buttons and the menu act on).
    IOLinkTable currentTable() const;
    // Replaces the data rows of a table (missing rows and cells empty, rows
    // beyond 512 dropped) as one step of Undo, taken as they are: positions
    // are not repacked.
    void replaceTableUndoable(IOLinkTable table, const QList<QStringList>& rows, const QString& text);
    // The tables as edited (rows the window cannot show included): what OK
    // would write.
    IOLinkSlaveTables tables() const;
    // The current row of the table shown (1-based).
    int currentRow() const;
    // The limits the checks use: the sizes of the read and write areas.
    IOLinkSlaveCheckLimits checkLimits() const;

public Q_SLOTS:
    // Cancel, Esc and the close box: asks before unsaved edits are dropped.
    void reject() override;

private Q_SLOTS:
    // The window's checks, then the project rules; writes and closes when
    // nothing stops it.
    void saveAndClose();
    void insertRow();
    void deleteRow();
    void copyRow();
    void pasteRow();
    void copyCells();
    void pasteCells();
    void clearCells();
    void undoEdit();
    void redoEdit();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Grid* makeGrid(QWidget* page, const char* name, int cols, const QStringList& hints);
    void setupVariableColumns();
    static void setupProcessDataColumns(Grid* grid);
    // Empty state, area sizes, the file, copy source forgotten. Throws
    // FileError for a file that cannot be read (the grids stay empty).
    void prepareForShow();
    bool validate();
    // False, after telling the user, when the rules forbid the save or the
    // user declines to save over their warnings.
    bool confirmRules(const IOLinkSlaveTables& tables);
    void warnAboutRowsBeyondTheWindow();
    IOLinkSlaveTables gridTables() const;
    // The grids with the rows the window cannot show after them: what the
    // rules see and what OK writes.
    IOLinkSlaveTables allTables() const;
    // `t` with the rows the window cannot show after its own.
    IOLinkSlaveTables withRowsBeyondWindow(IOLinkSlaveTables t) const;
    // The grid the row buttons act on.
    Grid* currentGrid() const;
    Grid* gridOf(IOLinkTable table) const;
    IOLinkTable tableOf(const Grid* grid) const;
    bool isProcessData(const Grid* grid) const { return grid != m_variableGrid; }
    // Shows the tab of a grid; then the cell, when given, as current cell.
    void showGrid(Grid* grid);
    void showCell(IOLinkTable table, int row, int column);
    void processDataCellEdited(Grid* grid, int col, int row);

    void createTableMenu();
    // Ends the undo history: what the grids hold now is the saved state.
    void resetHistory();
    // Records what changed in a grid since the last step as one step of
    // Undo (nothing when nothing changed), then refreshes the findings.
    void commitEdit(Grid* grid, const QString& text = {});
    void restoreRows(Grid* grid, const QList<QStringList>& rows);
    // Runs the checks and the rules: marks their cells, fills the list.
    void refreshFindings();
    QSize rememberedSize() const;
    static void packProcessData(Grid* grid);
    static void fillLengthDefaults(Grid* grid, int row);

    AppContext& m_ctx;

    QTabWidget* m_mainTabs = nullptr;
    QTabWidget* m_processDataTabs = nullptr;
    QWidget* m_processDataPage = nullptr;
    QWidget* m_variablesPage = nullptr;
    QWidget* m_inputPage = nullptr;
    QWidget* m_outputPage = nullptr;
    Grid* m_variableGrid = nullptr;
    Grid* m_inputGrid = nullptr;
    Grid* m_outputGrid = nullptr;
    ImageButton* m_okButton = nullptr;
    ImageButton* m_cancelButton = nullptr;
    ImageButton* m_deleteRowButton = nullptr;
    ImageButton* m_insertRowButton = nullptr;
    ImageButton* m_copyRowButton = nullptr;
    ImageButton* m_pasteRowButton = nullptr;
    FindingsList* m_findingsList = nullptr;
    TableTools* m_tableTools = nullptr;
    AreaMapView* m_mapView = nullptr;

    QMenu* m_tableMenu = nullptr;
    QAction* m_insertRowAction = nullptr;
    QAction* m_deleteRowAction = nullptr;
    QAction* m_copyRowAction = nullptr;
    QAction* m_pasteRowAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;

    // One history for the three tables; its clean state is "nothing to
    // save". Each grid's rows as of the last step, to diff the next one.
    QUndoStack* m_undoStack = nullptr;
    QHash<const Grid*, QList<QStringList>> m_committed;

    // Header hints of the data columns, column 1 first.
    QStringList m_variableHints;
    QStringList m_inputHints;
    QStringList m_outputHints;

    // Rows of the document beyond the grids' 512, kept as read.
    IOLinkSlaveTables m_rowsBeyondWindow;
    int m_maxByteRead = 1400;
    int m_maxByteWrite = 1400;

    // The row copied by the Copy button, and the grid it came from: Paste
    // works only in that grid.
    QStringList m_rowClipboard;
    const Grid* m_copiedFrom = nullptr;
};
