/*
 * Joins path and reason as "path: reason" for what(), keeping both.
 */
#include "platform/Errors.h"

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), m_path(path), m_reason(reason)
{
}
