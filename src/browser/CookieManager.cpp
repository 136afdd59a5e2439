#include "browser/CookieManager.h"

#include <QFile>
#include <QSet>

#include "browser/HTTPCookieStorage.h"
#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/SharedInstance.h"
#include "public/EncryptManager.h"
#include "public/SettingModel.h"

namespace {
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

QStringList CookieManager::readDomains(Browser browser)
{
    switch (browser) {
    case Safari:
        return HTTPCookieStorage::sharedHTTPCookieStorage().cookieDomains();
    case Chrome:
        return m_chromeCookieDB.getData(QStringLiteral("chrome"));
    case Firefox:
        return m_firefoxCookieDB.getData(QStringLiteral("firefox"));
    }
    return {};
}

QStringList CookieManager::distinctKept(const QStringList &texts, const QStringList &keepList) const
{
    QStringList domains;
    QSet<QString> seen;
    for (const QString &text : texts) {
        const QString domain = deleteFirstDot(text);
        if (seen.contains(domain))
            continue;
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
    const QSet<QString> bad = [this] {
        const QStringList list = badCookie();
        return QSet<QString>(list.begin(), list.end());
    }();
    {
        QMutexLocker locker(&m_lock);
        m_domains[browser] = domains;
    }
    for (const QString &domain : domains) {
        if (m_stop[browser])
            return;
        auto item = ScaneOuputObject::create();
        item->setName(domain);
        item->setCountryName(QString::fromLatin1(kBrowserNames[browser]));
        item->setIcon(QStringLiteral("language-icon"));
        item->setIsBadCookie(bad.contains(domain));
        (item->isBadCookie() ? risky : normal).append(item);
    }
}

QStringList CookieManager::allCookies()
{
    ConsoleLog::log(QStringLiteral("cookie start"));
    QStringList texts = readDomains(Safari);
    texts += readDomains(Chrome);
    texts += readDomains(Firefox);
    const QStringList domains = distinctKept(texts, SettingModel::shareSettingModel().keepCookiesRecord());
    ConsoleLog::log(QStringLiteral("cookie end"));
    return domains;
}

int CookieManager::removeCookie(ScaneOuputObjectList &items)
{
    const QStringList keepList = SettingModel::shareSettingModel().keepCookiesRecord();
    HTTPCookieStorage storage = HTTPCookieStorage::sharedHTTPCookieStorage();
    // One connection per store for the whole removal, opened when first needed.
    KypDBManager::WriteBatch chrome(m_chromeCookieDB);
    KypDBManager::WriteBatch firefox(m_firefoxCookieDB);
    QSet<const ScaneOuputObject *> handled;
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        if (!item->isCheck())
            continue;
        const QString browser = item->countryName();
        bool gone = false;
        if (browser == QLatin1String("Safari"))
            gone = keepList.contains(item->name()) || storage.deleteCookiesForDomain(item->name());
        else if (browser == QLatin1String("Chrome"))
            gone = chrome.run([&] { return m_chromeCookieDB.deleteCookie(item->name(), QStringLiteral("chrome")); });
        else if (browser == QLatin1String("Firefox"))
            gone = firefox.run([&] { return m_firefoxCookieDB.deleteCookie(item->name(), QStringLiteral("firefox")); });
        if (gone)
            handled.insert(item.get());
    }
    items.removeIf([&handled](const ScaneOuputObjectPtr &item) { return handled.contains(item.get()); });
    return int(handled.size());
}

QString CookieManager::deleteFirstDot(const QString &domain)
{
    return domain.size() > 1 && domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
}

qsizetype CookieManager::cookieNeedKeep(const QString &domain, const QStringList &keepList)
{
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
