#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test: the shared state is reset and
// ExeDir points at the temporary folder (the four folders are not created;
// the main window does that).
class TempExeDir {
public:
    TempExeDir();
    ~TempExeDir();
    QString Path() const { return dir_.path(); }
    QString File(const QString& rel) const;
    // Writes a file below the folder (parents created).
    void Write(const QString& rel, const QByteArray& data) const;
    QByteArray Read(const QString& rel) const;
    // Creates the project folder PROJECTS/<name> (with "bin") and opens it.
    QString MakeProject(const QString& name) const;

private:
    QTemporaryDir dir_;
};
