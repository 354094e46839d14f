#pragma once

#include <QObject>

class AppContext;
class IoLinkDialog;
class QAction;

// The table menu's tools beyond the cell and row operations: a table to and
// from a CSV file, and the next free place of a variable. Each acts on the
// table shown and is one step of Undo; nothing is written to the project
// before OK.
class TableTools : public QObject {
    Q_OBJECT
public:
    TableTools(AppContext& ctx, IoLinkDialog* window);
    void retranslate();

private:
    void exportCsv();
    void importCsv();
    void fillNextFreePosition();

    AppContext& m_ctx;
    IoLinkDialog* m_window;
    QAction* m_exportAction;
    QAction* m_importAction;
    QAction* m_nextFreeAction;
};
