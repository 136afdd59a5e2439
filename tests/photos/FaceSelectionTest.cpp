#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

#include "photos/PhotoFixture.h"
#include "platform/Dispatch.h"
#include "platform/FaceDetector.h"

using namespace PhotoFixture;

namespace {

// Answers a programmed result per path.
class FakeDetector : public FaceDetector
{
public:
    Result detect(const QString &path) override { return results.value(path); }
    QHash<QString, Result> results;
};

FaceDetector::Face face(double x, double y, double size = 20, bool closed = false)
{
    FaceDetector::Face f;
    f.x = x;
    f.y = y;
    f.width = size;
    f.height = size;
    f.leftEyeClosed = closed;
    return f;
}

class FaceSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { FaceDetector::setInstance(&detector); }
    void TearDown() override { FaceDetector::setInstance(nullptr); }
    SweepImageScanner *engine() { return SweepImageScanner::shareInstance(); }

    CustomerImagePtr photo(const QString &name, const QList<FaceDetector::Face> &faces, double width = 300, double height = 300)
    {
        detector.results.insert(name, FaceDetector::Result{faces, width, height});
        return CustomerImage::create(name);
    }

    FakeDetector detector;
};

TEST_F(FaceSelectionTest, FacePassOfOnePhoto)
{
    const struct
    {
        const char *name;
        QList<FaceDetector::Face> faces;
        bool flagged;
        qint64 count;
        qint64 distance;
    } cases[] = {
        {"none", {}, false, 0, 0},
        {"centred", {face(140, 140)}, true, 1, 0},
        // Centre (210, 210): right and top third of 300 x 300.
        {"top-right", {face(200, 200)}, false, 1, 0},
        // Centre (190, 210): not in the right third.
        {"top-middle", {face(180, 200)}, true, 1, 0},
        // The first face blinks: flagged at once, one face counted.
        {"closed-first", {face(200, 200, 20, true), face(10, 10)}, true, 1, 0},
        // Two faces, one well placed: centres (210,210) and (110,40):
        // (-100)^2 + (-170)^2.
        {"two", {face(100, 30), face(200, 200)}, false, 2, 100 * 100 + 170 * 170},
    };
    for (const auto &c : cases) {
        CustomerImagePtr p = photo(QString::fromLatin1(c.name), c.faces);
        EXPECT_EQ(engine()->hasEyeClosed(p), c.flagged) << c.name;
        EXPECT_EQ(p->faceCount(), c.count) << c.name;
        EXPECT_EQ(p->faceDistance(), c.distance) << c.name;
    }
    // The size in points is truncated before the thirds: 299.9 -> 299, 2*299/3 = 199.
    CustomerImagePtr edge = photo(QStringLiteral("edge"), {face(189, 189)}, 299.9, 299.9);
    EXPECT_FALSE(engine()->hasEyeClosed(edge));
}

ImageArrayPtr groupOf(const CustomerImageList &photos)
{
    ImageArrayPtr group = ImageArray::create(photos);
    for (const CustomerImagePtr &p : photos)
        p->setArray(group);
    return group;
}

