#pragma once

#include "core/comm/ParGenDocument.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class CollapsibleGroup;
class CollapsibleSection;
class AppContext;
class ImageButton;

// Communication settings window: the project's ParGen.xml in three
// sections (Ethernet connection, IO-Link slave, EtherNet/IP).
class CommunicationDialog : public QDialog {
    Q_OBJECT
public:
    // Fixed client width; only the height may change.
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 700;

    explicit CommunicationDialog(AppContext& ctx, QWidget* parent = nullptr);
    void retranslate();
    // Loads the project's document and shows the window modally; a document
    // that cannot be read is reported and the window is not shown.
    int editProject();

    // Handlers, public so that the main window and tests can drive them.
    void saveAndClose();
    void updateEnabledFields();
    bool validate();
    // Mouse wheel with the pointer at a global position, scrolling by the
    // system's lines per notch; true when consumed.
    bool scrollByWheel(int delta, const QPoint& globalPos, int linesPerNotch);

    // The fields as a document, and the document into the fields.
    ParGenDocument fieldsToDocument() const;
    void documentToFields(const ParGenDocument& doc);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    AppContext& m_ctx;
    void buildUi();
    void prepareForShow();
    void layoutForSize();
    // "." in a DNS byte field: moves to the next one; true when consumed.
    bool keyPress(QLineEdit* field, const QString& text);
    void orderSections();
    void layoutSections();
    void layoutEthernetSection();
    void layoutIoLinkSection();
    void layoutEtherNetIpSection();
    int baudRateIndex(const QString& text) const;
    // Typing limit of the device name for a field holding this text.
    void setDeviceNameLimit(const QString& text);
    void setTabOrder();
    void setSectionCaptions();

    // Builders of the controls.
    QLineEdit* addEdit(QWidget* parent, const char* name, int left, int top, int width);
    // Four byte fields named <prefix>1 to 4 with the "." labels between them.
    void addAddress(QWidget* parent, const char* prefix, int top, QLineEdit* (&fields)[4], QLabel* (&dots)[3]);
    QCheckBox* addCheck(QWidget* parent, const char* name, int left, int top, int width);

    CollapsibleGroup* CPG;
    CollapsibleSection* CP_Ethernet_Connection;
    CollapsibleSection* CP_IOLink_Slave;
    CollapsibleSection* CP_EtherNetIP;

    QLabel* L_EthConn_Device_Name;
    QLineEdit* E_EthConn_Device_Name;
    QCheckBox* CB_EthConn_En_DHCP_Cable;
    QCheckBox* CB_EthConn_En_DHCP_WiFi;
    QCheckBox* CB_EthConn_Enable_DNS;
    QLabel* L_EthConn_Primary_DNS;
    QLineEdit* E_EthConn_Pri_DNS[4];
    QLabel* L_EthConn_Pri_DNS_Dot[3];
    QLabel* L_EthConn_Secondary_DNS;
    QLineEdit* E_EthConn_Sec_DNS[4];
    QLabel* L_EthConn_Sec_DNS_Dot[3];

    QLabel* L_IOLink_Slave_Baudrate;
    QComboBox* CB_IOLink_Slave_Baudrate;

    QLabel* L_EtherNetIP_IP;
    QLineEdit* E_EtherNetIP_IP[4];
    QLabel* L_EtherNetIP_IP_Dot[3];
    QLabel* L_EtherNetIP_SM;
    QLineEdit* E_EtherNetIP_SM[4];
    QLabel* L_EtherNetIP_SM_Dot[3];
    QCheckBox* CB_EtherNetIP_GAT;
    QLineEdit* E_EtherNetIP_GAT[4];
    QLabel* L_EtherNetIP_GAT_Dot[3];
    QLabel* L_EtherNetIP_TunnelPort;
    QLineEdit* E_EtherNetIP_TunnelPort;
    QLabel* L_EtherNetIP_NByte_In;
    QLineEdit* E_EtherNetIP_NByte_In;
    QLabel* L_EtherNetIP_NByte_Out;
    QLineEdit* E_EtherNetIP_NByte_Out;

    ImageButton* Btn_OK;
    ImageButton* Btn_Cancel;

    // The document editProject has just read, used by the showing that follows.
    std::optional<ParGenDocument> loaded_;
    bool centred_ = false;
};
