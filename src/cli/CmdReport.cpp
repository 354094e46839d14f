#include "cli/Commands.h"

#include "core/AppContext.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"
#include "report/ReportBuilder.h"
#include "report/ReportMapPicture.h"

#include <QDate>
#include <QGuiApplication>

namespace {

// "a report is written as a .pdf or a .html file"
constexpr int kNotReportFile = 2185;

}  // namespace

// kelvan-cli report PROJECT_DIR OUT.pdf|OUT.html: the commissioning report of
// a project, the format by the suffix, in the texts of the context.
int cmdReport(const QStringList& args, const AppContext& ctx)
{
    if (args.size() != 2)
        return usage();
    if (ReportBuilder::formatOf(args[1]) == ReportBuilder::Format::Unknown) {
        // The same words as the window's, in the language in use.
        cliErr() << args[1] << ": " << ctx.strings.text(kNotReportFile) << "\n";
        cliErr().flush();
        return 2;
    }
    if (!Files::dirExists(args[0])) {
        cliErr() << args[0] << ": not a folder\n";
        cliErr().flush();
        return 2;
    }
    // Laying out text needs the fonts of a GUI application; main() makes one
    // for this command.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        cliErr() << "report: needs a GUI application for its fonts\n";
        cliErr().flush();
        return 1;
    }
    ReportData data;
    try {
        data = collectReport(args[0], ctx.folders.iodd, ctx.strings, QDate::currentDate(),
                             [&ctx](const IOLinkSlaveTables& t) { return reportMapPicture(t, ctx.strings); });
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 2;
    }
    try {
        ReportBuilder::write(args[1], data, ctx.strings);
    } catch (const FileError& e) {
        cliErr() << e.text() << "\n";
        cliErr().flush();
        return 1;
    }
    cliOut() << args[1] << "\n";
    cliOut().flush();
    return 0;
}
