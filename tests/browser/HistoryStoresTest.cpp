/*
 * These tests write Safari, Chrome and Firefox history stores through the fixtures, list them with
 * HistoryManager and compare the result. The readers add day objects to a list the caller owns,
 * with the visits of that day as sub-objects; removeHistory then takes the same list and works on
 * the visits that are checked. The later tests change, lock or break a store between listing and
 * use, to pin down what stays on disk, in the list and in the log. Each test calls useUtc first,
 * since a visit's day depends on the local time zone.
 */
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "platform/PlistCodec.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

// Day -> names of its visits, in the order the list holds them.
QMap<QString, QStringList> byDay(const ScaneOuputObjectList &days)
{
    // A QMap sorts by key, so comparisons made through this helper check the order of visits
    // within a day but not the order of the days.
    QMap<QString, QStringList> out;
    for (const ScaneOuputObjectPtr &day : days) {
        EXPECT_EQ(day->name(), day->dateStr());
        // insert replaces an earlier value, so of two day objects with the same date only the
        // later one would show here. Where that matters, the test checks the size of the list as
        // well.
        out.insert(day->dateStr(), names(day->subObjects()));
    }
    return out;
}

// Counted in microseconds, so the small offsets used below (minus 5, minus 9) stay on the same
// day.
constexpr qint64 kHistoryStoresFirefoxTime = 1700000000000000LL; // 2023-11-14 22:13:20 UTC

} // namespace

TEST(HistoryStoresTest, VisitTimesBecomeDaysInTheLocalTimeZone)
{
    useUtc();
    // Chrome counts microseconds from 1601-01-01. 11644473600 seconds lie between that date and
    // 1970-01-01, so this value is exactly the Unix epoch.
    EXPECT_EQ(KypHistoryDBManager::chromeDay(11644473600000000LL), "1970-01-01");
    // 13000000000 - 11644473600 = 1355526400 Unix seconds, which is 23:06:40 UTC on that day. A
    // zone one hour further east would already give the 15th.
    EXPECT_EQ(KypHistoryDBManager::chromeDay(13000000000000000LL), "2012-12-14");
    EXPECT_EQ(KypHistoryDBManager::firefoxDay(kHistoryStoresFirefoxTime), "2023-11-14");
    // Safari stores seconds from 2001-01-01 as text: 978307200 + 700000000 = 1678307200 Unix
    // seconds, 20:26:40 UTC on 2023-03-08. The next case shows that a fraction in the text is
    // accepted too.
    EXPECT_EQ(HistoryManager::safariDay(QStringLiteral("700000000")), "2023-03-08");
    EXPECT_EQ(HistoryManager::safariDay(QStringLiteral("700000000.5")), "2023-03-08");
}

