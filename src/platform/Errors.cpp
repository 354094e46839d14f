#include "platform/Errors.h"

FileError::FileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), path_(path), reason_(reason)
{
}
