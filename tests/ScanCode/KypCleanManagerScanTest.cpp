/*
 * Builds folder trees below the test's home folder, runs the junk engine over them and checks what
 * it stores, announces, totals and drops. A typical test makes its files first, then an engine,
 * calls initDiscPath and then scanDiskFile, and reads the result from discData by category number.
 * Where a scan has to be caught in the middle, a GateOperation is queued before it and
 * scanDiskFile runs on a worker thread, because that call does not return while the gate is held.
 * Notifications reach a Recorder through the event loop, so tests that read them drain the main
 * queue first.
 */
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/Dispatch.h"
#include "public/LanguageSetting.h"

using namespace JunkTestHome;

namespace {

// Holds no engine of its own. Each test makes its engines after its fixture files, since the roots
// are looked up in initDiscPath.
class KypCleanManagerScanTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    // The store's items of a category as name -> size.
    static QMap<QString, qint64> itemsOf(KypCleanManager &engine, int module)
    {
        // Keyed by name, so two items of one name collapse into one entry and the map's order says
        // nothing about the store's order. Tests that care about either look at discData directly.
        QMap<QString, qint64> out;
        for (const ScaneOuputObjectPtr &item : engine.discData().value(module))
            out.insert(item->name(), item->fileSize());
        return out;
    }

    static QList<int> moduleOrder(const QList<std::shared_ptr<ScanOperation>> &operations)
    {
        // Read from the queue itself, so it gives the order in which tasks were handed over and
        // not the order of their numbers.
        QList<int> order;
        for (const auto &operation : operations)
            order.append(operation->module());
        return order;
    }
};

} // namespace

TEST_F(KypCleanManagerScanTest, CategoryTableNamesIconsAndDescriptions)
{
    EXPECT_EQ(KypCleanManager::convertModule(0), "User Cache");
    EXPECT_EQ(KypCleanManager::convertModule(7), "Broken LoginItems");
    EXPECT_EQ(KypCleanManager::convertModule(20), "Internet Cache");
    // A number past the table (21) and one below it (-1) give the same fallback name.
    EXPECT_EQ(KypCleanManager::convertModule(21), "Other");
    EXPECT_EQ(KypCleanManager::convertModule(-1), "Other");
    EXPECT_EQ(KypCleanManager::convertImageModule(5), "ios-software-update-icon");
    EXPECT_EQ(KypCleanManager::convertImageModule(14), "Bad Alias");
    EXPECT_EQ(KypCleanManager::convertImageModule(11), "broken-preference-icon");
    // Icons have a fallback too, but it is a real icon name and not "Other".
    EXPECT_EQ(KypCleanManager::convertImageModule(99), "system-cache-icon");
    EXPECT_EQ(KypCleanManager::convertModuleDest(2), "Files moved into trash but did not clean up yet.");
    EXPECT_EQ(KypCleanManager::convertModuleDest(17), "Other");
    EXPECT_EQ(KypCleanManager::convertModuleDest(4), "iPhoto Cache");
}

