// Keyed archives (the enciphered bundle lists once deciphered).
#include <cstddef>
#include <cstdint>

#include "platform/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QVariant value = KeyedArchive::decode(bytes);
    if (value.isValid())
        KeyedArchive::encode(value);
    return 0;
}
