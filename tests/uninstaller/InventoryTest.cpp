/*
 * Checks how the uninstaller engine finds applications and installers, and which of them it lists.
 * Search tests build bundles in a temporary system root and home, run searchApplications() and
 * compare the listed paths, mostly in order. With signal mode off the search covers whole folders
 * and is waited for through done(); with it on, the given paths are taken one by one and the
 * search has ended when the call returns. Further tests cover stopping and waiting, the saved list
 * of rows that could not be removed, the folder cap of the catalog walk and the installer scan.
 */
#include <QFileInfo>
#include <QObject>
#include <QThread>

#include "UninstallerTestHome.h"
#include "platform/AliasFile.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "public/CommonFunction.h"
#include "uninstaller/ApplicationCatalog.h"

using namespace UninstallerTestHome;

namespace {
// Keeps the list's order, so comparing the result with a literal list also checks the sorting.
QStringList paths(const AppItemList &items)
{
    QStringList out;
    for (const AppItemPtr &item : items)
        out.append(item->path());
    return out;
}

// With both filters on, a plain search of the system root and the home leaves Beta and Gamma. The
// other bundles each stand for one reason to be left out.
class InventoryTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        beta = makeBundle(systemRoot() + "/Applications/Beta.app", "com.vendor.beta", "beta", 3000);
        // The system application that IgnoreSystemApp has to drop. It comes back in the fallback
        // walk, which does not filter.
        system = makeBundle(systemRoot() + "/Applications/alpha.app", "com.apple.alpha", "alpha");
        // Lies one folder below Applications, so finding it takes a walk into sub-folders.
        gamma = makeBundle(home() + "/Applications/Tools/Gamma.app", "com.g.gamma", "gamma", 5000);
        ignored = makeBundle(home() + "/Applications/Ignored.app", "com.i.ignored", "ignored");
        // Never listed: a bundle inside a bundle, one in a hidden folder,
        // a link to a bundle, a folder named ".app" without Info.plist.
        makeBundle(beta + "/Contents/Helpers/Inner.app", "com.vendor.inner");
        makeBundle(home() + "/Applications/.hidden/Hidden.app", "com.h.hidden");
        QFile::link(gamma, home() + "/Applications/Linked.app");
        makeBundle(home() + "/Applications/NoInfo.app", "", "", 10, false);
        // Both settings are stored before a test makes its engine, so they hold from the first
        // search on.
        UserDefaults::standard().setValue("UninstallerIgnoreList", QStringList{ignored});
        UserDefaults::standard().setBool("IgnoreSystemApp", true);
    }

    QString beta, system, gamma, ignored;
};
} // namespace

