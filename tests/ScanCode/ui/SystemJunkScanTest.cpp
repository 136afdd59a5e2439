/*
 * Drives the junk page's scan from SCAN to each way it can end: results, nothing found, a stop
 * before or during the engine's work, a restart, and a first scan that must be granted the home
 * folder. Each test sets up files under the test home, presses the page's controls and waits for
 * its background work, then compares the page with the engine's data and, where it matters, the
 * delegate, the delivered notices and the posted notifications. The stop tests hold the worker at
 * a known point, so the press does not depend on timing.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/ScanResultRow.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "support/HeldJunkWalk.h"
#include "support/TestEnvironment.h"
#include "toolscreen/PageAnimator.h"
#include "vc/JunkScreenFixture.h"

namespace {

// Keeps the order of posting, so comparing with a list checks the sequence as well as the names,
// and a notification posted twice shows up as an extra entry.
QStringList names(const QList<Notification> &notes)
{
    QStringList out;
    for (const Notification &note : notes)
        out.append(note.name);
    return out;
}

} // namespace

TEST_F(JunkScreenTest, ScanShowsEachCategoryWithItsSizeAndTheTotal)
{
    launch();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    EXPECT_FALSE(screen()->cleanButtonView()->isVisible());
    saveScreenshot("systemjunk-start.png");

    scanToResults();
    saveScreenshot("systemjunk-results.png");

    const ScanProgressViewController *progress = screen()->scanProgressVC();
    // Filled in two passes so that rows and data must agree. Each visible row enters its category
    // at 0 and the scan data then sets the sizes: a row without data stays at 0, and data without
    // a row adds a key, and either makes the comparison fail.
    QMap<int, qint64> shown;
    for (ScanResultRow *row : progress->resultRows()) {
        EXPECT_TRUE(row->isVisible());
        shown.insert(row->module(), 0);
    }
    for (const ScanModuleDataPtr &row : progress->scanData())
        shown[int(row->module())] = row->size();
    // By category the sums are 17'000'000, 1'470'000 and 8'250'000 bytes.
    const QMap<int, qint64> expected
        = {{0, 9'400'000 + 2'600'000 + 4'200'000 + 800'000}, {1, 320'000 + 1'150'000}, {2, 2'450'000 + 5'800'000}};
    EXPECT_EQ(shown, expected);

    // The total line and the tool list's row carry the whole find.
    EXPECT_TRUE(progress->sizeText()->text().contains(CommonFunction::getSizeString4(junkTotal())));
    EXPECT_EQ(delegate->fileSize(0), junkTotal());
    EXPECT_EQ(delegate->state(0), 2);

    // Everything found starts checked, so the remove group is live.
    EXPECT_TRUE(screen()->cleanButtonView()->isVisible());
    EXPECT_TRUE(screen()->cleanButton()->isEnabled());
    EXPECT_EQ(PageAnimator::opacity(screen()->cleanButtonView()), 1.0);
    EXPECT_TRUE(progress->detailButton()->isVisible());

    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered[0].first, "Scan Completed");
    EXPECT_EQ(notifier.delivered[0].second, CommonFunction::getSizeString(junkTotal()) + " junk files can be cleaned");

    // The one-click scan hears of the end once, before the page's own notice.
    EXPECT_EQ(names(posted), QStringList({"Scan_finish_forOne", "systemScanFinishNotfication"}));
    EXPECT_EQ(posted[0].object.toInt(), 0);
}

TEST_F(JunkScreenTest, AScanThatFindsNothingSaysSoAndOffersNothingToRemove)
{
    for (const auto &file : junkFiles())
        QFile::remove(homePath(file.first));
    // Removing the files leaves their folders standing, so these go too before the page is
    // launched.
    QDir(homePath(".Trash/Holiday backup")).removeRecursively();
    QDir(homePath("Library/Caches")).removeRecursively();
    QDir(homePath("Library/Logs")).removeRecursively();
    launch();
    scanToResults();

    const ScanProgressViewController *progress = screen()->scanProgressVC();
    EXPECT_TRUE(progress->resultRows().isEmpty());
    EXPECT_TRUE(progress->noContentView()->isVisible());
    EXPECT_EQ(progress->noContentTitle()->text(), "Scan Completed");
    EXPECT_EQ(progress->noContentSize()->text(), "Zero KB");
    EXPECT_EQ(progress->noContentText()->text(), "System Junks found");
    EXPECT_FALSE(progress->detailButton()->isVisible());
    EXPECT_FALSE(screen()->cleanButton()->isEnabled());
    // With nothing to remove the group is dimmed to half opacity, against 1.0 when there are
    // finds.
    EXPECT_EQ(PageAnimator::opacity(screen()->cleanButtonView()), 0.5);
    ASSERT_EQ(notifier.delivered.size(), 1);
    // An empty scan still delivers its notice. The zero is worded differently there: "0.0 KB"
    // here, "Zero KB" on the page.
    EXPECT_EQ(notifier.delivered[0].second, "0.0 KB junk files can be cleaned");
}

TEST_F(JunkScreenTest, StopBeforeTheEngineStartsGoesBackToTheStart)
{
    launch();
    // Hold the worker back until STOP has been pressed: every thread of the
    // global queue is busy until then.
    QThreadPool *queue = Dispatch::globalQueue();
    const int width = queue->maxThreadCount();
    // With a limit of one, a single blocking task fills the pool and the scan's work has to queue
    // behind it. The former limit is kept in width and put back after the stop.
    queue->setMaxThreadCount(1);
    QSemaphore release;
    QSemaphore started;
    queue->start([&] {
        started.release();
        release.acquire();
    });
    // Waits until the blocking task is really running; otherwise the scan could take the only
    // thread first and start before STOP is pressed.
    started.acquire();

    click(screen()->scanButton());
    EXPECT_TRUE(screen()->stopButton()->isVisible());
    EXPECT_TRUE(screen()->progressParentView()->isVisible());
    click(screen()->stopButton());
    release.release();
    queue->setMaxThreadCount(width);

    // Waiting for isDoing() to clear is not enough by itself: the third notification, read below
    // as posted[2], must have arrived as well.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && posted.size() >= 3; }));
    // Back at the start: the scan can be pressed again, nothing was kept.
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    EXPECT_FALSE(screen()->cleanButtonView()->isVisible());
    EXPECT_FALSE(screen()->stopButton()->isVisible());
    EXPECT_TRUE(screen()->scanProgressVC()->scanView()->isVisible());
    EXPECT_FALSE(screen()->scanProgressVC()->hasScan());
    EXPECT_TRUE(KypCleanManager::shareKypCLean()->discData().isEmpty());
    // A stopped scan still posts both finish notices, so listeners hear of its end, and
    // ModuleRestart follows them as the page returns to its start.
    EXPECT_EQ(names(posted), QStringList({"Scan_finish_forOne", "systemScanFinishNotfication", "ModuleRestart"}));
    EXPECT_EQ(posted[0].object.toInt(), 0);
    EXPECT_EQ(posted[2].object.toInt(), 0);

    // And a new scan runs to its results.
    scanToResults();
    EXPECT_EQ(screen()->scanProgressVC()->resultRows().size(), 3);
}

TEST_F(JunkScreenTest, RestartForgetsTheResults)
{
    launch();
    scanToResults();
    click(screen()->restartButton());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    EXPECT_FALSE(screen()->detailButton()->isVisible());
    EXPECT_TRUE(screen()->scanProgressVC()->scanView()->isVisible());
    EXPECT_TRUE(KypCleanManager::shareKypCLean()->discData().isEmpty());
    // The state goes back to 0 from the 2 that a finished scan leaves, so the delegate forgets the
    // results along with the page and the engine.
    EXPECT_EQ(delegate->state(0), 0);
    EXPECT_EQ(posted.last().name, "ModuleRestart");
}

// The page loaded before home-folder access was granted shows its own grant
// panel, and SCAN asks for the home folder first.
TEST(SystemJunkGrant, ScanWithoutAccessAsksForTheHomeFolderThenScans)
{
    // This test does not use the fixture, so it clears the settings itself. Access must be off
    // before view() is called, because the page then opens with its grant panel.
    UserDefaults::standard().clear();
    SettingModel::shareSettingModel().setSelectFile(false);
    JunkScreenTest::makeFile("Library/Logs/app.log", 5000);
    SystemClearViewController screen;
    QWidget *page = screen.view();
    page->resize(780, 470);
    page->show();
    EXPECT_TRUE(screen.fileSelectView()->isVisible());
    ASSERT_NE(screen.homeFolderVC(), nullptr);
    EXPECT_FALSE(screen.scanProgressListParent()->isVisible());

    // A folder that is not the home folder changes nothing.
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{TestEnvironment::home() + "/Library"}; });
    screen.onScan();
    EXPECT_FALSE(SettingModel::shareSettingModel().selectFile());
    // No fade has begun, so the refused choice leaves the page on its grant panel and the next
    // onScan() asks again.
    EXPECT_FALSE(screen.isAniming());

    OpenPanel::setResponder([](const OpenPanelOptions &options) {
        EXPECT_TRUE(options.canChooseDirectories);
        EXPECT_FALSE(options.canChooseFiles);
        return QStringList{TestEnvironment::home()};
    });
    screen.onScan();
    OpenPanel::setResponder(nullptr);
    EXPECT_TRUE(SettingModel::shareSettingModel().selectFile());
    EXPECT_FALSE(UserDefaults::standard().dataForKey("searchLocationKey").isEmpty());
    // After the fade the scan starts by itself and ends in results.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.restartButton()->isVisibleTo(page) && !screen.isDoing(); }, 15000));
    EXPECT_FALSE(screen.fileSelectView()->isVisible());
    QList<int> modules;
    for (ScanResultRow *row : screen.scanProgressVC()->resultRows())
        modules.append(row->module());
    // The log file made above belongs to category 1. Only its presence is checked, so finds in
    // other categories do not matter.
    EXPECT_TRUE(modules.contains(1));
}

// A Stop while the logs are summed: what was found is shown with a note that
// the scan was stopped, and no notice calls it complete.
TEST_F(JunkScreenTest, AStopDuringTheScanShowsWhatWasFoundAsStopped)
{
    launch();
    // The hold is in place before SCAN is pressed, so the walk cannot pass the folder unnoticed.
    auto held = std::make_unique<HeldJunkWalk>(homePath("Library/Logs/DiagnosticReports"));
    click(screen()->scanButton());
    // The outcomes are stored and asserted only after STOP is pressed and the hold is gone, so a
    // failed wait does not leave the test with the walk still held. If the folder was never
    // reached, the wait for category 0 is skipped.
    const bool heldThere = held->reached();
    const bool othersDone = heldThere && HeldJunkWalk::categoryDone(0);
    click(screen()->stopButton());
    // Let go only after STOP, so the walk resumes with the stop already requested.
    held.reset();
    ASSERT_TRUE(heldThere) << "the scan never summed the logs folder";
    ASSERT_TRUE(othersDone) << "the caches never finished";
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";

    ScanProgressViewController *progress = screen()->scanProgressVC();
    EXPECT_TRUE(progress->stoppedText()->isVisible());
    EXPECT_EQ(progress->stoppedText()->text(), "Scan Stopped");
    const qint64 found = KypCleanManager::shareKypCLean()->totleSizeWithoutCheckAllModule();
    // Category 0 had finished before the stop, so its 17'000'000 bytes are the least that can be
    // found. How much of the rest was summed varies from run to run, hence a range and not an
    // exact figure.
    EXPECT_GE(found, 9'400'000 + 2'600'000 + 4'200'000 + 800'000);
    EXPECT_LE(found, junkTotal());
    EXPECT_TRUE(progress->sizeText()->text().contains(CommonFunction::getSizeString4(found)));
    // Passes also when no notice was delivered; what it rules out is one titled as a completed
    // scan.
    for (const auto &[title, text] : std::as_const(notifier.delivered))
        EXPECT_NE(title, "Scan Completed") << text.toStdString();
    saveScreenshot("systemjunk-scan-stopped.png");
}
