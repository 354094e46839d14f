#include "platform/os/StartProgram.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Os {

namespace {

constexpr int kPollMs = 10;
constexpr int kTerminateGraceMs = 3000;

// Spawns with stdin/stdout/stderr on /dev/null; returns the pid or -1.
pid_t spawn(const QByteArray& file, const QList<QByteArray>& args, bool searchPath)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(file.constData()));
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a terminal's signals to us do not reach it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int rc = searchPath ? posix_spawnp(&pid, file.constData(), &fa, &attr, argv.data(), environ)
                              : posix_spawn(&pid, file.constData(), &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// The command-line text split as a shell would split plain words.
QList<QByteArray> splitParameter(const QString& parameter)
{
    QList<QByteArray> out;
    const QStringList words = QProcess::splitCommand(parameter);
    for (const QString& w : words)
        out << w.toLocal8Bit();
    return out;
}

// Blocks until the child has ended and collects it.
void reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

void openWithXdg(const QString& url)
{
    const pid_t pid = spawn("xdg-open", {url.toUtf8()}, true);
    if (pid > 0) {
        // Reap it in the background so that no zombie is left behind.
        std::thread([pid] { reap(pid); }).detach();
    }
}

UrlOpener g_opener = &openWithXdg;

}  // namespace

BackgroundProgram::BackgroundProgram(QObject* parent) : QObject(parent), m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &BackgroundProgram::checkProgram);
}

BackgroundProgram::~BackgroundProgram()
{
    if (!m_waiting)
        return;
    const auto pid = static_cast<pid_t>(m_pid);
    // Its own group: helpers it started go too.
    ::kill(-pid, SIGTERM);
    for (int waited = 0; waited < kTerminateGraceMs; waited += kPollMs) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // A program that ignores the request must not outlive us either.
    ::kill(-pid, SIGKILL);
    reap(pid);
}

bool BackgroundProgram::startAndWatch(const QString& program, const QString& parameter, int limitMs)
{
    if (m_waiting)
        return false;
    m_started = false;
    m_ended = false;
    m_exitCode = -1;
    m_pid = 0;
    const QByteArray file = QFile::encodeName(program);
    if (file.isEmpty() || ::access(file.constData(), X_OK) != 0)
        return false;
    const QList<QByteArray> args = parameter.isEmpty() ? QList<QByteArray> {} : splitParameter(parameter);
    const pid_t pid = spawn(file, args, false);
    if (pid <= 0)
        return false;
    m_started = true;
    m_pid = pid;
    m_limitMs = limitMs;
    m_waiting = true;
    m_elapsed.start();
    m_poll->start();
    return true;
}

void BackgroundProgram::checkProgram()
{
    const auto pid = static_cast<pid_t>(m_pid);
    int status = 0;
    pid_t r = -1;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid) {
        m_ended = true;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        finishWait();
        return;
    }
    if (r < 0) {
        // Collected elsewhere: nothing left to wait for.
        finishWait();
        return;
    }
    if (m_elapsed.elapsed() >= m_limitMs) {
        // Left running; collected whenever it ends, so that it does not stay
        // behind as a finished entry until the program exits.
        std::thread([pid] { reap(pid); }).detach();
        finishWait();
    }
}

void BackgroundProgram::finishWait()
{
    m_poll->stop();
    m_waiting = false;
    Q_EMIT waitEnded();
}

void openUrl(const QString& url)
{
    g_opener(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener old = g_opener;
    g_opener = opener ? opener : &openWithXdg;
    return old;
}

QChar localeDecimalSeparator()
{
    const QString p = QLocale::system().decimalPoint();
    if (!p.isEmpty() && (p[0] == QLatin1Char(',') || p[0] == QLatin1Char('.')))
        return p[0];
    return QLatin1Char(',');
}

}  // namespace Os
