/*
 * Checks how the photo scan decides that pictures belong together, from single numbers up to
 * published groups. The first tests cover thresholds, grey histograms and the lower bound on their
 * distance; the later ones write pictures, name them through answer(), run scan() with a mode
 * number and read groupNames(). Here mode 0 groups by similarity, 1 by exact copy, 2 by capture
 * time and 3 by both time and similarity. The scanner, the user defaults and the query factory are
 * shared state, so what a test stores shapes the scans after it.
 */
#include <gtest/gtest.h>

#include "photos/HistogramSimilarity.h"
#include "photos/PhotoFixture.h"
#include "photos/SweepCommonFunction.h"
#include "platform/UserDefaults.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

namespace {

// A lossless picture whose rows are grey 50 for the given share and grey 200
// below: two-level histograms with known distances (sqrt(1 - BC)).
QString twoLevels(const QString &relative, int darkRows, int width = 100, int height = 100)
{
    // Only the share of dark rows shapes the histogram. Shares p and q give BC = sqrt(pq) +
    // sqrt((1-p)(1-q)); for 0.5 and 0.6 that is 0.5477 + 0.4472 = 0.9949, a distance of about
    // 0.071. darkRows counts rows, so its share depends on height.
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(200, 200, 200));
    image.rowRange(0, darkRows).setTo(cv::Scalar(50, 50, 50));
    return write(relative, image);
}

SweepImageScanner *engine()
{
    return SweepImageScanner::shareInstance();
}

// The threshold itself still counts as similar: 0.06 against 0.06 passes and 0.0601 does not, so
// any rounding margin must stay below 0.0001.
TEST(PhotoMatching, ThresholdMarginAndLevels)
{
    const struct
    {
        float threshold;
        float distance;
        bool similar;
    } cases[] = {
        {0.06f, 0.0f, true},
        {0.06f, 0.0599f, true},
        {0.06f, 0.0600f, true},
        {0.06f, 0.0601f, false},
        {0.10f, 0.1000f, true},
        {0.10f, 0.1001f, false},
        {0.04f, 0.0400f, true},
        {0.04f, 0.0401f, false},
        {0.10f, 1.0f, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SweepImageScanner::similarEnough(c.threshold, c.distance), c.similar) << c.threshold << " " << c.distance;

    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_FLOAT_EQ(SweepImageScanner::slimilarValue(), 0.06f);
    const struct
    {
        int stored;
        float threshold;
    } levels[] = {{0, 0.10f}, {1, 0.06f}, {2, 0.04f}, {7, 0.06f}};
    // A stored number outside the known levels, here 7, falls back to 0.06, the value also used
    // when nothing is stored.
    for (const auto &l : levels) {
        defaults.setInteger(SweepCommonFunction::kSimilarKey, l.stored);
        EXPECT_FLOAT_EQ(SweepImageScanner::slimilarValue(), l.threshold) << l.stored;
    }
    // Seconds: 10 when nothing is stored, 21600 (six hours) for 12 and 13. A stored 0 must stay 0
    // and not be taken for a missing value.
    EXPECT_EQ(SweepImageScanner::timeDuring(), 10);
    defaults.setInteger(SweepCommonFunction::kSweepTimeKey, 12);
    EXPECT_EQ(SweepImageScanner::timeDuring(), 21600);
    defaults.setInteger(SweepCommonFunction::kSweepTimeKey, 13);
    EXPECT_EQ(SweepImageScanner::timeDuring(), 21600);
    defaults.setInteger(SweepCommonFunction::kSweepTimeKey, 0);
    EXPECT_EQ(SweepImageScanner::timeDuring(), 0);
}

TEST(PhotoMatching, HistogramDistances)
{
    const QString a = twoLevels(QStringLiteral("h/a.png"), 50);
    const QString c = twoLevels(QStringLiteral("h/c.png"), 60);
    const QString white = write(QStringLiteral("h/white.png"), flat(60, 60, 255));
    TestFiles::write(path(QStringLiteral("h/broken.jpg")), QByteArray(20000, 'x'));

    int width = 0;
    int height = 0;
    const cv::Mat ha = HistogramSimilarity::buildGreyHistogram(a, &width, &height);
    ASSERT_FALSE(ha.empty());
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 100);
    // 255 bins hold the greys 0 to 254, scaled to add up to 1 so that pictures of different pixel
    // counts compare.
    EXPECT_EQ(ha.total(), 255u);
    EXPECT_NEAR(cv::sum(ha)[0], 1.0, 1e-6);
    EXPECT_FLOAT_EQ(HistogramSimilarity::histogramDistance(ha, ha), 0.0f);
    const float ac = HistogramSimilarity::histogramDistance(ha, HistogramSimilarity::buildGreyHistogram(c));
    EXPECT_NEAR(ac, 0.0712, 0.002);

    // Grey 255 falls outside the bins: an all-white picture has no histogram.
    const cv::Mat hw = HistogramSimilarity::buildGreyHistogram(white);
    EXPECT_TRUE(hw.empty());
    EXPECT_FLOAT_EQ(HistogramSimilarity::histogramDistance(ha, hw), 1.0f);
    // No histogram means distance 1, even to itself, so two white or unreadable pictures never
    // count as similar.
    EXPECT_FLOAT_EQ(HistogramSimilarity::histogramDistance(hw, hw), 1.0f);
    const cv::Mat hb = HistogramSimilarity::buildGreyHistogram(path(QStringLiteral("h/broken.jpg")), &width, &height);
    EXPECT_TRUE(hb.empty());
    // The failed read has to overwrite the 100 left in width by the first call, or a stale size
    // would pass for this picture's.
    EXPECT_EQ(width, 0);
    EXPECT_FLOAT_EQ(HistogramSimilarity::histogramDistance(ha, hb), 1.0f);
    EXPECT_FLOAT_EQ(HistogramSimilarity::histogramDistance(cv::Mat(), cv::Mat()), 1.0f);
}

