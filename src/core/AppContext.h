#pragma once

#include "core/UpdateChecker.h"
#include "core/strings/StringTable.h"

#include <QSize>
#include <QString>

// The folders beside the executable.
struct Folders {
    QString exe;
    QString master;
    QString projects;
    QString language;
    QString iodd;

    // The four folders derived from the program's folder.
    static Folders beside(const QString& exeDir);
};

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
