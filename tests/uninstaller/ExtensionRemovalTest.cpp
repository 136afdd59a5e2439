/*
 * Checks what the extensions instance of the uninstaller engine removes, keeps and reports for
 * browser extensions, widgets and plug-ins. The fixture lays out add-ons in a temporary home. A
 * typical test writes Chrome's JSON, runs a search, checks items or single rows, calls
 * createExtensionCleanData() and then cleanExtension(). That order matters: the search fills the
 * lists, checks are made on listed items, and the clean works on the lines built from them.
 * Results are read back from the disk, the JSON files, the engine's lists and the user defaults.
 */
#include <QJsonArray>

#include "ExtensionTestHome.h"
#include "platform/FileRemover.h"

using namespace ExtensionTestHome;
using UninstallerTestHome::home;
using UninstallerTestHome::systemRoot;

namespace {
// Refuses both ways of getting rid of a file, so a clean run with it has to take the path for rows
// that could not be removed. The files themselves stay untouched.
class FailingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
    bool moveToTrash(const QString &, QString *) override { return false; }
};

// Compares whole path strings and gives null when no row matches. Tests that use the result
// directly rely on the search having found that leftover; one test uses the null to show a row is
// gone.
SubAppFileObjPtr extensionRemovalRowAt(const AppItemPtr &item, const QString &path)
{
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->path() == path)
            return row;
    }
    return nullptr;
}

// Text that does not parse gives an empty object, so a damaged file shows up as a failed
// comparison.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(TestFiles::read(path)).object();
}

// Keeps order and repeats, because the tests compare both: a host listed twice must come out as
// two equal pids.
QList<qint64> pidsOf(const QList<RunningApplication> &apps)
{
    QList<qint64> pids;
    for (const RunningApplication &app : apps)
        pids.append(app.pid);
    return pids;
}

RunningApplication running(qint64 pid, const QString &identifier)
{
    RunningApplication app;
    app.pid = pid;
    // The part after the last dot, so "com.google.Chrome" gives "Chrome".
    app.name = identifier.section('.', -1);
    app.bundleIdentifier = identifier;
    return app;
}
} // namespace

// Home with two Chrome extensions on disk, a Safari archive, two widgets and a plug-in. Chrome's
// settings are only prepared here; each test that needs them writes them, since the file that
// holds them is part of what is tested.
class ExtensionRemoval : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        extensionsFolder = chromeProfile() + "/Extensions";
        TestFiles::write(extensionsFolder + "/aaaa/1/main.js", QByteArray(100, 'a'));
        TestFiles::write(extensionsFolder + "/bbbb/1/main.js", QByteArray(100, 'b'));
        // Named after Beta and lying outside its extension folder, so the search attaches it to
        // Beta as a leftover row that can be checked on its own.
        betaCache = home() + "/Library/Caches/Beta_data";
        TestFiles::write(betaCache, QByteArray(50, 'c'));
        // "zzzz" has an entry but no folder. It shows that an edit leaves foreign entries alone.
        settings = QJsonObject{{"aaaa", chromeEntry("Alpha")}, {"bbbb", chromeEntry("Beta")}, {"zzzz", chromeEntry("Not on disk")}};
        TestFiles::write(SearchApplications::safariExtensionsFolder() + "/Blocker.safariextz", QByteArray(70, 's'));
        // Both widgets carry the same identifier on purpose: one running host then serves two
        // items.
        bundle(home() + "/Library/Widgets/One.wdgt", "com.example.host");
        bundle(home() + "/Library/Widgets/Two.wdgt", "com.example.host");
        bundle(home() + "/Library/Internet Plug-Ins/Viewer.plugin", "com.example.viewer");
    }

    void TearDown() override
    {
        // The remover set by a test is a local of that test and is already destroyed here, so the
        // pointer must be cleared before anything else uses it.
        FileRemover::setInstance(nullptr);
        Fixture::TearDown();
    }

    // Reads the current list at each call, so it needs a finished search and gives null once a
    // clean has dropped the item.
    AppItemPtr chrome(const QString &name) const
    {
        for (const AppItemPtr &item : extensions->allChromeExtensions()) {
            if (item->name() == name)
                return item;
        }
        return nullptr;
    }

    QString extensionsFolder;
    QString betaCache;
    // Extension id to entry. Kept so that a test can build the expected document from the same
    // data it wrote.
    QJsonObject settings;
};

