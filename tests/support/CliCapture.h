#pragma once

#include "cli/Commands.h"

#include <QString>
#include <QStringList>

// Captures what the companion's commands print, for the life of a test.
class CliCapture {
public:
    CliCapture() { RedirectCli(&out, &err); }
    ~CliCapture() { RedirectCli(nullptr, nullptr); }
    CliCapture(const CliCapture&) = delete;
    CliCapture& operator=(const CliCapture&) = delete;

    // Runs one command from `exeDir` with fresh captures.
    int Run(const QStringList& args, const QString& exeDir)
    {
        out.clear();
        err.clear();
        return RunCli(args, exeDir);
    }

    // What was printed so far.
    QString Out()
    {
        CliOut().flush();
        return out;
    }
    QString Err()
    {
        CliErr().flush();
        return err;
    }

    QString out;
    QString err;
};
