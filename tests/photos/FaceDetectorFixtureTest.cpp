/*
 * Holds the built-in face detector against a slower reference that searches the whole picture,
 * using OpenCV cascades and a few fixture photos. The first test matches the two detectors' faces
 * by overlap and compares their closed-eye flags. The second swaps each detector into the shared
 * scan engine, runs the eye pass and then the smart selection on the same groups, and expects
 * equal marks and checks. The installed detector is process-wide state, so it has to be set before
 * a photo is looked at.
 */
#include <QList>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "TestBuildPaths.h"
#include "photos/PhotoFixture.h"
#include "platform/FaceDetector.h"

using namespace PhotoFixture;

namespace {

// The macro is joined to the folder at compile time, so it has to be a plain string literal; the
// pictures are read from the source tree.
QString fixture(const char *name)
{
    return QStringLiteral(MORAVEL_SOURCE_DIR "/tests/photos/fixtures/") + QLatin1String(name);
}

// The detector as it was before the quick pass: the frontal-face cascade over
// the whole copy at most 1,024 pixels long, scale step 1.2. The new one is
// held against it.
class WholePictureDetector : public FaceDetector
{
public:
    WholePictureDetector()
    {
        const std::string dir = MORAVEL_OPENCV_DATA_DIR;
        // Both cascades are needed: faces come from the first, eyes from the second, and loaded
        // stays false if either file fails to load.
        loaded = faces.load(dir + "/haarcascade_frontalface_alt2.xml") && eyes.load(dir + "/haarcascade_eye_tree_eyeglasses.xml");
    }

    Result detect(const QString &path) override
    {
        Result result;
        const cv::Mat grey = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_GRAYSCALE);
        // A missing or unreadable picture gives an empty matrix, and the answer is then a result
        // without faces.
        if (grey.empty())
            return result;
        result.width = grey.cols;
        result.height = grey.rows;
        // Only shrinks: 2048 x 1536 gives 0.5 and a 1024 x 768 copy, while a picture of 800 x 600
        // is capped at 1.0 and keeps its size.
        const double scale = std::min(1.0, 1024.0 / std::max(grey.cols, grey.rows));
        cv::Mat small;
        if (scale < 1.0)
            cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
        else
            small = grey.clone();
        // The copy has its own pixels in both branches, so equalizing in place leaves the loaded
        // picture alone.
        cv::equalizeHist(small, small);
        std::vector<cv::Rect> found;
        // A face must span a tenth of the shorter side, but no less than 24 pixels: 1024 x 768
        // gives 76, 200 x 150 gives 24.
        const int smallest = std::max(24, std::min(small.cols, small.rows) / 10);
        faces.detectMultiScale(small, found, 1.2, 3, 0, cv::Size(smallest, smallest));
        for (const cv::Rect &bounds : found) {
            std::vector<cv::Rect> open;
            // Eyes are looked for in the upper half of the face box only, and just their number is
            // used, so their positions are not mapped back.
            eyes.detectMultiScale(small(cv::Rect(bounds.x, bounds.y, bounds.width, bounds.height / 2)), open, 1.1, 3, 0,
                cv::Size(bounds.width / 10 + 1, bounds.height / 10 + 1));
            Face face;
            face.x = bounds.x / scale;
            // Boxes go back to full-size pixels, and y is turned to count from the bottom edge up.
            // With 1536 rows and scale 0.5, a box at y 100 with height 200 ends at 600 from the
            // top, so y becomes 936.
            face.y = grey.rows - (bounds.y + bounds.height) / scale;
            face.width = bounds.width / scale;
            face.height = bounds.height / scale;
            // Only the count decides: no eye found marks both closed, one marks just the right
            // closed, two or more mark neither. Which side the one eye was on is not considered.
            face.leftEyeClosed = open.empty();
            face.rightEyeClosed = open.size() < 2;
            result.faces.append(face);
        }
        return result;
    }

    cv::CascadeClassifier faces;
    cv::CascadeClassifier eyes;
    bool loaded = false;
};

// Shared area divided by the area of the union: 1 for equal boxes, 0 for separate ones. Two 20 x
// 20 boxes shifted by 5 share 300 of 500, which gives 0.6.
double overlap(const FaceDetector::Face &a, const FaceDetector::Face &b)
{
    const cv::Rect2d first(a.x, a.y, a.width, a.height);
    const cv::Rect2d second(b.x, b.y, b.width, b.height);
    const double both = (first & second).area();
    return both / (first.area() + second.area() - both);
}

const struct
{
    const char *name;
    int faces;
    bool closed; // every face has a closed eye
} kFixtures[] = {
    {"astronaut-portrait.jpg", 1, false},
    {"astronaut-corner.jpg", 1, false},
    {"astronaut-corner-closed.jpg", 1, true},
    {"astronaut-pair.jpg", 2, false},
};

