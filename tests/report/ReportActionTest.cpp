// The main window's report action through the scripted dialogs: no project,
// the save picker, the file written and the message naming it, the errors.
#include "gui/ReportAction.h"
#include "report/ReportTestSupport.h"

#include "support/IoddTestSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

using namespace ReportTest;

namespace {

// With no project made in the temporary folder, makeReport shows only the error dialog. The file
// queued in saveFiles is never asked for, so no report appears at that path.
TEST(ReportAction, WithoutAProjectSaysSoAndAsksNothing)
{
    TempExeDir exe;
    ScopedScriptedDialogs dlg;
    dlg->saveFiles << exe.file(QStringLiteral("r.pdf"));
    QWidget parent;
    makeReport(&parent, exe.ctx());
    ASSERT_EQ(dlg->shown.size(), 1);
    EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dlg->shown[0].text, QStringLiteral("Error! Project not Valid"));
    EXPECT_FALSE(QFile::exists(exe.file(QStringLiteral("r.pdf"))));
}

// Each case gets fresh scripted dialogs. The save picker comes first, suggesting the project
// folder plus the project name with .pdf. Then an information message gives the path actually
// written. The third case shows that a bare name gets the picker's first suffix: c becomes c.pdf.
TEST(ReportAction, WritesTheChosenFileAndSaysWhere)
{
    struct Case {
        QString chosen;    // what the user picks
        QString written;   // the file that appears
        QByteArray start;  // its first bytes
    };
    TempExeDir exe;
    const QString dir = exe.makeProject(QStringLiteral("Tank"));
    copyFixture(QStringLiteral("full"), dir);
    const Case cases[] = {
        {exe.file(QStringLiteral("a.pdf")), exe.file(QStringLiteral("a.pdf")), "%PDF-"},
        {exe.file(QStringLiteral("b.html")), exe.file(QStringLiteral("b.html")), "<!DOCTYPE html>"},
        // Typed without a suffix: the picker's first type.
        {exe.file(QStringLiteral("c")), exe.file(QStringLiteral("c.pdf")), "%PDF-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ScopedScriptedDialogs dlg;
        dlg->saveFiles << c.chosen;
        makeReport(nullptr, exe.ctx());
        ASSERT_EQ(dlg->shown.size(), 2);
        EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("save"));
        EXPECT_EQ(dlg->shown[0].text, QStringLiteral("Save the commissioning report"));
        // saveSuggested holds one suggested path for each time the picker was shown, so this
        // single entry also proves the picker appeared once.
        EXPECT_EQ(dlg->saveSuggested, QStringList {dir + QStringLiteral("/Tank.pdf")});
        EXPECT_EQ(dlg->shown[1].kind, QStringLiteral("information"));
        EXPECT_EQ(dlg->shown[1].text, QStringLiteral("The commissioning report has been written to ") + c.written);
        EXPECT_TRUE(IoddTest::read(c.written).startsWith(c.start));
    }
    // Both files are left over from their loop cases. Their readable text must carry "Pump on",
    // which comes from the full fixture's documents.
    EXPECT_TRUE(htmlText(IoddTest::read(exe.file(QStringLiteral("b.html")))).contains(QStringLiteral("Pump on")));
    EXPECT_TRUE(pdfText(exe.file(QStringLiteral("a.pdf"))).contains(QStringLiteral("Pump on")));
}

TEST(ReportAction, CancelWritesNothingAndErrorsAreShown)
{
    TempExeDir exe;
    const QString dir = exe.makeProject(QStringLiteral("Tank"));
    {
        ScopedScriptedDialogs dlg;
        makeReport(nullptr, exe.ctx());
        ASSERT_EQ(dlg->shown.size(), 1);
        EXPECT_EQ(dlg->shown[0].kind, QStringLiteral("save"));
    }
    const QString txt = exe.file(QStringLiteral("r.txt"));
    const QString noFolder = exe.file(QStringLiteral("gone/r.html"));
    struct Case {
        QString chosen;
        QString message;  // the start of the error shown
    };
    // A .txt suffix gives a fixed message. A path into a missing folder gives the path and a colon
    // followed by a reason that varies, so only that prefix is compared.
    const Case cases[] = {
        {txt, txt + QStringLiteral(": a report is written as a .pdf or a .html file")},
        {noFolder, noFolder + QStringLiteral(": ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ScopedScriptedDialogs dlg;
        dlg->saveFiles << c.chosen;
        makeReport(nullptr, exe.ctx());
        ASSERT_EQ(dlg->shown.size(), 2);
        EXPECT_EQ(dlg->shown[1].kind, QStringLiteral("error"));
        EXPECT_TRUE(dlg->shown[1].text.startsWith(c.message)) << dlg->shown[1].text.toStdString();
        EXPECT_FALSE(QFile::exists(c.chosen));
    }
    // A document that is not well-formed: the parser's reason, nothing written.
    exe.write(QStringLiteral("PROJECTS/Tank/ParGen.xml"), "<Par_Gen>");
    // The picker still comes first (two dialogs in all), so the project documents are read after a
    // path is chosen. The error names the project's ParGen.xml by its full path.
    ScopedScriptedDialogs dlg;
    dlg->saveFiles << exe.file(QStringLiteral("r.pdf"));
    makeReport(nullptr, exe.ctx());
    ASSERT_EQ(dlg->shown.size(), 2);
    EXPECT_EQ(dlg->shown[1].kind, QStringLiteral("error"));
    EXPECT_TRUE(dlg->shown[1].text.startsWith(dir + QStringLiteral("/ParGen.xml: ")))
        << dlg->shown[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(exe.file(QStringLiteral("r.pdf"))));
}

}  // namespace
