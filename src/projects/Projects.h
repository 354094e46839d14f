#pragma once

#include <QString>
#include <QStringList>

// Configuration project folders under ProjectsDir.
namespace Projects {

enum class CreateResult {
    Created,
    EmptyName,      // entry 107
    AlreadyExists,  // entry 106
    NotCreated,     // entry 105: refused by the file system, or a name that
                    // would leave PROJECTS ("/", "\", "." or "..")
};

// False for a name that cannot be a project folder under PROJECTS: empty,
// with "/" or "\", "." or "..", or with control characters.
bool UsableName(const QString& name);

// Creates ProjectsDir/<name> and its "bin" folder; on success opens it
// (ActiveProjectName, ActiveProjectDir, document paths).
CreateResult Create(const QString& name);

// The message entry of a failed creation.
int MessageEntry(CreateResult r);

// Folders under ProjectsDir in the file system's order.
QStringList List();

// Index of the first entry equal to `name` when both are upper-cased in
// a-z only; -1 when none.
int Search(const QStringList& list, const QString& name);

// Name of the open project as the part of ActiveProjectDir after ProjectsDir.
QString OpenProjectName();

// Makes `name` the open project (empty name: none open).
void Open(const QString& name);

}  // namespace Projects
