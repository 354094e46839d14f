#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

// The table control of the editors. Cells are addressed as (column, row)
// with a fixed header row 0 and a fixed row-number column 0; data cells are
// columns 1..colCount()-1 and rows 1..rowCount()-1. The number of rows and
// columns is set once; row operations shift cell contents instead.

enum class GridColumnKind {
    Text,      // edited in place with a line edit
    CheckBox,  // stores "Y" when ticked and "N" when cleared
    List,      // drop-down list that accepts only its items
    ReadOnly,  // computed by the program, never edited
};

// The cell texts of one grid (header row and row-number column included).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(int colCount, int rowCount, QObject* parent = nullptr);

    int colCount() const { return m_cols; }
    int totalRows() const { return m_rows; }
    const QString& cell(int col, int row) const { return m_cells[pos(col, row)]; }
    void setCell(int col, int row, const QString& text);
    // Replaces the data cells of rows 1.. from a list of rows, each holding
    // columns 1..; missing rows and cells become empty. One model reset.
    void setDataRows(const QList<QStringList>& rows);
    // Data cells of rows 1..rowCount()-1, columns 1..colCount()-1.
    QList<QStringList> dataRows() const;

    GridColumnKind kind(int col) const { return m_columns[static_cast<size_t>(col)].kind; }
    const QStringList& items(int col) const { return m_columns[static_cast<size_t>(col)].items; }
    void setKind(int col, GridColumnKind kind, const QStringList& items);
    void setColor(int col, const QColor& color);

    // A mark on a data cell (a failing check, a finding): its colour covers
    // the column colour and its message is the cell's tooltip.
    void setCellMark(int col, int row, const QColor& color, const QString& message);
    void clearMarks();
    QString markMessage(int col, int row) const;

    using CellValidator = std::function<void(int col, int row, QString& value, bool& valid)>;
    using HintSource = std::function<QString(int col, int row)>;
    // Runs after an edit made by the user has been put into the cell;
    // clearing `valid` takes the edit back.
    void setCellValidator(CellValidator validator) { m_cellValidator = std::move(validator); }
    // Gives the hint of a cell (row 0 for the header).
    void setHintSource(HintSource source) { m_hintSource = std::move(source); }

    // QAbstractTableModel: model rows/columns are the data rows/columns.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    // A check box was ticked or cleared by the user.
    void checkBoxClicked(int col, int row);
    // A text or list cell took an edit of the user (after the validator).
    void cellEdited(int col, int row);

private:
    struct Column {
        GridColumnKind kind = GridColumnKind::Text;
        QStringList items;
        QColor color;  // invalid: the window colour
    };
    size_t pos(int col, int row) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col);
    }
    QVariant hint(int col, int row) const;

    struct Mark {
        QColor color;
        QString message;
    };

    int m_cols;
    int m_rows;
    std::vector<QString> m_cells;
    std::vector<Column> m_columns;
    CellValidator m_cellValidator;
    HintSource m_hintSource;
    QHash<size_t, Mark> m_marks;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    static constexpr int kFixedColWidth = 40;

    // A grid with `colCount` columns (the row-number column included) and a
    // header row plus `dataRows` rows; column 0 shows the row numbers.
    Grid(QWidget* parent, const char* name, int colCount, int dataRows);

    GridModel* model() const { return m_model; }
    int colCount() const { return m_model->colCount(); }
    int rowCount() const { return m_model->totalRows(); }
    QString cell(int col, int row) const { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString& text) { m_model->setCell(col, row, text); }

    // Column set-up: kind (with the list items of a drop-down column),
    // width and cell colour (invalid: window colour).
    void setColumn(int col, GridColumnKind kind, int width, const QColor& color = {}, const QStringList& items = {});
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    // Last data column that is not hidden.
    int lastVisibleCol() const;

    // Current cell; row and column 1 when there is none.
    int col() const;
    int row() const;
    void setCurrentCell(int col, int row);

    // Whether Tab and Enter stop at a cell: a visible data cell that is not
    // computed (read-only).
    bool isStop(int col, int row) const;
    // The next (or previous) stop after (col, row), row by row, wrapping
    // from the last cell to the first; x() is the column, y() the row.
    QPoint nextStop(int col, int row, bool forward) const;
    // The smallest block (columns x, rows y) holding every selected data
    // cell; the current cell when nothing is selected.
    QRect selectedBlock() const;
    bool isCellSelected(int col, int row) const;

    // Fits a data column to its widest text (header included), no margin.
    void autoSizeColumn(int col);
    // Width of a text in the grid's font.
    int textWidth(const QString& text) const;

    using KeyHook = std::function<void(int& key)>;
    // Sees every key pressed in the grid (not in an open cell editor) and
    // the Enter that ends an edit: may change the key; Qt::Key_unknown (0)
    // swallows it.
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }

Q_SIGNALS:
    // Double click on a cell (row 0 for the header, column 0 for the row
    // numbers).
    void cellDoubleClicked(int col, int row);
    // The menu of the table is wanted at `globalPos`: a right click, the
    // menu key or Shift+F10.
    void menuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where a menu opened from the keyboard goes: the current cell.
    QPoint currentCellPoint() const;

    GridModel* m_model;
    KeyHook m_keyHook;
};
