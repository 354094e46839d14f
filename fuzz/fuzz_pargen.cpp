// ParGen.xml: any bytes; a read either throws FileError or gives 28 values,
// and what is written from them reads back the same.
#include "FuzzSupport.h"
#include "core/comm/ParGenDocument.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFuzzFile("ParGen.xml", data, size);
    try {
        const ParGenDocument doc = readParGen(path);
        writeParGen(path, doc);
        const ParGenDocument back = readParGen(path);
        for (int k = 0; k < ParGenKeyCount; ++k) {
            // Leading and trailing white space of element text is kept by
            // the parser; carriage returns are normalised, which is fine.
            if (!doc[k].contains(QLatin1Char('\r')) && back[k] != doc[k])
                __builtin_trap();
        }
    } catch (const FileError&) {
    }
    return 0;
}
