#pragma once

#include "platform/net/EchoClient.h"
#include "platform/xml/XmlDocument.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class AppContext;
class ImageButton;

// Device update window: checks that the gateway answers ICMP echo, writes
// the job file Ethernet_Update.xml beside the program and runs the updater.
class DeviceUpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceUpdateDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();

    // Time limit of the wait for the updater, milliseconds.
    static int updaterLimitMs;

    // Reachability check: true when two echo replies came within 5000 ms.
    bool sendEcho();
    // The echo client's reply event.
    void echoReplied(Net::EchoClient* ASender, const Net::EchoClient::Result& AReplyStatus);
    void startUpdate();
    // Builds and saves the job file from the window's contents; throws
    // FileError when it cannot be saved.
    void writeJobFile();

    int ping_res = 0;   // 0 no reply event yet, 1 answered, 2 nothing came back
    Net::EchoClient Ping;
    XmlDocument XML1;

protected:
    void showEvent(QShowEvent* e) override;
    // Cancel or the close box during the check: noted, so that the check's
    // outcome starts nothing.
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
    void prepareForShow();
    // "." in an address field: moves to the next field; true when consumed.
    bool keyPress(QLineEdit* field, const QString& text);
    QString ipText() const;
    void dockPanels();

    QWidget* P_Title;
    QWidget* P_IP_Address;
    QWidget* P_Options;
    QWidget* P_Button;
    QLabel* L_IP_Address;
    QLineEdit* E_IP[4];
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    ImageButton* Btn_Cancel;
    ImageButton* Btn_Update;

    bool checking_ = false;  // a second press during the check is ignored
    bool closedDuringCheck_ = false;
    Net::EchoClient::Result lastEcho_;
};
