/*
 * Runs whole searches and removals in a test home folder and compares both the offered rows and
 * the disk with one table of expectations. Each table row goes through the trash watcher and
 * through the uninstaller. The watcher has to be initialised before the bundle is thrown away, or
 * there would be nothing new for it to find; the uninstaller gets a dropped bundle, prepares its
 * lines and then cleans. The folders, the removal setting and the record of the uninstaller's own
 * trash moves are shared state, so they are reset between cases. Two further tests cover login
 * items with dotted names and bundles the uninstaller itself has trashed.
 */
#include <QFileInfo>

#include "TrashWatcherHome.h"
#include "platform/LoginItemStore.h"
#include "uninstaller/OwnTrashMoves.h"

using namespace TrashWatcherHome;

// Pairs of a trashed (or uninstalled) application and one that stays
// installed: the watcher and the uninstaller offer and remove only what is
// the first one's, never the installed one's settings.
namespace {

// The name carries no ".app"; install() appends it when it builds the path.
struct App
{
    QString name;
    QString bundleID;
    QString executable;
};

// Files for both lists are created before each run. Afterwards everything in own must be gone and
// everything in others must still exist; an empty own means that no leftovers may be offered.
struct PairCase
{
    const char *title;
    App gone;
    // Installed under /Applications; an empty name: none.
    App installed;
    // Library-relative paths that are the gone application's...
    QStringList own;
    // ... and those of the installed one (or shared with it).
    QStringList others;
};

const QList<PairCase> &pairCases()
{
    // In the first case even the executable is called "firefox" in both applications, so only the
    // full identifier tells them apart. In the third the paths are shared with an installed copy,
    // which leaves the trashed one with nothing of its own. In the last no other application is
    // installed, yet "com.acme.Barber" must survive, because "com.acme.Bar" is followed by a
    // letter there and not by a dot.
    static const QList<PairCase> cases = {
        {"a longer identifier of another application", {"Firefox", "org.mozilla.firefox", "firefox"},
            {"Firefox Developer Edition", "org.mozilla.firefoxdeveloperedition", "firefox"},
            {"Preferences/org.mozilla.firefox.plist", "Saved Application State/org.mozilla.firefox.savedState",
                "Caches/org.mozilla.firefox"},
            {"Preferences/org.mozilla.firefoxdeveloperedition.plist", "Caches/org.mozilla.firefoxdeveloperedition",
                "Saved Application State/org.mozilla.firefoxdeveloperedition.savedState"}},
        {"a dotted identifier and a longer name of another application", {"Foo", "com.acme.Foo", "Foo"},
            {"Foo Pro", "com.acme.Foo.Pro", "FooPro"},
            {"Preferences/com.acme.Foo.plist", "Application Support/Foo", "Caches/com.acme.Foo.helper"},
            {"Preferences/com.acme.Foo.Pro.plist", "Caches/com.acme.Foo.Pro", "Application Support/Foo Pro"}},
        {"the same identifier still installed", {"Foo", "com.acme.Foo", "Foo"}, {"Foo", "com.acme.Foo", "Foo"}, {},
            {"Preferences/com.acme.Foo.plist", "Application Support/Foo", "Caches/com.acme.Foo"}},
        {"no other application: everything is the gone one's", {"Bar", "com.acme.Bar", "Bar"}, {},
            {"Preferences/com.acme.Bar.plist", "Application Support/Bar", "Caches/com.acme.Bar"},
            {"Preferences/com.acme.Barber.plist", "Caches/com.acme.Barber"}},
    };
    return cases;
}

QString libraryPath(const QString &relative)
{
    return library(relative);
}

// Property lists become plain files and every other path a folder with one file in it:
// "Caches/com.acme.Foo" is written as "Caches/com.acme.Foo/data". Removal is thus tried on folders
// with content.
void writeFiles(const PairCase &c)
{
    for (const QString &relative : c.own + c.others)
        TestFiles::write(libraryPath(relative) + (relative.endsWith(".plist") ? "" : "/data"), QByteArray(300, 'x'));
}

// Reduces rows to the form used in the table: relative to the Library and sorted, so the order of
// the search does not matter. Login items drop out by their type, and a bundle outside the Library
// by its path.
QStringList libraryRows(const SubAppFileObjList &rows)
{
    QStringList out;
    const QString prefix = library("");
    for (const SubAppFileObjPtr &row : rows) {
        if (row->type() == SubAppFileObj::File && row->path().startsWith(prefix))
            out.append(row->path().mid(prefix.size()));
    }
    out.sort();
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class OtherApplicationsLeftoversTest : public Fixture
{
protected:
    // The record of own trash moves is one shared object that outlives a test; entries from an
    // earlier one could keep the watcher from offering a bundle with the same path.
    void SetUp() override
    {
        Fixture::SetUp();
        OwnTrashMoves::shared().clear();
        QDir().mkpath(library("Saved Application State"));
    }
    // The setting and the shared record are cleared on the way out too, so that immediate removal
    // does not leak into a later test.
    void TearDown() override
    {
        UserDefaults::standard().removeObjectForKey("REMOVE_IMMEDIATE4");
        OwnTrashMoves::shared().clear();
        Fixture::TearDown();
    }

    void install(const PairCase &c)
    {
        if (!c.installed.name.isEmpty())
            UninstallerTestHome::makeBundle(UninstallerTestHome::systemRoot() + "/Applications/" + c.installed.name + ".app",
                c.installed.bundleID, c.installed.executable);
    }

    void expectOthersKept(const PairCase &c)
    {
        for (const QString &relative : c.others)
            EXPECT_TRUE(QFileInfo::exists(libraryPath(relative))) << c.title << ": " << relative.toStdString();
    }
};
} // namespace

TEST_F(OtherApplicationsLeftoversTest, TheWatcherOffersAndRemovesOnlyTheTrashedApplicationsOwn)
{
    for (const PairCase &c : pairCases()) {
        SCOPED_TRACE(c.title);
        // A new watcher for each case, so nothing it learned about the previous pair affects this
        // one.
        UninstallApp watcher;
        watcher.initData();
        install(c);
        writeFiles(c);
        throwIntoTrash(c.gone.name, c.gone.bundleID, c.gone.executable);
        ASSERT_TRUE(watcher.chechNewApp());
        // Comes after install(), so that the application that stays is on disk when installed
        // applications are gathered for comparison.
        watcher.searchAllCompareAppInfos();
        const AppItemList records = watcher.scanTrashApps();
        if (c.own.isEmpty()) {
            EXPECT_TRUE(records.isEmpty()) << "nothing is offered while the identifier is installed";
        } else {
            ASSERT_EQ(records.size(), 1);
            EXPECT_EQ(libraryRows(records.first()->fileDatas()), sorted(c.own));
        }
        // Also called with the empty list of the third case, where it must leave every file alone.
        watcher.removeAppItem(records);
        expectOthersKept(c);
        for (const QString &relative : c.own)
            EXPECT_FALSE(QFileInfo::exists(libraryPath(relative))) << relative.toStdString();

        // The Trash is emptied along with the rest, since a bundle left there would still be
        // around in the next round. SetUp() then builds the folders again.
        QDir(UninstallerTestHome::home() + "/Library").removeRecursively();
        QDir(UninstallerTestHome::systemRoot() + "/Applications").removeRecursively();
        QDir(trash()).removeRecursively();
        SetUp();
    }
}

TEST_F(OtherApplicationsLeftoversTest, TheUninstallerOffersAndRemovesOnlyTheChosenApplicationsOwn)
{
    for (const PairCase &c : pairCases()) {
        SCOPED_TRACE(c.title);
        install(c);
        writeFiles(c);
        // A second copy outside the catalog's folders, dropped on the uninstaller.
        const QString bundle = UninstallerTestHome::makeBundle(
            UninstallerTestHome::home() + "/Downloads/" + c.gone.name + ".app", c.gone.bundleID, c.gone.executable);
        const auto search = engine();
        search->setSignalMode(true);
        search->searchApplications({bundle});
        const AppItemList apps = search->allApplicationsForUninstall();
        ASSERT_EQ(apps.size(), 1);
        const SubAppFileObjList rows = apps.first()->fileDatas();
        // The bundle lies in Downloads, outside the Library, and so is not part of this
        // comparison. In the third case it is the only row.
        EXPECT_EQ(libraryRows(rows), sorted(c.own));
        EXPECT_TRUE(rows.first()->isCheck());
        EXPECT_EQ(rows.first()->path(), bundle) << "the bundle itself is always offered";

        // Removes at once instead of through the Trash. TearDown() at the end of the round takes
        // the setting back.
        UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", true);
        search->createCleanData();
        search->cleanApps();
        expectOthersKept(c);
        EXPECT_FALSE(QFileInfo::exists(bundle));
        for (const QString &relative : c.own)
            EXPECT_FALSE(QFileInfo::exists(libraryPath(relative))) << relative.toStdString();

        QDir(UninstallerTestHome::home() + "/Library").removeRecursively();
        QDir(UninstallerTestHome::systemRoot() + "/Applications").removeRecursively();
        TearDown();
        SetUp();
    }
}

TEST_F(OtherApplicationsLeftoversTest, ADottedNameKeepsItsWholeNameForTheLoginItem)
{
    // The installed application is called just what "draw.io" would become if ".io" were cut off
    // as an extension. It has no identifier that could tell the two apart.
    const QString other = UninstallerTestHome::makeBundle(UninstallerTestHome::home() + "/Applications/draw.app", "", "draw");
    UninstallApp watcher;
    watcher.initData();
    const QString trashed = throwIntoTrash("draw.io", "com.jgraph.drawio", "draw.io");
    ASSERT_TRUE(LoginItemStore::shared().add("draw.io", trashed));
    ASSERT_TRUE(LoginItemStore::shared().add("draw", other));
    ASSERT_TRUE(watcher.chechNewApp());
    watcher.searchAllCompareAppInfos();
    const AppItemList records = watcher.scanTrashApps();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first()->name(), "draw.io");
    // If the name were shortened to "draw" here, the removal below would take the login item of
    // the other application.
    EXPECT_EQ(records.first()->nameWithoutExtension(), "draw.io");
    // A login item has no file of its own, so its row carries a descriptive text in place of a
    // path.
    EXPECT_EQ(rowPaths(records.first()->fileDatas()), QStringList{"draw.io Login Item"});
    watcher.removeAppItem(records);
    QStringList left;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        left.append(entry.name);
    EXPECT_EQ(left, QStringList{"draw"});
}

