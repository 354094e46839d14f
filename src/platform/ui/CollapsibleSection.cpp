#include "platform/ui/CollapsibleSection.h"

#include "platform/ui/WindowLook.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor kHeaderBand(0xE7, 0xD8, 0xD8);
constexpr int kCaptionPixels = 15;
constexpr int kArrowLeft = 8;
constexpr int kCaptionLeft = 26;

}  // namespace

SectionHeader::SectionHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Header"));
    setCursor(Qt::PointingHandCursor);
    caption_ = Look::addLabel(this, "Caption", kCaptionLeft, 0, true);
    QFont f = caption_->font();
    f.setPixelSize(kCaptionPixels);
    caption_->setFont(f);
}

void SectionHeader::setCaption(const QString& text)
{
    caption_->setText(text);
    caption_->adjustSize();
    caption_->move(kCaptionLeft, (CollapsibleGroup::kHeaderHeight - caption_->height()) / 2);
}

QString SectionHeader::caption() const
{
    return caption_->text();
}

void SectionHeader::setExpanded(bool expanded)
{
    expanded_ = expanded;
    update();
}

void SectionHeader::mouseReleaseEvent(QMouseEvent* e)
{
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
    const qreal x = kArrowLeft;
    QPolygonF arrow;
    if (expanded_)
        arrow << QPointF(x, cy - 3) << QPointF(x + 10, cy - 3) << QPointF(x + 5, cy + 3);
    else
        arrow << QPointF(x + 2, cy - 5) << QPointF(x + 8, cy) << QPointF(x + 2, cy + 5);
    g.drawPolygon(arrow);
}

CollapsibleSection::CollapsibleSection(CollapsibleGroup* group, const char* name)
    : QWidget(group->widget()), sectionHeight_(CollapsibleGroup::kHeaderHeight)
{
    setObjectName(QLatin1String(name));
    header_ = new SectionHeader(this);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    connect(header_, &SectionHeader::clicked, this, [this] { setExpanded(!expanded_); });
    place();
}

void CollapsibleSection::setCaption(const QString& text)
{
    header_->setCaption(text);
}

QString CollapsibleSection::caption() const
{
    return header_->caption();
}

void CollapsibleSection::setSectionHeight(int h)
{
    sectionHeight_ = qMax(h, CollapsibleGroup::kHeaderHeight);
    place();
    Q_EMIT layoutChanged();
}

int CollapsibleSection::shownHeight() const
{
    return expanded_ ? sectionHeight_ : CollapsibleGroup::kHeaderHeight;
}

void CollapsibleSection::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    header_->setExpanded(expanded);
    place();
    Q_EMIT layoutChanged();
}

void CollapsibleSection::place()
{
    const int w = width();
    header_->setGeometry(0, 0, w, CollapsibleGroup::kHeaderHeight);
    client_->setGeometry(0, CollapsibleGroup::kHeaderHeight, w, sectionHeight_ - CollapsibleGroup::kHeaderHeight);
    client_->setVisible(expanded_);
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
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("Content"));
    setWidget(content_);
    // The window's own background shows through (setWidget turns filling on).
    content_->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content_->installEventFilter(this);
    verticalScrollBar()->setSingleStep(kLineStep);
    // The view follows the thumb while it is dragged.
    verticalScrollBar()->setTracking(true);
}

CollapsibleSection* CollapsibleGroup::addSection(const char* name)
{
    auto* s = new CollapsibleSection(this, name);
    sections_ << s;
    connect(s, &CollapsibleSection::layoutChanged, this, &CollapsibleGroup::arrange);
    arrange();
    return s;
}

void CollapsibleGroup::setOrder(const QList<CollapsibleSection*>& first)
{
    QList<CollapsibleSection*> order = first;
    for (CollapsibleSection* s : sections_)
        if (!order.contains(s))
            order << s;
    sections_ = order;
    arrange();
}

void CollapsibleGroup::arrange()
{
    int top = 0;
    const int w = content_->width();
    for (CollapsibleSection* s : sections_) {
        if (s->isHidden())
            continue;
        s->setGeometry(0, top, w, s->shownHeight());
        s->client()->resize(w, s->client()->height());
        s->header()->resize(w, kHeaderHeight);
        top += s->shownHeight();
    }
    content_->setMinimumHeight(top);
}

void CollapsibleGroup::scrollLine(bool up)
{
    verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
}

bool CollapsibleGroup::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == content_ && e->type() == QEvent::Resize)
        arrange();
    return QScrollArea::eventFilter(watched, e);
}
