// What a later start (or anything else of this user) writes to the socket.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/InstanceMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<InstanceMessage> message = InstanceMessage::decode(line);
    if (!message)
        return 0;
    // An accepted message is valid, names no way up and survives its own encoding.
    if (!message->isValid())
        std::abort();
    for (const QString &path : message->paths()) {
        if (!path.startsWith(QLatin1Char('/')) || path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            std::abort();
    }
    if (InstanceMessage::decode(message->encode()) != message)
        std::abort();
    return 0;
}
