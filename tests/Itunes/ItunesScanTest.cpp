/*
 * These tests cover the scanning half of ItunesScanner: what each category lists, how entries are
 * grouped, measured and pre-checked, and what the ignore list and a stop leave out. Each test
 * writes a small home, runs a full scan or a single category step, and reads the result through
 * dataWithModule. Most use the shared instance, while those that must act in the middle of a
 * measurement use a subclass with a hook. The model has two levels, groups and leaves, and counts,
 * sizes and checks are taken from the leaves. A stop holds until askScan is called, so the order
 * of askScan, stopScan and the scan decides the outcome.
 */
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "Itunes/ItunesScanner.h"
#include "ItunesTestHome.h"
#include "ScanCode/JunkTestHome.h"
#include "platform/NotificationCenter.h"
#include "public/LanguageSetting.h"

using namespace ItunesTestHome;
using JunkTestHome::Recorder;

namespace {

// The tests share one scanner with whatever ran before, so the home is reset first, and teardown
// waits until no scan is loading.
class ItunesScanTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        waitFor([] { return !ItunesScanner::shareInstance()->loading(); });
    }

    static ItunesScanner &engine() { return *ItunesScanner::shareInstance(); }

    // Sorted, because directory listing order is not fixed and the expected lists are written in
    // sorted order. Children are not included.
    static QStringList names(const ScaneOuputObjectList &items)
    {
        QStringList out;
        for (const ScaneOuputObjectPtr &item : items)
            out << item->name();
        out.sort();
        return out;
    }

    // Looks at each item and then at its children, so unlike a search for leaves it can also
    // return a group. The result is null when nothing has the path.
    static ScaneOuputObjectPtr withPath(const ScaneOuputObjectList &items, const QString &path)
    {
        for (const ScaneOuputObjectPtr &item : items) {
            if (item->path() == path)
                return item;
            for (const ScaneOuputObjectPtr &child : item->subObjects()) {
                if (child->path() == path)
                    return child;
            }
        }
        return nullptr;
    }
};

// The title is the device name, then " ,", then the model. A product name in the plist wins;
// otherwise the product type is looked up, so "iPhone14,2" becomes "iPhone 13 Pro". With an
// unknown type or none, the device name stands alone without the separator.
TEST_F(ItunesScanTest, DeviceTitlesComeFromInfoPlist)
{
    const struct
    {
        const char *label;
        QVariantMap info;
        const char *title;
    } cases[] = {
        {"product name given", device("Ann's phone", "iPhone14,2", "iPhone 13 Pro Max"), "Ann's phone ,iPhone 13 Pro Max"},
        {"product name wins over type", device("Ann's phone", "iPhone9,1", "Custom"), "Ann's phone ,Custom"},
        {"known product type", device("Bob", "iPhone14,2"), "Bob ,iPhone 13 Pro"},
        {"known iPad type", device("Tab", "iPad2,5"), "Tab ,iPad mini"},
        {"unknown product type", device("Carl", "Watch99,9"), "Carl"},
        {"no product type", QVariantMap{{"Device Name", "Dora"}}, "Dora"},
    };
    for (const auto &c : cases) {
        // The label doubles as the folder name, so each case gets a backup folder of its own.
        const QString path = backup(c.label, c.info);
        EXPECT_EQ(engine().getBackUpFileName(path), QString::fromUtf8(c.title)) << c.label;
    }
    // An empty map gives a backup without an Info.plist, which lets the cases below put their own
    // file or link in its place.
    EXPECT_EQ(engine().getBackUpFileName(backup("no plist", {})), "broken backup");
    const QString garbage = backup("garbage plist", {});
    TestFiles::write(garbage + "/Info.plist", "not a property list");
    EXPECT_EQ(engine().getBackUpFileName(garbage), "broken backup");
    const QString array = backup("array plist", {});
    // This is a well-formed property list, but its top level is an array and not a dictionary, so
    // there is no device name to look up.
    TestFiles::write(array + "/Info.plist", PlistCodec::toXml(QVariantList{"Device Name"}));
    EXPECT_EQ(engine().getBackUpFileName(array), "broken backup");
    // A link in place of Info.plist is not read through.
    const QString linked = backup("linked plist", {});
    const QString elsewhere = file("outside/Info.plist", PlistCodec::toXml(device("Eve", "iPhone14,2")));
    // The linked file would yield a proper title for Eve, so "broken backup" shows that the link
    // was not followed.
    ASSERT_TRUE(QFile::link(elsewhere, linked + "/Info.plist"));
    EXPECT_EQ(engine().getBackUpFileName(linked), "broken backup");
}

