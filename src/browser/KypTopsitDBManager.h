#pragma once

#include "browser/KypDBManager.h"
#include "public/ScaneOuputObject.h"

// Chrome's "Top Sites" database, table "urls" (url, title).
class KypTopsitDBManager : public KypDBManager
{
public:
    // "chrome": the fixed path; any other type does nothing.
    void connectDatabase(const QString &type);
    // One item per row; nothing for any other type.
    ScaneOuputObjectList getData(const QString &type);
    // Deletes the rows of that address and title (as the row held it).
    bool deleteTopsite(const QString &url, const QString &title, const QString &type);
    static ScaneOuputObjectList parseDataByDic(const QList<QVariantMap> &rows, const QString &type);
};
