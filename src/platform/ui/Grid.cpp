/*
 * Provides a spreadsheet-like table whose GridModel keeps every cell as text in a colCount by
 * rowCount grid, column 0 holding the row headers, row 0 the column headers and (0, 0) the corner.
 * Views see only the data cells, shifted by one: model index (r, c) is grid cell (c + 1, r + 1),
 * and every public method of the model and of Grid takes grid numbering. Each data column has a
 * kind, an optional background colour and, for lists, its items; a cell may carry a mark whose
 * colour and message override the column's colour and the tooltip. GridDelegate gives list columns
 * a combo box and draws and toggles check boxes stored as "Y" or "N". Grid ties model, delegate
 * and fixed-size headers together, paints the corner button with cell (0, 0), makes Tab skip cells
 * that cannot be typed in, and reports menus, double clicks and keys through its signals and key
 * hook.
 */
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

// ---------------------------------------------------------------------------
// GridModel
// ---------------------------------------------------------------------------

GridModel::GridModel(int colCount, int rowCount, QObject* parent)
    : QAbstractTableModel(parent),
      m_cols(colCount),
      m_rows(rowCount),
      m_cells(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount)),
      m_columns(static_cast<size_t>(colCount))
{
}

// Cells outside the grid are ignored, and text equal to what is there emits nothing, so callers
// may set cells freely without flooding the views.
void GridModel::setCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
        return;
    QString& cell = m_cells[pos(col, row)];
    if (cell == text)
        return;
    cell = text;
    // Header cells go out as header notices, data cells as data notices: cell (3, 0) is horizontal
    // section 2, cell (0, 5) vertical section 4, cell (2, 2) model index (1, 1). The corner is
    // reported as vertical section 0, which the corner button listens for.
    if (row == 0 && col > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0 && row > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (row > 0 && col > 0)
        Q_EMIT dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
    else if (m_rows > 1)  // the corner cell
        Q_EMIT headerDataChanged(Qt::Vertical, 0, 0);
}

// Row i of `rows` fills grid row i + 1 from column 1 on; missing rows or values clear their cells
// and extra ones are dropped. With 3 data columns, {{"a"}} gives row 1 "a", "", "" and every later
// row empty. The headers are not touched.
void GridModel::setDataRows(const QList<QStringList>& rows)
{
    for (int r = 1; r < m_rows; ++r) {
        const QStringList* src = r - 1 < rows.size() ? &rows[r - 1] : nullptr;
        for (int c = 1; c < m_cols; ++c)
            m_cells[pos(c, r)] = src && c - 1 < src->size() ? (*src)[c - 1] : QString();
    }
    // One change notice for the whole table keeps the current cell and the
    // selection, which a model reset would lose.
    if (m_rows > 1 && m_cols > 1)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2));
}

// The data cells only, one list per data row, each with one text per data column; the header row
// and column are left out.
QList<QStringList> GridModel::dataRows() const
{
    QList<QStringList> out;
    out.reserve(m_rows - 1);
    for (int r = 1; r < m_rows; ++r) {
        QStringList row;
        row.reserve(m_cols - 1);
        for (int c = 1; c < m_cols; ++c)
            row << m_cells[pos(c, r)];
        out << std::move(row);
    }
    return out;
}

// Takes the column in grid numbering and checks no range; neither this nor setColor emits a change
// notice.
void GridModel::setKind(int col, GridColumnKind kind, const QStringList& items)
{
    m_columns[static_cast<size_t>(col)].kind = kind;
    m_columns[static_cast<size_t>(col)].items = items;
}

void GridModel::setColor(int col, const QColor& color)
{
    m_columns[static_cast<size_t>(col)].color = color;
}

void GridModel::setCellMark(int col, int row, const QColor& color, const QString& message)
{
    if (col < 1 || col >= m_cols || row < 1 || row >= m_rows)
        return;
    // A second mark on the same cell replaces the first.
    m_marks.insert(pos(col, row), Mark {color, message});
    const QModelIndex i = index(row - 1, col - 1);
    // Only background and tooltip depend on a mark, so only those two roles are announced.
    Q_EMIT dataChanged(i, i, {Qt::BackgroundRole, Qt::ToolTipRole});
}

