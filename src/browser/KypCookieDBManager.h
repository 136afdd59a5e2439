#pragma once

#include <QStringList>

#include "browser/KypDBManager.h"

// Chrome's "Cookies" and Firefox's "cookies.sqlite": the domain of every
// cookie row, and the removal of a domain's rows.
class KypCookieDBManager : public KypDBManager
{
public:
    // "chrome": the fixed path; "firefox": the first "cookies.sqlite" under
    // the Firefox profiles. Any other type does nothing.
    void connectDatabase(const QString &type);
    // The domain texts of all cookie rows, as stored (NULL rows left out).
    QStringList getData(const QString &type);
    // Deletes the rows of the domain and of "." + domain; false when either
    // delete failed.
    bool deleteCookie(const QString &domain, const QString &type);
    // The domain column of each row.
    static QStringList parseDataByDic(const QList<QVariantMap> &rows, const QString &type);
};
