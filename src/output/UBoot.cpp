/*
 * Builds the device update window and runs the update. The constructor creates every panel hidden,
 * and each show that is not spontaneous calls FormShow, which refreshes the texts, docks the
 * panels for Form_Type and restores the remembered address and options. For the Ethernet form,
 * Update runs a blocking echo check that pumps events, so done() can flag a Cancel or close made
 * meanwhile. Only after the check succeeds are the settings remembered, the job file saved and the
 * updater started.
 */
#include "output/UBoot.h"

#include "app/Forms.h"
#include "app/UKelvaneFirmWare.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "output/UpdateJob.h"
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

namespace {

// Panel heights below the title band; with the client width they give the window size in
// DockPanels.
constexpr int kClientWidth = 449;
constexpr int kAddressHeight = 49;
constexpr int kSearchHeight = 49;
constexpr int kOptionsHeight = 72;
constexpr int kSerialHeight = 51;

// Echo check timing: each attempt waits up to 400 ms, the whole check stops after 5000 ms, and two
// replies end it early.
constexpr int kEchoTimeoutMs = 400;
constexpr int kEchoPacketSize = 1024;
constexpr int kCheckLimitMs = 5000;
constexpr int kPauseStepMs = 10;
constexpr int kRepliesNeeded = 2;

// Creates a named panel spanning the client width, hidden until DockPanels moves and shows it.
QWidget* Panel(QWidget* parent, const char* name, int height)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(0, 0, kClientWidth, height);
    p->hide();
    return p;
}

}  // namespace

TFBoot::TFBoot(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FBoot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, Look::kTitleHeight + kAddressHeight + kOptionsHeight + Look::kButtonBandHeight);
    Look::Apply(this);
    P_Title = Look::AddTitleBand(this, SoftwareCode);

    P_IP_Address = Panel(this, "P_IP_Address", kAddressHeight);
    L_IP_Address = Look::AddLabel(P_IP_Address, "L_IP_Address", 16, 4);
    // Four address fields 53 px apart (x = 16, 69, 122, 175), each of the first three followed by
    // a dot label; the event filter lets a typed "." jump to the next field.
    for (int i = 0; i < 4; ++i) {
        E_IP[i] = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP[i]->setGeometry(16 + i * 53, 22, 41, 21);
        E_IP[i]->installEventFilter(this);
        if (i < 3) {
            QLabel* dot = Look::AddLabel(P_IP_Address, "", 16 + i * 53 + 45, 24);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
            dot->setText(QStringLiteral("."));
        }
    }

    // Device search: labelled for completeness, never shown in this model.
    P_Search = Panel(this, "P_Search", kSearchHeight);
    L_Search = Look::AddLabel(P_Search, "L_Search", 16, 4);

    P_Options = Panel(this, "P_Options", kOptionsHeight);
    L_Update_Option = Look::AddLabel(P_Options, "L_Update_Option", 16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setEditable(false);
    CB_Update_Options->setGeometry(16, 22, 250, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 48, 250, 20);

    // Serial variant (mode 0): no caller opens it here.
    P_Serial = Panel(this, "P_Serial", kSerialHeight);
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName(QStringLiteral("CB_COM_Port"));
    CB_COM_Port->setGeometry(16, 14, 120, 22);
    Btn_COM_List = new ImageButton(P_Serial, "Btn_COM_List", Look::Picture::Update, QRect(144, 11, 28, 28));
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);

    P_Button = Look::AddButtonBand(this);
    Btn_Cancel = new ImageButton(P_Button, "Btn_Cancel", Look::Picture::Cancel, QRect(127, 6, 110, 28));
    Btn_Update = new ImageButton(P_Button, "Btn_Update", Look::Picture::Update, QRect(245, 6, 196, 28));
    Btn_Cancel->setAutoDefault(false);
    Btn_Update->setAutoDefault(false);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    Ping.SetReceiveTimeoutMs(kEchoTimeoutMs);
    Ping.SetPacketSize(kEchoPacketSize);

    Set_Lang();
}

