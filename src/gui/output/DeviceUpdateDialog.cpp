#include "gui/output/DeviceUpdateDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/output/UpdateJob.h"
#include "core/rules/ProjectRules.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/AddressFields.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"
#include "platform/xml/XmlDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <cerrno>
#include <unistd.h>

int DeviceUpdateDialog::updaterLimitMs = 150000;

namespace {

constexpr int kClientWidth = 449;
constexpr int kAddressHeight = 49;
constexpr int kOptionsHeight = 72;

constexpr int kEchoTimeoutMs = 400;
constexpr int kEchoPacketSize = 1024;
constexpr int kCheckLimitMs = 5000;
constexpr int kRepliesNeeded = 2;

QWidget* panel(QWidget* parent, const char* name, int height)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(0, 0, kClientWidth, height);
    p->hide();
    return p;
}

}  // namespace

DeviceUpdateDialog::DeviceUpdateDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FBoot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, Look::kTitleHeight + kAddressHeight + kOptionsHeight + Look::kButtonBandHeight);
    Look::apply(this);
    Look::addTitleBand(this, Product::SoftwareCode);

    m_addressPanel = panel(this, "P_IP_Address", kAddressHeight);
    m_addressLabel = Look::addLabel(m_addressPanel, "L_IP_Address", 16, 4);
    for (int i = 0; i < 4; ++i) {
        m_ipFields[i] = new QLineEdit(QStringLiteral("0"), m_addressPanel);
        m_ipFields[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        m_ipFields[i]->setGeometry(16 + i * 53, 22, 41, 21);
        if (i < 3) {
            QLabel* dot = Look::addLabel(m_addressPanel, "", 16 + i * 53 + 45, 24);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
            dot->setText(QStringLiteral("."));
        }
    }

    new AddressFields({m_ipFields[0], m_ipFields[1], m_ipFields[2], m_ipFields[3]}, this);

    m_optionsPanel = panel(this, "P_Options", kOptionsHeight);
    m_optionLabel = Look::addLabel(m_optionsPanel, "L_Update_Option", 16, 4);
    m_optionCombo = new QComboBox(m_optionsPanel);
    m_optionCombo->setObjectName(QStringLiteral("CB_Update_Options"));
    m_optionCombo->setEditable(false);
    m_optionCombo->setGeometry(16, 22, 250, 22);
    m_readBackCheck = new QCheckBox(m_optionsPanel);
    m_readBackCheck->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    m_readBackCheck->setGeometry(16, 48, 250, 20);

    m_buttonPanel = Look::addButtonBand(this);
    m_cancelButton = new ImageButton(m_buttonPanel, "Btn_Cancel", Look::Picture::Cancel, QRect(127, 6, 110, 28));
    m_updateButton = new ImageButton(m_buttonPanel, "Btn_Update", Look::Picture::Update, QRect(245, 6, 196, 28));
    // Enter in an address byte starts the update, as the button does.
    m_cancelButton->setAutoDefault(true);
    m_updateButton->setAutoDefault(true);
    m_updateButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_updateButton, &QPushButton::clicked, this, &DeviceUpdateDialog::startUpdate);
    connect(&m_updater, &Os::BackgroundProgram::waitEnded, this, &DeviceUpdateDialog::updaterWaitEnded);

    m_echo.setReceiveTimeoutMs(kEchoTimeoutMs);
    m_echo.setPacketSize(kEchoPacketSize);

    retranslate();
}

DeviceUpdateDialog::~DeviceUpdateDialog()
{
    // The attempt's answer, if it still comes, goes with the window's
    // pending events; m_updater ends a program still waited for.
    joinEchoThread();
}

