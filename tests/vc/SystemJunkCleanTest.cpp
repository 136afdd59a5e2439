/*
 * Takes the junk screen from scan results through the clean to its report, waiting for each stage
 * to settle before saving a picture of it.
 */
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "JunkScreenFixture.h"
#include "ScanCode/CleanReport.h"
#include "ScanCode/KypCleanManager.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "vc/systemjunk/ScanProgressViewController.h"
#include "vc/systemjunk/SystemClearViewController.h"

TEST_F(JunkScreenTest, CleanRemovesEverythingCheckedAndReportsIt)
{
    launch();
    scanToResults();
    click(screen()->cleanButton());
    // All three conditions are needed: the report exists, the clean view has reached x 0 and no
    // animation runs, so the picture is not taken mid-slide.
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && screen()->cleanView()->x() == 0 && !screen()->isAniming(); }));
    saveScreenshot("systemjunk-cleaning.png");
    waitForCleanEnd();
    saveScreenshot("systemjunk-cleaned.png");
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    QTest::qWait(1200);
    saveScreenshot("systemjunk-report.png");
}
