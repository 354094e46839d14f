// The bank decoder of `kelvan-cli inspect`: any bytes as a bank1.bin or
// bank2.bin (the first byte chooses which name, and a size near the real
// ones is the interesting part).
#include "FuzzSupport.h"
#include "cli/Commands.h"
#include "core/AppContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* name = (data[0] & 1) ? "bank2.bin" : "bank1.bin";
    const QString path = writeFuzzFile(name, data + 1, size - 1);
    // One context for every run: a fresh one per run is what the companion
    // does once per process, and filling its texts costs most of a run.
    static AppContext ctx = [] {
        AppContext c(fuzzDir());
        c.strings.fillDefaults();
        return c;
    }();
    QString out, err;
    redirectCli(&out, &err);
    const int status = runCli({QStringLiteral("inspect"), path}, ctx);
    redirectCli(nullptr, nullptr);
    if (status != 0 && status != 1)
        __builtin_trap();
    return 0;
}
