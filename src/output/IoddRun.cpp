#include "output/UpdateDevice.h"

void GenerateIODD(QWidget*) {}
