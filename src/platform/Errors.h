#pragma once

#include <QString>
#include <stdexcept>

// Failure of a file or parse operation. Carries the path and the system's
// reason; what() is the text shown to the user.
class FileError : public std::runtime_error {
public:
    FileError(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString m_path;
    QString m_reason;
};