// The list comes first and the sizes follow. The notification is the signal that sizes are in, and
// it must arrive on the main thread with done() already true.
TEST_F(InventoryTest, CatalogAppliesIgnoreListAndSystemFilterThenSizesOnMainThread)
{
    auto search = engine();
    QObject observer;
    AppItemList announced;
    bool onMain = false;
    bool doneFirst = false;
    // Notes the thread and done() inside the callback, since both have to hold at the moment of
    // delivery and not just later.
    NotificationCenter::defaultCenter().addObserver(&observer, SearchApplications::sizeUpdateNotification(), [&](const Notification &n) {
        onMain = Dispatch::isMainThread();
        doneFirst = search->done();
        announced = n.object.value<AppItemList>();
    });
    search->setSignalMode(false);
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    // Waits for the announced list and not for done(), which is true before the sizes are known.
    ASSERT_TRUE(waitFor([&] { return !announced.isEmpty(); }));
    const AppItemList list = search->allApplications();
    EXPECT_EQ(paths(list), (QStringList{beta, gamma}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(doneFirst);
    EXPECT_EQ(paths(announced), paths(list));
    for (const AppItemPtr &item : list) {
        // No longer loading and a size equal to the folder's own measure: the two together show
        // that the value is final.
        EXPECT_FALSE(item->isSizeLoading());
        EXPECT_EQ(item->size(), CommonFunction::directorySize(item->path()));
        EXPECT_GT(item->size(), 0);
        EXPECT_EQ(item->image(), item->path());
        EXPECT_EQ(item->isSelected(), AppItem::None);
        EXPECT_FALSE(item->hasFileDatas());
    }
    // name() keeps the ".app" ending. executableString() below has the bundle's "Beta", not the
    // lower-case "beta" given to makeBundle().
    EXPECT_EQ(list[0]->name(), "Beta.app");
    EXPECT_EQ(list[0]->bundleID(), "com.vendor.beta");
    EXPECT_EQ(list[0]->executableString(), "Beta");
    // After a search of whole folders both lists hold the same applications.
    EXPECT_EQ(paths(search->allApplicationsForUninstall()), paths(list));
}

// This instance skips the ignore list but still applies the system filter: Ignored is listed and
// alpha.app is not.
TEST_F(InventoryTest, AdwareInstanceKeepsIgnoredPathsWithoutIconsOrSizes)
{
    auto search = engine(true);
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    const AppItemList list = search->allApplications();
    EXPECT_EQ(paths(list), (QStringList{beta, gamma, ignored}));
    for (const AppItemPtr &item : list) {
        EXPECT_TRUE(item->image().isEmpty());
        // Zero together with isSizeLoading() false means that no measuring was started, not that
        // it is still under way.
        EXPECT_EQ(item->size(), 0);
        EXPECT_FALSE(item->isSizeLoading());
    }
}

// The ignore list takes Beta, Gamma and Ignored and the system filter takes alpha.app, so the
// filtered list is empty and the engine walks again in a simpler way.
TEST_F(InventoryTest, FallbackWalkWhenNothingIsLeftAfterFiltering)
{
    // Replaces the list stored by SetUp(), which named just one bundle.
    UserDefaults::standard().setValue("UninstallerIgnoreList", QStringList{beta, gamma, ignored});
    // In the fallback only: a bundle without Info.plist, one in a sub-folder.
    const QString bare = makeBundle(systemRoot() + "/Applications/Bare.app", "", "", 10, false);
    const QString deep = makeBundle(systemRoot() + "/Applications/Suite/Deep.app", "com.apple.deep");
    // The fallback passes over hidden folders and links too, so neither this bundle nor the link
    // below may appear.
    makeBundle(systemRoot() + "/Applications/.hidden/Hidden.app", "com.h.hidden");
    QFile::link(gamma, systemRoot() + "/Applications/Link.app");
    auto search = engine();
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    QStringList found = paths(search->allApplications());
    // Both sides are sorted because the order of this walk is not what is tested.
    found.sort();
    // Everything expected lies in the system root's Applications. Gamma and Ignored are in the
    // home and stay out although the home was a scope.
    QStringList expected = {bare, beta, system, deep};
    expected.sort();
    // The walk applies neither the ignore list nor the system filter.
    EXPECT_EQ(found, expected) << found.join(",").toStdString();
    for (const AppItemPtr &item : search->allApplications())
        EXPECT_EQ(item->isSelected(), AppItem::None);
    // Sizes come after done() here as well, so they are waited for on their own.
    EXPECT_TRUE(waitFor([&] {
        const AppItemList list = search->allApplications();
        return std::all_of(list.begin(), list.end(), [](const AppItemPtr &i) { return i->size() > 0 && !i->isSizeLoading(); });
    }));
}

// The home as a scope is all of it: a bundle left in Downloads is listed,
// one in the home's Library, its Trash, a hidden folder or behind a link is not.
TEST_F(InventoryTest, TheHomeIsSearchedWholeButForLibraryTrashHiddenFoldersAndLinks)
{
    const QString downloaded = makeBundle(home() + "/Downloads/Fresh.app", "com.f.fresh", "fresh");
    const QString deep = makeBundle(home() + "/Projects/build/out/Made.app", "com.m.made", "made");
    makeBundle(home() + "/Library/Application Support/Helper.app", "com.l.helper");
    makeBundle(home() + "/.Trash/Thrown.app", "com.t.thrown");
    makeBundle(home() + "/.local/share/Hidden.app", "com.h.local");
    // Outside the home, so its bundle can be reached just through the link made below.
    const QString elsewhere = TestEnvironment::root() + "/elsewhere";
    makeBundle(elsewhere + "/Outside.app", "com.o.outside");
    QFile::link(elsewhere, home() + "/Desktop-link");

    auto search = engine();
    // Marks the search as asked for. The next test shows that this also ends an earlier stop.
    search->askSearch();
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    QStringList found = paths(search->allApplications());
    // Ordered by bundle name and not by path: Beta, Fresh, Gamma, Made. By path, Gamma in
    // Applications would come before Fresh in Downloads.
    EXPECT_EQ(found, (QStringList{beta, downloaded, gamma, deep})) << found.join(",").toStdString();
}

// A stop ends the walk of the home; the next asked search runs whole.
TEST_F(InventoryTest, AStoppedHomeSearchListsWhatItHadAndTheNextAskedOneRunsWhole)
{
    const QString downloaded = makeBundle(home() + "/Downloads/Fresh.app", "com.f.fresh", "fresh");
    auto search = engine();
    // Called before the search starts, so the search finds the stop already set and has nothing to
    // list.
    search->stopSearch();
    search->searchApplications({home()});
    // A stopped search still reports done(), so whoever waits for it is released.
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    EXPECT_TRUE(search->allApplications().isEmpty()) << "a stopped search walks neither the home nor the fallback";

    search->askSearch();
    search->searchApplications({home()});
    // done() is already true from the stopped search, so the wait looks at the list itself.
    ASSERT_TRUE(waitFor([&] { return !search->allApplications().isEmpty(); }));
    // The home is the single scope here, so Beta in the system root is missing.
    EXPECT_EQ(paths(search->allApplications()), (QStringList{downloaded, gamma}));
}

// The catalog walk lists at most so many folders: the bundles of the first
// ones are kept.
TEST(ApplicationCatalog, TheWalkEndsAtItsFolderCap)
{
    const QString root = TestEnvironment::home() + "/many";
    const QString top = makeBundle(root + "/Top.app", "com.t.top");
    makeBundle(root + "/a/Below.app", "com.b.below");
    ApplicationCatalog::Bounds bounds;
    // The one folder is used up by the root, which holds Top.app. Below.app would need a second
    // folder, "a", to be listed.
    bounds.maxFolders = 1;
    QStringList found;
    for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications({root}, bounds))
        found.append(entry.path);
    EXPECT_EQ(found, QStringList{top});
    // Zero lifts the limit, so both bundles are found.
    bounds.maxFolders = 0;
    EXPECT_EQ(ApplicationCatalog::findApplications({root}, bounds).size(), 2) << "no cap";
}

// A second search walks again: a bundle added since is listed, and the ones
// listed before keep their items, unchecked.
TEST_F(InventoryTest, SecondAllModeSearchListsBundlesAddedSinceAndUnchecksTheOthers)
{
    auto search = engine();
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    const AppItemList first = search->allApplications();
    ASSERT_FALSE(first.isEmpty());
    // Checked first, so that the second search has something to undo.
    for (const AppItemPtr &item : first)
        item->setItemEnable(true);
    const QString late = makeBundle(systemRoot() + "/Applications/Late.app", "com.l.late");
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    const AppItemList second = search->allApplications();
    EXPECT_EQ(second.size(), first.size() + 1);
    EXPECT_TRUE(paths(second).contains(late));
    for (const AppItemPtr &item : first) {
        // Compares item objects, not paths: the search must reuse the items, since others may
        // still hold pointers to them.
        EXPECT_TRUE(second.contains(item)) << item->path().toStdString();
        EXPECT_EQ(item->isSelected(), AppItem::None);
    }
}

// An application removed and put back at the same place is listed again by
// the next search of the same run.
TEST_F(InventoryTest, ABundlePutBackIsListedByTheNextSearch)
{
    auto search = engine();
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    ASSERT_TRUE(paths(search->allApplications()).contains(beta));

    // The leading dot hides the bundle, so it is not listed at its temporary place in the home.
    const QString aside = home() + "/.aside-Beta.app";
    ASSERT_TRUE(QDir().rename(beta, aside));
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    EXPECT_FALSE(paths(search->allApplications()).contains(beta));

    // Same path as before. The search must not go on leaving out a path because it was gone once.
    ASSERT_TRUE(QDir().rename(aside, beta));
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    EXPECT_TRUE(paths(search->allApplications()).contains(beta));
}

// A new all-mode search after the disk changed: an application whose bundle
// is gone drops out, and the others find their leftovers anew.
TEST_F(InventoryTest, SecondAllModeSearchDropsApplicationsWhoseBundleIsGone)
{
    auto search = engine();
    search->setSignalMode(false);
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    const AppItemList first = search->allApplications();
    AppItemPtr betaItem;
    AppItemPtr gammaItem;
    for (const AppItemPtr &item : first) {
        if (item->path() == beta)
            betaItem = item;
        if (item->path() == gamma)
            gammaItem = item;
    }
    ASSERT_TRUE(betaItem && gammaItem);
    // Gives Gamma leftover rows, so the test can see that the second search throws them away.
    gammaItem->setFileDatas(search->deleteFiles(gammaItem));
    ASSERT_TRUE(gammaItem->hasFileDatas());

    // Beta went to the Trash outside Moravel.
    ASSERT_TRUE(QDir().rename(beta, home() + "/.Trash-Beta.app"));
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));

    const AppItemList second = search->allApplications();
    EXPECT_FALSE(second.contains(betaItem));
    EXPECT_EQ(second.size(), first.size() - 1);
    EXPECT_TRUE(second.contains(gammaItem));
    // The item is kept but its rows are not: they were found before the disk changed and have to
    // be looked up again.
    EXPECT_FALSE(gammaItem->hasFileDatas());
    EXPECT_EQ(search->allApplicationsForUninstall(), second);
}

