/*
 * Builds small trees of bundles, Library files and property lists under a test home and checks
 * which rows the leftover search returns for an application, in what order, with what sizes and
 * check marks. The fixture makes one product bundle; a test adds files around it, or points
 * `bundle` at another one, and most then call discover(), which turns the bundle into a fresh item
 * and hands it to the engine. Files have to be in place before that call. The TMPDIR variable, the
 * shared installer scanner and the login item store reach beyond a single object, so the order of
 * set-up matters.
 */
#include <QFileInfo>

#include "UninstallerTestHome.h"
#include "platform/LoginItemStore.h"
#include "public/CommonFunction.h"

using namespace UninstallerTestHome;

namespace {
// Keeps the rows' order, so first() and whole-list comparisons on the result also check where a
// row stands.
QStringList leftoverDiscoveryRowPaths(const SubAppFileObjList &rows)
{
    QStringList out;
    for (const SubAppFileObjPtr &row : rows)
        out.append(row->path());
    return out;
}

// Compares whole paths and returns the first match, or null when no row has the path. Callers that
// go on to read the row need it to be there.
SubAppFileObjPtr rowAt(const SubAppFileObjList &rows, const QString &path)
{
    for (const SubAppFileObjPtr &row : rows) {
        if (row->path() == path)
            return row;
    }
    return nullptr;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed write ends only this helper:
// the test is marked failed but goes on to its next statement.
void leftoverDiscoveryWriteAgent(const QString &name, const QVariantMap &agent, bool binary = false)
{
    QDir().mkpath(SearchApplications::launchAgentsFolder());
    ASSERT_TRUE(PlistCodec::writeFile(SearchApplications::launchAgentsFolder() + "/" + name, agent, binary));
}

// Gives every test a product of known identifier, name and size, plus private temporary folders
// inside the test home.
class LeftoverDiscoveryTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        bundle = makeBundle(systemRoot() + "/Applications/Product.app", "com.vendor.Product", "Product", 9000);
        // The variable belongs to the whole process, so it is set again for each test; one test
        // below points it elsewhere. Without it the private folders would be looked for outside
        // the test home.
        qputenv("TMPDIR", (home() + "/private/T").toUtf8());
        QDir().mkpath(home() + "/private/T");
        QDir().mkpath(home() + "/private/C");
    }

    // Makes a new item on each call, so changes a test made to an earlier `item` are lost, an
    // alias path for one. The default selection, All, is what makes the rows start checked.
    SubAppFileObjList discover(qint64 selected = AppItem::All)
    {
        // Installer rows come from the scanner's finished walk; asking earlier could miss them.
        installers->waitFinish();
        item = SearchApplications::appItem(bundle);
        // appItem() leaves the size at 0, so it is measured here for the bundle's row to carry it.
        item->setSize(CommonFunction::directorySize(bundle));
        item->setIsSelected(selected);
        return search->deleteFiles(item);
    }

    // Runs while the fixture is constructed, before SetUp() has made the bundle. Tests that write
    // a Dock file replace this engine afterwards.
    std::unique_ptr<SearchApplications> search = engine();
    QString bundle;
    AppItemPtr item;
};
} // namespace

TEST_F(LeftoverDiscoveryTest, AppItemReadsTheBundle)
{
    const AppItemPtr product = SearchApplications::appItem(bundle);
    EXPECT_EQ(product->path(), bundle);
    EXPECT_EQ(product->name(), "Product.app");
    EXPECT_EQ(product->nameWithoutExtension(), "Product");
    EXPECT_EQ(product->bundleID(), "com.vendor.Product");
    EXPECT_EQ(product->executableString(), "Product");
    EXPECT_EQ(product->isSelected(), AppItem::All);
    EXPECT_FALSE(product->isSystemApp());
    EXPECT_EQ(product->size(), 0);
    const AppItemPtr bare = SearchApplications::appItem(makeBundle(home() + "/Bare.app", "", "", 10, false));
    // A bundle without an identifier gives an empty string that is still not null, so the two
    // checks are not the same.
    EXPECT_FALSE(bare->bundleID().isNull());
    EXPECT_TRUE(bare->bundleID().isEmpty());
    EXPECT_TRUE(SearchApplications::appItem(makeBundle(home() + "/S.app", "com.apple.S"))->isSystemApp());
}

