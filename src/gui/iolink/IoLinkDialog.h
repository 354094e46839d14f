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
    // Tables longer than the window are named in a warning.
    bool loadDocument();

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
    void packInputPositions();
    void packOutputPositions();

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
    void markEdited();
    // The grid the row buttons act on.
    Grid* currentGrid() const;
    void processDataCellEdited(Grid* grid, int col, int row);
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

    // Header hints of the data columns, column 1 first.
    QStringList m_variableHints;
    QStringList m_inputHints;
    QStringList m_outputHints;

    // Rows of the document beyond the grids' 512, kept as read.
    IOLinkSlaveTables m_rowsBeyondWindow;
    // Any cell changed since the document was loaded or saved.
    bool m_edited = false;

    int m_maxByteRead = 1400;
    int m_maxByteWrite = 1400;

    // The row copied by the Copy button, and the grid it came from: Paste
    // works only in that grid.
    QStringList m_rowClipboard;
    const Grid* m_copiedFrom = nullptr;
};