void DeviceUpdateDialog::retranslate()
{
    setWindowTitle(m_ctx.text(1602));
    Look::titleDesc(this)->setText(m_ctx.text(1603));
    Look::titleDesc(this)->adjustSize();
    m_addressLabel->setText(m_ctx.text(1606));
    m_addressLabel->adjustSize();
    for (int i = 0; i < 4; ++i)
        m_ipFields[i]->setToolTip(m_ctx.text(1621 + i));
    m_optionLabel->setText(m_ctx.text(1614));
    m_optionLabel->adjustSize();
    m_optionCombo->clear();
    m_optionCombo->addItems({m_ctx.text(1615), m_ctx.text(1616), m_ctx.text(1617)});
    m_optionCombo->setCurrentIndex(0);
    m_optionCombo->setToolTip(m_ctx.text(1632));
    m_readBackCheck->setText(m_ctx.text(1618));
    m_readBackCheck->setToolTip(m_ctx.text(1633));
    m_cancelButton->setText(m_ctx.text(1619));
    m_cancelButton->setToolTip(m_ctx.text(1634));
    m_updateButton->setText(m_ctx.text(1620));
    m_updateButton->setToolTip(m_ctx.text(1635));
}

void DeviceUpdateDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Restored by the window system (after minimizing): not a new opening,
    // so what the user typed and chose stays.
    if (!e->spontaneous())
        prepareForShow();
}

void DeviceUpdateDialog::done(int r)
{
    // The window stays open and modal while the updater runs: the main
    // window's steps would rewrite the files it is sending.
    if (m_wait == Wait::Updater)
        return;
    if (m_wait == Wait::Echo)
        m_closedDuringCheck = true;
    QDialog::done(r);
}

void DeviceUpdateDialog::dockPanels()
{
    int top = Look::kTitleHeight;
    for (QWidget* p : {m_addressPanel, m_optionsPanel}) {
        p->move(0, top);
        p->show();
        top += p->height();
    }
    setFixedSize(kClientWidth, top + Look::kButtonBandHeight);
    m_buttonPanel->setGeometry(0, top, kClientWidth, Look::kButtonBandHeight);
}

void DeviceUpdateDialog::prepareForShow()
{
    retranslate();
    Look::titleCode(this)->setText(Product::SoftwareCode);
    dockPanels();
    // Panels in the order title, address, options, buttons.
    setTabOrder(m_ipFields[0], m_ipFields[1]);
    setTabOrder(m_ipFields[1], m_ipFields[2]);
    setTabOrder(m_ipFields[2], m_ipFields[3]);
    setTabOrder(m_ipFields[3], m_optionCombo);
    setTabOrder(m_optionCombo, m_readBackCheck);
    setTabOrder(m_readBackCheck, m_cancelButton);
    setTabOrder(m_cancelButton, m_updateButton);

    QString p[4];
    if (!m_ctx.options.deviceIpAddress.isEmpty() && splitIPv4(m_ctx.options.deviceIpAddress, p[0], p[1], p[2], p[3]))
        for (int i = 0; i < 4; ++i)
            m_ipFields[i]->setText(p[i]);
    m_optionCombo->setCurrentIndex(m_ctx.options.updateOptionIndex);
    m_readBackCheck->setChecked(m_ctx.options.updateReadBack);

    if (m_ipFields[0]->isVisible() && m_ipFields[0]->isEnabled())
        m_ipFields[0]->setFocus();
}

QString DeviceUpdateDialog::ipText() const
{
    return m_ipFields[0]->text() + QLatin1Char('.') + m_ipFields[1]->text() + QLatin1Char('.') + m_ipFields[2]->text() +
           QLatin1Char('.') + m_ipFields[3]->text();
}

void DeviceUpdateDialog::showWait(Wait wait)
{
    m_wait = wait;
    // The caption stays; the button cannot be pressed a second time.
    m_updateButton->setEnabled(wait == Wait::Nothing);
    // Leaving during the check is allowed (it then starts nothing).
    m_cancelButton->setEnabled(wait != Wait::Updater);
    if (wait == Wait::Nothing)
        unsetCursor();
    else
        setCursor(wait == Wait::Echo ? Qt::BusyCursor : Qt::WaitCursor);
}

void DeviceUpdateDialog::joinEchoThread()
{
    if (m_echoThread.joinable())
        m_echoThread.join();
}

void DeviceUpdateDialog::startUpdate()
{
    if (m_wait != Wait::Nothing)
        return;
    m_closedDuringCheck = false;
    m_echoOutcome = EchoOutcome::Unknown;
    m_lastEcho = {};
    m_repliesSeen = 0;
    m_echo.setHost(ipText());
    m_checkTime.start();
    showWait(Wait::Echo);
    sendEcho();
}