TEST_F(KypCleanManagerScanTest, EveryCategoryIsScannedInOrderUnlessSwitchedOff)
{
    // The pass without switches has to come first: the second pass writes user defaults, and
    // nothing clears them between the passes.
    for (const bool mailOff : {false, true}) {
        if (mailOff) {
            // Mail is switched off and the log category is stored as on. The second value shows
            // that a stored true acts like no value at all: category 1 is scanned in both passes.
            UserDefaults::standard().setValue(LanguageSetting::localizedString("Mail Attachments Cache"), false);
            UserDefaults::standard().setValue(LanguageSetting::localizedString("User Log"), true);
        }
        KypCleanManager engine;
        engine.initDiscPath();
        // A task handed over first holds the run open, so the order can be read.
        auto gate = std::make_shared<GateOperation>(20);
        // The scanner is made the gate's delegate before the gate is queued, so the empty list the
        // gate reports at its end has a receiver. That report is why 20 turns up among the stored
        // categories below.
        gate->setDelegate(engine.scanDisk());
        engine.scanDisk()->addOperation(gate);
        bool result = false;
        // scanDiskFile blocks until its tasks are done, and the gate ends only when this thread
        // releases it. Calling it here directly would never return.
        QThread *worker = QThread::create([&] { result = engine.scanDiskFile(); });
        worker->start();
        ASSERT_TRUE(waitFor([&] { return gate->started.load(); }));
        // The gate comes first, then the categories in the engine's own order, which is not
        // numeric: 5 and 6 run before 2. Switching mail off takes out 3 and moves nothing else.
        const QList<int> expected = mailOff ? QList<int>{20, 0, 1, 5, 6, 2, 4, 7} : QList<int>{20, 0, 1, 5, 6, 2, 4, 3, 7};
        EXPECT_EQ(moduleOrder(engine.scanDisk()->operations()), expected);
        gate->released = true;
        worker->wait();
        delete worker;
        EXPECT_TRUE(result);
        EXPECT_FALSE(engine.isScanning());
        // Map keys come sorted, so this list is numeric whatever the run order was. Categories
        // that found nothing still have a key with an empty list, which sets them apart from one
        // that was skipped.
        const QList<int> stored = mailOff ? QList<int>{0, 1, 2, 4, 5, 6, 7, 20} : QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 20};
        EXPECT_EQ(engine.discData().keys(), stored);
        for (int module : stored)
            EXPECT_TRUE(engine.bScanFinsh(module)) << module;
        // When mail is off the loop above does not reach 3, so its unfinished state is asked for
        // separately.
        EXPECT_EQ(engine.bScanFinsh(3), !mailOff);
        EXPECT_TRUE(engine.scanDisk()->operations().isEmpty());
    }
}

TEST_F(KypCleanManagerScanTest, ASwitchIsKeyedByTheNameInTheCurrentLanguage)
{
    // One engine serves all the steps, so the answers below show that switch and language are
    // looked up at each call and not kept from when the engine was made.
    KypCleanManager engine;
    UserDefaults::standard().setValue("User Cache", false);
    EXPECT_FALSE(engine.needScan(0));
    // Nothing is stored for this category: a missing switch means on.
    EXPECT_TRUE(engine.needScan(1));
    // Under another language the English key is not found: the category is on again.
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    EXPECT_EQ(KypCleanManager::convertModule(0), "ユーザーキャッシュ");
    EXPECT_EQ(KypCleanManager::convertModule(42), "その他");
    EXPECT_TRUE(engine.needScan(0));
    // The old English switch is still stored as false. Storing the Japanese name adds a second,
    // independent switch for the same category.
    UserDefaults::standard().setValue("ユーザーキャッシュ", false);
    EXPECT_FALSE(engine.needScan(0));
}

TEST_F(KypCleanManagerScanTest, ASecondScanWhileOneRunsIsRefusedAtOnce)
{
    KypCleanManager engine;
    EXPECT_FALSE(engine.scanDiskFile()); // no roots yet
    EXPECT_FALSE(engine.isScanning());
    engine.initDiscPath();
    // The gate keeps the first scan open while the second one is tried.
    auto gate = std::make_shared<GateOperation>(20);
    gate->setDelegate(engine.scanDisk());
    engine.scanDisk()->addOperation(gate);
    bool first = false;
    QThread *worker = QThread::create([&] { first = engine.scanDiskFile(); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return gate->started.load(); }));
    EXPECT_TRUE(engine.isScanning());
    // This runs on the test's own thread with the gate still held. If the second call waited for
    // the first instead of returning false, the gate would never be released.
    EXPECT_FALSE(engine.scanDiskFile());

    // Emptying the results meanwhile does nothing; the other instance scans freely.
    engine.createEmptyData();
    // The silent engine has its own queue and results, so it finishes while the other engine's
    // gate is still closed.
    KypCleanManager silent(true);
    silent.initDiscPath();
    EXPECT_TRUE(silent.scanDiskFile());

    gate->released = true;
    worker->wait();
    delete worker;
    EXPECT_TRUE(first);
    // Category 0 is present after the run, so the createEmptyData call made during it did not cost
    // the first scan its results.
    EXPECT_TRUE(engine.discData().contains(0));
    // With no scan running the same call does empty the store.
    engine.createEmptyData();
    EXPECT_TRUE(engine.discData().isEmpty());
}