// Widens the selection step by step against the same four running applications. Firefox is running
// too but nothing of its kind is checked, so pid 4 must stay out throughout.
TEST_F(ExtensionRemoval, QuitListNamesBrowsersOfCheckedKindsAndHostsOfCheckedWidgets)
{
    writeJson(chromeProfile() + "/Preferences", chromeDocument(settings));
    extensions->searchApplicationsOther();
    ASSERT_EQ(extensions->allWidgets().size(), 2);
    const QList<RunningApplication> apps = {
        running(1, "com.apple.Safari"), running(2, "com.google.Chrome"), running(3, "com.example.host"), running(4, "org.mozilla.firefox")};

    EXPECT_TRUE(extensions->needColseAppsForExtension(apps).isEmpty());
    extensions->allSafariExtensions().first()->setItemEnable(true);
    EXPECT_EQ(pidsOf(extensions->needColseAppsForExtension(apps)), (QList<qint64>{1}));
    for (const AppItemPtr &widget : extensions->allWidgets())
        widget->setItemEnable(true);
    // Pid 3 comes twice, once for each checked widget of that host; the list is not reduced to
    // distinct applications.
    EXPECT_EQ(pidsOf(extensions->needColseAppsForExtension(apps)), (QList<qint64>{1, 3, 3}));
    chrome("Alpha")->setItemEnable(true);
    // Chrome was checked last yet stands second, so the order does not follow the order of
    // checking.
    EXPECT_EQ(pidsOf(extensions->needColseAppsForExtension(apps)), (QList<qint64>{1, 2, 3, 3}));
}

TEST_F(ExtensionRemoval, CleanLinesFollowKindOrderWithTheModuleOnTheFirstOfEachKind)
{
    writeJson(chromeProfile() + "/Preferences", chromeDocument(settings));
    extensions->searchApplicationsOther();
    extensions->allSafariExtensions().first()->setItemEnable(true);
    extensions->allPlugins().first()->setItemEnable(true);
    for (const AppItemPtr &widget : extensions->allWidgets())
        widget->setItemEnable(true);
    chrome("Beta")->setItemEnable(true);
    extensions->createExtensionCleanData();

    QStringList expected;
    QList<int> firsts;
    for (const AppItemList &kind :
        {extensions->allWidgets(), extensions->allPlugins(), extensions->allSafariExtensions(), AppItemList{chrome("Beta")}}) {
        // The number of rows gathered so far is the index of the next kind's first line. If the
        // widgets had two rows in all, the plug-ins would start at 2.
        firsts.append(expected.size());
        for (const AppItemPtr &item : kind) {
            for (const SubAppFileObjPtr &row : item->fileDatas())
                expected.append(row->path());
        }
    }
    const CleanDataList lines = extensions->unClceanData();
    QStringList paths;
    for (int i = 0; i < lines.size(); ++i) {
        paths.append(lines[i]->path());
        const bool first = firsts.contains(i);
        EXPECT_EQ(lines[i]->moduleIcon(), first ? "extensionclean_normal" : "") << i;
        EXPECT_EQ(lines[i]->moduleName().isEmpty(), !first) << i;
        EXPECT_FALSE(lines[i]->finish());
    }
    EXPECT_EQ(paths, expected);
    // The expected paths come from the items' own rows, so a leftover the search missed would be
    // absent from both sides. This asks for it by name.
    EXPECT_TRUE(paths.contains(betaCache));

    const AppItemList chosen = extensions->cleanExtensionData();
    // Two widgets, a plug-in, a Safari extension and Beta. Here the plug-in comes first, unlike in
    // the lines above, which start with the widgets.
    ASSERT_EQ(chosen.size(), 5);
    EXPECT_EQ(chosen.first(), extensions->allPlugins().first());
    EXPECT_EQ(chosen.last(), chrome("Beta"));
}

// Alpha is checked as a whole, Beta only by its cache row. Both lose files, but just Alpha's entry
// may leave the settings.
TEST_F(ExtensionRemoval, ChromeEditTakesOutOnlyExtensionsWhoseOwnFolderIsChecked)
{
    const QString preferences = chromeProfile() + "/Preferences";
    writeJson(preferences, chromeDocument(settings));
    extensions->searchApplicationsOther();
    chrome("Alpha")->setItemEnable(true);
    extensionRemovalRowAt(chrome("Beta"), betaCache)->setIsCheck(true);
    extensions->createExtensionCleanData();
    const CleanResultPtr result = extensions->cleanExtension();

    QJsonObject expected = chromeDocument(settings);
    // toObject() returns a copy, so the changed table has to be put back into its parent at each
    // level.
    QJsonObject table = expected["extensions"].toObject();
    QJsonObject left = settings;
    left.remove("aaaa");
    table["settings"] = left;
    expected["extensions"] = table;
    EXPECT_EQ(readJson(preferences), expected);
    // This is 2^53 + 1, which a double cannot hold: a rewrite through doubles would store
    // 9007199254740992. The raw text is searched so that no parser can hide the change.
    EXPECT_TRUE(TestFiles::read(preferences).contains("9007199254740993"));
    EXPECT_FALSE(QFileInfo::exists(extensionsFolder + "/aaaa"));
    EXPECT_TRUE(QFileInfo::exists(extensionsFolder + "/bbbb"));
    EXPECT_FALSE(QFileInfo::exists(betaCache));
    // Alpha's folder and Beta's cache.
    EXPECT_EQ(result->fileCount(), 2);
    for (const CleanDataPtr &line : extensions->unClceanData())
        EXPECT_TRUE(line->finish());
    // Alpha went as a whole; Beta stays without its removed row.
    ASSERT_EQ(extensions->allChromeExtensions().size(), 1);
    // With one item left, "Not on disk" is not listed either, although its entry stays in the
    // settings.
    EXPECT_EQ(extensions->allChromeExtensions().first()->name(), "Beta");
    EXPECT_FALSE(extensionRemovalRowAt(chrome("Beta"), betaCache));
}

