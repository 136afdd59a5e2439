/*
 * Exercises the engine that notices applications arriving in the Trash and offers to remove what
 * they left in the home folder. The tests plant bundles and leftovers, then drive one
 * UninstallApp: initData takes the state to compare with, chechNewApp tells whether an application
 * has come since, a scan turns a bundle into a record of rows, and removeAppItem deletes what the
 * rows name and returns the bytes that went. The engine keeps lists between these calls, so their
 * order matters: the installed applications are gathered before a scan that has to weigh them.
 * Planted sizes differ, so a sum shows which rows were taken.
 */
#include "TrashWatcherHome.h"
#include "platform/LoginItemStore.h"
#include "platform/SystemVersion.h"

using namespace TrashWatcherHome;

namespace {
// Refuses both ways of removing, so a removal run through it must leave the disk as it was and
// report zero bytes.
class TrashWatcherEngineFailingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
    bool moveToTrash(const QString &, QString *) override { return false; }
};

class TrashWatcherEngineTest : public Fixture
{
protected:
    // Gathers what a watcher would after a check that saw an application arrive.
    AppItemList gather()
    {
        // The installed applications come first, because the scan consults them when it decides
        // whether a vendor's launch agent may be offered.
        engine.searchAllCompareAppInfos();
        return engine.scanTrashApps();
    }

    // A fresh engine for each test, since googletest builds the fixture anew; within a test it
    // carries its lists from one call to the next.
    UninstallApp engine;
};
} // namespace

// The baseline is taken with one application already in the Trash, then a chain of changes is
// checked one by one against it.
TEST_F(TrashWatcherEngineTest, CheckAnswersOnlyForANewApplication)
{
    trashBundle("Old", "com.old.Old");
    engine.initData();
    EXPECT_EQ(engine.allApps(), QStringList{trash() + "/Old.app"});
    EXPECT_EQ(engine.count(), 1);
    EXPECT_FALSE(engine.chechNewApp()) << "applications already there are never offered";

    // The steps share one engine and one Trash, and each starts from what the one before left.
    // They cannot be reordered: the fourth deletes the letter.txt that the first wrote.
    const struct
    {
        const char *step;
        std::function<void()> change;
        bool arrived;
        // Expected list after the step, written in sorted order because the loop sorts the
        // engine's answer before comparing.
        QStringList apps;
    } steps[] = {
        {"a document added", [] { TestFiles::write(trash() + "/letter.txt"); }, false, {trash() + "/Old.app"}},
        {"nothing changed", [] {}, false, {trash() + "/Old.app"}},
        {"an application added", [] { trashBundle("New", "com.new.New"); }, true, {trash() + "/New.app", trash() + "/Old.app"}},
        {"one in while another entry leaves",
            [] {
                // One entry goes and one comes, so the number of entries in the Trash is the same
                // as before the step. The engine then answers no, and its list still lacks
                // Third.app.
                QFile::remove(trash() + "/letter.txt");
                trashBundle("Third", "com.third.Third");
            },
            false, {trash() + "/New.app", trash() + "/Old.app"}},
        {"the Trash emptied", [] { QDir(trash()).removeRecursively(); }, false, {}},
    };
    for (const auto &step : steps) {
        step.change();
        EXPECT_EQ(engine.chechNewApp(), step.arrived) << step.step;
        QStringList apps = engine.allApps();
        apps.sort();
        EXPECT_EQ(apps, step.apps) << step.step;
    }
    // The last step removed the Trash folder itself, not just its contents, so this covers a
    // folder that does not exist.
    EXPECT_EQ(engine.count(), 0) << "a Trash that cannot be listed counts as empty";
}

TEST_F(TrashWatcherEngineTest, LinksNamedLikeBundlesAreNoTrashedApplications)
{
    const QString installed = UninstallerTestHome::makeBundle(UninstallerTestHome::home() + "/Applications/Kept.app", "com.kept.Kept");
    engine.initData();
    // The link is made after initData, so it is a real new entry; it is turned down for being a
    // link, not for having been there before. Its target is a complete bundle, which rules out a
    // broken one as the cause.
    ASSERT_TRUE(QFile::link(installed, trash() + "/Kept.app"));
    EXPECT_FALSE(engine.chechNewApp());
    EXPECT_TRUE(engine.allApps().isEmpty());
}

