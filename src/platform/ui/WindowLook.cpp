/*
 * Gives the program's windows a shared look. apply() sets the background and font. The band
 * helpers add named child widgets that titleCode() and titleDesc() later find again by object
 * name, so those names must stay as they are. Button pictures are painted with QPainter at run
 * time and cached by picture and size. ImageButton shows them with a fixed style sheet, and
 * ClickLabel turns a completed left click into its onClick callback.
 */
#include "platform/ui/WindowLook.h"

#include <QFontDatabase>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Look {

QFont baseFont()
{
    QFont f;
    const QStringList families = QFontDatabase::families();
    // The first family found, ignoring case, wins. If none is installed, the default QFont family
    // stays and only the 11 px size is applied.
    for (const char* name : {"Verdana", "DejaVu Sans", "Bitstream Vera Sans"}) {
        if (families.contains(QLatin1String(name), Qt::CaseInsensitive)) {
            f.setFamily(QLatin1String(name));
            break;
        }
    }
    f.setPixelSize(11);
    return f;
}

void apply(QWidget* window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kBackground);
    window->setPalette(pal);
    // Without auto-fill, a child widget does not paint its palette's Window colour, and the
    // background would not show.
    window->setAutoFillBackground(true);
    window->setFont(baseFont());
}

void keepInside(QWidget* w, int margin)
{
    const QWidget* parent = w->parentWidget();
    if (parent == nullptr)
        return;
    // Example: parent width 400 and margin 6, with w at x 300 and width 120. The overflow is 300 +
    // 120 − 394 = 26, so w moves to x 274. The widget only ever moves left and its y is kept. The
    // move stops at 0 when the widget is wider than the space.
    const int overflow = w->x() + w->width() - (parent->width() - margin);
    if (overflow > 0)
        w->move(qMax(0, w->x() - overflow), w->y());
}

// Only sets the colour, the boldness and the position. The caller sets the text and size, or calls
// adjustSize().
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kGreyText);
    l->setPalette(pal);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->move(left, top);
    return l;
}

QWidget* addTitleBand(QWidget* window, const QString& code)
{
    auto* band = new QWidget(window);
    band->setObjectName(QStringLiteral("P_Title"));
    // The band takes the window's width at the time of the call, so the window needs its final
    // size first.
    band->setGeometry(0, 0, window->width(), kTitleHeight);
    auto* codeLabel = addLabel(band, "L_SW_Code", 16, 8);
    QFont f = codeLabel->font();
    f.setPixelSize(32);
    codeLabel->setFont(f);
    codeLabel->setText(code);
    // Run after setText so the label is wide enough for the 32 px code.
    codeLabel->adjustSize();
    // Left empty here; callers fill it through titleDesc().
    addLabel(band, "L_SW_Desc", 16, 42, true);
    return band;
}

QLabel* titleCode(QWidget* window)
{
    // findChild searches all descendants and returns nullptr when no title band was added.
    return window->findChild<QLabel*>(QStringLiteral("L_SW_Code"));
}

QLabel* titleDesc(QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("L_SW_Desc"));
}

QWidget* addButtonBand(QWidget* window)
{
    auto* band = new QWidget(window);
    band->setObjectName(QStringLiteral("P_Button"));
    // Placed from the window's current height: a window 300 high gets the band at y 260.
    band->setGeometry(0, window->height() - kButtonBandHeight, window->width(), kButtonBandHeight);
    return band;
}

