#pragma once

#include "core/iolink/AreaMap.h"
#include "render/AreaMapPainter.h"

#include <QWidget>

class AppContext;
class QPushButton;
class QScrollArea;

// The map of the read and write areas beside the IO-Link tables: a
// scrollable picture of every item, a tooltip naming the item under the
// mouse, a click that asks the window to go to the item's row, and a
// button that saves the picture as PNG or SVG.
class AreaMapView : public QWidget {
    Q_OBJECT
public:
    explicit AreaMapView(AppContext& ctx, QWidget* parent = nullptr);

    // Rebuilds the map from the tables as they stand (after every edit).
    void setTables(const IOLinkSlaveTables& tables);
    // Texts again from the string table, after a language change.
    void retranslate();

    const AreaMap& map() const { return m_map; }
    // The picture's geometry, in the coordinates of canvas().
    const AreaMapLayout& mapLayout() const { return m_layout; }
    // The widget the picture is painted on (inside the scroll area).
    QWidget* canvas() const { return m_canvas; }
    // The tooltip of the item at a point of the canvas (empty over no item).
    QString toolTipAt(const QPoint& point) const;

Q_SIGNALS:
    void itemActivated(IOLinkTable table, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void savePicture();
    const AreaItem* itemAt(const QPoint& point) const;

    AppContext& m_ctx;
    AreaMap m_map;
    AreaMapLayout m_layout;
    AreaMapTexts m_texts;
    QPushButton* m_saveButton;
    QScrollArea* m_scrollArea;
    QWidget* m_canvas;
};
