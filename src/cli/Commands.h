#pragma once

#include <QStringList>
#include <QTextStream>

// Runs one command of the companion; returns the exit status (2 for a wrong
// call). `exeDir` is the folder the program runs from (LANGUAGE, IODD ...).
int RunCli(const QStringList& args, const QString& exeDir);

// Where the commands write; tests replace them.
QTextStream& CliOut();
QTextStream& CliErr();
// Sends CliOut and CliErr into these strings (nullptr: back to stdout and
// stderr), so tests can read what a command printed.
void RedirectCli(QString* out, QString* err);

// Each command: arguments after the command name; each returns the exit
// status and prints its own usage line on a wrong call.
int CmdStrings(const QStringList& args);  // Commands.cpp
int CmdCheck(const QStringList& args);    // CmdCheck.cpp
int CmdCompile(const QStringList& args);  // CmdBanks.cpp
int CmdInspect(const QStringList& args);  // CmdBanks.cpp
int CmdJob(const QStringList& args);      // CmdBanks.cpp
int CmdIodd(const QStringList& args);     // CmdIodd.cpp

// Prints the usage of every command on stderr; returns 2.
int Usage();