TEST_F(TrashWatcherEngineTest, GatheringCoversEveryApplicationInTheTrash)
{
    engine.initData();
    trashBundle("Alpha", "com.alpha.Alpha", "Alpha");
    trashBundle("Beta", "com.beta.Beta", "Beta");
    trashBundle("Bare", "com.bare.Bare", "Bare");
    TestFiles::write(library("Caches/com.alpha.Alpha/cache.db"), QByteArray(3000, 'a'));
    TestFiles::write(library("Preferences/com.alpha.Alpha.plist"), QByteArray(500, 'p'));
    TestFiles::write(library("Application Support/Beta/data"), QByteArray(700, 'b'));
    // Belongs to none of the three applications. Were it matched, one of the sums below would be
    // 100 bytes too high.
    TestFiles::write(library("Caches/unrelated.cache"), QByteArray(100, 'u'));
    ASSERT_TRUE(engine.chechNewApp());

    const AppItemList records = gather();
    EXPECT_EQ(recordNames(records), (QStringList{"Alpha", "Beta"})) << "an application without leftovers gives no record";
    ASSERT_EQ(records.size(), 2);
    // The records may come in either order, so the index is chosen by name. Alpha has 3000 + 500 =
    // 3500 bytes, Beta 700, together 4200.
    const bool alphaFirst = records[0]->name() == "Alpha";
    EXPECT_EQ(records[alphaFirst ? 0 : 1]->size(), 3500);
    EXPECT_EQ(records[alphaFirst ? 1 : 0]->size(), 700);
    EXPECT_EQ(UninstallApp::totalSize(records), 4200);
    for (const AppItemPtr &record : records) {
        // The selection reads Some even though each row is checked, as the loop below confirms.
        EXPECT_EQ(record->isSelected(), AppItem::Some);
        for (const SubAppFileObjPtr &row : record->fileDatas())
            EXPECT_TRUE(row->isCheck()) << row->path().toStdString();
        EXPECT_FALSE(rowPaths(record->fileDatas()).contains(record->path())) << "no row for the bundle itself";
    }
}

TEST_F(TrashWatcherEngineTest, RowsOfNoSizeCountAThousandBytesPerRecord)
{
    trashBundle("Empty", "com.empty.Empty", "Empty");
    // A folder without files: it is matched by its name and gives a row, but adds nothing to the
    // size. The rows therefore sum to 0 while the record itself says 1000.
    QDir().mkpath(library("Caches/com.empty.Empty"));
    const AppItemPtr record = engine.scanFileWithApp(trash() + "/Empty.app");
    ASSERT_TRUE(record);
    EXPECT_EQ(UninstallApp::totalSize(record->fileDatas()), 0);
    EXPECT_EQ(record->size(), 1000);
}

// The identifier ends in the two-letter part "io" and the name is "Tool", so the cases can tell a
// match on the whole identifier, on its last part and on the name apart.
TEST_F(TrashWatcherEngineTest, MatchingRulesOfTheUninstallerHold)
{
    // The watcher looks only in the home and never at temporary folders.
    const QString systemLeftover = UninstallerTestHome::systemRoot() + "/Library/Application Support/com.v.io";
    TestFiles::write(systemLeftover + "/x");
    trashBundle("Tool", "com.v.io", "Tool");
    const struct
    {
        // Tool_settings is offered and Toolbox is not: the name has to stand as a word of its own,
        // not merely begin a longer one.
        QString path;
        bool offered;
    } cases[] = {
        {library("Application Support/com.v.io"), true},
        {library("Application Support/io"), false}, // short key of two characters: not tested
        {library("Application Support/my io data"), false},
        {library("Application Support/Tool_settings"), true},
        {library("Caches/Tool"), true},
        {library("Caches/Toolbox"), false},
        {library("Logs/com.v.io.log"), true},
        {library("Preferences"), false},
    };
    // Everything is planted before the single scan. A path ending in .log becomes a file; another
    // becomes a folder holding a file "f". Paths that exist already are left alone.
    for (const auto &c : cases) {
        if (!QFileInfo::exists(c.path))
            TestFiles::write(c.path + (c.path.endsWith(".log") ? "" : "/f"));
    }
    const AppItemPtr record = engine.scanFileWithApp(trash() + "/Tool.app");
    ASSERT_TRUE(record);
    const QStringList paths = rowPaths(record->fileDatas());
    for (const auto &c : cases)
        EXPECT_EQ(paths.contains(c.path), c.offered) << c.path.toStdString();
    // This folder bears the full identifier, which is offered inside the home, so its place
    // outside the home is what keeps it out.
    EXPECT_FALSE(paths.contains(systemLeftover));
}

