#pragma once

#include <QByteArray>
#include <QString>

class AppContext;
struct Folders;

// The settings file Kelvan.xml beside the executable.
namespace Settings {

QString filePath(const Folders& folders);  // Kelvan.xml in the data folder (beside the executable when portable)

// Reads the settings file into the context. A missing file gives every
// default and closes the project; a missing key gives its own default.
// A file that is not well-formed XML is read as a missing one.
void read(AppContext& ctx);

// The document as it is written, from the context.
QByteArray compose(const AppContext& ctx);

// Writes the settings file atomically. Throws FileError.
void write(const AppContext& ctx);

}  // namespace Settings
