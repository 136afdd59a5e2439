/*
 * Keeps a locked list of handlers by notification name and calls the matching ones when that name
 * is posted. post() copies the matches under the lock and calls them after letting it go, so a
 * handler may itself add, remove or post. An owner's destroyed signal is watched once and removes
 * its entries.
 */
#include "platform/NotificationCenter.h"

#include "platform/Dispatch.h"

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler)
{
    QMutexLocker locker(&m_lock);
    m_entries.append(Entry{m_nextId++, owner, QPointer<QObject>(owner), name, std::move(handler)});
    // One watch serves all entries of an owner; a null owner gets none, so its entries stay until
    // removed by hand.
    if (owner && !m_ownerWatches.contains(owner)) {
        m_ownerWatches.insert(owner, QObject::connect(owner, &QObject::destroyed, [this, owner]() { removeObserver(owner); }));
    }
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    QMutexLocker locker(&m_lock);
    m_entries.removeIf([&](const Entry &e) { return e.owner == owner && (name.isEmpty() || e.name == name); });
    // The watch goes only with the owner's last entry: dropping one of two names keeps it.
    const bool stillObserving = std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.owner == owner; });
    if (!stillObserving) {
        const auto watch = m_ownerWatches.take(owner);
        QObject::disconnect(watch);
    }
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    struct Target
    {
        bool owned;
        QPointer<QObject> guard;
        Handler handler;
    };
    QList<Target> targets;
    {
        QMutexLocker locker(&m_lock);
        for (const Entry &e : m_entries) {
            if (e.name == name && (!e.owner || e.guard))
                targets.append({e.owner != nullptr, e.guard, e.handler});
        }
    }
    const Notification note{name, object, userInfo};
    for (const Target &target : std::as_const(targets)) {
        // An earlier observer may have destroyed this one's owner.
        if (target.owned && !target.guard)
            continue;
        target.handler(note);
    }
}

void NotificationCenter::postOnMain(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    // Captured by value, since the caller's references may be gone when the main thread gets here.
    Dispatch::mainAsync([this, name, object, userInfo]() { post(name, object, userInfo); });
}

int NotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker locker(&m_lock);
    return static_cast<int>(std::count_if(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.name == name; }));
}
