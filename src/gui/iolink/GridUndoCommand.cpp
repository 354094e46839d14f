/*
 * Undo and redo hand a stored snapshot to the Restore callback; m_applied skips the redo that
 * QUndoStack::push runs at once, because the change is already in place.
 */
#include "gui/iolink/GridUndoCommand.h"

#include <utility>

GridUndoCommand::GridUndoCommand(Grid* grid, QList<QStringList> before, QList<QStringList> after, const QString& text,
                                 Restore restore)
    : QUndoCommand(text),
      m_grid(grid),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_restore(std::move(restore))
{
}

void GridUndoCommand::undo()
{
    m_restore(m_grid, m_before);
    m_applied = false;
}

void GridUndoCommand::redo()
{
    if (m_applied)
        return;
    m_restore(m_grid, m_after);
    m_applied = true;
}
