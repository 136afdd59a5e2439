/*
 * Tests the removal of findings without a scan: each test builds them by hand, passes them in with
 * setVirs and replaces the shared FileRemover with one that records, refuses or asks for a stop.
 * cleanVir tries the checked findings, returns how many were removed and keeps the others listed.
 * A stop request outlives the call that made it: askClean clears it, while cleanVir obeys one
 * already set. The finish notification reaches the fixture only in drain.
 */
#include <QFileInfo>

#include "VirusScanFixture.h"
#include "platform/FileRemover.h"
#include "platform/ScannedIdentity.h"

namespace {

// Fails for the paths it is given; `removeAnyway` ones are removed although it says it failed.
class PickyRemover : public FileRemover
{
public:
    QStringList failing;
    QStringList removeAnyway;
    // Tells a finding that was left alone from one that was tried and refused.
    QStringList asked;
    bool removeItem(const QString &path) override
    {
        asked.append(path);
        if (removeAnyway.contains(path)) {
            // The file really goes while the answer is false, which shows whether the engine goes
            // by the answer or by the disk.
            FileRemover::removeItem(path);
            return false;
        }
        return failing.contains(path) ? false : FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &, QString *) override
    {
        ADD_FAILURE() << "findings are never moved to the Trash";
        return false;
    }
};

ScaneOuputObjectPtr finding(const QString &path, bool checked)
{
    TestFiles::write(path, "TROJzz");
    ScaneOuputObjectPtr item = ScaneOuputObject::create();
    item->setPath(path);
    // Has to follow the write, as it takes the identity of the file on disk; a finding whose file
    // has changed since is not removed.
    item->setScanned(ScannedIdentity::of(path));
    item->setName("Trojan.Flash");
    item->setFileSize(6);
    item->setIsCheck(checked);
    return item;
}

} // namespace

class VirusRemoval : public VirusScanFixture
{
protected:
    // Null brings the default remover back. Without it the shared instance would still point at a
    // member of a fixture that is gone.
    void TearDown() override { FileRemover::setInstance(nullptr); }
    PickyRemover remover;
};

TEST_F(VirusRemoval, RemovesCheckedFindingsAndKeepsWhatStays)
{
    const QString folder = home() + "/found";
    const ScaneOuputObjectPtr removable = finding(folder + "/removable", true);
    const ScaneOuputObjectPtr stuck = finding(folder + "/stuck", true);
    const ScaneOuputObjectPtr unchecked = finding(folder + "/unchecked", false);
    const ScaneOuputObjectPtr goneAnyway = finding(folder + "/gone-anyway", true);
    remover.failing = {stuck->path()};
    remover.removeAnyway = {goneAnyway->path()};
    FileRemover::setInstance(&remover);
    // Of the four, removable goes, stuck is refused, unchecked is not tried, and goneAnyway leaves
    // the disk but is reported as failed. That makes a count of 1 and three findings left in their
    // old order.
    scan.setVirs({removable, stuck, unchecked, goneAnyway});

    // The remover's answer counts: what it said it could not remove stays listed.
    EXPECT_EQ(scan.cleanVir(), 1);
    drain();

    EXPECT_EQ(scan.virs(), ScaneOuputObjectList({stuck, unchecked, goneAnyway}));
    EXPECT_TRUE(stuck->canotRemove());
    EXPECT_EQ(stuck->canotRemoveWhy(), "it could not be removed");
    EXPECT_FALSE(unchecked->canotRemove());
    EXPECT_TRUE(QFileInfo::exists(unchecked->path()));
    EXPECT_FALSE(QFileInfo::exists(removable->path()));
    EXPECT_FALSE(remover.asked.contains(unchecked->path()));
    EXPECT_EQ(postedCount("VirClearFInish"), 1);
}

TEST_F(VirusRemoval, StopLeavesTheRestInPlace)
{
    const QString folder = home() + "/found";
    const ScaneOuputObjectPtr first = finding(folder + "/first", true);
    const ScaneOuputObjectPtr second = finding(folder + "/second", true);
    class StoppingRemover : public FileRemover
    {
    public:
        VirtualScan *engine = nullptr;
        bool removeItem(const QString &path) override
        {
            // The stop arrives in the middle of the first removal, which still completes and
            // counts; the second is not begun.
            engine->stopClear();
            return FileRemover::removeItem(path);
        }
    } stopping;
    stopping.engine = &scan;
    FileRemover::setInstance(&stopping);
    scan.setVirs({first, second});

    EXPECT_EQ(scan.cleanVir(), 1);
    drain();
    EXPECT_EQ(scan.virs(), ScaneOuputObjectList({second}));
    EXPECT_TRUE(QFileInfo::exists(second->path()));
    // A finding that was not reached is not a failed one, so it carries no mark and can be removed
    // later.
    EXPECT_FALSE(second->canotRemove());
    EXPECT_EQ(postedCount("VirClearFInish"), 1);

    // A new removal asked for clears the stop request.
    FileRemover::setInstance(nullptr);
    scan.askClean();
    EXPECT_EQ(scan.cleanVir(), 1);
    EXPECT_TRUE(scan.virs().isEmpty());
}

TEST_F(VirusRemoval, AStopBetweenAskingAndTheWorkerRemovesNothing)
{
    const QString folder = home() + "/found";
    const ScaneOuputObjectPtr first = finding(folder + "/first", true);
    const ScaneOuputObjectPtr second = finding(folder + "/second", true);
    FileRemover::setInstance(&remover);
    scan.setVirs({first, second});
    // Clears any older stop, so it must come before stopClear; the other way round the request
    // would be lost.
    scan.askClean();
    // STOP before the worker runs: the worker must not forget it.
    scan.stopClear();

    EXPECT_EQ(scan.cleanVir(), 0);
    drain();
    EXPECT_TRUE(remover.asked.isEmpty());
    EXPECT_EQ(scan.virs(), ScaneOuputObjectList({first, second}));
    EXPECT_TRUE(QFileInfo::exists(first->path()) && QFileInfo::exists(second->path()));
    // The finish is posted even when nothing was removed.
    EXPECT_EQ(postedCount("VirClearFInish"), 1);
}
