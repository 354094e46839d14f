#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace Os {

// A program started in the background and watched from the event loop until
// it ends or a time limit passes; the caller's window stays responsive.
// The program gets /dev/null as standard input, output and error, so that
// nothing waiting on ours waits on it, and its own process group, so that a
// terminal's signals to us do not reach it.
class BackgroundProgram : public QObject {
    Q_OBJECT
public:
    explicit BackgroundProgram(QObject* parent = nullptr);
    // A program still waited for goes with its owner: SIGTERM to its process
    // group, then it is reaped (SIGKILL when it ignores the request).
    ~BackgroundProgram() override;

    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    // Starts the program file with the command-line text `parameter` (no
    // argument at all when it is empty) and returns at once. False when the
    // file cannot be started or a wait is still running; otherwise
    // waitEnded() follows when the program ends or `limitMs` have passed.
    // A program still running then is left running and reaped whenever it
    // ends, so that no finished entry stays behind.
    bool startAndWatch(const QString& program, const QString& parameter, int limitMs);

    bool isWaiting() const { return m_waiting; }
    // The outcome of the last start, for tests and messages.
    bool hasStarted() const { return m_started; }
    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }  // -1 unless it exited normally
    qint64 pid() const { return m_pid; }

Q_SIGNALS:
    void waitEnded();

private:
    void checkProgram();
    void finishWait();

    QTimer* m_poll;
    QElapsedTimer m_elapsed;
    int m_limitMs = 0;
    bool m_waiting = false;
    bool m_started = false;
    bool m_ended = false;
    int m_exitCode = -1;
    qint64 m_pid = 0;
};

// Opens a URL in the user's default browser; the result is not checked.
void openUrl(const QString& url);
// Tests replace the opener to see what would have been opened.
using UrlOpener = void (*)(const QString&);
UrlOpener setUrlOpener(UrlOpener opener);

// ',' or '.' from the user's locale; ',' when it is neither.
QChar localeDecimalSeparator();

}  // namespace Os