// Within a device group the newest backup comes first and stays unchecked, and the older ones are
// checked. Backups that cannot be identified share one group in which none is spared.
TEST_F(ItunesScanTest, BackupsGroupByDeviceAndKeepTheNewestUnchecked)
{
    const QString older = backup("a-older", device("Ann", "iPhone14,2"));
    const QString newer = backup("b-newer", device("Ann", "iPhone14,2"));
    const QString lone = backup("c-lone", device("Bob", "iPad2,5"));
    const QString broken1 = backup("d-broken", {});
    const QString broken2 = backup("e-broken", {});
    file(kBackups + "/.DS_Store");

    // The recorder has to exist before the scan starts, or the early notifications would be
    // missed.
    Recorder paths({"itunePathScanModuleFinsh"});
    engine().startScan();
    const ScaneOuputObjectList groups = engine().dataWithModule(ItunesScanner::Backups);
    EXPECT_EQ(names(groups), QStringList({"Ann ,iPhone 13 Pro", "Bob ,iPad mini", "broken backup"}));
    for (const ScaneOuputObjectPtr &group : groups) {
        // A device group is made up from the titles of its backups and has no folder of its own,
        // so its path is empty. Update groups differ in that they carry their folder's path.
        EXPECT_TRUE(group->path().isEmpty());
        EXPECT_FALSE(group->isCheck());
        // The group's size has to equal the sum of its leaves, whatever the number of backups in
        // it.
        qint64 sum = 0;
        for (const ScaneOuputObjectPtr &leaf : group->subObjects()) {
            sum += leaf->fileSize();
            EXPECT_EQ(leaf->icon(), "itunes-backupnormal_icon");
            EXPECT_NE(leaf->name(), "no title");
        }
        EXPECT_EQ(group->fileSize(), sum);
        if (group->name() == "Ann ,iPhone 13 Pro") {
            ASSERT_EQ(group->subObjects().size(), 2);
            EXPECT_EQ(group->subObjects()[0]->path(), newer);
            EXPECT_FALSE(group->subObjects()[0]->isCheck());
            EXPECT_EQ(group->subObjects()[1]->path(), older);
            EXPECT_TRUE(group->subObjects()[1]->isCheck());
        } else if (group->name() == "Bob ,iPad mini") {
            ASSERT_EQ(group->subObjects().size(), 1);
            EXPECT_EQ(group->subObjects()[0]->path(), lone);
            // The one backup of a device is also its newest, so it is not offered for removal by
            // default.
            EXPECT_FALSE(group->subObjects()[0]->isCheck());
        } else {
            ASSERT_EQ(group->subObjects().size(), 2);
            for (const ScaneOuputObjectPtr &leaf : group->subObjects())
                EXPECT_TRUE(leaf->isCheck()) << leaf->path().toStdString();
        }
    }
    // Info.plist (2 files) and Manifest.db: each backup folder is summed as a tree.
    EXPECT_EQ(withPath(groups, lone)->fileSize(), QFileInfo(lone + "/Info.plist").size() + 5000);
    // A broken backup has no Info.plist, so the 5000 bytes of its other content are the whole
    // size.
    EXPECT_EQ(withPath(groups, broken1)->fileSize(), 5000);
    EXPECT_TRUE(withPath(groups, broken2));
    // Five backups give at least five notifications. They may arrive after the scan has returned,
    // hence the wait, and the check for .DS_Store makes sense once they are in.
    waitFor([&] { return paths.objects("itunePathScanModuleFinsh").size() >= 5; });
    EXPECT_FALSE(paths.objects("itunePathScanModuleFinsh").contains(home(kBackups + "/.DS_Store")));
}

