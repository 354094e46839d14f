#pragma once

class AppContext;
class QWidget;

// The main window's two output steps, with their questions and messages.
namespace OutputActions {

// Compiles the open project into bin/bank1.bin and bin/bank2.bin. A failure
// is shown to the user (which file, the system's reason) and gives false.
bool compileAndSaveBanks(const AppContext& ctx, QWidget* parent);

// Generates the IODD file and its archive for the open project, asking the
// user for the archive folder.
void generateIodd(const AppContext& ctx, QWidget* parent);

}  // namespace OutputActions