// The floor may only underestimate the distance. A pair whose floor is over the threshold can then
// skip the full comparison; a floor above the true distance would drop pairs that match.
TEST(PhotoMatching, BandFloorNeverExceedsTheDistance)
{
    // Near and far pairs: re-encoded, brightened and unrelated scenes, ramps,
    // flat and two-level pictures (where the floor meets the distance).
    QList<cv::Mat> histograms;
    const auto add = [&histograms](const QString &name, const cv::Mat &image, int quality = 95) {
        histograms.append(HistogramSimilarity::buildGreyHistogram(write(name, image, quality)));
    };
    for (int seed = 1; seed <= 4; ++seed) {
        const cv::Mat picture = scene(120, 90, seed, 10 * seed, 150 + 20 * seed);
        add(QStringLiteral("bands/s%1.jpg").arg(seed), picture);
        add(QStringLiteral("bands/s%1-q40.jpg").arg(seed), picture, 40);
        add(QStringLiteral("bands/s%1-bright.jpg").arg(seed), picture + cv::Scalar(6, 6, 6));
    }
    add(QStringLiteral("bands/ramp.png"), gradient(120, 90));
    add(QStringLiteral("bands/ramp-dark.png"), gradient(120, 90, 0, 120));
    add(QStringLiteral("bands/flat.png"), flat(40, 40, 90));
    histograms.append(HistogramSimilarity::buildGreyHistogram(twoLevels(QStringLiteral("bands/a.png"), 50)));
    histograms.append(HistogramSimilarity::buildGreyHistogram(twoLevels(QStringLiteral("bands/c.png"), 60)));
    int ruledOut = 0;
    for (const cv::Mat &a : histograms) {
        ASSERT_FALSE(a.empty());
        for (const cv::Mat &b : histograms) {
            const double floor = HistogramSimilarity::distanceFloor(HistogramSimilarity::bands(a), HistogramSimilarity::bands(b));
            const float distance = HistogramSimilarity::histogramDistance(a, b);
            EXPECT_LE(floor, double(distance) + 1e-6);
            // 0.1 is the loosest threshold, so a higher floor rules a pair out at any level. The
            // 17 histograms make 17 x 17 = 289 ordered pairs, self pairs included, and more than
            // 144 must be ruled out.
            ruledOut += floor > 0.1 ? 1 : 0;
        }
    }
    // It rules out most unrelated pairs, or it would save nothing.
    EXPECT_GT(ruledOut, int(histograms.size() * histograms.size()) / 2);
    // An empty histogram bounds nothing.
    const HistogramSimilarity::Bands none = HistogramSimilarity::bands(cv::Mat());
    // A floor of 0 never rules a pair out and leaves the decision to the full distance.
    EXPECT_EQ(HistogramSimilarity::distanceFloor(none, HistogramSimilarity::bands(histograms.first())), 0.0);
    EXPECT_EQ(HistogramSimilarity::distanceFloor(none, none), 0.0);
}

