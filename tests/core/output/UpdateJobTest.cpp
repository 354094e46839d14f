// The updater's job file Ethernet_Update.xml, byte for byte for every option,
// and `kelvan-cli job`.
#include "core/output/UpdateJob.h"
#include "cli/Commands.h"
#include "core/Conversions.h"
#include "platform/Errors.h"
#include "platform/xml/XmlDocument.h"
#include "support/CliCapture.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// One operation as the updater expects it.
QByteArray operation(const QByteArray& file, const char* start, const char* bank, bool readBack, bool css, bool toApp)
{
    // Builds the expected bytes of one operation. Only the file path, start address, bank type and
    // the three flags change between operations; each flag is written as "1" or "0" and every
    // other field is fixed text.
    return "<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
           "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address/><Ope_Port>2008</Ope_Port>"
           "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory><Ope_FileName>" +
           file + "</Ope_FileName><Ope_Start_Address>" + start +
           "</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>" + bank +
           "</Ope_Bank_Type><Ope_Read_Back>" + (readBack ? "1" : "0") + "</Ope_Read_Back><Ope_Write_CSS>" +
           (css ? "1" : "0") +
           "</Ope_Write_CSS><Ope_Address_CSS>0x07A00</Ope_Address_CSS><Ope_Command_CSS>0x02</Ope_Command_CSS>"
           "<Ope_Write_Internal_Data>0</Ope_Write_Internal_Data><Ope_WID_Address>0x07810</Ope_WID_Address>"
           "<Ope_WID_Command>0x02</Ope_WID_Command><Ope_WID_Data>0x00, 0x00, 0x00, 0x01</Ope_WID_Data>"
           "<Ope_GoToApp_After>" +
           (toApp ? "1" : "0") + "</Ope_GoToApp_After></Operation>";
}

// Wraps the operations in the job's root element. The address is pasted in raw, so the cases
// passed to it hold only text that needs no escaping.
QByteArray job(const QByteArray& ip, const QByteArray& operations)
{
    return "<Ethernet_Update><Version>1000</Version><Title>Talvex - CX40217 Ethernet Update</Title>"
           "<IP_Address_Dev>" +
           ip +
           "</IP_Address_Dev><Application_Port>10000</Application_Port><Boot_Port>2008</Boot_Port>"
           "<Boot_Port_Sec>2007</Boot_Port_Sec><Address_Protection>0x07800</Address_Protection>"
           "<Protections><Protection>0x437</Protection></Protections><Operations>" +
           operations + "</Operations></Ethernet_Update>";
}

// One row of the table: option picks which operations are written, readBack goes into every
// operation, and ip is the device address text.
struct JobCase {
    int option;
    bool readBack;
    const char* ip;
};

class JobFile : public ::testing::Test {
protected:
    // Rebuilds the golden job from the temporary folders, so the expected paths match those that
    // compose gets from dir.ctx().
    QByteArray expected(const JobCase& c) const
    {
        // The firmware image lies in the MASTER folder beside the program, while both bank files
        // lie in the project's bin folder.
        const QByteArray sim = (dir.path() + QStringLiteral("/MASTER/Sim40217.sim")).toUtf8();
        const QByteArray b1 = (project + QStringLiteral("/bin/bank1.bin")).toUtf8();
        const QByteArray b2 = (project + QStringLiteral("/bin/bank2.bin")).toUtf8();
        QByteArray ops;
        // Options 0 and 1 write the firmware first, to bank 1 with the CSS written. It goes to the
        // application afterwards only with option 1, because with option 0 the banks still follow.
        if (c.option == 0 || c.option == 1)
            ops += operation(sim, "0x8000", "1", c.readBack, true, c.option == 1);
        // Options 0 and 2 add both banks. Only bank 2 ends in the application, so option 0 gives
        // three operations and option 2 gives two, each with just the last one going to the
        // application.
        if (c.option == 0 || c.option == 2) {
            ops += operation(b1, "0x07000", "2", c.readBack, false, false);
            ops += operation(b2, "0x80000", "2", c.readBack, false, true);
        }
        return job(c.ip, ops);
    }

    // dir is declared before project so that it is constructed first; project's initializer calls
    // dir.makeProject.
    TempExeDir dir;
    QString project = dir.makeProject(QStringLiteral("Line 4"));
};

const JobCase kCases[] = {
    {0, true, "192.168.2.205"}, {0, false, "192.168.2.205"}, {1, false, "192.168.2.205"},
    {1, true, "10.0.0.1"},      {2, true, "127.0.0.1"},      {2, false, " 10.0.0.1"},
};

TEST_F(JobFile, EveryOptionByteForByte)
{
    for (const JobCase& c : kCases) {
        // The Job fields go in this order: address, option, read back, master folder, project
        // folder.
        UpdateJob::Job job {QString::fromUtf8(c.ip), c.option, c.readBack, dir.ctx().folders.master,
                            dir.ctx().project.dir};
        // The case fields are streamed after a failure to show which row broke.
        EXPECT_EQ(UpdateJob::compose(job), expected(c)) << c.option << c.readBack << c.ip;
    }
}