TEST_F(KypCleanManagerScanTest, ThePhotoLibraryIsTheLastMatchInListingOrder)
{
    {
        // There is no Pictures folder yet. An empty photo root is no error: the scan succeeds and
        // both photo categories come out empty.
        KypCleanManager engine;
        engine.initDiscPath();
        EXPECT_TRUE(engine.iPhotoLibPath().isEmpty());
        ASSERT_TRUE(engine.scanDiskFile());
        EXPECT_TRUE(engine.discData().value(4).isEmpty());
        EXPECT_TRUE(engine.discData().value(6).isEmpty());
    }
    // Two names match and one differs only in case. The match is case-sensitive, so "iphoto
    // lowercase" is never a candidate.
    folder("Pictures/iPhoto Library");
    folder("Pictures/Old iPhoto Library");
    folder("Pictures/iphoto lowercase");
    file("Pictures/iPhoto Library/a.ithmb", 30);
    file("Pictures/Old iPhoto Library/b.ithmb", 40);
    QString expected;
    // An unsorted listing depends on the file system, so the winner cannot be written down in
    // advance. The loop applies the same rule, where a later match replaces an earlier one: with
    // "Old iPhoto Library" listed before "iPhoto Library", the latter is expected.
    for (const QString &name : QDir(path("Pictures")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted)) {
        if (name.contains("iPhoto"))
            expected = path("Pictures/" + name);
    }
    KypCleanManager engine;
    engine.initDiscPath();
    EXPECT_EQ(engine.iPhotoLibPath(), expected);
    ASSERT_TRUE(engine.scanDiskFile());
    // The two libraries hold differently named files, so the name found in category 6 tells which
    // library was walked and that the other was left alone.
    const QString name = expected.endsWith("Old iPhoto Library") ? "b.ithmb" : "a.ithmb";
    EXPECT_EQ(itemsOf(engine, 6).keys(), QStringList{name});
    EXPECT_TRUE(engine.discData().value(4).isEmpty());
    // Category 4 found nothing but still counts as finished.
    EXPECT_TRUE(engine.bScanFinsh(4));
}

TEST_F(KypCleanManagerScanTest, ARootThatIsAFileIsAnItemOnlyWhenItsNameMatchesTheFilter)
{
    // A picture named after the photo library becomes that root; it is no
    // photo cache, and neither is a file standing where the updates folder belongs.
    file("Pictures/iPhoto export.zip", 500);
    // A plain file now stands at the path where the scan for category 5 would expect a folder.
    file("Library/iTunes", 60);
    KypCleanManager engine;
    engine.initDiscPath();
    // The root is chosen by name alone, so a file can become it. Whether it is also an item is
    // decided later by the category's filter.
    ASSERT_EQ(engine.iPhotoLibPath(), path("Pictures/iPhoto export.zip"));
    ASSERT_TRUE(engine.scanDiskFile());
    EXPECT_TRUE(engine.discData().value(6).isEmpty());
    EXPECT_TRUE(engine.discData().value(5).isEmpty());

    // A file root whose name carries the filter is an item, as an entry would be.
    reset();
    // The reset removed the whole Pictures folder, so the .zip from above no longer competes for
    // the photo root.
    file("Pictures/iPhoto thumbs.ithmb", 70);
    // A second engine is used so that the roots are looked up again for the changed folder.
    KypCleanManager other;
    other.initDiscPath();
    ASSERT_TRUE(other.scanDiskFile());
    EXPECT_EQ(itemsOf(other, 6), (QMap<QString, qint64>{{"iPhoto thumbs.ithmb", 70}}));
}

