#include "gui/comm/CommunicationDialog.h"

#include "core/comm/ParGenChecks.h"
#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "platform/Errors.h"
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
constexpr int kFieldLeft = 191;
constexpr int kFieldWidth = 238;
constexpr int kEditHeight = 21;
constexpr int kComboHeight = 22;
constexpr int kCheckHeight = 17;
constexpr int kWideCheckWidth = 415;
constexpr int kGatewayCheckWidth = 175;
constexpr int kByteWidth = 55;
constexpr int kByteLeft[4] = {191, 252, 313, 374};
constexpr int kDotLeft[3] = {247, 308, 369};
// The "." labels sit level with the row's label, a little below the fields.
constexpr int kDotDrop = 3;
constexpr int kRowStep = 28;
constexpr int kSectionBottomMargin = 12;
constexpr int kDeviceNameMaxTyped = 31;
constexpr int kButtonBandTop = 6;

const QStringList kBaudRates = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
// The EtherNet/IP encapsulation port, shown for information only.
const QString kTunnelPort = QStringLiteral("44818");
const QString kDot = QStringLiteral(".");

QString flag(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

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

    QWidget* title = Look::addTitleBand(this, Product::SoftwareCode);
    title->setFixedHeight(Look::kTitleHeight);
    CPG = new CollapsibleGroup(this, "CPG");
    CPG->setFocusPolicy(Qt::NoFocus);
    QWidget* band = Look::addButtonBand(this);
    band->setFixedHeight(Look::kButtonBandHeight);
    Btn_OK = new ImageButton(band, "Btn_OK", Look::Picture::Ok, QRect(218, kButtonBandTop, 110, 28));
    Btn_Cancel = new ImageButton(band, "Btn_Cancel", Look::Picture::Cancel, QRect(336, kButtonBandTop, 110, 28));
    Btn_OK->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(CPG, 1);
    layout->addWidget(band);

    // Section 1: Ethernet connection of the gateway.
    CP_Ethernet_Connection = CPG->addSection("CP_Ethernet_Connection");
    QWidget* eth = CP_Ethernet_Connection->client();
    L_EthConn_Device_Name = Look::addLabel(eth, "L_EthConn_Device_Name", kLabelLeft, 12);
    E_EthConn_Device_Name = addEdit(eth, "E_EthConn_Device_Name", kFieldLeft, 9, kFieldWidth);
    E_EthConn_Device_Name->setMaxLength(kDeviceNameMaxTyped);
    // The limit is on typing only: a longer stored name may be shortened but
    // never lengthened, and is never cut by the field itself.
    connect(E_EthConn_Device_Name, &QLineEdit::textEdited, this,
            [this](const QString& text) { setDeviceNameLimit(text); });
    CB_EthConn_En_DHCP_Cable = addCheck(eth, "CB_EthConn_En_DHCP_Cable", kLabelLeft, 40, kWideCheckWidth);
    CB_EthConn_En_DHCP_WiFi = addCheck(eth, "CB_EthConn_En_DHCP_WiFi", kLabelLeft, 68, kWideCheckWidth);
    CB_EthConn_Enable_DNS = addCheck(eth, "CB_EthConn_Enable_DNS", kLabelLeft, 68, kWideCheckWidth);
    L_EthConn_Primary_DNS = Look::addLabel(eth, "L_EthConn_Primary_DNS", kLabelLeft, 96);
    addAddress(eth, "E_EthConn_Pri_DNS_IP", 93, E_EthConn_Pri_DNS, L_EthConn_Pri_DNS_Dot);
    L_EthConn_Secondary_DNS = Look::addLabel(eth, "L_EthConn_Secondary_DNS", kLabelLeft, 124);
    addAddress(eth, "E_EthConn_Sec_DNS_IP", 121, E_EthConn_Sec_DNS, L_EthConn_Sec_DNS_Dot);

    // Section 2: IO-Link slave port.
    CP_IOLink_Slave = CPG->addSection("CP_IOLink_Slave");
    QWidget* iol = CP_IOLink_Slave->client();
    L_IOLink_Slave_Baudrate = Look::addLabel(iol, "L_IOLink_Slave_Baudrate", kLabelLeft, 12);
    CB_IOLink_Slave_Baudrate = new QComboBox(iol);
    CB_IOLink_Slave_Baudrate->setObjectName(QStringLiteral("CB_IOLink_Slave_Baudrate"));
    CB_IOLink_Slave_Baudrate->setGeometry(kFieldLeft, 9, kFieldWidth, kComboHeight);
    CB_IOLink_Slave_Baudrate->addItems(kBaudRates);
    CB_IOLink_Slave_Baudrate->setCurrentIndex(0);

    // Section 3: EtherNet/IP adapter.
    CP_EtherNetIP = CPG->addSection("CP_EtherNetIP");
    QWidget* eip = CP_EtherNetIP->client();
    L_EtherNetIP_IP = Look::addLabel(eip, "L_EtherNetIP_IP", kLabelLeft, 12);
    addAddress(eip, "E_EtherNetIP_IP", 9, E_EtherNetIP_IP, L_EtherNetIP_IP_Dot);
    L_EtherNetIP_SM = Look::addLabel(eip, "L_EtherNetIP_SM", kLabelLeft, 40);
    addAddress(eip, "E_EtherNetIP_SM", 37, E_EtherNetIP_SM, L_EtherNetIP_SM_Dot);
    CB_EtherNetIP_GAT = addCheck(eip, "CB_EtherNetIP_GAT", kLabelLeft, 68, kGatewayCheckWidth);
    addAddress(eip, "E_EtherNetIP_GAT", 66, E_EtherNetIP_GAT, L_EtherNetIP_GAT_Dot);
    L_EtherNetIP_TunnelPort = Look::addLabel(eip, "L_EtherNetIP_TunnelPort", kLabelLeft, 96);
    E_EtherNetIP_TunnelPort = addEdit(eip, "E_EtherNetIP_TunnelPort", kFieldLeft, 93, kFieldWidth);
    E_EtherNetIP_TunnelPort->setText(kTunnelPort);
    E_EtherNetIP_TunnelPort->setEnabled(false);
    L_EtherNetIP_NByte_In = Look::addLabel(eip, "L_EtherNetIP_NByte_In", kLabelLeft, 124);
    E_EtherNetIP_NByte_In = addEdit(eip, "E_EtherNetIP_NByte_In", kFieldLeft, 121, kFieldWidth);
    L_EtherNetIP_NByte_Out = Look::addLabel(eip, "L_EtherNetIP_NByte_Out", kLabelLeft, 152);
    E_EtherNetIP_NByte_Out = addEdit(eip, "E_EtherNetIP_NByte_Out", kFieldLeft, 149, kFieldWidth);

    for (QCheckBox* cb : {CB_EthConn_En_DHCP_Cable, CB_EthConn_En_DHCP_WiFi, CB_EthConn_Enable_DNS, CB_EtherNetIP_GAT})
        connect(cb, &QCheckBox::clicked, this, &CommunicationDialog::updateEnabledFields);
    connect(Btn_OK, &QPushButton::clicked, this, &CommunicationDialog::saveAndClose);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The window sees the wheel over the sections before any control does,
    // and the "." typed in the DNS fields.
    CPG->viewport()->installEventFilter(this);
    for (QWidget* w : CPG->viewport()->findChildren<QWidget*>())
        w->installEventFilter(this);

    buildUi();
}

