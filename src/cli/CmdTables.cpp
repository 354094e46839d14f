#include "cli/Commands.h"

#include "core/AppContext.h"
#include "core/iolink/TableCsv.h"
#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <optional>

// kelvan-cli export PROJECT_DIR TABLE FILE.csv and
// kelvan-cli import PROJECT_DIR TABLE FILE.csv [--append]: one table of
// IOLink_Slave.xml to and from a CSV file for a spreadsheet. The document is
// read as stored (every row, texts as written), so an import changes nothing
// but the table it fills.

namespace {

std::optional<IOLinkTable> tableNamed(const QString& name)
{
    if (name == QLatin1String("variables"))
        return IOLinkTable::Variables;
    if (name == QLatin1String("input"))
        return IOLinkTable::ProcessDataInput;
    if (name == QLatin1String("output"))
        return IOLinkTable::ProcessDataOutput;
    return std::nullopt;
}

int fail(const QString& text, int status)
{
    cliErr() << text << "\n";
    cliErr().flush();
    return status;
}

// The stored tables; a project without the document has empty ones.
IOLinkSlaveTables readTables(const QString& path)
{
    if (!Files::fileExists(path))
        return emptyIOLinkSlaveTables();
    return storedTablesFromRaw(readIOLinkSlave(path));
}

}  // namespace

int cmdExport(const QStringList& args)
{
    if (args.size() != 3)
        return usage();
    const std::optional<IOLinkTable> table = tableNamed(args[1]);
    if (!table)
        return usage();
    if (!Files::dirExists(args[0]))
        return fail(args[0] + QStringLiteral(": not a folder"), 2);
    IOLinkSlaveTables tables;
    try {
        tables = readTables(Files::join(args[0], QStringLiteral("IOLink_Slave.xml")));
    } catch (const FileError& e) {
        return fail(e.text(), 2);
    }
    try {
        Files::writeAtomic(args[2], exportTable(tables, *table));
    } catch (const FileError& e) {
        return fail(e.text(), 1);
    }
    return 0;
}

int cmdImport(const QStringList& args, const AppContext& ctx)
{
    QStringList positional;
    CsvImportMode mode = CsvImportMode::Replace;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--append"))
            mode = CsvImportMode::Append;
        else
            positional << arg;
    }
    if (positional.size() != 3)
        return usage();
    const std::optional<IOLinkTable> table = tableNamed(positional[1]);
    if (!table)
        return usage();
    if (!Files::dirExists(positional[0]))
        return fail(positional[0] + QStringLiteral(": not a folder"), 2);
    const QString document = Files::join(positional[0], QStringLiteral("IOLink_Slave.xml"));
    IOLinkSlaveTables tables;
    QByteArray csv;
    try {
        tables = readTables(document);
        csv = Files::readAll(positional[2]);
    } catch (const FileError& e) {
        return fail(e.text(), 2);
    }
    const TableImportResult result = importTable(tables, *table, csv, mode, ctx.strings);
    for (const TableImportProblem& p : result.problems)
        cliOut() << problemText(p, ctx.strings) << "\n";
    cliOut().flush();
    if (result.hasErrors())
        return 1;
    try {
        writeIOLinkSlave(document, result.tables);
    } catch (const FileError& e) {
        return fail(e.text(), 1);
    }
    return 0;
}
