// The settings file: any bytes read at start-up, then written back.
#include "FuzzSupport.h"
#include "core/AppContext.h"
#include "core/settings/Settings.h"

namespace {

struct Values {
    QString project, ip, language;
    bool flags[4];
};

Values valuesOf(const AppContext& ctx)
{
    const Options& o = ctx.options;
    return {ctx.project.name,
            o.deviceIpAddress,
            o.language,
            {o.internetEnabled, o.updateCheckEnabled, o.enterJumpsField, o.doubleClickAutoSize}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppContext ctx(fuzzDir());
    writeFuzzFile("Kelvan.xml", data, size);
    Settings::read(ctx);
    // A second read of what is written gives the same values.
    const Values first = valuesOf(ctx);
    Settings::write(ctx);
    Settings::read(ctx);
    const Values again = valuesOf(ctx);
    // Control characters pugixml cannot carry in text are the one exception.
    bool plain = true;
    for (const QString& s : {first.project, first.ip, first.language})
        for (QChar c : s)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
                plain = false;
    if (plain && (first.project != again.project || first.ip != again.ip || first.language != again.language))
        __builtin_trap();
    for (int i = 0; i < 4; ++i)
        if (first.flags[i] != again.flags[i])
            __builtin_trap();
    return 0;
}
