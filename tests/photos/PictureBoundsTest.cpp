#include <QDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include "photos/HistogramSimilarity.h"
#include "photos/PhotoFixture.h"
#include "platform/DecodeBudget.h"
#include "platform/FaceDetector.h"
#include "platform/FileRemover.h"
#include "platform/PictureFormat.h"
#include "platform/PictureHeader.h"
#include "support/ChildPeak.h"
#include "support/HostileInputs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

constexpr long kGigabyteKilobytes = 1024L * 1024L;

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

PictureFormat::Layout layoutOf(const QString &path)
{
    return PictureFormat::read(OutsideFile::open(path));
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QThread::msleep(5);
    return done();
}

} // namespace

// A TIFF is judged by its largest directory, whichever the decoder takes:
// a first directory of 30,000 x 30,000 behind a SubIFD that calls itself the
// picture (what the file's metadata reports), and the other way round. The
// file is never decoded, and the scan goes on with the others.
TEST(PictureBoundsTest, ATiffIsJudgedByItsLargestDirectory)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"first-huge.tif", HostileInputs::lyingTiff(30000, 30000, 64, 64)},
        {"sub-huge.tif", HostileInputs::lyingTiff(64, 64, 30000, 30000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home(QString("Pictures/") + c.name);
        TestFiles::write(path, c.bytes);
        EXPECT_LT(c.bytes.size(), 64 * 1024);
        EXPECT_EQ(PictureHeader::pixelCount(path), qint64(30000) * 30000);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PictureHeader::allowsDecode(path));
        cv::Size full(1, 1);
        EXPECT_TRUE(PictureHeader::decode(path, cv::IMREAD_GRAYSCALE, HistogramSimilarity::kDecodeSide, &full).empty());
        EXPECT_TRUE(full.empty());
        EXPECT_TRUE(HistogramSimilarity::buildGreyHistogram(path).empty());
        EXPECT_EQ(FaceDetector::instance().detect(path).width, 0.0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.name), std::string::npos) << log;
        EXPECT_NE(log.find("900000000 pixels"), std::string::npos) << log;
    }
    // Directories that lead back to one another are no size at all.
    QByteArray loop = HostileInputs::lyingTiff(64, 64, 64, 64);
    const quint32 first
        = quint32(uchar(loop[4])) | quint32(uchar(loop[5])) << 8 | quint32(uchar(loop[6])) << 16 | quint32(uchar(loop[7])) << 24;
    const qsizetype next = first + 2 + 12 * 12;
    for (int b = 0; b < 4; ++b)
        loop[next + b] = loop[4 + b];
    TestFiles::write(home("Pictures/loop.tif"), loop);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PictureHeader::allowsDecode(home("Pictures/loop.tif")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lead back"), std::string::npos);
}

// What a JPEG decode holds is read from its frame and first scan: a
// progressive or multi-scan file keeps every coefficient (two bytes a
// pixel a component, whatever the scale of the output), a baseline one a
// few rows. A progressive CMYK picture of 10,000 x 10,000 (800 MB of
// coefficients) is refused; the baseline one is decoded scaled down to what
// the histogram needs, and the caller learns the picture's own size.
TEST(PictureBoundsTest, AJpegIsCountedByItsCoefficientsAndDecodedNoLargerThanNeeded)
{
    const QString progressive = home("Pictures/progressive-cmyk.jpg");
    const QString baseline = home("Pictures/baseline-cmyk.jpg");
    const QString subsampled = home("Pictures/progressive-ycc.jpg");
    TestFiles::write(progressive, HostileInputs::flatJpeg(10000, 10000, 4, true));
    TestFiles::write(baseline, HostileInputs::flatJpeg(10000, 10000, 4, false));
    TestFiles::write(subsampled, HostileInputs::flatJpeg(10000, 10000, 3, true));

    const PictureFormat::Layout whole = layoutOf(progressive);
    ASSERT_EQ(whole.kind, PictureFormat::Kind::Jpeg);
    EXPECT_EQ(whole.pixels(), qint64(10000) * 10000);
    EXPECT_GE(whole.workingBytes, qint64(800) * 1000 * 1000);
    // Chroma at half size across and down: 1.5 components of coefficients.
    EXPECT_GE(layoutOf(subsampled).workingBytes, qint64(300) * 1000 * 1000);
    EXPECT_LT(layoutOf(subsampled).workingBytes, qint64(320) * 1000 * 1000);
    EXPECT_LT(layoutOf(baseline).workingBytes, qint64(8) * 1024 * 1024);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(PictureHeader::decode(progressive, cv::IMREAD_GRAYSCALE, HistogramSimilarity::kDecodeSide).empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("progressive-cmyk.jpg"), std::string::npos) << log;
    EXPECT_NE(log.find("more than 536870912"), std::string::npos) << log;

    int width = 0;
    int height = 0;
    EXPECT_FALSE(HistogramSimilarity::buildGreyHistogram(baseline, &width, &height).empty());
    EXPECT_EQ(width, 10000);
    EXPECT_EQ(height, 10000);
    cv::Size full;
    const cv::Mat grey = PictureHeader::decode(baseline, cv::IMREAD_GRAYSCALE, HistogramSimilarity::kDecodeSide, &full);
    EXPECT_EQ(grey.cols, 2500); // scaled by 4: its shorter side keeps 2,048 pixels and more
    EXPECT_EQ(full, cv::Size(10000, 10000));
    EXPECT_EQ(DecodeBudget::shared().inUse(), 0);
}

