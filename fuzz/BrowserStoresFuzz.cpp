// Runs the privacy tool's store readers over what lies in the rows of the
// browsers' stores. The stores keep the browsers' own schemas (the tests'
// fixture builders, older and current layouts) and the fuzz input fills
// their rows: it is cut into fields at each 0x1F byte, and the first byte of
// a field picks the value's kind (text, integer, blob, null). The same fields
// become the Safari history and top-site lists and the binary cookie file.
// The input's first byte picks the layout (lowest bit) and the one reader
// that runs, so each input costs one store's open rather than all of them.
// Its highest bit puts an endless view in the place of the reader's main
// table (the next bit: one yielding rows without end, else no row ever); the
// bit below those makes the main table's columns computed at every read.
// The bit below that adds to each main table a trigger that writes 4 MB on
// every row deleted, and the reader's clean then removes all it listed: a
// store that grew under the clean ends the run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

#include "browser/CookieManager.h"
#include "browser/FaviconLoader.h"
#include "browser/HTTPCookieStorage.h"
#include "browser/HistoryManager.h"
#include "browser/TopsiteManager.h"
#include "platform/RealHome.h"
#include "platform/SqliteGuard.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

// Rows each table takes from one input.
constexpr int kRowsPerTable = 4;

// The stores of one layout as bytes, by their path under the home.
using Layout = QMap<QString, QByteArray>;

Layout takeStores(const QString &home)
{
    Layout stores;
    QDir().mkpath(home);
    for (const QString &path : {fx::chromeCookiesPath(), fx::chromeNetworkCookiesPath(), fx::chromeHistoryPath(), fx::chromeTopSitesPath(),
             fx::chromeFaviconsPath(), fx::firefoxProfile() + QStringLiteral("/cookies.sqlite"),
             fx::firefoxProfile() + QStringLiteral("/places.sqlite"), fx::firefoxProfile() + QStringLiteral("/favicons.sqlite"),
             fx::safariIconsPath()}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            stores.insert(path.mid(home.size()), file.readAll());
        file.close();
        QFile::remove(path);
    }
    return stores;
}

// Empty stores in the older layouts (0) and the current ones (1).
Layout emptyStores(const QString &home, bool current)
{
    RealHome::setOverride(home);
    if (current) {
        fx::writeCurrentChromeCookies({});
        fx::writeCurrentChromeHistory({});
        fx::writeCurrentFirefoxPlaces({});
        fx::writeFirefoxCookies({}, false);
        fx::writeChromeTopSites({}, false);
    } else {
        fx::writeChromeCookies({});
        fx::writeChromeHistory({});
        fx::writeFirefoxPlaces({});
        fx::writeFirefoxCookies({});
        fx::writeChromeTopSites({});
    }
    fx::writeChromeFavicons({}, {});
    fx::writeSafariIcons({}, {});
    return takeStores(home);
}

struct Field
{
    enum Kind { Text, Integer, Blob, Null } kind = Null;
    QByteArray bytes;
    qint64 number = 0;
};

QList<Field> fieldsOf(const QByteArray &input)
{
    QList<Field> fields;
    for (const QByteArray &part : input.split('\x1f')) {
        Field field;
        field.kind = part.isEmpty() ? Field::Null : Field::Kind(quint8(part.at(0)) % 4);
        field.bytes = part.mid(1);
        // Short numbers often, so that ids meet across tables.
        char number[8] = {};
        std::memcpy(number, field.bytes.constData(), size_t(qMin<qsizetype>(field.bytes.size(), 8)));
        field.number = field.bytes.size() <= 1 ? qint64(quint8(number[0])) : qFromLittleEndian<qint64>(number);
        fields.append(field);
    }
    return fields;
}

void bindField(sqlite3_stmt *statement, int index, const Field &field)
{
    switch (field.kind) {
    case Field::Text:
        sqlite3_bind_text(statement, index, field.bytes.constData(), int(field.bytes.size()), SQLITE_TRANSIENT);
        break;
    case Field::Integer:
        sqlite3_bind_int64(statement, index, field.number);
        break;
    case Field::Blob:
        sqlite3_bind_blob(statement, index, field.bytes.constData(), int(field.bytes.size()), SQLITE_TRANSIENT);
        break;
    case Field::Null:
        sqlite3_bind_null(statement, index);
        break;
    }
}

