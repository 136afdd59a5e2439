#include <QFileInfo>

#include "ScanCode/KypCleanManager.h"
#include "StartupTestHome.h"
#include "one-click/OneScanDelay.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/OneScanWorker.h"
#include "one-click/OneScanWorkerListener.h"
#include "platform/LoginItemStore.h"

using namespace StartupTestHome;

namespace {

class SilentOneScanPage : public OneScanWorkerListener
{
public:
    void setBar(float, float) override { }
    void showModule(int, int) override { }
    void adwareScanReturned() override { }
    void scanReturned() override { }
};

// What System Junk's broken-login-item category lists, by file name.
QStringList brokenListed(KypCleanManager &junk)
{
    QStringList names;
    for (const ScaneOuputObjectPtr &item : junk.discData().value(7))
        names << QFileInfo(item->path()).fileName();
    names.sort();
    return names;
}

// Agents and a login item switched off in Startup, beside an agent whose
// program is really gone.
class SwitchedOffAgainstJunk : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        reset();
        QDir(home("bin")).removeRecursively();
    }

    void switchOffInStartup()
    {
        // A program that is there, and one that is not: off, neither is broken.
        TestFiles::write(home("bin/present-tool"), "#!/bin/sh\n");
        presentOriginal = TestFiles::read(agent("com.acme.present.plist",
            QVariantMap{{"Label", "com.acme.present"}, {"Program", home("bin/present-tool")}, {"RunAtLoad", true}}, true));
        absentOriginal = TestFiles::read(agent("com.acme.absent.plist",
            QVariantMap{{"Label", "com.acme.absent"}, {"ProgramArguments", QVariantList{"/opt/acme-absent/run", "--daemon"}},
                {"Program", "/opt/acme-absent/run"}}));
        agent("com.acme.gone.plist", QVariantMap{{"Label", "com.acme.gone"}, {"Program", "/opt/acme-gone/run"}});
        writeLoginItems({loginEntry("Vanishing", app("Vanishing"))});

        StartupFunction *startup = StartupFunction::shareStartupFunction();
        startup->scanObjects();
        const QString gone = StartupFunction::launchAgentsPath() + "/com.acme.gone.plist";
        for (const StartObjectPtr &item : startup->data()) {
            if (item->path() != gone) {
                ASSERT_TRUE(startup->setObjEnable(item, true)) << item->name().toStdString();
            }
        }
        // The login item's application goes after it was switched off.
        QDir(home("Applications/Vanishing.app")).removeRecursively();
        startup->setData({});
    }

    // A start after the clean lists what Startup switched off as off, and
    // each agent goes on again as it was.
    void expectStillSwitchedOff() const
    {
        const QString folder = StartupFunction::launchAgentsPath();
        EXPECT_FALSE(QFileInfo::exists(folder + "/com.acme.gone.plist")) << "a truly broken agent still goes";
        StartupFunction later;
        later.scanObjects();
        QStringList off;
        for (const StartObjectPtr &item : later.disableObjs())
            off << QFileInfo(item->path()).fileName();
        off.sort();
        EXPECT_EQ(off, (QStringList{"Vanishing.app", "com.acme.absent.plist", "com.acme.present.plist"}));
        EXPECT_TRUE(later.enableObjs().isEmpty());
        for (const StartObjectPtr &item : later.disableObjs()) {
            if (!item->isLogin()) {
                EXPECT_TRUE(later.setObjEnable(item, false)) << item->path().toStdString();
            }
        }
        EXPECT_EQ(TestFiles::read(folder + "/com.acme.present.plist"), presentOriginal);
        EXPECT_EQ(TestFiles::read(folder + "/com.acme.absent.plist"), absentOriginal);
    }

    QByteArray presentOriginal;
    QByteArray absentOriginal;
};

} // namespace

// System Junk's own clean: the scan lists only the agent whose program is
// gone, and its clean leaves every item Startup switched off in place.
TEST_F(SwitchedOffAgainstJunk, SystemJunkLeavesWhatStartupSwitchedOff)
{
    switchOffInStartup();
    KypCleanManager junk;
    junk.initDiscPath();
    ASSERT_TRUE(junk.scanDiskFile());
    EXPECT_EQ(brokenListed(junk), QStringList{"com.acme.gone.plist"});
    junk.createCleanData();
    junk.clearDiskFile();
    expectStillSwitchedOff();
}

// The one-click clean runs the same junk engine and switches the checked
// startup items off: what was off before stays off, and stays.
TEST_F(SwitchedOffAgainstJunk, TheOneClickCleanLeavesWhatStartupSwitchedOff)
{
    switchOffInStartup();
    OneScanEngineSet engines;
    OneScanWorker worker(engines, OneScanDelay::instant());
    SilentOneScanPage page;
    OneScanModules::Switches junkAndStartup{};
    junkAndStartup[OneScanModules::SystemJunk] = true;
    junkAndStartup[OneScanModules::Startup] = true;
    worker.runScan(junkAndStartup, page);
    EXPECT_EQ(brokenListed(*KypCleanManager::shareKypCLean()), QStringList{"com.acme.gone.plist"});
    engines.createCleanData(OneScanModules::SystemJunk);
    worker.runClean(junkAndStartup);
    expectStillSwitchedOff();
}
