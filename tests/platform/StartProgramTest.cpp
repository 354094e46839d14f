// The main window's program runner against the test updater: no arguments,
// the job file in place, a missing file, and a program that outlives the
// (shortened) limit.
#include "platform/os/StartProgram.h"
#include "support/UpdaterFixture.h"
#include "gui/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>

#include <csignal>
#include <memory>

namespace {

class StartProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<MainWindow>(dir.path());
        saved = MainWindow::StartProgramLimitMs;
    }
    void TearDown() override
    {
        MainWindow::StartProgramLimitMs = saved;
        main.reset();
    }
    QString updater() const { return dir.file(QStringLiteral("Ethernet_Update")); }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
    int saved = 0;
};

TEST_F(StartProgram, UpdaterGetsNoArgumentsAndSeesTheJob)
{
    EXPECT_EQ(MainWindow::StartProgramLimitMs, 150000);
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("Ethernet_Update.xml"), "<Ethernet_Update><Version>1000</Version></Ethernet_Update>");
    EXPECT_TRUE(main->Start_Program(updater(), QString(), false));
    const Os::LastRun run = Os::lastStart();
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n<Ethernet_Update><Version>1000</Version></Ethernet_Update>");
}

TEST_F(StartProgram, MissingFileReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(main->Start_Program(updater(), QString(), false));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(Os::lastStart().started);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "the runner itself reports nothing";
}

TEST_F(StartProgram, LongRunnerIsLeftRunningWhenTheLimitPasses)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "60000");
    MainWindow::StartProgramLimitMs = 600;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(main->Start_Program(updater(), QString(), false));
    const qint64 ms = t.elapsed();
    const Os::LastRun run = Os::lastStart();
    EXPECT_GE(ms, 600);
    EXPECT_LT(ms, 10000);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.ended);
    ASSERT_GT(run.pid, 0);
    EXPECT_EQ(::kill(static_cast<pid_t>(run.pid), 0), 0) << "still running";
    UpdaterFixture::kill(run.pid);
}

TEST_F(StartProgram, ARunnerLeftBehindIsCollectedWhenItEnds)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "700");
    MainWindow::StartProgramLimitMs = 200;
    EXPECT_TRUE(main->Start_Program(updater(), QString(), false));
    const Os::LastRun run = Os::lastStart();
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.ended);
    // Once it has ended it leaves no finished entry behind: the pid is gone.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        QThread::msleep(10);
        gone = ::kill(static_cast<pid_t>(run.pid), 0) != 0 && errno == ESRCH;
    }
    EXPECT_TRUE(gone);
}

}  // namespace
