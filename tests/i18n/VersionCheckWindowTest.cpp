// The version check as the windows use it: the options window's manual check
// and the main window's periodic check, each against a server on 127.0.0.1.
#include "SoftOptionsFixture.h"
#include "VersionCheckServer.h"

#include "i18n/VersionCheck.h"
#include "platform/os/StartProgram.h"
#include "settings/Settings.h"

namespace {

// URLs handed to the opener during a test, in the order they were opened; SetUp clears the list so
// each test sees only its own.
QStringList g_opened;
// Installed as the opener through Os::SetUrlOpener, so activating a link records the URL here and
// no browser starts.
void RecordUrl(const QString& url)
{
    g_opened << url;
}

// SetUp swaps in RecordUrl as the opener. TearDown puts back the previous opener and points the
// version server at MakerHost port 80 again, so no later test contacts a local server that has
// already been destroyed.
class VersionCheckWindow : public SoftOptionsFixture {
protected:
    void SetUp() override
    {
        g_opened.clear();
        previousOpener_ = Os::SetUrlOpener(&RecordUrl);
    }
    void TearDown() override
    {
        Os::SetUrlOpener(previousOpener_);
        SetVersionServer(MakerHost, 80);
        SoftOptionsFixture::TearDown();
    }
    // Only redirects the check. The server object must stay alive until the check that uses it has
    // run.
    static void Use(const VersionCheckServer& server) { SetVersionServer(QStringLiteral("127.0.0.1"), server.Port()); }

    // Ticks both option boxes before pressing the button. The tests read the result label straight
    // after this returns, so the check has finished by then.
    void ManualCheck()
    {
        Get<QCheckBox>(QStringLiteral("CB_En_Con"))->setChecked(true);
        Get<QCheckBox>(QStringLiteral("CB_Update"))->setChecked(true);
        Press("Btn_Check_Update");
    }

    // The opener that was in place before SetUp; TearDown restores it.
    Os::UrlOpener previousOpener_ = nullptr;
};

TEST_F(VersionCheckWindow, ManualCheckOffersTheDownloadLink)
{
    // The server reports a version above "VER. 1.000", the reply that the next test shows counts
    // as no update.
    const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 1.001"));
    Use(server);
    Start();
    Open();
    ManualCheck();
    auto* result = Get<QLabel>(QStringLiteral("LL_Check_Update"));
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->textFormat(), Qt::RichText);
    const QString link = QStringLiteral("http://127.0.0.1:%1/Home/download/download.asp#GX40217").arg(server.Port());
    EXPECT_EQ(result->text(), QStringLiteral("<a href=\"") + link +
                                  QStringLiteral("\">New Version Available. Click Here for more Details</a>"));
    // Emitting the signal directly runs the label's handler, which reaches RecordUrl.
    Q_EMIT result->linkActivated(link);
    EXPECT_EQ(g_opened, QStringList {link});
    // A single manual check sends exactly one request.
    EXPECT_EQ(server.Requests().size(), 1);

    // The next opening starts without a result.
    w_->hide();
    Open();
    // The label stays hidden until a new check fills it.
    EXPECT_TRUE(result->isHidden());
}

TEST_F(VersionCheckWindow, ManualCheckWithoutUpdateSaysSo)
{
    const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 1.000"));
    Use(server);
    Start();
    Open();
    ManualCheck();
    auto* result = Get<QLabel>(QStringLiteral("LL_Check_Update"));
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->textFormat(), Qt::PlainText);
    EXPECT_EQ(result->text(), QStringLiteral("No Update Available"));
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "no message for a failed or negative check";
}