// A photo is compared with the first photo of a group, not with its later members. C is 0.036 from
// B but 0.071 from A, over the default 0.06, so it starts its own group; otherwise a chain of
// small steps could join pictures that differ widely.
TEST(PhotoMatching, ChainJoinsOnlyTheFirstPhotoOfEachGroup)
{
    // A~B (0.036), B~C (0.036), A and C apart (0.071).
    const QStringList files = {twoLevels(QStringLiteral("chain/1a.png"), 50), twoLevels(QStringLiteral("chain/2b.png"), 55),
        twoLevels(QStringLiteral("chain/3c.png"), 60)};
    ImageArrayList groups;
    // False means that no group took the photo, so it became the first of a new one.
    EXPECT_FALSE(engine()->addImageForGroup(CustomerImage::create(files[0]), groups));
    CustomerImagePtr b = CustomerImage::create(files[1]);
    EXPECT_TRUE(engine()->addImageForGroup(b, groups));
    EXPECT_NEAR(b->hisValue(), 0.0355, 0.002);
    EXPECT_FALSE(engine()->addImageForGroup(CustomerImage::create(files[2]), groups));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->count(), 2);
    EXPECT_EQ(groups[1]->count(), 1);
    EXPECT_EQ(groups[0]->images()[1]->array(), groups[0]);

    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("chain"))}, 0));
    // Groups of one are not published, so 3c.png is missing here.
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("1a.png"), QStringLiteral("2b.png")}}));
    // The factory is static, so leaving it set would carry this answer into later tests.
    MetadataQuery::setFactory(nullptr);
}

TEST(PhotoMatching, DifferentPixelSizesNeverGroupInSimilarityMode)
{
    // 60 dark rows of 120 and 50 of 100 are both one half, so a, b and c have equal histograms and
    // only their pixel sizes differ. d has the size of a but another histogram.
    const QStringList files = {twoLevels(QStringLiteral("sizes/a.png"), 50), twoLevels(QStringLiteral("sizes/b.png"), 60, 100, 120),
        twoLevels(QStringLiteral("sizes/c.png"), 50, 120, 100), write(QStringLiteral("sizes/d.png"), noise(100, 100, 1))};
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("sizes"))}, 0));
    EXPECT_TRUE(groupNames().isEmpty()); // only unique photos: nothing published

    // The same picture re-encoded as JPEG joins its original at Medium.
    const QString original = write(QStringLiteral("enc/a.jpg"), scene(320, 240, 1), 95);
    const QString again = write(QStringLiteral("enc/b.jpg"), scene(320, 240, 1), 70);
    const QString other = write(QStringLiteral("enc/c.jpg"), scene(320, 240, 2, 150, 255), 95);
    answer({original, again, other});
    ASSERT_TRUE(scan({path(QStringLiteral("enc"))}, 7)); // an unknown mode is mode 0
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}));
    MetadataQuery::setFactory(nullptr);
}

TEST(PhotoMatching, InterleavedSizesEachJoinTheFirstGroupOfTheirSize)
{
    // Discovery order: 1 (x), 2 (y, other size), 3 (x), 4 (z, x's size), 5 (y), 6 (z).
    const cv::Mat x = scene(64, 48, 1, 0, 110);
    const cv::Mat y = scene(48, 64, 2, 0, 110);
    const cv::Mat z = scene(64, 48, 3, 140, 255);
    // x and z share a size, so only their histograms part them. Photo 6 has to pass the group of
    // photo 1, which has its size but not its look, to reach that of photo 4; stopping at the
    // first group of equal size would leave it alone.
    const QList<cv::Mat> pictures = {x, y, x, z, y, z};
    QStringList files;
    for (qsizetype i = 0; i < pictures.size(); ++i)
        files.append(write(QStringLiteral("mixed/%1.png").arg(i + 1), pictures.at(i)));
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("mixed"))}, 0));
    EXPECT_EQ(groupNames(),
        (QList<QStringList>{{QStringLiteral("1.png"), QStringLiteral("3.png")}, {QStringLiteral("2.png"), QStringLiteral("5.png")},
            {QStringLiteral("4.png"), QStringLiteral("6.png")}}));
    MetadataQuery::setFactory(nullptr);
}

