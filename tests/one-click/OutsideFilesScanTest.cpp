/*
 * Swaps files that engines read for things that are not regular files, then checks that each scan
 * ends, counts nothing and logs the path. A row pairs a function that gives the path with one that
 * runs an engine and boils its result down to an int. The test asks for the path, places the
 * hostile file there, then scans twice under a time limit. Several engines are shared instances
 * that live on from row to row, so their helpers start a new scan each time before they count.
 */
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "Adware/AdwareScanner.h"
#include "Itunes/ItunesScanner.h"
#include "ScanCode/KypCleanManager.h"
#include "browser/BroswerManager.h"
#include "platform/LoginItemStore.h"
#include "shell/StartupMarker.h"
#include "startup/StartupFunction.h"
#include "support/BrowserFixtures.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "uninstaller/SearchApplications.h"

// Every file of another program an engine reads, replaced in turn by a named
// pipe, a link to /dev/zero, a 4 GiB sparse file and a folder: the engine's
// scan ends, lists nothing from it, the console log names it, and the next
// scan ends too.

using namespace HostileFiles;
namespace fx = BrowserFixtures;

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

struct Row
{
    const char *label;
    // A function, not a ready string, because some rows prepare the ground here: one creates
    // Chrome's folders, another points the adware scanner at its file. It therefore has to run
    // before the file is placed and before the scan.
    std::function<QString()> path;
    // One scan of the engine that reads the file; the count of what it listed from it.
    std::function<int()> scan;
};

// Uses an engine of its own for each call. A refused scan gives -1, so it cannot pass for an
// honest empty list, which gives 0.
int junkScan()
{
    KypCleanManager engine;
    engine.initDiscPath();
    engine.askDiskScan();
    if (!engine.scanDiskFile())
        return -1; // refused: the engine did not run
    return int(engine.discData().value(7).size());
}

int startupScan()
{
    StartupFunction *engine = StartupFunction::shareStartupFunction();
    engine->scanObjects();
    return int(engine->data().size());
}

// The whole browser engine scans whatever the argument is; module only picks the list to count
// afterwards. As in junkScan(), -1 means that the scan was refused.
int browserScan(const char *module)
{
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    engine.askScan();
    if (!engine.scan())
        return -1;
    return int(engine.moduleData(QString::fromLatin1(module)).size());
}

int chromeExtensionScan()
{
    SearchApplications *extensions = SearchApplications::shareSearchApplicationsForExtesion();
    extensions->searchChromExtension();
    return int(extensions->allChromeExtensions().size());
}

int firefoxExtensionScan()
{
    SearchApplications *extensions = SearchApplications::shareSearchApplicationsForExtesion();
    extensions->searchFirefoxExtension();
    return int(extensions->allFirefoxExtensions().size());
}

int adwareScan()
{
    AdwareScanner *engine = AdwareScanner::shareInstance();
    engine->scan();
    return int(engine->adwares().size());
}

// The fixed 0 means the count check passes as soon as the call returns, so the time limit and the
// path in the log carry the test for this row.
int dockScan()
{
    SearchApplications::shareSearchApplications()->loadDockIconApps();
    return 0; // nothing to count: it must only end
}

// Counts only groups that carry a name of their own. A backup listed under kBrokenBackup does not
// count, so a scan that yields just that one group returns 0, as the test expects.
int backupScan()
{
    ItunesScanner *engine = ItunesScanner::shareInstance();
    engine->askScan();
    engine->scanBackup();
    int named = 0;
    for (const ScaneOuputObjectPtr &group : engine->dataWithModule(ItunesScanner::Backups)) {
        if (group->name() != ItunesScanner::kBrokenBackup)
            ++named;
    }
    return named;
}

// Chrome's settings, with an installed extension so that every reader looks at them.
QString chromePreferences()
{
    // mkpath also creates the missing parents and succeeds when the folder is already there, so
    // repeating it for each kind and for both Chrome settings rows is harmless.
    QDir().mkpath(fx::chromeDefault() + "/Extensions/aaaa/1.0");
    return fx::chromeDefault() + "/Preferences";
}