// A picture of an ordinary size is decoded whole, as before; scaled
// copies of one scene keep a histogram close to the whole one.
TEST(PictureBoundsTest, ReductionKeepsTheShorterSide)
{
    EXPECT_EQ(PictureHeader::reduction(6000, 4000, HistogramSimilarity::kDecodeSide), 1);
    EXPECT_EQ(PictureHeader::reduction(8192, 4096, HistogramSimilarity::kDecodeSide), 2);
    EXPECT_EQ(PictureHeader::reduction(40000, 20000, HistogramSimilarity::kDecodeSide), 8);
    EXPECT_EQ(PictureHeader::reduction(4000, 3000, 1024), 2);
    EXPECT_EQ(PictureHeader::reduction(4000, 3000, 0), 1);

    const QString photo = PhotoFixture::write("Pictures/scene.jpg", PhotoFixture::scene(4800, 4200, 3));
    const QString png = PhotoFixture::write("Pictures/scene.png", PhotoFixture::scene(4800, 4200, 3));
    for (const QString &path : {photo, png}) {
        SCOPED_TRACE(path.toStdString());
        cv::Size full;
        const cv::Mat reduced = PictureHeader::decode(path, cv::IMREAD_GRAYSCALE, HistogramSimilarity::kDecodeSide, &full);
        EXPECT_EQ(reduced.size(), cv::Size(2400, 2100));
        EXPECT_EQ(full, cv::Size(4800, 4200));
        const cv::Mat whole = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_GRAYSCALE);
        EXPECT_LT(HistogramSimilarity::histogramDistance(
                      HistogramSimilarity::histogramOfGrey(reduced), HistogramSimilarity::histogramOfGrey(whole)),
            0.02f);
    }
}

// Decodes side by side share one budget: what fits is held at once, what
// does not waits for a release, what never could is refused at once, and
// a Stop ends a wait.
TEST(PictureBoundsTest, DecodesSideBySideShareOneBudget)
{
    DecodeBudget budget(100);
    DecodeBudget::Refusal refusal = DecodeBudget::Refusal::None;
    EXPECT_FALSE(budget.reserve(101, &refusal).held());
    EXPECT_EQ(refusal, DecodeBudget::Refusal::TooLarge);

    DecodeBudget::Reservation first = budget.reserve(60);
    ASSERT_TRUE(first.held());
    std::atomic<bool> secondHeld{false};
    QThread *waiter = QThread::create([&] {
        const DecodeBudget::Reservation second = budget.reserve(60);
        secondHeld = second.held();
    });
    waiter->start();
    ASSERT_TRUE(waitUntil([&] { return budget.waiting() == 1; }));
    EXPECT_FALSE(secondHeld.load());
    EXPECT_EQ(budget.inUse(), 60);
    first.release();
    ASSERT_TRUE(waiter->wait(10000));
    delete waiter;
    EXPECT_TRUE(secondHeld.load());
    EXPECT_EQ(budget.inUse(), 0);

    // A Stop while waiting: the wait ends empty-handed.
    const DecodeBudget::Reservation holder = budget.reserve(90);
    std::atomic<bool> stop{false};
    std::atomic<int> why{-1};
    QThread *stopped = QThread::create([&] {
        const FileRemover::StopScope scope(&stop);
        DecodeBudget::Refusal seen = DecodeBudget::Refusal::None;
        const DecodeBudget::Reservation never = budget.reserve(20, &seen);
        why = int(seen);
    });
    stopped->start();
    ASSERT_TRUE(waitUntil([&] { return budget.waiting() == 1; }));
    stop = true;
    ASSERT_TRUE(stopped->wait(10000)) << "a Stop did not end the wait";
    delete stopped;
    EXPECT_EQ(why.load(), int(DecodeBudget::Refusal::Stopped));
    EXPECT_EQ(budget.inUse(), 90);
}

