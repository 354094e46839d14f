#include "cli/Commands.h"

int CmdCheck(const QStringList&)
{
    CliErr() << "not available yet\n";
    CliErr().flush();
    return 2;
}