void DeviceUpdateDialog::sendEcho()
{
    // The attempt blocks up to its receive time-out; the thread works on a
    // copy of the client and hands the result back as a queued call.
    m_echoThread = std::thread([this, client = m_echo]() mutable {
        const Net::EchoClient::Result reply = client.ping(client.host().toUtf8(), 0);
        QMetaObject::invokeMethod(
            this, [this, reply] { echoReplied(reply); }, Qt::QueuedConnection);
    });
}

void DeviceUpdateDialog::echoReplied(const Net::EchoClient::Result& reply)
{
    joinEchoThread();
    m_lastEcho = reply;
    if (reply.status == Net::EchoClient::Status::Error) {
        finishEchoCheck(false);
        return;
    }
    const bool answered = reply.status == Net::EchoClient::Status::Reply && reply.bytesReceived > 0;
    m_echoOutcome = answered ? EchoOutcome::Answered : EchoOutcome::NoAnswer;
    if (answered && ++m_repliesSeen >= kRepliesNeeded) {
        finishEchoCheck(true);
        return;
    }
    // After Cancel nobody waits for the outcome any more; after 5000 ms the
    // last attempt decides.
    if (m_closedDuringCheck || m_checkTime.elapsed() > kCheckLimitMs) {
        finishEchoCheck(m_echoOutcome == EchoOutcome::Answered);
        return;
    }
    sendEcho();
}

void DeviceUpdateDialog::finishEchoCheck(bool answered)
{
    showWait(Wait::Nothing);
    const bool closed = m_closedDuringCheck;
    m_closedDuringCheck = false;
    // The user left with "Exit without to do the Update": nothing is
    // remembered, written or started, and no message follows.
    if (closed)
        return;
    if (!answered) {
        if (m_echoOutcome == EchoOutcome::NoAnswer)
            dialogs().warning(this, m_ctx.text(1636));
        else if (m_lastEcho.notPermitted)
            dialogs().error(this, m_lastEcho.error);
        else
            dialogs().error(this, m_ctx.text(1637));
        return;
    }
    m_ctx.options.deviceIpAddress = ipText();
    m_ctx.options.updateOptionIndex = m_optionCombo->currentIndex();
    m_ctx.options.updateReadBack = m_readBackCheck->isChecked();
    try {
        writeJobFile();
    } catch (const FileError& e) {
        dialogs().error(this, e.text());
        return;
    }
    startUpdater();
}

void DeviceUpdateDialog::startUpdater()
{
    // Without a word here the user would believe the update had run.
    const QString updater = UpdateJob::updaterPath(m_ctx.folders.exe);
    if (!Files::fileExists(updater)) {
        // A raw "No such file" would not say what is missing or where it goes.
        dialogs().error(this, ProjectRules::formatMessage(m_ctx.text(2012),
                                                          {QFileInfo(updater).fileName(), m_ctx.folders.exe}, {}));
        return;
    }
    // From a read-only program folder the job lies in the data folder, and
    // the updater is told where (beside itself it is started without a word).
    const QString parameter = m_ctx.folders.isPortable()
                                  ? QString()
                                  : QLatin1Char('"') + UpdateJob::jobPath(m_ctx.folders.data) + QLatin1Char('"');
    if (!m_updater.startAndWatch(updater, parameter, updaterLimitMs)) {
        const QByteArray file = QFile::encodeName(updater);
        const int err = ::access(file.constData(), X_OK) != 0 ? errno : ENOEXEC;
        dialogs().error(this, FileError(updater, Files::systemReason(err)).text());
        return;
    }
    showWait(Wait::Updater);
}

void DeviceUpdateDialog::updaterWaitEnded()
{
    // Ended or left running after the limit: the window stays open for
    // another update.
    showWait(Wait::Nothing);
}

void DeviceUpdateDialog::writeJobFile()
{
    UpdateJob::Job job;
    job.ipText = ipText();
    job.option = m_optionCombo->currentIndex();
    job.readBack = m_readBackCheck->isChecked();
    job.masterDir = m_ctx.folders.master;
    job.projectDir = m_ctx.project.dir;
    XmlDocument xml;
    UpdateJob::build(xml, job);
    xml.save(UpdateJob::jobPath(m_ctx.folders.data));
}
