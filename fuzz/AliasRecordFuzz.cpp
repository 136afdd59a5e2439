// Alias records inside login items and alias files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/AliasRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    bool stale = false;
    int status = 0;
    const QString resolved = AliasRecord::resolve(bytes, &stale, &status);
    const QString recorded = AliasRecord::recordedPath(bytes);
    // Only a well-formed record names a place, and always an absolute one.
    if (AliasRecord::isRecord(bytes) != !recorded.isEmpty() || (!recorded.isEmpty() && !recorded.startsWith(QLatin1Char('/'))))
        std::abort();
    if (!resolved.isEmpty() && resolved != recorded)
        std::abort();
    return 0;
}