TEST_F(LeftoverDiscoveryTest, FindsTheProductsFilesAndOnlyThem)
{
    const QString lib = home() + "/Library";
    const QStringList expected = {
        lib + "/Preferences/com.vendor.Product.plist",
        lib + "/Caches/Product_cache",
        lib + "/Logs/Product",
        lib + "/Application Support/Product Backup",
        lib + "/Application Support/Vendor/Product Files",
        systemRoot() + "/Library/Application Support/com.vendor.Product",
        home() + "/private/T/com.vendor.Product.1",
        home() + "/private/C/com.vendor.Product",
    };
    // Near misses: a name that runs on without a break (ProductHelper), a match one folder deeper
    // than Vendor/Product Files, and names with nothing in common with the product.
    const QStringList others = {
        lib + "/Logs/ProductHelper",
        lib + "/Application Support/Vendor/Deep/Product",
        lib + "/Application Support/Unrelated",
        lib + "/Caches/com.other.thing",
    };
    // Paths ending in Files or Backup become folders holding a 100-byte `data` file; the others
    // are 100-byte files themselves. The rows must name the folder, not the file in it.
    for (const QString &path : expected + others)
        TestFiles::write(path.endsWith("Files") || path.endsWith("Backup") ? path + "/data" : path, QByteArray(100, 'x'));
    TestFiles::write(home() + "/Downloads/Product Installer.dmg", QByteArray(50, 'i'));
    TestFiles::write(home() + "/Downloads/Productive.dmg");

    const SubAppFileObjList rows = discover();
    QStringList found = leftoverDiscoveryRowPaths(rows);
    EXPECT_EQ(found.first(), bundle);
    for (const QString &path : expected)
        EXPECT_TRUE(found.contains(path)) << path.toStdString();
    for (const QString &path : others)
        EXPECT_FALSE(found.contains(path)) << path.toStdString();
    const SubAppFileObjPtr installer = rowAt(rows, home() + "/Downloads/Product Installer.dmg");
    ASSERT_TRUE(installer);
    EXPECT_TRUE(installer->noFile());
    EXPECT_EQ(installer->size(), 50);
    EXPECT_FALSE(found.contains(home() + "/Downloads/Productive.dmg"));
    // Eight expected leftovers, the bundle and one installer file make ten rows, so any extra row
    // fails here even if `others` does not list it.
    EXPECT_EQ(rows.size(), expected.size() + 2);
    // Bundle first, then the rest from largest to smallest; all checked.
    EXPECT_TRUE(rows.first()->noFile());
    EXPECT_EQ(rows.first()->size(), item->size());
    // Starts at 2 to compare rows 1 and 2 first, leaving the bundle in row 0 out of the size
    // order. Equal sizes are allowed, as the 100-byte rows need.
    for (qsizetype i = 2; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1]->size(), rows[i]->size());
    for (const SubAppFileObjPtr &row : rows) {
        EXPECT_TRUE(row->isCheck());
        EXPECT_EQ(row->icon(), row->path());
    }
    // The size of a folder row is that of its contents: the one `data` file of 100 bytes.
    EXPECT_EQ(rowAt(rows, lib + "/Application Support/Product Backup")->size(), 100);
}

TEST_F(LeftoverDiscoveryTest, NamesOthersChoseMatchNothingLoose)
{
    // An application named like a Library folder, with no identifier.
    const QString lib = home() + "/Library";
    // Go_cache has the same shape as Product_cache, which is a leftover of Product, yet here it
    // must not be taken for one of Go.
    for (const QString &path :
        {lib + "/Preferences/x_y.plist", lib + "/Caches/Safari", lib + "/Safari/History.db", lib + "/Caches/Go_cache"})
        TestFiles::write(path);
    for (const char *name : {"Preferences", "Safari", "Go"}) {
        bundle = makeBundle(systemRoot() + "/Applications/" + QString(name) + ".app", "", name, 10);
        const SubAppFileObjList rows = discover();
        EXPECT_EQ(leftoverDiscoveryRowPaths(rows), QStringList{bundle}) << name;
    }
    TestFiles::write(home() + "/Downloads/Gondola Setup.dmg");
    // The fixture's scanner finished its walk in the loop above, before Gondola Setup.dmg was
    // written, so a new one has to walk the home.
    InstallerScaner fresh(home());
    InstallerScaner::setShared(&fresh);
    // discover() waits for the fixture's scanner only, so this one is waited for by hand.
    fresh.waitFinish();
    bundle = systemRoot() + "/Applications/Go.app";
    EXPECT_EQ(leftoverDiscoveryRowPaths(discover()), QStringList{bundle});
    // `fresh` lives on this test's stack; the shared pointer must leave it before the test
    // returns.
    InstallerScaner::setShared(installers.get());
}