namespace {

QPixmap drawPicture(Picture p, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor blue(40, 90, 160), green(40, 140, 60), red(190, 40, 40), grey(90, 90, 90), orange(230, 120, 0);
    // The pen width is a tenth of the size, 2.4 px at 24. The pen is grey with round ends unless a
    // case recolours it.
    QPen pen(grey, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    const QRectF box(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
    switch (p) {
    case Picture::Ok:
    case Picture::Check:
        pen.setColor(green);
        g.setPen(pen);
        g.drawPolyline(QPolygonF({{s * 0.2, s * 0.55}, {s * 0.42, s * 0.76}, {s * 0.82, s * 0.26}}));
        break;
    case Picture::Cancel:
    case Picture::Close:
    case Picture::Remove:
        pen.setColor(red);
        g.setPen(pen);
        g.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
        g.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
        break;
    case Picture::Info:
        pen.setColor(blue);
        g.setPen(pen);
        g.drawEllipse(box);
        g.drawLine(QPointF(s * 0.5, s * 0.45), QPointF(s * 0.5, s * 0.72));
        g.drawPoint(QPointF(s * 0.5, s * 0.3));
        break;
    case Picture::Options:
    case Picture::Settings:
        pen.setColor(grey);
        g.setPen(pen);
        g.drawEllipse(QRectF(s * 0.32, s * 0.32, s * 0.36, s * 0.36));
        // Eight spokes, 45° apart. save/restore makes each rotation start from the unrotated
        // painter rather than adding up.
        for (int i = 0; i < 8; ++i) {
            g.save();
            g.translate(s / 2, s / 2);
            g.rotate(i * 45.0);
            g.drawLine(QPointF(0, s * 0.22), QPointF(0, s * 0.38));
            g.restore();
        }
        break;
    case Picture::New:
    case Picture::Add:
        pen.setColor(green);
        g.setPen(pen);
        g.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
        g.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
        break;
    case Picture::Open:
        pen.setColor(orange);
        g.setPen(pen);
        g.drawPolygon(QPolygonF({{s * 0.12, s * 0.3},
                                 {s * 0.4, s * 0.3},
                                 {s * 0.48, s * 0.4},
                                 {s * 0.88, s * 0.4},
                                 {s * 0.88, s * 0.82},
                                 {s * 0.12, s * 0.82}}));
        break;
    case Picture::Table:
        g.drawRect(box);
        g.drawLine(QPointF(s * 0.12, s * 0.38), QPointF(s * 0.88, s * 0.38));
        g.drawLine(QPointF(s * 0.12, s * 0.63), QPointF(s * 0.88, s * 0.63));
        g.drawLine(QPointF(s * 0.45, s * 0.12), QPointF(s * 0.45, s * 0.88));
        break;
    case Picture::Document:
    case Picture::Copy:
    case Picture::Paste:
        pen.setColor(blue);
        g.setPen(pen);
        g.drawRect(QRectF(s * 0.22, s * 0.12, s * 0.56, s * 0.76));
        g.drawLine(QPointF(s * 0.32, s * 0.35), QPointF(s * 0.68, s * 0.35));
        g.drawLine(QPointF(s * 0.32, s * 0.55), QPointF(s * 0.68, s * 0.55));
        break;
    case Picture::Update:
        pen.setColor(blue);
        g.setPen(pen);
        // Qt arc angles are in sixteenths of a degree. This arc starts at 30° and sweeps 300°,
        // leaving a 60° gap where the arrowhead lines are drawn.
        g.drawArc(box, 30 * 16, 300 * 16);
        g.drawLine(QPointF(s * 0.8, s * 0.2), QPointF(s * 0.82, s * 0.4));
        g.drawLine(QPointF(s * 0.82, s * 0.4), QPointF(s * 0.62, s * 0.4));
        break;
    case Picture::Flag:
        // Filled bands ignore the pen: three horizontal thirds in green, white and red.
        g.fillRect(QRectF(0, 0, s, s / 3), green);
        g.fillRect(QRectF(0, s / 3, s, s / 3), Qt::white);
        g.fillRect(QRectF(0, 2 * s / 3, s, s / 3), red);
        break;
    }
    return pm;
}

}  // namespace

QIcon icon(Picture p, int size)
{
    // Each picture is drawn once per size: the windows show the same ones on
    // many buttons. Kept to the end of the program.
    static auto* drawn = new QHash<quint32, QIcon>;
    // The picture goes in the upper 16 bits and the size in the lower 16. Example: the seventh
    // enumerator (value 6) at size 24 gives 0x60018.
    const quint32 key = (static_cast<quint32>(p) << 16) | static_cast<quint16>(size);
    auto it = drawn->constFind(key);
    if (it == drawn->constEnd())
        it = drawn->insert(key, QIcon(drawPicture(p, size)));
    return *it;
}

QPixmap logo(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(40, 90, 160));
    g.setPen(Qt::NoPen);
    // The corner radii are an eighth of the width and an eighth of the height.
    g.drawRoundedRect(QRectF(0, 0, w, h), w / 8.0, h / 8.0);
    g.setPen(QPen(kPressed, w / 12.0));
    g.drawLine(QPointF(w * 0.3, h * 0.2), QPointF(w * 0.3, h * 0.8));
    g.drawLine(QPointF(w * 0.3, h * 0.5), QPointF(w * 0.72, h * 0.2));
    g.drawLine(QPointF(w * 0.3, h * 0.5), QPointF(w * 0.72, h * 0.8));
    return pm;
}

}  // namespace Look

ImageButton::ImageButton(QWidget* parent, const char* name, Look::Picture picture, QRect geometry) : QPushButton(parent)
{
    setObjectName(QLatin1String(name));
    setGeometry(geometry);
    // The icon is 8 px shorter than the button, capped at 32. A 30-high button gets 22 px and a
    // 50-high one gets 32 px.
    const int side = qMin(geometry.height() - 8, 32);
    setIcon(Look::icon(picture, side));
    setIconSize(QSize(side, side));
    setCursor(Qt::PointingHandCursor);
    // The normal background matches Look::kBackground, and the hover border and pressed background
    // match Look::kPressed.
    setStyleSheet(QStringLiteral("QPushButton { background: rgb(248,247,237); border: 1px solid rgb(200,198,186);"
                                 " border-radius: 3px; padding: 0 6px; }"
                                 "QPushButton:hover { background: rgb(255,236,205); border-color: rgb(255,128,0); }"
                                 "QPushButton:pressed { background: rgb(255,128,0); color: white; }"
                                 "QPushButton:disabled { color: rgb(160,160,160); }"));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing outside the label cancels the click. onClick may be unset, so it is checked before
    // the call.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
    // The base handler still runs, so the default release handling is kept whether or not onClick
    // fired.
    QLabel::mouseReleaseEvent(e);
}
