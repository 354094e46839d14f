#include "iolink/UIOLinkSlave.h"

TFIOLinkSlave::TFIOLinkSlave(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FIOLinkSlave"));
    Set_Lang();
}

void TFIOLinkSlave::Set_Lang() {}

int TFIOLinkSlave::Execute()
{
    return exec();
}
