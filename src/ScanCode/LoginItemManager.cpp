#include "ScanCode/LoginItemManager.h"

#include <QHash>
#include <QMutexLocker>

#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"

LoginItemManager *LoginItemManager::share()
{
    static SharedInstance<LoginItemManager> shared([] {
        auto *manager = new LoginItemManager();
        manager->loadData();
        return manager;
    });
    return shared.get();
}

LoginItemManager::LoginItemManager()
{
    NotificationCenter::defaultCenter().addObserver(
        &m_observer, LoginItemStore::changedNotification(), [this](const Notification &) { updateData(); });
}

void LoginItemManager::takeSnapshot()
{
    m_snapshot = LoginItemStore::shared().items();
    m_data.clear();
    for (const LoginItemEntry &entry : std::as_const(m_snapshot)) {
        LoginItem record;
        record.setName(entry.name);
        record.setUrl(entry.path);
        record.setIcon(entry.path);
        const QVariantMap properties = entry.entry.value(QStringLiteral("CustomItemProperties")).toMap();
        record.setHidden(properties.value(QStringLiteral("com.apple.loginitem.HideOnLaunch")).toBool());
        m_data.append(record);
    }
}

void LoginItemManager::loadData()
{
    QMutexLocker locker(&m_lock);
    takeSnapshot();
}

QList<LoginItem> LoginItemManager::loginData() const
{
    QMutexLocker locker(&m_lock);
    return m_data;
}

void LoginItemManager::setData(const QList<LoginItem> &data)
{
    QMutexLocker locker(&m_lock);
    m_data = data;
}

void LoginItemManager::updateData()
{
    {
        QMutexLocker locker(&m_lock);
        takeSnapshot();
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("loginItemUpdate"));
}

QList<LoginItem> LoginItemManager::scanBreakLoginItem()
{
    QMutexLocker locker(&m_lock);
    takeSnapshot();
    QList<LoginItem> broken;
    broken.reserve(4);
    for (const LoginItem &record : std::as_const(m_data)) {
        if (record.url().isEmpty())
            broken.append(record);
    }
    return broken;
}

LoginItem LoginItemManager::convertScanOutputObjToLoginItem(const ScaneOuputObject &item)
{
    LoginItem record;
    record.setIcon(item.icon());
    record.setName(item.path().mid(item.path().lastIndexOf(QLatin1Char('/')) + 1));
    record.setIsCheck(item.isCheck());
    record.setUrl(item.path());
    return record;
}

ScaneOuputObjectList LoginItemManager::removeBreakLoginItemFromOuputObjs(const ScaneOuputObjectList &items)
{
    // The record's name is the last part of the item's path; a display name
    // with "/" in it is cut, and the cut name could be another entry's, one
    // nobody chose. Such an item takes no entry and stays.
    QList<LoginItem> records;
    ScaneOuputObjectList handed;
    for (const ScaneOuputObjectPtr &item : items) {
        const LoginItem record = convertScanOutputObjToLoginItem(*item);
        if (record.name() != item->path())
            continue;
        records.append(record);
        handed.append(item);
    }
    const QList<bool> removed = removeBreakLoginItem(records);
    ScaneOuputObjectList stayed;
    for (const ScaneOuputObjectPtr &item : items) {
        const qsizetype at = handed.indexOf(item);
        if (at < 0 || !removed.value(at))
            stayed.append(item);
    }
    return stayed;
}

QList<bool> LoginItemManager::removeBreakLoginItem(const QList<LoginItem> &records)
{
    QList<bool> removed(records.size(), false);
    if (records.isEmpty())
        return removed;
    QMutexLocker locker(&m_lock);
    // Record -> the list position of its entry in the snapshot.
    QList<int> positions(records.size(), -1);
    QHash<int, QString> chosen;
    for (qsizetype r = 0; r < records.size(); ++r) {
        for (qsizetype i = 0; i < m_data.size(); ++i) {
            if (m_data.at(i).name() == records.at(r).name() && m_data.at(i).url().isEmpty()) {
                positions[r] = m_snapshot.at(i).index;
                chosen.insert(positions[r], m_data.at(i).name());
                break;
            }
        }
    }
    if (chosen.isEmpty())
        return removed;
    // The file may have changed since the snapshot: an entry goes only while
    // it still stands at its position with its name and still does not resolve.
    QSet<int> gone;
    const int count = LoginItemStore::shared().removeIf([&chosen, &gone](const LoginItemEntry &entry) {
        const auto it = chosen.constFind(entry.index);
        if (it == chosen.constEnd() || it.value() != entry.name || !entry.path.isEmpty())
            return false;
        gone.insert(entry.index);
        return true;
    });
    if (count <= 0)
        return removed;
    // The first record of a position takes its entry; a second one with the same name finds nothing left.
    QSet<int> taken;
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (positions[r] >= 0 && gone.contains(positions[r]) && !taken.contains(positions[r])) {
            removed[r] = true;
            taken.insert(positions[r]);
        }
    }
    return removed;
}
