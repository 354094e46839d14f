#include "i18n/USoftOptions.h"

TFSoftOptions::TFSoftOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    Set_Lang();
}

void TFSoftOptions::Set_Lang() {}
