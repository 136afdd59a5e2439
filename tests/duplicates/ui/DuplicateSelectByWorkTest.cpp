/*
 * Checks what the results page does while Smart is judged away from the main thread, and which
 * late answers it must drop. Three tests swap the executor for one that merely stores the block,
 * change the page or the group, and then run the block on a thread of their own, which fixes the
 * order of events without relying on timing. The remaining test keeps the default executor and
 * shows that the event loop goes on turning. The ticks are read from the group object itself,
 * before and after.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "public/DerivedCopyWork.h"
#include "public/ui/SelectByBusyBar.h"
#include "support/PairwiseCopyRule.h"
#include "support/TextFit.h"

// Select By Smart on a group too long to judge at once works off the main
// thread: the page says so and offers a Stop, a Stop leaves every tick as
// it was, and the ticks come only to the group the work judged.
class DuplicateSelectByWork : public DuplicateScreenTest
{
protected:
    void TearDown() override
    {
        // The executor outlives a single test and the stored lambda captures this fixture, so it
        // is put back before the fixture goes away, also when an ASSERT ended the test early.
        DerivedCopyWork::setExecutor(nullptr);
        DuplicateScreenTest::TearDown();
    }

    // The results page over one group of these copies.
    DuplicateDetailNewVC *browseGroup(const QStringList &paths)
    {
        makeHome();
        launch();
        scan();
        openResults();
        DuplicateDetailNewVC *browser = screen()->detailVC();
        const FileArrayPtr group = FileArray::create();
        for (const QString &path : paths)
            group->addObject(DupFileInfo::create(path, 4096));
        // The scan before this brings the screen to its results page, then its groups are replaced
        // by one made-up group. The enter() that follows has to come after setData, so that the
        // page takes up the new group.
        DuplicateFile::shareDuplicateFile()->setData({group});
        browser->enter();
        return browser;
    }

    // Keeps the work's block instead of running it.
    void holdTheWork()
    {
        // A later block replaces an earlier one, so a test can run just the last work handed in.
        DerivedCopyWork::setExecutor([this](std::function<void()> block) { held = std::move(block); });
    }

    static QList<bool> ticksOf(const FileArrayPtr &group)
    {
        // One entry per copy in the group's order, so a comparison also notices a tick that moved
        // to another copy.
        QList<bool> ticks;
        for (const DupFileInfoPtr &copy : group->array())
            ticks << copy->isCheck();
        return ticks;
    }

    static QPushButton *smartButton(DuplicateDetailNewVC *browser)
    {
        for (QPushButton *button : browser->ruleButtons()) {
            if (button->objectName() == QLatin1String("Smart"))
                return button;
        }
        return nullptr;
    }

    // Empty until work is handed to the executor, which is what the tests' ASSERT_TRUE(held)
    // relies on.
    std::function<void()> held;
};

TEST_F(DuplicateSelectByWork, StopIsAnsweredOnThePageAndNoTickChanges)
{
    holdTheWork();
    const QStringList paths = PairwiseCopyRule::largeGroup(3000);
    // A group short enough to be judged at once would leave held empty and the test would prove
    // nothing, so the size is checked first.
    ASSERT_TRUE(DerivedCopyWork::needsWorker({paths}));
    DuplicateDetailNewVC *browser = browseGroup(paths);
    const FileArrayPtr group = browser->currentGroup();
    ASSERT_TRUE(group);
    // Two ticks made by hand give a starting state that is neither empty nor Smart's, so a Stop
    // that cleared the ticks would be noticed as well.
    group->objectAtIndex(3)->setIsCheck(true);
    group->objectAtIndex(7)->setIsCheck(true);
    const QList<bool> before = ticksOf(group);
    QPushButton *smart = smartButton(browser);
    ASSERT_TRUE(smart);

    QTest::mouseClick(smart, Qt::LeftButton);
    ASSERT_TRUE(held);
    SelectByBusyBar *busy = browser->selectByBusy();
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->text()->text(), "Selecting copies...");
    EXPECT_TRUE(busy->stopButton()->isVisible());
    EXPECT_FALSE(smart->isEnabled());
    TextFit::expectFits(browser, "duplicates select by at work, en");

    // The block has not run yet, so the change of text and buttons below comes from the click
    // alone and does not wait for the work to end.
    QTest::mouseClick(busy->stopButton(), Qt::LeftButton);
    EXPECT_EQ(busy->text()->text(), "Select By stopped");
    EXPECT_FALSE(busy->stopButton()->isVisible());
    EXPECT_TRUE(smart->isEnabled());
    // The work ends at its next look-up and its answer changes nothing.
    std::thread worker(held);
    worker.join();
    // After the join the block is done, but an answer queued for the main thread arrives when the
    // event loop turns. The wait gives a wrong answer the time to show.
    QTest::qWait(50);
    EXPECT_EQ(ticksOf(group), before);
    EXPECT_NE(group->selectType(), FileArray::Smart);
    EXPECT_EQ(busy->text()->text(), "Select By stopped");
    TextFit::expectFits(browser, "duplicates select by stopped, en");
}

TEST_F(DuplicateSelectByWork, TheWindowAnswersWhileSmartWorksAndTheRulesTicksFollow)
{
    const QStringList paths = PairwiseCopyRule::largeGroup(6000);
    DuplicateDetailNewVC *browser = browseGroup(paths);
    const FileArrayPtr group = browser->currentGroup();
    ASSERT_TRUE(group);
    // A timer of interval 0 fires whenever the event loop comes round, so turns counts how often
    // the window had a chance to respond.
    int turns = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&turns] { ++turns; });
    beat.start(0);

    browser->selectCurrent(FileArray::Smart);
    // The rule is not judged on the main thread: nothing is ticked yet.
    SelectByBusyBar *busy = browser->selectByBusy();
    EXPECT_TRUE(busy->isWorking());
    EXPECT_EQ(group->checkCount(), 0);
    // Still zero, which shows that selectCurrent returned without running an event loop of its
    // own.
    EXPECT_EQ(turns, 0);
    ASSERT_TRUE(waitFor([busy] { return !busy->isWorking(); }, 30000));
    EXPECT_GT(turns, 0);
    EXPECT_FALSE(busy->isVisible());
    // The expected ticks are worked out separately by the support rule and compared copy by copy.
    EXPECT_EQ(ticksOf(group), PairwiseCopyRule::keepingOne(PairwiseCopyRule::checksCopyByCopy(paths)));
    EXPECT_EQ(group->selectType(), FileArray::Smart);
    EXPECT_EQ(browser->highlightedRule(), FileArray::Smart);
}

TEST_F(DuplicateSelectByWork, AGroupChangedWhileSmartWorksKeepsItsTicks)
{
    holdTheWork();
    DuplicateDetailNewVC *browser = browseGroup(PairwiseCopyRule::largeGroup(3000));
    const FileArrayPtr group = browser->currentGroup();
    ASSERT_TRUE(group);
    browser->selectCurrent(FileArray::Smart);
    ASSERT_TRUE(held);
    // A copy leaves the group before the answer comes back.
    group->removeObject(group->objectAtIndex(0));
    std::thread worker(held);
    worker.join();
    // Dropping the answer must still end the work on the page, or the bar would stay up for good.
    ASSERT_TRUE(waitFor([browser] { return !browser->selectByBusy()->isWorking(); }, 5000));
    EXPECT_EQ(group->checkCount(), 0);
    EXPECT_NE(group->selectType(), FileArray::Smart);
    EXPECT_FALSE(browser->selectByBusy()->isVisible());
}

TEST_F(DuplicateSelectByWork, NewResultsDropTheAnswerOfSmartAtWork)
{
    holdTheWork();
    DuplicateDetailNewVC *browser = browseGroup(PairwiseCopyRule::largeGroup(3000));
    const FileArrayPtr group = browser->currentGroup();
    ASSERT_TRUE(group);
    browser->selectCurrent(FileArray::Smart);
    ASSERT_TRUE(held);
    // Entering the page again stands for new results. The bar has to go at once, while the old
    // block has not even run.
    browser->enter();
    EXPECT_FALSE(browser->selectByBusy()->isVisible());
    std::thread worker(held);
    worker.join();
    QTest::qWait(50);
    EXPECT_EQ(group->checkCount(), 0);
    EXPECT_NE(group->selectType(), FileArray::Smart);
}
