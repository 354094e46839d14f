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
class AddressFields;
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

    // Mouse wheel with the pointer at a global position, scrolling by the
    // system's lines per notch; true when consumed. Public for the settings
    // below one line, which a test cannot give the application object.
    bool scrollByWheel(int delta, const QPoint& globalPos, int linesPerNotch);

public Q_SLOTS:
    // Cancel, Esc and the close box: asks before unsaved edits are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private Q_SLOTS:
    // OK: checks the fields, writes the document and closes; on a failure
    // the message is shown and the window stays open.
    void saveAndClose();
    // Fixed address, mask and gateway only without DHCP on the cable.
    void enableAddressFields();
    // Typing limit of the device name for a field holding this text.
    void setDeviceNameLimit(const QString& text);

private:
    void buildControls();
    void connectHandlers();
    void setUpWindow();
    // Shows the three sections in their order, numbered, with the tab order.
    void showSectionsInOrder();
    void setSectionCaptions();
    void chainTabOrder();
    // Places the rows, sizes the sections to their controls and stacks them.
    void layoutSections();
    void placeEthernetRows();
    // The document editProject read (or the file now) into the fields.
    void loadProjectIntoFields();
    void keepFixedWidth();
    void markEdited();

    // The fields as a document, and the document into the fields.
    ParGenDocument fieldsToDocument() const;
    void documentToFields(const ParGenDocument& doc);
    int baudRateIndex(const QString& text) const;
    // True when the fields pass the checks; otherwise the first failure is shown.
    bool validate();

    // The network warnings, if any, and the user's answer to "Save anyway?";
    // true when there is nothing to ask or the answer is Yes.
    bool confirmNetworkWarnings();

    // Builders of the controls.
    QLineEdit* addField(QWidget* parent, const char* name, int left, int top, int width);
    // Four byte fields named <prefix>1 to 4 with the "." labels between them.
    AddressFields* addAddressFields(QWidget* parent, const char* prefix, int top, QLineEdit* (&fields)[4],
                                    QLabel* (&dots)[3]);
    QCheckBox* addCheckBox(QWidget* parent, const char* name, int left, int top, int width);

    AppContext& m_ctx;

    CollapsibleGroup* m_sectionGroup;
    CollapsibleSection* m_ethernetSection;
    CollapsibleSection* m_ioLinkSection;
    CollapsibleSection* m_etherNetIpSection;

    QLabel* m_deviceNameLabel;
    QLineEdit* m_deviceNameField;
    QCheckBox* m_cableDhcpCheck;
    QCheckBox* m_wifiDhcpCheck;
    QCheckBox* m_dnsCheck;
    QLabel* m_primaryDnsLabel;
    QLineEdit* m_primaryDnsFields[4];
    QLabel* m_primaryDnsDots[3];
    QLabel* m_secondaryDnsLabel;
    QLineEdit* m_secondaryDnsFields[4];
    QLabel* m_secondaryDnsDots[3];

    QLabel* m_baudRateLabel;
    QComboBox* m_baudRateCombo;

    QLabel* m_ipLabel;
    QLineEdit* m_ipFields[4];
    QLabel* m_ipDots[3];
    QLabel* m_maskLabel;
    QLineEdit* m_maskFields[4];
    QLabel* m_maskDots[3];
    QCheckBox* m_gatewayCheck;
    QLineEdit* m_gatewayFields[4];
    QLabel* m_gatewayDots[3];
    QLabel* m_tunnelPortLabel;
    QLineEdit* m_tunnelPortField;
    QLabel* m_inputBytesLabel;
    QLineEdit* m_inputBytesField;
    QLabel* m_outputBytesLabel;
    QLineEdit* m_outputBytesField;

    ImageButton* m_okButton;
    ImageButton* m_cancelButton;

    // The document editProject has just read, used by the showing that follows.
    std::optional<ParGenDocument> m_loadedDocument;
    bool m_centred = false;
    // Any field changed since the document was loaded or saved.
    bool m_edited = false;
};
