/*
 * Keeps a lifetime byte count in the user defaults; the caller takes the total from load() and
 * passes it back into add().
 */
#include "shell/CleanTotal.h"

#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"

namespace {
const QString totalKey = QStringLiteral("totleCleanKey");
}

qint64 CleanTotal::load(const UserDefaults &defaults)
{
    return defaults.contains(totalKey) ? defaults.integerForKey(totalKey) : 0;
}

qint64 CleanTotal::add(UserDefaults &defaults, qint64 total, qint64 bytes, const QDateTime &now)
{
    // The sum starts from the caller's total, not the stored one, so the caller must pass the
    // latest.
    const qint64 newTotal = total + bytes;
    defaults.setValue(QStringLiteral("lastCleanDate"), CommonFunction::dateStr2(now));
    defaults.setInteger(QStringLiteral("lastCleanSize"), bytes);
    defaults.setInteger(totalKey, newTotal);
    defaults.synchronize();
    return newTotal;
}