// Seven paths go in and four applications come out. The repeat is merged, the alias and the
// desktop entry are traced to their bundles, the link stays under its own path, and the stray
// entry and the text file are passed over.
TEST_F(InventoryTest, SingleModeTakesBundlesAliasesLinksAndDesktopEntries)
{
    const QString other = makeBundle(home() + "/Downloads/Other.app", "com.o.other", "other");
    const QString alias = home() + "/Desktop/Other alias";
    QDir().mkpath(home() + "/Desktop");
    ASSERT_TRUE(AliasFile::write(alias, other));
    const QString link = home() + "/Desktop/Gamma link.app";
    ASSERT_TRUE(QFile::link(gamma, link));
    const QString entry = home() + "/.local/share/applications/beta.desktop";
    // The command is quoted and has a "%U" argument; the engine has to get from the program inside
    // the bundle back to the bundle itself.
    TestFiles::write(entry, ("[Desktop Entry]\nName=Beta\nExec=\"" + beta + "/Contents/MacOS/beta\" %U\n").toUtf8());
    const QString stray = home() + "/.local/share/applications/stray.desktop";
    // Runs a program that is in no bundle, so there is nothing to list for it.
    TestFiles::write(stray, "[Desktop Entry]\nExec=/usr/bin/true\n");

    auto search = engine();
    QObject observer;
    QStringList progress;
    // Registered before the search, as the start text is the first thing announced.
    NotificationCenter::defaultCenter().addObserver(&observer, SearchApplications::uninstallProgressNotification(),
        [&](const Notification &n) { progress.append(n.object.toString()); });
    search->setSignalMode(true);
    TestFiles::write(home() + "/notes.txt");
    search->searchApplications({ignored, ignored, alias, link, entry, stray, home() + "/notes.txt"});
    // Checked without waiting: in this mode the search ends within the call.
    ASSERT_TRUE(search->done());
    const AppItemList list = search->allApplicationsForUninstall();
    // Ignored is listed although it stands on the ignore list, because a path given directly is
    // not filtered.
    EXPECT_EQ(paths(list), (QStringList{ignored, other, link, beta}));
    EXPECT_TRUE(search->allApplications().isEmpty());
    // The item is the target bundle and remembers the alias it came from. An item given directly
    // has an empty alias path.
    EXPECT_EQ(list[1]->aliasPath(), alias);
    EXPECT_TRUE(list[0]->aliasPath().isEmpty());
    for (const AppItemPtr &item : list) {
        // Measured before the search ends (a link is not followed), and every row checked.
        if (item->path() != link) {
            EXPECT_GT(item->size(), 0) << item->path().toStdString();
        }
        ASSERT_TRUE(item->hasFileDatas());
        EXPECT_EQ(item->checkStatus(), AppItem::All);
        // The application itself is the first of its rows; leftovers come after it.
        EXPECT_EQ(item->fileDatas().first()->path(), item->path());
    }
    // The announcements may come in after the search has ended. Six are needed: the start text and
    // five paths.
    ASSERT_TRUE(waitFor([&] { return progress.size() >= 6; }));
    // The start text first, then every application path given, repeats included.
    EXPECT_EQ(progress.mid(0, 6), (QStringList{SearchApplications::loadingText(), ignored, ignored, alias, link, entry}));

    search->resetData();
    EXPECT_TRUE(search->allApplicationsForUninstall().isEmpty());
}