// Being the sole member does not spare a broken backup, unlike the lone backup of a known device.
TEST_F(ItunesScanTest, ALoneBrokenBackupIsChecked)
{
    const QString only = backup("only", {});
    engine().scanBackup();
    const ScaneOuputObjectList groups = engine().dataWithModule(ItunesScanner::Backups);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->name(), "broken backup");
    ASSERT_EQ(groups[0]->subObjects().size(), 1);
    EXPECT_TRUE(groups[0]->subObjects()[0]->isCheck());
}

// Missing folders are an ordinary case: each category is empty and the totals are zero.
TEST_F(ItunesScanTest, NoItunesFoldersGiveEmptyCategories)
{
    engine().startScan();
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module)
        EXPECT_TRUE(engine().dataWithModule(module).isEmpty()) << module;
    EXPECT_EQ(engine().count(), 0);
    EXPECT_EQ(engine().size(), 0);
    EXPECT_EQ(engine().selectCount(), 0);
    EXPECT_EQ(engine().selectSize(), 0);
    EXPECT_TRUE(engine().cleanTypes().isEmpty());
}

// Covers what is listed and how it is measured: .DS_Store is skipped as an entry, subfolders count
// as single leaves, and empty files are treated differently at the top level and inside a folder.
TEST_F(ItunesScanTest, UpdatesDownloadsAndArtworkCache)
{
    const QString updates = folder(kUpdates + "/iPhone Software Updates");
    file(kUpdates + "/iPhone Software Updates/iPhone_13.ipsw", QByteArray(3000, 'u'));
    file(kUpdates + "/iPhone Software Updates/empty.ipsw", QByteArray());
    file(kUpdates + "/iPhone Software Updates/.DS_Store");
    file(kUpdates + "/iPhone Software Updates/part/piece", QByteArray(10, 'p'));
    folder(kUpdates + "/iPad software updates/"); // empty: no group
    file(kUpdates + "/Other Updates/x.ipsw"); // name does not qualify
    file(kDownloads + "/episode.download", QByteArray(700, 'd'));
    file(kDownloads + "/empty.download", QByteArray());
    file(kDownloads + "/.DS_Store");
    file(kDownloads + "/folder/inner", QByteArray());
    file(kArtwork + "/a/b.itc", QByteArray(400, 'a'));
    file(kArtwork + "/.hidden", QByteArray());

    engine().startScan();
    const ScaneOuputObjectList groups = engine().dataWithModule(ItunesScanner::Updates);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->path(), updates);
    EXPECT_EQ(groups[0]->name(), "iPhone Software Updates");
    EXPECT_EQ(names(groups[0]->subObjects()), QStringList({"empty.ipsw", "iPhone_13.ipsw", "part"}));
    EXPECT_EQ(withPath(groups, updates + "/empty.ipsw")->fileSize(), 0); // no minimum at the top
    EXPECT_EQ(withPath(groups, updates + "/part")->fileSize(), 10);
    // 3000 for the ipsw, 0 for the empty file and 10 for the folder "part".
    EXPECT_EQ(groups[0]->fileSize(), 3010);
    for (const ScaneOuputObjectPtr &leaf : groups[0]->subObjects())
        EXPECT_FALSE(leaf->isCheck());

    const ScaneOuputObjectList downloads = engine().dataWithModule(ItunesScanner::Downloads);
    EXPECT_EQ(names(downloads), QStringList({"empty.download", "episode.download", "folder"}));
    EXPECT_EQ(withPath(downloads, home(kDownloads + "/empty.download"))->fileSize(), 0);
    // An empty file met while summing a folder counts as 1000 bytes, whereas the empty download
    // above is itself the listed entry and keeps its 0.
    EXPECT_EQ(withPath(downloads, home(kDownloads + "/folder"))->fileSize(), 1000); // an empty file inside a folder
    EXPECT_EQ(withPath(downloads, home(kDownloads + "/episode.download"))->fileSize(), 700);

    const ScaneOuputObjectList cache = engine().dataWithModule(ItunesScanner::ArtworkCache);
    ASSERT_EQ(cache.size(), 1);
    EXPECT_EQ(cache[0]->path(), home(kArtwork));
    EXPECT_EQ(cache[0]->name(), "Cache");
    // 400 for the image plus the 1000 counted for the empty hidden file.
    EXPECT_EQ(cache[0]->fileSize(), 1400); // hidden entries count
    // The cache is offered as one leaf, so it is checked and removed as a whole.
    EXPECT_FALSE(cache[0]->hasSubObjects());
}

