#pragma once

#include "core/output/IoddGenerator.h"

#include <QString>
#include <optional>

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
// stop it before anything is written. Gives the files written and their
// CRC; nothing when the user stopped it or it failed (already reported).
std::optional<IoddResult> generateIodd(const AppContext& ctx, QWidget* parent);
// The one-line account of a run for the main window's status line.
QString ioddResultText(const AppContext& ctx, const IoddResult& result);

}  // namespace OutputActions
