/*
 * Exercises the store of ignore lists on the shared defaults: a change is made through the store
 * and then often read back from the file on disk. Lists are named by key when adding and by row
 * when resetting, and the catalog joins the two. Paths and extensions are kept once, in the order
 * they came. A reset leaves an empty list under its key instead of removing the key, and an
 * addition from a result pane also notifies observers.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/IgnoreListCatalog.h"
#include "shell/IgnoreListStore.h"

namespace {

class IgnoreListStoreTest : public ::testing::Test
{
protected:
    // The defaults are shared by the tests in this process, so what one leaves behind would show
    // up in the next.
    void SetUp() override { UserDefaults::standard().clear(); }
    void TearDown() override { UserDefaults::standard().clear(); }

    // What another process would read: the file on disk.
    static UserDefaults onDisk() { return UserDefaults(UserDefaults::standardFilePath()); }
};

TEST_F(IgnoreListStoreTest, CatalogNamesTheSevenListsInPageOrder)
{
    // The image names are joined by U+FF0D, the fullwidth hyphen-minus; names typed with a plain
    // hyphen would not match.
    const QString hyphen(QChar(0xFF0D));
    // The position is the row number reset() takes: 2 is the duplicate list, 4 the uninstaller
    // list.
    const QStringList keys{"SystemIgnoreList", "iTunesIgnoreList", "DuplicateIgnoreList", "OldIgnoreList", "UninstallerIgnoreList",
        "SweeperIgnoreList", "AdwareIgnoreList"};
    EXPECT_EQ(IgnoreListCatalog::listKeys(), keys);
    EXPECT_EQ(IgnoreListCatalog::extensionKeys(), (QStringList{"duplicateExtensionKey", "oldExtensionKey", "sweeperExtensionKey"}));
    for (int row = 0; row < IgnoreListCatalog::rowCount; ++row) {
        SCOPED_TRACE(row);
        const IgnoreListCatalog::Row r = IgnoreListCatalog::row(row);
        EXPECT_EQ(r.notName, keys[row] + "Update");
        EXPECT_EQ(r.noAdd, row == 1 || row == 6);
        EXPECT_EQ(r.applicationsOnly, row == 4);
        EXPECT_TRUE(r.image.startsWith("set" + hyphen) && r.image.endsWith(hyphen + "nomal")) << r.image.toStdString();
        EXPECT_TRUE(r.lightImage.endsWith(hyphen + "click"));
    }
    EXPECT_EQ(IgnoreListCatalog::row(0).image, "set" + hyphen + "system" + hyphen + "nomal");
    // Rows run from 0 to 6; the number just past them gives an empty row.
    EXPECT_TRUE(IgnoreListCatalog::row(7).saveKey.isEmpty());
}

TEST_F(IgnoreListStoreTest, AddingPathsKeepsEachOnceInOrderAndWritesAtOnce)
{
    IgnoreListStore store;
    // The result holds only what was new, each once: the second /a is dropped.
    EXPECT_EQ(store.addPaths("OldIgnoreList", {"/a", "/b", "/a"}), (QStringList{"/a", "/b"}));
    // A path the list already holds changes nothing.
    EXPECT_TRUE(store.addPaths("OldIgnoreList", {"/b"}).isEmpty());
    EXPECT_EQ(store.addPaths("OldIgnoreList", {"/c", "/a"}), QStringList{"/c"});
    EXPECT_EQ(store.paths("OldIgnoreList"), (QStringList{"/a", "/b", "/c"}));
    EXPECT_EQ(onDisk().stringArrayForKey("OldIgnoreList"), (QStringList{"/a", "/b", "/c"}));

    EXPECT_TRUE(store.removePath("OldIgnoreList", "/b"));
    EXPECT_FALSE(store.removePath("OldIgnoreList", "/b"));
    EXPECT_EQ(onDisk().stringArrayForKey("OldIgnoreList"), (QStringList{"/a", "/c"}));
    // A path that no longer exists stays listed: nothing checks the disk.
    EXPECT_TRUE(store.paths("SystemIgnoreList").isEmpty());
}

TEST_F(IgnoreListStoreTest, ExtensionsAreTakenUpperCasedOnce)
{
    IgnoreListStore store;
    // JPG comes from photo.jpg, and scan.JPG adds nothing to it. README has no extension, the
    // leading dot of .profile starts none, and a.tar.gz counts by its last part alone.
    EXPECT_EQ(
        store.addExtensionsOfFiles("duplicateExtensionKey", {"/p/photo.jpg", "/p/scan.JPG", "/p/README", "/p/.profile", "/p/a.tar.gz"}),
        (QStringList{"JPG", "GZ"}));
    EXPECT_TRUE(store.addExtensionsOfFiles("duplicateExtensionKey", {"/q/other.Jpg"}).isEmpty());
    EXPECT_EQ(onDisk().stringArrayForKey("duplicateExtensionKey"), (QStringList{"JPG", "GZ"}));
    EXPECT_TRUE(store.removeExtension("duplicateExtensionKey", "JPG"));
    EXPECT_EQ(store.extensions("duplicateExtensionKey"), QStringList{"GZ"});
}

TEST_F(IgnoreListStoreTest, ResetEmptiesOneListWithWhatBelongsToIt)
{
    IgnoreListStore store;
    store.addPaths("UninstallerIgnoreList", {"/Applications/A.app"});
    store.addPaths("DuplicateIgnoreList", {"/d"});
    store.addExtensionsOfFiles("duplicateExtensionKey", {"x.png"});
    store.addPaths("OldIgnoreList", {"/o"});
    store.addExtensionsOfFiles("oldExtensionKey", {"y.mov"});
    store.setIgnoreSystemApp(true);

    // Row 2 takes its extension filter along but not the old files list or the system app switch,
    // which belong to rows 3 and 4.
    store.reset(2);
    EXPECT_TRUE(store.paths("DuplicateIgnoreList").isEmpty());
    EXPECT_TRUE(store.extensions("duplicateExtensionKey").isEmpty());
    EXPECT_EQ(store.paths("OldIgnoreList"), QStringList{"/o"});
    EXPECT_TRUE(store.ignoreSystemApp());

    store.reset(4);
    EXPECT_TRUE(store.paths("UninstallerIgnoreList").isEmpty());
    EXPECT_FALSE(store.ignoreSystemApp());
    EXPECT_EQ(store.extensions("oldExtensionKey"), QStringList{"MOV"});
    // An emptied list is still written under its key, so it can be told from one that was never
    // set.
    EXPECT_TRUE(onDisk().contains("UninstallerIgnoreList"));
}

TEST_F(IgnoreListStoreTest, ResetAllEmptiesEveryListAndFilter)
{
    IgnoreListStore store;
    for (const QString &key : IgnoreListCatalog::listKeys())
        store.addPaths(key, {"/kept/" + key});
    for (const QString &key : IgnoreListCatalog::extensionKeys())
        store.addExtensionsOfFiles(key, {"f.txt"});
    store.setIgnoreSystemApp(true);

    store.resetAll();
    const UserDefaults disk = onDisk();
    for (const QString &key : IgnoreListCatalog::listKeys() + IgnoreListCatalog::extensionKeys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(disk.contains(key));
        EXPECT_TRUE(disk.stringArrayForKey(key).isEmpty());
    }
    EXPECT_TRUE(disk.contains("IgnoreSystemApp"));
    EXPECT_FALSE(disk.boolForKey("IgnoreSystemApp"));
}

TEST_F(IgnoreListStoreTest, ResultPaneAdditionTellsTheListsObservers)
{
    QObject owner;
    int updates = 0;
    // The count is checked after the adds with no event loop in between, so observers have to be
    // called at once.
    NotificationCenter::defaultCenter().addObserver(&owner, "SweeperIgnoreListUpdate", [&](const Notification &n) {
        EXPECT_FALSE(n.object.isValid());
        ++updates;
    });
    IgnoreListStore store;
    EXPECT_TRUE(store.addFromResultPane("SweeperIgnoreList", "/photos/a.jpg"));
    EXPECT_FALSE(store.addFromResultPane("SweeperIgnoreList", "/photos/a.jpg"));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(onDisk().stringArrayForKey("SweeperIgnoreList"), QStringList{"/photos/a.jpg"});
}

} // namespace
