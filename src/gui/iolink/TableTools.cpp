/*
 * Adds three actions to the IO-Link dialog's table menu: export the shown table to a CSV file,
 * import a CSV file into it, and fill in the next free read and write place of a variable. Each
 * handler reads the shown table and a copy of the tables from the window. It writes changes back
 * only through replaceTableUndoable, so each change is one Undo step. retranslate sets the action
 * captions from m_ctx.text and runs once at construction.
 */
#include "gui/iolink/TableTools.h"

#include "core/AppContext.h"
#include "core/iolink/AreaMap.h"
#include "core/iolink/TableCsv.h"
#include "gui/iolink/IoLinkDialog.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kExportText = 1950;
constexpr int kImportText = 1951;
constexpr int kNextFreeText = 1952;
constexpr int kCsvFilter = 1953;
constexpr int kReplaceQuestion = 1954;
constexpr int kImportRefused = 1955;
constexpr int kImportProblems = 1956;
constexpr int kExported = 1957;
constexpr int kNoFreePlace = 1958;

// The name a table's file is offered under.
QString tableFileName(IOLinkTable table)
{
    // Output breaks out of the switch so that the return after it covers that case and any other
    // value, and every path returns a name.
    switch (table) {
    case IOLinkTable::Variables:
        return QStringLiteral("variables.csv");
    case IOLinkTable::ProcessDataInput:
        return QStringLiteral("input.csv");
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    return QStringLiteral("output.csv");
}

}  // namespace

// The window is the QObject parent of this object and of the three actions, so they are deleted
// with the dialog.
TableTools::TableTools(AppContext& ctx, IoLinkDialog* window)
    : QObject(window),
      m_ctx(ctx),
      m_window(window),
      m_exportAction(new QAction(window)),
      m_importAction(new QAction(window)),
      m_nextFreeAction(new QAction(window))
{
    m_exportAction->setObjectName(QStringLiteral("Act_ExportCsv"));
    m_importAction->setObjectName(QStringLiteral("Act_ImportCsv"));
    m_nextFreeAction->setObjectName(QStringLiteral("Act_NextFreePosition"));
    m_nextFreeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(m_exportAction, &QAction::triggered, this, &TableTools::exportCsv);
    connect(m_importAction, &QAction::triggered, this, &TableTools::importCsv);
    connect(m_nextFreeAction, &QAction::triggered, this, &TableTools::fillNextFreePosition);
    // The list order is the order in which the window receives the actions.
    window->addTableActions({m_nextFreeAction, m_importAction, m_exportAction});
    retranslate();
}

void TableTools::retranslate()
{
    m_exportAction->setText(m_ctx.text(kExportText));
    m_importAction->setText(m_ctx.text(kImportText));
    m_nextFreeAction->setText(m_ctx.text(kNextFreeText));
}

void TableTools::exportCsv()
{
    const IOLinkTable table = m_window->currentTable();
    const QString path =
        dialogs().saveFileName(m_window, m_ctx.text(kExportText), Files::join(m_ctx.project.dir, tableFileName(table)),
                               m_ctx.text(kCsvFilter));
    // An empty path means the user cancelled the file dialog, and nothing is written.
    if (path.isEmpty())
        return;
    try {
        // A FileError from writing is shown with its own text, and the export message is skipped.
        Files::writeAtomic(path, exportTable(m_window->tables(), table));
    } catch (const FileError& e) {
        dialogs().error(m_window, e.text());
        return;
    }
    dialogs().information(m_window, m_ctx.text(kExported) + QDir::toNativeSeparators(path));
}

void TableTools::importCsv()
{
    const IOLinkTable table = m_window->currentTable();
    const QString path =
        dialogs().openFileName(m_window, m_ctx.text(kImportText), m_ctx.project.dir, m_ctx.text(kCsvFilter));
    if (path.isEmpty())
        return;
    QByteArray csv;
    try {
        csv = Files::readAll(path);
    } catch (const FileError& e) {
        dialogs().error(m_window, e.text());
        return;
    }
    // Answering yes to the question replaces the table's rows, and answering no appends to them.
    const CsvImportMode mode =
        dialogs().question(m_window, m_ctx.text(kReplaceQuestion)) ? CsvImportMode::Replace : CsvImportMode::Append;
    // This copy is kept unchanged so the imported rows can be compared with it afterwards.
    const IOLinkSlaveTables before = m_window->tables();
    const TableImportResult result = importTable(before, table, csv, mode, m_ctx.strings, m_window->checkLimits());
    QStringList lines;
    for (const TableImportProblem& p : result.problems)
        lines << ProjectRules::severityText(p.severity, m_ctx.strings) + QStringLiteral(": ") +
                     problemText(p, m_ctx.strings);
    const QString name = QFileInfo(path).fileName();
    // A file the import could not take leaves the table as it was; a file
    // taken with failing rows is kept, its cells marked, for mending here.
    if (rowsOf(result.tables, table) == rowsOf(before, table)) {
        // When a refused import yields no problem lines, the method returns without any message.
        if (!lines.isEmpty())
            dialogs().error(m_window,
                            m_ctx.text(kImportRefused) + name + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        return;
    }
    // Only the current table's rows are taken from the result, under the import caption as the
    // Undo step's name.
    m_window->replaceTableUndoable(table, rowsOf(result.tables, table), m_ctx.text(kImportText));
    if (!lines.isEmpty())
        dialogs().warning(m_window,
                          m_ctx.text(kImportProblems) + name + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

void TableTools::fillNextFreePosition()
{
    // Positions are filled only in the Variables table; on other tables the shortcut does nothing.
    if (m_window->currentTable() != IOLinkTable::Variables)
        return;
    // The row is one-based, checked against 1 to size below, so row 3 edits tables.variables[2].
    const int row = m_window->currentRow();
    const IOLinkSlaveCheckLimits limits = m_window->checkLimits();
    IOLinkSlaveTables tables = m_window->tables();
    const std::optional<FreePosition> place = nextFreePosition(tables, row, limits.maxByteRead, limits.maxByteWrite);
    // A missing place and a row outside the table give the same warning, and nothing is changed.
    if (!place || row < 1 || row > tables.variables.size()) {
        dialogs().warning(m_window, m_ctx.text(kNoFreePlace));
        return;
    }
    QStringList& r = tables.variables[row - 1];
    r[VarPositionRead] = QString::number(place->readPosition);
    r[VarStartBitRead] = QString::number(place->readStartBit);
    r[VarPositionWrite] = QString::number(place->writePosition);
    r[VarStartBitWrite] = QString::number(place->writeStartBit);
    // The whole Variables table is replaced so that the four edited cells form a single Undo step.
    m_window->replaceTableUndoable(IOLinkTable::Variables, tables.variables, m_ctx.text(kNextFreeText));
}
