#pragma once

#include "browser/KypDBManager.h"
#include "public/ScaneOuputObject.h"

// Chrome's "Top Sites" database: table "top_sites" (url, url_rank, title)
// of current Chrome, or "urls" (url, title) of older ones.
class KypTopsitDBManager : public KypDBManager
{
public:
    // "chrome": the fixed path; any other type does nothing.
    void connectDatabase(const QString &type);
    // One item per row; nothing for any other type.
    ScaneOuputObjectList getData(const QString &type, const std::atomic<bool> *stop = nullptr);
    // Deletes the rows of that address and title (as the row held it): the
    // rows deleted, or -1 when the delete failed.
    int deleteTopsite(const QString &url, const QString &title, const QString &type);
    static ScaneOuputObjectList parseDataByDic(const QList<QVariantMap> &rows, const QString &type);

private:
    static ScaneOuputObjectPtr siteItem(const QString &url, const QVariant &title);
    // The table of the store's layout; empty when it has neither.
    QString sitesTable();
};