TEST(HistoryStoresTest, EachBrowserFilesItsVisitsUnderTheirDaysWithItsFallbackNames)
{
    useUtc();
    // The three entries step through the fallbacks: a title, an address without a title, and
    // neither of them.
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry("https://a.com/1", "A one", "700000000"),
        fx::safariEntry("https://a.com/2", QString(), "700000100"), fx::safariEntry(QString(), QString(), "700000200")}));
    // The missing title is a null for the second row and an empty text for the third, and both
    // must lead to a fallback name.
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 3},
        {"https://d.com/", QVariant(), 13000000000000000LL, 1}, {"", "", 11644473600000000LL, 1}}));
    // Place 7 has no title and three visits stored out of time order; its latest visit equals the
    // last visit time of the place.
    ASSERT_TRUE(fx::writeFirefoxPlaces({{7, "https://f.com/", QVariant(), kHistoryStoresFirefoxTime,
                                            {kHistoryStoresFirefoxTime - 5, kHistoryStoresFirefoxTime - 9, kHistoryStoresFirefoxTime}, 1},
        {8, "https://g.com/", "G", kHistoryStoresFirefoxTime, {kHistoryStoresFirefoxTime}, QVariant()}}));
    HistoryManager history;
    ScaneOuputObjectList safari;
    ScaneOuputObjectList chrome;
    ScaneOuputObjectList firefox;
    history.getSafariHistory(safari);
    history.getChromeHistory(chrome);
    history.getFirfoxHistory(firefox);
    // Safari's last fallback name begins with a space, while Chrome's below does not. The two
    // texts are distinct and must not be merged.
    EXPECT_EQ(byDay(safari), (QMap<QString, QStringList>{{"2023-03-08", {"A one", "https://a.com/2", " no title"}}}));
    EXPECT_EQ(byDay(chrome), (QMap<QString, QStringList>{{"2012-12-14", {"C", "https://d.com/"}}, {"1970-01-01", {"no title"}}}));
    // A place visited three times is one visit item.
    EXPECT_EQ(byDay(firefox), (QMap<QString, QStringList>{{"2023-11-14", {"https://f.com/", "G"}}}));

    const ScaneOuputObjectPtr safariVisit = safari.first()->subObjects().first();
    EXPECT_EQ(safariVisit->countryName(), "Safari");
    EXPECT_EQ(safariVisit->path(), "https://a.com/1");
    EXPECT_EQ(safariVisit->historyItem().value("title").toString(), "A one");
    EXPECT_EQ(safari.first()->subObjects().last()->path(), "");
    // This relies on list order, which byDay does not check: the 2012 day has to come before the
    // 1970 one.
    const ScaneOuputObjectPtr chromeVisit = chrome.first()->subObjects().first();
    EXPECT_EQ(chromeVisit->countryName(), "Chrome");
    // The visit keeps Chrome's raw number as text, not a converted date. The removal test uses it
    // to tell two visits to one address apart.
    EXPECT_EQ(chromeVisit->lastDate(), "13000000000000000");
    const ScaneOuputObjectPtr firefoxVisit = firefox.first()->subObjects().first();
    EXPECT_EQ(firefoxVisit->countryName(), "Firefox");
    EXPECT_EQ(firefoxVisit->place_id(), 7);
    // Visits start unchecked, so a removal takes nothing that was not chosen after the scan.
    for (const ScaneOuputObjectPtr &visit : leaves(safari + chrome + firefox))
        EXPECT_FALSE(visit->isCheck());
    // Icons may arrive after the readers have returned, so the comparison waits until the visits
    // have one.
    ASSERT_TRUE(waitFor([&] { return iconsIn(safari + chrome + firefox); }));
    for (const ScaneOuputObjectPtr &visit : leaves(safari + chrome + firefox))
        EXPECT_EQ(visit->icon(), "language-icon");
}

TEST(HistoryStoresTest, FirefoxHistoryListsOnBothPlacesLayoutsAndDatesAPlaceWithoutLastVisit)
{
    useUtc();
    for (const bool older : {true, false}) {
        // Without this the second round would meet the store written in the other layout.
        QFile::remove(fx::firefoxProfile() + "/places.sqlite");
        // Place 2 has a null last visit time but one row among its visits, so it can reach
        // 2023-11-14 only through that row.
        ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://a.com/", "A", kHistoryStoresFirefoxTime, {kHistoryStoresFirefoxTime}, QVariant()},
                                               {2, "https://b.com/", "B", QVariant(), {kHistoryStoresFirefoxTime}, QVariant()}},
            older));
        HistoryManager history;
        ScaneOuputObjectList days;
        history.getFirfoxHistory(days);
        EXPECT_EQ(byDay(days), (QMap<QString, QStringList>{{"2023-11-14", {"A", "B"}}})) << older;
        ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    }
}

TEST(HistoryStoresTest, ReadersAddIntoExistingDaysAndAStopHoldsUntilCleared)
{
    useUtc();
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
    HistoryManager history;
    ScaneOuputObjectList days;
    // A day built by hand stands for one that an earlier reader left in the list.
    auto existing = ScaneOuputObject::create();
    existing->setDateStr("2012-12-14");
    existing->setName("2012-12-14");
    existing->setSubObjects({});
    days.append(existing);
    // The stop is set before the read begins, so a reader must honour a stop that is already
    // pending and not reset it on entry.
    history.stopScan();
    history.getChromeHistory(days);
    EXPECT_TRUE(existing->subObjects().isEmpty());
    history.clearStop();
    history.getChromeHistory(days);
    // The reader matched the day by its date and filled the existing object; a second day for
    // 2012-12-14 would make the size 2.
    EXPECT_EQ(days.size(), 1);
    EXPECT_EQ(names(existing->subObjects()), QStringList{"C"});
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
}

