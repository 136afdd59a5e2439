/*
 * Checks how the system junk page behaves when something outside it sets its state: a scan run on
 * the shared engine without the page, a delegate that is freeing memory, or the stored language.
 * The engine is shared, so what the helper's background scan leaves in it is what the page later
 * shows, either once a notification is posted or when a new page is loaded with its flag set. The
 * refusal test brings its own delegate and alert responder instead of launching the fixture.
 */
#include <QLabel>
#include <QTest>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/ScanResultRow.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "vc/JunkScreenFixture.h"

namespace {

// An application delegate that is freeing memory.
struct FreeingMemory : ToolScreenDelegate
{
    bool isDoingMemory() const override { return true; }
    bool isDoingWork() const override { return false; }
    void startRotateAnimi(qint64) override { ++calls; }
    void stopRotateAnimi(qint64, qint64) override { ++calls; }
    void stopRotateAnimi(qint64) override { ++calls; }
    void resetCell(qint64) override { ++calls; }
    void addScanningModule() override { ++calls; }
    void reduceScanningModule() override { ++calls; }
    void addCleanTotle(qint64) override { ++calls; }
    void setWindowZoomEnable() override { }
    void setWindowZoomDisable() override { }
    void backHome() override { }
    void updateanimiAlpha() override { }
    float animiAlpha() const override { return 0; }
    void addForRotateDegree() override { }
    qint64 degree() const override { return 0; }
    float alpha() const override { return 0; }
    void setAlpha(float) override { }
    void setMenuItem(bool) override { }
    void setUrlStr(const QString &) override { }
    // Raised by the overrides for animation, cells, module counts and the cleaned total; the
    // others leave it alone, so zero after a refused scan means the page announced no work.
    int calls = 0;
};

// Runs the shared engine's scan the way the one-click scan does, off the main thread.
void scanAsTheOneClickScanDoes()
{
    Dispatch::async([] {
        KypCleanManager::shareKypCLean()->initDiscPath();
        KypCleanManager::shareKypCLean()->scanDiskFile();
    });
    // Blocks the main thread for up to 30 seconds while the pool empties, so events queued for
    // this thread in the meantime run only in the processEvents that follows.
    Dispatch::globalQueue()->waitForDone(30000);
    QCoreApplication::processEvents();
}

// Sorted so that a comparison does not depend on row order. Duplicates stay: a category shown
// twice would give {0, 0, 1, 2} and fail against {0, 1, 2}.
QList<int> rowModules(const ScanProgressViewController *progress)
{
    QList<int> modules;
    for (ScanResultRow *row : progress->resultRows())
        modules.append(row->module());
    std::sort(modules.begin(), modules.end());
    return modules;
}

} // namespace

TEST_F(JunkScreenTest, ResultsOfTheOneClickScanShowOnThePage)
{
    launch();
    scanAsTheOneClickScanDoes();
    // The helper posts nothing itself, so the test sends the notice. The checks follow without
    // turning the event loop, so the page must show its results by the time post returns.
    NotificationCenter::defaultCenter().post("One_scan_finish");
    EXPECT_TRUE(screen()->restartButton()->isVisible());
    EXPECT_TRUE(screen()->cleanButton()->isEnabled());
    EXPECT_EQ(rowModules(screen()->scanProgressVC()), QList<int>({0, 1, 2}));
    EXPECT_TRUE(screen()->scanProgressVC()->hasScan());
    EXPECT_EQ(delegate->fileSize(0), junkTotal());

    // With the category list in front the page first goes back, at once.
    openCategoryList();
    scanAsTheOneClickScanDoes();
    NotificationCenter::defaultCenter().post("One_scan_finish");
    EXPECT_EQ(screen()->uiMode(), SystemClearViewController::MainPage);
    EXPECT_FALSE(screen()->topView()->isVisible());
    EXPECT_TRUE(screen()->reportParentView()->isVisible());
    EXPECT_FALSE(screen()->detailParentView()->isVisible());
    EXPECT_EQ(rowModules(screen()->scanProgressVC()), QList<int>({0, 1, 2}));
}

TEST_F(JunkScreenTest, APageFirstLoadedAfterTheOneClickScanOpensInItsResults)
{
    SettingModel::shareSettingModel().setSelectFile(true);
    scanAsTheOneClickScanDoes();
    SystemClearViewController page;
    // Set before view() is first called, so the flag is already there when the page builds its
    // widgets.
    page.setHasAlreadySanned(true);
    QWidget *view = page.view();
    ASSERT_NE(view, nullptr);
    view->resize(780, 470);
    // isVisible() is true only when the ancestors are shown too, so the button checks below need
    // the page itself on screen.
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.restartButton()->isVisible());
    EXPECT_FALSE(page.scanButton()->isVisible());
    EXPECT_TRUE(page.scanProgressVC()->hasScan());
    EXPECT_EQ(rowModules(page.scanProgressVC()), QList<int>({0, 1, 2}));
}

TEST(SystemJunkPage, ScanAndRemoveWaitWhileMemoryIsBeingFreed)
{
    UserDefaults::standard().clear();
    SettingModel::shareSettingModel().setSelectFile(true);
    QList<AlertRequest> shown;
    AlertPanel::setResponder([&shown](const AlertRequest &request) {
        shown.append(request);
        return AlertResult{};
    });
    FreeingMemory app;
    SystemClearViewController screen;
    screen.setDelegate(&app);
    QWidget *page = screen.view();
    page->resize(780, 470);
    page->show();

    screen.onScan();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].messageText, "Notice");
    EXPECT_EQ(shown[0].informativeText, "Memeory is freeing, do other task will become every slow");
    EXPECT_FALSE(screen.isDoing());
    EXPECT_TRUE(screen.scanButton()->isVisible());
    EXPECT_FALSE(screen.stopButton()->isVisible());
    EXPECT_EQ(app.calls, 0);

    screen.onClear(true);
    QCoreApplication::processEvents();
    // The list still holds the scan's alert, so two entries mean the clean raised one of its own.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(screen.cleanReportVC(), nullptr);
    EXPECT_FALSE(screen.isDoing());
    // The responder refers to the local list, so it is taken out before that list goes out of
    // scope.
    AlertPanel::setResponder(nullptr);
}

TEST_F(JunkScreenTest, ThePagesInJapanese)
{
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    launch();
    EXPECT_EQ(screen()->scanButton()->parentWidget()->findChild<QLabel *>()->text(), "スキャン");
    scanToResults();
    saveScreenshot("systemjunk-results-ja.png");
    openCategoryList();
    saveScreenshot("systemjunk-category-list-ja.png");
}
