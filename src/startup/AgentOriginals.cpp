/*
 * Remembers a launch agent's file as it was before a switch-off, next to the bytes written in its
 * place. The entries form one list in the user defaults, with the path as key: keep() replaces the
 * entry of a path, original() looks it up and forget() drops it. The written bytes serve as a
 * check that nobody has changed the file since.
 */
#include "startup/AgentOriginals.h"

#include <QVariantList>
#include <QVariantMap>

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"

namespace {
const QString kKey = QStringLiteral("SwitchedOffAgents");
const QString kPath = QStringLiteral("Path");
const QString kOriginal = QStringLiteral("Original");
const QString kWritten = QStringLiteral("Written");

// Every kept agent but the one at the path.
QVariantList othersThan(const QString &path)
{
    QVariantList kept = UserDefaults::standard().arrayForKey(kKey);
    kept.removeIf([&path](const QVariant &entry) { return entry.toMap().value(kPath).toString() == path; });
    return kept;
}

bool store(const QVariantList &kept)
{
    UserDefaults &defaults = UserDefaults::standard();
    // An empty list is stored as no key at all.
    if (kept.isEmpty())
        defaults.removeObjectForKey(kKey);
    else
        defaults.setValue(kKey, kept);
    return defaults.synchronize();
}
} // namespace

bool AgentOriginals::keep(const QString &path, const QByteArray &original, const QByteArray &written)
{
    QVariantList kept = othersThan(path);
    // The list is still stored, without this path, so that an entry of an earlier switch-off does
    // not outlive the new one.
    if (original.size() > kCap) {
        ConsoleLog::log(QStringLiteral("Startup items: %1 is too large to keep as it was; it comes back re-encoded").arg(path));
        store(kept);
        return false;
    }
    kept.append(QVariantMap{{kPath, path}, {kOriginal, original}, {kWritten, written}});
    if (store(kept))
        return true;
    ConsoleLog::log(QStringLiteral("Startup items: cannot keep %1 as it was; it comes back re-encoded").arg(path));
    return false;
}

QByteArray AgentOriginals::original(const QString &path, const QByteArray &now)
{
    for (const QVariant &value : UserDefaults::standard().arrayForKey(kKey)) {
        const QVariantMap entry = value.toMap();
        if (entry.value(kPath).toString() != path)
            continue;
        // Changed since it was switched off: what is there now is what counts.
        if (entry.value(kWritten).toByteArray() != now)
            return QByteArray();
        return entry.value(kOriginal).toByteArray();
    }
    return QByteArray();
}

void AgentOriginals::forget(const QString &path)
{
    const QVariantList before = UserDefaults::standard().arrayForKey(kKey);
    const QVariantList kept = othersThan(path);
    // The sizes differ only if the path had an entry; otherwise the defaults are not written.
    if (kept.size() != before.size())
        store(kept);
}