TEST_F(OtherApplicationsLeftoversTest, TheWatcherLeavesAloneWhatTheUninstallerJustTrashed)
{
    UninstallApp watcher;
    watcher.initData();
    const QString bundle
        = UninstallerTestHome::makeBundle(UninstallerTestHome::systemRoot() + "/Applications/Tool.app", "com.acme.Tool", "Tool");
    const QString kept = libraryPath("Application Support/Tool");
    const QString prefs = libraryPath("Preferences/com.acme.Tool.plist");
    TestFiles::write(kept + "/data", QByteArray(500, 'k'));
    TestFiles::write(prefs, QByteArray(100, 'p'));

    const auto search = engine();
    search->setSignalMode(true);
    search->searchApplications({bundle});
    const AppItemPtr item = search->allApplicationsForUninstall().value(0);
    ASSERT_TRUE(item);
    // The user keeps the support folder and moves the rest to the Trash.
    for (const SubAppFileObjPtr &row : item->fileDatas())
        row->setIsCheck(row->path() != kept);
    search->createCleanData();
    search->cleanApps();
    // Without this the test would prove nothing: the watcher could find no application simply
    // because none had reached the Trash.
    ASSERT_TRUE(QFileInfo::exists(trash() + "/Tool.app"));
    ASSERT_FALSE(QFileInfo::exists(prefs));

    // The watcher does notice the new bundle. It is the scan that drops it, because otherwise the
    // support folder the user chose to keep would be offered again.
    ASSERT_TRUE(watcher.chechNewApp());
    watcher.searchAllCompareAppInfos();
    EXPECT_TRUE(watcher.scanTrashApps().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(kept));

    // The same bundle thrown away by hand is the watcher's to offer.
    const QString byHand = throwIntoTrash("Other", "com.acme.Other", "Other");
    TestFiles::write(libraryPath("Preferences/com.acme.Other.plist"), "o");
    ASSERT_TRUE(watcher.chechNewApp());
    const AppItemList records = watcher.scanTrashApps();
    // Tool.app is still in the Trash at this point, so a single record also shows that it remains
    // excluded while a new bundle is offered.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first()->path(), byHand);
}
