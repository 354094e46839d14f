/*
 * Edits the project's ParGen file in a window of three collapsible sections: gateway Ethernet,
 * IO-Link slave port and EtherNet/IP. The constructor builds controls at fixed coordinates, wires
 * handlers and event filters, then sizes, orders and labels the sections. editProject reads the
 * file before showing, and showEvent hands that document to the fields. OK validates, asks about
 * network warnings, writes the file and accepts. Cancel, Escape or the close box ask before
 * discarding once any watched control has changed m_edited.
 */
#include "gui/comm/CommunicationDialog.h"

#include "core/AppContext.h"
#include "core/Product.h"
#include "core/comm/NetworkSanity.h"
#include "core/comm/ParGenChecks.h"
#include "platform/Errors.h"
#include "platform/ui/AddressFields.h"
#include "platform/ui/CollapsibleSection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Layout inside a section (client coordinates).
constexpr int kLabelLeft = 14;
// Fields start level with the first address byte, kByteLeft[0].
constexpr int kFieldLeft = 191;
constexpr int kFieldWidth = 238;
constexpr int kEditHeight = 21;
constexpr int kComboHeight = 22;
constexpr int kCheckHeight = 17;
constexpr int kWideCheckWidth = 415;
constexpr int kGatewayCheckWidth = 175;
constexpr int kByteWidth = 55;
// Each byte field is 55 wide with a 6-pixel gap, and each dot sits one pixel past a field's end.
// For example, 191+55=246, so the first dot is at 247. The fourth byte ends at 374+55=429, the
// same right edge as a full field (191+238).
constexpr int kByteLeft[4] = {191, 252, 313, 374};
constexpr int kDotLeft[3] = {247, 308, 369};
// The "." labels sit level with the row's label, a little below the fields.
constexpr int kDotDrop = 3;
// Rows sit 28 apart, as in the tops 12, 40, 68 and 96 used below.
constexpr int kRowStep = 28;
constexpr int kSectionBottomMargin = 12;
// Applies to typing only, because setDeviceNameLimit raises the limit for a longer stored name.
constexpr int kDeviceNameMaxTyped = 31;
constexpr int kButtonBandTop = 6;

// baudRateIndex maps a stored text back to an entry of this list, and fieldsToDocument saves the
// chosen entry's text as it is.
const QStringList kBaudRates = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
// The EtherNet/IP encapsulation port, shown for information only.
const QString kTunnelPort = QStringLiteral("44818");
const QString kDot = QStringLiteral(".");

// Stores a box's state as the document holds it: "1" when checked, "0" when not.
QString flag(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

// Gives the lowest pixel row w covers in its parent's coordinates, used to size each section to
// its last control.
int bottom(const QWidget* w)
{
    return w->y() + w->height();
}

}  // namespace

CommunicationDialog::CommunicationDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FParGen"));
    // Only the close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Look::apply(this);
    resize(kClientWidth, kClientHeight);

    buildControls();
    connectHandlers();
    // The window sees the wheel over the sections before any control does,
    // and the focus arriving at a control that may be scrolled out of view.
    m_sectionGroup->viewport()->installEventFilter(this);
    // Only children that exist now get the filter, so this must follow buildControls. A control
    // added later would not take part in wheel scrolling or in being scrolled into view on focus.
    for (QWidget* w : m_sectionGroup->viewport()->findChildren<QWidget*>())
        w->installEventFilter(this);
    // Sets size, section order, enabled state and texts here; the fields are filled only when the
    // window is shown.
    setUpWindow();
}

