/*
 * Turns the cookie stores of three browsers into lists of domains and deletes the cookies of the
 * domains the user checked. A listing passes from readDomains() through distinctKept() to read(),
 * which splits the items by the malicious list; loadBadCookie() has to run first, as an empty list
 * makes nothing risky. Each item carries its browser's name as its country name, and
 * removeCookie() picks the store by it. The stop flags are atomics, while m_lock covers the lists
 * and the results of the last removal and is not held while a cookie store is read or changed.
 */
#include "browser/CookieManager.h"

#include <QFile>
#include <QSet>

#include "browser/HTTPCookieStorage.h"
#include "platform/AppPaths.h"
#include "platform/BrowserProcesses.h"
#include "platform/ConsoleLog.h"
#include "platform/SharedInstance.h"
#include "public/EncryptManager.h"
#include "public/SettingModel.h"

namespace {
// Indexed by the Browser enum, so both must keep the same order. removeCookie() compares items
// with these exact spellings.
const char *const kBrowserNames[] = {"Safari", "Chrome", "Firefox"};
}

CookieManager &CookieManager::shareCookie()
{
    static SharedInstance<CookieManager> shared([] {
        ConsoleLog::log(QStringLiteral("shareCookie"));
        return new CookieManager;
    });
    return *shared.get();
}

CookieManager::CookieManager()
{
    m_chromeCookieDB.connectDatabase(QStringLiteral("chrome"));
    m_firefoxCookieDB.connectDatabase(QStringLiteral("firefox"));
}

void CookieManager::loadBadCookie()
{
    // Held through the read and the decryption, so a second caller waits and then finds the list
    // filled. A failed read leaves it empty, and the next call tries again.
    QMutexLocker locker(&m_lock);
    if (!m_badCookie.isEmpty())
        return;
    QFile file(AppPaths::resourcePath(QStringLiteral("CV3.data")));
    if (!file.open(QIODevice::ReadOnly)) {
        ConsoleLog::log(QStringLiteral("The malicious cookie list cannot be read"));
        return;
    }
    for (const QVariant &domain : EncryptManager::decryptDataWithArray(file.readAll()))
        m_badCookie.append(domain.toString());
}

QStringList CookieManager::badCookie() const
{
    QMutexLocker locker(&m_lock);
    return m_badCookie;
}

void CookieManager::getSafariCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky)
{
    read(Safari, normal, risky);
}

void CookieManager::getChromeCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky)
{
    read(Chrome, normal, risky);
}

void CookieManager::getFireFoxCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky)
{
    read(Firefox, normal, risky);
}

void CookieManager::stopScan()
{
    for (auto &flag : m_stop)
        flag = true;
}

void CookieManager::clearStop()
{
    for (auto &flag : m_stop)
        flag = false;
}

// Chrome's and Firefox's queries are handed their own stop flag. Safari's call takes none, so a
// stop acts on Safari only in the loop of read().
QStringList CookieManager::readDomains(Browser browser)
{
    switch (browser) {
    case Safari:
        return HTTPCookieStorage::sharedHTTPCookieStorage().cookieDomains();
    case Chrome:
        return m_chromeCookieDB.getData(QStringLiteral("chrome"), &m_stop[Chrome]);
    case Firefox:
        // Looked up at every scan: a profile made after Moravel started is found, and a clean works on the store listed.
        m_firefoxCookieDB.connectDatabase(QStringLiteral("firefox"));
        return m_firefoxCookieDB.getData(QStringLiteral("firefox"), &m_stop[Firefox]);
    }
    return {};
}

QStringList CookieManager::distinctKept(const QStringList &texts, const QStringList &keepList) const
{
    QStringList domains;
    QSet<QString> seen;
    for (const QString &text : texts) {
        // The dot goes before the duplicate test, so ".example.com" and "example.com" give one
        // entry, at the place of the first.
        const QString domain = deleteFirstDot(text);
        if (seen.contains(domain))
            continue;
        // Recorded before the keep test, so a repeated kept domain is compared with the keep list
        // only once.
        seen.insert(domain);
        if (cookieNeedKeep(domain, keepList) == kNotFound)
            domains.append(domain);
    }
    return domains;
}

void CookieManager::read(Browser browser, ScaneOuputObjectList &normal, ScaneOuputObjectList &risky)
{
    const QStringList keepList = SettingModel::shareSettingModel().keepCookiesRecord();
    const QStringList domains = distinctKept(readDomains(browser), keepList);
    // Copied once into a set, so the loop below needs neither the lock nor a walk through the list
    // for each domain.
    const QSet<QString> bad = [this] {
        const QStringList list = badCookie();
        return QSet<QString>(list.begin(), list.end());
    }();
    {
        QMutexLocker locker(&m_lock);
        m_domains[browser] = domains;
    }
    for (const QString &domain : domains) {
        // Items appended before the stop remain in the caller's lists.
        if (m_stop[browser])
            return;
        auto item = ScaneOuputObject::create();
        item->setName(domain);
        item->setCountryName(QString::fromLatin1(kBrowserNames[browser]));
        item->setIcon(QStringLiteral("language-icon"));
        // An exact match, unlike the keep test: a listed "example.com" does not mark
        // "ads.example.com".
        item->setIsBadCookie(bad.contains(domain));
        (item->isBadCookie() ? risky : normal).append(item);
    }
}

