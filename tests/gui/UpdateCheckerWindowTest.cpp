// The version check as the windows use it: the options window's manual check
// and the main window's periodic check, each against a server on 127.0.0.1,
// while the windows go on working.
#include "gui/OptionsDialogFixture.h"
#include "support/VersionServer.h"

#include "core/UpdateChecker.h"
#include "core/settings/Settings.h"
#include "platform/os/StartProgram.h"

namespace {

QStringList g_opened;
void recordUrl(const QString& url)
{
    g_opened << url;
}

constexpr int kAnswerLimitMs = kVersionConnectLimitMs + kVersionReadLimitMs + 5000;

class UpdateCheckerWindow : public OptionsDialogFixture {
protected:
    void SetUp() override
    {
        g_opened.clear();
        previousOpener_ = Os::setUrlOpener(&recordUrl);
    }
    void TearDown() override
    {
        Os::setUrlOpener(previousOpener_);
        OptionsDialogFixture::TearDown();
    }
    // Every check from now on asks `server`.
    void use(const VersionServer& server) { ctx().updateServer = {QStringLiteral("127.0.0.1"), server.port()}; }
    // Both internet options on from the start, as the timer only ever runs
    // with them.
    void enableChecksAtStart()
    {
        ctx().options.internetEnabled = ctx().options.updateCheckEnabled = true;
        Settings::write(ctx());
        ctx().options.internetEnabled = ctx().options.updateCheckEnabled = false;
    }

    QAbstractButton* checkButton() const { return get<QAbstractButton>(QStringLiteral("Btn_Check_Update")); }
    bool waiting() const { return w_->cursor().shape() == Qt::WaitCursor; }
    // Presses the check button; the answer comes later.
    void pressCheck()
    {
        get<QCheckBox>(QStringLiteral("CB_En_Con"))->setChecked(true);
        get<QCheckBox>(QStringLiteral("CB_Update"))->setChecked(true);
        press("Btn_Check_Update");
    }
    bool waitForAnswer() const
    {
        return QTest::qWaitFor([&] { return !waiting() && checkButton()->isEnabled(); }, kAnswerLimitMs);
    }
    void manualCheck()
    {
        pressCheck();
        EXPECT_TRUE(waitForAnswer());
    }

    QTimer* timer() const { return inMain<QTimer>(QStringLiteral("Timer_Update")); }
    // Lets the main window's timer fire now, and waits for the check it runs.
    void timedCheck() const
    {
        timer()->start(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return timer()->interval() == 7200000; }, kAnswerLimitMs));
    }

    Os::UrlOpener previousOpener_ = nullptr;
};

// ---------------------------------------------------------------------------
// The manual check
// ---------------------------------------------------------------------------

TEST_F(UpdateCheckerWindow, ManualCheckOffersTheDownloadLink)
{
    const VersionServer server(VersionServer::http(200, "VER. 1.001"));
    use(server);
    startAlone();
    open();
    manualCheck();
    auto* result = get<QLabel>(QStringLiteral("LL_Check_Update"));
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
    startAlone();
    open();
    manualCheck();
    auto* result = get<QLabel>(QStringLiteral("LL_Check_Update"));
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
    ctx().updateServer = {QStringLiteral("127.0.0.1"), port};
    startAlone();
    open();
    manualCheck();
    EXPECT_EQ(text(QStringLiteral("LL_Check_Update")), QStringLiteral("No Update Available"));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

// While the server takes its time the window shows that it waits, and
// everything else in it still works.
TEST_F(UpdateCheckerWindow, WindowStaysResponsiveDuringACheck)
{
    VersionServer slow(VersionServer::http(200, "VER. 1.001"));
    slow.setReplyDelay(1500);
    use(slow);
    startAlone();
    open();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    pressCheck();
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(checkButton()->isEnabled());

    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.requests().size() == 1; }, 5000));
    auto* jump = get<QCheckBox>(QStringLiteral("CB_Soft_Set_Jump_Table"));
    QTest::mouseClick(jump, Qt::LeftButton, {}, QPoint(8, jump->height() / 2));
    EXPECT_TRUE(jump->isChecked()) << "a click is handled during the check";
    // Ticking the boxes again does not free the button before the answer.
    get<QCheckBox>(QStringLiteral("CB_Update"))->click();
    get<QCheckBox>(QStringLiteral("CB_Update"))->click();
    EXPECT_FALSE(checkButton()->isEnabled());
    QTest::qWait(100);
    EXPECT_GE(ticks, 3) << "timers run during the check";
    EXPECT_TRUE(waiting()) << "no answer yet";
    EXPECT_TRUE(get(QStringLiteral("LL_Check_Update"))->isHidden());

    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(get<QLabel>(QStringLiteral("LL_Check_Update"))->textFormat(), Qt::RichText);
    EXPECT_EQ(w_->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UpdateCheckerWindow, SecondPressDuringACheckIsIgnored)
{
    VersionServer slow(VersionServer::http(200, "VER. 1.000"));
    slow.setReplyDelay(500);
    use(slow);
    startAlone();
    open();
    pressCheck();
    QTest::mouseClick(checkButton(), Qt::LeftButton);
    press("Btn_Check_Update");
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(text(QStringLiteral("LL_Check_Update")), QStringLiteral("No Update Available"));
    QTest::qWait(200);  // nothing more on its way
    EXPECT_EQ(slow.requests().size(), 1);
    EXPECT_EQ(slow.connections(), 1);
}

