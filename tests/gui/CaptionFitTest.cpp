// Every caption of every window fits its control in each shipped language:
// the text measured with the control's own font plus what the style puts
// around it, against the control's width and the window's edge.
#include "core/AppContext.h"
#include "gui/AboutDialog.h"
#include "gui/MainWindow.h"
#include "gui/NewProjectDialog.h"
#include "gui/OpenProjectDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/comm/CommunicationDialog.h"
#include "gui/iolink/IoLinkDialog.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "platform/ui/WindowLook.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// One caption check: need is the width in pixels the text takes with its padding, have is the
// width the control gives it, and it fails when need is above have.
struct Measured {
    QString window;
    QString control;
    QString text;
    int need = 0;
    int have = 0;
};

// Removes every '&' so mnemonic markers are not measured; a doubled "&&" loses both characters, so
// its literal ampersand is not counted either.
QString plain(const QString& text)
{
    QString t = text;
    return t.remove(QLatin1Char('&'));
}

// The controls a label must not run under: line edits, any button (check boxes included), and
// combo boxes and item views, matched by class name.
bool inputControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) || w->inherits("QComboBox") ||
           w->inherits("QAbstractItemView");
}

class CaptionFit {
public:
    explicit CaptionFit(const QString& language) : m_language(language) { }

    // Records one check per caption of each visible child. The branches are tried in order, so a
    // QCheckBox is measured as a check box and never falls through to the general button branch.
    void measure(QWidget* window)
    {
        const QString name = window->objectName();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->width() <= 0)
                continue;
            const QFontMetrics fm(w->font());
            QStyle* st = w->style();
            // Room from the control's left side to the window's right edge: in a 400 px window a
            // control at x 310 has 90 px, so a 120 px wide control there is checked against 90.
            const int edge = window->width() - w->mapTo(window, QPoint(0, 0)).x();
            if (auto* l = qobject_cast<QLabel*>(w)) {
                // Wrapping, rich-text and markup-like labels have no single-line width to compare,
                // so they are skipped.
                if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
                    l->text().startsWith(QLatin1Char('<')))
                    continue;
                const QMargins m = l->contentsMargins();
                const int need = fm.horizontalAdvance(l->text()) + m.left() + m.right() + 2 * l->margin();
                // The label is checked against its own width or the window edge, whichever is
                // smaller.
                add(name, l, l->text(), need, qMin(l->width(), edge));
                // A label may not run under the control beside it.
                for (QWidget* sibling : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (sibling != l && sibling->isVisibleTo(window) && inputControl(sibling) &&
                        QRect(l->pos(), QSize(need, l->height())).intersects(sibling->geometry()))
                        add(name, l, l->text() + QStringLiteral(" (under ") + sibling->objectName() + u')', need,
                            sibling->x() - l->x());
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                if (c->text().isEmpty())
                    continue;
                // The text plus the indicator box, the gap between box and text, and 2 px of
                // slack.
                const int need = fm.horizontalAdvance(plain(c->text())) +
                                 st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                                 st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) + 2;
                add(name, c, c->text(), need, qMin(c->width(), edge));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                if (b->text().isEmpty())
                    continue;
                const bool picture = !b->icon().isNull();
                // An ImageButton gets a fixed 7 px on each side; every other button gets the
                // style's button margin and frame width on each side. An icon adds its own width
                // and 4 px.
                const int padding = qobject_cast<ImageButton*>(b)
                                        ? 2 * (6 + 1)
                                        : 2 * (st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                               st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
                const int need =
                    fm.horizontalAdvance(plain(b->text())) + padding + (picture ? b->iconSize().width() + 4 : 0);
                add(name, b, b->text(), need, qMin(b->width(), edge));
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                // Group titles get 16 px of padding and are compared only with the box width, not
                // with the window edge.
                if (!g->title().isEmpty())
                    add(name, g, g->title(), fm.horizontalAdvance(plain(g->title())) + 16, g->width());
            } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < bar->count(); ++i) {
                    if (!bar->isTabVisible(i))
                        continue;
                    const int need = fm.horizontalAdvance(plain(bar->tabText(i))) +
                                     2 * st->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
                    add(name, bar, bar->tabText(i), need, bar->tabRect(i).width());
                }
                // The last tab's right edge shows whether the tabs as a whole overflow: tabs
                // ending at x 519 in a 500 px bar are reported as needing 519 against 500.
                const int used = bar->count() > 0 ? bar->tabRect(bar->count() - 1).right() : 0;
                if (used > bar->width())
                    add(name, bar, QStringLiteral("(all tabs)"), used, bar->width());
            } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
                // Only column headers with a model carry captions to measure.
                if (h->orientation() != Qt::Horizontal || !h->model())
                    continue;
                const int margin = 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                for (int i = 0; i < h->count(); ++i) {
                    if (h->isSectionHidden(i))
                        continue;
                    const QString t = h->model()->headerData(i, Qt::Horizontal).toString();
                    // Each visible section is measured with the header's own font against that
                    // section's current size.
                    add(name, h, t, QFontMetrics(h->font()).horizontalAdvance(t) + margin, h->sectionSize(i));
                }
            }
        }
    }

    // One line per failing check, naming the window, the control, the language, the text and both
    // widths.
    QStringList failures() const
    {
        QStringList out;
        for (const Measured& m : m_measured)
            if (m.need > m.have)
                out << QStringLiteral("%1 %2 [%3] \"%4\": needs %5 px, has %6")
                           .arg(m.window, m.control, m_language, m.text)
                           .arg(m.need)
                           .arg(m.have);
        return out;
    }
    int count() const { return static_cast<int>(m_measured.size()); }