// The tops given here for the DNS rows are not final, because placeEthernetRows moves them on
// every layout.
void CommunicationDialog::buildControls()
{
    QWidget* title = Look::addTitleBand(this, Product::SoftwareCode);
    title->setFixedHeight(Look::kTitleHeight);
    m_sectionGroup = new CollapsibleGroup(this, "CPG");
    m_sectionGroup->setFocusPolicy(Qt::NoFocus);
    QWidget* band = Look::addButtonBand(this);
    band->setFixedHeight(Look::kButtonBandHeight);
    m_okButton = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(218, kButtonBandTop, 110, 28));
    m_cancelButton = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(336, kButtonBandTop, 110, 28));
    // Enter in any field is OK; a button with the focus takes it itself.
    m_okButton->setAutoDefault(true);
    m_cancelButton->setAutoDefault(true);
    m_okButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    // Stretch factor 1 lets only the section area take extra height, while the title and button
    // bands keep their fixed heights.
    layout->addWidget(m_sectionGroup, 1);
    layout->addWidget(band);

    // Section 1: Ethernet connection of the gateway.
    m_ethernetSection = m_sectionGroup->addSection("CP_Ethernet_Connection");
    QWidget* eth = m_ethernetSection->client();
    m_deviceNameLabel = Look::addLabel(eth, "L_EthConn_Device_Name", kLabelLeft, 12);
    m_deviceNameField = addField(eth, "E_EthConn_Device_Name", kFieldLeft, 9, kFieldWidth);
    m_deviceNameField->setMaxLength(kDeviceNameMaxTyped);
    m_cableDhcpCheck = addCheckBox(eth, "CB_EthConn_En_DHCP_Cable", kLabelLeft, 40, kWideCheckWidth);
    m_wifiDhcpCheck = addCheckBox(eth, "CB_EthConn_En_DHCP_WiFi", kLabelLeft, 68, kWideCheckWidth);
    // Shares the Wi-Fi row's top, and placeEthernetRows moves it once that row is hidden.
    m_dnsCheck = addCheckBox(eth, "CB_EthConn_Enable_DNS", kLabelLeft, 68, kWideCheckWidth);
    m_primaryDnsLabel = Look::addLabel(eth, "L_EthConn_Primary_DNS", kLabelLeft, 96);
    AddressFields* primaryDns = addAddressFields(eth, "E_EthConn_Pri_DNS_IP", 93, m_primaryDnsFields, m_primaryDnsDots);
    m_secondaryDnsLabel = Look::addLabel(eth, "L_EthConn_Secondary_DNS", kLabelLeft, 124);
    addAddressFields(eth, "E_EthConn_Sec_DNS_IP", 121, m_secondaryDnsFields, m_secondaryDnsDots);
    // The two DNS addresses are typed as one run, as they always were.
    primaryDns->continueAt(m_secondaryDnsFields[0]);

    // Section 2: IO-Link slave port.
    m_ioLinkSection = m_sectionGroup->addSection("CP_IOLink_Slave");
    QWidget* iol = m_ioLinkSection->client();
    m_baudRateLabel = Look::addLabel(iol, "L_IOLink_Slave_Baudrate", kLabelLeft, 12);
    m_baudRateCombo = new QComboBox(iol);
    m_baudRateCombo->setObjectName(QStringLiteral("CB_IOLink_Slave_Baudrate"));
    m_baudRateCombo->setGeometry(kFieldLeft, 9, kFieldWidth, kComboHeight);
    m_baudRateCombo->addItems(kBaudRates);
    // Shows the first entry until documentToFields selects the stored one.
    m_baudRateCombo->setCurrentIndex(0);

    // Section 3: EtherNet/IP adapter.
    m_etherNetIpSection = m_sectionGroup->addSection("CP_EtherNetIP");
    QWidget* eip = m_etherNetIpSection->client();
    m_ipLabel = Look::addLabel(eip, "L_EtherNetIP_IP", kLabelLeft, 12);
    addAddressFields(eip, "E_EtherNetIP_IP", 9, m_ipFields, m_ipDots);
    m_maskLabel = Look::addLabel(eip, "L_EtherNetIP_SM", kLabelLeft, 40);
    addAddressFields(eip, "E_EtherNetIP_SM", 37, m_maskFields, m_maskDots);
    m_gatewayCheck = addCheckBox(eip, "CB_EtherNetIP_GAT", kLabelLeft, 68, kGatewayCheckWidth);
    addAddressFields(eip, "E_EtherNetIP_GAT", 66, m_gatewayFields, m_gatewayDots);
    m_tunnelPortLabel = Look::addLabel(eip, "L_EtherNetIP_TunnelPort", kLabelLeft, 96);
    m_tunnelPortField = addField(eip, "E_EtherNetIP_TunnelPort", kFieldLeft, 93, kFieldWidth);
    m_tunnelPortField->setText(kTunnelPort);
    // Holds fixed text: connectHandlers leaves it out of edit tracking, and fieldsToDocument never
    // reads it.
    m_tunnelPortField->setEnabled(false);
    m_inputBytesLabel = Look::addLabel(eip, "L_EtherNetIP_NByte_In", kLabelLeft, 124);
    m_inputBytesField = addField(eip, "E_EtherNetIP_NByte_In", kFieldLeft, 121, kFieldWidth);
    m_outputBytesLabel = Look::addLabel(eip, "L_EtherNetIP_NByte_Out", kLabelLeft, 152);
    m_outputBytesField = addField(eip, "E_EtherNetIP_NByte_Out", kFieldLeft, 149, kFieldWidth);
}

