/*
 * Lists the project rules' findings in four columns. Each line's table, row and column are stored
 * in data roles of column 0, so activating a line emits findingActivated from the item alone,
 * without looking the finding up again.
 */
#include "gui/iolink/FindingsList.h"

#include "core/strings/StringTable.h"

#include <QHeaderView>

namespace {

// String-table entries of the headers: severity, table, row, message.
constexpr int kHeaderTexts[] = {1880, 1881, 1882, 1883};

// The rules' own names of the tables.
int tableNameEntry(IOLinkTable table)
{
    switch (table) {
    case IOLinkTable::Variables:
        return 1853;
    case IOLinkTable::ProcessDataInput:
        return 1854;
    case IOLinkTable::ProcessDataOutput:
        break;
    }
    // ProcessDataOutput, and any value the switch does not list, end here.
    return 1855;
}

// Roles from Qt::UserRole upward, so they never collide with the text Qt shows.
constexpr int kTableRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kColumnRole = Qt::UserRole + 2;

}  // namespace

FindingsList::FindingsList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("List_Findings"));
    setColumnCount(4);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
    setColumnWidth(0, 90);
    setColumnWidth(1, 150);
    setColumnWidth(2, 50);
    // Double click or Enter on a line; the stored ints are turned back into the table enum.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        Q_EMIT findingActivated(static_cast<IOLinkTable>(item->data(0, kTableRole).toInt()),
                                item->data(0, kRowRole).toInt(), item->data(0, kColumnRole).toInt());
    });
}

void FindingsList::retranslate(const StringTable& strings)
{
    QStringList headers;
    for (int entry : kHeaderTexts)
        headers << strings.text(entry);
    setHeaderLabels(headers);
}

void FindingsList::setFindings(const QList<ProjectRules::Finding>& findings, const StringTable& strings)
{
    // The old lines are dropped first, and all new items are added in one call.
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(findings.size());
    for (const ProjectRules::Finding& f : findings) {
        auto* item = new QTreeWidgetItem(QStringList {ProjectRules::severityText(f.severity, strings),
                                                      strings.text(tableNameEntry(f.table)),
                                                      f.row > 0 ? QString::number(f.row) : QString(), f.message});
        item->setData(0, kTableRole, static_cast<int>(f.table));
        item->setData(0, kRowRole, f.row);
        item->setData(0, kColumnRole, f.column);
        // The whole message as a tooltip, for messages wider than the last column.
        item->setToolTip(3, f.message);
        items << item;
    }
    addTopLevelItems(items);
}
