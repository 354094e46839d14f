#include "output/UBoot.h"

TFBoot::TFBoot(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FBoot"));
    Set_Lang();
}

void TFBoot::Set_Lang() {}
