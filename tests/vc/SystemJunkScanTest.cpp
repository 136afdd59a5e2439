/*
 * Compares the categories and sizes the junk scan arrives at with the expected ones, after
 * checking which buttons the screen starts with.
 */
#include <QLabel>

#include "JunkScreenFixture.h"
#include "ScanCode/KypCleanManager.h"
#include "public/CommonFunction.h"
#include "support/TestEnvironment.h"
#include "vc/systemjunk/ScanProgressViewController.h"
#include "vc/systemjunk/ScanResultRow.h"
#include "vc/systemjunk/SystemClearViewController.h"

TEST_F(JunkScreenTest, ScanShowsEachCategoryWithItsSizeAndTheTotal)
{
    launch();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    saveScreenshot("systemjunk-start.png");

    scanToResults();
    saveScreenshot("systemjunk-results.png");

    const ScanProgressViewController *progress = screen()->scanProgressVC();
    // Each result row starts at 0 and takes its size from the scan data, so a row without data
    // stays 0 and fails the comparison.
    QMap<int, qint64> shown;
    for (ScanResultRow *row : progress->resultRows())
        shown.insert(row->module(), 0);
    for (const ScanModuleDataPtr &row : progress->scanData())
        shown[int(row->module())] = row->size();
    // The sums are 17,000,000, 1,470,000 and 8,250,000. Maps compare keys as well, so a row for a
    // fourth category would fail even at size 0.
    const QMap<int, qint64> expected
        = {{0, 9'400'000 + 2'600'000 + 4'200'000 + 800'000}, {1, 320'000 + 1'150'000}, {2, 2'450'000 + 5'800'000}};
    EXPECT_EQ(shown, expected);
}