const QList<Row> &rows()
{
    // Built once, on the first call, but its lambdas work out their paths each time they are
    // called. The marker row turns a yes or no into 1 or 0, so a hostile file taken for a real
    // marker fails the same check as a listed item.
    static const QList<Row> table{
        {"launch agent (junk)", [] { return home("Library/LaunchAgents/com.x.agent.plist"); }, junkScan},
        {"launch agent (startup)", [] { return home("Library/LaunchAgents/com.x.agent.plist"); }, startupScan},
        {"login items (junk)", [] { return LoginItemStore::defaultFilePath(); }, junkScan},
        {"login items (startup)", [] { return LoginItemStore::defaultFilePath(); }, startupScan},
        {"Dock list", [] { return SearchApplications::dockPlistPath(); }, dockScan},
        {"Safari history", [] { return fx::safariHistoryPath(); }, [] { return browserScan("Safari History"); }},
        {"Safari top sites", [] { return fx::safariTopSitesPath(); }, [] { return browserScan("Safari Topsite"); }},
        {"Safari cookies", [] { return fx::safariCookiesPath(); }, [] { return browserScan("Safari Cookie"); }},
        {"Chrome history", [] { return fx::chromeHistoryPath(); }, [] { return browserScan("Chrom History"); }},
        {"Chrome cookies", [] { return fx::chromeCookiesPath(); }, [] { return browserScan("Chrom Cookie"); }},
        {"Chrome top sites", [] { return fx::chromeTopSitesPath(); }, [] { return browserScan("Chrom Topsite"); }},
        {"Firefox places", [] { return fx::firefoxProfile() + "/places.sqlite"; }, [] { return browserScan("Firefox History"); }},
        {"Firefox cookies", [] { return fx::firefoxProfile() + "/cookies.sqlite"; }, [] { return browserScan("Firefox Cookie"); }},
        {"Chrome settings (extensions)", chromePreferences, chromeExtensionScan},
        {"Chrome settings (adware)", chromePreferences, adwareScan},
        {"Firefox add-ons (extensions)", [] { return fx::firefoxProfile() + "/extensions.json"; }, firefoxExtensionScan},
        {"Firefox profiles.ini (extensions)",
            [] { return QDir::cleanPath(SearchApplications::firefoxProfilesFolder() + "/..") + "/profiles.ini"; }, firefoxExtensionScan},
        {"adware definitions",
            [] {
                // Redirects the shared scanner before adwareScan() runs. The Chrome settings
                // (adware) row stands earlier in the table and so scans with the definition path
                // as it was; changing the order of the rows would change that.
                AdwareScanner::shareInstance()->setDefinitionPath(home("outside/adware.plist"));
                return home("outside/adware.plist");
            },
            adwareScan},
        {"iTunes backup Info.plist", [] { return home("Library/Application Support/MobileSync/Backup/0123abcd/Info.plist"); }, backupScan},
        {"start-at-login marker", [] { return StartupMarker::path(); }, [] { return StartupMarker::startsWithoutMainWindow() ? 1 : 0; }},
    };
    return table;
}

} // namespace

TEST(OutsideFilesScanTest, EveryOutsideFileThatIsNoRegularFileIsPassedOverAndLogged)
{
    for (const Row &row : rows()) {
        for (const Kind kind : allKinds()) {
            SCOPED_TRACE(std::string(row.label) + " / " + nameOf(kind));
            const QString path = row.path();
            place(kind, path);
            // No helper returns -2, so this value still standing means the scan never delivered a
            // result, as opposed to 0 for nothing listed and -1 for refused.
            int listed = -2;
            testing::internal::CaptureStderr();
            const bool ended = endsInTime([&] { listed = row.scan(); }, {path});
            // Taken before the assertion below can leave the test: GoogleTest allows one stderr
            // capture at a time, and this call is what closes it.
            const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
            ASSERT_TRUE(ended) << "the scan did not end";
            EXPECT_EQ(listed, 0);
            EXPECT_TRUE(log.contains(path)) << log.toStdString();
            // The engine is not left busy: the next scan runs and ends.
            listed = -2;
            ASSERT_TRUE(endsInTime([&] { listed = row.scan(); }, {path}));
            EXPECT_EQ(listed, 0);
            // Some rows share a path, such as the two for the launch agent and the two for the
            // login items, so the place is cleared before the next kind or row puts its own file
            // there.
            clear(path);
        }
    }
}
