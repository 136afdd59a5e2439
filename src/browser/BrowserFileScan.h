#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "public/ScaneOuputObject.h"

// Lists the entries of a set of folders as items with their sizes: a
// browser's cache entries, or (with a key) only the entries whose name holds
// the key in any letter case, such as its session files. Hidden entries at
// the top of a folder are skipped; inside a listed folder everything counts.
// No link is ever followed: a top-level link is listed with its own size.
//
// Threads: one scan task uses a lister at a time; stopScan() may come from
// any thread.
class BrowserFileScan
{
public:
    // `folders` is asked at every scan: caches come and go while Moravel runs.
    BrowserFileScan(std::function<QStringList()> folders, const QString &key, bool isCheck);
    BrowserFileScan(const QStringList &folders, const QString &key, bool isCheck);

    // Appends one item per listed entry.
    void scan(ScaneOuputObjectList &list);
    void stopScan() { m_stop = true; }
    // The engine clears the flag once when a scan starts, so that a stop made
    // before this listing began still reaches it.
    void clearStop() { m_stop = false; }
    bool stop() const { return m_stop.load(); }

    // The bytes below the folder (JunkFolderWalk::packageSize): links and
    // other non-folders by their own size, an empty file as 1000 bytes,
    // folders on another disk not at all; partial after a stop.
    qint64 directorySize(const QString &folder) const;

    QStringList paths() const { return m_folders(); }
    QString key() const { return m_key; }
    bool isCheck() const { return m_isCheck; }

    // The folders of the six listers, under the real home.
    static QStringList safariCachePath();
    static QStringList getChromPath();
    static QStringList getFirefoxPath();
    static QStringList safariSessionPath();
    static QStringList getChromSessionPath();
    static QStringList getFirefoxSessionPath();

private:
    const std::function<QStringList()> m_folders;
    const QString m_key;
    const bool m_isCheck;
    std::atomic<bool> m_stop{false};
};
