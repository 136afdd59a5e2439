/*
 * Checks that rewriting a list or settings file gives up when another file takes over its name
 * halfway through. A table pairs a function that lays out the file with one that runs the rewrite,
 * and a single loop takes all the pairs through the same steps. The loop empties the test home,
 * prepares the file, writes the notes and records the bytes, then runs the rewrite while a step
 * trigger exchanges the two names. Afterwards it compares contents, answer, log and leftovers.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "Adware/AdwareJson.h"
#include "StartupTestHome.h"
#include "browser/HTTPCookieStorage.h"
#include "browser/SafariPlistList.h"
#include "platform/FileName.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/BrowserFixtures.h"
#include "support/LeftPrivateNames.h"
#include "support/StepTrigger.h"
#include "uninstaller/AddonInventory.h"
#include "uninstaller/LeftoverRemoval.h"
#include "uninstaller/UninstallFolders.h"

using namespace StartupTestHome;

namespace {

// Unlike any file the cases lay out, so comparing bytes tells which of the two files sits under a
// name after the exchange.
const QByteArray kNotes = "MyNotes: call the plumber, renew the passport, back up the thesis.";

QString notesPath()
{
    return home("Documents/MyNotes.txt");
}

QString chromePreferences()
{
    return UninstallFolders::chromeProfileFolder() + "/Preferences";
}

// Holds two extensions, so that taking out "aaaa" still leaves "bbbb" to be written back.
void writeChromeSettings()
{
    const QJsonObject settings{{"aaaa", QJsonObject{{"path", "aaaa/1.0"}}}, {"bbbb", QJsonObject{{"path", "bbbb/2.0"}}}};
    TestFiles::write(chromePreferences(), QJsonDocument(QJsonObject{{"extensions", QJsonObject{{"settings", settings}}}}).toJson());
}

QVariantMap dockTile(const QString &identifier)
{
    return QVariantMap{{"tile-data", QVariantMap{{"bundle-identifier", identifier}}}};
}

// One rewrite of a file of the user's, as a line of some tool does it.
struct Case
{
    const char *name;
    // Lays the file out (and whatever the line needs) and answers its path.
    std::function<QString()> prepare;
    // The line; true when it reports success.
    std::function<bool()> act;
};

class UserFileSwapTest : public ::testing::Test
{
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    // Runs around the test and again before each case, since the cases reuse the same paths.
    // reset() also clears the defaults, so the system version set by one case does not reach the
    // next.
    static void clean()
    {
        reset();
        for (const char *folder : {"Documents", "Library"})
            QDir(home(folder)).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
    }

    // Scans afresh, so that the item comes from the file prepare() has just written and not from
    // an earlier case. Gives null when no item has that name; an agent goes by its short name,
    // "tool" for com.acme.tool.
    static StartObjectPtr scanned(const QString &name)
    {
        StartupFunction *engine = StartupFunction::shareStartupFunction();
        engine->scanObjects();
        return find(engine->data(), name);
    }
};

} // namespace

// Another program exchanges the file's name with the user's notes at the
// instant between the line's read and its write: the notes are never
// written over, the file the line read is left whole, and the line fails
// with why.
TEST_F(UserFileSwapTest, ANameExchangedBetweenReadAndWriteNeverOverwritesTheUsersFile)
{
    // Just a path: clean() deletes the bundle before each case, and the cases that need it make it
    // again with app().
    const QString player = home("Applications/Player.app");
    const QList<Case> cases = {
        {"a launch agent switched off",
            [] {
                return agent(
                    "com.acme.tool.plist", QVariantMap{{"Label", "com.acme.tool"}, {"ProgramArguments", QVariantList{"/opt/acme/tool"}}});
            },
            [] { return StartupFunction::shareStartupFunction()->setObjEnable(scanned("tool"), true); }},
        {"a launch agent switched back on",
            [] {
                const QString path = agent(
                    "com.acme.tool.plist", QVariantMap{{"Label", "com.acme.tool"}, {"ProgramArguments", QVariantList{"/opt/acme/tool"}}});
                // The switch-off happens here, before the trigger exists, so the exchange hits the
                // switch back on. Note the sense of the flag: true switches an item off, false
                // switches it on.
                EXPECT_TRUE(StartupFunction::shareStartupFunction()->setObjEnable(scanned("tool"), true));
                return path;
            },
            [] { return StartupFunction::shareStartupFunction()->setObjEnable(scanned("tool"), false); }},
        {"a login item switched off",
            [player] {
                app("Player", "com.acme.player");
                writeLoginItems({loginEntry("Player", player)});
                return StartupFunction::loginItemsPath();
            },
            [] { return StartupFunction::shareStartupFunction()->setObjEnable(scanned("Player"), true); }},
        {"a login-window item switched off",
            [player] {
                // Has to be set here, after clean() has cleared the defaults and before the act
                // scans for the item.
                useSystemVersion("10.7");
                app("Player", "com.acme.player");
                writeLoginWindow({QVariantMap{{"Path", player}, {"Hide", false}}});
                return StartupFunction::loginWindowPath();
            },
            [] { return StartupFunction::shareStartupFunction()->setObjEnable(scanned("Player"), true); }},
        {"an uninstalled application's Dock entry",
            [] {
                QDir().mkpath(QFileInfo(UninstallFolders::dockPlistPath()).path());
                EXPECT_TRUE(PlistCodec::writeFile(UninstallFolders::dockPlistPath(),
                    QVariantMap{{"persistent-apps", QVariantList{dockTile("com.vendor.product"), dockTile("com.a.first")}}}, true));
                return UninstallFolders::dockPlistPath();
            },
            [] { return LeftoverRemoval::removeDockEntry("com.vendor.product"); }},
        {"an uninstalled application's login-window entry",
            [player] {
                writeLoginWindow({QVariantMap{{"Path", player}}, QVariantMap{{"Path", "/Applications/Other.app"}}});
                return StartupFunction::loginWindowPath();
            },
            [player] {
                // Matches by path, so of the two entries just Player's is picked and Other.app's
                // is one to keep.
                return LeftoverRemoval::removeLoginWindowEntries(
                    [player](const QVariantMap &entry) { return entry.value("Path") == player; });
            }},
        {"Safari's history",
            [] {
                EXPECT_TRUE(BrowserFixtures::writeSafariHistory({BrowserFixtures::safariEntry("https://a.example/", "A", "700000000.0"),
                    BrowserFixtures::safariEntry("https://b.example/", "B", "700000001.0")}));
                return BrowserFixtures::safariHistoryPath();
            },
            [] {
                // Asks for the first of the two entries to go; an empty answer from removeEntries
                // counts as failure.
                const QVariantList entries = SafariPlistList::entries(BrowserFixtures::safariHistoryPath(), "WebHistoryDates");
                return !SafariPlistList::removeEntries(BrowserFixtures::safariHistoryPath(), "WebHistoryDates", entries.mid(0, 1))
                            .isEmpty();
            }},
        {"Safari's cookies",
            [] {
                EXPECT_TRUE(BrowserFixtures::writeSafariCookies({{"a.example", "session"}, {"b.example", "id"}}));
                return BrowserFixtures::safariCookiesPath();
            },
            [] { return HTTPCookieStorage::sharedHTTPCookieStorage().deleteCookiesForDomain("a.example") > 0; }},
        {"Chrome's settings, an adware extension taken out",
            [] {
                writeChromeSettings();
                return chromePreferences();
            },
            [] { return AdwareJson::removeChromeExtension(UninstallFolders::chromeProfileFolder(), "aaaa"); }},
        {"Chrome's settings, an uninstalled extension taken out",
            [] {
                writeChromeSettings();
                return chromePreferences();
            },
            [] { return AddonInventory::cleanChromExtension({"aaaa"}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        const QString path = c.prepare();
        ASSERT_TRUE(QFileInfo(path).isFile());
        // Must be written before the act, as RENAME_EXCHANGE needs both names to exist.
        TestFiles::write(notesPath(), kNotes);
        // Read after prepare(), so for the agent switched back on these are the bytes of the
        // switched-off file.
        const QByteArray listBytes = TestFiles::read(path);

        bool answered = true;
        // Takes standard error from here until text() is called, so what prepare() logged is not
        // part of it.
        ConsoleCapture console;
        {
            // The other program's exchange, once the line has read and made its new bytes.
            const StepTrigger trigger(RemovalStep::Step::Copied, 1, [&path] {
                // Swaps both names in one step, so neither is missing at any moment. A failed
                // ASSERT leaves just this lambda; the rewrite itself carries on.
                ASSERT_EQ(::renameat2(AT_FDCWD, FileName::encode(path).constData(), AT_FDCWD, FileName::encode(notesPath()).constData(),
                              RENAME_EXCHANGE),
                    0);
            });
            answered = c.act();
            // Shows that the exchange point was reached; otherwise a rewrite that failed earlier
            // for another reason could look like one that noticed the swap.
            EXPECT_EQ(StepTrigger::reached(), 1);
        }
        const QString log = console.text();
        EXPECT_FALSE(answered);
        EXPECT_TRUE(log.contains("it was replaced by another file")) << log.toStdString();
        // Each file whole, under the name the other program gave it.
        EXPECT_EQ(TestFiles::read(path), kNotes);
        EXPECT_EQ(TestFiles::read(notesPath()), listBytes);
        // The abandoned rewrite may leave no working file behind, neither below the home nor in
        // the private folder.
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(QDir(PrivateNames::folder()).isEmpty());
    }
}