// Ignored paths are compared with the entries a category starts from: backup folders, update
// folders, downloads and the cache folder. An ignored update folder disappears together with its
// contents.
TEST_F(ItunesScanTest, IgnoreListSkipsTopLevelEntriesOnly)
{
    const QString ignoredBackup = backup("ignored", device("Ann", "iPhone14,2"));
    backup("kept", device("Ann", "iPhone14,2"));
    const QString updates = folder(kUpdates + "/iPhone Software Updates");
    const QString inner = file(kUpdates + "/iPhone Software Updates/a.ipsw");
    folder(kUpdates + "/iPod Software Updates");
    file(kUpdates + "/iPod Software Updates/b.ipsw");
    const QString download = file(kDownloads + "/skip.download");
    file(kDownloads + "/keep.download");
    const QString archive = file(kApps + "/Skip.ipa", "not a zip");
    // The list also names b.ipsw, a file inside an update folder that is not itself ignored. That
    // file must still be listed.
    UserDefaults::standard().setValue("iTunesIgnoreList",
        QStringList({ignoredBackup, updates, inner, download, archive, home(kArtwork), home(kUpdates + "/iPod Software Updates/b.ipsw")}));
    file(kArtwork + "/x");

    engine().startScan();
    const ScaneOuputObjectList backups = engine().dataWithModule(ItunesScanner::Backups);
    EXPECT_FALSE(withPath(backups, ignoredBackup));
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0]->subObjects().size(), 1);
    // With the other backup ignored, this one becomes the newest of its device. Ignored entries
    // must therefore be left out before the pre-check is decided.
    EXPECT_FALSE(backups[0]->subObjects()[0]->isCheck()); // the only one left of its device
    const ScaneOuputObjectList groups = engine().dataWithModule(ItunesScanner::Updates);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->name(), "iPod Software Updates");
    EXPECT_EQ(groups[0]->subObjects().size(), 1); // children are never tested against the list
    EXPECT_EQ(names(engine().dataWithModule(ItunesScanner::Downloads)), QStringList({"keep.download"}));
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::Applications).isEmpty());
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::ArtworkCache).isEmpty());
}

// Links stand in for a download, an update file and the cache folder itself. Each must be given
// the size of the link, since removing it frees nothing of the 50000 bytes behind it.
TEST_F(ItunesScanTest, TopLevelLinksAreMeasuredAsLinks)
{
    const QString big = file("outside/big/data", QByteArray(50000, 'o'));
    const QString target = big.section('/', 0, -2);
    folder(kDownloads);
    const QString linkPath = home(kDownloads + "/linked");
    ASSERT_TRUE(QFile::link(target, linkPath));
    folder(kUpdates + "/iPhone Software Updates");
    const QString innerLink = home(kUpdates + "/iPhone Software Updates/linked.ipsw");
    ASSERT_TRUE(QFile::link(big, innerLink));
    // The parent folder alone is created, because the place of the cache folder is to be taken by
    // a link.
    folder("Music/iTunes/Album Artwork");
    ASSERT_TRUE(QFile::link(target, home(kArtwork)));

    engine().startScan();
    // A link's size is the length of its stored path in bytes. encodeName gives the path as the
    // file system holds it, which can be longer than the number of characters in the QString.
    const qint64 linkSize = QFile::encodeName(target).size();
    const ScaneOuputObjectPtr download = withPath(engine().dataWithModule(ItunesScanner::Downloads), linkPath);
    ASSERT_TRUE(download);
    EXPECT_EQ(download->fileSize(), linkSize);
    const ScaneOuputObjectPtr update = withPath(engine().dataWithModule(ItunesScanner::Updates), innerLink);
    ASSERT_TRUE(update);
    // This link points to the file and not to its folder, so the expected length is that of the
    // longer path.
    EXPECT_EQ(update->fileSize(), QFile::encodeName(big).size());
    const ScaneOuputObjectList cache = engine().dataWithModule(ItunesScanner::ArtworkCache);
    ASSERT_EQ(cache.size(), 1);
    EXPECT_EQ(cache[0]->fileSize(), linkSize);
    // A link inside a measured folder is neither entered nor counted.
    file(kDownloads + "/real/a", QByteArray(10, 'r'));
    ASSERT_TRUE(QFile::link(target, home(kDownloads + "/real/inner-link")));
    // The 10 bytes are the file "a". Inside a folder the link adds nothing, not even its own
    // length, in contrast to a link that is an entry itself.
    EXPECT_EQ(engine().directorySize(home(kDownloads + "/real")), 10);
}

