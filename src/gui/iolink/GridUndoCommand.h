#pragma once

#include <QList>
#include <QStringList>
#include <QUndoCommand>

#include <functional>

class Grid;

// One undoable change of one table: its data rows before and after. A whole
// table is small (512 rows of at most 15 cells, shared strings), and a
// snapshot restores exactly what the change and its repacking touched.
class GridUndoCommand : public QUndoCommand {
public:
    using Restore = std::function<void(Grid* grid, const QList<QStringList>& rows)>;

    // The change has already been made: the first redo does nothing.
    GridUndoCommand(Grid* grid, QList<QStringList> before, QList<QStringList> after, const QString& text,
                    Restore restore);

    void undo() override;
    void redo() override;

private:
    Grid* m_grid;
    QList<QStringList> m_before;
    QList<QStringList> m_after;
    Restore m_restore;
    bool m_applied = true;
};
