#pragma once

#include <QStringList>
#include <QTextStream>

class AppContext;

// Runs one command of the companion; returns the exit status (2 for a wrong
// call). `exeDir` is the folder the program runs from (LANGUAGE, IODD ...).
int runCli(const QStringList& args, const QString& exeDir);
// The same over a context of the caller's (its texts, its folders).
int runCli(const QStringList& args, AppContext& ctx);

// Where the commands write; tests replace them.
QTextStream& cliOut();
QTextStream& cliErr();
// Sends CliOut and CliErr into these strings (nullptr: back to stdout and
// stderr), so tests can read what a command printed.
void redirectCli(QString* out, QString* err);

// Each command: arguments after the command name; each returns the exit
// status and prints its own usage line on a wrong call.
int cmdStrings(const QStringList& args, AppContext& ctx);       // Commands.cpp
int cmdCheck(const QStringList& args, const AppContext& ctx);   // CmdCheck.cpp
int cmdCompile(const QStringList& args, AppContext& ctx);       // CmdBanks.cpp
int cmdInspect(const QStringList& args);                        // CmdBanks.cpp
int cmdJob(const QStringList& args, AppContext& ctx);           // CmdBanks.cpp
int cmdIodd(const QStringList& args, const AppContext& ctx);    // CmdIodd.cpp
int cmdExport(const QStringList& args);                         // CmdTables.cpp
int cmdImport(const QStringList& args, const AppContext& ctx);  // CmdTables.cpp
#ifdef KELVAN_WITH_REPORT
int cmdReport(const QStringList& args, const AppContext& ctx);  // CmdReport.cpp
#endif

// Prints the usage of every command on stderr; returns 2.
int usage();