// Runs an action on itself just before the entry at `at` is measured.
class HookedScanner : public ItunesScanner
{
public:
    QString at;
    std::function<void(ItunesScanner &)> beforeMeasure;

protected:
    // The hook runs after the entry has been listed and before it is measured, a gap that tests
    // could not hit reliably by timing. Paths other than the chosen one go straight to the real
    // measurement.
    qint64 entrySize(const QString &path) const override
    {
        // entrySize is const, but a hook may need to call stopScan. The cast is valid because the
        // scanners in these tests are not const objects.
        if (path == at && beforeMeasure)
            beforeMeasure(const_cast<HookedScanner &>(*this));
        return ItunesScanner::entrySize(path);
    }
};

// An entry that disappears after listing must not break the scan or the entries around it.
TEST_F(ItunesScanTest, ADownloadThatVanishesIsListedWithSizeZero)
{
    HookedScanner scanner;
    scanner.at = file(kDownloads + "/gone.download", QByteArray(900, 'g'));
    // The lambda holds a reference to the scanner that stores it, which works because both live to
    // the end of the test.
    scanner.beforeMeasure = [&scanner](ItunesScanner &) { QFile::remove(scanner.at); };
    file(kDownloads + "/stays.download", QByteArray(900, 's'));
    scanner.scanBreakDownload();
    const ScaneOuputObjectList downloads = scanner.dataWithModule(ItunesScanner::Downloads);
    ASSERT_EQ(downloads.size(), 2);
    EXPECT_EQ(withPath(downloads, scanner.at)->fileSize(), 0);
    EXPECT_EQ(withPath(downloads, home(kDownloads + "/stays.download"))->fileSize(), 900);
}

// STOP while a backup is being summed: that backup is not offered with part
// of its size, the ones measured before it are.
TEST_F(ItunesScanTest, ABackupSummedWhenAStopCameIsNotOffered)
{
    HookedScanner scanner;
    const QString first = backup("a", device("Ann", "iPhone14,2"));
    scanner.at = backup("b", device("Ann", "iPhone14,2"));
    scanner.beforeMeasure = [](ItunesScanner &engine) { engine.stopScan(); };
    // Called before the scan, so that the stop raised by the hook is the one that counts. Calling
    // it later would lift that stop.
    scanner.askScan();
    scanner.scanBackup();
    QStringList offered;
    for (const ScaneOuputObjectPtr &group : scanner.dataWithModule(ItunesScanner::Backups)) {
        for (const ScaneOuputObjectPtr &leaf : group->subObjects())
            offered << leaf->path();
    }
    // Listing order decides whether "a" was summed before the Stop; "b" never shows.
    EXPECT_FALSE(offered.contains(scanner.at));
    // If "b" is listed first, the stop comes before "a" is measured and nothing is offered.
    // Otherwise "a" is complete and offered alone.
    EXPECT_TRUE(offered.isEmpty() || offered == QStringList{first});
}

