/*
 * Runs the browser managers against store files written by fixtures, then judges the result by
 * querying those files directly with SQL instead of trusting what the managers report. In the
 * parameterised case, SetUp writes one layout of every store, the managers scan them into item
 * lists, the test checks some leaves and cleans, and the helpers search the raw tables before and
 * after. The second case changes the stores between scan and clean. Order matters throughout:
 * write, scan, wait for icons, check, clean, then inspect.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "browser/BrowserTestSupport.h"
#include "browser/CookieManager.h"
#include "browser/HistoryManager.h"
#include "browser/SafariPlistList.h"
#include "browser/TopsiteManager.h"
#include "platform/SqliteDatabase.h"
#include "public/SettingModel.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

// Both browsers count in microseconds, Chrome from 1601 and Firefox from 1970, so offsets such as
// +5 or +1000 put visits in order without moving them to another day.
constexpr qint64 kChromeDay = 13350000000000000LL; // 2024-01-16 in Chrome's count
constexpr qint64 kFirefoxDay = 1700000000000000LL; // 2023-11-14

// Every "table.column" of the store whose text holds the needle, with the
// number of such rows: where a page or a domain still lives in the store.
QStringList holding(const QString &path, const QString &needle)
{
    // An unopenable store yields a non-empty list, so a check that a needle is gone cannot pass on
    // a store that was never read.
    SqliteDatabase store(path);
    if (!store.open())
        return {QStringLiteral("unreadable")};
    QStringList hits;
    const auto tables = store.executeQuery(QStringLiteral("select name from sqlite_master where type = 'table'"));
    for (const QVariantMap &table : tables.value_or(QList<QVariantMap>())) {
        const QString name = table.value("name").toString();
        for (const QString &column : store.columns(name)) {
            // Table and column names cannot be bound as parameters, so they are quoted into the
            // text while the needle is bound. The cast lets instr search numeric and blob columns
            // too, and a NULL cell compares as NULL and is not counted.
            const auto rows = store.executeQuery(
                QStringLiteral("select count(*) as n from \"%1\" where instr(cast(\"%2\" as text), ?) > 0").arg(name, column), {needle});
            // A failed count becomes -1, which is not zero and so shows up as a hit such as
            // "urls.url:-1"; two matching rows would read "urls.url:2".
            const qint64 n = rows && !rows->isEmpty() ? rows->first().value("n").toLongLong() : -1;
            if (n != 0)
                hits << QStringLiteral("%1.%2:%3").arg(name, column).arg(n);
        }
    }
    hits.sort();
    return hits;
}

// Gives the first column of the first row. Rows are maps ordered by column name, not by select
// order, so a query passed here should select a single column. No row and a failed query both give
// a null QVariant.
QVariant value(const QString &path, const QString &sql, const QVariantList &arguments = {})
{
    SqliteDatabase store(path);
    if (!store.open())
        return QStringLiteral("unreadable");
    const auto rows = store.executeQuery(sql, arguments);
    if (!rows || rows->isEmpty())
        return QVariant();
    return rows->first().first();
}

// SQLite answers a single row "ok" for a sound store, otherwise a description of a problem.
QString integrity(const QString &path)
{
    return value(path, QStringLiteral("PRAGMA integrity_check")).toString();
}

void checkByPath(const ScaneOuputObjectList &items, const QStringList &hosts)
{
    for (const ScaneOuputObjectPtr &item : leaves(items)) {
        bool on = false;
        for (const QString &host : hosts)
            on = on || item->path().contains(host) || item->name() == host;
        item->setCheck(on);
    }
}

// Sorted so that expectations don't depend on list order. Duplicates stay: a page left in two
// browsers appears twice.
QStringList paths(const ScaneOuputObjectList &items)
{
    QStringList out;
    for (const ScaneOuputObjectPtr &item : leaves(items))
        out << item->path();
    out.sort();
    return out;
}

QStringList sortedNames(const ScaneOuputObjectList &items)
{
    QStringList out = names(items);
    out.sort();
    return out;
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores; the flag selects the fixture writers and the Chrome cookie path.
struct Layout
{
    const char *name;
    bool current;
};

class StoreLayouts : public ::testing::TestWithParam<Layout>
{
protected:
    // A fatal failure here makes googletest skip the test body, so the scans never run on
    // half-written stores.
    void SetUp() override
    {
        useUtc();
        const bool current = GetParam().current;
        const QString alpha = QStringLiteral("https://alpha.test/");
        const QString beta = QStringLiteral("https://beta.test/");
        const QString book = QStringLiteral("https://book.test/");
        if (current) {
            // Dotted and undotted forms of alpha.test are separate cookie hosts in the store, yet
            // the test expects one listed item for both.
            ASSERT_TRUE(fx::writeCurrentChromeCookies({".alpha.test", "alpha.test", "beta.test"}));
            ASSERT_TRUE(fx::writeFirefoxCookies({".alpha.test", "alpha.test", ".beta.test"}, false));
            ASSERT_TRUE(fx::writeCurrentChromeHistory({{alpha, "Alpha", {kChromeDay, kChromeDay + 5}, false, "alpha search"},
                {beta, "Beta", {kChromeDay + 7}, false, "beta search"}, {book, "Book", {kChromeDay + 9}, false, QString()}}));
            // The book page is the bookmarked one, which is why its place outlives the clean in
            // this layout only.
            ASSERT_TRUE(fx::writeCurrentFirefoxPlaces({{alpha, "Alpha", {kFirefoxDay, kFirefoxDay + 5}, false, "alp"},
                {beta, "Beta", {kFirefoxDay + 7}, false, "bet"}, {book, "Book", {kFirefoxDay + 9}, true, QString()}}));
        } else {
            ASSERT_TRUE(fx::writeChromeCookies({".alpha.test", "alpha.test", "beta.test"}));
            ASSERT_TRUE(fx::writeFirefoxCookies({"alpha.test", "beta.test"}, true));
            ASSERT_TRUE(fx::writeChromeHistory(
                {{alpha, "Alpha", kChromeDay + 5, 2}, {beta, "Beta", kChromeDay + 7, 1}, {book, "Book", kChromeDay + 9, 1}}));
            ASSERT_TRUE(fx::writeFirefoxPlaces({{1, alpha, "Alpha", kFirefoxDay + 5, {kFirefoxDay, kFirefoxDay + 5}, QVariant()},
                {2, beta, "Beta", kFirefoxDay + 7, {kFirefoxDay + 7}, QVariant()},
                {3, book, "Book", kFirefoxDay + 9, {kFirefoxDay + 9}, QVariant()}}));
        }
        ASSERT_TRUE(fx::writeChromeTopSites({{alpha, "Alpha"}, {beta, "Beta"}}, !current));
        // The setting model is shared by the whole process, so its state is loaded again for each
        // layout.
        SettingModel::shareSettingModel().loadKeepCookie();
    }

    QString chromeCookies() const { return GetParam().current ? fx::chromeNetworkCookiesPath() : fx::chromeCookiesPath(); }
    QString firefoxCookies() const { return fx::firefoxProfile() + "/cookies.sqlite"; }
    QString places() const { return fx::firefoxProfile() + "/places.sqlite"; }
    QStringList stores() const { return {chromeCookies(), firefoxCookies(), fx::chromeHistoryPath(), places(), fx::chromeTopSitesPath()}; }
};

} // namespace

// Each browser's stores as older and as current browsers write them: every
// item is listed; the clean takes the checked pages and domains out of
// every table that holds them, leaves the others as they were, counts only
// what left, and leaves the stores sound.
TEST_P(StoreLayouts, EveryItemIsListedAndACleanLeavesNothingOfTheCheckedOnesAnywhereInTheStore)
{
    // Capture starts before the managers exist, so whatever they print while scanning or cleaning
    // is covered by the check at the end.
    ConsoleCapture console;
    // Taken before the clean, as a per-column count of beta rows that must be identical
    // afterwards.
    QMap<QString, QStringList> betaBefore;
    for (const QString &store : stores())
        betaBefore.insert(store, holding(store, "beta.test"));

    CookieManager cookies;
    HistoryManager history;
    TopsiteManager topsites;
    ScaneOuputObjectList chromeCookies;
    ScaneOuputObjectList firefoxCookies;
    ScaneOuputObjectList risky;
    cookies.getChromeCookie(chromeCookies, risky);
    cookies.getFireFoxCookie(firefoxCookies, risky);
    ScaneOuputObjectList chromeDays;
    ScaneOuputObjectList firefoxDays;
    history.getChromeHistory(chromeDays);
    history.getFirfoxHistory(firefoxDays);
    ScaneOuputObjectList sites;
    topsites.getChromeTopsit(sites);

    EXPECT_EQ(sortedNames(chromeCookies), (QStringList{"alpha.test", "beta.test"}));
    EXPECT_EQ(sortedNames(firefoxCookies), (QStringList{"alpha.test", "beta.test"}));
    const QStringList pages{"https://alpha.test/", "https://beta.test/", "https://book.test/"};
    // Alpha's two visits, 5 microseconds apart, come out as one leaf, so three pages are expected
    // rather than four.
    EXPECT_EQ(paths(chromeDays), pages);
    EXPECT_EQ(paths(firefoxDays), pages);
    EXPECT_EQ(paths(sites), (QStringList{"https://alpha.test/", "https://beta.test/"}));
    EXPECT_TRUE(cookies.unreadableBrowsers().isEmpty());
    EXPECT_TRUE(history.unreadableBrowsers().isEmpty());
    EXPECT_FALSE(topsites.chromeUnreadable());
    // Icons arrive after the scan calls return; waiting here lets the clean start from settled
    // lists.
    ASSERT_TRUE(waitFor([&] { return iconsIn(chromeDays + firefoxDays + sites); }));

    checkByPath(chromeCookies + firefoxCookies, {"alpha.test"});
    checkByPath(chromeDays + firefoxDays, {"alpha.test", "book.test"});
    checkByPath(sites, {"alpha.test"});
    // The remove calls take cleaned items out of the list they are given, so the joined list needs
    // a name to be inspected afterwards.
    ScaneOuputObjectList allCookies = chromeCookies + firefoxCookies;
    EXPECT_EQ(cookies.removeCookie(allCookies), 2);
    ScaneOuputObjectList days = chromeDays + firefoxDays;
    // Two checked pages in each of two browsers make 4: the count is of listed items, not of visit
    // rows, or alpha's second visit would raise it.
    EXPECT_EQ(history.removeHistory(days), 4);
    EXPECT_EQ(topsites.removeTopsit(sites), 1);
    EXPECT_EQ(sortedNames(allCookies), (QStringList{"beta.test", "beta.test"}));
    EXPECT_EQ(paths(days), (QStringList{"https://beta.test/", "https://beta.test/"}));
    EXPECT_EQ(paths(sites), QStringList{"https://beta.test/"});

    for (const QString &store : stores()) {
        EXPECT_EQ(integrity(store), "ok") << qPrintable(store);
        // The integrity check does not cover foreign keys, so rows pointing at deleted parents are
        // looked for separately; this table has one row per violation.
        EXPECT_EQ(value(store, "select count(*) from pragma_foreign_key_check").toLongLong(), 0) << qPrintable(store);
        EXPECT_EQ(holding(store, "alpha.test"), QStringList()) << qPrintable(store);
        EXPECT_EQ(holding(store, "beta.test"), betaBefore.value(store)) << qPrintable(store);
    }
    EXPECT_EQ(holding(fx::chromeHistoryPath(), "book.test"), QStringList());
    if (!GetParam().current) {
        // Nothing keeps a place in the older store.
        EXPECT_EQ(holding(places(), "book.test"), QStringList());
    } else {
        // The bookmark keeps Firefox's place of the book page, unvisited now.
        const QVariantList book{"https://book.test/"};
        EXPECT_EQ(value(places(), "select count(*) from moz_historyvisits where place_id = (select id from moz_places where url = ?)", book)
                      .toLongLong(),
            0);
        EXPECT_EQ(value(places(), "select visit_count from moz_places where url = ?", book).toLongLong(), 0);
        EXPECT_TRUE(value(places(), "select last_visit_date from moz_places where url = ?", book).isNull());
        // A frecency of -1 with the recalculation flag set marks the old score as stale, leaving
        // Firefox to work out a new one.
        EXPECT_EQ(value(places(), "select frecency from moz_places where url = ?", book).toLongLong(), -1);
        EXPECT_EQ(value(places(), "select recalc_frecency from moz_places where url = ?", book).toLongLong(), 1);
        EXPECT_EQ(value(places(), "select count(*) from moz_bookmarks where fk is not null").toLongLong(), 1);
        // Origins follow their places: alpha's went with its place, book's stays.
        EXPECT_EQ(value(places(), "select group_concat(host) from (select host from moz_origins order by host)").toString(),
            "beta.test,book.test");
    }
    for (const QString &line : console.lines()) {
        for (const char *secret : {"alpha.test", "beta.test", "book.test", "Alpha", "value-of"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << qPrintable(line);
    }
}

// The generator replaces the default numeric suffix, so the cases end in "/older" and "/current".
INSTANTIATE_TEST_SUITE_P(BrowserStores, StoreLayouts, ::testing::Values(Layout{"older", false}, Layout{"current", true}),
    [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

// Between the scan and the clean the browser visited two checked pages
// again: those visits are not what the user saw, so they stay, stay listed
// and checked, are marked, and are not counted.
TEST(StoreLayoutsTest, PagesVisitedAgainAfterTheScanStayAndAreNotCounted)
{
    // A plain TEST doesn't run the fixture's SetUp, so the time zone is set here again.
    useUtc();
    const QString alpha = QStringLiteral("https://alpha.test/");
    ASSERT_TRUE(fx::writeCurrentChromeHistory({{alpha, "Alpha", {kChromeDay}, false, QString()}}));
    ASSERT_TRUE(fx::writeCurrentFirefoxPlaces({{alpha, "Alpha", {kFirefoxDay}, false, QString()}}));
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry(alpha, "Alpha", "700000000")}));
    HistoryManager history;
    ScaneOuputObjectList days;
    // The three scans add to one list, giving one leaf per browser.
    history.getSafariHistory(days);
    history.getChromeHistory(days);
    history.getFirfoxHistory(days);
    ASSERT_EQ(leaves(days).size(), 3);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        visit->setCheck(true);
    // The browsers visit again.
    ASSERT_TRUE(fx::execute(fx::chromeHistoryPath(),
        {QStringLiteral("UPDATE urls SET last_visit_time = %1, visit_count = 2").arg(kChromeDay + 1000),
            QStringLiteral("INSERT INTO visits(url, visit_time) VALUES(1, %1)").arg(kChromeDay + 1000)}));
    // Only a visit row is added and the place row is not updated by this statement, so the new
    // visit has to be noticed in the visits table itself.
    ASSERT_TRUE(fx::execute(fx::firefoxProfile() + "/places.sqlite",
        {QStringLiteral("INSERT INTO moz_historyvisits(place_id, visit_date, visit_type) VALUES(1, %1, 1)").arg(kFirefoxDay + 1000)}));
    // Safari's history is written anew with the same page 500 seconds later, so it still holds one
    // entry but not the one that was scanned.
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry(alpha, "Alpha", "700000500")}));

    EXPECT_EQ(history.removeHistory(days), 0);
    ASSERT_EQ(leaves(days).size(), 3);
    for (const ScaneOuputObjectPtr &visit : leaves(days)) {
        EXPECT_TRUE(visit->isCheck());
        EXPECT_TRUE(visit->canotRemove()) << qPrintable(visit->countryName());
    }
    // Two visits means the scanned one stays along with the new one: a page visited again is left
    // whole, not trimmed to its newer visit.
    EXPECT_EQ(value(fx::chromeHistoryPath(), "select count(*) from visits").toLongLong(), 2);
    EXPECT_EQ(value(fx::firefoxProfile() + "/places.sqlite", "select count(*) from moz_historyvisits").toLongLong(), 2);
    EXPECT_EQ(SafariPlistList::entries(HistoryManager::safariHistoryPath(), "WebHistoryDates").size(), 1);
}