QStringList CookieManager::allCookies()
{
    ConsoleLog::log(QStringLiteral("cookie start"));
    // The three lists are joined before distinctKept(), so a domain found in two browsers is
    // returned once.
    QStringList texts = readDomains(Safari);
    texts += readDomains(Chrome);
    texts += readDomains(Firefox);
    const QStringList domains = distinctKept(texts, SettingModel::shareSettingModel().keepCookiesRecord());
    ConsoleLog::log(QStringLiteral("cookie end"));
    return domains;
}

int CookieManager::removeCookie(ScaneOuputObjectList &items, const std::atomic<bool> *stop)
{
    const QStringList keepList = SettingModel::shareSettingModel().keepCookiesRecord();
    // A running browser writes its cookies back from memory: its store is left alone.
    const QSet<QString> running = BrowserProcesses::runningBrowsers();
    QSet<QString> refused;
    HTTPCookieStorage storage = HTTPCookieStorage::sharedHTTPCookieStorage();
    // One transaction per store for the whole removal, opened when first needed.
    KypDBManager::WriteBatch chrome(m_chromeCookieDB, stop);
    KypDBManager::WriteBatch firefox(m_firefoxCookieDB, stop);
    QSet<const ScaneOuputObject *> removed;
    // Database deletions wait here by browser and count as removed only once their store's commit
    // succeeds. The raw pointers hold because the list keeps its items until the end.
    QSet<const ScaneOuputObject *> pending[3];
    QString safariWhy;
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        if (!item->isCheck())
            continue;
        const QString browser = item->countryName();
        // Stays -1 when no store is asked, as for a kept domain or a running browser, so the "no
        // cookie left" message below is logged only for a real answer of 0.
        int rows = -1;
        // Tested before the running browsers, so a kept domain alone does not put its browser
        // among the refused.
        if (cookieNeedKeep(item->name(), keepList) != kNotFound) {
            // Kept since the scan: stays in the store, so it is no removal.
            ConsoleLog::log(QStringLiteral("%1 cookies: a checked domain is now kept; left in the store").arg(browser));
        } else if (running.contains(browser)) {
            refused.insert(browser);
        } else if (browser == QLatin1String("Safari")) {
            QString why;
            rows = storage.deleteCookiesForDomain(item->name(), &why);
            if (safariWhy.isEmpty())
                safariWhy = why;
            // Safari has no batch to commit, so its item counts as removed at once.
            if (rows > 0)
                removed.insert(item.get());
        } else if (browser == QLatin1String("Chrome")) {
            rows = chrome.run([&] { return m_chromeCookieDB.deleteCookie(item->name(), QStringLiteral("chrome")); });
            if (rows > 0)
                pending[Chrome].insert(item.get());
        } else if (browser == QLatin1String("Firefox")) {
            rows = firefox.run([&] { return m_firefoxCookieDB.deleteCookie(item->name(), QStringLiteral("firefox")); });
            if (rows > 0)
                pending[Firefox].insert(item.get());
        }
        if (rows == 0)
            ConsoleLog::log(QStringLiteral("%1 cookies: a checked domain has no cookie left in the store").arg(browser));
    }
    // Without a successful commit the pending items stay out of the removed set, so they remain
    // listed and are marked below.
    if (chrome.commit())
        removed.unite(pending[Chrome]);
    if (firefox.commit())
        removed.unite(pending[Firefox]);
    for (const QString &browser : std::as_const(refused))
        ConsoleLog::log(QStringLiteral("%1 is running: its cookies were not removed").arg(browser));
    {
        // Both results are replaced by every removal, even with empty values, so nothing from an
        // earlier one lingers.
        QMutexLocker locker(&m_lock);
        m_refused = refused;
        m_safariWriteFailure = safariWhy;
    }
    // What stays stays listed and checked, marked as not removed.
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        if (item->isCheck() && !removed.contains(item.get()))
            item->setCanotRemove(true);
    }
    // Comes last because the sets hold raw pointers that may dangle once the list drops its items;
    // after this only the set's size is read.
    items.removeIf([&removed](const ScaneOuputObjectPtr &item) { return removed.contains(item.get()); });
    return int(removed.size());
}

QString CookieManager::safariWriteFailure() const
{
    QMutexLocker locker(&m_lock);
    return m_safariWriteFailure;
}

QSet<QString> CookieManager::refusedBrowsers() const
{
    QMutexLocker locker(&m_lock);
    return m_refused;
}

// Asks the two database stores only, so Safari is never named here.
QSet<QString> CookieManager::unreadableBrowsers() const
{
    QSet<QString> names;
    if (m_chromeCookieDB.readFailed())
        names.insert(QStringLiteral("Chrome"));
    if (m_firefoxCookieDB.readFailed())
        names.insert(QStringLiteral("Firefox"));
    return names;
}

QString CookieManager::deleteFirstDot(const QString &domain)
{
    // Strips one dot at most, and a lone "." stays as it is, so a text that is not empty never
    // becomes empty.
    return domain.size() > 1 && domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
}

qsizetype CookieManager::cookieNeedKeep(const QString &domain, const QStringList &keepList)
{
    // Every keep entry contains the empty text, so without this test an empty domain would match
    // the first entry that is not empty.
    if (domain.isEmpty())
        return kNotFound;
    for (qsizetype i = 0; i < keepList.size(); ++i) {
        const QString &entry = keepList.at(i);
        if (entry.isEmpty())
            continue;
        if (domain.contains(entry, Qt::CaseInsensitive) || entry.contains(domain, Qt::CaseInsensitive))
            return i;
    }
    return kNotFound;
}