// Must follow buildControls, since the watched line edits are found by findChildren on the section
// group.
void CommunicationDialog::connectHandlers()
{
    // The limit is on typing only: a longer stored name may be shortened but
    // never lengthened, and is never cut by the field itself.
    connect(m_deviceNameField, &QLineEdit::textEdited, this, &CommunicationDialog::setDeviceNameLimit);
    // Reacts to clicks only. Loading sets the boxes by code, and loadProjectIntoFields then calls
    // enableAddressFields itself.
    connect(m_cableDhcpCheck, &QCheckBox::clicked, this, &CommunicationDialog::enableAddressFields);
    connect(m_wifiDhcpCheck, &QCheckBox::clicked, this, &CommunicationDialog::enableAddressFields);
    connect(m_dnsCheck, &QCheckBox::clicked, this, &CommunicationDialog::enableAddressFields);
    connect(m_gatewayCheck, &QCheckBox::clicked, this, &CommunicationDialog::enableAddressFields);
    connect(m_okButton, &QPushButton::clicked, this, &CommunicationDialog::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &CommunicationDialog::reject);

    // Any change of a field counts as an edit; loading clears the mark
    // afterwards. The tunnel port is fixed and not watched.
    for (QLineEdit* field : m_sectionGroup->findChildren<QLineEdit*>())
        if (field != m_tunnelPortField)
            connect(field, &QLineEdit::textChanged, this, &CommunicationDialog::markEdited);
    for (QCheckBox* box : {m_cableDhcpCheck, m_wifiDhcpCheck, m_dnsCheck, m_gatewayCheck})
        connect(box, &QCheckBox::toggled, this, &CommunicationDialog::markEdited);
    // Also fires when setCurrentIndex runs during loading, which is why loading clears m_edited
    // afterwards.
    connect(m_baudRateCombo, &QComboBox::currentIndexChanged, this, &CommunicationDialog::markEdited);
}

void CommunicationDialog::markEdited()
{
    m_edited = true;
}

// QDialog sends Escape and the close box here as well. With unsaved edits, a No to the question
// keeps the window open. Otherwise the mark is cleared before closing.
void CommunicationDialog::reject()
{
    if (m_edited && !dialogs().question(this, m_ctx.text(1994)))
        return;
    m_edited = false;
    QDialog::reject();
}

QLineEdit* CommunicationDialog::addField(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(left, top, width, kEditHeight);
    return e;
}

// Names the bytes prefix1 to prefix4 and the dots prefix_Dot1 to prefix_Dot3, for example
// E_EtherNetIP_IP1 and E_EtherNetIP_IP_Dot1. The returned group belongs to the dialog, and callers
// keep it only where it must be linked onward, as with the primary DNS.
AddressFields* CommunicationDialog::addAddressFields(QWidget* parent, const char* prefix, int top,
                                                     QLineEdit* (&fields)[4], QLabel* (&dots)[3])
{
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(i + 1);
        fields[i] = addField(parent, name.constData(), kByteLeft[i], top, kByteWidth);
    }
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = QByteArray(prefix) + "_Dot" + QByteArray::number(i + 1);
        dots[i] = Look::addLabel(parent, name.constData(), kDotLeft[i], top + kDotDrop);
        dots[i]->setText(kDot);
        dots[i]->adjustSize();
    }
    return new AddressFields({fields[0], fields[1], fields[2], fields[3]}, this);
}

