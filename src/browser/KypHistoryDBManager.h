#pragma once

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
    // Items with path, name (the title as stored), lastDate, dateStr and, for
    // Firefox, place_id. Nothing for any other type. The whole listing runs on
    // one connection; a stop ends it early.
    ScaneOuputObjectList getData(const QString &type, const std::atomic<bool> *stop = nullptr);
    // Chrome rows to items.
    static ScaneOuputObjectList parseDataByDic(const QList<QVariantMap> &rows, const QString &type);
    // Deletes the Chrome row of that address and last visit time; the title
    // plays no part. False when the delete failed.
    bool deleteHistory(const QString &url, const QString &title, const QString &lastDate, const QString &type);
    // Deletes the Firefox visits of the place; the place stays. "chrome" does nothing.
    bool deleteHistoryWithID(qint64 placeID, const QString &type);

    // The day text ("yyyy-MM-dd", local time) of a Chrome time (microseconds
    // since 1601) and of a Firefox time (microseconds since 1970).
    // A listing passes its cache of days.
    static QString chromeDay(qint64 time, LocalDayCache *days = nullptr);
    static QString firefoxDay(qint64 time, LocalDayCache *days = nullptr);

private:
    static ScaneOuputObjectPtr chromeItem(const QVariant &url, const QVariant &title, const QVariant &time, LocalDayCache &days);
    ScaneOuputObjectList firefoxVisits(const std::atomic<bool> *stop);
};
