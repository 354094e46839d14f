// The settings file: any bytes read at start-up, then written back.
#include "FuzzSupport.h"
#include "core/Conversions.h"
#include "core/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    resetSharedState();
    setExeDir(fuzzDir());
    writeFuzzFile("Kelvan.xml", data, size);
    Settings::read();
    // A second read of what is written gives the same values.
    const QString project = ActiveProjectName, ip = DeviceIpAddress, language = LanguageName;
    const bool flags[] = {InternetEnabled, UpdateCheckEnabled, EnterJumpsField, DoubleClickAutoSize};
    Settings::write();
    Settings::read();
    const bool again[] = {InternetEnabled, UpdateCheckEnabled, EnterJumpsField, DoubleClickAutoSize};
    // Control characters pugixml cannot carry in text are the one exception.
    bool plain = true;
    for (const QString& s : {project, ip, language})
        for (QChar c : s)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
                plain = false;
    if (plain && (project != ActiveProjectName || ip != DeviceIpAddress || language != LanguageName))
        __builtin_trap();
    for (int i = 0; i < 4; ++i)
        if (flags[i] != again[i])
            __builtin_trap();
    return 0;
}