TEST_F(KypCleanManagerScanTest, FileCategoriesMakeOneItemPerTopLevelEntry)
{
    // An empty file inside a folder adds 1000 to the sum, so com.app comes to 1000 + 10 + 5 =
    // 1015. Hidden files below the top level count as well.
    file("Library/Caches/com.app/empty");
    file("Library/Caches/com.app/data/ten", 10);
    file("Library/Caches/com.app/deep/.hidden", 5);
    // The 1000 for an empty file applies only inside a folder's sum: as a top-level item of its
    // own this file keeps size 0.
    file("Library/Caches/top-empty");
    file("Library/Caches/.DS_Store", 9);
    // Container caches join category 0, one item per entry of the inner Caches folder. Hidden
    // entries there and containers whose own name starts with a dot are left out.
    file("Library/Containers/com.box/Data/Library/Caches/boxcache/f", 70);
    file("Library/Containers/com.box/Data/Library/Caches/.hidden", 70);
    file("Library/Containers/.skip/Data/Library/Caches/c/f", 70);
    file("Library/Logs/app.log", 120);
    file(".Trash/thrown", 33);
    file(".Trash/.DS_Store", 3);
    // This .ipsw lies one folder deeper and is not found, since category 5 looks at the direct
    // entries of Library/iTunes. Of the other two files, only iPad.ipsw passes the filter.
    file("Library/iTunes/iPhone Software Updates/x.ipsw", 1000);
    file("Library/iTunes/iPad.ipsw", 2000);
    file("Library/iTunes/notes.txt", 5);

    // The recorder has to be observing before the scan starts, or early notifications would be
    // missed.
    Recorder recorder({"PathUpdate", "system_scan_size_not", "scanModuleFinish"});
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    // Notifications are delivered through the event loop, which did not run while scanDiskFile
    // blocked this thread.
    drainMainQueue();

    EXPECT_EQ(itemsOf(engine, 0), (QMap<QString, qint64>{{"com.app", 1015}, {"top-empty", 0}, {"boxcache", 70}}));
    EXPECT_EQ(itemsOf(engine, 1), (QMap<QString, qint64>{{"app.log", 120}}));
    EXPECT_EQ(itemsOf(engine, 2), (QMap<QString, qint64>{{"thrown", 33}}));
    EXPECT_EQ(itemsOf(engine, 5), (QMap<QString, qint64>{{"iPad.ipsw", 2000}}));
    // Larger first, every item checked and a leaf.
    const ScaneOuputObjectList caches = engine.discData().value(0);
    // Order is checked on the list itself because itemsOf sorts by name.
    ASSERT_EQ(caches.size(), 3);
    EXPECT_EQ(caches.at(0)->name(), "com.app");
    EXPECT_EQ(caches.at(0)->path(), path("Library/Caches/com.app"));
    for (const ScaneOuputObjectPtr &item : caches) {
        EXPECT_TRUE(item->isCheck());
        EXPECT_FALSE(item->hasSubObjects());
    }

    // The software-update folder is announced but is no item; container entries are not announced.
    const QList<QVariant> announced = recorder.objects("PathUpdate");
    EXPECT_TRUE(announced.contains(path("Library/iTunes/iPhone Software Updates")));
    EXPECT_TRUE(announced.contains(path("Library/iTunes/notes.txt")));
    EXPECT_TRUE(announced.contains(path("Library/Caches/com.app")));
    EXPECT_FALSE(announced.contains(path("Library/Containers/com.box/Data/Library/Caches/boxcache")));
    EXPECT_FALSE(announced.contains(path(".Trash/.DS_Store")));

    // One size report per item (and one total for category 7 when it found something).
    qint64 reported = 0;
    for (const QVariant &object : recorder.objects("system_scan_size_not")) {
        const QVariantMap map = object.toMap();
        if (map.value("module").toInt() == 0)
            reported += map.value("size").toLongLong();
    }
    // Sizes are reported per item, so the reports for category 0 have to add up to its total: 1015
    // + 70 + 0 = 1085.
    EXPECT_EQ(reported, 1015 + 70);
    QList<int> finished;
    for (const QVariant &object : recorder.objects("scanModuleFinish"))
        finished.append(object.toInt());
    // Tasks run side by side and may finish in any order, so the numbers are sorted before
    // comparing. Sorting keeps duplicates, so a category reported twice would still show.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // 1085 + 120 + 33 + 2000 = 3238; the remaining categories found nothing.
    EXPECT_EQ(engine.totleSizeAllModule(), 1015 + 70 + 120 + 33 + 2000);
}

