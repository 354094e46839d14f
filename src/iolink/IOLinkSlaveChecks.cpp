#include "iolink/IOLinkSlaveChecks.h"

QStringList CheckIOLinkSlaveFile(const QString&)
{
    return {};
}
