#include "gui/output/DeviceUpdateDialog.h"

#include "core/AppContext.h"
#include "core/Conversions.h"
#include "core/Product.h"
#include "core/output/UpdateJob.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "platform/os/StartProgram.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>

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
constexpr int kPauseStepMs = 10;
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
    P_Title = Look::addTitleBand(this, Product::SoftwareCode);

    P_IP_Address = panel(this, "P_IP_Address", kAddressHeight);
    L_IP_Address = Look::addLabel(P_IP_Address, "L_IP_Address", 16, 4);
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP[i]->setGeometry(16 + i * 53, 22, 41, 21);
        E_IP[i]->installEventFilter(this);
        if (i < 3) {
            QLabel* dot = Look::addLabel(P_IP_Address, "", 16 + i * 53 + 45, 24);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
            dot->setText(QStringLiteral("."));
        }
    }


    P_Options = panel(this, "P_Options", kOptionsHeight);
    L_Update_Option = Look::addLabel(P_Options, "L_Update_Option", 16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Options->setGeometry(16, 22, 250, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 48, 250, 20);

    P_Button = Look::addButtonBand(this);
    Btn_Cancel = new ImageButton(P_Button, "Btn_Cancel", Look::Picture::Cancel, QRect(127, 6, 110, 28));
    Btn_Update = new ImageButton(P_Button, "Btn_Update", Look::Picture::Update, QRect(245, 6, 196, 28));
    Btn_Cancel->setAutoDefault(false);
    Btn_Update->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &DeviceUpdateDialog::startUpdate);

    Ping.setReceiveTimeoutMs(kEchoTimeoutMs);
    Ping.setPacketSize(kEchoPacketSize);

    retranslate();
}

void DeviceUpdateDialog::retranslate()
{
    setWindowTitle(m_ctx.text(1602));
    Look::titleDesc(this)->setText(m_ctx.text(1603));
    Look::titleDesc(this)->adjustSize();
    L_IP_Address->setText(m_ctx.text(1606));
    L_IP_Address->adjustSize();
    for (int i = 0; i < 4; ++i)
        E_IP[i]->setToolTip(m_ctx.text(1621 + i));
    L_Update_Option->setText(m_ctx.text(1614));
    L_Update_Option->adjustSize();
    CB_Update_Options->clear();
    CB_Update_Options->addItems({m_ctx.text(1615), m_ctx.text(1616), m_ctx.text(1617)});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(m_ctx.text(1632));
    CB_Update_Option_Read_Back->setText(m_ctx.text(1618));
    CB_Update_Option_Read_Back->setToolTip(m_ctx.text(1633));
    Btn_Cancel->setText(m_ctx.text(1619));
    Btn_Cancel->setToolTip(m_ctx.text(1634));
    Btn_Update->setText(m_ctx.text(1620));
    Btn_Update->setToolTip(m_ctx.text(1635));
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
    if (checking_)
        closedDuringCheck_ = true;
    QDialog::done(r);
}

void DeviceUpdateDialog::dockPanels()
{
    int top = Look::kTitleHeight;
    for (QWidget* p : {P_IP_Address, P_Options}) {
        p->move(0, top);
        p->show();
        top += p->height();
    }
    setFixedSize(kClientWidth, top + Look::kButtonBandHeight);
    P_Button->setGeometry(0, top, kClientWidth, Look::kButtonBandHeight);
}

void DeviceUpdateDialog::prepareForShow()
{
    retranslate();
    Look::titleCode(this)->setText(Product::SoftwareCode);
    dockPanels();
    // Panels in the order title, address, options, buttons.
    setTabOrder(E_IP[0], E_IP[1]);
    setTabOrder(E_IP[1], E_IP[2]);
    setTabOrder(E_IP[2], E_IP[3]);
    setTabOrder(E_IP[3], CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);

    QString p[4];
    if (!m_ctx.options.deviceIpAddress.isEmpty() && splitIPv4(m_ctx.options.deviceIpAddress, p[0], p[1], p[2], p[3]))
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(p[i]);
    CB_Update_Options->setCurrentIndex(m_ctx.options.updateOptionIndex);
    CB_Update_Option_Read_Back->setChecked(m_ctx.options.updateReadBack);

    if (E_IP[0]->isVisible() && E_IP[0]->isEnabled())
        E_IP[0]->setFocus();
}

