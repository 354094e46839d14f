/*
 * Builds the global window set: the main window first, then every other window as its child, so
 * deleting the main window deletes all of them, after which DestroyForms sets every pointer back
 * to null.
 */
#include "app/Forms.h"

#include "app/UAbout.h"
#include "app/UKelvaneFirmWare.h"
#include "comm/UParGen.h"
#include "i18n/USoftOptions.h"
#include "iolink/UIOLinkSlave.h"
#include "output/UBoot.h"
#include "projects/UNew_Project.h"
#include "projects/UOpenConf.h"

FormSet Forms;

void CreateForms(const QString& exeDir)
{
    Forms.KelvaneFirmWare = new TFKelvaneFirmWare(exeDir);
    QWidget* owner = Forms.KelvaneFirmWare;
    Forms.New_Project = new TFNew_Project(owner);
    Forms.OpenConf = new TFOpenConf(owner);
    Forms.About = new TFAbout(owner);
    Forms.SoftOptions = new TFSoftOptions(owner);
    Forms.ParGen = new TFParGen(owner);
    Forms.IOLinkSlave = new TFIOLinkSlave(owner);
    Forms.Boot = new TFBoot(owner);
}

void DestroyForms()
{
    delete Forms.KelvaneFirmWare;  // owns the others
    Forms = FormSet {};
}
