/*
 * Lists the top sites of Safari and Chrome as items and removes the checked ones from their
 * stores. Each item carries its browser's name, which picks the way it is removed, and its stored
 * entry, which finds it again there. A removal runs the Chrome deletes as one batch and the Safari
 * ones as one file rewrite, then drops from the list only the items whose removal succeeded.
 */
#include "browser/TopsiteManager.h"

#include <QSet>

#include "browser/FaviconBatch.h"
#include "browser/FaviconLoader.h"
#include "browser/SafariPlistList.h"
#include "platform/FileRemover.h"
#include "platform/SharedInstance.h"
#include "public/FileManagerAddation.h"

namespace {
const QString kTopSitesKey = QStringLiteral("TopSites");
} // namespace

TopsiteManager &TopsiteManager::shareTopsite()
{
    static SharedInstance<TopsiteManager> shared([] { return new TopsiteManager; });
    return *shared.get();
}

TopsiteManager::TopsiteManager()
{
    m_chromeTopsitDB.connectDatabase(QStringLiteral("chrome"));
}

QString TopsiteManager::safariTopSitesPath()
{
    return QStringLiteral("%1/Library/Safari/TopSites.plist").arg(FileManagerAddation::homePath());
}

void TopsiteManager::stopScan()
{
    m_safariStopScan = true;
    m_chromStopScan = true;
}

// The listings do not reset these flags themselves: after stopScan they keep ending early until
// this is called.
void TopsiteManager::clearStop()
{
    m_safariStopScan = false;
    m_chromStopScan = false;
}

void TopsiteManager::getSafariTopsit(ScaneOuputObjectList &list)
{
    // The list's reading ends at this Stop too.
    const FileRemover::StopScope stopScope(&m_safariStopScan);
    FaviconBatch icons(FaviconLoader::Safari);
    for (const QVariant &value : SafariPlistList::entries(safariTopSitesPath(), kTopSitesKey)) {
        if (m_safariStopScan)
            return;
        const QVariantMap entry = value.toMap();
        const QString url = entry.value(QStringLiteral("TopSiteURLString")).toString();
        const QString title = entry.value(QStringLiteral("TopSiteTitle")).toString();
        auto item = ScaneOuputObject::create();
        item->setName(title.isEmpty() ? url : title);
        item->setPath(url);
        item->setCountryName(QStringLiteral("Safari"));
        // The whole entry is kept because the removal looks for an equal one in the file.
        item->setHistoryItem(entry);
        icons.add(item, url);
        list.append(item);
    }
}

void TopsiteManager::getChromeTopsit(ScaneOuputObjectList &list)
{
    FaviconBatch icons(FaviconLoader::Chrome);
    for (const ScaneOuputObjectPtr &item : m_chromeTopsitDB.getData(QStringLiteral("chrome"), &m_chromStopScan)) {
        if (m_chromStopScan)
            return;
        icons.add(item, item->path());
        list.append(item);
    }
}

int TopsiteManager::removeTopsit(ScaneOuputObjectList &items, const std::atomic<bool> *stop)
{
    QVariantList safariEntries;
    ScaneOuputObjectList safariItems;
    QSet<const ScaneOuputObject *> removed;
    // Chrome items whose rows were deleted wait here until the commit succeeds; if it fails, they
    // stay in the list and are marked below.
    QSet<const ScaneOuputObject *> pending;
    KypDBManager::WriteBatch chrome(m_chromeTopsitDB, stop);
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        if (!item->isCheck())
            continue;
        if (item->countryName() == QLatin1String("Safari")) {
            safariEntries.append(item->historyItem());
            // Grows in step with safariEntries, so a position returned by removeEntries finds its
            // item here.
            safariItems.append(item);
        } else if (item->countryName() == QLatin1String("Chrome")) {
            // The stored title, not the item's name: an untitled site is named by its address,
            // which would match no row.
            const QString title = item->historyItem().value(QStringLiteral("title")).toString();
            if (chrome.run([&] { return m_chromeTopsitDB.deleteTopsite(item->path(), title, QStringLiteral("chrome")); }) > 0)
                pending.insert(item.get());
        }
    }
    if (chrome.commit())
        removed.unite(pending);
    // Cleared even when no Safari item is checked, so that an earlier run's reason does not
    // linger.
    m_safariWriteFailure.clear();
    if (!safariEntries.isEmpty()) {
        for (const qsizetype at : SafariPlistList::removeEntries(safariTopSitesPath(), kTopSitesKey, safariEntries, &m_safariWriteFailure))
            removed.insert(safariItems.at(at).get());
    }
    // Must come before removed items leave the list: removed holds plain pointers to them.
    // Unchecked items are left as they were.
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        if (item->isCheck() && !removed.contains(item.get()))
            item->setCanotRemove(true);
    }
    items.removeIf([&removed](const ScaneOuputObjectPtr &item) { return removed.contains(item.get()); });
    return int(removed.size());
}