TEST(HistoryStoresTest, RemovalDeletesCheckedRowsAndDropsEmptiedDays)
{
    useUtc();
    // The first two rows share address and title and differ by one microsecond, so deleting by
    // address alone would take both.
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}, {"https://c.com/", "C", 13000000000000001LL, 1},
        {"https://e.com/", "E", 13000000000000000LL, 1}}));
    ASSERT_TRUE(fx::writeFirefoxPlaces(
        {{7, "https://f.com/", "F", kHistoryStoresFirefoxTime, {kHistoryStoresFirefoxTime - 1, kHistoryStoresFirefoxTime}, QVariant()}}));
    HistoryManager history;
    ScaneOuputObjectList days;
    // Both readers fill one list, so a single removeHistory call has to send each visit to the
    // store of its own browser.
    history.getChromeHistory(days);
    history.getFirfoxHistory(days);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        visit->setIsCheck(
            visit->path() == "https://f.com/" || (visit->path() == "https://c.com/" && visit->lastDate() == "13000000000000000"));
    // The count is of visits in the list, not of database rows: one Chrome row and one Firefox
    // place, though that place has two visit rows.
    EXPECT_EQ(history.removeHistory(days), 2);
    // Chrome: one row by address and last visit time.
    SqliteDatabase chrome(fx::chromeHistoryPath());
    ASSERT_TRUE(chrome.open());
    const auto rows = chrome.executeQuery("select url, last_visit_time from urls order by url, last_visit_time");
    ASSERT_TRUE(rows.has_value());
    // The rows left, in query order, are c.com with the time ending in 1 and then e.com.
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).value("last_visit_time").toLongLong(), 13000000000000001LL);
    EXPECT_EQ(rows->at(1).value("url").toString(), "https://e.com/");
    // Firefox: every visit of the place goes, and the place with them, as nothing keeps it.
    SqliteDatabase firefox(fx::firefoxProfile() + "/places.sqlite");
    ASSERT_TRUE(firefox.open());
    EXPECT_TRUE(firefox.executeQuery("select id from moz_historyvisits")->isEmpty());
    EXPECT_TRUE(firefox.executeQuery("select id from moz_places")->isEmpty());
    // The Firefox day lost its only visit; the Chrome day keeps two.
    EXPECT_EQ(byDay(days), (QMap<QString, QStringList>{{"2012-12-14", {"C", "E"}}}));
}

TEST(HistoryStoresTest, SafariLosesExactlyTheCheckedEntriesAndKeepsUnreadOnesOtherKeysAndForm)
{
    useUtc();
    // Safari's file can be a binary or an XML property list, and a rewrite has to keep the form it
    // found.
    for (const bool binary : {true, false}) {
        const QVariantMap a = fx::safariEntry("https://a.com/", "A", "700000000");
        const QVariantMap b = fx::safariEntry("https://b.com/", "B", "700000000");
        const QVariantMap c = fx::safariEntry("https://c.com/", "C", "700000000");
        const QVariantMap later = fx::safariEntry("https://later.com/", "L", "700000000");
        const QVariantMap other{{"WebHistoryFileVersion", qint64(1)}, {"Extra", QString("kept")}};
        ASSERT_TRUE(fx::writeSafariHistory({a, b, c}, binary, other));
        HistoryManager history;
        ScaneOuputObjectList days;
        history.getSafariHistory(days);
        ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
        for (const ScaneOuputObjectPtr &visit : leaves(days))
            visit->setIsCheck(visit->name() != "B");
        // An entry added after the scan, never read.
        ASSERT_TRUE(fx::writeSafariHistory({a, later, b, c}, binary, other));
        // The new entry moved b and c from positions 1 and 2 to 2 and 3. Deleting by the positions
        // seen at the scan would remove the wrong entries, so a and c have to be recognised by
        // their content. The new entry is not counted.
        EXPECT_EQ(history.removeHistory(days), 2);
        const QByteArray bytes = TestFiles::read(fx::safariHistoryPath());
        EXPECT_EQ(PlistCodec::isBinary(bytes), binary);
        const QVariantMap root = PlistCodec::fromData(bytes).toMap();
        EXPECT_EQ(root.value("Extra").toString(), "kept");
        // The entries left keep their order in the file as well as their values.
        EXPECT_EQ(root.value("WebHistoryDates").toList(), (QVariantList{later, b}));
        EXPECT_EQ(byDay(days), (QMap<QString, QStringList>{{"2023-03-08", {"B"}}}));

        // Every entry checked: the file stays, with what was not read.
        for (const ScaneOuputObjectPtr &visit : leaves(days))
            visit->setIsCheck(true);
        // Only B was still listed, so one visit is removed and its day goes with it, which leaves
        // the list empty.
        EXPECT_EQ(history.removeHistory(days), 1);
        EXPECT_TRUE(days.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(fx::safariHistoryPath()));
        EXPECT_EQ(PlistCodec::fromFile(fx::safariHistoryPath()).toMap().value("WebHistoryDates").toList(), QVariantList{later});
    }
}