QLineEdit* CommunicationDialog::addEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(left, top, width, kEditHeight);
    return e;
}

void CommunicationDialog::addAddress(QWidget* parent, const char* prefix, int top, QLineEdit* (&fields)[4], QLabel* (&dots)[3])
{
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(i + 1);
        fields[i] = addEdit(parent, name.constData(), kByteLeft[i], top, kByteWidth);
    }
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = QByteArray(prefix) + "_Dot" + QByteArray::number(i + 1);
        dots[i] = Look::addLabel(parent, name.constData(), kDotLeft[i], top + kDotDrop);
        dots[i]->setText(kDot);
        dots[i]->adjustSize();
    }
}

QCheckBox* CommunicationDialog::addCheck(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* cb = new QCheckBox(parent);
    cb->setObjectName(QLatin1String(name));
    cb->setGeometry(left, top, width, kCheckHeight);
    return cb;
}

void CommunicationDialog::buildUi()
{
    Look::titleCode(this)->setText(Product::SoftwareCode);
    Look::titleCode(this)->adjustSize();
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    for (CollapsibleSection* s : CPG->sections())
        s->setVisible(false);
    orderSections();
    layoutSections();
    retranslate();
}

void CommunicationDialog::orderSections()
{
    CP_Ethernet_Connection->setVisible(true);
    CP_IOLink_Slave->setVisible(true);
    CP_EtherNetIP->setVisible(true);
    CPG->setOrder({CP_Ethernet_Connection, CP_IOLink_Slave, CP_EtherNetIP});
    setSectionCaptions();
    setTabOrder();
}

