// Language files: every encoding path (UTF-8 with and without a byte-order
// mark, UTF-16 in both byte orders, Windows-1252) and every line form.
#include "FuzzSupport.h"
#include "core/strings/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the encoding path; the rest is the file.
    static const char* const kPrefixes[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    QByteArray bytes(kPrefixes[data[0] % 4]);
    bytes += fuzzBytes(data + 1, size - 1);
    // The English table is made once; each run changes a copy of it.
    static const StringTable english = [] {
        StringTable t;
        t.fillDefaults();
        return t;
    }();
    StringTable strings = english;
    strings.applyText(bytes);
    if (strings.entries().size() != StringTable::kSize)
        __builtin_trap();
    // What the companion prints must read back to the same table, into a
    // table where no entry holds that text yet (a line the reader skipped
    // shows). Only a table the input changed says anything new, and the whole
    // table is large, so this runs for one such input in 64.
    if (strings.entries().constData() == english.entries().constData())
        return 0;
    static unsigned counter = 0;
    if (++counter % 64 != 0)
        return 0;
    const QStringList table = strings.entries();
    bool representable = true;
    for (const QString& t : table)
        if (t.contains(QChar(0x00B6)) || t.contains(QLatin1String("/#/")) || t.contains(QLatin1Char('\n')) ||
            t.contains(QLatin1Char('\r')))
            representable = false;
    if (representable) {
        static const StringTable unlike = [] {
            StringTable t;
            t.fillDefaults();
            for (int i = 0; i < StringTable::kSize; ++i)
                t.setText(i, QStringLiteral("\x01unlike"));
            return t;
        }();
        StringTable back = unlike;
        back.applyText(writeLanguageFile(table));
        if (back.entries() != table)
            __builtin_trap();
    }
    return 0;
}