TEST_F(VersionCheckWindow, UnreachableServerIsNoUpdate)
{
    quint16 port = 0;
    {
        // The server is destroyed at the end of this block. Its port is then free, and the
        // connection to it fails.
        const VersionCheckServer gone(QByteArray {});
        port = gone.Port();
    }
    SetVersionServer(QStringLiteral("127.0.0.1"), port);
    Start();
    Open();
    ManualCheck();
    // A failed connection gives the same plain "no update" text as an up-to-date version, with no
    // dialog.
    EXPECT_EQ(Text(QStringLiteral("LL_Check_Update")), QStringLiteral("No Update Available"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(VersionCheckWindow, TimerRunsFromStartWhenBothOptionsAreOn)
{
    // The options are saved to settings and then cleared in memory. An active timer after Start
    // therefore shows that Start read them from the settings.
    InternetEnabled = UpdateCheckEnabled = true;
    Settings::Write();
    InternetEnabled = UpdateCheckEnabled = false;
    Start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    EXPECT_TRUE(timer->isActive());
    // The first check comes after 60000 ms (1 minute). After a check the interval becomes 7200000
    // ms (2 hours), as the next test shows.
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(Main(QStringLiteral("LL_Update"))->isHidden());
}

TEST_F(VersionCheckWindow, TimerCheckShowsOrHidesTheMainWindowLink)
{
    Start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    auto* link = Main<QLabel>(QStringLiteral("LL_Update"));
    {
        const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 1.002"));
        Use(server);
        // Calling the slot directly runs one periodic check without waiting for the timer.
        Forms.KelvaneFirmWare->Timer_UpdateTimer();
        EXPECT_FALSE(link->isHidden());
        EXPECT_EQ(link->text(), LinkCaption(Str(19)));
        EXPECT_TRUE(link->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 7200000);
        // The main window's link opens DownloadUrl() through the opener.
        Q_EMIT link->linkActivated(DownloadUrl());
        EXPECT_EQ(g_opened, QStringList {DownloadUrl()});
    }
    {
        // An older version hides the link. The timer keeps running with the long interval.
        const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 0.000"));
        Use(server);
        Forms.KelvaneFirmWare->Timer_UpdateTimer();
        EXPECT_TRUE(link->isHidden());
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 7200000);
    }
}

// The check waits in a local loop; the timer is off meanwhile, so checks
// never overlap.
TEST_F(VersionCheckWindow, TimerIsOffDuringItsOwnCheck)
{
    const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 1.000"));
    Use(server);
    InternetEnabled = UpdateCheckEnabled = true;
    Settings::Write();
    Start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    ASSERT_TRUE(timer->isActive());
    int seen = -1;
    // A zero-delay single shot runs only when an event loop handles events, so it can fire only
    // inside the check's local wait loop. It records the timer's state at that moment; seen stays
    // -1 if it never fires.
    QTimer::singleShot(0, [&] { seen = timer->isActive() ? 1 : 0; });
    Forms.KelvaneFirmWare->Timer_UpdateTimer();
    // 0 shows the timer was stopped while the check waited.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(server.Requests().size(), 1);
    // The timer is running again once the check is over.
    EXPECT_TRUE(timer->isActive());
}

// The periodic check comes due while a manual one waits for the server: it
// must not pass the busy query off as "no update" and hide the link, but come
// back later.
TEST_F(VersionCheckWindow, TimerDuringAManualCheckWaitsItsTurn)
{
    Start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    auto* link = Main<QLabel>(QStringLiteral("LL_Update"));
    const VersionCheckServer server(VersionCheckServer::Http(200, "VER. 1.002"));
    Use(server);
    // A first check against a quick server shows the link.
    Forms.KelvaneFirmWare->Timer_UpdateTimer();
    ASSERT_FALSE(link->isHidden());

    VersionCheckServer slow(VersionCheckServer::Http(200, "VER. 1.002"));
    // The reply takes 400 ms while the timer fires every 20 ms, so the periodic check comes due
    // while the manual check is still waiting.
    slow.SetReplyDelay(400);
    Use(slow);
    timer->start(20);
    Open();
    ManualCheck();
    // The manual check still gets its answer: a rich-text link.
    EXPECT_EQ(Get<QLabel>(QStringLiteral("LL_Check_Update"))->textFormat(), Qt::RichText);
    EXPECT_FALSE(link->isHidden()) << "the busy query is no answer";
    EXPECT_TRUE(timer->isActive());
    // Only the manual request has reached the server so far. The periodic check was put off, not
    // run.
    EXPECT_EQ(slow.Requests().size(), 1);

    // Its turn comes once the manual check is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer->interval() == 7200000; }, 5000));
    EXPECT_FALSE(link->isHidden());
    // The second request is the deferred periodic check.
    EXPECT_EQ(slow.Requests().size(), 2);
}

}  // namespace