TEST_F(KypCleanManagerScanTest, TheIgnoreListHidesTopLevelEntriesOnly)
{
    file("Library/Caches/keep/a", 10);
    file("Library/Caches/keep/inner", 20);
    file("Library/Caches/ignored/a", 10);
    file("Library/Containers/com.box/Data/Library/Caches/boxed", 40);
    file("Library/Mail/V2/Box.mbox/Attachments/1/secret.pdf", 25);
    file("Library/Mail/V2/Box.mbox/Attachments/1/open.pdf", 35);
    // The list holds full paths. Three of these are items in their own right and vanish;
    // "keep/inner" lies inside an item and changes nothing.
    setIgnoreList({path("Library/Caches/ignored"), path("Library/Caches/keep/inner"),
        path("Library/Containers/com.box/Data/Library/Caches/boxed"), path("Library/Mail/V2/Box.mbox/Attachments/1/secret.pdf")});
    Recorder recorder({"PathUpdate"});
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    drainMainQueue();
    // "keep" still measures 10 + 20 = 30 although inner is on the ignore list.
    EXPECT_EQ(itemsOf(engine, 0), (QMap<QString, qint64>{{"keep", 30}}));
    EXPECT_EQ(itemsOf(engine, 3), (QMap<QString, qint64>{{"open.pdf", 35}}));
    EXPECT_FALSE(recorder.objects("PathUpdate").contains(path("Library/Caches/ignored")));
}

TEST_F(KypCleanManagerScanTest, MailTakesDownloadsAndAttachmentFolders)
{
    file("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/first.zip", 11);
    // The empty file counts 1000 in this folder's sum, as it does for caches.
    file("Library/Mail Downloads/second/one", 0);
    file("Library/Mail Downloads/second/two", 4);
    file("Library/Mail/V2/INBOX.mbox/Attachments/12/2/report.pdf", 300);
    // The attachments folder is recognised in lower case too.
    file("Library/Mail/V2/INBOX.mbox/attachments/photo.jpg", 200);
    file("Library/Mail/V2/INBOX.mbox/Attachments/.DS_Store", 6);
    // It has the name and size of a real attachment, so the map from itemsOf could not reveal it.
    // The path check further down does.
    file("Library/Mail/V2/INBOX.mbox/Messages/report.pdf", 300);
    file("outside/Attachments/far.pdf", 999);
    link(path("outside/Attachments"), "Library/Mail/V2/INBOX.mbox/Attachments/linked");
    // In the mail sums a link counts with its own size.
    link(path("outside"), "Library/Mail Downloads/second/link");

    Recorder recorder({"PathUpdate"});
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    drainMainQueue();
    const QMap<QString, qint64> items = itemsOf(engine, 3);
    EXPECT_EQ(items.value("first.zip"), 11);
    // 1000 for the empty file, 4 for the other, and for the link its own size, which is the length
    // in bytes of the path it points to. The 999 bytes behind the link are not included.
    EXPECT_EQ(items.value("second"), 1000 + 4 + path("outside").toUtf8().size());
    EXPECT_EQ(items.value("report.pdf"), 300);
    EXPECT_EQ(items.value("photo.jpg"), 200);
    // The link inside the attachments is an item of its own; it is never entered.
    EXPECT_TRUE(items.contains("linked"));
    EXPECT_FALSE(items.contains("far.pdf"));
    EXPECT_FALSE(items.contains(".DS_Store"));
    EXPECT_EQ(items.size(), 5);
    int messages = 0;
    for (const ScaneOuputObjectPtr &item : engine.discData().value(3))
        messages += item->path().contains("/Messages/") ? 1 : 0;
    // Checked by path, since a wrongly taken Messages/report.pdf would hide behind the attachment
    // of the same name.
    EXPECT_EQ(messages, 0);
    // Folders that are walked through are announced even though they yield no item.
    EXPECT_TRUE(recorder.objects("PathUpdate").contains(path("Library/Mail/V2/INBOX.mbox/Messages")));
}

