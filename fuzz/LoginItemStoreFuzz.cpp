// The session login-item list, as another program may have left it.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/LoginItemStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/com.apple.loginitems.plist");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();
    LoginItemStore store(path);
    for (const LoginItemEntry &entry : store.items())
        (void)entry.path.size();
    // A rewrite keeps what it does not know, or refuses.
    store.removeIf([](const LoginItemEntry &entry) { return entry.path.isEmpty(); });
    return 0;
}
