// IOLink_Slave.xml: any bytes; a read either throws FileError or gives the
// three tables.
#include "FuzzSupport.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzFile("IOLink_Slave.xml", data, size);
    try {
        const IOLinkSlaveRaw raw = readIOLinkSlave(path);
        // Rewrite what was read as grid rows and read it again.
        IOLinkSlaveTables tables;
        const auto rows = [](const RawTable& t, int count) {
            QList<QStringList> out;
            for (const RawRow& r : t.rows) {
                QStringList cells;
                for (int a = 0; a < count; ++a)
                    cells << r.at(a).value_or(QString());
                out << cells;
            }
            return out;
        };
        tables.variables = rows(raw.variables, kVariableAttrCount);
        tables.input = rows(raw.input, kProcessDataAttrCount);
        tables.output = rows(raw.output, kProcessDataAttrCount);
        writeIOLinkSlave(path, tables);
        (void)readIOLinkSlave(path);
    } catch (const FileError&) {
    }
    return 0;
}