TEST_F(InventoryTest, IgnoreDataTakesTheItemOutOfTheCurrentList)
{
    auto search = engine();
    // Signal mode makes the uninstall list the current one, which is where ignoreData() has to
    // act.
    search->setSignalMode(true);
    search->searchApplications({beta, gamma});
    AppItemList list = search->allApplicationsForUninstall();
    ASSERT_EQ(list.size(), 2);
    search->ignoreData(list[0]);
    EXPECT_EQ(paths(search->allApplicationsForUninstall()), QStringList{gamma});
}

// stopWait() releases a wait already under way and is not stored for a later one, though
// isStopped() does turn true.
TEST_F(InventoryTest, WaitFinishEndsOnStopWaitAndAnEarlierStopIsLost)
{
    auto search = engine();
    ASSERT_FALSE(search->done());
    // Written by the waiting thread and read by the test's thread, hence atomic.
    std::atomic<bool> returned{false};
    search->stopWait();
    EXPECT_TRUE(search->isStopped());
    QThread *waiter = QThread::create([&] {
        search->waitFinish();
        returned = true;
    });
    waiter->start();
    // Gives the thread time to enter waitFinish(). Had the earlier stop counted, it would have
    // returned by now.
    QThread::msleep(100);
    EXPECT_FALSE(returned.load());
    search->stopWait();
    // The limit turns a wait that does not end into a failed check.
    EXPECT_TRUE(waiter->wait(5000));
    EXPECT_TRUE(returned.load());
    // A thread from QThread::create() belongs to the caller.
    delete waiter;

    // A finished search does not wait at all.
    search->setSignalMode(true);
    search->searchApplications({beta});
    search->waitFinish();
    EXPECT_TRUE(search->done());
}