TEST(FaceDetectorFixtureTest, TheQuickPassFindsTheFacesAndEyesOfTheWholePicturePass)
{
    WholePictureDetector whole;
    ASSERT_TRUE(whole.loaded);
    FaceDetector::setInstance(nullptr);
    for (const auto &c : kFixtures) {
        const FaceDetector::Result before = whole.detect(fixture(c.name));
        const FaceDetector::Result now = FaceDetector::instance().detect(fixture(c.name));
        ASSERT_EQ(before.faces.size(), c.faces) << c.name;
        // Has to stop the test on a mismatch: the search below dereferences its result, which
        // needs at least one face.
        ASSERT_EQ(now.faces.size(), c.faces) << c.name;
        EXPECT_DOUBLE_EQ(now.width, before.width) << c.name;
        EXPECT_DOUBLE_EQ(now.height, before.height) << c.name;
        for (const FaceDetector::Face &old : before.faces) {
            // The same face: boxes from the two passes overlap by three quarters at least.
            const auto same = std::max_element(now.faces.begin(), now.faces.end(),
                [&old](const FaceDetector::Face &a, const FaceDetector::Face &b) { return overlap(old, a) < overlap(old, b); });
            EXPECT_GE(overlap(old, *same), 0.75) << c.name;
            EXPECT_EQ(same->leftEyeClosed, old.leftEyeClosed) << c.name;
            EXPECT_EQ(same->rightEyeClosed, old.rightEyeClosed) << c.name;
            EXPECT_EQ(old.leftEyeClosed || old.rightEyeClosed, c.closed) << c.name;
        }
    }
}

// The eye pass and the smart selection of a few groups, with either detector.
QList<QList<bool>> selection(FaceDetector *detector, QStringList *marks)
{
    FaceDetector::setInstance(detector);
    SweepImageScanner *engine = SweepImageScanner::shareInstance();
    const QList<QStringList> groups = {
        {"astronaut-corner.jpg", "astronaut-corner-closed.jpg"},
        {"astronaut-portrait.jpg", "astronaut-corner.jpg"},
        {"astronaut-pair.jpg", "astronaut-pair.jpg", "astronaut-portrait.jpg"},
    };
    QList<QList<bool>> checks;
    for (const QStringList &names : groups) {
        CustomerImageList photos;
        for (const QString &name : names) {
            CustomerImagePtr photo = CustomerImage::create(fixture(qPrintable(name)));
            // The look at the photo comes first because it also fills in the face count that the
            // mark below records.
            photo->setSmartSelect(engine->hasEyeClosed(photo));
            marks->append(QStringLiteral("%1:%2:%3").arg(name).arg(photo->smartSelect()).arg(photo->faceCount()));
            photos.append(photo);
        }
        // setSmartSelelct works on the published groups.
        const ImageArrayPtr published = engine->imageArrays().first();
        // The group's own photos are replaced, so one published group serves for every set of
        // names; the checks are then read from the same shared photo objects.
        published->setImages(photos);
        engine->setSmartSelelct();
        QList<bool> checked;
        for (const CustomerImagePtr &photo : photos)
            checked.append(photo->isCheck());
        checks.append(checked);
    }
    // The detector belongs to the caller, so the engine must not keep a pointer to it.
    FaceDetector::setInstance(nullptr);
    return checks;
}

// Finds no face: the scan that publishes a group for the selection.
class NoFaces : public FaceDetector
{
public:
    Result detect(const QString &) override { return {}; }
};

TEST(FaceDetectorFixtureTest, TheSmartSelectionIsTheSameWithEitherDetector)
{
    NoFaces none;
    FaceDetector::setInstance(&none);
    QStringList files;
    // Two copies of one small picture are enough for the scan to publish the single group that the
    // selection reuses.
    for (int i = 0; i < 2; ++i)
        files.append(write(QStringLiteral("faces/%1.png").arg(i), noise(16, 16, 1)));
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("faces"))}, 1));
    MetadataQuery::setFactory(nullptr);
    ASSERT_EQ(SweepImageScanner::shareInstance()->imageArrays().size(), 1);

    WholePictureDetector whole;
    QStringList before;
    QStringList now;
    const QList<QList<bool>> expected = selection(&whole, &before);
    EXPECT_EQ(selection(nullptr, &now), expected);
    EXPECT_EQ(now, before);
    // The open face at the top right is kept, its closed-eye copy goes; a
    // face elsewhere in the picture is not the one to keep.
    EXPECT_EQ(expected.at(0), (QList<bool>{false, true}));
    EXPECT_EQ(expected.at(1), (QList<bool>{true, false}));
}

} // namespace
