#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>

#include "AdwareTestHome.h"

using namespace AdwareTestHome;

class AdwareScan : public Fixture
{
};

namespace {

// Polls from this thread: the scan runs on a worker of its own.
bool waitUntil(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace

TEST_F(AdwareScan, OneGroupPerMatchingDefinitionWithItsAreasInOrder)
{
    const QString app = installApp("Nimbus Search.app");
    const QString safari = SearchApplications::safariExtensionsFolder() + "/nimbus.safariextz";
    TestFiles::write(safari);
    const QString pref = chromeProfile() + "/nimbus_store";
    TestFiles::write(pref);
    const QString agent = writeAgent(userAgents() + "/com.nimbus.agent.plist", "com.nimbus.agent", app + "/Contents/MacOS/run");
    const QString fixed = home() + "/Library/Application Support/Nimbus";
    TestFiles::write(fixed + "/data");
    useDefinitions({
        record("Nimbus",
            {{"extensions", QVariantList{"nimbus"}}, {"preferences", QVariantList{"nimbus_store"}}, {"app", QVariantList{"search"}},
                {"launch", QVariantList{"com\\.nimbus\\..*"}}, {"path", QVariantList{"~/Library/Application Support/Nimbus"}},
                {"launchContent", QVariantList{"com.nimbus"}}}),
        record("OnlyAName", {}),
        record("NothingOnDisk", {{"app", QVariantList{"Absent"}}, {"path", QVariantList{"~/Library/Absent"}}}),
    });

    scanner.startScan();

    ASSERT_EQ(scanner.adwares().size(), 1);
    const AdwarePtr group = scanner.adwares().first();
    EXPECT_EQ(group->name(), "Nimbus");
    EXPECT_TRUE(group->isCheck());
    EXPECT_TRUE(group->path().isEmpty());
    // Extensions, profile folders, applications (the extension fragment
    // also names the application), launch files and their program, fixed
    // paths, labels; an item reached by two areas is there once, where it
    // was first found.
    EXPECT_EQ(pathsOf(group->subObjects()), QStringList({safari, pref, app, agent, fixed}));
    EXPECT_EQ(group->icon(), safari);
    // The inventory was asked for "/Applications" and the home.
    EXPECT_EQ(inventory.searchedRoots, QStringList({applications(), home()}));
    drain();
    EXPECT_EQ(progress, QStringList({"nimbus", "search", "Absent"}));
}

TEST_F(AdwareScan, TheShippedListFindsItsFamilies)
{
    scanner.setDefinitionPath(AdwareScanner().definitionPath());
    const QString app = installApp("SearchNimbus.app");
    const QString agent = writeAgent(userAgents() + "/com.searchnimbus.helper.plist", "com.searchnimbus.helper");
    scanner.startScan();
    ASSERT_EQ(scanner.adwares().size(), 1);
    EXPECT_EQ(scanner.adwares().first()->name(), "SearchNimbus");
    EXPECT_EQ(pathsOf(scanner.adwares().first()->subObjects()), QStringList({app, agent}));
}

TEST_F(AdwareScan, AStopBetweenDefinitionsKeepsTheFinishedOnes)
{
    installApp("First.app");
    installApp("Second.app");
    installApp("Third.app");
    useDefinitions({record("First", {{"app", QVariantList{"first"}}}), record("Second", {{"app", QVariantList{"second"}}}),
        record("Third", {{"app", QVariantList{"third"}}})});
    // The second definition's application area is where the stop comes.
    inventory.onRead = [this](int read) {
        if (read == 2)
            scanner.stopScan();
    };
    scanner.setAdwares({Adware::create(), Adware::create()});
    scanner.startScan();
    ASSERT_EQ(scanner.adwares().size(), 1);
    EXPECT_EQ(scanner.adwares().first()->name(), "First");
    EXPECT_EQ(inventory.reads, 2);

    // A new scan asked for clears the stop.
    inventory.onRead = nullptr;
    scanner.askScan();
    scanner.startScan();
    EXPECT_EQ(scanner.adwares().size(), 3);
}

TEST_F(AdwareScan, AStopRightAfterTheScanWasAskedForEndsIt)
{
    installApp("Nimbus.app");
    useDefinitions({record("Nimbus", {{"app", QVariantList{"nimbus"}}})});
    scanner.setAdwares({Adware::create()});
    // The screen asks on its thread; STOP comes before the worker begins.
    scanner.askScan();
    scanner.stopScan();
    std::unique_ptr<QThread> worker(QThread::create([this] { scanner.startScan(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(scanner.adwares().isEmpty());
    EXPECT_FALSE(scanner.isScanning());
    // Not even the inventory was asked.
    EXPECT_EQ(inventory.searches, 0);
    EXPECT_EQ(inventory.reads, 0);

    // The next scan asked for runs in full.
    scanner.askScan();
    scanner.startScan();
    ASSERT_EQ(scanner.adwares().size(), 1);
    EXPECT_EQ(scanner.adwares().first()->name(), "Nimbus");
}

TEST_F(AdwareScan, TheInventoryWaitSleepsAndEndsAtOnceOnAStop)
{
    installApp("Nimbus.app");
    useDefinitions({record("Nimbus", {{"app", QVariantList{"nimbus"}}})});
    inventory.isDone = false;
    const AdwarePtr earlier = Adware::create();
    scanner.setAdwares({earlier});

    std::atomic<bool> finished{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        scanner.startScan();
        finished = true;
    }));
    QElapsedTimer waited;
    waited.start();
    worker->start();
    ASSERT_TRUE(waitUntil([this] { return inventory.looks.load() >= 3; }));
    EXPECT_FALSE(finished.load());
    // The previous result stays while the scan runs.
    EXPECT_EQ(scanner.adwares(), AdwareList({earlier}));
    // Not a hot spin: it sleeps between looks (a slow machine only looks less often).
    EXPECT_LE(inventory.looks.load(), waited.elapsed() / 10 + 2);

    // The inventory never completes: only the stop can end the wait.
    scanner.stopScan();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(finished.load());
    EXPECT_TRUE(scanner.adwares().isEmpty());
    EXPECT_EQ(inventory.reads, 0);
}

TEST_F(AdwareScan, TheWaitEndsWhenTheInventoryCompletes)
{
    installApp("Nimbus.app");
    useDefinitions({record("Nimbus", {{"app", QVariantList{"nimbus"}}})});
    inventory.isDone = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { scanner.startScan(); }));
    worker->start();
    ASSERT_TRUE(waitUntil([this] { return inventory.looks.load() >= 1; }));
    EXPECT_FALSE(worker->isFinished());
    inventory.isDone = true;
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(scanner.adwares().size(), 1);
}

TEST_F(AdwareScan, TheUninstallersAdwareInventoryServesTheScan)
{
    // The adware mode of the uninstaller's inventory over the test's folders.
    SearchApplications catalog(QStringLiteral("ADWARE_TEST"), true);
    AdwareInventory real(&catalog);
    scanner.setInventory(&real);
    const QString system = makeBundle(applications() + "/Nimbus.app", "com.nimbus");
    const QString own = makeBundle(home() + "/Applications/Nimbus Helper.app", "com.nimbus.helper");
    makeBundle(applications() + "/Nimbus Tool.app", "com.apple.nimbustool");
    useDefinitions({record("Nimbus", {{"app", QVariantList{"nimbus"}}})});

    std::unique_ptr<QThread> worker(QThread::create([&] { scanner.startScan(); }));
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }));
    ASSERT_EQ(scanner.adwares().size(), 1);
    QStringList found = pathsOf(scanner.adwares().first()->subObjects());
    found.sort();
    EXPECT_EQ(found, QStringList({own, system}));
    // Every scan gathers the inventory again: a bundle put there since is seen.
    const QString later = makeBundle(applications() + "/Nimbus Later.app", "com.nimbus.later");
    worker.reset(QThread::create([&] { scanner.startScan(); }));
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }));
    ASSERT_EQ(scanner.adwares().size(), 1);
    found = pathsOf(scanner.adwares().first()->subObjects());
    found.sort();
    EXPECT_EQ(found, QStringList({own, later, system}));
}