TEST_F(InventoryTest, CannotObjsRestoredAndUpdated)
{
    const QString kept = home() + "/Library/Caches/kept";
    const QString vanishing = home() + "/Library/Caches/vanishing";
    TestFiles::write(kept);
    TestFiles::write(vanishing);
    // Of the four saved entries two can be restored: the string is no map and "gone" does not
    // exist on disk.
    UserDefaults::standard().setValue("SAVEPATH",
        QVariantList{QVariantMap{{"path", kept}, {"size", 12}}, QString("not a dictionary"),
            QVariantMap{{"path", home() + "/gone"}, {"size", 3}}, QVariantMap{{"path", vanishing}, {"size", 4}}});
    auto search = engine();
    SubAppFileObjList rows = search->cannotObjs();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->path(), kept);
    // The size is the saved 12, and the row's own path serves as its icon.
    EXPECT_EQ(rows[0]->size(), 12);
    EXPECT_EQ(rows[0]->icon(), kept);

    // The row was valid when restored. updateCannotObj() has to look at the disk again, drop it,
    // and write the shorter list back under the same key.
    QFile::remove(vanishing);
    search->updateCannotObj();
    ASSERT_EQ(search->cannotObjs().size(), 1);
    const QVariantList stored = UserDefaults::standard().arrayForKey("SAVEPATH");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toMap().value("path").toString(), kept);
    EXPECT_EQ(stored[0].toMap().value("size").toLongLong(), 12);

    // The extensions page keeps its own list.
    SearchApplications extensions(QStringLiteral("SAVEPATH2"), true);
    EXPECT_TRUE(extensions.cannotObjs().isEmpty());
}

// Three files count, by their endings dmg, pkg and mpkg. The others test a wrong ending, a hidden
// folder, the inside of a bundle and a link.
TEST_F(InventoryTest, InstallerScanFindsInstallersOnceAndPublishesBeforeFinish)
{
    TestFiles::write(home() + "/Downloads/Beta Setup.dmg");
    TestFiles::write(home() + "/Downloads/tool.pkg");
    TestFiles::write(home() + "/Downloads/suite.mpkg");
    TestFiles::write(home() + "/Downloads/notes.txt");
    TestFiles::write(home() + "/.cache/hidden.dmg");
    TestFiles::write(gamma + "/Contents/Resources/inside.pkg");
    QDir().mkpath(home() + "/Links");
    // Leads to Downloads a second time. If the scan followed it, the three installers would be
    // found twice.
    QFile::link(home() + "/Downloads", home() + "/Links/downloads");
    EXPECT_FALSE(installers->isFinish());
    EXPECT_TRUE(installers->installPaths().isEmpty());
    installers->waitFinish();
    ASSERT_TRUE(installers->isFinish());
    // Sorted by name and not in the order of creation, where tool.pkg came before suite.mpkg.
    EXPECT_EQ(installers->installPaths(),
        (QStringList{home() + "/Downloads/Beta Setup.dmg", home() + "/Downloads/suite.mpkg", home() + "/Downloads/tool.pkg"}));
    // Once per process: a later file is not seen.
    TestFiles::write(home() + "/Downloads/late.dmg");
    // Asking again does not start a new scan, so the count stays at three.
    installers->scanInstaller();
    installers->waitFinish();
    EXPECT_EQ(installers->installPaths().size(), 3);
}
