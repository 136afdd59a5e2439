#pragma once

#include <QVariantList>
#include <atomic>

#include "browser/KypTopsitDBManager.h"

// The top sites of Safari ("TopSites.plist") and Chrome ("Top Sites") as
// items, and the removal of the checked ones. Each site fetches its icon on
// the global queue (FaviconBatch).
class TopsiteManager
{
public:
    static TopsiteManager &shareTopsite();
    TopsiteManager();

    void getSafariTopsit(ScaneOuputObjectList &list);
    void getChromeTopsit(ScaneOuputObjectList &list);
    void stopScan();
    // The engine clears the flags once when a scan starts.
    void clearStop();

    // Removes the checked sites that left their store from the list and
    // returns how many left; the others stay checked, marked as not removed. Safari's file loses only the entries equal to
    // checked items as read; everything else stays, and it is never deleted.
    // A Stop (*stop set) ends the store statement running and keeps nothing of its store.
    int removeTopsit(ScaneOuputObjectList &items, const std::atomic<bool> *stop = nullptr);
    // Why the last removal could not write Safari's file; empty when it could or had not to.
    QString safariWriteFailure() const { return m_safariWriteFailure; }

    // "%@/Library/Safari/TopSites.plist" of the real home.
    static QString safariTopSitesPath();

    KypTopsitDBManager &chromeTopsitDB() { return m_chromeTopsitDB; }
    // Whether the last listing found Chrome's store but could not read it.
    bool chromeUnreadable() const { return m_chromeTopsitDB.readFailed(); }

private:
    KypTopsitDBManager m_chromeTopsitDB;
    std::atomic<bool> m_safariStopScan{false};
    std::atomic<bool> m_chromStopScan{false};
    QString m_safariWriteFailure;
};
