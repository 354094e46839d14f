#pragma once

#include "core/AppContext.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test, with a context of its own
// whose folders lie in it and whose string table holds the English texts
// (the four folders are not created; the main window does that).
class TempExeDir {
public:
    TempExeDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& rel) const;
    // Writes a file below the folder (parents created).
    void write(const QString& rel, const QByteArray& data) const;
    QByteArray read(const QString& rel) const;
    // Creates the project folder PROJECTS/<name> (with "bin") and opens it.
    QString makeProject(const QString& name);

    AppContext& ctx() { return ctx_; }
    const AppContext& ctx() const { return ctx_; }

private:
    QTemporaryDir dir_;
    AppContext ctx_;
};