QCheckBox* CommunicationDialog::addCheckBox(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* cb = new QCheckBox(parent);
    cb->setObjectName(QLatin1String(name));
    cb->setGeometry(left, top, width, kCheckHeight);
    return cb;
}

void CommunicationDialog::setUpWindow()
{
    Look::titleCode(this)->setText(Product::SoftwareCode);
    Look::titleCode(this)->adjustSize();
    // Equal minimum and maximum pin the width, so only the height can change.
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    // Hides all sections first so that showSectionsInOrder alone decides which appear.
    for (CollapsibleSection* s : m_sectionGroup->sections())
        s->setVisible(false);
    showSectionsInOrder();
    layoutSections();
    enableAddressFields();
    retranslate();
}

void CommunicationDialog::showSectionsInOrder()
{
    m_ethernetSection->setVisible(true);
    m_ioLinkSection->setVisible(true);
    m_etherNetIpSection->setVisible(true);
    // The numbers "1." to "3." in setSectionCaptions follow this order.
    m_sectionGroup->setOrder({m_ethernetSection, m_ioLinkSection, m_etherNetIpSection});
    setSectionCaptions();
    chainTabOrder();
}

void CommunicationDialog::setSectionCaptions()
{
    m_ethernetSection->setCaption(QStringLiteral("1. ") + m_ctx.text(1307));
    m_ioLinkSection->setCaption(QStringLiteral("2. ") + m_ctx.text(406));
    m_etherNetIpSection->setCaption(QStringLiteral("3. ") + m_ctx.text(652));
}

