#pragma once

class QWidget;

// Compiles the open project into bin/bank1.bin and bin/bank2.bin. A failure
// is shown to the user (which file, the system's reason) and gives false.
bool CompileAndSaveBanks(QWidget* parent);

// Generates the IODD file and its archive for the open project, asking the
// user for the archive folder.
void GenerateIODD(QWidget* parent);
