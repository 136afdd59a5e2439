/*
 * Checks how cookie domains are read from, and deleted out of, the stores of Safari, Chrome and
 * Firefox. Fixtures write the stores, CookieManager reads each into a normal and a malicious list,
 * and the tests check items, hand them to removeCookie() and read the stores again to see what is
 * left. The list of domains to keep lives in the shared SettingModel and affects both reading and
 * removal, so tests that read through CookieManager set it first. The last test works directly on
 * HTTPCookieStorage, which handles Safari's binary file.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "browser/BrowserTestSupport.h"
#include "browser/CookieManager.h"
#include "browser/HTTPCookieStorage.h"
#include "platform/BrowserProcesses.h"
#include "public/SettingModel.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

// Replaces the shared keep list rather than adding to it: after keep({"x.com"}) and then
// keep({"kept.org"}), x.com is listed again. The load comes first so that the list given here is
// the one the model ends up with.
void keep(const QStringList &domains)
{
    SettingModel &model = SettingModel::shareSettingModel();
    model.loadKeepCookie();
    model.setKeepCookies(domains);
}

// The result of one read, split the way the getters split it: "risky" receives the domains found
// in the malicious list.
struct Read
{
    ScaneOuputObjectList normal;
    ScaneOuputObjectList risky;
};

// Starts with fresh lists on every call, so results of different browsers never mix. Any name
// other than "Safari" or "Chrome" reads Firefox, so a misspelt name would not fail here.
Read readBrowser(CookieManager &cookies, const QString &browser)
{
    Read read;
    if (browser == "Safari")
        cookies.getSafariCookie(read.normal, read.risky);
    else if (browser == "Chrome")
        cookies.getChromeCookie(read.normal, read.risky);
    else
        cookies.getFireFoxCookie(read.normal, read.risky);
    return read;
}

} // namespace

TEST(CookieStoresTest, DomainTextsLoseOneLeadingDotAndKeepEntriesMatchBothWaysIgnoringCase)
{
    struct Case
    {
        QString text;
        QString domain;
    };
    // At most one dot goes, so "..x.com" keeps its second one, and a lone "." stays instead of
    // becoming empty.
    for (const Case &c : {Case{".", "."}, Case{"..x.com", ".x.com"}, Case{".x.com", "x.com"}, Case{"x.com", "x.com"}, Case{"", ""}})
        EXPECT_EQ(CookieManager::deleteFirstDot(c.text), c.domain) << qPrintable(c.text);

    // The answer is the index of the matching entry. The empty entry at index 0 must be passed
    // over, since an empty text lies inside every domain and would otherwise match everything.
    // "accounts.google.com" contains "Google", giving 1; "YAHOO.com" lies inside "mail.yahoo.com",
    // giving 2. An empty domain matches nothing for the same reason.
    const QStringList keepList{"", "Google", "mail.yahoo.com"};
    EXPECT_EQ(CookieManager::cookieNeedKeep("accounts.google.com", keepList), 1);
    EXPECT_EQ(CookieManager::cookieNeedKeep("YAHOO.com", keepList), 2);
    EXPECT_EQ(CookieManager::cookieNeedKeep("example.org", keepList), CookieManager::kNotFound);
    EXPECT_EQ(CookieManager::cookieNeedKeep("", keepList), CookieManager::kNotFound);
}

TEST(CookieStoresTest, EachBrowserListsDistinctDomainsWithoutKeptOnesAndSetsMaliciousApart)
{
    keep({"kept.org"});
    // "." lies inside the keep entry "kept.org", so it is kept as well.
    const QStringList texts{".x.com", "x.com", "y.x.com", "www.kept.org", ".", "Bad.example"};
    ASSERT_TRUE(fx::writeChromeCookies(texts));
    ASSERT_TRUE(fx::writeFirefoxCookies(texts));
    QList<QPair<QString, QString>> safari;
    for (const QString &text : texts)
        safari.append({text, "n"});
    ASSERT_TRUE(fx::writeSafariCookies(safari));

    CookieManager cookies;
    // Must come before the reads: domains are sorted into normal and malicious while reading, and
    // without the list all of them count as normal, as the next test shows.
    cookies.loadBadCookie();
    const QStringList bad = cookies.badCookie();
    ASSERT_FALSE(bad.isEmpty());
    // A malicious domain from the shipped list, and the same in other letter case.
    const QString malicious = bad.first();
    // Flips to lower case when the listed domain is already upper case, so that the second row
    // differs from the first.
    const QString upper = malicious.toUpper() == malicious ? malicious.toLower() : malicious.toUpper();
    // Goes into Chrome's store alone, which is why the loop below expects a malicious entry for
    // that browser and none for the other two.
    ASSERT_TRUE(fx::insertRows(fx::chromeCookiesPath(),
        "INSERT INTO cookies(creation_utc, host_key, name, value, path, expires_utc, is_secure, is_httponly, last_access_utc) "
        "VALUES(1, ?, 'm', 'v', '/', 1, 0, 0, 1)",
        {{malicious}, {upper}}));

    for (const QString browser : {"Safari", "Chrome", "Firefox"}) {
        const Read read = readBrowser(cookies, browser);
        QStringList normal = names(read.normal);
        normal.sort();
        QStringList expected{"Bad.example", "x.com", "y.x.com"};
        // The malicious list is matched with regard to letter case, unlike the keep list, so the
        // flipped variant appears among the normal domains.
        if (browser == "Chrome")
            expected << upper;
        expected.sort();
        EXPECT_EQ(normal, expected) << qPrintable(browser);
        for (const ScaneOuputObjectPtr &item : read.normal) {
            EXPECT_EQ(item->countryName(), browser);
            EXPECT_EQ(item->icon(), "language-icon");
            EXPECT_FALSE(item->isCheck());
            EXPECT_FALSE(item->isBadCookie());
        }
        EXPECT_EQ(names(read.risky), browser == "Chrome" ? QStringList{malicious} : QStringList{});
        for (const ScaneOuputObjectPtr &item : read.risky)
            EXPECT_TRUE(item->isBadCookie());
    }
    // Collects over all three reads made with this manager, malicious domains included and each
    // domain once, although x.com was found in every store.
    QStringList all = cookies.allCookies();
    all.sort();
    QStringList expected{"Bad.example", "x.com", "y.x.com", malicious, upper};
    expected.sort();
    EXPECT_EQ(all, expected);
}

TEST(CookieStoresTest, WithoutTheMaliciousListEveryDomainIsNormal)
{
    keep({"kept.org"});
    ASSERT_TRUE(fx::writeChromeCookies({"a.com"}));
    CookieManager cookies;
    // loadBadCookie() is deliberately not called before this read, so the manager has nothing to
    // compare with.
    const Read read = readBrowser(cookies, "Chrome");
    EXPECT_TRUE(cookies.badCookie().isEmpty());
    EXPECT_EQ(names(read.normal), QStringList{"a.com"});
    EXPECT_TRUE(read.risky.isEmpty());
}

TEST(CookieStoresTest, AStopBeforeReadingHoldsUntilCleared)
{
    keep({"kept.org"});
    ASSERT_TRUE(fx::writeChromeCookies({"a.com", "b.com"}));
    CookieManager cookies;
    cookies.stopScan();
    // Reading leaves the stop in place, so the same manager gives items again only after
    // clearStop().
    EXPECT_TRUE(readBrowser(cookies, "Chrome").normal.isEmpty());
    cookies.clearStop();
    EXPECT_EQ(readBrowser(cookies, "Chrome").normal.size(), 2);
}

TEST(CookieStoresTest, RemovalTakesTheDomainAndItsDottedFormOutOfEachStore)
{
    keep({"kept.org"});
    ASSERT_TRUE(fx::writeChromeCookies({"x.com", ".x.com", "y.x.com", "z.org"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"x.com", ".x.com", "y.x.com"}));
    ASSERT_TRUE(fx::writeSafariCookies({{".x.com", "a"}, {"y.x.com", "b"}, {"x.com", "c"}, {"z.org", "d"}}));
    // Taken before the removal so that the surviving records can be compared with their original
    // bytes.
    const QByteArray safariBefore = TestFiles::read(fx::safariCookiesPath());
    CookieManager cookies;
    ScaneOuputObjectList items;
    for (const QString browser : {"Safari", "Chrome", "Firefox"}) {
        const Read read = readBrowser(cookies, browser);
        for (const ScaneOuputObjectPtr &item : read.normal) {
            // Checks a single item per browser. It stands for both the "x.com" and the ".x.com"
            // cookie of that store, since the two were merged when read.
            item->setIsCheck(item->name() == "x.com");
            items.append(item);
        }
    }
    const qsizetype before = items.size();
    // Counts removed items, not cookies: six cookies leave the three stores, two from each, but
    // the answer is 3. The removed items also leave the list, which shrinks from 8 to 5.
    EXPECT_EQ(cookies.removeCookie(items), 3);
    EXPECT_EQ(items.size(), before - 3);
    // Reads the stores anew, so this shows what is really left in them and not just what the item
    // list says. The subdomain y.x.com must survive, because removal matches the whole domain and
    // not its ending.
    for (const QString browser : {"Safari", "Chrome", "Firefox"}) {
        QStringList left = names(readBrowser(cookies, browser).normal);
        left.sort();
        EXPECT_EQ(left, browser == "Firefox" ? QStringList{"y.x.com"} : (QStringList{"y.x.com", "z.org"})) << qPrintable(browser);
    }
    // The other cookies of Safari's file are kept byte for byte (the fixture
    // puts every other cookie on its second page: y.x.com and z.org come last).
    const auto was = HTTPCookieStorage::decode(safariBefore);
    const auto now = HTTPCookieStorage::decode(TestFiles::read(fx::safariCookiesPath()));
    ASSERT_TRUE(was && now);
    // Guards the at() calls below, which need two decoded cookies.
    ASSERT_EQ(now->size(), 2);
    // Input order was .x.com, y.x.com, x.com, z.org. The first and third went to page one, the
    // second and fourth to page two, so decoding yields .x.com, x.com, y.x.com, z.org, and the
    // survivors sit at 2 and 3.
    EXPECT_EQ(was->at(2).domain, "y.x.com");
    EXPECT_EQ(now->at(0).record, was->at(2).record);
    EXPECT_EQ(now->at(1).record, was->at(3).record);
}

TEST(CookieStoresTest, ACheckedDomainNowKeptStaysInItsStoreListedAndUncounted)
{
    keep({"kept.org"});
    ASSERT_TRUE(fx::writeSafariCookies({{"x.com", "a"}}));
    ASSERT_TRUE(fx::writeChromeCookies({"x.com"}));
    CookieManager cookies;
    ScaneOuputObjectList items = readBrowser(cookies, "Safari").normal + readBrowser(cookies, "Chrome").normal;
    ASSERT_EQ(items.size(), 2);
    for (const ScaneOuputObjectPtr &item : items)
        item->setIsCheck(true);
    // The keep list changes after the items were read. removeCookie() has to consult the current
    // list, not the one that applied during the scan.
    keep({"x.com"});
    EXPECT_EQ(cookies.removeCookie(items), 0);
    ASSERT_EQ(items.size(), 2);
    for (const ScaneOuputObjectPtr &item : items) {
        // A refused item keeps its check mark and is flagged as not removable, so it stays in the
        // list with its state intact.
        EXPECT_TRUE(item->isCheck());
        EXPECT_TRUE(item->canotRemove());
    }
    // Asks Safari's storage directly, because a read through CookieManager would now hide x.com as
    // a kept domain.
    EXPECT_EQ(HTTPCookieStorage::sharedHTTPCookieStorage().cookieDomains(), QStringList{"x.com"});
    // Needed before reading Chrome again: with x.com still on the keep list, the result would be
    // empty whether or not the cookie survived.
    keep({"kept.org"});
    EXPECT_EQ(names(readBrowser(cookies, "Chrome").normal), QStringList{"x.com"});
}

// Between the scan and the clean the browser dropped one checked domain's
// cookies itself, and Firefox runs: neither counts as removed, and Firefox's
// store is left alone, its browser named.
TEST(CookieStoresTest, ADeleteThatFindsNothingAndARunningBrowsersStoreAreNotCounted)
{
    keep({"kept.org"});
    ASSERT_TRUE(fx::writeChromeCookies({"x.com", "y.com"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"x.com"}, false));
    CookieManager cookies;
    ScaneOuputObjectList items = readBrowser(cookies, "Chrome").normal + readBrowser(cookies, "Firefox").normal;
    ASSERT_EQ(items.size(), 3);
    for (const ScaneOuputObjectPtr &item : items)
        item->setIsCheck(true);
    // Takes y.com out of the store behind the manager's back; its item is still in the list and
    // checked.
    ASSERT_TRUE(fx::execute(fx::chromeCookiesPath(), {"DELETE FROM cookies WHERE host_key = 'y.com'"}));
    // Replaces the list of running applications with one that holds Firefox, so no real browser is
    // needed.
    BrowserProcesses::setSource([] { return QList<RunningApplication>{{9, "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", "", ""}}; });
    ConsoleCapture console;
    // Only Chrome's x.com counts. The delete for y.com finds no row, and Firefox's store is not
    // touched while its browser runs.
    EXPECT_EQ(cookies.removeCookie(items), 1);
    // Cleared straight after the removal, because the source is set through a static call and
    // would otherwise outlast this test.
    BrowserProcesses::setSource({});
    QStringList left;
    for (const ScaneOuputObjectPtr &item : items) {
        left << item->countryName() + ":" + item->name();
        EXPECT_TRUE(item->isCheck());
        EXPECT_TRUE(item->canotRemove());
    }
    left.sort();
    EXPECT_EQ(left, (QStringList{"Chrome:y.com", "Firefox:x.com"}));
    EXPECT_EQ(cookies.refusedBrowsers(), QSet<QString>{"Firefox"});
    EXPECT_EQ(names(readBrowser(cookies, "Firefox").normal), QStringList{"x.com"});
    EXPECT_EQ(console.count("Firefox is running"), 1);
    // The log may name the browser, but no cookie domain may appear in it.
    EXPECT_EQ(console.count("x.com") + console.count("y.com"), 0);
}

TEST(CookieStoresTest, LockedDamagedAndUnknownStoresGiveNothingAreNamedAndAreLeftAlone)
{
    keep({"kept.org"});
    const QString firefox = fx::firefoxProfile() + "/cookies.sqlite";
    // One broken store and how to make it. The name matters beyond messages: a name containing
    // "locked" makes the loop hold a lock on the store.
    struct Case
    {
        QString name;
        std::function<bool()> write;
        QString path;
        QString browser;
    };
    const QList<Case> cases{
        {"firefox damaged", [] { return fx::writeDamaged(fx::firefoxProfile() + "/cookies.sqlite"); }, firefox, "Firefox"},
        {"chrome damaged", [] { return fx::writeDamaged(fx::chromeCookiesPath()); }, fx::chromeCookiesPath(), "Chrome"},
        {"chrome unknown", [] { return fx::writeUnknown(fx::chromeCookiesPath()); }, fx::chromeCookiesPath(), "Chrome"},
        {"chrome locked", [] { return fx::writeChromeCookies({"a.com"}); }, fx::chromeCookiesPath(), "Chrome"},
    };
    for (const Case &c : cases) {
        // Three cases share Chrome's path, so the previous case's file has to go before the next
        // one is written.
        QFile::remove(c.path);
        ASSERT_TRUE(c.write()) << qPrintable(c.name);
        // Lives until the end of the loop body, so the lock covers both the read and the delete
        // and is released before the next case removes the file.
        std::unique_ptr<fx::StoreLock> lock;
        if (c.name.contains("locked"))
            lock = std::make_unique<fx::StoreLock>(c.path);
        const QByteArray before = TestFiles::read(c.path);
        CookieManager cookies;
        ConsoleCapture console;
        const Read read = readBrowser(cookies, c.browser);
        EXPECT_TRUE(read.normal.isEmpty() && read.risky.isEmpty()) << qPrintable(c.name);
        // The capture starts at the log's current end, so only this case's lines count, and the
        // failed read must name the store exactly once.
        EXPECT_EQ(console.count(c.path), 1) << qPrintable(c.name);
        EXPECT_EQ(cookies.unreadableBrowsers(), QSet<QString>{c.browser}) << qPrintable(c.name);
        // A checked item of that browser stays listed when its store refuses the delete.
        auto item = ScaneOuputObject::create();
        // Built by hand because the failed read returned no item that could be checked.
        item->setName("a.com");
        item->setCountryName(c.browser);
        item->setIsCheck(true);
        ScaneOuputObjectList items{item};
        EXPECT_EQ(cookies.removeCookie(items), 0) << qPrintable(c.name);
        EXPECT_EQ(items.size(), 1);
        // Neither the failed read nor the refused delete may change a byte of the store.
        EXPECT_EQ(TestFiles::read(c.path), before) << qPrintable(c.name);
    }
}

TEST(CookieStoresTest, MissingStoresAreNeverCreated)
{
    keep({"kept.org"});
    CookieManager cookies;
    for (const QString browser : {"Safari", "Chrome", "Firefox"})
        EXPECT_TRUE(readBrowser(cookies, browser).normal.isEmpty());
    // SQLite's plain open creates a missing database file, so a lookup has to avoid that; not even
    // the profile folder may appear.
    EXPECT_FALSE(QFileInfo::exists(fx::chromeCookiesPath()));
    EXPECT_FALSE(QFileInfo::exists(fx::chromeDefault()));
    EXPECT_FALSE(QFileInfo::exists(fx::safariCookiesPath()));
}

TEST(CookieStoresTest, TheFirefoxStoreIsFoundInTheFolderBeingListedBeforeDeeperOnesAndNeverThroughALink)
{
    const QString profiles = TestEnvironment::home() + "/Library/Application Support/Firefox/Profiles";
    // The deeper store is written first, so being older does not decide: the search must prefer
    // the file in the folder it is listing over one in a subfolder.
    ASSERT_TRUE(fx::writeFirefoxCookies({"deep.com"}, true, profiles + "/a.default/deeper"));
    ASSERT_TRUE(fx::writeFirefoxCookies({"near.com"}, true, profiles + "/a.default"));
    EXPECT_EQ(KypDBManager::pathOfDatabase(profiles, "cookies.sqlite"), profiles + "/a.default/cookies.sqlite");
    // A link to a folder holding the store is not entered, and a link loop ends.
    const QString elsewhere = TestEnvironment::home() + "/elsewhere";
    ASSERT_TRUE(fx::writeFirefoxCookies({"far.com"}, true, elsewhere));
    const QString other = TestEnvironment::home() + "/Other";
    QDir().mkpath(other + "/loop");
    ASSERT_TRUE(QFile::link(elsewhere, other + "/link"));
    ASSERT_TRUE(QFile::link(other, other + "/loop/back"));
    // Empty although far.com's store can be reached through "link". Since "back" points to the
    // folder above it, following links would also send the walk round in circles.
    EXPECT_EQ(KypDBManager::pathOfDatabase(other, "cookies.sqlite"), QString());
    // Only a path with a tilde is expanded; any other text gives an empty string, not the path
    // unchanged.
    EXPECT_EQ(KypDBManager::formatterPath("/no/tilde"), QString());
    EXPECT_EQ(KypDBManager::formatterPath("~/Library"), TestEnvironment::home() + "/Library");
}

TEST(HTTPCookieStorageTest, FilesOfAnotherShapeGiveNoCookiesAndAreNeverRewritten)
{
    const QString path = fx::safariCookiesPath();
    // The extra bytes at the end stand for data after the cookie pages, which a rewrite has to
    // carry over.
    const QByteArray good = fx::binaryCookies({{"a.com", "1"}, {".b.com", "2"}}, QByteArray("trailing plist"));
    // The second shape loses 30 bytes, more than the 14 of the trailing text, so the cut reaches
    // into the data before it. The last one passes its length of 12 because the text holds zero
    // bytes, and QByteArray would otherwise end at the first of them.
    const QList<QByteArray> shapes{QByteArray("cook"), good.left(good.size() - 30), QByteArray("not cookies at all"),
        QByteArray("cook\x00\x00\x00\x01\xff\xff\xff\xff", 12)};
    for (const QByteArray &bytes : shapes) {
        TestFiles::write(path, bytes);
        ConsoleCapture console;
        HTTPCookieStorage storage(path);
        EXPECT_TRUE(storage.cookieDomains().isEmpty());
        // -1 means the file could not be read as cookies, as opposed to 0, which means it was read
        // and nothing matched.
        EXPECT_EQ(storage.deleteCookiesForDomain("a.com"), -1);
        EXPECT_EQ(TestFiles::read(path), bytes);
        EXPECT_GE(console.count(path), 1);
    }
    TestFiles::write(path, good);
    HTTPCookieStorage storage(path);
    // The storage returns domains as written, leading dot included; dropping the dot is
    // CookieManager's part.
    EXPECT_EQ(storage.cookieDomains(), (QStringList{"a.com", ".b.com"}));
    // The plain name also matches the dotted form, so "b.com" removes the ".b.com" cookie, and the
    // result is the number of cookies removed.
    EXPECT_EQ(storage.deleteCookiesForDomain("b.com"), 1);
    EXPECT_EQ(storage.cookieDomains(), QStringList{"a.com"});
    EXPECT_TRUE(TestFiles::read(path).endsWith("trailing plist"));
    // Nothing to remove leaves the file as it is.
    const QByteArray now = TestFiles::read(path);
    EXPECT_EQ(storage.deleteCookiesForDomain("none.com"), 0);
    EXPECT_EQ(TestFiles::read(path), now);
}