void CommunicationDialog::chainTabOrder()
{
    // As the eye reads: sections in their order, rows top to bottom, each
    // address from its first byte to its fourth, then the buttons.
    QList<QWidget*> chain;
    chain << m_deviceNameField << m_cableDhcpCheck << m_wifiDhcpCheck << m_dnsCheck;
    for (QLineEdit* e : m_primaryDnsFields)
        chain << e;
    for (QLineEdit* e : m_secondaryDnsFields)
        chain << e;
    chain << m_baudRateCombo;
    for (QLineEdit* e : m_ipFields)
        chain << e;
    for (QLineEdit* e : m_maskFields)
        chain << e;
    chain << m_gatewayCheck;
    for (QLineEdit* e : m_gatewayFields)
        chain << e;
    chain << m_tunnelPortField << m_inputBytesField << m_outputBytesField << m_okButton << m_cancelButton;
    // Links each control to the next, 31 controls in 30 calls, ending at Cancel. The hidden Wi-Fi
    // box and the disabled port field stay in the chain, and Qt skips them because they cannot
    // take focus.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CommunicationDialog::layoutSections()
{
    // Must come first, since the Ethernet height is taken from the moved secondary DNS row. For
    // example, base 68 puts those fields at 121, so their bottom is 142, and the section height is
    // 142 plus the header plus 12.
    placeEthernetRows();
    const int frame = m_sectionGroup->headerHeight() + kSectionBottomMargin;
    m_ethernetSection->setSectionHeight(bottom(m_secondaryDnsFields[3]) + frame);
    m_ioLinkSection->setSectionHeight(bottom(m_baudRateCombo) + frame);
    m_etherNetIpSection->setSectionHeight(bottom(m_outputBytesField) + frame);
    m_sectionGroup->arrange();
}

// Can run again on every load, because positions come from the cable box's y and not from the
// current places.
void CommunicationDialog::placeEthernetRows()
{
    // This model has no Wi-Fi connection: the DNS rows move up into its place.
    m_wifiDhcpCheck->setVisible(false);
    // With the cable box at 40, base is 68. The DNS box goes to 68, the labels to 96 and 124, and
    // the byte fields 3 pixels higher at 93 and 121.
    const int base = m_cableDhcpCheck->y() + kRowStep;
    m_dnsCheck->move(kLabelLeft, base);
    m_primaryDnsLabel->move(kLabelLeft, base + kRowStep);
    m_secondaryDnsLabel->move(kLabelLeft, base + 2 * kRowStep);
    for (int i = 0; i < 4; ++i) {
        m_primaryDnsFields[i]->move(kByteLeft[i], base + kRowStep - kDotDrop);
        m_secondaryDnsFields[i]->move(kByteLeft[i], base + 2 * kRowStep - kDotDrop);
    }
    for (int i = 0; i < 3; ++i) {
        m_primaryDnsDots[i]->move(kDotLeft[i], base + kRowStep);
        m_secondaryDnsDots[i]->move(kDotLeft[i], base + 2 * kRowStep);
    }
}

void CommunicationDialog::enableAddressFields()
{
    // An address obtained by DHCP makes the fixed address, mask and gateway
    // meaningless; they stay in the document all the same.
    const bool manual = !m_cableDhcpCheck->isChecked();
    for (int i = 0; i < 4; ++i) {
        m_ipFields[i]->setEnabled(manual);
        m_maskFields[i]->setEnabled(manual);
        m_gatewayFields[i]->setEnabled(manual);
    }
}

void CommunicationDialog::retranslate()
{
    // The numbered headers follow a language change too, so that no text of
    // the previous language stays on the window.
    setSectionCaptions();
    setWindowTitle(m_ctx.text(400));
    Look::titleDesc(this)->setText(m_ctx.text(401));
    Look::titleDesc(this)->adjustSize();
    m_okButton->setText(m_ctx.text(402));
    m_okButton->setToolTip(m_ctx.text(404));
    m_cancelButton->setText(m_ctx.text(403));
    m_cancelButton->setToolTip(m_ctx.text(405));

    // Labels have fixed positions, so each one is resized to fit its new text.
    const auto caption = [this](QLabel* l, int entry) {
        l->setText(m_ctx.text(entry));
        l->adjustSize();
    };
    caption(m_deviceNameLabel, 1308);
    m_deviceNameField->setToolTip(m_ctx.text(1309));
    m_cableDhcpCheck->setText(m_ctx.text(1310));
    m_cableDhcpCheck->setToolTip(m_ctx.text(1311));
    m_wifiDhcpCheck->setText(m_ctx.text(1312));
    m_wifiDhcpCheck->setToolTip(m_ctx.text(1313));
    m_dnsCheck->setText(m_ctx.text(1314));
    m_dnsCheck->setToolTip(m_ctx.text(1315));
    caption(m_primaryDnsLabel, 1316);
    caption(m_secondaryDnsLabel, 1321);
    for (int i = 0; i < 4; ++i) {
        // Consecutive entries give byte i its own tooltip: 1317 to 1320 for the primary DNS bytes
        // and 1322 to 1325 for the secondary ones.
        m_primaryDnsFields[i]->setToolTip(m_ctx.text(1317 + i));
        m_secondaryDnsFields[i]->setToolTip(m_ctx.text(1322 + i));
    }

    caption(m_baudRateLabel, 407);
    m_baudRateCombo->setToolTip(m_ctx.text(408));

    caption(m_ipLabel, 653);
    caption(m_maskLabel, 658);
    m_gatewayCheck->setText(m_ctx.text(663));
    m_gatewayCheck->setToolTip(m_ctx.text(664));
    for (int i = 0; i < 4; ++i) {
        m_ipFields[i]->setToolTip(m_ctx.text(654 + i));
        m_maskFields[i]->setToolTip(m_ctx.text(659 + i));
        m_gatewayFields[i]->setToolTip(m_ctx.text(665 + i));
    }
    caption(m_tunnelPortLabel, 669);
    m_tunnelPortField->setToolTip(m_ctx.text(670));
    caption(m_inputBytesLabel, 671);
    m_inputBytesField->setToolTip(m_ctx.text(672));
    caption(m_outputBytesLabel, 673);
    m_outputBytesField->setToolTip(m_ctx.text(674));
}

// Returns QDialog::Rejected without showing the window when reading fails, and exec's result
// otherwise. The document read here reaches showEvent through m_loadedDocument, so the file is
// read once.
int CommunicationDialog::editProject()
{
    // Read before showing: a file that cannot be read must not open the
    // window, or OK would replace it with whatever the fields hold.
    try {
        m_loadedDocument = readParGen(m_ctx.project.parGenFile());
    } catch (const FileError& e) {
        m_loadedDocument.reset();
        dialogs().error(parentWidget(), e.text());
        return QDialog::Rejected;
    }
    return exec();
}

// Centres the window on its screen's available area only once per dialog object.
void CommunicationDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window restored from the task bar keeps what the user typed.
    if (e->spontaneous())
        return;
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    // Each non-spontaneous show refills the fields from the file, so text left from an earlier
    // cancelled show is replaced.
    loadProjectIntoFields();
}