bool DeviceUpdateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* e : E_IP)
            if (watched == e && keyPress(e, static_cast<QKeyEvent*>(event)->text()))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool DeviceUpdateDialog::keyPress(QLineEdit* field, const QString& text)
{
    if (text != QLatin1String("."))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (field == E_IP[i] && E_IP[i + 1]->isVisible() && E_IP[i + 1]->isEnabled())
            E_IP[i + 1]->setFocus();
    }
    // The "." itself never reaches a field.
    return true;
}

QString DeviceUpdateDialog::ipText() const
{
    return E_IP[0]->text() + QLatin1Char('.') + E_IP[1]->text() + QLatin1Char('.') + E_IP[2]->text() +
           QLatin1Char('.') + E_IP[3]->text();
}

void DeviceUpdateDialog::echoReplied(Net::EchoClient*, const Net::EchoClient::Result& AReplyStatus)
{
    ping_res = AReplyStatus.status == Net::EchoClient::Status::Reply && AReplyStatus.bytesReceived > 0 ? 1 : 2;
}

bool DeviceUpdateDialog::sendEcho()
{
    ping_res = 0;
    lastEcho_ = {};
    QElapsedTimer total;
    total.start();
    const QString host = ipText();
    Ping.setHost(host);
    int answered = 0;
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        const Net::EchoClient::Result r = Ping.ping(host.toUtf8(), 0);
        lastEcho_ = r;
        if (r.status == Net::EchoClient::Status::Error)
            return false;
        echoReplied(&Ping, r);
        // Keep the window alive between attempts.
        do {
            QThread::msleep(kPauseStepMs);
            QCoreApplication::processEvents();
        } while (ping_res == 0 && attempt.elapsed() <= kEchoTimeoutMs);
        if (ping_res == 1 && ++answered >= kRepliesNeeded)
            break;
        if (closedDuringCheck_)
            break;  // nobody waits for the outcome any more
        if (total.elapsed() > kCheckLimitMs)
            break;
    }
    return ping_res == 1;
}

void DeviceUpdateDialog::startUpdate()
{
    if (checking_)
        return;
    checking_ = true;
    closedDuringCheck_ = false;
    const bool answered = sendEcho();
    checking_ = false;
    const bool closed = closedDuringCheck_;
    closedDuringCheck_ = false;
    // The user left with "Exit without to do the Update": nothing is
    // remembered, written or started, and no message follows.
    if (closed)
        return;
    if (!answered) {
        if (ping_res == 2)
            dialogs().warning(this, m_ctx.text(1636));
        else if (lastEcho_.notPermitted)
            dialogs().error(this, lastEcho_.error);
        else
            dialogs().error(this, m_ctx.text(1637));
        return;
    }
    m_ctx.options.deviceIpAddress = ipText();
    m_ctx.options.updateOptionIndex = CB_Update_Options->currentIndex();
    m_ctx.options.updateReadBack = CB_Update_Option_Read_Back->isChecked();
    try {
        writeJobFile();
    } catch (const FileError& e) {
        dialogs().error(this, e.text());
        return;
    }

    // Without a word here the user would believe the update had run.
    const QString updater = UpdateJob::updaterPath(m_ctx.folders.exe);
    if (!Files::fileExists(updater)) {
        dialogs().error(this, FileError(updater, Files::systemReason(ENOENT)).text());
        return;
    }
    const bool started = Os::startProgramAndWait(updater, QString(), updaterLimitMs);
    if (!started) {
        const QByteArray file = QFile::encodeName(updater);
        const int err = ::access(file.constData(), X_OK) != 0 ? errno : ENOEXEC;
        dialogs().error(this, FileError(updater, Files::systemReason(err)).text());
    }
}

void DeviceUpdateDialog::writeJobFile()
{
    UpdateJob::Job job;
    job.ipText = ipText();
    job.option = CB_Update_Options->currentIndex();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterDir = m_ctx.folders.master;
    job.projectDir = m_ctx.project.dir;
    UpdateJob::build(XML1, job);
    XML1.save(UpdateJob::jobPath(m_ctx.folders.exe));
}
