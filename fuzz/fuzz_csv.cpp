// CSV files of the IO-Link tables: any bytes. The reader either faults or
// gives records that the writer writes and the reader reads back unchanged;
// the import into each table never crashes. The same bytes as clipboard
// text: whatever lines of cells they give are written and read back the
// same (a last line of one empty cell is written as nothing, as a
// spreadsheet writes it).
#include "FuzzSupport.h"
#include "core/iolink/Csv.h"
#include "core/iolink/TableCsv.h"
#include "core/strings/StringTable.h"

#include <cstdlib>

namespace {

// A ';' in the first record would make the reader take it for the separator
// of the written text: the table files' first record is the header, free of it.
bool holdsSemicolon(const QList<CsvRecord>& records)
{
    for (const CsvRecord& r : records)
        for (const QString& f : r.fields)
            if (f.contains(QLatin1Char(';')))
                return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const StringTable strings = [] {
        StringTable s;
        s.fillDefaults();
        return s;
    }();
    static const IOLinkSlaveTables empty = emptyIOLinkSlaveTables();
    const QByteArray bytes = fuzzBytes(data, size);
    const CsvData read = readCsv(bytes);
    if (read.fault == CsvFault::None && !holdsSemicolon(read.records)) {
        QList<QStringList> records;
        for (const CsvRecord& r : read.records)
            records << r.fields;
        const CsvData again = readCsv(writeCsv(records));
        if (again.fault != CsvFault::None || again.records.size() != records.size())
            std::abort();
        for (qsizetype i = 0; i < records.size(); ++i)
            if (again.records[i].fields != records[i])
                std::abort();
    }
    for (IOLinkTable table : {IOLinkTable::Variables, IOLinkTable::ProcessDataInput, IOLinkTable::ProcessDataOutput})
        (void)importTable(empty, table, bytes, CsvImportMode::Append, strings);

    QList<QStringList> lines = readTabText(QString::fromUtf8(bytes));
    const QList<QStringList> again = readTabText(writeTabText(lines));
    if (!lines.isEmpty() && lines.last() == QStringList(QString()))
        lines.removeLast();
    if (again != lines)
        std::abort();
    return 0;
}