TEST_F(KypCleanManagerScanTest, RootsReachedThroughALinkAreNotEntered)
{
    // Two roots are links themselves, and further down a folder above a root is one. All three
    // have to be refused, as the targets lie outside the places to be cleaned.
    file("outside/caches/precious/file", 500);
    file("outside/trash/precious", 500);
    QDir().mkpath(path("Library"));
    link(path("outside/caches"), "Library/Caches");
    link(path("outside/trash"), ".Trash");
    file("outside/lib/Mail Downloads/m.zip", 5);
    file("outside/lib/Caches/cc", 5);
    QDir().mkpath(path("Library/Containers/com.apple.mail/Data"));
    // Here the link sits in the middle of the path: both the mail downloads and the container's
    // Caches would be reached through it.
    link(path("outside/lib"), "Library/Containers/com.apple.mail/Data/Library");
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    // Covers two ways in: Library/Caches as a link, and the mail container's Caches below its
    // linked Library.
    EXPECT_TRUE(engine.discData().value(0).isEmpty());
    EXPECT_TRUE(engine.discData().value(2).isEmpty());
    EXPECT_TRUE(engine.discData().value(3).isEmpty());
}

TEST_F(KypCleanManagerScanTest, TotalsChecksAndEditsFollowTheGroupRule)
{
    KypCleanManager engine;
    // The status is 0 for nothing checked, 1 for some and 2 for all. An engine without results
    // counts as nothing checked.
    EXPECT_EQ(engine.checkStatus(), 0);
    EXPECT_EQ(engine.totleSizeAllModule(), 0);
    engine.initDiscPath();
    const auto leaf = [](qint64 size, bool check) {
        ScaneOuputObjectPtr item = ScaneOuputObject::create();
        item->setFileSize(size);
        item->setIsCheck(check);
        return item;
    };
    // The group's own flag is on while one child is off, so a total that trusted the flag would
    // come out different from one that asks the children.
    ScaneOuputObjectPtr group = ScaneOuputObject::create();
    group->setIsCheck(true);
    group->setSubObjects({leaf(5, true), leaf(7, false)});
    const ScaneOuputObjectPtr lone = leaf(100, true);
    // discData hands out the store itself, so these inserts stand in for a scan.
    engine.discData().insert(0, {lone, group});
    engine.discData().insert(7, {leaf(1000, true)});
    engine.discData().insert(2, {});

    // A group counts through its children and not as an item: checked are lone and the 5-byte
    // leaf, while the count without regard to checks adds the 7-byte leaf.
    EXPECT_EQ(engine.issueCount(0), 2);
    EXPECT_EQ(engine.issueCountNoCheck(0), 3);
    // 100 + 5 = 105 checked, and 112 with the unchecked 7.
    EXPECT_EQ(engine.totleSize(0), 105);
    EXPECT_EQ(engine.totleSizeNoCheck(0), 112);
    // Category 7 adds 1000 to both sums and one item to both counts.
    EXPECT_EQ(engine.totleSizeAllModule(), 1105);
    EXPECT_EQ(engine.totleSizeWithoutCheckAllModule(), 1112);
    EXPECT_EQ(engine.totleIssueAllModule(), 3);
    EXPECT_EQ(engine.totleIssueNoCheckAllModule(), 4);
    EXPECT_EQ(engine.checkStatus(), 1);
    // Category 2 has a key but an empty list, so there is nothing in it to clean.
    EXPECT_EQ(engine.needCleanModule(), (QList<int>{0, 7}));
    EXPECT_FALSE(engine.hasCheck(2));
    // Asking about a category that was never stored is allowed and answers false, or 0 for its
    // size.
    EXPECT_FALSE(engine.hasCheck(12));
    EXPECT_EQ(engine.totleSize(12), 0);

    engine.setAllCheck(true);
    EXPECT_EQ(engine.checkStatus(), 2);
    EXPECT_EQ(KypCleanManager::checkStatus(group->subObjects()), 2);
    engine.setCheck(0, false);
    EXPECT_EQ(engine.issueCount(0), 0);
    EXPECT_TRUE(group->isCheck()); // the group's own flag is not touched
    // Category 0 is now off, but the leaf in category 7 is still on, hence partly checked.
    EXPECT_EQ(engine.checkStatus(), 1);
    engine.setCheck(7, false);
    EXPECT_EQ(engine.checkStatus(), 0);
    EXPECT_TRUE(engine.needCleanModule().isEmpty());

    // Ignoring takes out that very item, not an equal one.
    engine.ignoreData(leaf(100, true), 0);
    EXPECT_EQ(engine.discData().value(0).size(), 2);
    engine.ignoreData(lone, 0);
    EXPECT_EQ(engine.discData().value(0), ScaneOuputObjectList{group});
    // Ignoring in a category without results must not create an empty entry for it, as that would
    // look like a scanned category.
    engine.ignoreData(lone, 15);
    EXPECT_FALSE(engine.discData().contains(15));
}

