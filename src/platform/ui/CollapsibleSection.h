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
    void setCaption(const QString& text);
    QString caption() const;
    void setExpanded(bool expanded);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* m_caption;
    bool m_expanded = true;
};

// One section of a CollapsibleGroup: a header band and a client area where
// the controls sit at fixed positions. Its height is the full height with
// the header; collapsed, only the header shows.
class CollapsibleSection : public QWidget {
    Q_OBJECT
public:
    CollapsibleSection(CollapsibleGroup* group, const char* name);

    void setCaption(const QString& text);
    QString caption() const;
    // The controls' parent; positions are relative to it.
    QWidget* client() const { return m_client; }
    SectionHeader* header() const { return m_header; }

    // Height when expanded, header included.
    void setSectionHeight(int h);
    int sectionHeight() const { return m_sectionHeight; }
    // Height it takes in the group now.
    int shownHeight() const;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    void layoutChanged();

private Q_SLOTS:
    void toggleExpanded();

private:
    // The header on top, the client below it, shown only while expanded.
    void placeHeaderAndClient();

    SectionHeader* m_header;
    QWidget* m_client;
    int m_sectionHeight;
    bool m_expanded = true;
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

    CollapsibleSection* addSection(const char* name);
    const QList<CollapsibleSection*>& sections() const { return m_sections; }
    int headerHeight() const { return kHeaderHeight; }

    // Puts these sections first, in this order; the others follow.
    void setOrder(const QList<CollapsibleSection*>& first);
    // Stacks the visible sections from the top and sizes the scrolled area.
    void arrange();

    // Scrolls by one line up or down.
    void scrollLine(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* m_content;
    QList<CollapsibleSection*> m_sections;
};