TEST(HistoryStoresTest, AnUnreadableSafariFileOrAFailingStoreKeepsTheCheckedVisits)
{
    useUtc();
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry("https://a.com/", "A", "700000000")}));
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
    HistoryManager history;
    ScaneOuputObjectList days;
    history.getSafariHistory(days);
    history.getChromeHistory(days);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        visit->setIsCheck(true);
    // The file is spoiled after the listing, so the visits are in memory while their store can no
    // longer be parsed.
    TestFiles::write(fx::safariHistoryPath(), "garbage");
    // The lock comes after the listing because a held Chrome store gives no visits. It lasts until
    // the end of the test, so it covers the removal.
    fx::StoreLock lock(fx::chromeHistoryPath());
    ASSERT_TRUE(lock.isLocked());
    const QByteArray chromeBefore = TestFiles::read(fx::chromeHistoryPath());
    EXPECT_EQ(history.removeHistory(days), 0);
    // A visit that could not be removed stays in the list and stays checked, so the list does not
    // claim a deletion that never happened.
    EXPECT_EQ(leaves(days).size(), 2);
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        EXPECT_TRUE(visit->isCheck());
    // Content that cannot be parsed is left as it is and not replaced by a new, empty history.
    EXPECT_EQ(TestFiles::read(fx::safariHistoryPath()), "garbage");
    EXPECT_EQ(TestFiles::read(fx::chromeHistoryPath()), chromeBefore);
}

TEST(HistoryStoresTest, LockedDamagedUnknownAndMissingStoresGiveNoVisits)
{
    useUtc();
    const QString places = fx::firefoxProfile() + "/places.sqlite";
    ASSERT_TRUE(fx::writeDamaged(places));
    ASSERT_TRUE(fx::writeUnknown(fx::chromeHistoryPath()));
    {
        ConsoleCapture console;
        HistoryManager history;
        ScaneOuputObjectList days;
        history.getChromeHistory(days);
        history.getFirfoxHistory(days);
        history.getSafariHistory(days);
        EXPECT_TRUE(days.isEmpty());
        // One log line for each store: a failure is reported once, not once per query or retry.
        EXPECT_EQ(console.count(places), 1);
        EXPECT_EQ(console.count(fx::chromeHistoryPath()), 1);
        // Safari is not in the set, as a missing file means no history and not an unreadable one.
        // Looking for it must not create it either.
        EXPECT_EQ(history.unreadableBrowsers(), (QSet<QString>{"Chrome", "Firefox"}));
        EXPECT_FALSE(QFileInfo::exists(fx::safariHistoryPath()));
    }
    QFile::remove(fx::chromeHistoryPath());
    // A readable store takes the place of the unknown one, so the lock is the only reason left for
    // the failure below.
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
    fx::StoreLock lock(fx::chromeHistoryPath());
    ConsoleCapture console;
    // A new manager starts with no failures noted, so Firefox, still damaged but not read here, is
    // absent from the set.
    HistoryManager history;
    ScaneOuputObjectList days;
    history.getChromeHistory(days);
    EXPECT_TRUE(days.isEmpty());
    EXPECT_EQ(console.count(fx::chromeHistoryPath()), 1);
    EXPECT_EQ(history.unreadableBrowsers(), QSet<QString>{"Chrome"});
}

TEST(HistoryStoresTest, TheConsoleLogNeverHoldsAVisitTitleOrAddress)
{
    useUtc();
    ASSERT_TRUE(fx::writeFirefoxPlaces(
        {{1, "https://secret-site.example/", "Secret title", kHistoryStoresFirefoxTime, {kHistoryStoresFirefoxTime}, QVariant()}}));
    // The capture begins before the listing, so messages from the scan itself are covered too.
    ConsoleCapture console;
    HistoryManager history;
    ScaneOuputObjectList days;
    history.getFirfoxHistory(days);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    // This shows that the visit was really read; otherwise the zero counts below would prove
    // nothing.
    EXPECT_EQ(leaves(days).size(), 1);
    EXPECT_EQ(console.count("secret-site"), 0);
    EXPECT_EQ(console.count("Secret title"), 0);
}

