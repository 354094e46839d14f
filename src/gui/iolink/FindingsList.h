#pragma once

#include "core/rules/ProjectRules.h"

#include <QTreeWidget>

class StringTable;

// The project rules' findings under the IO-Link tables, one a line:
// severity, table, row and message. Activating a line (double click, Enter)
// asks for its cell.
class FindingsList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FindingsList(QWidget* parent);

    void retranslate(const StringTable& strings);
    void setFindings(const QList<ProjectRules::Finding>& findings, const StringTable& strings);

Q_SIGNALS:
    // Row 0 or column 0: the finding has none.
    void findingActivated(IOLinkTable table, int row, int column);
};
