/*
 * Writes the JPEG scenes, swaps in the recording notifier, and carries out the page steps that the
 * tests share. The steps build on one another: the pictures are written before the scan, launch()
 * opens the page, scan() fills the shared SweepImageScanner, and openResults() brings up the
 * results page on which removeChecked() clicks. checkCopies() and photoNamed() bypass the mouse
 * and work on the scanner's own groups. A failed ASSERT inside a step returns from that step only,
 * and the calling test runs on.
 */
#include "PhotoSweepScreenFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "photos/ImageArray.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/MetadataQuery.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

const QStringList kObserved = {"SweeperIgnoreListUpdate", "cleanFinishNotification", "Scan_finish_forOne", "One_scan_finish"};

} // namespace

PhotoSweepScreenTest::PhotoSweepScreenTest()
    : ToolScreenTest(kObserved)
{ }

QString PhotoSweepScreenTest::writePhoto(const QString &relative, int seed, int quality, int low, int high)
{
    // Coarse noise scaled up: a broad grey histogram that survives re-encoding.
    cv::Mat small(60, 80, CV_8UC3);
    // The seed fixes the noise, so two calls with the same seed and range encode the same picture
    // and differ only in JPEG quality.
    cv::RNG rng(seed);
    rng.fill(small, cv::RNG::UNIFORM, low, high);
    cv::Mat big;
    cv::resize(small, big, cv::Size(640, 480), 0, 0, cv::INTER_CUBIC);
    const QString full = home(relative);
    QDir().mkpath(QFileInfo(full).path());
    EXPECT_TRUE(cv::imwrite(QFile::encodeName(full).toStdString(), big, {cv::IMWRITE_JPEG_QUALITY, quality})) << qPrintable(relative);
    return full;
}

void PhotoSweepScreenTest::SetUp()
{
    ToolScreenTest::SetUp();
    // Tests that hold the gathering clear the factory themselves near their end, which a failed
    // ASSERT would skip, so it is cleared here as well.
    MetadataQuery::setFactory(nullptr);
    UserNotifier::setInstance(&notifier);
}

void PhotoSweepScreenTest::TearDown()
{
    ToolScreenTest::TearDown();
    FileRemover::setInstance(nullptr);
    // The notifier is a member of the fixture, so the global pointer to it has to go before the
    // fixture is destroyed.
    UserNotifier::setInstance(nullptr);
}

void PhotoSweepScreenTest::makePictures()
{
    // Far apart in brightness, so only the shots of one scene match.
    writePhoto("Pictures/beach.jpg", 1, 95, 170, 255);
    writePhoto("Pictures/beach copy.jpg", 1, 85, 170, 255);
    writePhoto("Pictures/beach copy 2.jpg", 1, 75, 170, 255);
    writePhoto("Pictures/forest.jpg", 2, 95, 0, 80);
    writePhoto("Pictures/forest copy.jpg", 2, 80, 0, 80);
    writePhoto("Pictures/city.jpg", 3, 90, 90, 160);
}

void PhotoSweepScreenTest::launch()
{
    launchTool(ToolCatalog::SimilarPhotos);
    ASSERT_TRUE(waitFor([this] { return screen()->startPage()->isVisible(); }));
}

PhotoSweepVC *PhotoSweepScreenTest::screen() const
{
    // Null when the open tool is not this page; the other steps use the result unchecked, so
    // launch() must have succeeded first.
    return qobject_cast<PhotoSweepVC *>(toolScreen());
}

void PhotoSweepScreenTest::scan()
{
    click(screen()->scanButton());
    // An idle page is not doing anything either, so the visible restart button is what tells a
    // finished scan.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); })) << "the scan never ended";
}

void PhotoSweepScreenTest::openResults()
{
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton"));
    ASSERT_NE(detail, nullptr);
    click(detail);
    ASSERT_EQ(screen()->UIMode(), 1);
    ASSERT_TRUE(waitFor([this] { return screen()->resultsPage()->isVisible() && !screen()->startPage()->isVisible(); }));
}

void PhotoSweepScreenTest::checkCopies()
{
    for (const ImageArrayPtr &group : SweepImageScanner::shareInstance()->imageArrays())
        group->setSelectWithType(ImageArray::kSelectAuto);
    if (screen()->detailVC())
        screen()->detailVC()->reloadData();
    screen()->allHasCheck(SweepImageScanner::shareInstance()->selectCount() > 0);
}

void PhotoSweepScreenTest::removeChecked()
{
    click(screen()->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); })) << "the summary never came";
}

CustomerImagePtr PhotoSweepScreenTest::photoNamed(const QString &name) const
{
    for (const ImageArrayPtr &group : SweepImageScanner::shareInstance()->imageArrays()) {
        for (const CustomerImagePtr &photo : group->images()) {
            if (photo->name() == name)
                return photo;
        }
    }
    // Only grouped photos are searched, so a photo dropped from its group comes back as null.
    return nullptr;
}