void CommunicationDialog::loadProjectIntoFields()
{
    m_edited = false;
    ParGenDocument doc;
    // The document read by editProject is used once and then dropped, so a later show reads the
    // file again.
    if (m_loadedDocument) {
        doc = *m_loadedDocument;
        m_loadedDocument.reset();
    } else {
        try {
            doc = readParGen(m_ctx.project.parGenFile());
        } catch (const FileError& e) {
            dialogs().error(this, e.text());
            // Queued so the reject runs after the show has finished. Because m_edited was cleared
            // above, it closes without asking.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    documentToFields(doc);
    // Cleared again because filling the fields fired the markEdited handlers.
    m_edited = false;
    layoutSections();
    enableAddressFields();
}

void CommunicationDialog::documentToFields(const ParGenDocument& doc)
{
    // Raises the limit before setText, so a stored name longer than 31 characters is not cut.
    setDeviceNameLimit(doc[Eth_Conn_Device_Name]);
    m_deviceNameField->setText(doc[Eth_Conn_Device_Name]);
    m_cableDhcpCheck->setChecked(doc.checked(Eth_Conn_DHCP_Cable));
    m_wifiDhcpCheck->setChecked(doc.checked(Eth_Conn_DHCP_WiFi));
    m_dnsCheck->setChecked(doc.checked(Eth_Conn_Enable_DNS));
    for (int i = 0; i < 4; ++i) {
        m_primaryDnsFields[i]->setText(doc[Eth_Conn_Primary_DNS1 + i]);
        m_secondaryDnsFields[i]->setText(doc[Eth_Conn_Secondary_DNS1 + i]);
        m_ipFields[i]->setText(doc[EtherNetIP_IP1 + i]);
        m_maskFields[i]->setText(doc[EtherNetIP_SM1 + i]);
        m_gatewayFields[i]->setText(doc[EtherNetIP_GAT1 + i]);
    }
    // A stored text that is not in the list selects the first entry.
    m_baudRateCombo->setCurrentIndex(baudRateIndex(doc[IOLink_Slave_Baudrate]));
    m_gatewayCheck->setChecked(doc.checked(EtherNetIP_EN_GAT));
    m_inputBytesField->setText(doc[EtherNetIP_NB_Input]);
    m_outputBytesField->setText(doc[EtherNetIP_NB_Output]);
}

ParGenDocument CommunicationDialog::fieldsToDocument() const
{
    ParGenDocument d;
    // Reads disabled fields too; the fixed tunnel port is not written.
    d[Eth_Conn_Device_Name] = m_deviceNameField->text();
    d[Eth_Conn_DHCP_Cable] = flag(m_cableDhcpCheck->isChecked());
    d[Eth_Conn_DHCP_WiFi] = flag(m_wifiDhcpCheck->isChecked());
    d[Eth_Conn_Enable_DNS] = flag(m_dnsCheck->isChecked());
    for (int i = 0; i < 4; ++i) {
        d[Eth_Conn_Primary_DNS1 + i] = m_primaryDnsFields[i]->text();
        d[Eth_Conn_Secondary_DNS1 + i] = m_secondaryDnsFields[i]->text();
        d[EtherNetIP_IP1 + i] = m_ipFields[i]->text();
        d[EtherNetIP_SM1 + i] = m_maskFields[i]->text();
        d[EtherNetIP_GAT1 + i] = m_gatewayFields[i]->text();
    }
    d[IOLink_Slave_Baudrate] = m_baudRateCombo->currentText();
    d[EtherNetIP_EN_GAT] = flag(m_gatewayCheck->isChecked());
    d[EtherNetIP_NB_Input] = m_inputBytesField->text();
    d[EtherNetIP_NB_Output] = m_outputBytesField->text();
    return d;
}

void CommunicationDialog::setDeviceNameLimit(const QString& text)
{
    // A line edit cuts any text longer than its limit, a stored one too.
    m_deviceNameField->setMaxLength(qMax(kDeviceNameMaxTyped, static_cast<int>(text.size())));
}

int CommunicationDialog::baudRateIndex(const QString& text) const
{
    // For example, " COM2 " gives 1, and an empty or unlisted text gives 0.
    const QString t = text.trimmed();
    const int i = static_cast<int>(kBaudRates.indexOf(t));
    return i < 0 ? 0 : i;
}

bool CommunicationDialog::validate()
{
    // Shows only the first failure; an empty string means the document passed.
    const QString failure = firstParGenFailure(fieldsToDocument(), m_ctx.strings);
    if (failure.isEmpty())
        return true;
    dialogs().error(this, failure);
    return false;
}

bool CommunicationDialog::confirmNetworkWarnings()
{
    const QStringList warnings = NetworkSanity::warnings(fieldsToDocument(), m_ctx.strings);
    if (warnings.isEmpty())
        return true;
    // Warnings do not block saving. The question puts entry 2006 first, then one warning per line,
    // a blank line and entry 1991; a Yes continues the save.
    return dialogs().question(this, m_ctx.text(2006) + QLatin1Char('\n') + warnings.join(QLatin1Char('\n')) +
                                        QStringLiteral("\n\n") + m_ctx.text(1991));
}

void CommunicationDialog::saveAndClose()
{
    // Runs the checks in order, and a failure or a No leaves the window open with the entries
    // unchanged.
    if (!validate() || !confirmNetworkWarnings())
        return;
    try {
        writeParGen(m_ctx.project.parGenFile(), fieldsToDocument());
    } catch (const FileError& e) {
        // The previous file is intact (atomic replace); the user keeps the
        // entries and may try again or cancel.
        dialogs().error(this, e.text());
        return;
    }
    // Cleared so nothing later treats the saved entries as unsaved.
    m_edited = false;
    accept();
}

bool CommunicationDialog::scrollByWheel(int delta, const QPoint& globalPos, int linesPerNotch)
{
    QWidget* vp = m_sectionGroup->viewport();
    // Outside the viewport the wheel is not consumed, and the event goes on as usual.
    if (!vp->rect().contains(vp->mapFromGlobal(globalPos)))
        return false;
    // A setting below one line scrolls nothing, but the wheel is still ours.
    for (int i = 0; i < linesPerNotch; ++i)
        m_sectionGroup->scrollLine(delta > 0);
    return true;
}

bool CommunicationDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* we = static_cast<QWheelEvent*>(e);
        // A sideways tilt is not a turn of the wheel.
        if (w && w->window() == this && we->angleDelta().y() != 0)
            return scrollByWheel(we->angleDelta().y(), we->globalPosition().toPoint(),
                                 QApplication::wheelScrollLines());
    } else if (e->type() == QEvent::FocusIn) {
        // Tab, "." and Backspace may land on a control below the visible part.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != m_sectionGroup->viewport())
            m_sectionGroup->ensureWidgetVisible(w);
    }
    return QDialog::eventFilter(watched, e);
}

void CommunicationDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Runs after the base handler so any width change is undone.
    keepFixedWidth();
}

void CommunicationDialog::keepFixedWidth()
{
    // Restores kClientWidth and keeps the height the user chose.
    if (width() != kClientWidth)
        resize(kClientWidth, height());
}
