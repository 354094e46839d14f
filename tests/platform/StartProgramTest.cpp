// The program runner against the test updater: no arguments, the job file
// in place, a missing file, a program that outlives the (shortened) limit of
// the update window, and an owner that goes away during the wait.
#include "platform/os/StartProgram.h"
#include "gui/output/DeviceUpdateDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"
#include "support/UpdaterFixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder for the updater and scripted dialogs that record what is
// shown. The limit saved here is a static shared by every test, so tests that shorten it must not
// leak into later ones.
class StartProgram : public ::testing::Test {
protected:
    // The limit is restored after every test, so a test that sets 600 ms cannot break the 150000
    // ms check in another test, whatever the order.
    void SetUp() override { saved = DeviceUpdateDialog::updaterLimitMs; }
    void TearDown() override { DeviceUpdateDialog::updaterLimitMs = saved; }
    // In MissingFileReturnsAtOnce nothing is installed, so this path names a file that does not
    // exist.
    QString updater() const { return dir.file(QStringLiteral("Ethernet_Update")); }
    // Starts the updater with the update window's limit and lets the event
    // loop run until the wait has ended.
    bool runUpdater(Os::BackgroundProgram& run)
    {
        // A refused start returns false without any wait. Otherwise the wait may run 5000 ms past
        // the limit, so a wait that ends right at the limit still passes; with a 600 ms limit,
        // qWaitFor gives up after 5600 ms.
        if (!run.startAndWatch(updater(), QString(), DeviceUpdateDialog::updaterLimitMs))
            return false;
        EXPECT_TRUE(QTest::qWaitFor([&run] { return !run.isWaiting(); }, DeviceUpdateDialog::updaterLimitMs + 5000));
        return true;
    }

    TempExeDir dir;
    ScopedScriptedDialogs dialogs;
    int saved = 0;
};

// Signal 0 only checks that the pid exists. ESRCH means no such process, and an unreaped zombie
// still exists, so true means the process ended and was reaped.
bool pidGone(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

TEST_F(StartProgram, UpdaterGetsNoArgumentsAndSeesTheJob)
{
    // This checks the default limit, which TearDown keeps intact between tests.
    EXPECT_EQ(DeviceUpdateDialog::updaterLimitMs, 150000);
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("Ethernet_Update.xml"), "<Ethernet_Update><Version>1000</Version></Ethernet_Update>");
    Os::BackgroundProgram run;
    EXPECT_TRUE(runUpdater(run));
    EXPECT_TRUE(run.hasStarted());
    EXPECT_TRUE(run.hasEnded());
    EXPECT_EQ(run.exitCode(), 0);
    // The expected record pairs an argument count of 0 with the job file's exact text. That shows
    // the updater got no arguments and read the job from its own folder.
    EXPECT_EQ(UpdaterFixture::record(dir.path()), "args=0\n<Ethernet_Update><Version>1000</Version></Ethernet_Update>");
}

TEST_F(StartProgram, MissingFileReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    Os::BackgroundProgram run;
    EXPECT_FALSE(runUpdater(run));
    // Under 2000 ms shows the failed start did no waiting at all.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(run.hasStarted());
    EXPECT_FALSE(run.isWaiting());
    // Reporting a failed start is left to the caller; the runner shows no dialog.
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "the runner itself reports nothing";
}

TEST_F(StartProgram, LongRunnerIsLeftRunningWhenTheLimitPasses)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "60000");
    // The program sleeps for 60000 ms and the limit is 600 ms. An elapsed time of at least 600 ms
    // but under 10000 ms proves the wait ended at the limit, not at the program's end.
    DeviceUpdateDialog::updaterLimitMs = 600;
    QElapsedTimer t;
    t.start();
    Os::BackgroundProgram run;
    EXPECT_TRUE(runUpdater(run));
    const qint64 ms = t.elapsed();
    EXPECT_GE(ms, 600);
    EXPECT_LT(ms, 10000);
    EXPECT_TRUE(run.hasStarted());
    EXPECT_FALSE(run.hasEnded());
    ASSERT_GT(run.pid(), 0);
    EXPECT_EQ(::kill(static_cast<pid_t>(run.pid()), 0), 0) << "still running";
    // The program is ended here so it does not outlive the test.
    UpdaterFixture::kill(run.pid());
}

TEST_F(StartProgram, ARunnerLeftBehindIsCollectedWhenItEnds)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "700");
    // The wait ends at about 200 ms and the program about 500 ms later. The loop then polls for up
    // to 500 × 10 ms = 5 s until the pid has been reaped.
    DeviceUpdateDialog::updaterLimitMs = 200;
    Os::BackgroundProgram run;
    EXPECT_TRUE(runUpdater(run));
    ASSERT_TRUE(run.hasStarted());
    EXPECT_FALSE(run.hasEnded());
    // Once it has ended it leaves no finished entry behind: the pid is gone.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        QThread::msleep(10);
        gone = pidGone(run.pid());
    }
    EXPECT_TRUE(gone);
}

TEST_F(StartProgram, StartReturnsAtOnceAndTheEventLoopRunsDuringTheWait)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    // Long against the start's limit below, so that a loaded machine passes.
    dir.write(QStringLiteral("updater_sleep_ms"), "2500");
    Os::BackgroundProgram run;
    int ticksWhileWaiting = 0;
    QTimer ticker;
    // Ticks count only while the wait is on. At 50 ms over about 2500 ms that gives around 50, so
    // at least 20 shows the event loop kept running during the wait.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileWaiting += run.isWaiting() ? 1 : 0; });
    ticker.start(50);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(run.startAndWatch(updater(), QString(), DeviceUpdateDialog::updaterLimitMs));
    EXPECT_LT(t.elapsed(), 1000) << "the start does not wait for the end";
    EXPECT_TRUE(run.isWaiting());
    // A second start while the first is waited for is refused.
    EXPECT_FALSE(run.startAndWatch(updater(), QString(), DeviceUpdateDialog::updaterLimitMs));
    EXPECT_TRUE(QTest::qWaitFor([&run] { return !run.isWaiting(); }, 10000));
    EXPECT_TRUE(run.hasEnded());
    EXPECT_GE(t.elapsed(), 2500);
    EXPECT_GE(ticksWhileWaiting, 20);
}

TEST_F(StartProgram, OwnerGoingAwayDuringTheWaitEndsTheProgram)
{
    ASSERT_TRUE(UpdaterFixture::install(dir.path()));
    dir.write(QStringLiteral("updater_sleep_ms"), "60000");
    // The runner is held by pointer so that reset() can destroy it in the middle of the wait.
    auto run = std::make_unique<Os::BackgroundProgram>();
    ASSERT_TRUE(run->startAndWatch(updater(), QString(), DeviceUpdateDialog::updaterLimitMs));
    const qint64 pid = run->pid();
    ASSERT_GT(pid, 0);
    // The program is expected to lead its own process group, with the group id equal to its pid.
    EXPECT_EQ(::getpgid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid)) << "a process group of its own";
    // This gives the program time to start before its owner is destroyed.
    QTest::qWait(100);
    QElapsedTimer t;
    t.start();
    run.reset();
    EXPECT_LT(t.elapsed(), 2000) << "SIGTERM ends it; no need to wait for SIGKILL";
    const bool gone = pidGone(pid);
    EXPECT_TRUE(gone) << "terminated and reaped";
    // If it survived, it is killed here so it does not outlive the test.
    if (!gone)
        UpdaterFixture::kill(pid);
}

}  // namespace
