#include "gui/iolink/GridCellOperations.h"

#include "core/Conversions.h"
#include "platform/ui/Grid.h"

#include <QRect>
#include <QStringList>

namespace GridCells {

QString copy(const Grid* table)
{
    const QRect block = table->selectedBlock();
    QStringList lines;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        QStringList cells;
        for (int c = block.left(); c <= block.right(); ++c)
            cells << table->cell(c, r);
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

PastePlan planPaste(const Grid* table, int col, int row, const QString& text)
{
    PastePlan plan;
    if (text.isEmpty())
        return plan;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One empty cell copied from a spreadsheet is a line end alone.
    if (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size() && row + i < table->rowCount(); ++i) {
        const int r = row + static_cast<int>(i);
        const QStringList values = lines[i].split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < values.size() && col + j < table->colCount(); ++j) {
            const int c = col + static_cast<int>(j);
            const GridColumnKind kind = table->model()->kind(c);
            if (kind == GridColumnKind::ReadOnly)
                continue;
            const std::optional<QString> value = cellValue(table, c, values[j]);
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
