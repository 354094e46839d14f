#pragma once

#include <QString>

class TFKelvaneFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFIOLinkSlave;
class TFBoot;

// The one instance of every window, created at start-up in this order and
// kept until the process ends.
struct FormSet {
    TFKelvaneFirmWare* KelvaneFirmWare = nullptr;
    TFNew_Project* New_Project = nullptr;
    TFOpenConf* OpenConf = nullptr;
    TFAbout* About = nullptr;
    TFSoftOptions* SoftOptions = nullptr;
    TFParGen* ParGen = nullptr;
    TFIOLinkSlave* IOLinkSlave = nullptr;
    TFBoot* Boot = nullptr;
};
extern FormSet Forms;

// Creates every window; the main window first, since its creation sets up
// the shared state and the string table the others read.
void CreateForms(const QString& exeDir);
// Deletes every window (end of process, tests).
void DestroyForms();
