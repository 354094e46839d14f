#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class QLabel;
class CollapsibleGroup;

// The clickable band on top of a section: caption and expanded/collapsed
// picture; a click toggles the section.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(QWidget* parent);
    void SetCaption(const QString& text);
    QString Caption() const;
    void SetExpanded(bool expanded);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* caption_;
    bool expanded_ = true;
};

// One section of a CollapsibleGroup: a header band and a client area where
// the controls sit at fixed positions. Its height is the full height with
// the header; collapsed, only the header shows.
class CollapsibleSection : public QWidget {
    Q_OBJECT
public:
    CollapsibleSection(CollapsibleGroup* group, const char* name);

    void SetCaption(const QString& text);
    QString Caption() const;
    // The controls' parent; positions are relative to it.
    QWidget* Client() const { return client_; }
    SectionHeader* Header() const { return header_; }

    // Height when expanded, header included.
    void SetSectionHeight(int h);
    int SectionHeight() const { return sectionHeight_; }
    // Height it takes in the group now.
    int ShownHeight() const;

    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);

Q_SIGNALS:
    void LayoutChanged();

private:
    void Place();

    SectionHeader* header_;
    QWidget* client_;
    int sectionHeight_;
    bool expanded_ = true;
};

// A vertically scrolling group of collapsible sections stacked in their
// order, hidden ones left out.
class CollapsibleGroup : public QScrollArea {
    Q_OBJECT
public:
    // Height of every section header.
    static constexpr int kHeaderHeight = 28;
    // Pixels scrolled by one line (wheel, arrow of the scroll bar).
    static constexpr int kLineStep = 8;

    explicit CollapsibleGroup(QWidget* parent, const char* name);

    CollapsibleSection* AddSection(const char* name);
    const QList<CollapsibleSection*>& Sections() const { return sections_; }
    int HeaderHeight() const { return kHeaderHeight; }

    // Puts these sections first, in this order; the others follow.
    void SetOrder(const QList<CollapsibleSection*>& first);
    // Stacks the visible sections from the top and sizes the scrolled area.
    void Arrange();

    // Scrolls by one line up or down.
    void ScrollLine(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* content_;
    QList<CollapsibleSection*> sections_;
};
