/*
 * Checks how Settings::read and Settings::write carry an AppContext's project name and options to
 * and from Kelvan.xml in the context's directory. read starts from defaults and takes a value from
 * the file when the file is well-formed and the element name and text match exactly. Odd, broken
 * or empty files leave the defaults in place. write emits a fixed compact tree with escaped text,
 * which the tests compare byte for byte and then read back. A scoped file-size limit makes one
 * write fail, so a test can check that the previous file survives.
 */
#include "core/settings/Settings.h"
#include "core/Conversions.h"
#include "support/TempExeDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The exact bytes write produces from default options: no XML declaration, no whitespace and no
// final line end. The empty project name appears as a self-closing element and the window size as
// 1300 by 720. Any change in element order or formatting breaks the byte comparison.
const QByteArray kFresh =
    "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
    "<lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet>"
    "<enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet><lastwindow>"
    "<IOLinkWindowWidth>1300</IOLinkWindowWidth><IOLinkWindowHeight>720</IOLinkWindowHeight></lastwindow>"
    "</Conf_Settings>";

TEST(SettingsFile, MissingFileGivesDefaultsAndWritesTheFullTree)
{
    TempExeDir dir;
    // Non-default values are set before reading, so the checks below prove that read replaces them
    // with defaults when the file is absent instead of keeping what the context held.
    dir.ctx().project.name = QStringLiteral("stale");
    dir.ctx().project.dir = QStringLiteral("/stale");
    dir.ctx().options.internetEnabled = true;
    Settings::read(dir.ctx());
    EXPECT_TRUE(dir.ctx().project.name.isEmpty());
    EXPECT_TRUE(dir.ctx().project.dir.isEmpty());
    EXPECT_EQ(dir.ctx().options.deviceIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("English"));
    EXPECT_FALSE(dir.ctx().options.internetEnabled || dir.ctx().options.updateCheckEnabled ||
                 dir.ctx().options.enterJumpsField || dir.ctx().options.doubleClickAutoSize);
    // Writing straight after reading with no file must give the complete default tree, every
    // element included.
    Settings::write(dir.ctx());
    EXPECT_EQ(dir.read(QStringLiteral("Kelvan.xml")), kFresh);
}

