#include "cli/Commands.h"

int CmdCompile(const QStringList&)
{
    CliErr() << "not available yet\n";
    CliErr().flush();
    return 2;
}

int CmdInspect(const QStringList&)
{
    CliErr() << "not available yet\n";
    CliErr().flush();
    return 2;
}

int CmdJob(const QStringList&)
{
    CliErr() << "not available yet\n";
    CliErr().flush();
    return 2;
}