TEST_F(LeftoverDiscoveryTest, RowsOfAnAppFromTheListStartUnchecked)
{
    TestFiles::write(home() + "/Library/Caches/Product_cache");
    // A partly selected application is treated like an unselected one: its rows, the bundle's
    // included, start unchecked.
    for (qint64 state : {AppItem::None, AppItem::Some}) {
        for (const SubAppFileObjPtr &row : discover(state))
            EXPECT_FALSE(row->isCheck());
    }
}

TEST_F(LeftoverDiscoveryTest, OwnProductGetsOnlyItsBundle)
{
    bundle = makeBundle(systemRoot() + "/Applications/Moravel.app", "com.drom.Moravel", "Moravel");
    // Named exactly like the identifier, which makes a file a leftover for the fixture's product,
    // but not for this one.
    TestFiles::write(home() + "/Library/Caches/com.drom.Moravel");
    EXPECT_EQ(leftoverDiscoveryRowPaths(discover()), QStringList{bundle});
}

TEST_F(LeftoverDiscoveryTest, AliasLoginDockAndAgentRowsComeInOrder)
{
    const QString alias = home() + "/Desktop/Product alias";
    TestFiles::write(alias, QByteArray(30, 'a'));
    ASSERT_TRUE(LoginItemStore::shared().add("Product", bundle));
    // The identifier is in lower case here and has a capital P in the bundle, so the Dock match
    // must ignore case.
    QVariantMap dock{
        {"persistent-apps", QVariantList{QVariantMap{{"tile-data", QVariantMap{{"bundle-identifier", "com.vendor.product"}}}}}}};
    ASSERT_TRUE(PlistCodec::writeFile(SearchApplications::dockPlistPath(), dock, true));
    search = engine();
    // By program inside the bundle; by name with the program elsewhere; by
    // name starting a helper inside the bundle; someone else's agent.
    leftoverDiscoveryWriteAgent("a.byprogram.plist", {{"Label", "a"}, {"Program", bundle + "/Contents/MacOS/Product"}});
    // At 7000 bytes the program is far larger than its property list, so the size check below
    // would show if the program were counted.
    TestFiles::write(home() + "/opt/updater", QByteArray(7000, 'u'));
    leftoverDiscoveryWriteAgent(
        "com.vendor.Product.updater.plist", {{"Label", "b"}, {"ProgramArguments", QVariantList{"/Library/Application Support/x"}}});
    leftoverDiscoveryWriteAgent("com.vendor.Product.outside.plist", {{"Label", "c"}, {"Program", home() + "/opt/updater"}}, true);
    makeBundle(bundle + "/Contents/Library/Helper.app", "com.vendor.helper", "helper", 4000);
    leftoverDiscoveryWriteAgent(
        "com.vendor.Product.helper.plist", {{"Label", "d"}, {"Program", bundle + "/Contents/Library/Helper.app/Contents/MacOS/helper"}});
    leftoverDiscoveryWriteAgent("com.someone.else.plist", {{"Label", "e"}, {"Program", "/usr/bin/else"}});
    TestFiles::write(SearchApplications::launchAgentsFolder() + "/broken.plist", "not a plist");

    installers->waitFinish();
    // Done by hand instead of through discover(), which would make its own item without the alias
    // path.
    item = SearchApplications::appItem(bundle);
    item->setAliasPath(alias);
    const SubAppFileObjList rows = search->deleteFiles(item);
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[0]->path(), bundle);
    EXPECT_EQ(rows[1]->path(), alias);
    EXPECT_EQ(rows[1]->size(), 30);
    EXPECT_EQ(rows[2]->type(), SubAppFileObj::LoginItem);
    EXPECT_EQ(rows[2]->path(), "Product Login Item");
    EXPECT_EQ(rows[3]->type(), SubAppFileObj::DockIcon);
    EXPECT_EQ(rows[3]->path(), "Product Dock Icon");
    // The four rows before these have fixed places. The order among the agents is not part of the
    // test, hence the sorted labels; "e" and the unreadable list must be absent.
    SubAppFileObjList agents = rows.mid(4);
    QStringList labels;
    for (const SubAppFileObjPtr &row : agents) {
        EXPECT_EQ(row->type(), SubAppFileObj::LaunchAgent);
        EXPECT_TRUE(row->noFile());
        labels.append(row->identifier());
    }
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"a", "b", "c", "d"}));
    const QString agents_ = SearchApplications::launchAgentsFolder();
    const SubAppFileObjPtr byProgram = rowAt(agents, agents_ + "/a.byprogram.plist");
    // Every agent row counts its property list: a program in the bundle is the bundle row's.
    EXPECT_EQ(byProgram->size(), QFileInfo(byProgram->path()).size());
    EXPECT_TRUE(byProgram->appPath().isEmpty());
    // A program outside the bundle is named but counted by its property list.
    const SubAppFileObjPtr outside = rowAt(agents, agents_ + "/com.vendor.Product.outside.plist");
    EXPECT_EQ(outside->appPath(), home() + "/opt/updater");
    EXPECT_EQ(outside->size(), QFileInfo(outside->path()).size());
    // A program anywhere in the bundle makes the agent the bundle's by its program.
    const SubAppFileObjPtr helper = rowAt(agents, agents_ + "/com.vendor.Product.helper.plist");
    EXPECT_TRUE(helper->appPath().isEmpty());
    EXPECT_EQ(helper->size(), QFileInfo(helper->path()).size());
    // Without a Program key the first of the ProgramArguments is taken as the program.
    const SubAppFileObjPtr noProgram = rowAt(agents, agents_ + "/com.vendor.Product.updater.plist");
    EXPECT_EQ(noProgram->appPath(), "/Library/Application Support/x");
    EXPECT_EQ(noProgram->size(), QFileInfo(noProgram->path()).size());
}