// Every table of the store takes a few rows; each value is the next field,
// round the list. Rows the schema refuses are left out.
void fillStore(const QString &path, const QList<Field> &fields, int &next)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' and name not like 'sqlite_%'", -1, &list, nullptr);
    while (list && sqlite3_step(list) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))));
    sqlite3_finalize(list);
    for (const QString &table : std::as_const(tables)) {
        sqlite3_stmt *columns = nullptr;
        const QByteArray count = QStringLiteral("select count(*) from pragma_table_info('%1')").arg(table).toUtf8();
        sqlite3_prepare_v2(db, count.constData(), -1, &columns, nullptr);
        const int n = columns && sqlite3_step(columns) == SQLITE_ROW ? sqlite3_column_int(columns, 0) : 0;
        sqlite3_finalize(columns);
        if (n == 0)
            continue;
        QString sql = QStringLiteral("insert or ignore into \"%1\" values(?").arg(table);
        sql += QStringLiteral(",?").repeated(n - 1) + QLatin1Char(')');
        sqlite3_stmt *insert = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &insert, nullptr) != SQLITE_OK) {
            sqlite3_finalize(insert);
            continue;
        }
        for (int row = 0; row < kRowsPerTable; ++row) {
            sqlite3_reset(insert);
            for (int c = 0; c < n; ++c)
                bindField(insert, c + 1, fields.at(next++ % fields.size()));
            sqlite3_step(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QString textOf(const Field &field)
{
    return QString::fromUtf8(field.bytes);
}

enum Reader {
    ChromeCookies,
    FirefoxCookies,
    ChromeHistory,
    FirefoxHistory,
    ChromeTopSites,
    SafariLists,
    SafariCookies,
    Favicons,
    kReaders
};

// The table each reader reads first, which a hostile store may make a view.
QStringList mainTablesOf(Reader reader)
{
    switch (reader) {
    case ChromeCookies:
        return {QStringLiteral("cookies")};
    case FirefoxCookies:
        return {QStringLiteral("moz_cookies")};
    case ChromeHistory:
        return {QStringLiteral("urls")};
    case FirefoxHistory:
        return {QStringLiteral("moz_historyvisits"), QStringLiteral("moz_places")};
    case ChromeTopSites:
        return {QStringLiteral("top_sites"), QStringLiteral("urls")};
    case Favicons:
        return {QStringLiteral("favicon_bitmaps"), QStringLiteral("IconData"), QStringLiteral("moz_favicons"), QStringLiteral("moz_icons")};
    default:
        return {};
    }
}

// The stores each reader lists, by their path under the home.
QStringList storesOf(Reader reader)
{
    const QString firefox = fx::firefoxProfile();
    switch (reader) {
    case ChromeCookies:
        return {fx::chromeCookiesPath(), fx::chromeNetworkCookiesPath()};
    case FirefoxCookies:
        return {firefox + QStringLiteral("/cookies.sqlite")};
    case ChromeHistory:
        return {fx::chromeHistoryPath()};
    case FirefoxHistory:
        return {firefox + QStringLiteral("/places.sqlite")};
    case ChromeTopSites:
        return {fx::chromeTopSitesPath()};
    case Favicons:
        return {fx::chromeFaviconsPath(), fx::safariIconsPath(), firefox + QStringLiteral("/places.sqlite"),
            firefox + QStringLiteral("/favicons.sqlite")};
    default:
        return {};
    }
}

void writeSafariFiles(const QList<Field> &fields)
{
    QVariantList history;
    QVariantList topSites;
    QList<QPair<QString, QString>> cookies;
    for (qsizetype i = 0; i + 2 < fields.size() && history.size() < kRowsPerTable; i += 3) {
        history.append(fx::safariEntry(textOf(fields.at(i)), textOf(fields.at(i + 1)), textOf(fields.at(i + 2))));
        topSites.append(fx::safariTopSite(textOf(fields.at(i)), textOf(fields.at(i + 1))));
        cookies.append({textOf(fields.at(i)), textOf(fields.at(i + 2))});
    }
    fx::writeSafariHistory(history, fields.size() % 2 == 0);
    fx::writeSafariTopSites(topSites, fields.size() % 3 != 0);
    fx::writeSafariCookies(cookies);
}

// Every item of the lists checked, as a clean of all of them would have it.
void checkAll(const ScaneOuputObjectList &items)
{
    for (const ScaneOuputObjectPtr &item : items) {
        item->setIsCheck(true);
        checkAll(item->subObjects());
    }
}

// Every item's texts, as the page asks them when it shows the rows: a
// history's visits read theirs from the store again.
void showAll(const ScaneOuputObjectList &items)
{
    for (const ScaneOuputObjectPtr &item : items) {
        item->name();
        item->path();
        showAll(item->subObjects());
    }
}

void read(Reader reader, const QList<Field> &fields, bool clean)
{
    ScaneOuputObjectList normal;
    ScaneOuputObjectList risky;
    ScaneOuputObjectList days;
    ScaneOuputObjectList sites;
    switch (reader) {
    case ChromeCookies:
        CookieManager::shareCookie().getChromeCookie(normal, risky);
        break;
    case FirefoxCookies:
        CookieManager::shareCookie().getFireFoxCookie(normal, risky);
        break;
    case ChromeHistory:
        HistoryManager::shareHistory().getChromeHistory(days);
        break;
    case FirefoxHistory:
        HistoryManager::shareHistory().getFirfoxHistory(days);
        break;
    case ChromeTopSites:
        TopsiteManager::shareTopsite().getChromeTopsit(sites);
        break;
    case SafariLists:
        HistoryManager::shareHistory().getSafariHistory(days);
        TopsiteManager::shareTopsite().getSafariTopsit(sites);
        break;
    case SafariCookies:
        CookieManager::shareCookie().getSafariCookie(normal, risky);
        break;
    case Favicons: {
        QStringList texts;
        for (const Field &field : fields.mid(0, 3))
            texts.append(textOf(field));
        // Under the loader's own bound, and under one the fuzzed rows may
        // pass anywhere: in the links, their index (about 1 MB whatever the
        // links) or the icons.
        for (const bool bounded : {false, true}) {
            FaviconLoader icons;
            if (bounded)
                icons.setStoreBound((qint64(1) << 20) + (fields.first().number & 0xffff));
            icons.loadData();
            for (int browser = 0; browser < 3; ++browser) {
                for (const QString &text : std::as_const(texts))
                    icons.getFavicon(text, browser);
                icons.getFavicons(texts, browser);
            }
        }
        break;
    }
    case kReaders:
        break;
    }
    for (const ScaneOuputObjectList *items : {&normal, &risky, &days, &sites})
        showAll(*items);
    if (!clean)
        return;
    for (const ScaneOuputObjectList *items : {&normal, &risky, &days, &sites})
        checkAll(*items);
    ScaneOuputObjectList cookies = normal + risky;
    CookieManager::shareCookie().removeCookie(cookies);
    HistoryManager::shareHistory().removeHistory(days);
    TopsiteManager::shareTopsite().removeTopsit(sites);
}

// The largest page SQLite writes, and what a clean's delete may grow a
// store by while its indexes rebalance.
constexpr qint64 kLargestPage = 65536;
constexpr qint64 kCleanHeadroom = SqliteGuard::kDeleteHeadroomPages * kLargestPage;

} // namespace

// SQLite's first batch of cache pages, made ahead for every connection,
// costs more under the sanitizers than the rows themselves.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    if (!root.isValid())
        return 0;
    static const QString home = root.path() + QStringLiteral("/home");
    static const Layout layouts[2]
        = {emptyStores(root.path() + QStringLiteral("/older"), false), emptyStores(root.path() + QStringLiteral("/current"), true)};
    RealHome::setOverride(home);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.isEmpty())
        return 0;
    const Layout &layout = layouts[quint8(bytes.at(0)) & 1];
    const auto reader = Reader((quint8(bytes.at(0)) >> 1) % kReaders);
    const QList<Field> fields = fieldsOf(bytes.mid(1));

    // Nothing of an earlier input stays: the readers look for each layout's stores.
    static QStringList written;
    for (const QString &path : std::as_const(written))
        QFile::remove(path);
    written.clear();
    int next = 0;
    for (const QString &path : storesOf(reader)) {
        const QByteArray empty = layout.value(path.mid(home.size()));
        if (empty.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(empty) != empty.size())
            continue;
        file.close();
        written.append(path);
        fillStore(path, fields, next);
        if (quint8(bytes.at(0)) & 0x80) {
            for (const QString &table : mainTablesOf(reader))
                fx::replaceWithEndlessView(path, table, quint8(bytes.at(0)) & 0x40);
        } else if (quint8(bytes.at(0)) & 0x20) {
            for (const QString &table : mainTablesOf(reader))
                fx::replaceWithComputedColumns(path, table, QStringLiteral("printf('%.*c', 400000000, 'x')"));
        }
        if (quint8(bytes.at(0)) & 0x10) {
            for (const QString &table : mainTablesOf(reader))
                fx::addFillingTrigger(path, table);
        }
    }
    const bool clean = quint8(bytes.at(0)) & 0x10;
    QMap<QString, qint64> sizes;
    for (const QString &path : std::as_const(written))
        sizes.insert(path, QFileInfo(path).size());
    if (reader == SafariLists || reader == SafariCookies) {
        writeSafariFiles(fields);
        written << fx::safariHistoryPath() << fx::safariTopSitesPath() << fx::safariCookiesPath();
    }
    read(reader, fields, clean);
    for (auto it = sizes.cbegin(); clean && it != sizes.cend(); ++it) {
        if (QFileInfo(it.key()).size() > it.value() + kCleanHeadroom)
            std::abort();
    }
    if (reader == SafariCookies)
        HTTPCookieStorage::decode(bytes);
    return 0;
}
