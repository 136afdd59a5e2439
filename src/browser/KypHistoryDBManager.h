#pragma once

#include <QHash>
#include <atomic>
#include <functional>

#include "browser/KypDBManager.h"
#include "public/ScaneOuputObject.h"

class LocalDayCache;

// Chrome's "History" and Firefox's "places.sqlite": one visit item per
// address (Chrome) or per visited place (Firefox), dated by its last visit,
// and the removal of one visit item's rows.
class KypHistoryDBManager : public KypDBManager
{
public:
    // "chrome": the fixed path; "firefox": the first "places.sqlite" under
    // the Firefox profiles. Any other type does nothing.
    void connectDatabase(const QString &type);
    // Told of each item as it is read, with its page's address (UTF-8, valid
    // during the call only), which the item does not keep.
    using PageSeen = std::function<void(const ScaneOuputObjectPtr &item, QByteArrayView url)>;
    // Items with place_id (the page's row id), lastDate and dateStr, whose
    // path and name (the title, else the address) are read from the store
    // when asked (StoredPageTexts): a history of a million and a half pages
    // holds none of its texts. Nothing for any other type. The whole listing
    // runs on one connection; a stop ends it early.
    ScaneOuputObjectList getData(const QString &type, const std::atomic<bool> *stop = nullptr, const PageSeen &seen = {});
    // Chrome rows to items that hold their texts.
    static ScaneOuputObjectList parseDataByDic(const QList<QVariantMap> &rows, const QString &type);
    // Deletes the Chrome page of that address and last visit time with all
    // its history: its visits (and their sources and annotations), segments
    // and their use, search terms and visited links. The title plays no part.
    // The pages deleted (0 when the page was visited again since), or -1
    // when a delete failed. Runs inside the caller's transaction when one is open.
    int deleteHistory(const QString &url, const QString &title, const QString &lastDate, const QString &type);
    // Deletes the Chrome pages of these visit items as deleteHistory deletes
    // one, with one statement per table for all of them: a history of a
    // million pages is cleaned in seconds. Only a page the last listing
    // showed, while its row still holds the id, last visit time and address
    // it had then. For each visit whether its page was deleted (not when
    // visited again since, or another address took its id); nothing when a
    // statement failed. Runs inside the caller's transaction when one is open.
    std::optional<QList<bool>> deleteChromePages(const QList<const ScaneOuputObject *> &visits, const std::atomic<bool> *stop = nullptr);
    // Deletes the Firefox visits of these visit items' places, and each
    // place itself unless a bookmark, keyword or annotation keeps it (a kept
    // place is left unvisited: no visit count, no last visit, frecency to be
    // computed again); origins no place uses go too, and every row that names
    // a place that goes, as the browser's own deletes take it (its metadata,
    // also where it was the page come from, and the searches only those
    // named; its extra and older snapshot and session rows). A few statements for the
    // whole set, one per table. Only a place the last listing showed, while
    // its row still holds the address it had then and it was not visited
    // after the listed last visit. For each visit whether its place's visits
    // went (not when left, nor when it had none); nothing when a statement
    // failed or a Stop came. Runs inside the caller's transaction when one is open.
    std::optional<QList<bool>> deleteFirefoxPlaces(const QList<const ScaneOuputObject *> &visits, const std::atomic<bool> *stop = nullptr);

    // The day text ("yyyy-MM-dd", local time) of a Chrome time (microseconds
    // since 1601) and of a Firefox time (microseconds since 1970).
    // A listing passes its cache of days.
    static QString chromeDay(qint64 time, LocalDayCache *days = nullptr);
    static QString firefoxDay(qint64 time, LocalDayCache *days = nullptr);

private:
    // Whether the store has the table.
    bool hasTable(const QString &table);
    // Runs the delete when its table is there; the rows deleted, -1 on failure.
    int deleteIfTable(const QString &table, const QString &sql, const QVariantList &arguments);
    // Deletes the Firefox metadata of the places in `places` and the rows
    // that came from a place in `dropped` (both "(select ...)" of ids), and
    // the searches only those rows named. False when a statement failed.
    bool deleteFirefoxMetadata(const QStringList &columns, const QString &places, const QString &dropped);
    static ScaneOuputObjectPtr chromeItem(const QVariant &url, const QVariant &title, const QVariant &time, LocalDayCache &days);
    ScaneOuputObjectList firefoxVisits(const std::atomic<bool> *stop, const PageSeen &seen);

    // What named each Chrome page or Firefox place the last listing showed (a
    // hash of its address), by id: a clean deletes one only while it is that.
    QHash<qint64, quint64> m_listedPlaces;
};