void TFBoot::Set_Lang()
{
    // Form_Type picks the title pair: 0 gives 1600/1601, 2 gives 1604/1605, any other value
    // 1602/1603.
    if (Form_Type == 0) {
        setWindowTitle(Str(1600));
        Look::TitleDesc(this)->setText(Str(1601));
    } else if (Form_Type == 2) {
        setWindowTitle(Str(1604));
        Look::TitleDesc(this)->setText(Str(1605));
    } else {
        setWindowTitle(Str(1602));
        Look::TitleDesc(this)->setText(Str(1603));
    }
    Look::TitleDesc(this)->adjustSize();
    L_IP_Address->setText(Str(1606));
    L_IP_Address->adjustSize();
    for (int i = 0; i < 4; ++i)
        E_IP[i]->setToolTip(Str(1621 + i));
    L_Search->setText(Str(1609));
    L_Search->setToolTip(Str(1629));
    L_Search->adjustSize();
    L_Update_Option->setText(Str(1614));
    L_Update_Option->adjustSize();
    // Refilling resets the selection to the first entry; FormShow sets the remembered index only
    // after calling this, so that order must stay.
    CB_Update_Options->clear();
    CB_Update_Options->addItems({Str(1615), Str(1616), Str(1617)});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(Str(1632));
    CB_Update_Option_Read_Back->setText(Str(1618));
    CB_Update_Option_Read_Back->setToolTip(Str(1633));
    Btn_Cancel->setText(Str(1619));
    Btn_Cancel->setToolTip(Str(1634));
    Btn_Update->setText(Str(1620));
    Btn_Update->setToolTip(Str(1635));
}

void TFBoot::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Restored by the window system (after minimizing): not a new opening,
    // so what the user typed and chose stays.
    if (!e->spontaneous())
        FormShow();
}

void TFBoot::done(int r)
{
    // Only noted here: Btn_UpdateClick reads the flag once Send_Ping returns and then does nothing
    // further, and Send_Ping stops its loop on it.
    if (checking_)
        closedDuringCheck_ = true;
    QDialog::done(r);
}

void TFBoot::DockPanels()
{
    // All panels are hidden first so a Form_Type change leaves nothing of the previous layout;
    // P_Search is never in the shown list.
    for (QWidget* p : {P_IP_Address, P_Search, P_Options, P_Serial})
        p->hide();
    QList<QWidget*> shown;
    // Form_Type 2 matches neither branch, so no panels show and only the title and buttons remain.
    if (Form_Type == 1)
        shown = {P_IP_Address, P_Options};
    else if (Form_Type == 0)
        shown = {P_Serial, P_Options};
    int top = Look::kTitleHeight;
    for (QWidget* p : shown) {
        p->move(0, top);
        p->show();
        top += p->height();
    }
    setFixedSize(kClientWidth, top + Look::kButtonBandHeight);
    P_Button->setGeometry(0, top, kClientWidth, Look::kButtonBandHeight);
}

void TFBoot::FormShow()
{
    Set_Lang();
    Look::TitleCode(this)->setText(SoftwareCode);
    DockPanels();
    // Panels in the order title, address, search, options, buttons, serial.
    setTabOrder(E_IP[0], E_IP[1]);
    setTabOrder(E_IP[1], E_IP[2]);
    setTabOrder(E_IP[2], E_IP[3]);
    setTabOrder(E_IP[3], CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);
    setTabOrder(Btn_Update, CB_COM_Port);

    if (Form_Type == 0)
        update_ComPort();

    QString p[4];
    // The fields change only when the stored address splits into four parts; otherwise they keep
    // their current text.
    if (!DeviceIpAddress.isEmpty() && SplitIPv4(DeviceIpAddress, p[0], p[1], p[2], p[3]))
        for (int i = 0; i < 4; ++i)
            E_IP[i]->setText(p[i]);
    CB_Update_Options->setCurrentIndex(UpdateOptionIndex);
    CB_Update_Option_Read_Back->setChecked(UpdateReadBack);

    if (Form_Type == 0)
        CB_COM_Port->setFocus();
    else if (E_IP[0]->isVisible() && E_IP[0]->isEnabled())
        E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only key presses in the four address fields are examined; a consumed "." is swallowed,
        // and every other key goes on to the field.
        for (QLineEdit* e : E_IP)
            if (watched == e && KeyPress(e, static_cast<QKeyEvent*>(event)->text()))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFBoot::KeyPress(QLineEdit* field, const QString& text)
{
    if (text != QLatin1String("."))
        return false;
    // Focus moves from field i to field i+1 for i from 0 to 2; in the last field the "." is
    // consumed without moving.
    for (int i = 0; i < 3; ++i) {
        if (field == E_IP[i] && E_IP[i + 1]->isVisible() && E_IP[i + 1]->isEnabled())
            E_IP[i + 1]->setFocus();
    }
    // The "." itself never reaches a field.
    return true;
}

QString TFBoot::IpText() const
{
    return E_IP[0]->text() + QLatin1Char('.') + E_IP[1]->text() + QLatin1Char('.') + E_IP[2]->text() +
           QLatin1Char('.') + E_IP[3]->text();
}

void TFBoot::PingReply(Net::EchoClient*, const Net::EchoClient::Result& AReplyStatus)
{
    // A reply with no bytes counts as no answer, the same as any other status.
    ping_res = AReplyStatus.status == Net::EchoClient::Status::Reply && AReplyStatus.bytesReceived > 0 ? 1 : 2;
}

bool TFBoot::Send_Ping()
{
    ping_res = 0;
    lastEcho_ = {};
    QElapsedTimer total;
    total.start();
    const QString host = IpText();
    Ping.SetHost(host);
    int answered = 0;
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        const Net::EchoClient::Result r = Ping.Ping(host.toUtf8(), 0);
        lastEcho_ = r;
        // An error status ends the check at once with false; lastEcho_ keeps it so the caller can
        // show its text.
        if (r.status == Net::EchoClient::Status::Error)
            return false;
        PingReply(&Ping, r);
        // Keep the window alive between attempts.
        do {
            QThread::msleep(kPauseStepMs);
            QCoreApplication::processEvents();
        } while (ping_res == 0 && attempt.elapsed() <= kEchoTimeoutMs);
        // Replies need not come one after another: reply, no answer, reply also reaches two.
        // Failed attempts go on until the 5000 ms limit.
        if (ping_res == 1 && ++answered >= kRepliesNeeded)
            break;
        if (closedDuringCheck_)
            break;  // nobody waits for the outcome any more
        if (total.elapsed() > kCheckLimitMs)
            break;
    }
    // The result reflects only the last attempt, whichever condition ended the loop.
    return ping_res == 1;
}

