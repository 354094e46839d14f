#pragma once

#include "core/UpdateChecker.h"
#include "core/strings/StringTable.h"

#include <QSize>
#include <QString>

// Where the program finds its shipped files and keeps the user's. A
// portable (writable) program folder holds everything; an installed,
// read-only one keeps only the program, the updater and the shipped LANGUAGE
// and IODD files, and the user's files go to a data folder of their own.
struct Folders {
    QString exe;   // the program, the updater, the shipped LANGUAGE and IODD
    QString data;  // Kelvan.xml and the update job file (exe when portable)
    QString master;
    QString projects;
    QString language;
    QString iodd;

    bool isPortable() const { return data == exe; }

    // Everything beside the executable.
    static Folders beside(const QString& exeDir);
    // The user's files in `dataDir`, the program's in `exeDir`.
    static Folders withData(const QString& exeDir, const QString& dataDir);
    // The rule the program and kelvan-cli follow: beside the executable when
    // its folder takes a new file, otherwise in `dataDir`.
    static Folders choose(const QString& exeDir, const QString& dataDir, bool exeDirWritable);
    // choose() with the folder probed and the user's data folder; a folder
    // holding kPackagedMarker counts as read-only.
    static Folders forProgram(const QString& exeDir);
};

// The file the Debian package puts beside the executable.
inline const QString kPackagedMarker = QStringLiteral("kelvan.packaged");

// Whether a file can be created in `dir`, found by creating (and removing)
// one: access(2) and permission bits say yes to root even on a read-only
// mount, and a false yes would lose the user's settings.
bool folderTakesFiles(const QString& dir);
// The user's data folder: $XDG_DATA_HOME/kelvan, by default
// ~/.local/share/kelvan.
QString userDataDir();
// Gives a data folder the shipped language files, flags and IODD images it
// lacks (created as needed); the user's files are never overwritten. Nothing
// to do for a portable folder. A file that cannot be copied is left out: the
// program still runs in English.
void copyShippedFiles(const Folders& folders);

// The open configuration project: a folder under PROJECTS.
struct Project {
    QString name;  // as remembered in the settings file
    QString dir;   // a project is open exactly when not empty

    bool isOpen() const { return !dir.isEmpty(); }
    QString parGenFile() const;
    QString ioLinkSlaveFile() const;
};

// The remembered options (settings file) and the update window's choices.
struct Options {
    QString deviceIpAddress = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool internetEnabled = false;
    bool updateCheckEnabled = false;
    bool enterJumpsField = false;
    bool doubleClickAutoSize = false;
    // The IO-Link window's size as last closed.
    static constexpr QSize kIoLinkWindowSize {1300, 720};
    QSize ioLinkWindowSize = kIoLinkWindowSize;
    int updateOptionIndex = 0;
    bool updateReadBack = true;
};

// Everything the windows and the core share: the folders, the open project,
// the options and the texts in the language in use. The program makes one;
// tests make their own.
class AppContext {
public:
    AppContext() = default;
    explicit AppContext(const QString& exeDir) { setExeDir(exeDir); }

    void setExeDir(const QString& exeDir) { folders = Folders::beside(exeDir); }
    // The folders of a started program (Folders::forProgram), with the
    // shipped files copied into a data folder.
    void useProgramFolder(const QString& exeDir);

    // Makes `name` the open project, PROJECTS/<name> (an empty name: none).
    void openProject(const QString& name);
    void closeProject() { openProject(QString()); }

    // Entry n of the string table.
    const QString& text(int n) const { return strings.text(n); }
    // The table filled with English, then the chosen language's file;
    // a language that cannot be read falls back to English.
    void loadLanguage();

    Folders folders;
    Project project;
    Options options;
    StringTable strings;
    // Where the windows' version checks ask.
    UpdateServer updateServer;
};
