/*
 * Builds a vertically scrolling stack of sections, each a header band that toggles it and a client
 * area holding controls at fixed positions. A click on a SectionHeader emits clicked, which its
 * section turns into toggleExpanded. setExpanded and setSectionHeight place the header and client
 * again and emit layoutChanged, which the group connects to arrange. arrange stacks the visible
 * sections in the content widget at their shown heights and sets the content's minimum height to
 * the total, so the scroll bar appears when they do not fit; a resize of the content runs arrange
 * again for the new width.
 */
#include "platform/ui/CollapsibleSection.h"

#include "platform/ui/WindowLook.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Fill colour of the whole header band, drawn under the arrow and the caption.
const QColor kHeaderBand(0xE7, 0xD8, 0xD8);
constexpr int kCaptionPixels = 15;
// The arrow is at most 10 pixels wide (8 to 18), so the caption, starting at 26, clears it with
// room to spare.
constexpr int kArrowLeft = 8;
constexpr int kCaptionLeft = 26;

}  // namespace

SectionHeader::SectionHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Header"));
    setCursor(Qt::PointingHandCursor);
    m_caption = Look::addLabel(this, "Caption", kCaptionLeft, 0, true);
    QFont f = m_caption->font();
    f.setPixelSize(kCaptionPixels);
    m_caption->setFont(f);
}

void SectionHeader::setCaption(const QString& text)
{
    m_caption->setText(text);
    m_caption->adjustSize();
    // adjustSize first, so that the height used is the text's own; with the 28-pixel header and a
    // label 18 high, the caption's top is (28 - 18) / 2 = 5.
    m_caption->move(kCaptionLeft, (CollapsibleGroup::kHeaderHeight - m_caption->height()) / 2);
}

QString SectionHeader::caption() const
{
    return m_caption->text();
}

void SectionHeader::setExpanded(bool expanded)
{
    m_expanded = expanded;
    update();
}

void SectionHeader::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a release inside the band counts, so pressing, dragging out and letting go does not
    // toggle the section.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void SectionHeader::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), kHeaderBand);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Look::kGreyText);
    // A triangle pointing down while expanded, right while collapsed.
    const qreal cy = height() / 2.0;
    // Expanded: a triangle 10 wide and 6 high, apex down at x + 5. Collapsed: 6 wide and 10 high,
    // apex right at x + 8; both are centred on the band's middle.
    const qreal x = kArrowLeft;
    QPolygonF arrow;
    if (m_expanded)
        arrow << QPointF(x, cy - 3) << QPointF(x + 10, cy - 3) << QPointF(x + 5, cy + 3);
    else
        arrow << QPointF(x + 2, cy - 5) << QPointF(x + 8, cy) << QPointF(x + 2, cy + 5);
    g.drawPolygon(arrow);
}

// m_sectionHeight starts at the header's height, so a new section shows only its band until
// setSectionHeight gives it room; it is parented to the group's content widget.
CollapsibleSection::CollapsibleSection(CollapsibleGroup* group, const char* name)
    : QWidget(group->widget()), m_sectionHeight(CollapsibleGroup::kHeaderHeight)
{
    setObjectName(QLatin1String(name));
    m_header = new SectionHeader(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    connect(m_header, &SectionHeader::clicked, this, &CollapsibleSection::toggleExpanded);
    // Sizes header and client with the width the widget has now; arrange widens both to the
    // content's width later.
    placeHeaderAndClient();
}

void CollapsibleSection::setCaption(const QString& text)
{
    m_header->setCaption(text);
}

QString CollapsibleSection::caption() const
{
    return m_header->caption();
}

void CollapsibleSection::setSectionHeight(int h)
{
    // Clamped so that the client's height is never negative: setSectionHeight(10) keeps 28, a
    // header with a client 0 pixels high.
    m_sectionHeight = qMax(h, CollapsibleGroup::kHeaderHeight);
    placeHeaderAndClient();
    Q_EMIT layoutChanged();
}

int CollapsibleSection::shownHeight() const
{
    return m_expanded ? m_sectionHeight : CollapsibleGroup::kHeaderHeight;
}

void CollapsibleSection::setExpanded(bool expanded)
{
    // Returning on no change keeps repeated calls from emitting layoutChanged and re-arranging the
    // whole group.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_header->setExpanded(expanded);
    placeHeaderAndClient();
    Q_EMIT layoutChanged();
}

void CollapsibleSection::toggleExpanded()
{
    setExpanded(!m_expanded);
}

void CollapsibleSection::placeHeaderAndClient()
{
    const int w = width();
    m_header->setGeometry(0, 0, w, CollapsibleGroup::kHeaderHeight);
    // The client sits right under the header and is m_sectionHeight - 28 high; it keeps that size
    // while collapsed and is only hidden.
    m_client->setGeometry(0, CollapsibleGroup::kHeaderHeight, w, m_sectionHeight - CollapsibleGroup::kHeaderHeight);
    m_client->setVisible(m_expanded);
    // The section's own height is what the group stacks by: full height when expanded, header
    // height when collapsed.
    resize(w, shownHeight());
}

CollapsibleGroup::CollapsibleGroup(QWidget* parent, const char* name) : QScrollArea(parent)
{
    setObjectName(QLatin1String(name));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the viewport's width; its minimum height is the
    // stack of sections, so the scroll bar appears when they do not fit.
    setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    setWidget(m_content);
    // The window's own background shows through (setWidget turns filling on).
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_content->installEventFilter(this);
    verticalScrollBar()->setSingleStep(kLineStep);
    // The view follows the thumb while it is dragged.
    verticalScrollBar()->setTracking(true);
}

CollapsibleSection* CollapsibleGroup::addSection(const char* name)
{
    // Created with the group's content widget as parent, which owns it.
    auto* s = new CollapsibleSection(this, name);
    m_sections << s;
    // Every expand, collapse or height change of this section re-stacks the whole group.
    connect(s, &CollapsibleSection::layoutChanged, this, &CollapsibleGroup::arrange);
    arrange();
    return s;
}

void CollapsibleGroup::setOrder(const QList<CollapsibleSection*>& first)
{
    // Sections missing from `first` keep their previous relative order behind it: with A, B, C,
    // setOrder({C}) gives C, A, B.
    QList<CollapsibleSection*> order = first;
    for (CollapsibleSection* s : m_sections)
        if (!order.contains(s))
            order << s;
    m_sections = order;
    arrange();
}

void CollapsibleGroup::arrange()
{
    int top = 0;
    const int w = m_content->width();
    for (CollapsibleSection* s : m_sections) {
        // A hidden section takes no space; the sections below move up to close the gap.
        if (s->isHidden())
            continue;
        s->setGeometry(0, top, w, s->shownHeight());
        // setGeometry on the section does not run placeHeaderAndClient, so the header and client
        // are widened here to the content's width, each keeping its height.
        s->client()->resize(w, s->client()->height());
        s->header()->resize(w, kHeaderHeight);
        top += s->shownHeight();
    }
    // With widgetResizable the content grows to the viewport but never below this minimum, which
    // is what brings up the scroll bar.
    m_content->setMinimumHeight(top);
}

void CollapsibleGroup::scrollLine(bool up)
{
    // Moves by the scroll bar's single step (kLineStep pixels), within its range.
    verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
}

bool CollapsibleGroup::eventFilter(QObject* watched, QEvent* e)
{
    // A change of the content's size, as when the viewport gets wider, re-stacks the sections at
    // the new width; the event still goes on to the scroll area.
    if (watched == m_content && e->type() == QEvent::Resize)
        arrange();
    return QScrollArea::eventFilter(watched, e);
}