private:
    void add(const QString& window, const QWidget* w, const QString& text, int need, int have)
    {
        m_measured.push_back({window, w->objectName(), text, need, have});
    }

    QString m_language;
    QList<Measured> m_measured;
};

// Copies every file of the source language folder into the LANGUAGE folder of the temporary
// executable folder, so the language loaded later is the shipped one.
void shipLanguages(const TempExeDir& dir)
{
    const QDir shipped(QStringLiteral(KELVAN_SOURCE_DIR "/resources/lang"));
    QDir().mkpath(dir.file(QStringLiteral("LANGUAGE")));
    for (const QString& f : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(f), dir.file(QStringLiteral("LANGUAGE/") + f));
}

// Sizes are measured only after the window is exposed; hiding it afterwards keeps each window
// measured on its own.
void showAndMeasure(CaptionFit& fit, QWidget* w)
{
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << w->objectName().toStdString();
    fit.measure(w);
    w->hide();
}

}  // namespace

TEST(CaptionFitTest, EveryCaptionFitsInEachShippedLanguage)
{
    ScopedScriptedDialogs scripted;
    QStringList all;
    // Each language gets its own executable folder, context and windows, so nothing carries over
    // from the previous language.
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Italian"), QStringLiteral("German")}) {
        TempExeDir dir;
        shipLanguages(dir);
        AppContext& ctx = dir.ctx();
        // The main window is built before the language is loaded; applyLanguage() runs only after
        // both the language and the project Plant are in place.
        MainWindow main(ctx);
        ctx.options.language = language;
        ctx.loadLanguage();
        dir.makeProject(QStringLiteral("Plant"));
        main.applyLanguage();
        CaptionFit fit(language);
        showAndMeasure(fit, &main);
        AboutDialog about(ctx, &main);
        showAndMeasure(fit, &about);
        NewProjectDialog newProject(ctx, &main);
        showAndMeasure(fit, &newProject);
        OpenProjectDialog openProject(ctx, &main);
        showAndMeasure(fit, &openProject);
        OptionsDialog options(ctx, &main);
        showAndMeasure(fit, &options);
        CommunicationDialog communication(ctx, &main);
        showAndMeasure(fit, &communication);
        IoLinkDialog ioLink(ctx, &main);
        // A failed load stops the whole test, leaving the remaining languages unmeasured.
        ASSERT_TRUE(ioLink.loadDocument());
        showAndMeasure(fit, &ioLink);
        DeviceUpdateDialog update(ctx, &main);
        showAndMeasure(fit, &update);
        const QStringList failures = fit.failures();
        // The count shows that captions were actually found, so an empty failure list does not
        // pass unnoticed.
        std::printf("%s: %d captions measured, %d do not fit\n", qPrintable(language), fit.count(),
                    static_cast<int>(failures.size()));
        all << failures;
    }
    // Failures of all three languages are gathered first, so one run lists every caption that does
    // not fit.
    EXPECT_TRUE(all.isEmpty()) << all.join(QLatin1Char('\n')).toStdString();
}
