#pragma once

#include <QString>
#include <QStringList>

class AppContext;
struct Folders;

// Configuration project folders under PROJECTS.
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
bool usableName(const QString& name);

// Creates PROJECTS/<name> and its "bin" folder; on success opens it.
CreateResult create(AppContext& ctx, const QString& name);

// The message entry of a failed creation.
int messageEntry(CreateResult r);

// Folders under PROJECTS in the file system's order.
QStringList list(const Folders& folders);

// Index of the first entry equal to `name` when both are upper-cased in
// a-z only; -1 when none.
int search(const QStringList& list, const QString& name);

}  // namespace Projects
