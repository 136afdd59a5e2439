/*
 * Takes the uninstaller through complete removals in a test home and checks what became of the
 * disk, the counts, the progress lines and the list of applications. The usual path is choose(),
 * which searches the given bundles and returns items with one row per file or entry, then changes
 * to the check marks or the disk, then remove(), which turns the checked rows into lines and works
 * through them. Rows that could not go stay with their item and make its line fail, though every
 * line still finishes. The engine, the removal setting and the installed FileRemover are shared
 * between these steps, so the tests replace or reset them when a new start is needed.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include "UninstallerTestHome.h"
#include "platform/FileRemover.h"
#include "platform/LoginItemStore.h"
#include "public/CommonFunction.h"
#include "support/ChangeSinceScan.h"
#include "support/LockedFolder.h"

using namespace UninstallerTestHome;

namespace {
// Removes as usual and asks the engine to stop at the first removal.
class StoppingRemover : public FileRemover
{
public:
    explicit StoppingRemover(SearchApplications *engine)
        : m_engine(engine)
    { }
    bool removeItem(const QString &path) override
    {
        m_engine->stopClean();
        return FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        m_engine->stopClean();
        return FileRemover::moveToTrash(path, trashed);
    }

private:
    // Borrowed, not owned: the engine must live at least as long as this remover is in use.
    SearchApplications *m_engine;
};

// Keeps the order of the rows, because the tests rely on it: the bundle comes first, then what was
// found in the Library.
QStringList removalRowPaths(const SubAppFileObjList &rows)
{
    QStringList out;
    for (const SubAppFileObjPtr &row : rows)
        out.append(row->path());
    return out;
}

// Gives the first row of the type, or null if there is none; callers assert on the result to show
// that the search found such a row.
SubAppFileObjPtr rowOfType(const AppItemPtr &item, qint64 type)
{
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->type() == type)
            return row;
    }
    return nullptr;
}

class RemovalTest : public Fixture
{
protected:
    // The cache is found through the word "Product" and the preferences through the identifier, so
    // both kinds of match take part. The different sizes make a row that is missing from a sum or
    // counted twice show up in the total.
    void SetUp() override
    {
        Fixture::SetUp();
        product = makeBundle(systemRoot() + "/Applications/Product.app", "com.vendor.Product", "Product", 5000);
        cache = home() + "/Library/Caches/Product_cache";
        prefs = home() + "/Library/Preferences/com.vendor.Product.plist";
        TestFiles::write(cache, QByteArray(300, 'c'));
        TestFiles::write(prefs, QByteArray(200, 'p'));
        search = engine();
    }

    void TearDown() override
    {
        // A replacement remover lives on the stack of the test body, which has ended by now, so
        // the pointer to it must not stay installed.
        FileRemover::setInstance(nullptr);
        Fixture::TearDown();
    }

    // Rows come back checked, so remove() can follow directly. The search has finished when
    // searchApplications returns, and its result can be read at once.
    AppItemList choose(const QStringList &bundles)
    {
        search->setSignalMode(true);
        search->searchApplications(bundles);
        EXPECT_TRUE(search->done());
        return search->allApplicationsForUninstall();
    }

    // Lines are made from the rows checked at this moment, so changes to check marks have to come
    // before this call.
    CleanResultPtr remove()
    {
        search->createCleanData();
        return search->cleanApps();
    }

    // Finished means that nothing more will happen to the line, not that it succeeded; failed()
    // tells that.
    void expectAllLinesFinished()
    {
        for (const CleanDataPtr &line : search->unClceanData())
            EXPECT_TRUE(line->finish()) << line->path().toStdString();
    }

    // Tests assign a new engine after changing files it has to see. The old one is destroyed then,
    // so no plain pointer to it may be kept.
    std::unique_ptr<SearchApplications> search;
    QString product, cache, prefs;
};
} // namespace

TEST_F(RemovalTest, CleanLinesAndCounts)
{
    const AppItemList apps = choose({product});
    ASSERT_EQ(apps.size(), 1);
    const AppItemPtr item = apps[0];
    const SubAppFileObjList rows = item->fileDatas();
    ASSERT_EQ(removalRowPaths(rows), (QStringList{product, cache, prefs}));
    qint64 total = 0;
    for (const SubAppFileObjPtr &row : rows)
        total += row->size();
    // The two similar names measure different things: appCheckCount2 gives the number of checked
    // rows, appCheckCount the sum of their sizes.
    EXPECT_EQ(SearchApplications::appCheckCount2(item), 3);
    EXPECT_EQ(SearchApplications::appCheckCount(item), total);
    EXPECT_EQ(search->selectCount(), 3);
    // A checked extension of 77 bytes tells the two sums apart: allCheckAppSize adds it to the
    // application's rows, while selectSize yields the 77 alone.
    AppItemPtr widget = AppItem::create();
    SubAppFileObjPtr widgetRow = SubAppFileObj::create();
    widgetRow->setSize(77);
    widgetRow->setIsCheck(true);
    widget->setFileDatas({widgetRow});
    search->setExtensionList(SearchApplications::Widgets, {widget});
    EXPECT_EQ(search->allCheckAppSize(), total + 77);
    EXPECT_EQ(search->selectSize(), 77);
    EXPECT_EQ(search->cleanData(), apps);

    search->createCleanData();
    const CleanDataList lines = search->unClceanData();
    // One line stands for one application, not for one row. It shows the bundle's name, while the
    // full paths of all three rows are kept in cleanPaths, and it refers to the very item that was
    // chosen.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->path(), "Product.app");
    EXPECT_EQ(lines[0]->size(), total);
    EXPECT_EQ(lines[0]->cleanPaths(), removalRowPaths(rows));
    EXPECT_EQ(lines[0]->moduleIcon(), "leftbutton-uninstall-normal");
    EXPECT_EQ(lines[0]->moduleName(), "UNINSTALLER");
    EXPECT_EQ(lines[0]->obj().value<AppItemPtr>(), item);

    // Nothing checked: no line at all.
    item->setItemEnable(false);
    // Making lines again replaces the earlier ones; the line from the first call would otherwise
    // still be here.
    search->createCleanData();
    EXPECT_TRUE(search->unClceanData().isEmpty());
    EXPECT_TRUE(search->cleanData().isEmpty());
}

TEST_F(RemovalTest, TrashAndImmediateModes)
{
    // An invalid QVariant stands for a setting that was never stored, which must behave like
    // "off".
    struct Case
    {
        const char *name;
        QVariant setting;
        bool toTrash;
    };
    const QList<Case> cases = {{"absent", QVariant(), true}, {"off", false, true}, {"on", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below look for names in the Trash, so what the previous round moved there
        // would make the "on" case fail.
        QDir(FileRemover::trashPath()).removeRecursively();
        if (c.setting.isValid())
            UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", c.setting);
        else
            UserDefaults::standard().removeObjectForKey("REMOVE_IMMEDIATE4");
        // The previous round removed all three, so they are made again before the new engine
        // searches.
        makeBundle(product, "com.vendor.Product", "Product", 5000);
        TestFiles::write(cache, QByteArray(300, 'c'));
        TestFiles::write(prefs, QByteArray(200, 'p'));
        search = engine();
        const AppItemList apps = choose({product});
        // Read before the removal, which takes the rows out of the item and would leave nothing to
        // add up.
        const qint64 total = SearchApplications::appCheckCount(apps[0]);
        const CleanResultPtr result = remove();
        for (const QString &path : {product, cache, prefs})
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(QFileInfo::exists(FileRemover::trashPath() + "/Product_cache"), c.toTrash);
        EXPECT_EQ(QFileInfo::exists(FileRemover::trashPath() + "/Product.app"), c.toTrash);
        EXPECT_EQ(result->fileCount(), 3);
        EXPECT_EQ(result->totleSize(), total);
        EXPECT_EQ(result->removeObjs().size(), 3);
        EXPECT_TRUE(search->allApplicationsForUninstall().isEmpty());
        EXPECT_TRUE(search->cannotObjs().isEmpty());
        expectAllLinesFinished();
        EXPECT_FALSE(search->unClceanData().first()->failed());
    }
}

TEST_F(RemovalTest, UnremovableFilesAreRecordedOncePersistedAndRestored)
{
    // The cache lies in a folder that cannot be changed: neither removed nor moved to the Trash.
    const QString caches = home() + "/Library/Caches";
    // Deleting or moving a file changes the folder that contains it, so locking the folder blocks
    // both ways while the file itself stays readable.
    LockedFolder locked(caches);
    if (!locked.locked())
        GTEST_SKIP() << "this file system cannot keep a folder from being changed";
    // Makes sure that the lock really works for this user; without it the cache would simply be
    // removed and the expectations below would fail for the wrong reason.
    ASSERT_FALSE(QFile(caches + "/probe").open(QIODevice::WriteOnly)) << "the folder is still writable";

    // The second round starts with a cache that is already on record, which is what shows that a
    // repeated failure adds no second entry.
    for (const int round : {1, 2}) {
        // The second round: the application was installed again and is uninstalled again.
        SCOPED_TRACE(round);
        if (round == 2) {
            makeBundle(product, "com.vendor.Product", "Product", 5000);
            TestFiles::write(prefs, QByteArray(200, 'p'));
            search = engine();
        }
        const AppItemList apps = choose({product});
        ASSERT_EQ(apps.size(), 1);
        ASSERT_EQ(removalRowPaths(apps[0]->fileDatas()), (QStringList{product, cache, prefs}));
        // Sums the bundle and the preferences only: the cache row counts as 0 because it is
        // expected to stay.
        qint64 removable = 0;
        for (const SubAppFileObjPtr &row : apps[0]->fileDatas())
            removable += row->path() == cache ? 0 : row->size();
        const CleanResultPtr result = remove();
        EXPECT_FALSE(QFileInfo::exists(product));
        EXPECT_FALSE(QFileInfo::exists(prefs));
        EXPECT_TRUE(QFileInfo::exists(cache));
        EXPECT_FALSE(QFileInfo::exists(FileRemover::trashPath() + "/Product_cache"));
        // Only what left the disk is counted.
        EXPECT_EQ(result->fileCount(), 2);
        EXPECT_EQ(result->totleSize(), removable);
        ASSERT_EQ(search->unClceanData().size(), 1);
        EXPECT_TRUE(search->unClceanData().first()->finish());
        EXPECT_TRUE(search->unClceanData().first()->failed());
        // Recorded once, however often it could not be removed; unchecked and marked.
        ASSERT_EQ(removalRowPaths(search->cannotObjs()), QStringList{cache});
        EXPECT_TRUE(search->cannotObjs().first()->cannotRemoved());
        EXPECT_FALSE(search->cannotObjs().first()->isCheck());
        // Chosen as a whole, so it leaves the list all the same.
        EXPECT_TRUE(search->allApplicationsForUninstall().isEmpty());
        // The failed row has moved from the item to the list of things that cannot be removed.
        // With no rows left, the item counts as unselected.
        EXPECT_TRUE(apps[0]->fileDatas().isEmpty());
        EXPECT_EQ(apps[0]->isSelected(), AppItem::None);
    }

    // A restarted engine shows it again, while it is there.
    SearchApplications restarted(QStringLiteral("SAVEPATH"), false);
    ASSERT_EQ(removalRowPaths(restarted.cannotObjs()), QStringList{cache});
    EXPECT_TRUE(restarted.cannotObjs().first()->cannotRemoved());
    // The folder has to be unlocked before the file can be deleted. After that the record points
    // at nothing, and a new engine drops the entry while loading.
    ASSERT_TRUE(locked.unlock());
    ASSERT_TRUE(QFile::remove(cache));
    EXPECT_TRUE(SearchApplications(QStringLiteral("SAVEPATH"), false).cannotObjs().isEmpty());
}

TEST_F(RemovalTest, PartlyCheckedApplicationStaysWithItsUncheckedRows)
{
    const AppItemList apps = choose({product});
    const AppItemPtr item = apps[0];
    SubAppFileObjPtr kept;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->path() == cache) {
            row->setIsCheck(false);
            kept = row;
        }
    }
    // Changing a row does not update its item, so the combined state is worked out from the rows
    // and stored by hand. Two of three rows are checked, which gives Some.
    item->setIsSelected(item->checkStatus());
    ASSERT_EQ(item->isSelected(), AppItem::Some);
    const CleanResultPtr result = remove();
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_FALSE(QFileInfo::exists(prefs));
    // The lists hold pointers, so equality means that the same item and the same row stayed, not
    // copies of them.
    EXPECT_EQ(search->allApplicationsForUninstall(), apps);
    EXPECT_EQ(item->fileDatas(), SubAppFileObjList{kept});
    // The only row left is the unchecked one, so the state falls from Some to None.
    EXPECT_EQ(item->isSelected(), AppItem::None);
}

TEST_F(RemovalTest, StopBetweenApplicationsFinishesEveryLine)
{
    const QString other = makeBundle(systemRoot() + "/Applications/Other.app", "com.o.Other", "Other", 100);
    const QString otherCache = home() + "/Library/Caches/Other_cache";
    TestFiles::write(otherCache);
    // The order given here matters: Product is worked on first, so the stop falls between its
    // bundle and its cache, and Other is not begun.
    const AppItemList apps = choose({product, other});
    StoppingRemover stopping(search.get());
    // Installed after the search, just before the removal it is meant to interrupt.
    FileRemover::setInstance(&stopping);
    const CleanResultPtr result = remove();
    // The Stop came while Product's bundle went to the Trash, whole; no row
    // began after it.
    EXPECT_FALSE(QFileInfo::exists(product));
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_TRUE(QFileInfo::exists(prefs));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(otherCache));
    EXPECT_EQ(result->fileCount(), 1);
    // Both stay listed with what they still have, chosen for another removal.
    EXPECT_EQ(search->allApplicationsForUninstall(), apps);
    EXPECT_EQ(removalRowPaths(apps[0]->fileDatas()), (QStringList{cache, prefs}));
    // The two remaining rows are still checked, so the state is All, unlike after a removal that
    // leaves only unchecked rows.
    EXPECT_EQ(apps[0]->isSelected(), AppItem::All);
    EXPECT_EQ(apps[1]->checkStatus(), AppItem::All);
    EXPECT_TRUE(search->cannotObjs().isEmpty());
    expectAllLinesFinished();
    // The line of an application something of which stayed fails.
    const CleanDataList lines = search->unClceanData();
    ASSERT_EQ(lines.size(), 2);
    // Product's line fails although its bundle went, because the cache and the preferences remain.
    // Other's line fails without having lost anything.
    EXPECT_TRUE(lines[0]->failed());
    EXPECT_TRUE(lines[1]->failed());
    EXPECT_TRUE(result->stopped());
    // The stop holds for the collectors until the next removal.
    EXPECT_TRUE(search->cleanStopped());
    EXPECT_TRUE(search->selectAllApps().isEmpty());
}

TEST_F(RemovalTest, AStopBeforeTheWorkerStartsRemovesNothing)
{
    const AppItemList apps = choose({product});
    // The screen makes the lines, the user presses Stop while the cleaning
    // page slides in, then the worker runs.
    search->createCleanData();
    // The stop falls between the two halves of remove(). It must survive the start of cleanApps;
    // it is the next createCleanData that clears it, as the second removal below shows.
    search->stopClean();
    const CleanResultPtr result = search->cleanApps();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(product));
    EXPECT_TRUE(QFileInfo::exists(cache));
    EXPECT_EQ(search->allApplicationsForUninstall(), apps);
    expectAllLinesFinished();

    // The next removal asked for runs.
    EXPECT_GT(remove()->fileCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(cache));
}

TEST_F(RemovalTest, LoginItemsAndLoginWindowLoseOnlyTheApplication)
{
    ASSERT_TRUE(LoginItemStore::shared().add("Product", product));
    // "Keep" points at the cache file, which is removed in the same run. Its entry still stays, so
    // only entries that lead to the application are taken out.
    ASSERT_TRUE(LoginItemStore::shared().add("Keep", cache));
    const QString loginWindow = SearchApplications::loginWindowPlistPath();
    // The list of applications opened at login holds dictionaries with a path, and the unrelated
    // key beside it shows whether the rest of the file survives.
    const QVariantMap window{
        {"AutoLaunchedApplicationDictionary", QVariantList{QVariantMap{{"Path", product}}, QVariantMap{{"Path", cache}}}},
        {"Other", "kept"}};
    ASSERT_TRUE(PlistCodec::writeFile(loginWindow, window, false));
    const AppItemList apps = choose({product});
    ASSERT_TRUE(rowOfType(apps[0], SubAppFileObj::LoginItem));
    const CleanResultPtr result = remove();
    // Bundle, cache, preferences and login item make four. The entry taken out of the login window
    // file has no row and is not counted.
    EXPECT_EQ(result->fileCount(), 4);
    QStringList names;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        names.append(entry.name);
    EXPECT_EQ(names, QStringList{"Keep"});
    const QByteArray bytes = TestFiles::read(loginWindow);
    // The file was written as text and must come back in that form, not converted to binary.
    EXPECT_FALSE(PlistCodec::isBinary(bytes));
    const QVariantMap after = PlistCodec::fromData(bytes).toMap();
    EXPECT_EQ(after.value("AutoLaunchedApplicationDictionary").toList(), (QVariantList{QVariantMap{{"Path", cache}}}));
    EXPECT_EQ(after.value("Other").toString(), "kept");
}

TEST_F(RemovalTest, DockRowTakesOnlyItsEntryFromTheDockAsItIsNow)
{
    // Builds a Dock entry that is recognised by its identifier alone, without a label.
    const auto tile = [](const QString &identifier) {
        return QVariant(QVariantMap{{"tile-data", QVariantMap{{"bundle-identifier", identifier}}}});
    };
    const QString dockFile = SearchApplications::dockPlistPath();
    // The identifier is written in lower case here while the bundle has "com.vendor.Product", so
    // the row is only found if case is ignored.
    ASSERT_TRUE(PlistCodec::writeFile(
        dockFile, QVariantMap{{"persistent-apps", QVariantList{tile("com.vendor.product"), tile("com.a.first")}}}, true));
    // The engine made in SetUp() was created before this Dock file existed, so a new one is
    // needed.
    search = engine();
    const AppItemList apps = choose({product});
    ASSERT_TRUE(rowOfType(apps[0], SubAppFileObj::DockIcon));
    // The user adds an application to the Dock meanwhile.
    ASSERT_TRUE(PlistCodec::writeFile(dockFile,
        QVariantMap{
            {"persistent-apps", QVariantList{tile("com.vendor.product"), tile("com.a.first"), tile("com.b.late")}}, {"tilesize", 48}},
        true));
    const CleanResultPtr result = remove();
    // Three files and the Dock entry.
    EXPECT_EQ(result->fileCount(), 4);
    const QByteArray bytes = TestFiles::read(dockFile);
    EXPECT_TRUE(PlistCodec::isBinary(bytes));
    const QVariantMap dock = PlistCodec::fromData(bytes).toMap();
    // The entry added after the search is still there, so the removal works on the file as it is
    // at that time and does not write back the list known from the search.
    EXPECT_EQ(dock.value("persistent-apps").toList(), (QVariantList{tile("com.a.first"), tile("com.b.late")}));
    EXPECT_EQ(dock.value("tilesize").toLongLong(), 48);
    // The engine's own view of the Dock has to follow the file, or the entry would be found again.
    EXPECT_FALSE(search->hasDickIcon("com.vendor.product").isValid());
}

TEST_F(RemovalTest, DockFileThatIsNoDictionaryIsLeftAndTheRowFails)
{
    const QString dockFile = SearchApplications::dockPlistPath();
    // There is no identifier in this entry; it is found because its label equals the bundle's
    // identifier.
    ASSERT_TRUE(PlistCodec::writeFile(dockFile,
        QVariantMap{{"persistent-apps", QVariantList{QVariantMap{{"tile-data", QVariantMap{{"file-label", "com.vendor.Product"}}}}}}},
        false));
    search = engine();
    const AppItemList again = choose({product});
    const SubAppFileObjPtr dockRow = rowOfType(again[0], SubAppFileObj::DockIcon);
    ASSERT_TRUE(dockRow);
    // The file stays a valid property list, but its root is now an array, so there is no
    // "persistent-apps" list to take the entry from.
    ASSERT_TRUE(PlistCodec::writeFile(dockFile, QVariantList{"an", "array"}, false));
    const QByteArray before = TestFiles::read(dockFile);
    const CleanResultPtr result = remove();
    // Compared byte by byte: a file of unexpected form must not even be written again with the
    // same content.
    EXPECT_EQ(TestFiles::read(dockFile), before);
    // The files went; the Dock row did not, is not counted and fails the line.
    EXPECT_EQ(result->fileCount(), 3);
    // Everything else was removed, so the item stays listed with the Dock row alone.
    EXPECT_EQ(again[0]->fileDatas(), SubAppFileObjList{dockRow});
    EXPECT_EQ(search->allApplicationsForUninstall(), again);
    ASSERT_EQ(search->unClceanData().size(), 1);
    EXPECT_TRUE(search->unClceanData().first()->failed());
    EXPECT_TRUE(search->unClceanData().first()->finish());
}

TEST_F(RemovalTest, AgentProgramGoesOnlyWhenInsideTheBundle)
{
    // The suite's copy is the only one installed: beside another copy of
    // com.vendor.Product, what is named after the identifier is that copy's
    // too and is not offered (OtherApplicationsLeftoversTest).
    ASSERT_TRUE(QDir(product).removeRecursively());
    // Inside a suite, so the helper's agent is the bundle's by its name.
    const QString bundle = makeBundle(systemRoot() + "/Applications/Suite.app/Product.app", "com.vendor.Product", "Product", 100);
    // The helper is a bundle inside the bundle, with an identifier of its own that does not begin
    // with the application's.
    const QString helper = makeBundle(bundle + "/Contents/Library/Helper.app", "com.vendor.helper", "helper", 100);
    const QString outsideProgram = home() + "/opt/updater";
    TestFiles::write(outsideProgram);
    const QString agents = SearchApplications::launchAgentsFolder();
    QDir().mkpath(agents);
    // Both agents are found by their file names. They differ only in where the program lies: this
    // one inside the bundle, the next one in a folder outside it.
    ASSERT_TRUE(PlistCodec::writeFile(
        agents + "/com.vendor.Product.helper.plist", QVariantMap{{"Label", "h"}, {"Program", helper + "/Contents/MacOS/helper"}}, false));
    ASSERT_TRUE(PlistCodec::writeFile(
        agents + "/com.vendor.Product.outside.plist", QVariantMap{{"Label", "o"}, {"Program", outsideProgram}}, false));
    const AppItemList apps = choose({bundle});
    const AppItemPtr item = apps[0];
    // Keep the bundle itself, so the helper must go with its agent.
    item->fileDatas().first()->setIsCheck(false);
    item->setIsSelected(item->checkStatus());
    const CleanResultPtr result = remove();
    EXPECT_FALSE(QFileInfo::exists(agents + "/com.vendor.Product.helper.plist"));
    EXPECT_FALSE(QFileInfo::exists(agents + "/com.vendor.Product.outside.plist"));
    // The agent names the executable, but the whole helper bundle around it is removed.
    EXPECT_FALSE(QFileInfo::exists(helper));
    // The agent went, but a program outside the bundle may serve others and stays.
    EXPECT_TRUE(QFileInfo::exists(outsideProgram));
    EXPECT_TRUE(QFileInfo::exists(bundle + "/Contents/MacOS/Product"));
    EXPECT_FALSE(search->unClceanData().first()->failed());
    // The four are the cache, the preferences and the two agents; the helper goes with its agent
    // and adds nothing. The item has only its unchecked bundle row left by now, which adds 0.
    EXPECT_EQ(result->fileCount(), SearchApplications::appCheckCount2(item) + 4);
}

TEST_F(RemovalTest, RunningApplicationsByIdentifierAndName)
{
    const QString runner = makeBundle(home() + "/Applications/Runner.app", "com.test.runner", "runner", 10);
    // QFile::copy does not overwrite, so the placeholder has to go first. A copy of sleep in its
    // place gives a real process whose executable lies in the bundle.
    QFile::remove(runner + "/Contents/MacOS/runner");
    ASSERT_TRUE(QFile::copy("/bin/sleep", runner + "/Contents/MacOS/runner"));
    QFile::setPermissions(runner + "/Contents/MacOS/runner", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.start(runner + "/Contents/MacOS/runner", {"30"});
    ASSERT_TRUE(process.waitForStarted());

    // The first item can only match by identifier, since its name differs, and the second only by
    // name, since it has no identifier. The last has neither and must not match processes that
    // lack one too.
    AppItemPtr byIdentifier = AppItem::create();
    byIdentifier->setName("Renamed.app");
    byIdentifier->setBundleID("com.test.runner");
    AppItemPtr byName = AppItem::create();
    byName->setName("Runner.app");
    AppItemPtr unrelated = AppItem::create();
    unrelated->setName("Else.app");
    unrelated->setBundleID("com.else");
    AppItemPtr empty = AppItem::create();

    AppItemList matched;
    QList<RunningApplication> running = SearchApplications::appIsRun({byIdentifier, byName, unrelated, empty}, &matched);
    // One process, two matching items: it is listed twice.
    ASSERT_EQ(running.size(), 2);
    EXPECT_EQ(running[0].pid, process.processId());
    EXPECT_EQ(running[1].pid, process.processId());
    // Filled in step with the returned list: the item at a position is the one that matched the
    // process there.
    EXPECT_EQ(matched, (AppItemList{byIdentifier, byName}));

    EXPECT_TRUE(SearchApplications::hasBrowserRun().isEmpty());
    process.kill();
    process.waitForFinished();
}

TEST_F(RemovalTest, RowSizesCountEachFileOnceBeforeAndAfter)
{
    // An agent whose program lies in the bundle: the bundle row counts the
    // program, the agent row its property list.
    const QString agents = SearchApplications::launchAgentsFolder();
    QDir().mkpath(agents);
    const QString agent = agents + "/com.vendor.Product.helper.plist";
    // The program named here is the bundle's own executable, which the bundle row already includes
    // in its size.
    ASSERT_TRUE(PlistCodec::writeFile(agent, QVariantMap{{"Label", "h"}, {"Program", product + "/Contents/MacOS/Product"}}, false));
    // Measured on the disk and not taken from the rows, so an error in the row sizes cannot cancel
    // itself out.
    const qint64 onDisk
        = CommonFunction::directorySize(product) + QFileInfo(cache).size() + QFileInfo(prefs).size() + QFileInfo(agent).size();

    const AppItemList apps = choose({product});
    ASSERT_EQ(apps.size(), 1);
    const SubAppFileObjPtr agentRow = rowOfType(apps[0], SubAppFileObj::LaunchAgent);
    ASSERT_TRUE(agentRow);
    EXPECT_EQ(agentRow->size(), QFileInfo(agent).size());
    // Had the agent row counted its program as well, this sum would be too large by the size of
    // the executable. The same figure must then appear in the line and in the result.
    EXPECT_EQ(SearchApplications::appCheckCount(apps[0]), onDisk);
    UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", true);
    search->createCleanData();
    EXPECT_EQ(search->unClceanData().first()->size(), onDisk);
    const CleanResultPtr result = search->cleanApps();
    UserDefaults::standard().removeObjectForKey("REMOVE_IMMEDIATE4");
    EXPECT_EQ(result->totleSize(), onDisk);
    for (const QString &path : {product, cache, prefs, agent})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(RemovalTest, ARowChangedAfterTheScanStaysAndItsLineFails)
{
    const QString elsewhere = home() + "/elsewhere";
    // Each change is applied after the search and before the removal. The path in kept is where
    // the data must be found afterwards, which is not always the path of the row.
    const struct
    {
        const char *change;
        std::function<void()> apply;
        // What must still be there afterwards.
        QString kept;
    } cases[] = {
        {"edited", [&] { TestFiles::write(cache, QByteArray(900, 'e')); }, cache},
        {"rewritten in the same second", [&] { ChangeSinceScan::rewriteInTheSameSecond(cache); }, cache},
        {"replaced by a folder",
            [&] {
                QFile::remove(cache);
                TestFiles::write(cache + "/document.txt", "doc");
            },
            cache + "/document.txt"},
        {"replaced by a link",
            [&] {
                // The target has 300 bytes like the original cache, so following the link and
                // comparing sizes would reveal nothing.
                TestFiles::write(elsewhere + "/target.txt", QByteArray(300, 't'));
                QFile::remove(cache);
                // Inside a lambda a failed ASSERT leaves only the lambda, not the test.
                ASSERT_TRUE(QFile::link(elsewhere + "/target.txt", cache));
            },
            elsewhere + "/target.txt"},
        {"its parent became a link",
            [&] {
                const QString caches = home() + "/Library/Caches";
                QDir().mkpath(elsewhere);
                // The file itself is not touched: the old path still leads to it through the link.
                // Only the folder above it has changed, so looking at the file alone would not be
                // enough.
                ASSERT_TRUE(QDir().rename(caches, elsewhere + "/Caches"));
                ASSERT_TRUE(QFile::link(elsewhere + "/Caches", caches));
            },
            elsewhere + "/Caches/Product_cache"},
    };
    UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // The order undoes whichever change came before. Caches is deleted only if it is a link,
        // since QFile::remove does not delete folders; the cache is then removed both as a folder
        // and as a file, and only after that can the real folder be made again.
        QDir(elsewhere).removeRecursively();
        QFile::remove(home() + "/Library/Caches");
        QDir(cache).removeRecursively();
        QFile::remove(cache);
        QDir().mkpath(home() + "/Library/Caches");
        TestFiles::write(cache, QByteArray(300, 'c'));
        TestFiles::write(prefs, QByteArray(200, 'p'));
        search = engine();
        const AppItemList apps = choose({product});
        ASSERT_EQ(apps.size(), 1);
        // The bundle stays: only the cache and the preferences are removed.
        apps[0]->fileDatas().first()->setIsCheck(false);
        c.apply();
        const CleanResultPtr result = remove();
        EXPECT_TRUE(QFileInfo::exists(c.kept));
        EXPECT_FALSE(QFileInfo::exists(prefs));
        // Exactly the preferences: the cache's 300 or 900 bytes stayed and must not appear in the
        // total.
        EXPECT_EQ(result->totleSize(), 200) << "only what left the disk counts";
        ASSERT_EQ(search->unClceanData().size(), 1);
        EXPECT_TRUE(search->unClceanData().first()->failed());
        EXPECT_TRUE(QFileInfo::exists(product));
    }
    UserDefaults::standard().removeObjectForKey("REMOVE_IMMEDIATE4");
}

// A leftover folder removed at once but only in part (a folder inside it
// nothing can be removed from): what went counts in the report's total, and
// the row kept with its reason holds what stayed.
TEST_F(RemovalTest, WhatWentOfAFolderThatStayedCounts)
{
    // SetUp() made the cache a file; it has to go before a folder can take the same path.
    QFile::remove(cache);
    TestFiles::write(cache + "/big.bin", QByteArray(40000, 'c'));
    TestFiles::write(cache + "/kept/held.bin", QByteArray(3000, 'k'));
    search = engine();
    UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", true);
    const AppItemList apps = choose({product});
    ASSERT_EQ(apps.size(), 1);
    const SubAppFileObjList rows = apps[0]->fileDatas();
    ASSERT_EQ(removalRowPaths(rows), (QStringList{product, cache, prefs}));
    qint64 total = 0;
    for (const SubAppFileObjPtr &row : rows)
        total += row->size();
    // Locked only after the search, so the row was measured in full. The held file cannot be
    // deleted, and therefore neither can "kept" nor the cache folder above it, while big.bin can.
    const LockedFolder locked(cache + "/kept");
    if (!locked.locked())
        GTEST_SKIP() << "folders cannot be locked here";

    const CleanResultPtr result = remove();
    EXPECT_FALSE(QFileInfo::exists(cache + "/big.bin"));
    ASSERT_TRUE(QFileInfo::exists(cache + "/kept/held.bin"));
    // Measured again after the removal and not assumed to be 3000, so the comparison uses the same
    // way of counting as the code.
    const qint64 stayed = CommonFunction::directorySize(cache);
    EXPECT_EQ(rows[1]->size(), stayed);
    EXPECT_TRUE(rows[1]->cannotRemoved());
    EXPECT_FALSE(rows[1]->whyStayed().isEmpty());
    // The cache row gives up the part that went, roughly the 40000 bytes of big.bin, besides the
    // bundle and the preferences that went whole.
    EXPECT_EQ(result->totleSize(), total - stayed);
    // The report names the folder of the row, not the file inside it that was the cause.
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{cache});
}
