/*
 * Exercises listing and removal of top sites against real Safari property lists and Chrome
 * databases written by the fixtures. Each test writes a store, lists it through TopsiteManager,
 * waits for the icons, sets check marks and calls removeTopsit, which returns how many entries
 * went and drops them from the passed list. The result is then read back from disk, so the list in
 * memory and the store are both checked. Damaged and locked stores must come through with their
 * contents untouched.
 */
#include <QFileInfo>
#include <gtest/gtest.h>

#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "browser/SafariPlistList.h"
#include "browser/TopsiteManager.h"
#include "platform/PlistCodec.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

TEST(TopsiteStoresTest, SitesAreListedByTitleOrAddressInStoreOrder)
{
    // The three titles cover a present, a null and an empty one; the last two both fall back to
    // the address.
    ASSERT_TRUE(fx::writeSafariTopSites({fx::safariTopSite("https://a.com/", "A"), fx::safariTopSite("https://b.com/", QString()),
        fx::safariTopSite("https://c.com/", "")}));
    ASSERT_TRUE(fx::writeChromeTopSites({{"https://x.com/", "X"}, {"https://y.com/", ""}, {"https://z.com/", QVariant()}}));
    TopsiteManager topsites;
    ScaneOuputObjectList safari;
    ScaneOuputObjectList chrome;
    topsites.getSafariTopsit(safari);
    topsites.getChromeTopsit(chrome);
    EXPECT_EQ(names(safari), (QStringList{"A", "https://b.com/", "https://c.com/"}));
    EXPECT_EQ(names(chrome), (QStringList{"X", "https://y.com/", "https://z.com/"}));
    for (const ScaneOuputObjectPtr &item : safari) {
        EXPECT_EQ(item->countryName(), "Safari");
        EXPECT_EQ(item->historyItem().value("TopSiteURLString").toString(), item->path());
        EXPECT_FALSE(item->isCheck());
    }
    for (const ScaneOuputObjectPtr &item : chrome)
        EXPECT_EQ(item->countryName(), "Chrome");
    // Icons may arrive after the listing calls have returned, so they are polled for rather than
    // checked at once.
    ASSERT_TRUE(waitFor([&] { return iconsIn(safari + chrome); }));
}

TEST(TopsiteStoresTest, ChromeSitesGoByAddressAndStoredTitleEvenWithoutATitle)
{
    // y.com and z.com are shown by address, which differs from the title in their rows, so a
    // removal comparing the shown name with the stored title would miss them.
    ASSERT_TRUE(fx::writeChromeTopSites(
        {{"https://x.com/", "X"}, {"https://y.com/", ""}, {"https://z.com/", QVariant()}, {"https://k.com/", "K"}}));
    TopsiteManager topsites;
    ScaneOuputObjectList items;
    topsites.getChromeTopsit(items);
    ASSERT_TRUE(waitFor([&] { return iconsIn(items); }));
    // Everything but K is checked, three of the four rows, which is the count the removal must
    // return.
    for (const ScaneOuputObjectPtr &item : items)
        item->setIsCheck(item->name() != "K");
    EXPECT_EQ(topsites.removeTopsit(items), 3);
    EXPECT_EQ(names(items), QStringList{"K"});
    // Reads the database through a connection of its own, so the result does not depend on what
    // the manager remembers.
    SqliteDatabase db(fx::chromeTopSitesPath());
    ASSERT_TRUE(db.open());
    const auto rows = db.executeQuery("select url from urls");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().value("url").toString(), "https://k.com/");
}

TEST(TopsiteStoresTest, SafariLosesOnlyCheckedEntriesAndIsNeverDeleted)
{
    for (const bool binary : {true, false}) {
        const QVariantMap a = fx::safariTopSite("https://a.com/", "A");
        const QVariantMap b = fx::safariTopSite("https://b.com/", "B");
        const QVariantMap unread = fx::safariTopSite("https://u.com/", "U");
        // A key beside the site list, which has to survive the rewrite of the file.
        const QVariantMap other{{"DisplayedSitesLastModified", QString("x")}};
        ASSERT_TRUE(fx::writeSafariTopSites({a, b}, binary, other));
        TopsiteManager topsites;
        ScaneOuputObjectList items;
        topsites.getSafariTopsit(items);
        ASSERT_TRUE(waitFor([&] { return iconsIn(items); }));
        // The store changes after it was listed: a new entry at the front shifts A from position 0
        // to 1 and B from 1 to 2. Removing by remembered position would take the new entry, so the
        // checked ones have to be found by content.
        ASSERT_TRUE(fx::writeSafariTopSites({unread, a, b}, binary, other));
        for (const ScaneOuputObjectPtr &item : items)
            item->setIsCheck(true);
        EXPECT_EQ(topsites.removeTopsit(items), 2);
        EXPECT_TRUE(items.isEmpty());
        const QByteArray bytes = TestFiles::read(fx::safariTopSitesPath());
        // The file keeps the format it had, binary or XML, after entries are taken out.
        EXPECT_EQ(PlistCodec::isBinary(bytes), binary);
        const QVariantMap root = PlistCodec::fromData(bytes).toMap();
        EXPECT_EQ(root.value("TopSites").toList(), QVariantList{unread});
        EXPECT_EQ(root.value("DisplayedSitesLastModified").toString(), "x");
    }
    // With nothing checked the file is not touched.
    const QByteArray before = TestFiles::read(fx::safariTopSitesPath());
    TopsiteManager topsites;
    ScaneOuputObjectList items;
    topsites.getSafariTopsit(items);
    ASSERT_TRUE(waitFor([&] { return iconsIn(items); }));
    EXPECT_EQ(topsites.removeTopsit(items), 0);
    // The last round of the loop left only the entry U in the file, so one unchecked item is
    // listed and it stays.
    EXPECT_EQ(items.size(), 1);
    EXPECT_EQ(TestFiles::read(fx::safariTopSitesPath()), before);
}

