#pragma once

#include "cli/Commands.h"

#include <QString>
#include <QStringList>

// Captures what the companion's commands print, for the life of a test.
class CliCapture {
public:
    CliCapture() { redirectCli(&m_out, &m_err); }
    ~CliCapture() { redirectCli(nullptr, nullptr); }
    CliCapture(const CliCapture&) = delete;
    CliCapture& operator=(const CliCapture&) = delete;

    // Runs one command from `exeDir` with fresh captures.
    int run(const QStringList& args, const QString& exeDir)
    {
        m_out.clear();
        m_err.clear();
        return runCli(args, exeDir);
    }

    // What was printed so far.
    QString out()
    {
        cliOut().flush();
        return m_out;
    }
    QString err()
    {
        cliErr().flush();
        return m_err;
    }

private:
    QString m_out;
    QString m_err;
};
