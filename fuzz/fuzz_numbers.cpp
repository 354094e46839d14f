// The common integer conversion, SplitIPv4 and StrToFloatSep on any text.
#include "FuzzSupport.h"
#include "core/Conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    const std::optional<qint64> v = parseInteger(text);
    const int i = strToIntDef(text, 12345);
    // When parseInteger rejects the text, strToIntDef must fall back to the default 12345 it was
    // given.
    if (!v && i != 12345)
        __builtin_trap();
    QString p[4];
    // After a successful split, each of the four parts must read as 0 to 255; a part that does not
    // convert gives -1 and traps.
    if (splitIPv4(text, p[0], p[1], p[2], p[3]))
        for (const QString& part : p)
            if (strToIntDef(part, -1) < 0 || strToIntDef(part, -1) > 255)
                __builtin_trap();
    float f = 0;
    // The separator depends on the size's parity: ',' for odd sizes, '.' for even ones.
    if (!strToFloatSep(text, QLatin1Char(size % 2 ? ',' : '.'), f) && f != 1.0f)
        __builtin_trap();
    int us = 0;
    const int bits = static_cast<int>(i);
    (void)minCycleTimeCode(text, bits, bits, us);
    return 0;
}