void CommunicationDialog::setSectionCaptions()
{
    CP_Ethernet_Connection->setCaption(QStringLiteral("1. ") + m_ctx.text(1307));
    CP_IOLink_Slave->setCaption(QStringLiteral("2. ") + m_ctx.text(406));
    CP_EtherNetIP->setCaption(QStringLiteral("3. ") + m_ctx.text(652));
}

void CommunicationDialog::setTabOrder()
{
    // Sections in their order; inside each, the order of the controls' tab
    // positions (the mask runs from its fourth byte to its first).
    QList<QWidget*> chain;
    chain << E_EthConn_Device_Name << CB_EthConn_En_DHCP_Cable << CB_EthConn_En_DHCP_WiFi << CB_EthConn_Enable_DNS;
    for (QLineEdit* e : E_EthConn_Pri_DNS)
        chain << e;
    for (QLineEdit* e : E_EthConn_Sec_DNS)
        chain << e;
    chain << CB_IOLink_Slave_Baudrate;
    chain << CB_EtherNetIP_GAT << E_EtherNetIP_TunnelPort;
    for (QLineEdit* e : E_EtherNetIP_GAT)
        chain << e;
    for (int i = 3; i >= 0; --i)
        chain << E_EtherNetIP_SM[i];
    for (QLineEdit* e : E_EtherNetIP_IP)
        chain << e;
    chain << E_EtherNetIP_NByte_In << E_EtherNetIP_NByte_Out << Btn_OK << Btn_Cancel;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CommunicationDialog::layoutSections()
{
    layoutEthernetSection();
    layoutIoLinkSection();
    layoutEtherNetIpSection();
    CPG->arrange();
}

void CommunicationDialog::layoutEthernetSection()
{
    // This model has no Wi-Fi connection.
    CB_EthConn_En_DHCP_WiFi->setVisible(false);
    const int base = CB_EthConn_En_DHCP_Cable->y() + kRowStep;
    CB_EthConn_Enable_DNS->move(kLabelLeft, base);
    L_EthConn_Primary_DNS->move(kLabelLeft, base + kRowStep);
    L_EthConn_Secondary_DNS->move(kLabelLeft, base + 2 * kRowStep);
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS[i]->move(kByteLeft[i], base + kRowStep - kDotDrop);
        E_EthConn_Sec_DNS[i]->move(kByteLeft[i], base + 2 * kRowStep - kDotDrop);
    }
    for (int i = 0; i < 3; ++i) {
        L_EthConn_Pri_DNS_Dot[i]->move(kDotLeft[i], base + kRowStep);
        L_EthConn_Sec_DNS_Dot[i]->move(kDotLeft[i], base + 2 * kRowStep);
    }
    CP_Ethernet_Connection->setSectionHeight(bottom(E_EthConn_Sec_DNS[3]) + CPG->headerHeight() + kSectionBottomMargin);
}

void CommunicationDialog::layoutIoLinkSection()
{
    CP_IOLink_Slave->setSectionHeight(bottom(CB_IOLink_Slave_Baudrate) + CPG->headerHeight() + kSectionBottomMargin);
}

