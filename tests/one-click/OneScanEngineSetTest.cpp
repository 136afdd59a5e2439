#include <QTest>
#include <gtest/gtest.h>
#include <thread>

#include "Adware/AdwareTestHome.h"
#include "RecordingEngines.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/OneScanWorker.h"

// An adware scan that the adware screen started is still waiting for its
// applications: the one-click scan stops it and waits until the engine no
// longer scans before it fills the same result list.
TEST(OneScanEngineSet, ABusyAdwareScanIsStoppedAndAwaited)
{
    AdwareScanner *adware = AdwareScanner::shareInstance();
    AdwareTestHome::TestInventory inventory;
    inventory.isDone = false;
    adware->setInventory(&inventory);
    const QString definitions = TestEnvironment::home() + "/adware.plist";
    AdwareTestHome::writeDefinitions(definitions, {AdwareTestHome::record("Acme", {{"app", QStringList({"AcmeSearch"})}})});
    adware->setDefinitionPath(definitions);

    OneScanEngineSet engines;
    ASSERT_FALSE(engines.isScanning());
    std::thread toolScan([adware] { adware->startScan(); });
    ASSERT_TRUE(QTest::qWaitFor([&engines] { return engines.isScanning(); }, 5000));

    OneScanWorker worker(engines, OneScanDelay::instant());
    RecordingListener listener;
    OneScanModules::Switches startupOnly{};
    startupOnly[OneScanModules::Startup] = true;
    worker.runScan(startupOnly, listener);

    EXPECT_FALSE(engines.isScanning());
    EXPECT_TRUE(adware->isCancelled());
    EXPECT_EQ(listener.ends, 1);
    toolScan.join();
    adware->setInventory(nullptr);
    adware->setDefinitionPath(QString());
}

// The adware screen's STOP came after its own scan had ended: the one-click
// scan asks for its adware scan afresh, so that stop does not end it.
TEST(OneScanEngineSet, AnEarlierStopOfTheAdwareEngineDoesNotEndTheOneClickScan)
{
    AdwareScanner *adware = AdwareScanner::shareInstance();
    AdwareTestHome::TestInventory inventory;
    AppItemPtr app = AppItem::create();
    app->setPath(AdwareTestHome::makeBundle(TestEnvironment::home() + "/Applications/AcmeSearch.app", "com.acme.search"));
    app->setName("AcmeSearch.app");
    app->setBundleID("com.acme.search");
    inventory.applications.append(app);
    adware->setInventory(&inventory);
    const QString definitions = TestEnvironment::home() + "/adware.plist";
    AdwareTestHome::writeDefinitions(definitions, {AdwareTestHome::record("Acme", {{"app", QStringList({"AcmeSearch"})}})});
    adware->setDefinitionPath(definitions);
    adware->stopScan();

    OneScanEngineSet engines;
    OneScanWorker worker(engines, OneScanDelay::instant());
    RecordingListener listener;
    OneScanModules::Switches adwareOnly{};
    adwareOnly[OneScanModules::Adware] = true;
    worker.runScan(adwareOnly, listener);

    EXPECT_EQ(listener.ends, 1);
    ASSERT_EQ(adware->adwares().size(), 1);
    EXPECT_EQ(adware->adwares().first()->name(), "Acme");
    adware->setInventory(nullptr);
    adware->setDefinitionPath(QString());
}
