/*
 * Builds the communication settings dialog, applies its texts, and shows it modally through
 * Execute().
 */
#include "comm/UParGen.h"

TFParGen::TFParGen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FParGen"));
    Set_Lang();
}

void TFParGen::Set_Lang() {}

int TFParGen::Execute()
{
    return exec();
}
