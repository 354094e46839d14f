// The version check as the windows use it: the options window's manual check
// and the main window's periodic check, each against a server on 127.0.0.1.
#include "gui/OptionsDialogFixture.h"
#include "support/VersionServer.h"

#include "core/UpdateChecker.h"
#include "platform/os/StartProgram.h"
#include "core/settings/Settings.h"

namespace {

QStringList g_opened;
void recordUrl(const QString& url)
{
    g_opened << url;
}

class UpdateCheckerWindow : public OptionsDialogFixture {
protected:
    void SetUp() override
    {
        g_opened.clear();
        previousOpener_ = Os::setUrlOpener(&RecordUrl);
    }
    void TearDown() override
    {
        Os::setUrlOpener(previousOpener_);
        setVersionServer(MakerHost, 80);
        OptionsDialogFixture::TearDown();
    }
    static void use(const VersionServer& server) { setVersionServer(QStringLiteral("127.0.0.1"), server.port()); }

    void manualCheck()
    {
        Get<QCheckBox>(QStringLiteral("CB_En_Con"))->setChecked(true);
        Get<QCheckBox>(QStringLiteral("CB_Update"))->setChecked(true);
        press("Btn_Check_Update");
    }

    Os::UrlOpener previousOpener_ = nullptr;
};

TEST_F(UpdateCheckerWindow, ManualCheckOffersTheDownloadLink)
{
    const VersionServer server(VersionServer::http(200, "VER. 1.001"));
    use(server);
    start();
    open();
    manualCheck();
    auto* result = Get<QLabel>(QStringLiteral("LL_Check_Update"));
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->textFormat(), Qt::RichText);
    const QString link = QStringLiteral("http://127.0.0.1:%1/Home/download/download.asp#GX40217").arg(server.port());
    EXPECT_EQ(result->text(), QStringLiteral("<a href=\"") + link +
                                  QStringLiteral("\">New Version Available. Click Here for more Details</a>"));
    Q_EMIT result->linkActivated(link);
    EXPECT_EQ(g_opened, QStringList {link});
    EXPECT_EQ(server.requests().size(), 1);

    // The next opening starts without a result.
    w_->hide();
    open();
    EXPECT_TRUE(result->isHidden());
}

TEST_F(UpdateCheckerWindow, ManualCheckWithoutUpdateSaysSo)
{
    const VersionServer server(VersionServer::http(200, "VER. 1.000"));
    use(server);
    start();
    open();
    manualCheck();
    auto* result = Get<QLabel>(QStringLiteral("LL_Check_Update"));
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->textFormat(), Qt::PlainText);
    EXPECT_EQ(result->text(), QStringLiteral("No Update Available"));
    EXPECT_TRUE(dialogs_->shown.isEmpty()) << "no message for a failed or negative check";
}

TEST_F(UpdateCheckerWindow, UnreachableServerIsNoUpdate)
{
    quint16 port = 0;
    {
        const VersionServer gone(QByteArray {});
        port = gone.port();
    }
    setVersionServer(QStringLiteral("127.0.0.1"), port);
    start();
    open();
    manualCheck();
    EXPECT_EQ(Text(QStringLiteral("LL_Check_Update")), QStringLiteral("No Update Available"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(UpdateCheckerWindow, TimerRunsFromStartWhenBothOptionsAreOn)
{
    InternetEnabled = UpdateCheckEnabled = true;
    Settings::write();
    InternetEnabled = UpdateCheckEnabled = false;
    start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(main(QStringLiteral("LL_Update"))->isHidden());
}

TEST_F(UpdateCheckerWindow, TimerCheckShowsOrHidesTheMainWindowLink)
{
    start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    auto* link = Main<QLabel>(QStringLiteral("LL_Update"));
    {
        const VersionServer server(VersionServer::http(200, "VER. 1.002"));
        use(server);
        Forms.KelvaneFirmWare->runScheduledUpdateCheck();
        EXPECT_FALSE(link->isHidden());
        EXPECT_EQ(link->text(), linkCaption(uiText(19)));
        EXPECT_TRUE(link->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 7200000);
        Q_EMIT link->linkActivated(downloadUrl());
        EXPECT_EQ(g_opened, QStringList {downloadUrl()});
    }
    {
        const VersionServer server(VersionServer::http(200, "VER. 0.000"));
        use(server);
        Forms.KelvaneFirmWare->runScheduledUpdateCheck();
        EXPECT_TRUE(link->isHidden());
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 7200000);
    }
}

// The check waits in a local loop; the timer is off meanwhile, so checks
// never overlap.
TEST_F(UpdateCheckerWindow, TimerIsOffDuringItsOwnCheck)
{
    const VersionServer server(VersionServer::http(200, "VER. 1.000"));
    use(server);
    InternetEnabled = UpdateCheckEnabled = true;
    Settings::write();
    start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    ASSERT_TRUE(timer->isActive());
    int seen = -1;
    QTimer::singleShot(0, [&] { seen = timer->isActive() ? 1 : 0; });
    Forms.KelvaneFirmWare->runScheduledUpdateCheck();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(timer->isActive());
}

// The periodic check comes due while a manual one waits for the server: it
// must not pass the busy query off as "no update" and hide the link, but come
// back later.
TEST_F(UpdateCheckerWindow, TimerDuringAManualCheckWaitsItsTurn)
{
    start();
    QTimer* timer = Forms.KelvaneFirmWare->Timer_Update;
    auto* link = Main<QLabel>(QStringLiteral("LL_Update"));
    const VersionServer server(VersionServer::http(200, "VER. 1.002"));
    use(server);
    Forms.KelvaneFirmWare->runScheduledUpdateCheck();
    ASSERT_FALSE(link->isHidden());

    VersionServer slow(VersionServer::http(200, "VER. 1.002"));
    slow.setReplyDelay(400);
    use(slow);
    timer->start(20);
    open();
    manualCheck();
    EXPECT_EQ(Get<QLabel>(QStringLiteral("LL_Check_Update"))->textFormat(), Qt::RichText);
    EXPECT_FALSE(link->isHidden()) << "the busy query is no answer";
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(slow.requests().size(), 1);

    // Its turn comes once the manual check is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer->interval() == 7200000; }, 5000));
    EXPECT_FALSE(link->isHidden());
    EXPECT_EQ(slow.requests().size(), 2);
}

}  // namespace