TEST(PhotoMatching, CaptureTimeMode)
{
    // The noise pictures differ in content, so only the dates can bring a and b together.
    const QString a = write(QStringLiteral("t/a.jpg"), noise(64, 48, 1));
    const QString b = write(QStringLiteral("t/b.jpg"), noise(64, 48, 2));
    const QString c = write(QStringLiteral("t/c.jpg"), noise(64, 48, 3));
    setCaptureDate(a, "2020:05:01 10:00:00");
    setCaptureDate(b, "2020:05:01 10:00:10"); // 10 s after a: joins
    setCaptureDate(c, "2020:05:01 10:00:21"); // 11 s after b, 21 s after a: alone
    // Without dates, equal content groups by MD5.
    const QString d = write(QStringLiteral("t/d.png"), noise(64, 48, 4));
    TestFiles::write(path(QStringLiteral("t/e.png")), TestFiles::read(d));
    const QString f = write(QStringLiteral("t/f.png"), noise(64, 48, 5));
    answer({a, b, c, d, path(QStringLiteral("t/e.png")), f});
    ASSERT_TRUE(scan({path(QStringLiteral("t"))}, 2));
    EXPECT_EQ(groupNames(),
        (QList<QStringList>{{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {QStringLiteral("d.png"), QStringLiteral("e.png")}}));

    // 11 seconds apart with the default interval never group.
    const QString g = write(QStringLiteral("u/g.jpg"), noise(64, 48, 1));
    const QString h = write(QStringLiteral("u/h.jpg"), noise(64, 48, 2));
    setCaptureDate(g, "2020:05:01 10:00:00");
    setCaptureDate(h, "2020:05:01 10:00:11");
    answer({g, h});
    ASSERT_TRUE(scan({path(QStringLiteral("u"))}, 2));
    EXPECT_TRUE(groupNames().isEmpty());
    // A six-hour interval joins them.
    UserDefaults::standard().setInteger(SweepCommonFunction::kSweepTimeKey, 13);
    // Same files and answer as before, only the stored interval differs: 11 s is within 21600.
    ASSERT_TRUE(scan({path(QStringLiteral("u"))}, 2));
    EXPECT_EQ(groupNames().size(), 1);
    MetadataQuery::setFactory(nullptr);
}

TEST(PhotoMatching, TimeAndSimilarityMode)
{
    // Without dates only identical histograms group.
    const QString a = twoLevels(QStringLiteral("m3/a.png"), 50);
    const QString b = twoLevels(QStringLiteral("m3/b.png"), 55);
    TestFiles::write(path(QStringLiteral("m3/c.png")), TestFiles::read(a));
    answer({a, b, path(QStringLiteral("m3/c.png"))});
    ASSERT_TRUE(scan({path(QStringLiteral("m3"))}, 3));
    // b is 0.0355 from a, near enough for mode 0, but without dates the distance has to be 0.
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("a.png"), QStringLiteral("c.png")}}));

    // With dates: similar within the interval groups, 11 s apart does not.
    const QString d = write(QStringLiteral("m3d/d.jpg"), scene(320, 240, 4), 95);
    const QString e = write(QStringLiteral("m3d/e.jpg"), scene(320, 240, 4), 80);
    const QString f = write(QStringLiteral("m3d/f.jpg"), scene(320, 240, 4), 85);
    setCaptureDate(d, "2021:01:01 08:00:00");
    setCaptureDate(e, "2021:01:01 08:00:05");
    setCaptureDate(f, "2021:01:01 08:00:11");
    answer({d, e, f});
    ASSERT_TRUE(scan({path(QStringLiteral("m3d"))}, 3));
    // The interval runs from the group's first photo: f is 6 s after e but 11 s after d, so it
    // stays out.
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("d.jpg"), QStringLiteral("e.jpg")}}));
    MetadataQuery::setFactory(nullptr);
}

TEST(PhotoMatching, ExactCopyMode)
{
    const QString a = write(QStringLiteral("dup/a.jpg"), noise(64, 48, 9));
    TestFiles::write(path(QStringLiteral("dup/a copy.jpg")), TestFiles::read(a));
    const QString b = write(QStringLiteral("dup/b.jpg"), gradient(64, 48));
    answer({a, path(QStringLiteral("dup/a copy.jpg")), b});
    ASSERT_TRUE(scan({path(QStringLiteral("dup"))}, 1));
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("a.jpg"), QStringLiteral("a copy.jpg")}}));
    const ImageArrayPtr group = engine()->imageArrays().first();
    EXPECT_EQ(group->thumbnail().rows, 100); // the group's picture, made on the match
    // An exact copy is given distance 0, and its MD5 stays on the record.
    EXPECT_FLOAT_EQ(group->images()[1]->hisValue(), 0.0f);
    EXPECT_FALSE(group->images()[1]->md5().isEmpty());
    MetadataQuery::setFactory(nullptr);
}

} // namespace
