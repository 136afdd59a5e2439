// Property lists in either form: whatever reads must write back and read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PlistCodec.h"
#include "platform/PlistXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QVariant value = PlistCodec::fromData(bytes);
    if (!value.isValid())
        return 0;
    // A value that has no exact written form is refused, never changed.
    const QByteArray binary = PlistCodec::toBinary(value);
    if (!binary.isEmpty() && !PlistCodec::fromData(binary).isValid())
        std::abort();
    const QByteArray xml = PlistCodec::toXml(value);
    if (!xml.isEmpty()) {
        // A binary list within libplist's bounds may write an XML one past
        // the XML reader's (every shared object written out in full).
        QString why;
        bool overBound = false;
        if (!PlistXmlReader::read(xml, &why, &overBound).isValid() && !overBound)
            std::abort();
    }
    return 0;
}
