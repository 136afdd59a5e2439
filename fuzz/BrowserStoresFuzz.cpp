// Runs the privacy tool's store readers over arbitrary bytes: the bytes are
// written as every browser store of a temporary home (the SQLite stores, the
// Safari property lists and the binary cookie file) and each reader lists it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "browser/CookieManager.h"
#include "browser/FaviconLoader.h"
#include "browser/HistoryManager.h"
#include "browser/KypCookieDBManager.h"
#include "browser/KypHistoryDBManager.h"
#include "browser/KypTopsitDBManager.h"
#include "browser/SafariPlistList.h"
#include "browser/HTTPCookieStorage.h"
#include "platform/RealHome.h"

namespace {

void writeStore(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir home;
    if (!home.isValid())
        return 0;
    RealHome::setOverride(home.path());
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString root = home.path();
    const QString chrome = root + QStringLiteral("/Library/Application Support/Google/Chrome/Default/");
    const QString firefox = root + QStringLiteral("/Library/Application Support/Firefox/Profiles/a.default/");
    const QString safari = root + QStringLiteral("/Library/Safari/");
    for (const QString &name :
        {QStringLiteral("Cookies"), QStringLiteral("History"), QStringLiteral("Top Sites"), QStringLiteral("Favicons")})
        writeStore(chrome + name, bytes);
    for (const QString &name : {QStringLiteral("cookies.sqlite"), QStringLiteral("places.sqlite")})
        writeStore(firefox + name, bytes);
    for (const QString &name : {QStringLiteral("History.plist"), QStringLiteral("TopSites.plist"), QStringLiteral("WebpageIcons.db")})
        writeStore(safari + name, bytes);
    writeStore(root + QStringLiteral("/Library/Cookies/Cookies.binarycookies"), bytes);

    KypCookieDBManager cookies;
    cookies.connectDatabase(QStringLiteral("chrome"));
    cookies.getData(QStringLiteral("chrome"));
    cookies.connectDatabase(QStringLiteral("firefox"));
    cookies.getData(QStringLiteral("firefox"));
    KypHistoryDBManager history;
    history.connectDatabase(QStringLiteral("chrome"));
    history.getData(QStringLiteral("chrome"));
    history.connectDatabase(QStringLiteral("firefox"));
    history.getData(QStringLiteral("firefox"));
    KypTopsitDBManager topsites;
    topsites.connectDatabase(QStringLiteral("chrome"));
    topsites.getData(QStringLiteral("chrome"));
    SafariPlistList::entries(safari + QStringLiteral("History.plist"), QStringLiteral("WebHistoryDates"));
    SafariPlistList::entries(safari + QStringLiteral("TopSites.plist"), QStringLiteral("TopSites"));
    HistoryManager::safariDay(QString::fromUtf8(bytes.left(32)));
    HTTPCookieStorage::decode(bytes);
    FaviconLoader icons;
    icons.loadData();
    for (int browser = 0; browser < 3; ++browser)
        icons.getFavicon(QStringLiteral("a"), browser);
    return 0;
}
