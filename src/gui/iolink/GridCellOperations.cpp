#include "gui/iolink/GridCellOperations.h"

#include "core/Conversions.h"
#include "platform/ui/Grid.h"

#include <QRect>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace GridCells {

namespace {

QString quotedIfNeeded(const QString& cell)
{
    if (!cell.startsWith(QLatin1Char('"')) && !cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The quoted cell that starts at `from` (on its quote): its text and the
// position behind the closing quote; none when it is not closed right
// before a tab, a line end or the end of the text.
std::optional<std::pair<QString, qsizetype>> quotedCell(const QString& text, qsizetype from)
{
    QString cell;
    for (qsizetype i = from + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            cell += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            cell += QLatin1Char('"');
            ++i;
            continue;
        }
        if (i + 1 == text.size() || text[i + 1] == QLatin1Char('\t') || isLineEnd(text[i + 1]))
            return std::pair {cell, i + 1};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

QList<QStringList> splitCells(const QString& text)
{
    QList<QStringList> lines;
    QStringList line;
    qsizetype i = 0;
    while (i < text.size()) {
        QString cell;
        bool read = false;
        if (text[i] == QLatin1Char('"')) {
            if (auto quoted = quotedCell(text, i)) {
                cell = quoted->first;
                i = quoted->second;
                read = true;
            }
        }
        if (!read) {
            const qsizetype start = i;
            while (i < text.size() && text[i] != QLatin1Char('\t') && !isLineEnd(text[i]))
                ++i;
            cell = text.mid(start, i - start);
        }
        line << cell;
        if (i == text.size())
            break;
        if (text[i] == QLatin1Char('\t')) {
            ++i;
            if (i == text.size())
                line << QString();
            continue;
        }
        // A line end: CR-LF counts as one.
        i += (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        lines << line;
        line.clear();
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString copy(const Grid* table)
{
    const QRect block = table->selectedBlock();
    QStringList lines;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList cells;
        for (int c = block.left(); c <= block.right(); ++c)
            cells << quotedIfNeeded(table->cell(c, r));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> checkBoxValue(const QString& text)
{
    const QString t = trimLow(text).toLower();
    if (t == QLatin1String("y") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true"))
        return QStringLiteral("Y");
    if (t.isEmpty() || t == QLatin1String("n") || t == QLatin1String("no") || t == QLatin1String("0") ||
        t == QLatin1String("false"))
        return QStringLiteral("N");
    return std::nullopt;
}

namespace {

// The value a cell takes from pasted text; none when its column refuses it.
std::optional<QString> cellValue(const Grid* table, int col, const QString& text)
{
    const GridModel* model = table->model();
    switch (model->kind(col)) {
    case GridColumnKind::Text:
        return text;
    case GridColumnKind::CheckBox:
        return checkBoxValue(text);
    case GridColumnKind::List: {
        const QString wanted = trimLow(text);
        for (const QString& item : model->items(col))
            if (item.compare(wanted, Qt::CaseInsensitive) == 0)
                return item;
        return std::nullopt;
    }
    case GridColumnKind::ReadOnly:
        break;
    }
    return std::nullopt;
}

}  // namespace

PastePlan planPaste(const Grid* table, const QRect& block, const QString& text)
{
    PastePlan plan;
    const QList<QStringList> lines = splitCells(text);
    if (lines.isEmpty())
        return plan;
    qsizetype width = 0;
    for (const QStringList& values : lines)
        width = std::max(width, values.size());
    const qsizetype height = lines.size();
    const bool tiles = (block.width() > width || block.height() > height) && block.width() % width == 0 &&
                       block.height() % height == 0;
    const int rows = tiles ? block.height() : static_cast<int>(height);
    const int cols = tiles ? block.width() : static_cast<int>(width);
    for (int i = 0; i < rows && block.top() + i < table->rowCount(); ++i) {
        const int r = block.top() + i;
        const QStringList& values = lines[i % height];
        for (int j = 0; j < cols && block.left() + j < table->colCount(); ++j) {
            const int c = block.left() + j;
            // A repeated block goes only into the cells selected.
            if (j % width >= values.size() || (tiles && !table->isCellSelected(c, r)))
                continue;
            const GridColumnKind kind = table->model()->kind(c);
            if (kind == GridColumnKind::ReadOnly)
                continue;
            const std::optional<QString> value = cellValue(table, c, values[j % width]);
            if (!value) {
                ++plan.refused;
                continue;
            }
            const QString& old = table->cell(c, r);
            if (*value == old)
                continue;
            if (kind != GridColumnKind::CheckBox && !trimLow(old).isEmpty())
                plan.overwrites = true;
            plan.changes << GridCellChange {c, r, *value};
        }
    }
    return plan;
}

QList<GridCellChange> planClear(const Grid* table)
{
    QList<GridCellChange> changes;
    const QRect block = table->selectedBlock();
    const bool single = block.width() == 1 && block.height() == 1;
    for (int r = block.top(); r <= block.bottom(); ++r)
        for (int c = block.left(); c <= block.right(); ++c)
            if ((single || table->isCellSelected(c, r)) && table->model()->kind(c) == GridColumnKind::Text &&
                !table->cell(c, r).isEmpty())
                changes << GridCellChange {c, r, QString()};
    return changes;
}

void apply(Grid* table, const QList<GridCellChange>& changes)
{
    for (const GridCellChange& change : changes)
        table->setCell(change.col, change.row, change.text);
}

}  // namespace GridCells