TEST_F(JobFile, SpotChecksOfTheOperations)
{
    // Independent of the golden text: firmware alone ends in the application,
    // configuration ends with bank 2, only the firmware writes the CSS.
    const QByteArray fw =
        UpdateJob::compose({QStringLiteral("1.2.3.4"), 1, false, dir.ctx().folders.master, dir.ctx().project.dir});
    EXPECT_EQ(fw.count("<Operation>"), 1);
    EXPECT_TRUE(fw.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    EXPECT_TRUE(fw.contains("<Ope_GoToApp_After>1</Ope_GoToApp_After>"));
    const QByteArray all =
        UpdateJob::compose({QStringLiteral("1.2.3.4"), 0, true, dir.ctx().folders.master, dir.ctx().project.dir});
    EXPECT_EQ(all.count("<Operation>"), 3);
    EXPECT_EQ(all.count("<Ope_GoToApp_After>1</Ope_GoToApp_After>"), 1);
    EXPECT_EQ(all.count("<Ope_Write_CSS>1</Ope_Write_CSS>"), 1);
    EXPECT_TRUE(all.endsWith("<Ope_GoToApp_After>1</Ope_GoToApp_After></Operation></Operations></Ethernet_Update>"));
    // Markup in the address text is escaped, never written raw.
    const QByteArray odd =
        UpdateJob::compose({QStringLiteral("1<2.&.3.4"), 2, true, dir.ctx().folders.master, dir.ctx().project.dir});
    // Both < and & are replaced by entities, so the odd address still gives well-formed XML.
    EXPECT_TRUE(odd.contains("<IP_Address_Dev>1&lt;2.&amp;.3.4</IP_Address_Dev>")) << odd.constData();
}

TEST_F(JobFile, BuildEmptiesTheDocumentFirst)
{
    XmlDocument xml;
    // Building twice into the same document must give exactly the second job alone, with nothing
    // left over from the first.
    UpdateJob::build(xml, {QStringLiteral("1.1.1.1"), 0, true, dir.ctx().folders.master, dir.ctx().project.dir});
    UpdateJob::build(xml, {QStringLiteral("2.2.2.2"), 1, false, dir.ctx().folders.master, dir.ctx().project.dir});
    EXPECT_EQ(xml.toBytes(), expected({1, false, "2.2.2.2"}));
}

// Runs the command line with the temporary program folder as its directory, so the job lands where
// the test reads it.
class JobCli : public JobFile, protected CliCapture {
protected:
    int run(const QStringList& args) { return CliCapture::run(args, dir.path()); }
};

TEST_F(JobCli, WritesTheJobBesideTheProgram)
{
    for (const JobCase& c : kCases) {
        // Deletes the previous case's output first, so a file left from an earlier row cannot pass
        // the check.
        QFile::remove(dir.file(QStringLiteral("Ethernet_Update.xml")));
        ASSERT_EQ(run({QStringLiteral("job"), project, QStringLiteral("--ip"), QString::fromUtf8(c.ip),
                       QStringLiteral("--option"), QString::number(c.option), QStringLiteral("--read-back"),
                       c.readBack ? QStringLiteral("1") : QStringLiteral("0")}),
                  0)
            << err().toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("Ethernet_Update.xml")), expected(c)) << c.option << c.ip;
    }
}

TEST_F(JobCli, WrongCalls)
{
    const QString ip = QStringLiteral("--ip");
    const QString opt = QStringLiteral("--option");
    const QString rb = QStringLiteral("--read-back");
    const QString job = QStringLiteral("job");
    // Exit code 2 marks a bad call: a three-part address, option 3, a read-back value other than 0
    // or 1, and missing --option and --read-back.
    EXPECT_EQ(run({job, project, ip, QStringLiteral("1.2.3"), opt, QStringLiteral("0"), rb, QStringLiteral("1")}), 2);
    EXPECT_EQ(run({job, project, ip, QStringLiteral("1.2.3.4"), opt, QStringLiteral("3"), rb, QStringLiteral("1")}), 2);
    EXPECT_EQ(run({job, project, ip, QStringLiteral("1.2.3.4"), opt, QStringLiteral("0"), rb, QStringLiteral("yes")}),
              2);
    EXPECT_EQ(run({job, project, ip, QStringLiteral("1.2.3.4")}), 2);
    // A project folder that does not exist fails with exit code 1 instead.
    EXPECT_EQ(run({job, dir.file(QStringLiteral("none")), ip, QStringLiteral("1.2.3.4"), opt, QStringLiteral("0"), rb,
                   QStringLiteral("1")}),
              1);
    // None of the failing calls may leave a job file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Ethernet_Update.xml"))));
}

}  // namespace
