#pragma once

#include <QString>
#include <QStringList>

namespace Os {

// Starts a program file with the command-line text `parameter` (no argument
// at all when it is empty) and waits until it ends or `limitMs` have passed;
// a program still running then is left running. Returns false at once when
// the file cannot be started. No window messages are handled while waiting.
// The child gets its own standard output and error (/dev/null), so that
// nothing waiting on ours waits on it.
bool startProgramAndWait(const QString& program, const QString& parameter, int limitMs);

// The outcome of the last StartProgramAndWait, for tests and messages.
struct LastRun {
    bool started = false;
    bool ended = false;
    int exitCode = -1;
    qint64 pid = 0;
};
LastRun lastStart();

// Opens a URL in the user's default browser; the result is not checked.
void openUrl(const QString& url);
// Tests replace the opener to see what would have been opened.
using UrlOpener = void (*)(const QString&);
UrlOpener setUrlOpener(UrlOpener opener);

// ',' or '.' from the user's locale; ',' when it is neither.
QChar localeDecimalSeparator();

}  // namespace Os
