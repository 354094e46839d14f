#include "cli/Commands.h"

int CmdIodd(const QStringList&)
{
    CliErr() << "not available yet\n";
    CliErr().flush();
    return 2;
}
