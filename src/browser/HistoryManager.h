#pragma once

#include <QRecursiveMutex>
#include <QSet>
#include <QVariantList>
#include <atomic>

#include "browser/KypHistoryDBManager.h"
#include "browser/LocalDayCache.h"

// The browsing history of Safari ("History.plist"), Chrome ("History") and
// Firefox ("places.sqlite") as day items holding that day's visits, and the
// removal of the checked visits. Every visit fetches its site icon on the
// global queue (FaviconBatch); a scan may end before the icons are in.
//
// Threads: the three readers may run side by side, each with its own flag
// and store; the removal runs on the clean's worker.
class HistoryManager
{
public:
    static HistoryManager &shareHistory();
    HistoryManager();

    // Add the browser's visits to the day items of the list, appending new days.
    void getSafariHistory(ScaneOuputObjectList &days);
    void getChromeHistory(ScaneOuputObjectList &days);
    void getFirfoxHistory(ScaneOuputObjectList &days);

    void stopScan();
    // The engine clears the flags once when a scan starts.
    void clearStop();

    // Removes the checked visits that left their store from their days, takes
    // out the days left without a visit, and returns how many visits left.
    // A visit that stays (visited again since the scan, store busy) stays
    // checked, marked as not removed. Each database store is one transaction.
    // Safari's file loses only the entries equal to checked visits as read;
    // everything else in it stays, in its form, and it is never deleted.
    // The days' visit lists are changed under `listLock` when given.
    // A Stop (*stop set) ends the store statement running and keeps nothing of its store.
    int removeHistory(ScaneOuputObjectList &days, QRecursiveMutex *listLock = nullptr, const std::atomic<bool> *stop = nullptr);
    // Why the last removal could not write Safari's file (a read-only or
    // full disk, ...); empty when it could or had not to.
    QString safariWriteFailure() const { return m_safariWriteFailure; }

    // "%@/Library/Safari/History.plist" of the real home.
    static QString safariHistoryPath();
    // The day of a Safari "lastVisitedDate" (seconds since 2001-01-01, as text).
    // A listing passes its cache of days.
    static QString safariDay(const QVariant &lastVisitedDate, LocalDayCache *days = nullptr);

    // The browsers whose history store the last listing found but could not read.
    QSet<QString> unreadableBrowsers() const;

    KypHistoryDBManager &chromeHistoryDB() { return m_chromeHistoryDB; }
    KypHistoryDBManager &firefoxCookieDB() { return m_firefoxCookieDB; }

private:
    enum Browser { Safari = 0, Chrome = 1, Firefox = 2 };
    static void addVisit(
        ScaneOuputObjectList &days, QHash<QString, ScaneOuputObjectPtr> &index, const QString &day, const ScaneOuputObjectPtr &visit);
    static QHash<QString, ScaneOuputObjectPtr> dayIndex(const ScaneOuputObjectList &days);
    // Chrome or Firefox visit rows of the store into their days; the rows
    // become the visits.
    void addRows(ScaneOuputObjectList &days, const ScaneOuputObjectList &rows, Browser browser);

    std::atomic<bool> m_stop[3] = {false, false, false};
    KypHistoryDBManager m_chromeHistoryDB;
    KypHistoryDBManager m_firefoxCookieDB;
    QString m_safariWriteFailure;
};