void TFBoot::Btn_UpdateClick()
{
    if (checking_)
        return;
    // Other forms only remember the chosen option and the read-back setting; no check or update
    // runs.
    if (Form_Type != 1) {
        UpdateOptionIndex = CB_Update_Options->currentIndex();
        UpdateReadBack = CB_Update_Option_Read_Back->isChecked();
        return;
    }
    // checking_ blocks re-entry from events processed inside Send_Ping; closedDuringCheck_ starts
    // clear, so only a close during this check counts.
    checking_ = true;
    closedDuringCheck_ = false;
    const bool answered = Send_Ping();
    checking_ = false;
    const bool closed = closedDuringCheck_;
    closedDuringCheck_ = false;
    // The user left with "Exit without to do the Update": nothing is
    // remembered, written or started, and no message follows.
    if (closed)
        return;
    if (!answered) {
        // ping_res 2 means the last reply event reported no answer; otherwise a denied echo shows
        // the client's own error text, and anything else shows a generic message.
        if (ping_res == 2)
            Dlg().Warning(this, Str(1636));
        else if (lastEcho_.notPermitted)
            Dlg().Error(this, lastEcho_.error);
        else
            Dlg().Error(this, Str(1637));
        return;
    }
    // Settings are remembered only after a successful check and before the job file is written.
    DeviceIpAddress = IpText();
    UpdateOptionIndex = CB_Update_Options->currentIndex();
    UpdateReadBack = CB_Update_Option_Read_Back->isChecked();
    try {
        Compile_XML_Parameter_New_Boot();
    } catch (const FileError& e) {
        Dlg().Error(this, e.Text());
        return;
    }

    // Without a word here the user would believe the update had run.
    const QString updater = UpdateJob::UpdaterPath(ExeDir);
    // The job file is already saved at this point; a missing updater is reported as a
    // file-not-found error for its path.
    if (!Files::FileExists(updater)) {
        Dlg().Error(this, FileError(updater, Files::SystemReason(ENOENT)).Text());
        return;
    }
    // When the firmware window exists, it starts the updater; otherwise the program is started
    // directly and waited for up to that window's time limit.
    const bool started = Forms.KelvaneFirmWare
                             ? Forms.KelvaneFirmWare->Start_Program(updater, QString(), false)
                             : Os::StartProgramAndWait(updater, QString(), TFKelvaneFirmWare::StartProgramLimitMs);
    if (!started) {
        const QByteArray file = QFile::encodeName(updater);
        // When access reports no failure, the file is executable but still did not start, so
        // ENOEXEC is reported; otherwise access's own errno is used.
        const int err = ::access(file.constData(), X_OK) != 0 ? errno : ENOEXEC;
        Dlg().Error(this, FileError(updater, Files::SystemReason(err)).Text());
    }
}

void TFBoot::Compile_XML_Parameter_New_Boot()
{
    // The job is taken from the window's current contents, not from the remembered settings, and
    // is saved to the job path beside the program.
    UpdateJob::Job job;
    job.ipText = IpText();
    job.option = CB_Update_Options->currentIndex();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterDir = MasterDir;
    job.projectDir = ActiveProjectDir;
    UpdateJob::Build(XML1, job);
    XML1.Save(UpdateJob::JobPath(ExeDir));
}

void TFBoot::update_ComPort()
{
    CB_COM_Port->clear();
    for (const QString& n : ListComPorts())
        CB_COM_Port->addItem(QStringLiteral("COM") + n);
    CB_COM_Port->setCurrentIndex(0);
}

void TFBoot::Btn_COM_ListClick()
{
    update_ComPort();
}