// Walks one scanned home through counting, checking and ignoring in turn. Later figures depend on
// the earlier steps, so the blocks cannot be reordered.
TEST_F(ItunesScanTest, CountsSizesChecksAndIgnore)
{
    backup("a", device("Ann", "iPhone14,2"), QByteArray(100, 'a'));
    backup("b", device("Ann", "iPhone14,2"), QByteArray(100, 'b'));
    file(kDownloads + "/one", QByteArray(10, '1'));
    file(kDownloads + "/two", QByteArray(20, '2'));
    file(kUpdates + "/iPhone Software Updates/u1", QByteArray(30, 'u'));
    file(kUpdates + "/iPhone Software Updates/u2", QByteArray(40, 'u'));

    engine().startScan();
    ItunesScanner &e = engine();
    const ScaneOuputObjectList backups = e.dataWithModule(ItunesScanner::Backups);
    ASSERT_EQ(backups.size(), 1);
    const qint64 backupBytes = backups[0]->fileSize();
    // The newest backup comes first, so index 1 is the older one, which the scan has checked.
    const qint64 olderBytes = backups[0]->subObjects()[1]->fileSize();
    // Two backups, two downloads and two updates. Groups are not counted, or the result would be
    // 8.
    EXPECT_EQ(e.count(), 6);
    // The downloads and updates add 10 + 20 + 30 + 40 = 100 bytes.
    EXPECT_EQ(e.size(), backupBytes + 100);
    EXPECT_EQ(e.selectCount(), 1);
    EXPECT_EQ(e.selectSize(), olderBytes);
    // The status is 0 when no leaf is checked, 1 when some are and 2 when all are. Here one of two
    // backups is checked. An empty list gives 0.
    EXPECT_EQ(ItunesScanner::checkStatus(backups), 1);
    // Lists the categories that have a checked leaf, by module number.
    EXPECT_EQ(e.cleanTypes(), QList<int>({0}));
    // A group's own fields never count.
    backups[0]->setIsCheck(true);
    backups[0]->setFileSize(1);
    EXPECT_EQ(ItunesScanner::allSizeWithObj(backups), backupBytes);
    EXPECT_EQ(ItunesScanner::selectCountWithObj(backups), 1);

    ItunesScanner::setCheck(e.dataWithModule(ItunesScanner::Downloads), true);
    EXPECT_EQ(ItunesScanner::checkStatus(e.dataWithModule(ItunesScanner::Downloads)), 2);
    EXPECT_EQ(e.cleanTypes(), QList<int>({0, 3}));
    EXPECT_EQ(ItunesScanner::checkStatus(e.dataWithModule(ItunesScanner::Updates)), 0);
    EXPECT_EQ(ItunesScanner::checkStatus({}), 0);

    e.setDataCheck(true);
    EXPECT_EQ(e.selectCount(), 6);
    // Categories 1 and 4 are missing although everything is checked, because this home has no
    // applications and no cache.
    EXPECT_EQ(e.cleanTypes(), QList<int>({0, 2, 3}));
    e.setDataCheck(false);
    EXPECT_EQ(e.selectCount(), 0);
    EXPECT_TRUE(e.cleanTypes().isEmpty());

    // Ignoring members of a group; the last one takes the group along.
    const ScaneOuputObjectList updates = e.dataWithModule(ItunesScanner::Updates);
    // The pointer keeps the group usable after it has left the model, and its list of children
    // shrinks as members are ignored.
    const ScaneOuputObjectPtr group = updates[0];
    e.ignoreData(group, ItunesScanner::Updates); // a group itself is not a member: it stays
    EXPECT_EQ(e.dataWithModule(ItunesScanner::Updates).size(), 1);
    e.ignoreData(group->subObjects()[0], ItunesScanner::Updates);
    ASSERT_EQ(e.dataWithModule(ItunesScanner::Updates).size(), 1);
    EXPECT_EQ(group->subObjects().size(), 1);
    e.ignoreData(group->subObjects()[0], ItunesScanner::Updates);
    EXPECT_TRUE(e.dataWithModule(ItunesScanner::Updates).isEmpty());
    e.ignoreData(e.dataWithModule(ItunesScanner::Downloads)[0], ItunesScanner::Downloads);
    EXPECT_EQ(e.dataWithModule(ItunesScanner::Downloads).size(), 1);
    // The two backups and one download remain: both updates and the other download were ignored.
    EXPECT_EQ(e.count(), 3);
}