TEST(TopsiteStoresTest, BothChromeLayoutsAreListedAndRemovedAndADamagedOrLockedStoreIsNamedAndLeftAlone)
{
    for (const bool older : {true, false}) {
        // The old file goes first so that the two table layouts do not meet in one database.
        QFile::remove(fx::chromeTopSitesPath());
        ASSERT_TRUE(fx::writeChromeTopSites({{"https://x.com/", "X"}, {"https://y.com/", "Y"}}, older));
        TopsiteManager topsites;
        ScaneOuputObjectList items;
        topsites.getChromeTopsit(items);
        ASSERT_TRUE(waitFor([&] { return iconsIn(items); }));
        EXPECT_FALSE(topsites.chromeUnreadable());
        ASSERT_EQ(names(items), (QStringList{"X", "Y"})) << older;
        items.first()->setIsCheck(true);
        EXPECT_EQ(topsites.removeTopsit(items), 1) << older;
        EXPECT_EQ(names(items), QStringList{"Y"});
        // Lists the store afresh, since the shortened list in memory alone would not prove that
        // the row left the database.
        ScaneOuputObjectList again;
        topsites.getChromeTopsit(again);
        EXPECT_EQ(names(again), QStringList{"Y"}) << older;
        ASSERT_TRUE(waitFor([&] { return iconsIn(again); }));
    }
    {
        QFile::remove(fx::chromeTopSitesPath());
        ASSERT_TRUE(fx::writeDamaged(fx::chromeTopSitesPath()));
        ConsoleCapture console;
        TopsiteManager topsites;
        ScaneOuputObjectList items;
        topsites.getChromeTopsit(items);
        topsites.getSafariTopsit(items);
        EXPECT_TRUE(items.isEmpty());
        EXPECT_TRUE(topsites.chromeUnreadable());
        EXPECT_EQ(console.count(fx::chromeTopSitesPath()), 1);
        // Listing Safari without a file must not create one.
        EXPECT_FALSE(QFileInfo::exists(fx::safariTopSitesPath()));
    }
    QFile::remove(fx::chromeTopSitesPath());
    ASSERT_TRUE(fx::writeChromeTopSites({{"https://x.com/", "X"}}));
    TopsiteManager topsites;
    ScaneOuputObjectList items;
    topsites.getChromeTopsit(items);
    ASSERT_TRUE(waitFor([&] { return iconsIn(items); }));
    ASSERT_EQ(items.size(), 1);
    items.first()->setIsCheck(true);
    // The lock is taken only after listing and checking, so it is the removal that meets it; it
    // holds until the test ends.
    fx::StoreLock lock(fx::chromeTopSitesPath());
    const QByteArray before = TestFiles::read(fx::chromeTopSitesPath());
    EXPECT_EQ(topsites.removeTopsit(items), 0);
    // The item stays listed because its row is still in the store.
    EXPECT_EQ(items.size(), 1);
    EXPECT_EQ(TestFiles::read(fx::chromeTopSitesPath()), before);
}

// A damaged TopSites.plist (or History.plist) lists nothing, says so,
// and a removal leaves its bytes as they were.
TEST(TopsiteStoresTest, DamagedSafariListsGiveNothingAndOneLineAndAreLeftAlone)
{
    // Each file is paired with the key its entries stand under, and the key also picks the manager
    // that reads it below.
    const QList<QPair<QString, QString>> files{{fx::safariTopSitesPath(), "TopSites"}, {fx::safariHistoryPath(), "WebHistoryDates"}};
    for (const auto &[path, key] : files) {
        for (const auto &[shape, bytes] : fx::damagedPlists(key)) {
            ASSERT_TRUE(fx::writeDamagedPlist(path, bytes));
            ConsoleCapture console;
            ScaneOuputObjectList items;
            if (key == "TopSites") {
                TopsiteManager topsites;
                topsites.getSafariTopsit(items);
            } else {
                HistoryManager history;
                history.getSafariHistory(items);
            }
            EXPECT_TRUE(items.isEmpty()) << qPrintable(shape);
            // The reader's refusal of a damaged binary list may add its own line.
            EXPECT_GE(console.count(path), 1) << qPrintable(shape);
            EXPECT_LE(console.count(path), 2) << qPrintable(shape);
            // The removal is called directly with a made-up entry, because the empty listing gives
            // the managers nothing to remove.
            EXPECT_TRUE(SafariPlistList::removeEntries(path, key, {QVariantMap{{"title", "t"}}}).isEmpty()) << qPrintable(shape);
            EXPECT_EQ(TestFiles::read(path), bytes) << qPrintable(shape);
        }
    }
}
