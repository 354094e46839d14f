// A language change from the options window re-labels every window at once,
// reaches the windows made later, and every load starts again from English.
#include "gui/OptionsDialogFixture.h"

#include "core/strings/StringTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>

#include <memory>
#include <set>

namespace {

class LanguageSwitch : public OptionsDialogFixture {
protected:
    // Picks a language by its name on page 1 and answers Yes.
    void choose(const QString& name)
    {
        for (int s = 1; s <= 6; ++s)
            if (!get(QStringLiteral("L_Lang%1").arg(s))->isHidden() &&
                text(QStringLiteral("L_Lang%1").arg(s)) == name) {
                dialogs_->answers = {true};
                clickSlot(s);
                return;
            }
        ADD_FAILURE() << "no slot for " << name.toStdString();
    }
    // The main window's button `button` opens a window; `seen` gets a look
    // at it before it is closed again.
    void throughButton(const char* button, const std::function<void(QWidget*)>& seen = {})
    {
        // Nothing by reference: on a failure the watch outlives this call.
        auto opened = std::make_shared<bool>(false);
        whenModal([opened, seen](QWidget* w) {
            *opened = true;
            if (seen)
                seen(w);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        inMain<QAbstractButton>(QLatin1String(button))->click();
        EXPECT_TRUE(*opened) << button;
    }
    // The main window creates its windows on first use: each is opened
    // through its button and closed (the editors want an open project).
    void createEveryWindow()
    {
        dir_.makeProject(QStringLiteral("Plant"));
        for (const char* button : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_IOLink_Set_Access", "Btn_CreateBin"})
            throughButton(button);
        ctx().closeProject();
    }
    QWidget* window(const char* name) const { return inMain(QLatin1String(name)); }
    QList<QWidget*> windows() const
    {
        return {main_.get(),       window("FNew_Project"), window("FOpenConf"), w_,
                window("FParGen"), window("FIOLinkSlave"), window("FBoot")};
    }
};

// Every text a window shows: title, captions, hints, tab texts, list items
// and table headers.
QStringList shownTexts(QWidget* window)
{
    QStringList out {window->windowTitle(), window->toolTip()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        out << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i) << t->tabToolTip(i);
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            QAbstractItemModel* m = v->model();
            for (int i = 0; i < m->columnCount(); ++i)
                out << m->headerData(i, Qt::Horizontal).toString()
                    << m->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString();
        }
    }
    return out;
}

TEST_F(LanguageSwitch, ItalianRelabelsTheMainWindowTheEditorsAndThisWindow)
{
    shipLanguages();
    start();
    createEveryWindow();
    open();
    choose(QStringLiteral("Italian"));

    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Step_1"))->text(), QStringLiteral("Passo 1"));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Name_Conf"))->text(), QStringLiteral("Nessuna configurazione aperta "));
    EXPECT_EQ(inMain<QAbstractButton>(QStringLiteral("Btn_New"))->text(), QStringLiteral("Nuova configurazione"));
    EXPECT_EQ(inMain(QStringLiteral("Btn_Opz"))->toolTip(), QStringLiteral("Opzioni"));

    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Opzioni software"));
    EXPECT_EQ(text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Lingua selezionata : Italiano"));
    EXPECT_EQ(get<QTabWidget>(QStringLiteral("PC_Options"))->tabText(1), QStringLiteral("Opzioni di connessione"));
    EXPECT_EQ(get<QAbstractButton>(QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Annulla"));

    EXPECT_EQ(window("FNew_Project")->windowTitle(), QStringLiteral("Crea nuova configurazione"));
    EXPECT_EQ(window("FOpenConf")->windowTitle(), QStringLiteral("Apri configurazione"));
    EXPECT_EQ(window("FParGen")->windowTitle(), QStringLiteral("Imposta comunicazione"));
    EXPECT_EQ(window("FIOLinkSlave")->windowTitle(), QStringLiteral("Accesso slave IO-Link"));
}

// A technician who switched to a shipped translation finds no English text
// of the table left on any window.
TEST_F(LanguageSwitch, NoEnglishTextLeftOnAnyWindow)
{
    shipLanguages();
    for (const char* language : {"Italian", "German"}) {
        SCOPED_TRACE(language);
        StringTable table;
        table.fillDefaults();
        const QStringList english = table.entries();
        table.load(ctx().folders.language, QLatin1String(language));
        const QStringList translated = table.entries();
        std::set<QString> translatedTexts(translated.begin(), translated.end());
        std::set<QString> untranslated;
        for (int i = 0; i < english.size(); ++i)
            if (english[i] != translated[i] && !translatedTexts.count(english[i]))
                untranslated.insert(english[i]);

        start();
        createEveryWindow();
        open();
        choose(QLatin1String(language));
        for (QWidget* window : windows())
            for (const QString& text : shownTexts(window))
                EXPECT_EQ(untranslated.count(text), 0u)
                    << window->objectName().toStdString() << " still shows \"" << text.toStdString() << "\"";
        main_.reset();
    }
}

TEST_F(LanguageSwitch, FileWithoutEntryZeroShowsBeginAgain)
{
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR15 = \xC2\xB6Nuova\xC2\xB6\r\n");
    language(QStringLiteral("Partial"), "STR18 = \xC2\xB6Progetto?\xC2\xB6\r\n");
    start();
    open();
    choose(QStringLiteral("Italian"));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
    choose(QStringLiteral("Partial"));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Begin"));
    EXPECT_EQ(inMain<QAbstractButton>(QStringLiteral("Btn_New"))->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(ctx().text(18), QStringLiteral("Progetto?"));
    EXPECT_EQ(dialogs_->texts().last(), QStringLiteral("Do you want to change the Language from Italian to Partial?"));
}

// An open project keeps its name in the main window through a change.
TEST_F(LanguageSwitch, ProjectLabelsFollowTheLanguage)
{
    shipLanguages();
    start();
    dir_.makeProject(QStringLiteral("Plant7"));
    main_->applyLanguage();
    open();
    choose(QStringLiteral("German"));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Name_Conf"))->text(),
              QStringLiteral("Geöffnete Konfiguration des Umsetzers : "));
    EXPECT_EQ(inMain<QLabel>(QStringLiteral("L_Name_Conf_L2"))->text(), QStringLiteral("Plant7"));
}

// A window the main window creates after the change comes up in the new
// language.
TEST_F(LanguageSwitch, ChangeReachesWindowsCreatedAfterwards)
{
    shipLanguages();
    start();
    throughOptionsButton([&] {
        choose(QStringLiteral("Italian"));
        press("Btn_OK");
    });
    ASSERT_EQ(ctx().options.language, QStringLiteral("Italian"));
    ASSERT_EQ(main_->findChild<QWidget*>(QStringLiteral("FNew_Project")), nullptr) << "not made yet";
    QString title;
    throughButton("Btn_New", [&](QWidget* w) { title = w->windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Crea nuova configurazione"));
    throughButton("Btn_Open", [&](QWidget* w) { title = w->windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Apri configurazione"));
}

}  // namespace
