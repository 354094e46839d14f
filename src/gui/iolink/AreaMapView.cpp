/*
 * Shows the area map of the IO-Link tables on a canvas of fixed size inside a scroll area.
 * setTables rebuilds the map and its layout from the tables and sizes the canvas to the layout.
 * The canvas has no painting of its own: the view's eventFilter paints it, answers its tooltip
 * requests and turns a left click into itemActivated, each through the layout's hit test in
 * itemAt. retranslate reloads the texts that are painted and saved, and the save button writes the
 * same map and texts to a file.
 */
#include "gui/iolink/AreaMapView.h"

#include "core/AppContext.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int kSaveButton = 1926;
constexpr int kSaveTitle = 1927;
constexpr int kSaveFilter = 1928;
constexpr int kWrongSuffix = 1929;
constexpr int kToolTip = 1930;

// Bit offset written as byte.bit: bit 13 gives "1.5" and bit 8 gives "1.0".
QString bitText(qint64 bit)
{
    return QString::number(bit / 8) + QLatin1Char('.') + QString::number(bit % 8);
}

}  // namespace

AreaMapView::AreaMapView(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_saveButton(new QPushButton(this)),
      m_scrollArea(new QScrollArea(this)),
      m_canvas(new QWidget)
{
    m_saveButton->setObjectName(QStringLiteral("Btn_SaveMap"));
    m_scrollArea->setObjectName(QStringLiteral("AreaMapScroll"));
    m_canvas->setObjectName(QStringLiteral("AreaMapCanvas"));
    m_canvas->setMouseTracking(true);
    // Paint, tooltip and mouse events of the canvas come to this view's eventFilter.
    m_canvas->installEventFilter(this);
    m_scrollArea->setWidget(m_canvas);
    // Not resizable, so the canvas keeps the size setTables gives it, and scroll bars appear when
    // the map is larger than the view.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setBackgroundRole(QPalette::Base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    connect(m_saveButton, &QPushButton::clicked, this, &AreaMapView::savePicture);
    // Texts first, then an empty map, so a paint or tooltip before the first real setTables works
    // on valid state.
    retranslate();
    setTables(IOLinkSlaveTables {});
}

void AreaMapView::setTables(const IOLinkSlaveTables& tables)
{
    m_map = buildAreaMap(tables);
    m_layout = areaMapLayout(m_map);
    m_canvas->setFixedSize(m_layout.size);
    m_canvas->update();
}

void AreaMapView::retranslate()
{
    m_texts = areaMapTexts(m_ctx.strings);
    m_saveButton->setText(m_ctx.text(kSaveButton));
    m_canvas->update();
}

const AreaItem* AreaMapView::itemAt(const QPoint& point) const
{
    // The hit test gives the item's area and its index among that area's items.
    const std::optional<std::pair<AreaKind, int>> hit = m_layout.itemAt(point);
    if (!hit)
        return nullptr;
    return &areaOf(m_map, hit->first).items[hit->second];
}

QString AreaMapView::toolTipAt(const QPoint& point) const
{
    const AreaItem* item = itemAt(point);
    if (!item)
        return {};
    // The tooltip text from the string table, filled with the item's name, its table's name, its
    // first and last bit as byte.bit, and its row as a number.
    return ProjectRules::formatMessage(m_ctx.text(kToolTip),
                                       {item->name, ProjectRules::tableName(item->table, m_ctx.strings),
                                        bitText(item->firstBit), bitText(item->lastBit())},
                                       {item->row});
}

bool AreaMapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_canvas)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_canvas);
        // Only the exposed rectangle is repainted; returning true keeps the event from the
        // canvas's own handling.
        paintAreaMap(painter, m_map, m_texts, static_cast<QPaintEvent*>(event)->rect());
        return true;
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, m_canvas);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (const AreaItem* item = itemAt(mouse->position().toPoint()))
            Q_EMIT itemActivated(item->table, item->row);
        // A left release is consumed even when no item is under it.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void AreaMapView::savePicture()
{
    const QString path =
        dialogs().saveFileName(this, m_ctx.text(kSaveTitle), m_ctx.project.dir, m_ctx.text(kSaveFilter));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        // A false return is not a throw: it is reported with the file name in the wrong-suffix
        // message.
        if (!saveAreaMap(path, m_map, m_texts))
            dialogs().error(this,
                            ProjectRules::formatMessage(m_ctx.text(kWrongSuffix), {QFileInfo(path).fileName()}, {}));
    } catch (const FileError& e) {
        dialogs().error(this, e.text());
    }
}