void GridModel::clearMarks()
{
    // Nothing marked means nothing to announce.
    if (m_marks.isEmpty())
        return;
    m_marks.clear();
    // One notice for the table: a refresh clears and sets hundreds of marks.
    Q_EMIT dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::BackgroundRole, Qt::ToolTipRole});
}

QString GridModel::markMessage(int col, int row) const
{
    if (col < 0 || col >= m_cols || row < 0 || row >= m_rows)
        return {};
    const auto it = m_marks.constFind(pos(col, row));
    return it == m_marks.constEnd() ? QString() : it->message;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children, and the header row and column are not counted.
    return parent.isValid() ? 0 : m_rows - 1;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols - 1;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // From view numbering to grid numbering.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box, not its text.
        if (kind(col) == GridColumnKind::CheckBox)
            return {};
        return cell(col, row);
    case Qt::EditRole:
        return cell(col, row);
    case Qt::BackgroundRole: {
        const auto mark = m_marks.constFind(pos(col, row));
        // A mark's colour wins over the column's; an invalid column colour gives no value, so the
        // style's own background shows.
        if (mark != m_marks.constEnd())
            return mark->color;
        const QColor& c = m_columns[static_cast<size_t>(col)].color;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ToolTipRole: {
        const auto mark = m_marks.constFind(pos(col, row));
        // The mark's message, otherwise the hint source's text for the cell.
        return mark != m_marks.constEnd() ? QVariant(mark->message) : hint(col, row);
    }
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridColumnKind columnKind = kind(col);
    // Check-box cells change only through this role: the delegate calls it on a click or Space.
    if (role == Qt::CheckStateRole) {
        if (columnKind != GridColumnKind::CheckBox)
            return false;
        // Stored as text, read back by the delegate, which takes any trimmed "y" as checked.
        setCell(col, row, value.toBool() ? QStringLiteral("Y") : QStringLiteral("N"));
        Q_EMIT checkBoxClicked(col, row);
        return true;
    }
    if (role != Qt::EditRole || columnKind == GridColumnKind::CheckBox || columnKind == GridColumnKind::ReadOnly)
        return false;
    QString text = value.toString();
    // A list cell takes only one of its column's items; anything else is refused with the cell
    // unchanged.
    if (columnKind == GridColumnKind::List && !items(col).contains(text))
        return false;
    const QString old = cell(col, row);
    // The new text is put in first, so that a validator reading the grid sees the edit in place.
    setCell(col, row, text);
    bool valid = true;
    if (m_cellValidator)
        m_cellValidator(col, row, text, valid);
    // A rejected edit puts the old text back; an accepted one equals the cell already, so setCell
    // emits no second notice. E.g. a validator clearing `valid` for "abc" leaves the old text,
    // returns false and emits no cellEdited.
    setCell(col, row, valid ? text : old);
    if (valid)
        Q_EMIT cellEdited(col, row);
    return valid;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (kind(index.column() + 1)) {
    case GridColumnKind::Text:
    case GridColumnKind::List:
        return base | Qt::ItemIsEditable;
    // Check-box cells open no editor; they toggle through the delegate's editorEvent. Read-only
    // cells can still be selected.
    case GridColumnKind::CheckBox:
    case GridColumnKind::ReadOnly:
        break;
    }
    return base;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal section s is grid cell (s + 1, 0), vertical section s is (0, s + 1); sections
    // beyond the grid give nothing.
    const int col = orientation == Qt::Horizontal ? section + 1 : 0;
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    if (col >= m_cols || row >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return cell(col, row);
    if (role == Qt::ToolTipRole)
        return hint(col, row);
    return {};
}

QVariant GridModel::hint(int col, int row) const
{
    if (m_hintSource) {
        const QString text = m_hintSource(col, row);
        // An empty hint counts as none, so the view shows no tooltip at all.
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Cell editors and painting
// ---------------------------------------------------------------------------

namespace {

// Gives list columns a combo box limited to their items and draws and toggles check-box cells;
// other kinds get the default editor and painting.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column() + 1;
        if (m_model->kind(col) == GridColumnKind::List) {
            auto* box = new QComboBox(parent);
            // Not editable, so only a listed value can be chosen, which is all setData accepts for
            // list columns.
            box->setEditable(false);
            box->addItems(m_model->items(col));
            return box;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for text not among the items, leaving the box with nothing chosen.
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Nothing chosen: the cell keeps its text.
            if (box->currentIndex() >= 0)
                model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The default painting draws the background, mark colour included, and the selection;
        // check-box cells have no display text, so only the box drawn here shows.
        QStyledItemDelegate::paint(painter, option, index);
        if (m_model->kind(index.column() + 1) != GridColumnKind::CheckBox)
            return;
        QStyleOptionButton box;
        // Drawn in the cell's centre, whatever the column's width.
        box.rect = checkRect(option);
        box.state = QStyle::State_Enabled | (checked(index) ? QStyle::State_On : QStyle::State_Off);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    }

    // A click anywhere in a check-box cell toggles it (a small target in a
    // 22-pixel row is hard to hit); Space toggles the current one.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (m_model->kind(index.column() + 1) != GridColumnKind::CheckBox)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // A release outside the cell, after dragging out, changes nothing.
            if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint()))
                return false;
            model->setData(index, !checked(index), Qt::CheckStateRole);
            return true;
        }
        // Consumed so the view does not act on a double click; the release that follows still
        // toggles as any release does.
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Only Space and Select toggle; other keys go on to the view, so arrows still move.
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            model->setData(index, !checked(index), Qt::CheckStateRole);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool checked(const QModelIndex& index) const
    {
        // Case and surrounding spaces do not matter; empty or any other text is unchecked.
        return index.data(Qt::EditRole).toString().trimmed().toUpper() == QLatin1String("Y");
    }

    static QRect checkRect(const QStyleOptionViewItem& option)
    {
        // At most 13 pixels, smaller in low rows: a 22-pixel row gives min(13, 18) = 13, a
        // 15-pixel row 11.
        const int side = qMin(13, option.rect.height() - 4);
        return QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
    }

    GridModel* m_model;
};

// A header of fixed thickness. The table gives its headers their size hint,
// clamped to their fixed width or height; working the hint out measures the
// texts of up to 200 sections, again after every change of the sections,
// for a result the clamp throws away.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        // As the table makes its own headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    // Returns the fixed size without measuring any section.
    QSize sizeHint() const override { return {Grid::kFixedColWidth, Grid::kRowHeight}; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------

Grid::Grid(QWidget* parent, const char* name, int colCount, int dataRows)
    : QTableView(parent), m_model(new GridModel(colCount, dataRows + 1, this))
{
    // The model has one row more than dataRows, for the column headers.
    setObjectName(QLatin1String(name));
    // Both headers are replaced before the model is set, so each attaches to it once.
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    // The row numbers go in before the headers see the model: one header
    // update for all of them instead of one per row.
    for (int r = 1; r <= dataRows; ++r)
        m_model->setCell(0, r, QString::number(r));
    setModel(m_model);
    // The delegate reads kinds and items from the model directly.
    setItemDelegate(new GridDelegate(m_model, this));

    QHeaderView* v = verticalHeader();
    // Rows are fixed at kRowHeight and cannot be dragged; the row-number column is kFixedColWidth
    // wide, the width colWidth(0) reports.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setMinimumSectionSize(kRowHeight);
    v->setDefaultSectionSize(kRowHeight);
    v->setFixedWidth(kFixedColWidth);
    v->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView* h = horizontalHeader();
    // Data columns can be resized by dragging their borders.
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setFixedHeight(kRowHeight);
    h->setHighlightSections(false);
    // A click on a column header must not select the column: that would
    // move the current cell, the row the row operations act on.
    h->setSectionsClickable(false);
    h->setStretchLastSection(false);
    // Fitting a column on a double click is the owner's choice (an option
    // of the program), not the header's.
    disconnect(h, &QHeaderView::sectionHandleDoubleClicked, this, &QTableView::resizeColumnToContents);
    // Double clicks on headers are reported in grid numbering: column header section 2 becomes
    // cell (3, 0), row header section 4 cell (0, 5).
    connect(h, &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { Q_EMIT cellDoubleClicked(section + 1, 0); });
    connect(v, &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { Q_EMIT cellDoubleClicked(0, section + 1); });

    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Blocks of cells, as in a spreadsheet: drag, Shift+arrows, Ctrl+click.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing any key starts editing, as in a spreadsheet; flags keep check-box and read-only cells
    // closed.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows scroll whole, so the top row is never cut; columns scroll by the pixel.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Starts on the first data cell when there is one.
    if (dataRows > 0 && colCount > 1)
        setCurrentCell(1, 1);

    // The corner cell is the header of the row-number column: it shows the
    // text of cell (0, 0).
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The table's corner button is its only direct child button; eventFilter paints it instead
        // of the button itself.
        corner->installEventFilter(this);
        // setCell reports a change of cell (0, 0) as a vertical header change, which repaints the
        // corner here.
        connect(m_model, &QAbstractItemModel::headerDataChanged, corner, [corner] { corner->update(); });
    }
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed only on the corner, so any button seen here is the corner.
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        // The corner shows cell (0, 0) as a single raised header section with centred text.
        opt.text = cell(0, 0);
        opt.textAlignment = Qt::AlignCenter;
        corner->style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        // True skips the button's own painting, which would draw over this.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::setColumn(int col, GridColumnKind kind, int width, const QColor& color, const QStringList& items)
{
    // The column is in grid numbering; width and colour are set together with the kind.
    m_model->setKind(col, kind, items);
    m_model->setColor(col, color);
    setColWidth(col, width);
}

void Grid::setColWidth(int col, int width)
{
    // Column 0 is the vertical header, whose width is fixed; grid column c is view column c - 1.
    if (col >= 1)
        setColumnWidth(col - 1, width);
}

int Grid::colWidth(int col) const
{
    // For column 0 the vertical header's fixed width.
    return col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
}

int Grid::lastVisibleCol() const
{
    // Searches from the last data column back; 0 when every data column is hidden.
    for (int c = colCount() - 1; c >= 1; --c)
        if (!isColumnHidden(c - 1))
            return c;
    return 0;
}

int Grid::col() const
{
    const QModelIndex i = currentIndex();
    // Without a current cell, the first data cell is assumed.
    return i.isValid() ? i.column() + 1 : 1;
}

int Grid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void Grid::setCurrentCell(int col, int row)
{
    const QModelIndex i = m_model->index(row - 1, col - 1);
    // A cell outside the data area gives an invalid index and changes nothing.
    if (!i.isValid())
        return;
    // The selection becomes this cell alone.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

bool Grid::isStop(int col, int row) const
{
    // A stop is a data cell that is shown and not read-only; check-box cells count as stops.
    return col >= 1 && col < colCount() && row >= 1 && row < rowCount() && !isColumnHidden(col - 1) &&
           !isRowHidden(row - 1) && m_model->kind(col) != GridColumnKind::ReadOnly;
}

// Walks in reading order: forward from the last column to the first column of the next row, and
// from the last row back to row 1; backward the other way. With 3 data columns and 2 rows, (3, 1)
// forward gives (1, 2), (3, 2) gives (1, 1), and (1, 1) backward gives (3, 2).
QPoint Grid::nextStop(int col, int row, bool forward) const
{
    const int lastCol = colCount() - 1;
    const int lastRow = rowCount() - 1;
    int c = col;
    int r = row;
    // At most one pass over the data cells; when none is a stop, or there are none, the start cell
    // comes back.
    for (int step = 0; step < lastCol * lastRow; ++step) {
        if (forward) {
            if (++c > lastCol) {
                c = 1;
                r = r >= lastRow ? 1 : r + 1;
            }
        } else if (--c < 1) {
            c = lastCol;
            r = r <= 1 ? lastRow : r - 1;
        }
        if (isStop(c, r))
            return {c, r};
    }
    return {col, row};
}

QRect Grid::selectedBlock() const
{
    // selectedIndexes lists every selected cell, so blocks picked with Ctrl+click give the
    // rectangle covering all of them.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QRect(col(), row(), 1, 1);
    // The starting bounds lie past any data cell, so the first index sets all four.
    int left = colCount();
    int top = rowCount();
    int right = 0;
    int bottom = 0;
    for (const QModelIndex& i : selected) {
        left = qMin(left, i.column() + 1);
        right = qMax(right, i.column() + 1);
        top = qMin(top, i.row() + 1);
        bottom = qMax(bottom, i.row() + 1);
    }
    // Corner points make the rectangle inclusive: cells (2, 3) and (4, 5) give left 2, top 3,
    // width 3, height 3, all in grid numbering.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool Grid::isCellSelected(int col, int row) const
{
    // Grid numbering; a cell outside the data area gives an invalid index.
    return selectionModel()->isSelected(m_model->index(row - 1, col - 1));
}

int Grid::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

void Grid::autoSizeColumn(int col)
{
    if (col < 1 || col >= colCount())
        return;
    // The header text is measured with the header's font, the cells with the table's; empty cells
    // are skipped.
    int widest = horizontalHeader()->fontMetrics().horizontalAdvance(cell(col, 0));
    const QFontMetrics fm = fontMetrics();
    for (int r = 1; r < rowCount(); ++r) {
        const QString& t = m_model->cell(col, r);
        if (!t.isEmpty())
            widest = qMax(widest, fm.horizontalAdvance(t));
    }
    // The width is exactly the widest text's advance, with no margin added.
    setColWidth(col, widest);
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    // The menu key, and Shift+F10 on keyboards without one; the window
    // system may also send a context-menu event for the key, which lands in
    // contextMenuEvent.
    if (state() != QAbstractItemView::EditingState &&
        (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
        // The menu opens at the current cell, as no pointer position belongs to a key.
        Q_EMIT menuRequested(currentCellPoint());
        event->accept();
        return;
    }
    // Keys that an open cell editor passes on (Enter) are handled when the
    // editor closes (closeEditor), not here.
    if (m_keyHook && state() != QAbstractItemView::EditingState) {
        // The hook gets the key code by reference; setting it to 0 marks the key as handled and
        // stops it here, any other value lets the original event go on to the table. The hook is
        // not called while a cell editor is open.
        int key = event->key();
        m_keyHook(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void Grid::contextMenuEvent(QContextMenuEvent* event)
{
    // Context menus raised by the keyboard open at the current cell, mouse ones at the pointer.
    if (event->reason() != QContextMenuEvent::Mouse) {
        Q_EMIT menuRequested(currentCellPoint());
        event->accept();
        return;
    }
    // A right click outside the selection acts on the cell clicked, as in a
    // spreadsheet; inside it the block stays for Copy or Clear.
    const QModelIndex i = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    // Outside the selection the clicked cell becomes current and the only one selected.
    if (i.isValid() && !selectionModel()->isSelected(i))
        setCurrentCell(i.column() + 1, i.row() + 1);
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}

QPoint Grid::currentCellPoint() const
{
    // The centre of the current cell when any of it is in view, otherwise the centre of the
    // viewport, in global coordinates.
    const QRect r = visualRect(currentIndex());
    return viewport()->mapToGlobal(r.isValid() && viewport()->rect().intersects(r) ? r.center()
                                                                                   : viewport()->rect().center());
}

QModelIndex Grid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Only Tab and Shift+Tab are changed, and only when there is a current cell; arrows and the
    // rest move as usual.
    if ((cursorAction != MoveNext && cursorAction != MovePrevious) || !current.isValid())
        return QTableView::moveCursor(cursorAction, modifiers);
    // Tab and Shift+Tab skip the computed cells; nobody types there.
    const QPoint next = nextStop(current.column() + 1, current.row() + 1, cursorAction == MoveNext);
    // nextStop works in grid numbering; the result goes back to view numbering.
    return m_model->index(next.y() - 1, next.x() - 1);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // Reported in grid numbering; the table still handles the double click afterwards, so editing
    // can start as usual.
    if (i.isValid())
        Q_EMIT cellDoubleClicked(i.column() + 1, i.row() + 1);
    QTableView::mouseDoubleClickEvent(event);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor is closed first, so the hook sees the grid out of editing.
    QTableView::closeEditor(editor, hint);
    // Enter in a cell editor ends the edit; the key then counts as pressed
    // in the grid, so that it can move on to the next cell.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_keyHook) {
        // SubmitModelCache is the hint a default editor gives for Enter, so the hook sees Return;
        // what it sets the key to is not used here.
        int key = Qt::Key_Return;
        m_keyHook(key);
    }
}
