/*
 * Builds small browser profile trees under the test home, runs BrowserFileScan over them and
 * compares the names, sizes and check marks of the items it returns. A static path function first
 * turns a browser's location into a list of folders; the scanner is then constructed with that
 * list, a name filter and a check flag, and scan() fills an item list. Because the folder list is
 * taken when the path function is called, the files have to be written before it.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "browser/BrowserFileScan.h"
#include "browser/BrowserTestSupport.h"
#include "platform/JunkFolderWalk.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;

namespace {

QString browserFileScanHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// Keyed by name, so two items of the same name collapse into one entry and the later size wins.
// The map keeps its keys sorted, which frees the comparisons below from the scan order.
QMap<QString, qint64> sizes(const ScaneOuputObjectList &items)
{
    QMap<QString, qint64> out;
    for (const ScaneOuputObjectPtr &item : items)
        out.insert(item->name(), item->fileSize());
    return out;
}

} // namespace

TEST(BrowserFileScanTest, CacheItemsAreTwoLevelsDownWithFolderSumsAndHiddenTopEntriesSkipped)
{
    const QString root = browserFileScanHome("Library/Caches/Google/Chrome/Default");
    TestFiles::write(root + "/Cache/data_1", QByteArray(300, 'x'));
    TestFiles::write(root + "/Cache/.hidden", QByteArray(20, 'x'));
    TestFiles::write(root + "/Cache/empty", QByteArray());
    TestFiles::write(root + "/Cache/sub/deep", QByteArray(5, 'x'));
    TestFiles::write(root + "/Cache/.DS_Store", QByteArray(7, 'x'));
    TestFiles::write(root + "/Code Cache/js/index", QByteArray(10, 'x'));
    TestFiles::write(root + "/Code Cache/zero", QByteArray());
    TestFiles::write(root + "/loose-file", QByteArray(50, 'x'));
    TestFiles::write(root + "/.DS_Store", QByteArray(50, 'x'));
    QDir().mkpath(browserFileScanHome("outside"));
    // The 5000 bytes behind the link would show up in the item's size if the scan followed it.
    TestFiles::write(browserFileScanHome("outside/big"), QByteArray(5000, 'x'));
    ASSERT_TRUE(QFile::link(browserFileScanHome("outside"), root + "/Cache/link-to-outside"));

    QStringList folders = BrowserFileScan::getChromPath();
    // Sorted so that the comparison does not depend on the order in which the file system lists
    // entries.
    folders.sort();
    EXPECT_EQ(folders, (QStringList{root + "/Cache", root + "/Code Cache", root + "/loose-file"}));
    BrowserFileScan cache(BrowserFileScan::getChromPath(), QString(), true);
    ScaneOuputObjectList items;
    cache.scan(items);
    const QMap<QString, qint64> found = sizes(items);
    // Entries of both cache folders meet in one map. The file loose-file is among the returned
    // folders but yields no item, and .hidden and .DS_Store are left out.
    EXPECT_EQ(found.keys(), (QStringList{"data_1", "empty", "js", "link-to-outside", "sub", "zero"}));
    EXPECT_EQ(found.value("data_1"), 300);
    // An empty file that is an item itself has size 0; the 1000-byte count applies to empty files
    // inside a measured folder, as checked at the end.
    EXPECT_EQ(found.value("empty"), 0);
    EXPECT_EQ(found.value("sub"), 5);
    EXPECT_EQ(found.value("js"), 10);
    EXPECT_EQ(found.value("zero"), 0);
    // A top-level link is listed with its own size; its target is not measured.
    EXPECT_EQ(found.value("link-to-outside"), qint64(browserFileScanHome("outside").toUtf8().size()));
    for (const ScaneOuputObjectPtr &item : items) {
        EXPECT_TRUE(item->isCheck());
        EXPECT_FALSE(item->hasSubObjects());
        EXPECT_TRUE(item->path().startsWith(root));
    }
    // Hidden files and empty files inside a listed folder count, the empty one as 1000 bytes.
    TestFiles::write(root + "/Cache/sub/.inner", QByteArray(3, 'x'));
    // Written after the scan, so the size of 5 expected for "sub" above is not disturbed. The
    // folder now measures 5 + 3 + 1000 = 1008.
    TestFiles::write(root + "/Cache/sub/none", QByteArray());
    EXPECT_EQ(cache.directorySize(root + "/Cache/sub"), 5 + 3 + 1000);
}

TEST(BrowserFileScanTest, SessionListersTakeEntriesNamedSessionInAnyCase)
{
    TestFiles::write(browserFileScanHome("Library/Safari/LastSession.plist"), "abc");
    TestFiles::write(browserFileScanHome("Library/Safari/SESSIONS/x"), "abcd");
    TestFiles::write(browserFileScanHome("Library/Safari/History.plist"), "x");
    TestFiles::write(browserFileScanHome("Library/Application Support/Google/Chrome/Default/Current Session"), "ab");
    TestFiles::write(browserFileScanHome("Library/Application Support/Google/Chrome/Default/Cookies"), "ab");
    BrowserFileScan safari(BrowserFileScan::safariSessionPath(), "session", false);
    BrowserFileScan chrome(BrowserFileScan::getChromSessionPath(), "session", false);
    ScaneOuputObjectList items;
    safari.scan(items);
    EXPECT_EQ(sizes(items), (QMap<QString, qint64>{{"LastSession.plist", 3}, {"SESSIONS", 4}}));
    // Emptied so that Safari's two items cannot enter the Chrome comparison.
    items.clear();
    chrome.scan(items);
    EXPECT_EQ(sizes(items), (QMap<QString, qint64>{{"Current Session", 2}}));
    // The constructor's last argument reaches the items: false leaves them unchecked, while true
    // in the cache test gives checked ones.
    for (const ScaneOuputObjectPtr &item : items)
        EXPECT_FALSE(item->isCheck());
}

TEST(BrowserFileScanTest, FirefoxCacheTakesTheFirstDefaultProfileAndSessionsEveryOne)
{
    const QString profiles = browserFileScanHome("Library/Caches/Firefox/Profiles");
    TestFiles::write(profiles + "/one.default/cache2/entry", "12345");
    TestFiles::write(profiles + "/one.default/sessionstore.js", "12");
    TestFiles::write(profiles + "/two.DEFAULT-release/cache2/entry", "123");
    TestFiles::write(profiles + "/two.DEFAULT-release/SessionCheckpoints.json", "1");
    TestFiles::write(profiles + "/other/sessionstore.js", "1");
    // The file system's listing order decides which profile is first.
    QStringList listed;
    // Repeats the choice of profiles with the same directory walk, so the expectation follows
    // whichever order this file system gives. The folder "other" lacks ".default" and drops out.
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(profiles)) {
        if (entry.name.contains(".default", Qt::CaseInsensitive))
            listed.append(entry.name);
    }
    // Has to stop the test on failure, because listed.first() below needs a non-empty list.
    ASSERT_EQ(listed.size(), 2);
    // Every entry of the first profile is a folder to list; a file lists nothing.
    QStringList cacheFolders = BrowserFileScan::getFirefoxPath();
    cacheFolders.sort();
    QStringList expected;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(profiles + "/" + listed.first()))
        expected.append(profiles + "/" + listed.first() + "/" + entry.name);
    expected.sort();
    EXPECT_EQ(cacheFolders, expected);
    BrowserFileScan cache(BrowserFileScan::getFirefoxPath(), QString(), true);
    ScaneOuputObjectList entries;
    cache.scan(entries);
    // The size tells which profile was read: "12345" in one.default gives 5, "123" in the other
    // gives 3. If one.default came first, its sessionstore.js is also in the folder list but adds
    // no item.
    EXPECT_EQ(sizes(entries), (QMap<QString, qint64>{{"entry", listed.first() == "one.default" ? 5 : 3}}));
    QStringList sessions = BrowserFileScan::getFirefoxSessionPath();
    sessions.sort();
    EXPECT_EQ(sessions, (QStringList{profiles + "/one.default", profiles + "/two.DEFAULT-release"}));
    BrowserFileScan lister(BrowserFileScan::getFirefoxSessionPath(), "session", false);
    ScaneOuputObjectList items;
    lister.scan(items);
    // One match comes from each profile; cache2 does not contain "session" and is filtered out.
    EXPECT_EQ(sizes(items), (QMap<QString, qint64>{{"SessionCheckpoints.json", 1}, {"sessionstore.js", 2}}));
}

TEST(BrowserFileScanTest, MissingFoldersGiveNothingAndAStopHoldsUntilCleared)
{
    // Asked before this test has written any folder.
    EXPECT_TRUE(BrowserFileScan::safariCachePath().isEmpty());
    EXPECT_TRUE(BrowserFileScan::getFirefoxPath().isEmpty());
    EXPECT_TRUE(BrowserFileScan::getFirefoxSessionPath().isEmpty());
    const QString root = browserFileScanHome("Library/Caches/Metadata/Safari");
    TestFiles::write(root + "/a/one", "1");
    TestFiles::write(root + "/a/two", "2");
    // The path function is called again here because its earlier answer was empty; only now does
    // the folder "a" exist.
    BrowserFileScan lister(BrowserFileScan::safariCachePath(), QString(), true);
    lister.stopScan();
    ScaneOuputObjectList items;
    // scan() does not reset the stop itself, so a lister that was stopped needs clearStop() before
    // it can be used again.
    lister.scan(items);
    EXPECT_TRUE(items.isEmpty());
    lister.clearStop();
    lister.scan(items);
    EXPECT_EQ(items.size(), 2);
}