TEST_F(LeftoverDiscoveryTest, DockAndLoginNeedAKey)
{
    QVariantMap dock{{"persistent-apps", QVariantList{QVariantMap{{"tile-data", QVariantMap{{"file-label", ""}}}}}}};
    QDir().mkpath(QFileInfo(SearchApplications::dockPlistPath()).path());
    ASSERT_TRUE(PlistCodec::writeFile(SearchApplications::dockPlistPath(), dock, false));
    search = engine();
    EXPECT_FALSE(search->hasDickIcon("").isValid());
    EXPECT_FALSE(SearchApplications::hasLogin(""));
    bundle = makeBundle(systemRoot() + "/Applications/NoId.app", "", "", 10, false);
    // No row may be of the login item, Dock icon or launch agent type.
    for (const SubAppFileObjPtr &row : discover())
        EXPECT_EQ(row->type(), SubAppFileObj::File);
}

TEST_F(LeftoverDiscoveryTest, PrivateFoldersFollowTheTemporaryFolder)
{
    // A folder T brings its neighbour C along, while tmp, which has no such neighbour here, stands
    // alone. The second call sees the changed variable without a new engine.
    EXPECT_EQ(SearchApplications::privateFolders(), (QStringList{home() + "/private/T", home() + "/private/C"}));
    QDir().mkpath(home() + "/tmp");
    qputenv("TMPDIR", (home() + "/tmp").toUtf8());
    EXPECT_EQ(SearchApplications::privateFolders(), QStringList{home() + "/tmp"});
}

TEST_F(LeftoverDiscoveryTest, Collectors)
{
    TestFiles::write(home() + "/Library/Caches/Product_cache");
    search->setSignalMode(true);
    // With signal mode on, the list is read straight after the search, with no wait for done().
    search->searchApplications({bundle});
    const AppItemList list = search->allApplicationsForUninstall();
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(search->hasCheck());
    EXPECT_EQ(search->selectAllApps(), list);
    // Two rows: the bundle and Product_cache.
    EXPECT_EQ(search->selectFile(list).size(), 2);
    list[0]->setItemEnable(false);
    EXPECT_FALSE(search->hasCheck());
    EXPECT_TRUE(search->selectFile(list).isEmpty());
    list[0]->fileDatas().last()->setIsCheck(true);
    // The item's own state is brought in line with its rows by hand: one ticked row out of two,
    // which is enough for hasCheck().
    list[0]->setIsSelected(list[0]->checkStatus());
    EXPECT_TRUE(search->hasCheck());
    EXPECT_EQ(search->selectFile(list).size(), 1);
    // After a stop both collectors return nothing, although one row is still ticked.
    search->stopClean();
    EXPECT_TRUE(search->selectFile(list).isEmpty());
    EXPECT_TRUE(search->selectAllApps().isEmpty());
}
