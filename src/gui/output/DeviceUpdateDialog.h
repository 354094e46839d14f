#pragma once

#include "platform/net/EchoClient.h"
#include "platform/os/StartProgram.h"

#include <QDialog>
#include <QElapsedTimer>

#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class AppContext;
class ImageButton;

// Device update window: checks that the gateway answers ICMP echo, writes
// the job file Ethernet_Update.xml beside the program and runs the updater.
// Both waits run beside the event loop: the window stays responsive, shows
// that it waits and ignores a second press of Update.
class DeviceUpdateDialog : public QDialog {
    Q_OBJECT
public:
    // What the last reachability check heard from the device.
    enum class EchoOutcome {
        Unknown,   // no reply event yet (not checked, or the echo could not be sent)
        Answered,  // the last attempt got a reply
        NoAnswer   // the last attempt timed out
    };

    explicit DeviceUpdateDialog(AppContext& ctx, QWidget* parent = nullptr);
    // Waits for an echo attempt on its way (at most its receive time-out)
    // and ends an updater still waited for.
    ~DeviceUpdateDialog() override;
    void retranslate();

    EchoOutcome echoOutcome() const { return m_echoOutcome; }

    // Time limit of the wait for the updater, milliseconds.
    static int updaterLimitMs;

protected:
    void showEvent(QShowEvent* e) override;
    // Cancel or the close box: during the check noted, so that the check's
    // outcome starts nothing; while the updater runs, refused.
    void done(int r) override;

private:
    enum class Wait { Nothing, Echo, Updater };

    void prepareForShow();
    QString ipText() const;
    void dockPanels();

    // Update pressed: the reachability check begins (two echo replies
    // within 5000 ms); the updater follows when it succeeds.
    void startUpdate();
    // One echo attempt on a thread of its own.
    void sendEcho();
    // An attempt's result, back on the window's thread.
    void echoReplied(const Net::EchoClient::Result& reply);
    void finishEchoCheck(bool answered);
    // Builds and saves the job file from the window's contents; throws
    // FileError when it cannot be saved.
    void writeJobFile();
    void startUpdater();
    void updaterWaitEnded();
    void showWait(Wait wait);
    void joinEchoThread();

    AppContext& m_ctx;

    QWidget* m_addressPanel;
    QWidget* m_optionsPanel;
    QWidget* m_buttonPanel;
    QLabel* m_addressLabel;
    QLineEdit* m_ipFields[4];
    QLabel* m_optionLabel;
    QComboBox* m_optionCombo;
    QCheckBox* m_readBackCheck;
    ImageButton* m_cancelButton;
    ImageButton* m_updateButton;

    Net::EchoClient m_echo;
    std::thread m_echoThread;
    QElapsedTimer m_checkTime;
    int m_repliesSeen = 0;
    EchoOutcome m_echoOutcome = EchoOutcome::Unknown;
    Net::EchoClient::Result m_lastEcho;
    bool m_closedDuringCheck = false;
    Wait m_wait = Wait::Nothing;
    Os::BackgroundProgram m_updater;
};
