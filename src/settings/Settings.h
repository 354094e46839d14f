#pragma once

#include <QByteArray>
#include <QString>

// The settings file Kelvan.xml beside the executable.
namespace Settings {

QString FilePath();  // ExeDir + "/Kelvan.xml"

// Reads the settings file into the shared state. A missing file gives every
// default and empties ActiveProjectDir; a missing key gives its own default.
// A file that is not well-formed XML is read as a missing one.
void Read();

// The document as Save_Setting writes it, from the shared state.
QByteArray Compose();

// Writes the settings file atomically. Throws FileError.
void Write();

}  // namespace Settings
