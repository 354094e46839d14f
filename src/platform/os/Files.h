#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File-system services the program needs, with the host's separator.
namespace Files {

// Joins a folder and a name with the host's separator ("/" here).
QString join(const QString& dir, const QString& name);

bool exists(const QString& path);      // file or folder
bool fileExists(const QString& path);  // regular file only
bool dirExists(const QString& path);

// Creates one folder level; false when it exists already or cannot be made.
bool createDir(const QString& path);
// Creates a folder with any missing parents.
bool forceDirs(const QString& path);

// Sub-folders of a folder in the order the file system returns them,
// without "." and ".."; empty when the folder cannot be read.
QStringList listDirs(const QString& dir);

// Reads a whole file; throws FileError.
QByteArray readAll(const QString& path);

// Writes a whole file through a temporary file beside it, renamed over the
// target, so that a failure leaves the previous file intact. Throws FileError.
void writeAtomic(const QString& path, const QByteArray& data);

// The text of the last system error (errno), for messages.
QString systemReason(int err);

}  // namespace Files
