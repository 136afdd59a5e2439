// String tables (resources/lang/<code>/<area>.strings).
#include <cstddef>
#include <cstdint>

#include "public/LanguageBundle.h"

// Feeds the raw bytes, decoded as UTF-8, to the string table parser, then walks the parsed table
// and touches every value's size; it returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString error;
    const LanguageBundle::Table table = LanguageBundle::parseStrings(text, &error);
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        (void)it.value().size();
    return 0;
}