TEST_F(FaceSelectionTest, SmartSelectionRules)
{
    const auto make = [](const char *name, bool flagged, qint64 faces, qint64 distance) {
        CustomerImagePtr p = CustomerImage::create(QString::fromLatin1(name));
        p->setSmartSelect(flagged);
        p->setFaceCount(faces);
        p->setFaceDistance(distance);
        p->setIsCheck(!flagged); // the selection resets every mark
        return p;
    };
    // Two flagged photos: the first is checked, the last stays.
    ImageArrayPtr flagged = groupOf({make("f1", true, 1, 0), make("f2", true, 0, 0)});
    // Three photos with two faces each: all but the smallest distance.
    ImageArrayPtr bucket = groupOf({make("b50", false, 2, 50), make("b10", false, 2, 10), make("b30", false, 2, 30)});
    // Single-face photos that are not flagged are never checked.
    ImageArrayPtr single = groupOf({make("s1", false, 1, 0), make("s2", false, 1, 0)});
    // Mixed face counts: buckets of one photo check nothing.
    ImageArrayPtr mixed = groupOf({make("m2", false, 2, 5), make("m3", false, 3, 9), make("m1", true, 1, 0)});

    SweepImageScanner *scanner = engine();
    // Put the groups in place as a scan would have published them.
    const QString folder = path(QStringLiteral("faces"));
    QStringList files;
    for (int i = 0; i < 2; ++i)
        files.append(write(QStringLiteral("faces/%1.png").arg(i), noise(16, 16, 1)));
    answer(files);
    ASSERT_TRUE(scan({folder}, 1));
    MetadataQuery::setFactory(nullptr);
    ASSERT_EQ(scanner->imageArrays().size(), 1);
    // setSmartSelelct works on the published groups; test it group by group
    // through a published group's photos.
    const auto select = [scanner](const ImageArrayPtr &group) {
        const ImageArrayPtr published = scanner->imageArrays().first();
        published->setImages(group->images());
        scanner->setSmartSelelct();
    };
    const auto checks = [](const ImageArrayPtr &group) {
        QList<bool> out;
        for (const CustomerImagePtr &p : group->images())
            out.append(p->isCheck());
        return out;
    };
    select(flagged);
    EXPECT_EQ(checks(flagged), (QList<bool>{true, false}));
    select(bucket);
    EXPECT_EQ(checks(bucket), (QList<bool>{true, false, true}));
    select(single);
    EXPECT_EQ(checks(single), (QList<bool>{false, false}));
    select(mixed);
    EXPECT_EQ(checks(mixed), (QList<bool>{false, false, true}));
}

TEST(RealFaceDetector, FindsNoFaceInAPictureWithoutOne)
{
    const QString picture = write(QStringLiteral("real/gradient.jpg"), gradient(320, 240));
    const FaceDetector::Result result = FaceDetector::instance().detect(picture);
    EXPECT_TRUE(result.faces.isEmpty());
    EXPECT_DOUBLE_EQ(result.width, 320.0); // no recorded resolution: 72 dpi
    EXPECT_DOUBLE_EQ(result.height, 240.0);
    const FaceDetector::Result missing = FaceDetector::instance().detect(path(QStringLiteral("real/missing.jpg")));
    EXPECT_TRUE(missing.faces.isEmpty());
    EXPECT_DOUBLE_EQ(missing.width, 0.0);
    // A recorded resolution of 144 dpi halves the size in points.
    setExif(picture, {{"Exif.Image.XResolution", "144/1"}, {"Exif.Image.YResolution", "144/1"}});
    const FaceDetector::Result hiDpi = FaceDetector::instance().detect(picture);
    EXPECT_DOUBLE_EQ(hiDpi.width, 160.0);
    EXPECT_DOUBLE_EQ(hiDpi.height, 120.0);
    // Each axis by its own resolution.
    setExif(picture, {{"Exif.Image.XResolution", "144/1"}, {"Exif.Image.YResolution", "48/1"}});
    const FaceDetector::Result uneven = FaceDetector::instance().detect(picture);
    EXPECT_DOUBLE_EQ(uneven.width, 160.0);
    EXPECT_DOUBLE_EQ(uneven.height, 360.0);
}

// Answers a programmed result per path from any thread, notes the photos it
// was asked about, and stops the scan when it reaches one.
class RecordingDetector : public FaceDetector
{
public:
    Result detect(const QString &path) override
    {
        {
            QMutexLocker locker(&lock);
            seen.insert(path);
        }
        if (path == stopAt) {
            SweepImageScanner::shareInstance()->stopScan();
            stopped = true;
        } else if (heldUntilStop.contains(path)) {
            // However slow the thread that meets the stop photo, the others
            // cannot race past it: each holds at most one later photo.
            QDeadlineTimer deadline(20000);
            while (!stopped.load() && !deadline.hasExpired())
                QThread::msleep(1);
        }
        return results.value(path);
    }
    QHash<QString, Result> results;
    QString stopAt;
    // Photos whose look waits until the stop was asked for.
    QSet<QString> heldUntilStop;
    std::atomic<bool> stopped{false};
    QMutex lock;
    QSet<QString> seen;
};

class EyePassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        threads = Dispatch::parallelPool()->maxThreadCount();
        FaceDetector::setInstance(&detector);
    }
    void TearDown() override
    {
        Dispatch::parallelPool()->setMaxThreadCount(threads);
        FaceDetector::setInstance(nullptr);
        MetadataQuery::setFactory(nullptr);
    }

    // Four pictures with three exact copies each: four groups in mode 1.
    QStringList copies()
    {
        QStringList files;
        for (int picture = 0; picture < 4; ++picture) {
            for (int copy = 0; copy < 3; ++copy)
                files.append(write(QStringLiteral("eyes/p%1-%2.png").arg(picture).arg(copy), noise(16, 16, picture + 1)));
        }
        return files;
    }

    // The published photos in the order the eye pass takes them.
    static CustomerImageList inPassOrder()
    {
        CustomerImageList photos;
        for (const ImageArrayPtr &group : SweepImageScanner::shareInstance()->imageArrays())
            photos += group->images();
        return photos;
    }

    // name: flagged, face count, face distance, for every published photo.
    static QStringList marks()
    {
        QStringList out;
        for (const CustomerImagePtr &p : inPassOrder())
            out.append(QStringLiteral("%1:%2:%3:%4").arg(p->name()).arg(p->smartSelect()).arg(p->faceCount()).arg(p->faceDistance()));
        return out;
    }

    RecordingDetector detector;
    int threads = 1;
};

TEST_F(EyePassTest, SeveralThreadsFlagAsOneThread)
{
    const QStringList files = copies();
    const QList<QList<FaceDetector::Face>> layouts = {
        {}, {face(140, 140)}, // centred: flagged
        {face(200, 200)}, // top-right: kept
        {face(100, 30), face(200, 200)}, // two faces, a distance
        {face(200, 200, 20, true)}, // a closed eye: flagged
    };
    for (int i = 0; i < files.size(); ++i)
        detector.results.insert(files.at(i), FaceDetector::Result{layouts.at(i % layouts.size()), 300, 300});
    answer(files);

    Dispatch::parallelPool()->setMaxThreadCount(1);
    ASSERT_TRUE(scan({path(QStringLiteral("eyes"))}, 1));
    ASSERT_EQ(groupNames().size(), 4);
    const QStringList one = marks();
    EXPECT_EQ(detector.seen.size(), files.size());
    EXPECT_TRUE(one.contains(QStringLiteral("p0-1.png:1:1:0"))) << qPrintable(one.join(QLatin1Char(' ')));
    EXPECT_TRUE(one.contains(QStringLiteral("p1-0.png:0:2:38900"))) << qPrintable(one.join(QLatin1Char(' ')));
    EXPECT_TRUE(one.contains(QStringLiteral("p1-1.png:1:1:0"))) << qPrintable(one.join(QLatin1Char(' ')));

    Dispatch::parallelPool()->setMaxThreadCount(4);
    ASSERT_TRUE(scan({path(QStringLiteral("eyes"))}, 1));
    EXPECT_EQ(marks(), one);
}

TEST_F(EyePassTest, AStopMidPassLeavesTheLaterPhotosUnflagged)
{
    const QStringList files = copies();
    for (const QString &file : files)
        detector.results.insert(file, FaceDetector::Result{{face(140, 140)}, 300, 300}); // every photo flagged
    answer(files);
    // The pass takes the photos in group order: p0-0, p0-1, ... p3-2.
    constexpr int stopAt = 4;
    detector.stopAt = files.at(stopAt);
    for (int i = stopAt + 1; i < files.size(); ++i)
        detector.heldUntilStop.insert(files.at(i));
    for (const int threads : {1, 4}) {
        Dispatch::parallelPool()->setMaxThreadCount(threads);
        detector.seen.clear();
        detector.stopped = false;
        ASSERT_TRUE(scan({path(QStringLiteral("eyes"))}, 1)) << threads;
        const CustomerImageList photos = inPassOrder();
        ASSERT_EQ(photos.size(), files.size());
        for (int i = 0; i < photos.size(); ++i) {
            ASSERT_EQ(photos.at(i)->path(), files.at(i));
            // Photos started before the stop finish; none starts after it,
            // and at most one per thread was on its way.
            if (i <= stopAt) {
                EXPECT_TRUE(photos.at(i)->smartSelect()) << threads << " " << i;
            }
            if (i >= stopAt + threads) {
                EXPECT_FALSE(photos.at(i)->smartSelect()) << threads << " " << i;
                EXPECT_FALSE(detector.seen.contains(files.at(i))) << threads << " " << i;
            }
        }
    }
}

} // namespace
