#pragma once

#include <QStringList>

#include "browser/KypDBManager.h"

// Chrome's "Cookies" and Firefox's "cookies.sqlite": the domain of every
// cookie row, and the removal of a domain's rows. Firefox stores without a
// baseDomain column (current Firefox) go by the host column.
class KypCookieDBManager : public KypDBManager
{
public:
    // "chrome": "Default/Network/Cookies" where current Chrome keeps it, else
    // "Default/Cookies"; "firefox": the first "cookies.sqlite" under the
    // Firefox profiles. Any other type does nothing.
    void connectDatabase(const QString &type);
    // The domain texts of all cookie rows, as stored (NULL rows left out).
    // Chrome's store is looked for again first, so it may have moved since.
    QStringList getData(const QString &type, const std::atomic<bool> *stop = nullptr);
    // Deletes the rows of the domain and of "." + domain: the rows deleted,
    // or -1 when the delete failed.
    int deleteCookie(const QString &domain, const QString &type);

    static QString chromeCookiesPath();

private:
    // The column holding the domain in this store; empty when it has none.
    QString domainColumn(const QString &type);
};