void CommunicationDialog::layoutEtherNetIpSection()
{
    CP_EtherNetIP->setSectionHeight(bottom(E_EtherNetIP_NByte_Out) + CPG->headerHeight() + kSectionBottomMargin);
    // An address obtained by DHCP makes the fixed address, mask and gateway
    // meaningless; they stay in the document all the same.
    const bool manual = !CB_EthConn_En_DHCP_Cable->isChecked();
    for (int i = 0; i < 4; ++i) {
        E_EtherNetIP_IP[i]->setEnabled(manual);
        E_EtherNetIP_SM[i]->setEnabled(manual);
        E_EtherNetIP_GAT[i]->setEnabled(manual);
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
    Btn_OK->setText(m_ctx.text(402));
    Btn_OK->setToolTip(m_ctx.text(404));
    Btn_Cancel->setText(m_ctx.text(403));
    Btn_Cancel->setToolTip(m_ctx.text(405));

    const auto caption = [this](QLabel* l, int entry) {
        l->setText(m_ctx.text(entry));
        l->adjustSize();
    };
    caption(L_EthConn_Device_Name, 1308);
    E_EthConn_Device_Name->setToolTip(m_ctx.text(1309));
    CB_EthConn_En_DHCP_Cable->setText(m_ctx.text(1310));
    CB_EthConn_En_DHCP_Cable->setToolTip(m_ctx.text(1311));
    CB_EthConn_En_DHCP_WiFi->setText(m_ctx.text(1312));
    CB_EthConn_En_DHCP_WiFi->setToolTip(m_ctx.text(1313));
    CB_EthConn_Enable_DNS->setText(m_ctx.text(1314));
    CB_EthConn_Enable_DNS->setToolTip(m_ctx.text(1315));
    caption(L_EthConn_Primary_DNS, 1316);
    caption(L_EthConn_Secondary_DNS, 1321);
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS[i]->setToolTip(m_ctx.text(1317 + i));
        E_EthConn_Sec_DNS[i]->setToolTip(m_ctx.text(1322 + i));
    }

    caption(L_IOLink_Slave_Baudrate, 407);
    CB_IOLink_Slave_Baudrate->setToolTip(m_ctx.text(408));

    caption(L_EtherNetIP_IP, 653);
    caption(L_EtherNetIP_SM, 658);
    CB_EtherNetIP_GAT->setText(m_ctx.text(663));
    CB_EtherNetIP_GAT->setToolTip(m_ctx.text(664));
    for (int i = 0; i < 4; ++i) {
        E_EtherNetIP_IP[i]->setToolTip(m_ctx.text(654 + i));
        E_EtherNetIP_SM[i]->setToolTip(m_ctx.text(659 + i));
        E_EtherNetIP_GAT[i]->setToolTip(m_ctx.text(665 + i));
    }
    caption(L_EtherNetIP_TunnelPort, 669);
    E_EtherNetIP_TunnelPort->setToolTip(m_ctx.text(670));
    caption(L_EtherNetIP_NByte_In, 671);
    E_EtherNetIP_NByte_In->setToolTip(m_ctx.text(672));
    caption(L_EtherNetIP_NByte_Out, 673);
    E_EtherNetIP_NByte_Out->setToolTip(m_ctx.text(674));
}

int CommunicationDialog::editProject()
{
    // Read before showing: a file that cannot be read must not open the
    // window, or OK would replace it with whatever the fields hold.
    try {
        loaded_ = readParGen(m_ctx.project.parGenFile());
    } catch (const FileError& e) {
        loaded_.reset();
        dialogs().error(parentWidget(), e.text());
        return QDialog::Rejected;
    }
    return exec();
}

void CommunicationDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window restored from the task bar keeps what the user typed.
    if (e->spontaneous())
        return;
    if (!centred_) {
        centred_ = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    prepareForShow();
}