// The window closes, or the whole program quits, before the server answers.
TEST_F(UpdateCheckerWindow, QuittingDuringACheckIsSafe)
{
    const VersionServer silent(QByteArray {}, VersionServer::Mode::Silent);
    use(silent);
    startAlone();
    open();
    pressCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.requests().size() == 1; }, 5000));
    alone_.reset();
    QTest::qWait(100);

    enableChecksAtStart();
    start();
    timer()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.requests().size() == 2; }, 5000));
    open();
    pressCheck();
    main_.reset();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---------------------------------------------------------------------------
// The main window's timed check
// ---------------------------------------------------------------------------

TEST_F(UpdateCheckerWindow, TimerRunsFromStartWhenBothOptionsAreOn)
{
    enableChecksAtStart();
    start();
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 60000);
    EXPECT_TRUE(inMain(QStringLiteral("LL_Update"))->isHidden());
}

TEST_F(UpdateCheckerWindow, TimerCheckShowsOrHidesTheMainWindowLink)
{
    enableChecksAtStart();
    start();
    auto* link = inMain<QLabel>(QStringLiteral("LL_Update"));
    {
        const VersionServer server(VersionServer::http(200, "VER. 1.002"));
        use(server);
        timedCheck();
        EXPECT_FALSE(link->isHidden());
        EXPECT_EQ(link->text(), linkCaption(ctx().updateServer, ctx().text(19)));
        EXPECT_TRUE(link->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
        EXPECT_TRUE(timer()->isActive());
        EXPECT_EQ(timer()->interval(), 7200000);
        Q_EMIT link->linkActivated(downloadUrl(ctx().updateServer));
        EXPECT_EQ(g_opened, QStringList {downloadUrl(ctx().updateServer)});
    }
    {
        const VersionServer server(VersionServer::http(200, "VER. 0.000"));
        use(server);
        timedCheck();
        EXPECT_TRUE(link->isHidden());
        EXPECT_TRUE(timer()->isActive());
        EXPECT_EQ(timer()->interval(), 7200000);
    }
}

// The timer is off while its own check runs, so checks never overlap.
TEST_F(UpdateCheckerWindow, TimerIsOffDuringItsOwnCheck)
{
    VersionServer server(VersionServer::http(200, "VER. 1.000"));
    server.setReplyDelay(300);
    use(server);
    enableChecksAtStart();
    start();
    ASSERT_TRUE(timer()->isActive());
    timer()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    const int seen = timer()->isActive() ? 1 : 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer()->interval() == 7200000; }, kAnswerLimitMs));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(timer()->isActive());
}

// The periodic check comes due while a manual one waits for the server: it
// must not pass the busy checker off as "no update" and hide the link, but
// come back later.
TEST_F(UpdateCheckerWindow, TimerDuringAManualCheckWaitsItsTurn)
{
    enableChecksAtStart();
    start();
    auto* link = inMain<QLabel>(QStringLiteral("LL_Update"));
    const VersionServer server(VersionServer::http(200, "VER. 1.002"));
    use(server);
    timedCheck();
    ASSERT_FALSE(link->isHidden());

    VersionServer slow(VersionServer::http(200, "VER. 1.002"));
    slow.setReplyDelay(400);
    use(slow);
    open();
    // What the windows show the moment the manual check answers, before the
    // timer's next turn.
    Qt::TextFormat format = Qt::AutoText;
    bool linkHidden = true;
    bool timerActive = false;
    qsizetype requests = 0;
    QObject::connect(main_->findChild<UpdateChecker*>(), &UpdateChecker::finished, main_.get(), [&] {
        if (requests > 0)
            return;
        format = get<QLabel>(QStringLiteral("LL_Check_Update"))->textFormat();
        linkHidden = link->isHidden();
        timerActive = timer()->isActive();
        requests = slow.requests().size();
    });
    pressCheck();
    timer()->start(20);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(format, Qt::RichText);
    EXPECT_FALSE(linkHidden) << "the busy checker is no answer";
    EXPECT_TRUE(timerActive);
    EXPECT_EQ(requests, 1);

    // Its turn comes once the manual check is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer()->interval() == 7200000; }, kAnswerLimitMs));
    EXPECT_FALSE(link->isHidden());
    EXPECT_EQ(slow.requests().size(), 2);
}

// The button pressed while the timed check waits for the server: the window
// waits for that check and shows its answer, without asking a second time.
TEST_F(UpdateCheckerWindow, ManualCheckDuringATimedCheckTakesItsAnswer)
{
    VersionServer slow(VersionServer::http(200, "VER. 1.002"));
    slow.setReplyDelay(400);
    use(slow);
    enableChecksAtStart();
    start();
    open();
    timer()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.requests().size() == 1; }, 5000));
    pressCheck();
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(get<QLabel>(QStringLiteral("LL_Check_Update"))->textFormat(), Qt::RichText);
    EXPECT_FALSE(inMain(QStringLiteral("LL_Update"))->isHidden());
    EXPECT_EQ(timer()->interval(), 7200000);
    EXPECT_EQ(slow.requests().size(), 1);
}

}  // namespace
