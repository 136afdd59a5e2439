/*
 * Drives the one-click page through whole scans and cleans and compares what it shows with what
 * the engines were asked to do. A test sets engines->checked and engines->all, one figure per
 * module index, presses the page's buttons, then reads labels, rows and the log in
 * engines->calls(). The indexes are 0 junk, 1 adware, 2 duplicates, 3 large and old, 4 startup,
 * but the modules scan in the order 0, 1, 3, 4, 2. Holding a module until release is set lets a
 * test look at the page in the middle of a run. The last test drives the progress bar by itself.
 */
#include <QLabel>
#include <QTextDocumentFragment>

#include "OneScanPageFixture.h"
#include "one-click/ui/OneScanResultRow.h"
#include "one-click/ui/ScanProgressView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/CommonFunctionUi.h"

namespace {

// What a label shows, rich text or not.
QString shown(const QLabel *label)
{
    // Parsing the markup away lets a test look for "1 item" even where the figure and its word sit
    // in separate spans. Text without tags comes through the same way.
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

} // namespace

// The whole round in one test: scan, clean, a restart notice, then reset. The lists in posted,
// calls and the engine log keep growing, so each later check repeats the earlier entries and adds
// the new ones.
TEST_F(OneScanPageTest, ScanShowsARowPerToolAndCleanRemovesEverythingCheckedInOnePass)
{
    // The sizes checked are 1000 + 200 + 3000 = 4200, which the notice and cleanSize() must both
    // give. The 1 for startup is a number of items and stays out of that sum.
    engines->checked = {1000, 200, 3000, 0, 1};
    engines->all = {2000, 200, 5000, 0, 3};
    makePage();
    EXPECT_TRUE(page->scanButton()->isVisible());
    EXPECT_TRUE(shown(page->titleLabel()).contains("WELCOME TO Moravel"));

    scan();
    EXPECT_EQ(engines->calls(), QStringList({"scan 0", "scan 1", "scan 3", "scan 4", "scan 2"}));
    // Module 3 found nothing in all, so it gets no row. Rows and module numbers part from there:
    // rowView(3) below is the row of module 4.
    EXPECT_EQ(page->showDatas(), QList<int>({0, 1, 2, 4}));
    EXPECT_TRUE(page->cleanButton()->isVisible());
    EXPECT_TRUE(page->resetButton()->isVisible());
    EXPECT_FALSE(page->continueButton()->isVisible());
    EXPECT_TRUE(shown(page->totalSize()).contains("JUNK FILES"));
    // One of the three startup items is checked, and it is the checked figure that the sentence
    // and the row give.
    EXPECT_TRUE(shown(page->totalCountLabel()).contains("can be cleaned, 1 item can be optimized"));
    EXPECT_EQ(shown(page->rowView(3)->sizeLabel()).contains("1 item"), true);
    EXPECT_EQ(posted, QStringList({"One_scan_finish"}));
    EXPECT_EQ(calls.hasScan, QList<bool>({true}));
    EXPECT_EQ(calls.canEnter, QList<bool>({true, false}));
    // The second number of each pair comes from all, not from checked: 0 for large and old, 2000
    // for junk, 5000 for duplicates, 3 for startup. Adware's 200 is not reported here.
    EXPECT_EQ(calls.rotations, (QList<std::pair<qint64, qint64>>{{3, 0}, {0, 2000}, {4, 5000}, {6, 3}}));
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(notifier.texts.first().endsWith(CommonFunction::getSizeString(4200) + " junk files can be cleaned"));

    clean();
    const QStringList done = engines->calls();
    // mid(5) skips the five scan entries. Every cleanData call comes before the first clean call,
    // and startup has no cleanData step. Module 3 is still asked although nothing in it is
    // checked.
    EXPECT_EQ(done.mid(5),
        QStringList({"cleanData 0", "cleanData 1", "cleanData 2", "cleanData 3", "clean 0", "clean 1", "clean 2", "clean 3", "clean 4"}));
    EXPECT_EQ(page->cleanSize(), 4200);
    EXPECT_TRUE(page->cleaned());
    EXPECT_TRUE(shown(page->totalSize()).contains("SAVED"));
    EXPECT_EQ(shown(page->totalSize()), CommonFunctionUi::sizeToAttriString(4200, "SAVED").text());
    EXPECT_EQ(posted, QStringList({"One_scan_finish", "CleanDataFromOneScan"}));
    // The scan and the clean each add a true and then a false.
    EXPECT_EQ(calls.canEnter, QList<bool>({true, false, true, false}));
    // What is left is shown unchecked: Deeply Clean leads to the tools.
    EXPECT_EQ(page->showDatas(), QList<int>({0, 2, 4}));
    EXPECT_TRUE(page->continueButton()->isVisible());
    EXPECT_EQ(page->reportVC(), nullptr);

    // A tool screen's restart rebuilds the rows, still showing what was saved.
    NotificationCenter::defaultCenter().post("ModuleRestart", 3);
    EXPECT_TRUE(shown(page->totalSize()).contains("SAVED"));

    // Reset also forgets the clean, so the next results do not start out as "SAVED".
    click(page->resetButton());
    EXPECT_TRUE(page->scanButton()->isVisible());
    EXPECT_FALSE(page->resultView()->isVisible());
    EXPECT_FALSE(page->cleaned());
    EXPECT_EQ(calls.hasScan, QList<bool>({true, false}));
}

TEST_F(OneScanPageTest, DetailOpensTheToolOfTheModuleInThatRow)
{
    // One module with results means one row, so row 0 stands for module 2. Detail must pass on the
    // module's number and not the row's.
    engines->checked = {0, 0, 5000, 0, 0};
    engines->all = {0, 0, 5000, 0, 0};
    makePage();
    scan();
    ASSERT_EQ(page->showDatas(), QList<int>({OneScanModules::Duplicates}));
    click(page->rowView(0)->detailButton());
    EXPECT_EQ(calls.detailIds, QList<int>({2}));

    // The adware row opens the adware screen, which has no list row.
    engines->checked = {0, 40, 0, 0, 0};
    engines->all = {0, 40, 0, 0, 0};
    // Rebuilds the rows from the engines' present figures without a new scan. The adware row then
    // reports 100, not its module index 1.
    page->updateTable();
    ASSERT_EQ(page->showDatas(), QList<int>({OneScanModules::Adware}));
    click(page->rowView(0)->detailButton());
    EXPECT_EQ(calls.detailIds, QList<int>({2, 100}));

    // Deeply Clean with nothing checked: the first module with results, then the page resets.
    engines->checked = {};
    // Module 2 holds 700 and module 3 holds 900. The lower index wins over the larger size, which
    // adds a second 2 to detailIds.
    engines->all = {0, 0, 700, 900, 0};
    page->updateTable();
    ASSERT_TRUE(page->continueButton()->isVisible());
    click(page->continueButton());
    EXPECT_EQ(calls.detailIds, QList<int>({2, 100, 2}));
    EXPECT_TRUE(page->scanButton()->isVisible());

    // After the reset this is the page's own Detail button, not one in a row. It counts in
    // toolArea and adds no detail id.
    click(page->detailButton());
    EXPECT_EQ(calls.toolArea, 1);
}

TEST_F(OneScanPageTest, StopDuringTheJunkModuleCancelsAndStillShowsResults)
{
    // Nothing is checked here, so the "2 items" in the startup row comes from all.
    engines->all = {0, 0, 0, 0, 2};
    holdScan(OneScanModules::SystemJunk);
    makePage();
    click(page->scanButton());
    ASSERT_TRUE(waitFor([this] { return engines->calls().contains("scan 0"); }));
    EXPECT_TRUE(page->progressView()->isVisible());
    EXPECT_TRUE(shown(page->scanModuleLabel()).contains("SCANNING JUNK FILES..."));
    click(page->stopButton());
    EXPECT_TRUE(shown(page->pathLabel()).contains("Operation is cancelled"));
    EXPECT_FALSE(page->stopButton()->isVisible());
    // A path reported after the stop does not replace the notice.
    NotificationCenter::defaultCenter().post("PathUpdate", TestEnvironment::home() + "/Library/Caches");
    EXPECT_TRUE(shown(page->pathLabel()).contains("Operation is cancelled"));
    // Lets the junk scan return only now, with the Stop already handled, so the worker meets the
    // stop as it moves to the next module.
    release = true;
    ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
    // The modules the Stop came before are stopped again after their ask, so their screens say so.
    EXPECT_EQ(engines->calls(),
        QStringList(
            {"scan 0", "stop 0", "stop 1", "stop 2", "stop 3", "stop 1", "empty 1", "stop 3", "empty 3", "scan 4", "stop 2", "empty 2"}));
    // Startup is still scanned after the Stop and gets no stop call, which is why its row is
    // there.
    EXPECT_EQ(page->showDatas(), QList<int>({OneScanModules::Startup}));
    EXPECT_TRUE(shown(page->rowView(0)->sizeLabel()).contains("2 items"));
    // What the stopped scan found shows, and never as a completed scan.
    EXPECT_EQ(shown(page->totalSize()), "Scan Stopped");
    // The title already says "Scan Stopped", so the separate label stays hidden. It is for results
    // whose title shows a size, as in the next test.
    EXPECT_FALSE(page->stoppedLabel()->isVisible());
    EXPECT_TRUE(notifier.texts.isEmpty()) << "a notice titled \"Scan Completed\" for a stopped scan";
}

// A Stop in the last module: the results say the scan was stopped, and no
// later notice that rebuilds the rows turns them into a completed scan.
TEST_F(OneScanPageTest, AStopLateInTheScanStaysStopped)
{
    engines->checked = {1000, 0, 0, 0, 0};
    engines->all = {1000, 0, 0, 0, 0};
    // Duplicates scan last, so the other four modules are over when the Stop comes.
    holdScan(OneScanModules::Duplicates);
    makePage();
    click(page->scanButton());
    ASSERT_TRUE(waitFor([this] { return engines->calls().contains("scan 2"); }));
    click(page->stopButton());
    EXPECT_TRUE(shown(page->pathLabel()).contains("Operation is cancelled"));
    release = true;
    ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
    EXPECT_TRUE(shown(page->totalSize()).contains("JUNK FILES"));
    ASSERT_TRUE(page->stoppedLabel()->isVisible());
    EXPECT_EQ(page->stoppedLabel()->text(), "Scan Stopped");
    // Each notice is checked by itself, so a failure names the one that lost the stopped state.
    for (const char *notice : {"Scan_finish_forOne", "ModuleRestart", "cleanFinishNotification"}) {
        NotificationCenter::defaultCenter().post(notice, 0);
        EXPECT_TRUE(page->stoppedLabel()->isVisible()) << notice;
    }
    // With nothing left checked the title itself says so.
    engines->checked = {};
    page->updateTable();
    EXPECT_EQ(shown(page->totalSize()), "Scan Stopped");

    // The next scan runs whole: nothing of the stop is left.
    click(page->resetButton());
    engines->checked = {1000, 0, 0, 0, 0};
    // Takes away the hook that ran during each scan, so this one goes through without a hold.
    engines->onScan = nullptr;
    scan();
    EXPECT_FALSE(page->stoppedLabel()->isVisible());
    // With nothing checked the title shows how the scan ended. The same step gave "Scan Stopped"
    // before the reset, so "SCAN COMPLETED" proves the state was cleared.
    engines->checked = {};
    page->updateTable();
    EXPECT_EQ(shown(page->totalSize()), "SCAN COMPLETED");
}

TEST_F(OneScanPageTest, TheModuleShownIsTheOneTheWorkerRuns)
{
    // The page's pauses, shortened; the adware scan returns within its pause.
    class ShortPauses : public OneScanDelay
    {
    public:
        // A pause of 1000 ms becomes 50 ms, so the wait of 200 ms below is four such pauses.
        int pause(int milliseconds) const override { return milliseconds / 20; }
        // The worker does not wait at all, whatever time it is given. The adware scan is therefore
        // over while the page's own pause for it still runs, which is the overlap this test needs.
        void sleep(int, const std::atomic<bool> *) override { QThread::yieldCurrentThread(); }
    };
    // Large and old comes right after adware. Held here, it must keep its caption for as long as
    // the test looks.
    holdScan(OneScanModules::LargeOld);
    makePage();
    page->setDelay(std::make_shared<ShortPauses>());
    click(page->scanButton());
    ASSERT_TRUE(waitFor([this] { return engines->calls().contains("scan 3"); }));
    // The caption comes in after the page's pause, later than the engine's call, so it needs a
    // wait of its own.
    ASSERT_TRUE(waitFor([this] { return shown(page->scanModuleLabel()).contains("SCANNING LARGE&OLD FILES..."); }));
    // Well past the adware module's pause: it must not come back.
    QTest::qWait(4 * 1000 / 20);
    EXPECT_TRUE(shown(page->scanModuleLabel()).contains("SCANNING LARGE&OLD FILES...")) << shown(page->scanModuleLabel()).toStdString();
    EXPECT_FALSE(page->isAnalyzing());
    release = true;
    ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
}

TEST_F(OneScanPageTest, ScanAndCleanAreRefusedWithANoticeWhileAToolIsBusy)
{
    QStringList notices;
    // Answers the alert in place of a user and keeps its text. It refers to the local list, so it
    // has to be removed before the test returns.
    AlertPanel::setResponder([&](const AlertRequest &request) {
        notices << request.informativeText;
        return AlertResult{0, false};
    });
    engines->checked = {1000, 0, 0, 0, 0};
    engines->all = {1000, 0, 0, 0, 0};
    makePage();
    // An engine busy (the junk screen cleans), then a tool screen busy.
    for (int source = 0; source < 2; ++source) {
        engines->busy = source == 0;
        toolsBusy = source == 1;
        click(page->scanButton());
        // Two refused scans bring the count to 1 and 2, two refused cleans to 3 and 4. Waiting for
        // the exact number shows that each press gives one notice.
        ASSERT_TRUE(waitFor([&] { return notices.size() == source + 1; }));
        EXPECT_TRUE(page->scanButton()->isVisible());
        EXPECT_FALSE(page->isScanRunning());
        EXPECT_TRUE(engines->calls().isEmpty());
    }
    // Both sources must be free again, or the scan needed for the clean button would be refused
    // too.
    engines->busy = false;
    toolsBusy = false;
    scan();
    for (int source = 0; source < 2; ++source) {
        engines->busy = source == 0;
        toolsBusy = source == 1;
        click(page->cleanButton());
        ASSERT_TRUE(waitFor([&] { return notices.size() == source + 3; }));
        EXPECT_FALSE(page->cleaning());
        EXPECT_TRUE(page->cleanButton()->isVisible());
        // cleanData 0 is the first call of a clean, so its absence shows that the refusal came
        // before any engine was touched.
        EXPECT_FALSE(engines->calls().contains("cleanData 0"));
    }
    EXPECT_EQ(notices.first(), "Another tool is scanning or cleaning. Try again when it has finished.");
    engines->busy = false;
    toolsBusy = false;
    clean();
    EXPECT_TRUE(engines->calls().contains("clean 0"));
    AlertPanel::setResponder(nullptr);
}

TEST_F(OneScanPageTest, NothingFoundWithJunkAndAdwareOffShowsNoRowAndDone)
{
    UserDefaults::standard().setBool("OneScanSystemJunk", false);
    UserDefaults::standard().setBool("OneScanAdwareCleanup", false);
    makePage();
    scan();
    EXPECT_EQ(engines->calls(), QStringList({"scan 3", "scan 4", "scan 2"}));
    EXPECT_TRUE(page->showDatas().isEmpty());
    // With no row there is nothing to clean or go back over, so Done replaces both other buttons.
    EXPECT_TRUE(page->doneButton()->isVisible());
    EXPECT_FALSE(page->resetButton()->isVisible());
    EXPECT_FALSE(page->cleanButton()->isVisible());
    EXPECT_TRUE(shown(page->totalSize()).contains("SCAN COMPLETED"));
    click(page->doneButton());
    EXPECT_TRUE(page->scanButton()->isVisible());
}

// With only startup items checked the cleaning screen has no line and ends
// at once; "SAVED" waits until the items really are off.
TEST_F(OneScanPageTest, OnlyStartupItemsCheckedShowSavedAfterTheyAreOff)
{
    engines->checked = {0, 0, 0, 0, 1};
    engines->all = {0, 0, 0, 0, 1};
    makePage();
    scan();
    EXPECT_TRUE(shown(page->totalCountLabel()).contains("can be cleaned, 1 item can be optimized"));
    ASSERT_EQ(page->showDatas(), QList<int>({OneScanModules::Startup}));
    // The hold must be in place before the click, since the clean starts at once.
    holdClean(OneScanModules::Startup);
    click(page->cleanButton());
    // finish() tells that the report has ended, not the clean. The report is asked for first
    // because the page has none outside a clean.
    ASSERT_TRUE(waitFor([this] { return page->reportVC() && page->reportVC()->finish(); }));
    // Time for a wrong end to show while the held module still cleans.
    QTest::qWait(300);
    EXPECT_TRUE(page->cleaning());
    EXPECT_FALSE(shown(page->totalSize()).contains("SAVED"));
    // The log gets its clean entry after the hold ends, unlike a scan, which is logged while it is
    // held.
    EXPECT_FALSE(engines->calls().contains("clean 4"));
    release = true;
    ASSERT_TRUE(waitFor([this] { return !page->cleaning(); }));
    EXPECT_TRUE(engines->calls().contains("clean 4"));
    EXPECT_TRUE(shown(page->totalSize()).contains("SAVED"));
}

TEST_F(OneScanPageTest, ASwitchedOffModuleKeepsWhatItsToolScreenChecked)
{
    UserDefaults::standard().setBool("OneScanDuplicatesFinder", false);
    UserDefaults::standard().setBool("OneScanStartupOptimizer", false);
    // Duplicates and startup have checked items of their own but are switched off. Only junk's 100
    // may be cleaned, and the 8000 must stay checked for the duplicates screen.
    engines->checked = {100, 0, 8000, 0, 2};
    engines->all = {100, 0, 9000, 0, 2};
    makePage();
    scan();
    EXPECT_EQ(page->showDatas(), QList<int>({OneScanModules::SystemJunk}));
    clean();
    const QStringList done = engines->calls();
    EXPECT_FALSE(done.contains("cleanData 2"));
    EXPECT_FALSE(done.contains("clean 2"));
    EXPECT_FALSE(done.contains("clean 4"));
    EXPECT_EQ(engines->checked[2], 8000);
    EXPECT_EQ(page->cleanSize(), 100);
}

TEST_F(OneScanPageTest, TheBarCreepsToItsTargetAndWaits)
{
    ScanProgressView bar;
    // A step is taken while the bar is below its target and may pass it: 0.3 is under 0.5, so it
    // goes to 0.6 and stays for the other three ticks.
    bar.setSpeed(0.3f);
    bar.setProgress(0.5f);
    bar.startAnimi();
    EXPECT_TRUE(bar.isAnimating());
    for (int tick = 0; tick < 5; ++tick)
        bar.update();
    // 0.3, 0.6, then it waits above its target.
    EXPECT_FLOAT_EQ(bar.currentProgress(), 0.6f);
    // A higher target sets the bar moving again without another start. It goes from 0.6 to 0.9,
    // and the next step would give 1.2 but is cut to 1.0, where the animation ends.
    bar.setProgress(1.0f);
    for (int tick = 0; tick < 5; ++tick)
        bar.update();
    EXPECT_FLOAT_EQ(bar.currentProgress(), 1.0f);
    EXPECT_FALSE(bar.isAnimating());
    bar.reset();
    EXPECT_FLOAT_EQ(bar.currentProgress(), 0.0f);
}