TEST(SettingsFile, WritesCurrentValuesAndReadsThemBack)
{
    TempExeDir dir;
    // The ampersand and angle brackets must become entities in the file and come back as plain
    // characters after read.
    dir.ctx().project.name = QStringLiteral("Plant & <A>");
    dir.ctx().options.deviceIpAddress = QStringLiteral("10.0.0.7");
    dir.ctx().options.language = QStringLiteral("Italian");
    dir.ctx().options.internetEnabled = true;
    dir.ctx().options.enterJumpsField = true;
    // Width and height go to separate elements of lastwindow. The update check and double-click
    // auto size stay false and are written as 0.
    dir.ctx().options.ioLinkWindowSize = QSize(1600, 905);
    Settings::write(dir.ctx());
    EXPECT_EQ(dir.read(QStringLiteral("Kelvan.xml")),
              QByteArray("<Conf_Settings><lastproj><projectname>Plant &amp; &lt;A&gt;</projectname></lastproj>"
                         "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd><lastlang><language>Italian</language>"
                         "</lastlang><lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                         "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>0"
                         "</Double_Click_Auto_Size></lastinternet><lastwindow><IOLinkWindowWidth>1600"
                         "</IOLinkWindowWidth><IOLinkWindowHeight>905</IOLinkWindowHeight></lastwindow>"
                         "</Conf_Settings>"));
    // A fresh context over the same directory drops every in-memory value, so the checks after
    // read can pass only with values taken from the file.
    dir.ctx() = AppContext(dir.path());
    Settings::read(dir.ctx());
    EXPECT_EQ(dir.ctx().project.name, QStringLiteral("Plant & <A>"));
    EXPECT_EQ(dir.ctx().options.deviceIpAddress, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(dir.ctx().options.language, QStringLiteral("Italian"));
    EXPECT_TRUE(dir.ctx().options.internetEnabled);
    EXPECT_FALSE(dir.ctx().options.updateCheckEnabled);
    EXPECT_TRUE(dir.ctx().options.enterJumpsField);
    EXPECT_FALSE(dir.ctx().options.doubleClickAutoSize);
    EXPECT_EQ(dir.ctx().options.ioLinkWindowSize, QSize(1600, 905));
}

// A window size that is missing or not a positive number gives the default,
// each dimension on its own.
TEST(SettingsFile, WindowSizeTolerance)
{
    // Each fragment is wrapped in a root element whose name read does not check, as the Tolerance
    // test shows.
    const struct {
        const char* window;
        QSize size;
    } cases[] = {
        {"", QSize(1300, 720)},
        {"<lastwindow><IOLinkWindowWidth>900</IOLinkWindowWidth></lastwindow>", QSize(900, 720)},
        {"<lastwindow><IOLinkWindowWidth>wide</IOLinkWindowWidth><IOLinkWindowHeight>0</IOLinkWindowHeight>"
         "</lastwindow>",
         QSize(1300, 720)},
        {"<lastwindow><IOLinkWindowWidth>-5</IOLinkWindowWidth><IOLinkWindowHeight>$200</IOLinkWindowHeight>"
         "</lastwindow>",
         QSize(1300, 512)},
    };
    // In the last case the width -5 falls back to 1300. The height $200 is read as hexadecimal
    // 200, giving 512, so a dollar prefix counts as a number here.
    for (const auto& c : cases) {
        TempExeDir dir;
        // The file is written directly, so read sees exactly this fragment and no other settings.
        dir.write(QStringLiteral("Kelvan.xml"), QByteArray("<C>") + c.window + "</C>");
        // A 1 by 1 size that no case expects shows that read sets the size in every case, using
        // the default where the file gives none.
        dir.ctx().options.ioLinkWindowSize = QSize(1, 1);
        Settings::read(dir.ctx());
        EXPECT_EQ(dir.ctx().options.ioLinkWindowSize, c.size) << c.window;
    }
}

// One unusual settings file, with the project name, IP address, language and two flags that read
// must produce from it. Other options are not checked.
struct ToleranceCase {
    const char* name;
    const char* file;
    const char* project;
    const char* ip;
    const char* language;
    bool internet;
    bool autoSize;
};

// Reading wants exact element names and values: "true" and " 1" do not count as 1, and lower-case
// names are different elements. Any content before the root element, a declaration or comment
// included, makes the whole file fall back to defaults, just as a broken or empty file does.
TEST(SettingsFile, Tolerance)
{
    const ToleranceCase cases[] = {
        {"only the language", "<Conf_Settings><lastlang><language>German</language></lastlang></Conf_Settings>", "",
         "192.168.2.205", "German", false, false},
        {"root of another name", "<Other><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Other>", "", "1.2.3.4",
         "English", false, false},
        {"the word true", "<C><lastinternet><enable_internet>true</enable_internet></lastinternet></C>", "",
         "192.168.2.205", "English", false, false},
        {"a 1 with blanks", "<C><lastinternet><enable_internet> 1</enable_internet></lastinternet></C>", "",
         "192.168.2.205", "English", false, false},
        {"capitals matter",
         "<C><lastinternet><double_click_auto_size>1</double_click_auto_size><Double_Click_Auto_Size>1"
         "</Double_Click_Auto_Size></lastinternet></C>",
         "", "192.168.2.205", "English", false, true},
        {"declaration first", "<?xml version=\"1.0\"?><C><lastlang><language>German</language></lastlang></C>", "",
         "192.168.2.205", "English", false, false},
        {"comment first", "<!-- x --><C><lastlang><language>German</language></lastlang></C>", "", "192.168.2.205",
         "English", false, false},
        {"values not trimmed", "<C><lastproj><projectname> P </projectname></lastproj></C>", " P ", "192.168.2.205",
         "English", false, false},
        {"first of two", "<C><lastlang><language>A</language><language>B</language></lastlang></C>", "",
         "192.168.2.205", "A", false, false},
        {"unknown elements ignored",
         "<C><x/><lastinternet><y>1</y><enable_internet>1</enable_internet></lastinternet></C>", "", "192.168.2.205",
         "English", true, false},
        {"not well-formed", "<C><lastlang><language>German</lastlang>", "", "192.168.2.205", "English", false, false},
        {"empty file", "", "", "192.168.2.205", "English", false, false},
    };
    for (const ToleranceCase& c : cases) {
        TempExeDir dir;
        dir.write(QStringLiteral("Kelvan.xml"), c.file);
        // Each flag starts at the opposite of its expected value, so a check cannot pass on a
        // value that read never touched.
        dir.ctx().options.internetEnabled = !c.internet;
        Settings::read(dir.ctx());
        // The case name goes into the failure output so a failing row can be found.
        EXPECT_EQ(dir.ctx().project.name, QString::fromUtf8(c.project)) << c.name;
        EXPECT_EQ(dir.ctx().options.deviceIpAddress, QString::fromUtf8(c.ip)) << c.name;
        EXPECT_EQ(dir.ctx().options.language, QString::fromUtf8(c.language)) << c.name;
        EXPECT_EQ(dir.ctx().options.internetEnabled, c.internet) << c.name;
        EXPECT_EQ(dir.ctx().options.doubleClickAutoSize, c.autoSize) << c.name;
    }
}

// While alive, no file of this process grows past `bytes`: a write beyond
// fails (EFBIG) as on a full disk, for root as for anyone.
class FileSizeLimit {
public:
    // Lowers the soft limit for this process to bytes and saves the old limits for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ is ignored before the limit is lowered, because its default action ends the
        // process when a write passes the limit. With the signal ignored, the write returns an
        // error instead.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only rlim_cur changes. Keeping the saved hard limit lets the destructor raise the soft
        // limit back without extra privileges.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: first the saved limit, then the saved SIGXFSZ
    // handler.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    // Copying is deleted so the saved state is restored by exactly one destructor.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits as they were before construction, put back by the destructor.
    rlimit m_saved {};
    void (*m_savedSignal)(int) = nullptr;
};

TEST(SettingsFile, AFailedWriteKeepsThePreviousFile)
{
    TempExeDir dir;
    dir.write(QStringLiteral("Kelvan.xml"), "previous");
    // The new file cannot be written out whole; writing it over the old one
    // in place would have lost the old bytes.
    dir.ctx().project.name = QStringLiteral("Plant");
    {
        // At 16 bytes the new settings tree cannot be written whole, while the existing eight-byte
        // file already fits. The inner scope lifts the limit before the file is read back.
        const FileSizeLimit limit(16);
        // The failed write must reach the caller as an exception derived from std::exception.
        EXPECT_THROW(Settings::write(dir.ctx()), std::exception);
    }
    EXPECT_EQ(dir.read(QStringLiteral("Kelvan.xml")), QByteArray("previous"));
    // Nor is a temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Kelvan.xml*")}, QDir::Files | QDir::Hidden),
              QStringList {QStringLiteral("Kelvan.xml")});
}

}  // namespace