// The similar-photos scan of a Pictures folder holding lying TIFFs, or large
// progressive JPEGs side by side (three CMYK ones refused, three YCbCr ones
// of 300 MB each held by the budget), stays under 1 GB and still groups the
// ordinary photos. Each scan runs in a process of its own, measured there.
TEST(PictureBoundsTest, TheSimilarPhotosScanOfHostilePicturesStaysUnderAGigabyte)
{
    for (const QString &child : {QStringLiteral("PictureBoundsChild.DISABLED_ScanLyingTiffs"),
             QStringLiteral("PictureBoundsChild.DISABLED_ScanLargeProgressiveJpegs")}) {
        SCOPED_TRACE(child.toStdString());
        const ChildPeak run = ChildPeak::run(child);
        EXPECT_TRUE(run.ended) << "the scan did not end";
        EXPECT_TRUE(run.passed) << qPrintable(run.output);
        if (ChildPeak::peakIsMeaningful()) {
            EXPECT_LT(run.peakKilobytes, kGigabyteKilobytes) << "peak " << run.peakKilobytes / 1024 << " MB";
        }
    }
}

namespace {

// Two ordinary photos that group, beside the given hostile files; the groups
// found, each as its sorted names, sorted.
QList<QStringList> scanBeside(const QStringList &hostile)
{
    const cv::Mat picture = PhotoFixture::scene(120, 90, 7);
    const QString first = PhotoFixture::write("Pictures/scan/one.jpg", picture);
    const QString second = PhotoFixture::write("Pictures/scan/two.jpg", picture);
    PhotoFixture::answer(hostile + QStringList{first, second});
    PhotoFixture::FinishCounter finished;
    SweepImageScanner::shareInstance()->startScan({home("Pictures/scan")}, 0);
    EXPECT_TRUE(finished.waitFor(1, 200000));
    MetadataQuery::setFactory(nullptr);
    QList<QStringList> groups = PhotoFixture::groupNames();
    for (QStringList &names : groups)
        names.sort();
    std::sort(groups.begin(), groups.end());
    return groups;
}

} // namespace

TEST(PictureBoundsChild, DISABLED_ScanLyingTiffs)
{
    QStringList hostile;
    for (int width : {30000, 29992}) {
        const QString path = home(QStringLiteral("Pictures/scan/lying-%1.tif").arg(width));
        TestFiles::write(path, HostileInputs::lyingTiff(width, 30000, 64, 64));
        hostile << path;
    }
    EXPECT_EQ(scanBeside(hostile), (QList<QStringList>{{"one.jpg", "two.jpg"}}));
}

// The CMYK ones are refused; the YCbCr ones, one picture thrice, are
// decoded (as many at once as the budget holds) and group.
TEST(PictureBoundsChild, DISABLED_ScanLargeProgressiveJpegs)
{
    QStringList hostile;
    for (int copy = 0; copy < 3; ++copy) {
        for (const int components : {4, 3}) {
            const QString path = home(QStringLiteral("Pictures/scan/progressive-%1-%2.jpg").arg(components).arg(copy));
            TestFiles::write(path, HostileInputs::flatJpeg(10000, 10000, components, true, QByteArray::number(copy)));
            hostile << path;
        }
    }
    EXPECT_EQ(scanBeside(hostile),
        (QList<QStringList>{{"one.jpg", "two.jpg"}, {"progressive-3-0.jpg", "progressive-3-1.jpg", "progressive-3-2.jpg"}}));
}
