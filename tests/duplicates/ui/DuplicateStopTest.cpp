/*
 * Fixes the moment of each Stop by holding the work still: a held queue before the worker starts,
 * a pair of semaphores during the walk, a held remover during the first removal. The hold is let
 * go after Stop was clicked, then the test waits for the screen to settle and reads the engine,
 * the disk and the page's words. The parts of the scan test share one screen and one engine, so a
 * stopped scan must leave both fit for the next start.
 */
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <memory>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "public/CleanData.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/DiskSnapshot.h"
#include "support/HeldQueue.h"
#include "support/HeldRemover.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"

// A Stop at each point of a duplicates scan and clean: the work ends, nothing
// more leaves the disk, and the page says it was stopped.
namespace {

QLabel *resultNote(DuplicateViewController *screen)
{
    // Looked up by object name, so a renamed label gives null here.
    return screen->selectFileVC()->findChild<QLabel *>(QStringLiteral("detailText"));
}

} // namespace

TEST_F(DuplicateScreenTest, AStopBeforeOrDuringTheScanEndsItAndThePageSaysStopped)
{
    makeHome();
    launch();
    DuplicateFile &engine = *DuplicateFile::shareDuplicateFile();
    // Lives through the three parts, so the check at the end covers the painting done in each of
    // them.
    PainterWarnings painter;
    {
        SCOPED_TRACE("before the worker starts");
        // Held through a pointer so that reset() can let the queue go in the middle of the block,
        // after both clicks.
        auto held = std::make_unique<HeldQueue>();
        ASSERT_TRUE(held->held());
        click(screen()->scanButton());
        click(screen()->stopButton());
        held.reset();
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
        EXPECT_TRUE(engine.data().isEmpty()) << "the stopped scan compared nothing";
        EXPECT_EQ(resultNote(screen())->text(), QStringLiteral("Scan Stopped"));
        saveScreenshot(QStringLiteral("duplicates-scan-stopped-en.png"));
        // Leaves the stopped page, so that the next part finds the scan button again.
        click(screen()->restartButton());
    }
    {
        SCOPED_TRACE("during the walk");
        // The walk is held on its first file while the user presses Stop.
        QSemaphore reached;
        // reached tells the test that the walk is at its first file, and released lets the walk go
        // on. The wait on released ends after 20 seconds, so a failed test does not hold the walk
        // for ever.
        QSemaphore released;
        std::atomic<bool> first{true};
        std::atomic<int> taken{0};
        engine.setFileObserver([&](const QString &) {
            ++taken;
            // exchange returns true a single time, so the first file is held and later ones would
            // just be counted.
            if (first.exchange(false)) {
                reached.release();
                released.tryAcquire(1, 20000);
            }
        });
        click(screen()->scanButton());
        ASSERT_TRUE(waitFor([&reached] { return reached.tryAcquire(); }));
        click(screen()->stopButton());
        released.release();
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
        // The observer refers to the semaphores and counters of this block, so it is removed once
        // the scan has ended and before they go out of scope.
        engine.setFileObserver(nullptr);
        // The one file counted is the one that was held when Stop came.
        EXPECT_EQ(taken.load(), 1) << "the walk went on after the Stop";
        EXPECT_TRUE(engine.data().isEmpty());
        EXPECT_EQ(resultNote(screen())->text(), QStringLiteral("Scan Stopped"));
        click(screen()->restartButton());
    }
    {
        SCOPED_TRACE("the next scan");
        // A full result here shows that the earlier Stops do not carry over into a new scan.
        scan();
        EXPECT_EQ(engine.data().size(), 3);
        EXPECT_NE(resultNote(screen())->text(), QStringLiteral("Scan Stopped"));
    }
    painter.expectNone("stopping a duplicates scan");
}

class DuplicateStopTest : public DuplicateScreenTest
{
protected:
    // Smart checks, REMOVE, then Stop before the clean's worker runs or
    // while its first removal is held.
    void stopTheClean(bool beforeTheWorker)
    {
        resultsWithSmartChecks();
        const qsizetype checked = DuplicateFile::shareDuplicateFile()->cleanData().size();
        // With a single checked item the held removal would be the whole clean, and there would be
        // nothing left for Stop to prevent.
        ASSERT_GE(checked, 2);
        // Taken after the scan and before REMOVE, so that what is missing later was taken by the
        // clean.
        const DiskSnapshot disk(TestEnvironment::home());
        PainterWarnings painter;
        {
            HeldRemover remover;
            if (beforeTheWorker) {
                // Goes out of scope at the end of this branch, which lets the worker start after
                // Stop has already been pressed.
                auto held = std::make_unique<HeldQueue>();
                ASSERT_TRUE(held->held());
                click(screen()->removeButton());
                click(screen()->cleanStopButton());
            } else {
                click(screen()->removeButton());
                // Stop must come while the first removal is in progress, so the click waits until
                // the remover has been reached and the release follows it.
                ASSERT_TRUE(waitFor([&remover] { return remover.reached(); }));
                click(screen()->cleanStopButton());
                remover.release();
            }
            ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
            // At most the removal under way when Stop came went on.
            EXPECT_EQ(remover.asked().size(), beforeTheWorker ? 0 : 1) << remover.asked().join(", ").toStdString();
        }
        // The disk has to agree with the remover's list: nothing gone, or just the removal that
        // was under way.
        EXPECT_EQ(disk.gone().size(), beforeTheWorker ? 0 : 1) << disk.gone().join(", ").toStdString();
        EXPECT_EQ(screen()->cleanProgressVC()->titleText()->text(), QStringLiteral("Clean Stopped"));
        int failed = 0;
        for (const CleanDataPtr &line : DuplicateFile::shareDuplicateFile()->duplicateCleanData()) {
            EXPECT_TRUE(line->finish());
            failed += line->failed() ? 1 : 0;
        }
        // A stopped clean still finishes its lines, but as failed. With four items checked, four
        // lines read as failed when Stop came before the worker, and three when one removal was
        // under way.
        EXPECT_EQ(failed, checked - (beforeTheWorker ? 0 : 1)) << "what stayed reads as cleaned";
        saveScreenshot(QStringLiteral("duplicates-clean-stopped-en.png"));
        painter.expectNone("stopping a duplicates clean");
    }
};

TEST_F(DuplicateStopTest, AStopBeforeTheCleansWorkerRemovesNothing)
{
    stopTheClean(true);
}

TEST_F(DuplicateStopTest, AStopDuringTheCleanRemovesNothingMore)
{
    stopTheClean(false);
}