void CommunicationDialog::prepareForShow()
{
    ParGenDocument doc;
    if (loaded_) {
        doc = *loaded_;
        loaded_.reset();
    } else {
        try {
            doc = readParGen(m_ctx.project.parGenFile());
        } catch (const FileError& e) {
            dialogs().error(this, e.text());
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    documentToFields(doc);
    layoutSections();
}

void CommunicationDialog::documentToFields(const ParGenDocument& doc)
{
    setDeviceNameLimit(doc[Eth_Conn_Device_Name]);
    E_EthConn_Device_Name->setText(doc[Eth_Conn_Device_Name]);
    CB_EthConn_En_DHCP_Cable->setChecked(doc.checked(Eth_Conn_DHCP_Cable));
    CB_EthConn_En_DHCP_WiFi->setChecked(doc.checked(Eth_Conn_DHCP_WiFi));
    CB_EthConn_Enable_DNS->setChecked(doc.checked(Eth_Conn_Enable_DNS));
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS[i]->setText(doc[Eth_Conn_Primary_DNS1 + i]);
        E_EthConn_Sec_DNS[i]->setText(doc[Eth_Conn_Secondary_DNS1 + i]);
        E_EtherNetIP_IP[i]->setText(doc[EtherNetIP_IP1 + i]);
        E_EtherNetIP_SM[i]->setText(doc[EtherNetIP_SM1 + i]);
        E_EtherNetIP_GAT[i]->setText(doc[EtherNetIP_GAT1 + i]);
    }
    CB_IOLink_Slave_Baudrate->setCurrentIndex(baudRateIndex(doc[IOLink_Slave_Baudrate]));
    CB_EtherNetIP_GAT->setChecked(doc.checked(EtherNetIP_EN_GAT));
    E_EtherNetIP_NByte_In->setText(doc[EtherNetIP_NB_Input]);
    E_EtherNetIP_NByte_Out->setText(doc[EtherNetIP_NB_Output]);
}

ParGenDocument CommunicationDialog::fieldsToDocument() const
{
    ParGenDocument d;
    d[Eth_Conn_Device_Name] = E_EthConn_Device_Name->text();
    d[Eth_Conn_DHCP_Cable] = flag(CB_EthConn_En_DHCP_Cable->isChecked());
    d[Eth_Conn_DHCP_WiFi] = flag(CB_EthConn_En_DHCP_WiFi->isChecked());
    d[Eth_Conn_Enable_DNS] = flag(CB_EthConn_Enable_DNS->isChecked());
    for (int i = 0; i < 4; ++i) {
        d[Eth_Conn_Primary_DNS1 + i] = E_EthConn_Pri_DNS[i]->text();
        d[Eth_Conn_Secondary_DNS1 + i] = E_EthConn_Sec_DNS[i]->text();
        d[EtherNetIP_IP1 + i] = E_EtherNetIP_IP[i]->text();
        d[EtherNetIP_SM1 + i] = E_EtherNetIP_SM[i]->text();
        d[EtherNetIP_GAT1 + i] = E_EtherNetIP_GAT[i]->text();
    }
    d[IOLink_Slave_Baudrate] = CB_IOLink_Slave_Baudrate->currentText();
    d[EtherNetIP_EN_GAT] = flag(CB_EtherNetIP_GAT->isChecked());
    d[EtherNetIP_NB_Input] = E_EtherNetIP_NByte_In->text();
    d[EtherNetIP_NB_Output] = E_EtherNetIP_NByte_Out->text();
    return d;
}

void CommunicationDialog::setDeviceNameLimit(const QString& text)
{
    // A line edit cuts any text longer than its limit, a stored one too.
    E_EthConn_Device_Name->setMaxLength(qMax(kDeviceNameMaxTyped, static_cast<int>(text.size())));
}

int CommunicationDialog::baudRateIndex(const QString& text) const
{
    const QString t = text.trimmed();
    const int i = static_cast<int>(kBaudRates.indexOf(t));
    return i < 0 ? 0 : i;
}

void CommunicationDialog::updateEnabledFields()
{
    layoutSections();
}

bool CommunicationDialog::validate()
{
    const QString failure = firstParGenFailure(fieldsToDocument(), m_ctx.strings);
    if (failure.isEmpty())
        return true;
    dialogs().error(this, failure);
    return false;
}

void CommunicationDialog::saveAndClose()
{
    if (!validate())
        return;
    try {
        writeParGen(m_ctx.project.parGenFile(), fieldsToDocument());
    } catch (const FileError& e) {
        // The previous file is intact (atomic replace); the user keeps the
        // entries and may try again or cancel.
        dialogs().error(this, e.text());
        return;
    }
    accept();
}

bool CommunicationDialog::keyPress(QLineEdit* field, const QString& text)
{
    if (text != kDot)
        return false;
    QLineEdit* const dns[8] = {E_EthConn_Pri_DNS[0], E_EthConn_Pri_DNS[1], E_EthConn_Pri_DNS[2], E_EthConn_Pri_DNS[3],
                               E_EthConn_Sec_DNS[0], E_EthConn_Sec_DNS[1], E_EthConn_Sec_DNS[2], E_EthConn_Sec_DNS[3]};
    int i = 0;
    while (i < 8 && dns[i] != field)
        ++i;
    if (i == 8)
        return false;
    // The "." is never typed into a DNS byte; it moves on to the next one.
    if (i < 7) {
        QLineEdit* next = dns[i + 1];
        if (next->isVisible() && next->isEnabled() && next->focusPolicy() != Qt::NoFocus) {
            CPG->ensureWidgetVisible(next);
            next->setFocus(Qt::TabFocusReason);
        }
    }
    return true;
}

bool CommunicationDialog::scrollByWheel(int delta, const QPoint& globalPos, int linesPerNotch)
{
    QWidget* vp = CPG->viewport();
    if (!vp->rect().contains(vp->mapFromGlobal(globalPos)))
        return false;
    // A setting below one line scrolls nothing, but the wheel is still ours.
    for (int i = 0; i < linesPerNotch; ++i)
        CPG->scrollLine(delta > 0);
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
    } else if (e->type() == QEvent::KeyPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            if (keyPress(field, static_cast<QKeyEvent*>(e)->text()))
                return true;
    }
    return QDialog::eventFilter(watched, e);
}

void CommunicationDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutForSize();
}

void CommunicationDialog::layoutForSize()
{
    if (width() != kClientWidth)
        resize(kClientWidth, height());
}