TEST_F(KypCleanManagerScanTest, StopKeepsFinishedCategoriesAndDropsTheOnesNotBegun)
{
    file("Library/Caches/c", 3);
    // Gates handed over before the scan hold queue slots until the stop. With
    // two held, the categories all pass through the third; with three held,
    // none of them begins.
    for (const int held : {2, 3}) {
        KypCleanManager engine;
        engine.initDiscPath();
        QList<std::shared_ptr<GateOperation>> gates;
        for (int i = 0; i < held; ++i) {
            // Numbers 18 to 20 lie outside the scanned categories, so the gates' reports cannot be
            // mistaken for theirs.
            auto gate = std::make_shared<GateOperation>(18 + i);
            gate->setDelegate(engine.scanDisk());
            engine.scanDisk()->addOperation(gate);
            gates.append(gate);
        }
        bool result = false;
        QThread *worker = QThread::create([&] { result = engine.scanDiskFile(); });
        worker->start();
        ASSERT_TRUE(waitFor([&] {
            for (const auto &gate : gates) {
                if (!gate->started)
                    return false;
            }
            // With one slot left the categories run one after another and 7 is handed over last,
            // so its finish means the others are done too. With three gates, their start is all
            // there is to wait for.
            return held == 3 || engine.bScanFinsh(7);
        }));
        // The gates are never released here: the stop cancels them, which ends their loops and
        // lets the worker return.
        engine.stopDiskScan();
        worker->wait();
        delete worker;
        // A scan stopped on the way still returns true. A false result belongs to scans that were
        // refused.
        EXPECT_TRUE(result);
        for (int i = 0; i < held; ++i) {
            // A cancelled task that had begun still delivers its list, so the category has an
            // entry, but it does not count as finished.
            EXPECT_TRUE(engine.discData().contains(18 + i));
            EXPECT_FALSE(engine.bScanFinsh(18 + i));
        }
        for (int module = 0; module < KypCleanManager::kScannedModules; ++module) {
            // Categories still waiting at the stop leave neither a finished mark nor an entry, so
            // they cannot be confused with ones that found nothing.
            EXPECT_EQ(engine.bScanFinsh(module), held == 2) << module;
            EXPECT_EQ(engine.discData().contains(module), held == 2) << module;
        }
        if (held == 2) {
            EXPECT_EQ(engine.discData().value(0).size(), 1);
        }
    }
}

