#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

// The look shared by every window: background, font, title band, button
// band and image buttons.
namespace Look {

inline const QColor kBackground(248, 247, 237);
inline const QColor kPressed(255, 128, 0);
inline const QColor kGreyText(128, 128, 128);
constexpr int kTitleHeight = 69;
constexpr int kButtonBandHeight = 40;

// Background RGB(248, 247, 237), Verdana 11 px (or the closest font present).
void apply(QWidget* window);
QFont baseFont();

// The title band `P_Title` across the top: the software code in grey 32 px
// type (`L_SW_Code`) at 16, 8 and the bold grey description (`L_SW_Desc`) at
// 16, 42. Returns the band; the labels are found by their object names.
QWidget* addTitleBand(QWidget* window, const QString& code);
QLabel* titleCode(QWidget* window);
QLabel* titleDesc(QWidget* window);

// The button band `P_Button` across the bottom, 40 high.
QWidget* addButtonBand(QWidget* window);

// Moves a widget left, if need be, so that it ends inside its parent (the
// web address labels are longer in the fonts found here than the layout's
// places allow).
void keepInside(QWidget* w, int margin = 6);

// A label of the window's grey colour; bold when asked.
QLabel* addLabel(QWidget* parent, const char* name, int left, int top, bool bold = false);

// Our own button pictures, drawn at run time.
enum class Picture {
    Ok,
    Cancel,
    Info,
    Options,
    Close,
    New,
    Open,
    Settings,
    Table,
    Document,
    Update,
    Add,
    Remove,
    Copy,
    Paste,
    Check,
    Flag
};
QIcon icon(Picture p, int size = 24);
QPixmap logo(int w, int h);

}  // namespace Look

// A label that reports a left click: pressed and released on it.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A push button with a picture beside its caption, highlighted while the
// mouse is over it and orange while pressed.
class ImageButton : public QPushButton {
    Q_OBJECT
public:
    ImageButton(QWidget* parent, const char* name, Look::Picture picture, QRect geometry);
};
