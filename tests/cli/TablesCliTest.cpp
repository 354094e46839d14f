// kelvan-cli export PROJECT_DIR TABLE FILE.csv and
// kelvan-cli import PROJECT_DIR TABLE FILE.csv [--append].
#include "cli/Commands.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Each test gets a project P whose IOLink_Slave.xml is written from tables_: one variable row and
// one input row. Results are compared as bytes with composeIOLinkSlave of the expected tables.
class TablesCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = exe_.file(QStringLiteral("P"));
        QDir().mkpath(project_);
        tables_ = emptyIOLinkSlaveTables();
        // The name and the gradient hold commas, so the export has to quote them.
        tables_.variables[0] = {"Y", "100", "Flow, total", "Read Only", "16", "0,5", "0", "1000",
                                "0", "10",  "0",           "10",        "0",  "",    "FL"};
        tables_.input[0] = {"Y", "Level", "8", "1", "0", "1000", "0", "0", "", ""};
        writeIOLinkSlave(document(), tables_);
    }

    QString document() const { return project_ + QStringLiteral("/IOLink_Slave.xml"); }
    QString csv() const { return exe_.file(QStringLiteral("t.csv")); }
    int run(const QStringList& args) { return cli_.run(args, exe_.path()); }

    TempExeDir exe_;
    CliCapture cli_;
    QString project_;
    IOLinkSlaveTables tables_;
};

// The header shared by the input and output tables. Exporting the empty output table writes only
// this line.
const QByteArray kPdHeader = "Enable,Name,Length,Gradient,Offset,UnitCode,Position,StartBit,Description,Mnemonic\n";

TEST_F(TablesCli, ExportsATableAsCsv)
{
    ASSERT_EQ(run({"export", project_, "variables", csv()}), 0) << cli_.err().toStdString();
    // Fields holding commas are quoted, the empty Description stays empty between two commas, and
    // lines end in LF.
    EXPECT_EQ(exe_.read(QStringLiteral("t.csv")),
              QByteArray("Enable,Index,Name,Access,Length,Gradient,Offset,UnitCode,DefaultValue,PositionRead,"
                         "StartBitRead,PositionWrite,StartBitWrite,Description,Mnemonic\n"
                         "Y,100,\"Flow, total\",Read Only,16,\"0,5\",0,1000,0,10,0,10,0,,FL\n"));
    // The output table has no rows, so only its header is written.
    ASSERT_EQ(run({"export", project_, "output", csv()}), 0);
    EXPECT_EQ(exe_.read(QStringLiteral("t.csv")), kPdHeader);
    EXPECT_EQ(cli_.out(), QString());
}

TEST_F(TablesCli, ImportReplacesOrAppendsAndWritesTheDocument)
{
    // Semicolons and CR LF are read as well. Only five columns are given, so the rest is filled
    // in. Enable comes out "Y", Description and Mnemonic stay empty, and Position and Start Bit
    // are packed: A takes bits 0 to 3 of octet 0, so B starts at Position 0, Start Bit 4.
    exe_.write(QStringLiteral("t.csv"), "Name;Length;Gradient;Offset;UnitCode\r\nA;4;0,5;0;1000\r\nB;4;1;0;1000\r\n");
    // Import reports its findings on stdout, which is why the failure message prints out().
    ASSERT_EQ(run({"import", project_, "input", csv()}), 0) << cli_.out().toStdString();
    IOLinkSlaveTables expected = tables_;
    expected.input[0] = {"Y", "A", "4", "0,5", "0", "1000", "0", "0", "", ""};
    expected.input[1] = {"Y", "B", "4", "1", "0", "1000", "0", "4", "", ""};
    EXPECT_EQ(exe_.read(QStringLiteral("P/IOLink_Slave.xml")), composeIOLinkSlave(expected));
    EXPECT_EQ(cli_.out(), QString());

    exe_.write(QStringLiteral("t.csv"), "Name,Length,Gradient,Offset,UnitCode\nC,8,1,0,1000\n");
    // --append may come before the project. C follows the 4 + 4 bits already used, so it starts at
    // Position 1, Start Bit 0.
    ASSERT_EQ(run({"import", "--append", project_, "input", csv()}), 0) << cli_.out().toStdString();
    expected.input[2] = {"Y", "C", "8", "1", "0", "1000", "1", "0", "", ""};
    EXPECT_EQ(exe_.read(QStringLiteral("P/IOLink_Slave.xml")), composeIOLinkSlave(expected));
}