// Checks a few texts and images by module number, the behaviour just outside the valid range, and
// that each text has a translation.
TEST_F(ItunesScanTest, CategoryTextsAndImages)
{
    EXPECT_EQ(ItunesScanner::moduleName(0), "iOS Device Backups");
    EXPECT_EQ(ItunesScanner::moduleName(4), "Cache");
    EXPECT_EQ(ItunesScanner::moduleImage(1), "iosapp_icon");
    EXPECT_EQ(ItunesScanner::moduleImage(3), "brokendownload_icon");
    EXPECT_EQ(ItunesScanner::moduleNameDest2(4), "Regularly clean the operating system to release space of hard drive");
    // These are the numbers directly below and above the valid range. They must give empty values
    // and not read past a table.
    for (int other : {-1, 5}) {
        EXPECT_TRUE(ItunesScanner::moduleName(other).isEmpty());
        EXPECT_TRUE(ItunesScanner::moduleImage(other).isNull());
        EXPECT_TRUE(ItunesScanner::moduleNameDest(other).isEmpty());
        EXPECT_TRUE(ItunesScanner::moduleNameDest2(other).isEmpty());
        EXPECT_TRUE(ItunesScanner::shareInstance()->dataWithModule(other).isEmpty());
    }
    QStringList english;
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module)
        english << ItunesScanner::moduleName(module) << ItunesScanner::moduleNameDest(module) << ItunesScanner::moduleNameDest2(module);
    english << LanguageSetting::localizedString("iTunes Junk");
    for (const char *code : {"ja", "zh-Hans"}) {
        // The texts are asked for again after the setting changes, so they must be looked up on
        // each call and not kept from the first one.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        QStringList shown;
        for (int module = 0; module < ItunesScanner::kModuleCount; ++module)
            shown << ItunesScanner::moduleName(module) << ItunesScanner::moduleNameDest(module) << ItunesScanner::moduleNameDest2(module);
        shown << LanguageSetting::localizedString("iTunes Junk");
        // Both lists are built in the same order, so equal positions hold the same text. A text
        // without a translation would come back in English and fail here.
        for (qsizetype i = 0; i < english.size(); ++i)
            EXPECT_NE(shown[i], english[i]) << code;
    }
}

// The category steps are called one by one, so the stop falls exactly between the downloads and
// the rest.
TEST_F(ItunesScanTest, AStoppedScanKeepsWhatItFound)
{
    file(kDownloads + "/one", QByteArray(10, '1'));
    file(kArtwork + "/x", QByteArray(10, 'x'));
    backup("a", device("Ann", "iPhone14,2"));
    engine().scanBreakDownload();
    engine().stopScan();
    // The stop is still in force, so these two steps add nothing, while the download found earlier
    // stays in the model.
    engine().scanBackup();
    engine().scanCache();
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Downloads).size(), 1);
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::Backups).isEmpty());
    // The cache folder could not be summed after the Stop: it is not offered
    // with a size short of what a clean would take.
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::ArtworkCache).isEmpty());
    // The next scan asked for starts afresh.
    engine().askScan();
    // Shows that askScan, and not the end of the stopped scan, lifts the stop.
    engine().startScan();
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Backups).size(), 1);
    EXPECT_FALSE(engine().isCancelled());
}

TEST_F(ItunesScanTest, AStopRightAfterTheScanWasAskedForEndsIt)
{
    file(kDownloads + "/one", QByteArray(10, '1'));
    backup("a", device("Ann", "iPhone14,2"));
    // The screen asks on its thread; STOP comes before the worker begins.
    engine().askScan();
    engine().stopScan();
    // startScan must not clear the stop on entry. If it did, a stop pressed before the worker got
    // going would be lost and the full scan would run.
    engine().startScan();
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::Downloads).isEmpty());
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::Backups).isEmpty());
    engine().askScan();
    engine().startScan();
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Downloads).size(), 1);
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Backups).size(), 1);
}

} // namespace
