#include "platform/os/StartProgram.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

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

LastRun g_last;

// Spawns with stdin/stdout/stderr on /dev/null; returns the pid or -1.
pid_t Spawn(const QByteArray& file, const QList<QByteArray>& args, bool searchPath)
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
QList<QByteArray> SplitParameter(const QString& parameter)
{
    QList<QByteArray> out;
    const QStringList words = QProcess::splitCommand(parameter);
    for (const QString& w : words)
        out << w.toLocal8Bit();
    return out;
}

void OpenWithXdg(const QString& url)
{
    const pid_t pid = Spawn("xdg-open", {url.toUtf8()}, true);
    if (pid > 0) {
        // Reap it in the background so that no zombie is left behind.
        std::thread([pid] {
            int st = 0;
            ::waitpid(pid, &st, 0);
        }).detach();
    }
}

UrlOpener g_opener = &OpenWithXdg;

}  // namespace

bool StartProgramAndWait(const QString& program, const QString& parameter, int limitMs)
{
    g_last = {};
    const QByteArray file = QFile::encodeName(program);
    if (file.isEmpty() || ::access(file.constData(), X_OK) != 0)
        return false;
    const QList<QByteArray> args = parameter.isEmpty() ? QList<QByteArray> {} : SplitParameter(parameter);
    const pid_t pid = Spawn(file, args, false);
    if (pid <= 0)
        return false;
    g_last.started = true;
    g_last.pid = pid;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            g_last.ended = true;
            g_last.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            break;
        }
        if (r < 0 && errno != EINTR)
            break;
        if (Clock::now() - start >= std::chrono::milliseconds(limitMs)) {
            // Left running; collect it whenever it ends, so that it does not
            // stay behind as a finished entry until the program exits.
            std::thread([pid] {
                int st = 0;
                ::waitpid(pid, &st, 0);
            }).detach();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

LastRun LastStart()
{
    return g_last;
}

void OpenUrl(const QString& url)
{
    g_opener(url);
}

UrlOpener SetUrlOpener(UrlOpener opener)
{
    UrlOpener old = g_opener;
    g_opener = opener ? opener : &OpenWithXdg;
    return old;
}

QChar LocaleDecimalSeparator()
{
    const QString p = QLocale::system().decimalPoint();
    if (!p.isEmpty() && (p[0] == QLatin1Char(',') || p[0] == QLatin1Char('.')))
        return p[0];
    return QLatin1Char(',');
}

QStringList SerialPortNumbers()
{
    // ttyS<n> is the n+1-th serial port; a port counts as present when it can
    // be opened or is busy or refused (present but in use).
    QList<int> numbers;
    const QStringList names = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("ttyS*")}, QDir::System);
    static const QRegularExpression re(QStringLiteral("^ttyS(\\d+)$"));
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (!m.hasMatch())
            continue;
        const QByteArray dev = QFile::encodeName(QStringLiteral("/dev/") + n);
        const int fd = ::open(dev.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        } else if (errno != EACCES && errno != EBUSY) {
            continue;
        }
        numbers << m.captured(1).toInt() + 1;
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out;
}

}  // namespace Os
