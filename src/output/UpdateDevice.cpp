#include "output/UpdateDevice.h"

bool CompileAndSaveBanks(QWidget*)
{
    return true;
}