TEST_F(TrashWatcherEngineTest, WithoutAnIdentifierOnlyTheWordFindsRows)
{
    trashBundle("Plain", QString(), QString(), false);
    TestFiles::write(library("Caches/Plain/c"));
    TestFiles::write(library("Preferences/Plain_prefs"));
    TestFiles::write(library("Caches/Plainly/c"));
    // The agent and the Dock tile with an empty label are bait: a missing identifier must not be
    // taken as matching them.
    writeAgent("com.any.agent.plist", "com.any.agent", "/opt/any");
    QVariantMap dock{{"persistent-apps", QVariantList{QVariantMap{{"tile-data", QVariantMap{{"file-label", ""}}}}}}};
    ASSERT_TRUE(PlistCodec::writeFile(SearchApplications::dockPlistPath(), dock, false));
    engine.initData();
    const AppItemPtr record = engine.scanFileWithApp(trash() + "/Plain.app");
    ASSERT_TRUE(record);
    // The comparison is exact and in order, so it also proves that neither the agent, the Dock
    // tile nor Plainly gave a row.
    EXPECT_EQ(rowPaths(record->fileDatas()), (QStringList{library("Preferences/Plain_prefs"), library("Caches/Plain")}));
}

TEST_F(TrashWatcherEngineTest, LoginItemAndDockRowsCountTenThousandBytes)
{
    const QString bundle = trashBundle("Clock", "com.clock.Clock", "Clock");
    ASSERT_TRUE(LoginItemStore::shared().add("Clock", bundle));
    // The tile spells the identifier in lower case while the bundle has "Clock", so the Dock match
    // must ignore case.
    ASSERT_TRUE(PlistCodec::writeFile(
        SearchApplications::dockPlistPath(), QVariantMap{{"persistent-apps", QVariantList{dockTile("com.clock.clock")}}}, false));
    engine.initData();
    const AppItemPtr record = engine.scanFileWithApp(bundle);
    ASSERT_TRUE(record);
    const SubAppFileObjList rows = record->fileDatas();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->type(), SubAppFileObj::LoginItem);
    EXPECT_EQ(rows[1]->type(), SubAppFileObj::DockIcon);
    EXPECT_EQ(rows[0]->size(), 10000);
    EXPECT_EQ(rows[1]->size(), 10000);
    // Neither row is a file to be measured; each counts a fixed 10000, and the record adds them up
    // to 20000.
    EXPECT_EQ(record->size(), 20000);
}

TEST_F(TrashWatcherEngineTest, VendorAgentsAreOfferedOnlyWithoutAnotherInstalledApplication)
{
    const QString bundle = trashBundle("Trashed", "com.acme.Trashed", "Trashed");
    // Shares just the vendor part "com.acme" with the trashed application, so whose agent it is
    // depends on what else of that vendor is installed.
    const QString agent = writeAgent("com.acme.updater.plist", "com.acme.updater", "/opt/acme/updater");
    const QString appleAgent = writeAgent("com.apple.thing.plist", "com.apple.thing", "/opt/apple/thing");
    {
        engine.searchAllCompareAppInfos();
        const AppItemPtr record = engine.scanFileWithApp(bundle);
        ASSERT_TRUE(record);
        EXPECT_EQ(rowPaths(record->fileDatas()), QStringList{agent}) << "no other application of the vendor";
    }
    UninstallerTestHome::makeBundle(UninstallerTestHome::systemRoot() + "/Applications/Sibling.app", "com.acme.Sibling");
    // Gathered again so that the sibling enters the list. A size of one also shows that the
    // trashed bundle itself is not counted as installed.
    engine.searchAllCompareAppInfos();
    ASSERT_EQ(engine.compareAppInfos().size(), 1);
    EXPECT_EQ(engine.compareAppInfos()[0].name, "Sibling");
    // The agent was the one row found before; without it no row is left, and the scan gives no
    // record at all.
    EXPECT_FALSE(engine.scanFileWithApp(bundle)) << "the agent may be the installed sibling's";
    Q_UNUSED(appleAgent);
}