TEST_F(TablesCli, ImportIntoAProjectWithoutTheDocumentPrintsWarningsAndSaves)
{
    QFile::remove(document());
    exe_.write(QStringLiteral("t.csv"), "Name,Length,Gradient,Offset,UnitCode,Colour\nA,8,1,0,1000,red\n");
    // Without a document, import starts from empty tables. An unknown column is only warned about,
    // the status is 0 and the document is written.
    ASSERT_EQ(run({"import", project_, "output", csv()}), 0);
    EXPECT_EQ(cli_.out(), QStringLiteral("line 1: Warning: the column \"Colour\" is not a column of this table and is "
                                         "ignored\n"));
    IOLinkSlaveTables expected = emptyIOLinkSlaveTables();
    expected.output[0] = {"Y", "A", "8", "1", "0", "1000", "0", "0", "", ""};
    EXPECT_EQ(exe_.read(QStringLiteral("P/IOLink_Slave.xml")), composeIOLinkSlave(expected));
}

TEST_F(TablesCli, AnErrorLeavesTheDocumentAsItWas)
{
    const QByteArray before = exe_.read(QStringLiteral("P/IOLink_Slave.xml"));
    exe_.write(QStringLiteral("t.csv"), "Index,Name,Access,Length\n100,A,Read Only,300\n");
    EXPECT_EQ(run({"import", project_, "variables", csv()}), 1);
    EXPECT_EQ(cli_.out(), QStringLiteral("line 2: Error row 1!! [Variables] Length must be between 1 and 256\n"));
    exe_.write(QStringLiteral("t.csv"), "Index,Name\n100,\"open\n");
    EXPECT_EQ(run({"import", project_, "variables", csv()}), 1);
    EXPECT_EQ(cli_.out(),
              QStringLiteral("line 2: Error: the quoted field that begins on this line has no closing quote\n"));
    // Neither failed import changed the document.
    EXPECT_EQ(exe_.read(QStringLiteral("P/IOLink_Slave.xml")), before);
}

TEST_F(TablesCli, WrongCallsChangeNothing)
{
    exe_.write(QStringLiteral("t.csv"), kPdHeader);
    const QByteArray before = exe_.read(QStringLiteral("P/IOLink_Slave.xml"));
    // Each call must give status 2. The calls are: an unknown or wrongly cased table name, a
    // missing or extra argument, an unknown option, a missing project, and a missing CSV.
    const QStringList calls[] = {
        {"export", project_, "inputs", csv()},
        {"export", project_, "variables"},
        {"export", project_, "variables", csv(), "extra"},
        {"import", project_, "Variables", csv()},
        {"import", project_, "input", csv(), "--replace"},
        {"import", project_, "input"},
        {"export", exe_.file(QStringLiteral("none")), "input", csv()},
        {"import", exe_.file(QStringLiteral("none")), "input", csv()},
        {"import", project_, "input", exe_.file(QStringLiteral("none.csv"))},
    };
    for (const QStringList& args : calls) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(args), 2);
        EXPECT_FALSE(cli_.err().isEmpty());
        EXPECT_EQ(cli_.out(), QString());
    }
    // The last call's stderr names the missing CSV.
    EXPECT_TRUE(cli_.err().contains(QStringLiteral("none.csv")));
    EXPECT_EQ(exe_.read(QStringLiteral("P/IOLink_Slave.xml")), before);
    // The failed calls left the CSV as it was too.
    EXPECT_EQ(exe_.read(QStringLiteral("t.csv")), kPdHeader);
}

TEST_F(TablesCli, AnExportThatCannotBeWrittenFails)
{
    // An export whose target folder does not exist gives status 1 and names the path on stderr.
    EXPECT_EQ(run({"export", project_, "input", exe_.file(QStringLiteral("no/such/t.csv"))}), 1);
    EXPECT_TRUE(cli_.err().contains(QStringLiteral("no/such/t.csv")));
}

}  // namespace
