#pragma once

class AppContext;
class QWidget;

// The main window's two output steps, with their questions and messages.
namespace OutputActions {

// Compiles the open project into bin/bank1.bin and bin/bank2.bin once the
// project rules find no error in its IO-Link document. What stops it (the
// errors, or which file and the system's reason) is shown to the user and
// gives false.
bool compileAndSaveBanks(const AppContext& ctx, QWidget* parent);

// Generates the IODD file and its archive for the open project, asking the
// user for the archive folder. Errors and IODD errors of the project rules
// stop it before anything is written.
void generateIodd(const AppContext& ctx, QWidget* parent);

}  // namespace OutputActions