TEST_F(TrashWatcherEngineTest, AnAgentProgramOutsideTheTrashedBundleStaysOnDisk)
{
    const QString bundle = trashBundle("Player", "com.acme.Player", "Player");
    const QString inside = bundle + "/Contents/Helpers/Agent.app";
    TestFiles::write(inside + "/Contents/MacOS/agent", QByteArray(4000, 'i'));
    const QString outside = UninstallerTestHome::home() + "/Applications/Other.app";
    TestFiles::write(outside + "/Contents/MacOS/other", QByteArray(9000, 'o'));
    // Both labels begin with the application's own identifier, so both agents are offered; they
    // differ in where their program lies.
    const QString own = writeAgent("com.acme.Player.helper.plist", "com.acme.Player.helper", inside + "/Contents/MacOS/agent");
    const QString foreign = writeAgent("com.acme.Player.other.plist", "com.acme.Player.other", outside + "/Contents/MacOS/other");
    // Read now, because the removal below deletes the property list. The 9000 bytes of the program
    // it names must not be added to the row.
    const qint64 foreignSize = QFileInfo(foreign).size();

    const AppItemPtr record = engine.scanFileWithApp(bundle);
    ASSERT_TRUE(record);
    qint64 offered = 0;
    for (const SubAppFileObjPtr &row : record->fileDatas()) {
        EXPECT_EQ(row->type(), SubAppFileObj::LaunchAgent);
        if (row->path() == foreign) {
            EXPECT_EQ(row->size(), foreignSize) << "only the property list counts";
        }
        offered += row->size();
    }
    // The bytes reported as removed must equal the sum the rows promised, though both programs
    // stay on disk.
    EXPECT_EQ(engine.removeAppItem({record}), offered);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(foreign));
    EXPECT_TRUE(QFileInfo::exists(inside)) << "goes with its bundle when the Trash is emptied";
    EXPECT_TRUE(QFileInfo::exists(outside + "/Contents/MacOS/other"));
}

TEST_F(TrashWatcherEngineTest, RemovalDeletesAtOnceAndCountsWhatWent)
{
    const QString bundle = trashBundle("Editor", "com.edit.Editor", "Editor");
    const QString folder = library("Application Support/com.edit.Editor");
    const QString file = library("Preferences/com.edit.Editor.plist");
    TestFiles::write(folder + "/a", QByteArray(1500, 'a'));
    TestFiles::write(file, QByteArray(400, 'p'));
    const AppItemPtr record = engine.scanFileWithApp(bundle);
    ASSERT_TRUE(record);

    {
        TrashWatcherEngineFailingRemover failing;
        // The replacement lives on this block's stack, so it has to be taken out again before the
        // block ends. Passing nullptr brings back a remover that works, as the next removal shows.
        FileRemover::setInstance(&failing);
        EXPECT_EQ(engine.removeAppItem({record}), 0) << "nothing went, nothing is reported";
        FileRemover::setInstance(nullptr);
        EXPECT_TRUE(QFileInfo::exists(folder));
    }
    // The same record is used again: a failed removal does not use up its rows. 1500 + 400 = 1900.
    EXPECT_EQ(engine.removeAppItem({record}), 1900);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(trash() + "/com.edit.Editor")) << "removed at once, not moved to the Trash";
    EXPECT_TRUE(QFileInfo::exists(bundle)) << "the bundle itself is the Trash's business";
}

