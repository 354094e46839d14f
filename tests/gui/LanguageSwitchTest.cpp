// A language change from the options window re-labels every window at once,
// and every load starts again from English.
#include "gui/OptionsDialogFixture.h"

#include "gui/comm/CommunicationDialog.h"
#include "gui/iolink/IoLinkDialog.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "gui/NewProjectDialog.h"
#include "gui/OpenProjectDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>

#include <set>

namespace {

class LanguageSwitch : public OptionsDialogFixture {
protected:
    // Picks a language by its name on page 1 and answers Yes.
    void choose(const QString& name)
    {
        for (int s = 1; s <= 6; ++s)
            if (!get(QStringLiteral("L_Lang%1").arg(s))->isHidden() &&
                Text(QStringLiteral("L_Lang%1").arg(s)) == name) {
                dialogs_->answers = {true};
                clickSlot(s);
                return;
            }
        ADD_FAILURE() << "no slot for " << name.toStdString();
    }
    static QList<QWidget*> windows()
    {
        return {Forms.KelvaneFirmWare, Forms.New_Project, Forms.OpenConf, Forms.SoftOptions,
                Forms.ParGen,          Forms.IOLinkSlave, Forms.Boot};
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
    open();
    choose(QStringLiteral("Italian"));

    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Step_1"))->text(), QStringLiteral("Passo 1"));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Name_Conf"))->text(), QStringLiteral("Nessuna configurazione aperta "));
    EXPECT_EQ(Main<QAbstractButton>(QStringLiteral("Btn_New"))->text(), QStringLiteral("Nuova configurazione"));
    EXPECT_EQ(main(QStringLiteral("Btn_Opz"))->toolTip(), QStringLiteral("Opzioni"));

    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Opzioni software"));
    EXPECT_EQ(Text(QStringLiteral("L_Sel_Lang")), QStringLiteral("Lingua selezionata : Italian"));
    EXPECT_EQ(Get<QTabWidget>(QStringLiteral("PC_Options"))->tabText(1), QStringLiteral("Opzioni di connessione"));
    EXPECT_EQ(Get<QAbstractButton>(QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Annulla"));

    EXPECT_EQ(Forms.New_Project->windowTitle(), QStringLiteral("Crea nuova configurazione"));
    EXPECT_EQ(Forms.OpenConf->windowTitle(), QStringLiteral("Apri configurazione"));
    EXPECT_EQ(Forms.ParGen->windowTitle(), QStringLiteral("Imposta comunicazione"));
    EXPECT_EQ(Forms.IOLinkSlave->windowTitle(), QStringLiteral("Accesso slave IO-Link"));
}

// A technician who switched to a shipped translation finds no English text
// of the table left on any window.
TEST_F(LanguageSwitch, NoEnglishTextLeftOnAnyWindow)
{
    shipLanguages();
    for (const char* language : {"Italian", "German"}) {
        SCOPED_TRACE(language);
        fillDefaultStrings();
        const QStringList english = StringTable;
        LanguageName = QLatin1String(language);
        loadLanguage();
        const QStringList translated = StringTable;
        LanguageName = QStringLiteral("English");
        std::set<QString> translatedTexts(translated.begin(), translated.end());
        std::set<QString> untranslated;
        for (int i = 0; i < english.size(); ++i)
            if (english[i] != translated[i] && !translatedTexts.count(english[i]))
                untranslated.insert(english[i]);

        fillDefaultStrings();
        start();
        open();
        choose(QLatin1String(language));
        for (QWidget* window : windows())
            for (const QString& text : shownTexts(window))
                EXPECT_EQ(untranslated.count(text), 0u)
                    << window->objectName().toStdString() << " still shows \"" << text.toStdString() << "\"";
        destroyForms();
    }
}

TEST_F(LanguageSwitch, FileWithoutEntryZeroShowsBeginAgain)
{
    language(QStringLiteral("Italian"), "STR0 = \xC2\xB6Inizio\xC2\xB6\r\nSTR15 = \xC2\xB6Nuova\xC2\xB6\r\n");
    language(QStringLiteral("Partial"), "STR18 = \xC2\xB6Progetto?\xC2\xB6\r\n");
    start();
    open();
    choose(QStringLiteral("Italian"));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Inizio"));
    choose(QStringLiteral("Partial"));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Begin"))->text(), QStringLiteral("Begin"));
    EXPECT_EQ(Main<QAbstractButton>(QStringLiteral("Btn_New"))->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(uiText(18), QStringLiteral("Progetto?"));
    EXPECT_EQ(dialogs_->texts().last(), QStringLiteral("Do you want to change the Language from Italian to Partial?"));
}

// An open project keeps its name in the main window through a change.
TEST_F(LanguageSwitch, ProjectLabelsFollowTheLanguage)
{
    shipLanguages();
    start();
    dir_.makeProject(QStringLiteral("Plant7"));
    Forms.KelvaneFirmWare->retranslate();
    open();
    choose(QStringLiteral("German"));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Name_Conf"))->text(),
              QStringLiteral("Geöffnete Konfiguration des Umsetzers : "));
    EXPECT_EQ(Main<QLabel>(QStringLiteral("L_Name_Conf_L2"))->text(), QStringLiteral("Plant7"));
}

}  // namespace
