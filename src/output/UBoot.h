#pragma once

#include "platform/net/EchoClient.h"
#include "platform/xml/XmlDocument.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ImageButton;

// Device update window: checks that the gateway answers ICMP echo, writes
// the job file Ethernet_Update.xml beside the program and runs the updater.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* parent = nullptr);
    void Set_Lang();

    // Reachability check: true when two echo replies came within 5000 ms.
    bool Send_Ping();
    // The echo client's reply event.
    void PingReply(Net::EchoClient* ASender, const Net::EchoClient::Result& AReplyStatus);
    void Btn_UpdateClick();
    void Btn_COM_ListClick();
    // Builds and saves the job file from the window's contents; throws
    // FileError when it cannot be saved.
    void Compile_XML_Parameter_New_Boot();

    int Form_Type = 1;  // 0 serial, 1 Ethernet, 2 USB; only 1 is opened here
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
    void FormShow();
    // "." in an address field: moves to the next field; true when consumed.
    bool KeyPress(QLineEdit* field, const QString& text);
    void update_ComPort();
    QString IpText() const;
    void DockPanels();

    QWidget* P_Title;
    QWidget* P_IP_Address;
    QWidget* P_Search;
    QWidget* P_Options;
    QWidget* P_Serial;
    QWidget* P_Button;
    QLabel* L_IP_Address;
    QLineEdit* E_IP[4];
    QLabel* L_Search;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QComboBox* CB_COM_Port;
    ImageButton* Btn_COM_List;
    ImageButton* Btn_Cancel;
    ImageButton* Btn_Update;

    bool checking_ = false;  // a second press during the check is ignored
    bool closedDuringCheck_ = false;
    Net::EchoClient::Result lastEcho_;
};