TEST_F(TrashWatcherEngineTest, LoginItemsFileIsRewrittenOnlyWhenAnEntryGoes)
{
    const QString bundle = trashBundle("Clock", "com.clock.Clock", "Clock");
    const QString other = UninstallerTestHome::makeBundle(UninstallerTestHome::home() + "/Applications/Keep.app", "com.keep.Keep");
    ASSERT_TRUE(LoginItemStore::shared().add("Keep", other));
    const QString file = LoginItemStore::defaultFilePath();
    const QByteArray before = TestFiles::read(file);
    const AppItemPtr clock = UninstallApp::commonAppitem(bundle);
    // Having no entry to remove still counts as success, and the file must stay the same byte for
    // byte.
    EXPECT_TRUE(UninstallApp::removeItem2(clock));
    EXPECT_EQ(TestFiles::read(file), before) << "no entry of the name: not rewritten";

    ASSERT_TRUE(LoginItemStore::shared().add("Clock", bundle));
    const AppItemPtr record = engine.scanFileWithApp(bundle);
    ASSERT_TRUE(record);
    EXPECT_EQ(engine.removeAppItem({record}), 10000);
    QStringList left;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        left.append(entry.name);
    EXPECT_EQ(left, QStringList{"Keep"});
}

TEST_F(TrashWatcherEngineTest, OlderSystemsEditTheLoginWindowListByProgramName)
{
    // The stored version steers the engine to the login window's property list instead of the
    // login item store.
    UserDefaults::standard().setValue(SystemVersion::DefaultsKey, QStringLiteral("10.7"));
    const AppItemPtr record = UninstallApp::commonAppitem(trashBundle("Clock", "com.clock.Clock"));
    const QString file = SearchApplications::loginWindowPlistPath();
    const QVariantMap list{{"AutoLaunchedApplicationDictionary",
        QVariantList{QVariantMap{{"Path", "/Applications/Clock.app"}}, QVariantMap{{"Path", "/Applications/Keep.app"}}}}};
    ASSERT_TRUE(PlistCodec::writeFile(file, list, false));
    // The listed path is in /Applications while the bundle lies in the Trash, so the entry can be
    // found by its program name but not by its full path.
    EXPECT_TRUE(UninstallApp::removeItem2(record));
    EXPECT_EQ(PlistCodec::fromFile(file).toMap().value("AutoLaunchedApplicationDictionary").toList(),
        (QVariantList{QVariantMap{{"Path", "/Applications/Keep.app"}}}));
}

TEST_F(TrashWatcherEngineTest, TheDockLosesOnlyTheMatchingEntryAsItIsNow)
{
    const QString bundle = trashBundle("Clock", "com.clock.Clock", "Clock");
    const QString dockFile = SearchApplications::dockPlistPath();
    ASSERT_TRUE(PlistCodec::writeFile(
        dockFile, QVariantMap{{"persistent-apps", QVariantList{dockTile("com.clock.Clock"), dockTile("com.a.first")}}}, true));
    engine.initData();
    const AppItemPtr record = engine.scanFileWithApp(bundle);
    ASSERT_TRUE(record);
    // The user adds an application to the Dock meanwhile.
    ASSERT_TRUE(PlistCodec::writeFile(dockFile,
        QVariantMap{{"persistent-apps", QVariantList{dockTile("com.clock.Clock"), dockTile("com.a.first"), dockTile("com.b.late")}},
            {"tilesize", 48}},
        true));
    // The removal must work on the file as it is now, not write back the list known at scan time,
    // or the late tile and the tilesize key would be lost.
    EXPECT_EQ(engine.removeAppItem({record}), 10000);
    const QVariantMap dock = PlistCodec::fromFile(dockFile).toMap();
    EXPECT_EQ(dock.value("persistent-apps").toList(), (QVariantList{dockTile("com.a.first"), dockTile("com.b.late")}));
    EXPECT_EQ(dock.value("tilesize").toLongLong(), 48);
    // The engine's own copy loses the removed tile but does not pick up com.b.late, which was
    // added after the copy was read.
    EXPECT_EQ(engine.dockApps(), (QVariantList{dockTile("com.a.first")}));

    // A Dock file that is no dictionary any more: the row stays out of the report.
    ASSERT_TRUE(PlistCodec::writeFile(dockFile, QVariantList{dockTile("com.clock.Clock")}, false));
    EXPECT_EQ(engine.removeAppItem({record}), 0);
}