// Chrome and Firefox visits hold none of their texts: the page reads each
// from the store when it shows it. A store that since became unreadable
// (held by the running browser, gone, a named pipe in its place, its table
// turned into a view without end) gives "no title" at once, never a wait, a
// hang or a crash.
TEST(HistoryStoresTest, VisitsReadTheirTextsFromTheStoreWhenShown)
{
    useUtc();
    enum class Change { Retitled, Held, Removed, Pipe, EndlessView };
    for (const Change change : {Change::Retitled, Change::Held, Change::Removed, Change::Pipe, Change::EndlessView}) {
        SCOPED_TRACE(int(change));
        QFile::remove(fx::chromeHistoryPath());
        const QString places = fx::firefoxProfile() + "/places.sqlite";
        QFile::remove(places);
        ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
        ASSERT_TRUE(
            fx::writeFirefoxPlaces({{7, "https://f.com/", "F", kHistoryStoresFirefoxTime, {kHistoryStoresFirefoxTime}, QVariant()}}));
        HistoryManager history;
        ScaneOuputObjectList days;
        history.getChromeHistory(days);
        history.getFirfoxHistory(days);
        // The visits are taken from the list before the stores change, and their names are first
        // asked for after it.
        const ScaneOuputObjectList visits = leaves(days);
        ASSERT_EQ(visits.size(), 2);
        // Declared inside the loop body, so the lock is released at the end of its round, before
        // the next round removes and rewrites the store.
        std::optional<fx::StoreLock> lock;
        for (const QString &store : {fx::chromeHistoryPath(), places}) {
            const QString table = store == places ? QStringLiteral("moz_places") : QStringLiteral("urls");
            switch (change) {
            case Change::Retitled:
                // The address changes along with the title, so a visit has to find its row again
                // by something other than its address.
                ASSERT_TRUE(fx::execute(store, {QStringLiteral("update %1 set title = 'New', url = 'https://n.com/'").arg(table)}));
                break;
            // Nothing is done per store here: the lock is taken after the loop, on Chrome's store
            // alone.
            case Change::Held:
                break;
            case Change::Removed:
                ASSERT_TRUE(QFile::remove(store));
                break;
            case Change::Pipe:
                ASSERT_TRUE(QFile::remove(store));
                // Opening a pipe for reading normally blocks until a writer appears, so a plain
                // open of this path would hang.
                ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
                break;
            case Change::EndlessView:
                ASSERT_TRUE(QFile::remove(store));
                // The view offers the columns id, url and title, so a query on it is valid. It
                // counts up from 1 and keeps only negative numbers, so it never yields a row and
                // never finishes.
                ASSERT_TRUE(fx::execute(store,
                    {QStringLiteral("create view %1 as with recursive n(i) as (select 1 union all select i + 1 from n) select i as id, "
                                    "'u' as url, 't' as title from n where i < 0")
                            .arg(table)}));
                break;
            }
        }
        if (change == Change::Held)
            lock.emplace(fx::chromeHistoryPath());
        // Started after the listing, so the counts below cover only the reads made when a visit is
        // shown.
        ConsoleCapture console;
        for (const ScaneOuputObjectPtr &visit : visits) {
            if (change == Change::Retitled) {
                EXPECT_EQ(visit->name(), "New");
                EXPECT_EQ(visit->path(), "https://n.com/");
            } else if (change == Change::Held && visit->countryName() == "Firefox") {
                // Holding Chrome's store must not affect visits from Firefox, which still read
                // their own.
                EXPECT_EQ(visit->name(), "F");
            } else {
                // With the store unreadable there is no address to fall back on either, so the
                // name ends at the fixed text and the path is empty.
                EXPECT_EQ(visit->name(), "no title");
                EXPECT_EQ(visit->path(), "");
            }
        }
        // Nothing of a visit goes to the log, only that its store could not be read.
        EXPECT_EQ(console.count("https://"), 0);
        if (change != Change::Retitled) {
            // Only a minimum is checked, as one or two stores fail depending on the change, and
            // each visit is asked for both name and path.
            EXPECT_GE(console.count("could not be read again"), 1);
        }
    }
}