TEST_F(ExtensionRemoval, LeftoverOnlySelectionLeavesChromesFileByteForByte)
{
    const QString preferences = chromeProfile() + "/Preferences";
    writeJson(preferences, chromeDocument(settings));
    // Taken before the search, so a write by the search itself would show as well.
    const QByteArray before = TestFiles::read(preferences);
    extensions->searchChromExtension();
    extensionRemovalRowAt(chrome("Beta"), betaCache)->setIsCheck(true);
    extensions->createExtensionCleanData();
    extensions->cleanExtension();
    EXPECT_EQ(TestFiles::read(preferences), before);
    EXPECT_FALSE(QFileInfo::exists(betaCache));
}

// The table can sit in either of two files. Preferences exists here without one, and must keep its
// exact text while the entry is taken out of the other file.
TEST_F(ExtensionRemoval, TableOnlyInSecurePreferencesIsEditedThere)
{
    const QString preferences = chromeProfile() + "/Preferences";
    const QString secure = chromeProfile() + "/Secure Preferences";
    TestFiles::write(preferences, R"({"profile":{"name":"Person 1"}})");
    writeJson(secure, chromeDocument(settings));
    extensions->searchChromExtension();
    // Guards the use below and shows that the search read the table from Secure Preferences.
    ASSERT_TRUE(chrome("Alpha"));
    chrome("Alpha")->setItemEnable(true);
    extensions->createExtensionCleanData();
    extensions->cleanExtension();
    EXPECT_EQ(TestFiles::read(preferences), R"({"profile":{"name":"Person 1"}})");
    const QJsonObject table = readJson(secure)["extensions"].toObject()["settings"].toObject();
    EXPECT_FALSE(table.contains("aaaa"));
    EXPECT_TRUE(table.contains("bbbb"));
}

TEST_F(ExtensionRemoval, ItemLeavesItsListOnlyWhenEveryRowWasChecked)
{
    const QString twoCache = home() + "/Library/Caches/Two_cache";
    TestFiles::write(twoCache, "c");
    extensions->searchApplicationsOther();
    ASSERT_EQ(extensions->allWidgets().size(), 2);
    // Sorts the two out by name, so the test does not depend on the order in which the search
    // lists them.
    const bool oneFirst = extensions->allWidgets().first()->name() == "One";
    const AppItemPtr one = extensions->allWidgets().at(oneFirst ? 0 : 1);
    const AppItemPtr two = extensions->allWidgets().at(oneFirst ? 1 : 0);
    one->setItemEnable(true);
    two->setItemEnable(true);
    // Checked as a whole, then its own row unchecked again.
    ASSERT_TRUE(extensionRemovalRowAt(two, twoCache));
    // Must follow setItemEnable(true), which checks every row and would undo this.
    extensionRemovalRowAt(two, two->path())->setIsCheck(false);
    extensions->createExtensionCleanData();
    extensions->cleanExtension();
    // The list still holds the same item object, not a new one for the same path.
    EXPECT_EQ(extensions->allWidgets(), AppItemList{two});
    EXPECT_FALSE(QFileInfo::exists(one->path()));
    EXPECT_TRUE(QFileInfo::exists(two->path()));
    EXPECT_FALSE(QFileInfo::exists(twoCache));
}

TEST_F(ExtensionRemoval, UnremovableRowIsKeptUnderTheExtensionsKey)
{
    extensions->searchPlugIns();
    const AppItemPtr viewer = extensions->allPlugins().first();
    viewer->setItemEnable(true);
    extensions->createExtensionCleanData();
    FailingRemover failing;
    // Installed after the lines are built, so just the removal itself runs into it.
    FileRemover::setInstance(&failing);
    const CleanResultPtr result = extensions->cleanExtension();
    // Counts what was removed, while the lines below still end as finished: finish() tells that a
    // line was dealt with, not that its file is gone.
    EXPECT_EQ(result->fileCount(), 0);
    for (const CleanDataPtr &line : extensions->unClceanData())
        EXPECT_TRUE(line->finish());
    // SAVEPATH2 is the key the fixture hands to the extensions instance. Each saved entry is a map
    // with the path of a row that stayed.
    QStringList saved;
    for (const QVariant &entry : UserDefaults::standard().arrayForKey("SAVEPATH2"))
        saved.append(entry.toMap().value("path").toString());
    EXPECT_TRUE(saved.contains(viewer->path()));
    EXPECT_TRUE(QFileInfo::exists(viewer->path()));
}