TEST_F(KypCleanManagerScanTest, AStopWhileTheFirstScanIsSettingUpIsSafeAndTheScanStillRuns)
{
    // STOP comes from the main thread while the worker makes the scanner;
    // a thread-sanitizer build reports any unguarded read of it.
    file("Library/Caches/c", 3);
    // The outcome depends on how the two threads interleave, so the attempt is repeated to meet
    // different timings.
    for (int round = 0; round < 20; ++round) {
        KypCleanManager engine;
        std::atomic<bool> begun{false};
        QThread *worker = QThread::create([&] {
            begun = true;
            engine.initDiscPath();
        });
        worker->start();
        // Spins without sleeping so that the first stop lands as close as possible to the start of
        // initDiscPath.
        while (!begun) { }
        // For as long as the roots are not ready, stopping and reading have to work without a
        // scanner and find nothing.
        while (!engine.hasInitPath()) {
            engine.stopDiskScan();
            EXPECT_FALSE(engine.bScanFinsh(0));
            EXPECT_TRUE(engine.discData().isEmpty());
        }
        worker->wait();
        delete worker;
        ASSERT_NE(engine.scanDisk(), nullptr);
        // The stops above came before this scan was asked for: asking forgets them.
        engine.askDiskScan();
        bool scanned = false;
        QThread *scan = QThread::create([&] { scanned = engine.scanDiskFile(); });
        scan->start();
        // Waiting is bounded to about five seconds, so a scan that never ends fails here instead
        // of blocking the run.
        ASSERT_TRUE(waitFor([&] { return scan->isFinished(); }));
        delete scan;
        EXPECT_TRUE(scanned);
        EXPECT_EQ(engine.discData().value(0).size(), 1) << round;
    }
}

TEST_F(KypCleanManagerScanTest, TheSilentInstancePostsNothing)
{
    // One item each for categories 0, 3 and 7. The launch agent has a label but names no program.
    file("Library/Caches/c/f", 3);
    file("Library/Mail/V2/A.mbox/Attachments/x", 3);
    file("Library/LaunchAgents/com.x.gone.plist", 0, "<plist><dict><key>Label</key><string>com.x.gone</string></dict></plist>");
    Recorder recorder({"PathUpdate", "system_scan_size_not", "scanModuleFinish", "CleanModue"});
    KypCleanManager *silent = KypCleanManager::shareKypCLeanForMenu();
    EXPECT_TRUE(silent->isMenu());
    // The menu instance is shared: repeated calls give the same object, and it is not the one the
    // main screen uses.
    EXPECT_EQ(silent, KypCleanManager::shareKypCLeanForMenu());
    EXPECT_NE(silent, KypCleanManager::shareKypCLean());
    EXPECT_FALSE(KypCleanManager::shareKypCLean()->isMenu());
    silent->initDiscPath();
    ASSERT_TRUE(silent->scanDiskFile());
    EXPECT_EQ(silent->totleIssueAllModule(), 3);
    // The clean really deletes the fixture files, and the report counts one removal per item.
    const CleanReport report = silent->clearDiskFile();
    EXPECT_EQ(report.removeCount(), 3);
    // Gives a notification that was posted after all the time to arrive, otherwise the zero below
    // would prove little.
    drainMainQueue();
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(KypCleanManager::shareKypCLean()->discData().isEmpty());
}

TEST_F(KypCleanManagerScanTest, AStopAtAnyMomentAfterTheScanWasAskedForEndsIt)
{
    file("Library/Caches/c", 3);
    // Before the worker made the scanner, and after it.
    for (const bool madeFirst : {false, true}) {
        SCOPED_TRACE(madeFirst);
        KypCleanManager engine;
        if (madeFirst)
            engine.initDiscPath();
        // The order matters: asking forgets earlier stops, so only a stop that comes after it ends
        // this scan.
        engine.askDiskScan();
        engine.stopDiskScan();
        // Starts as true so that the false expected below must come from scanDiskFile itself.
        bool scanned = true;
        QThread *worker = QThread::create([&] {
            // In the second pass this is a repeated call. It must not forget the stop that is
            // already pending.
            engine.initDiscPath();
            scanned = engine.scanDiskFile();
        });
        worker->start();
        ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }));
        delete worker;
        // The stopped scan is refused as a whole: no categories are stored and the engine is not
        // left in its scanning state.
        EXPECT_FALSE(scanned);
        EXPECT_TRUE(engine.discData().isEmpty());
        EXPECT_FALSE(engine.isScanning());
        // The next scan asked for runs in full.
        engine.askDiskScan();
        QThread *again = QThread::create([&] { scanned = engine.scanDiskFile(); });
        again->start();
        ASSERT_TRUE(waitFor([&] { return again->isFinished(); }));
        delete again;
        EXPECT_TRUE(scanned);
        // The earlier stop leaves nothing behind once a new scan has been asked for.
        EXPECT_EQ(engine.discData().value(0).size(), 1);
    }
}
