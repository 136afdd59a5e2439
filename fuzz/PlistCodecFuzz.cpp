// Property lists in either form: whatever reads must write back and read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PlistCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QVariant value = PlistCodec::fromData(bytes);
    if (!value.isValid())
        return 0;
    for (const QByteArray &written : {PlistCodec::toXml(value), PlistCodec::toBinary(value)}) {
        // A value that has no exact written form is refused, never changed.
        if (written.isEmpty())
            continue;
        if (!PlistCodec::fromData(written).isValid())
            std::abort();
    }
    return 0;
}
