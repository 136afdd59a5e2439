#include "platform/FaceDetector.h"

#include <QMutex>
#include <algorithm>
#include <atomic>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <utility>

#include "platform/ConsoleLog.h"
#include "platform/PictureHeader.h"

namespace {

QMutex detectorLock;
FaceDetector *installed = nullptr;

struct Cascades
{
    // A quick pass finds where faces may be; the frontal-face cascade then
    // decides there, at the detail it always had.
    cv::CascadeClassifier candidates;
    cv::CascadeClassifier faces;
    cv::CascadeClassifier eyes;
    bool loaded = false;
};

// One set per thread, so several photos are looked at in parallel.
Cascades &cascades()
{
    thread_local Cascades c = [] {
        Cascades loaded;
        const std::string dir = MORAVEL_OPENCV_DATA_DIR;
        try {
            loaded.loaded = loaded.candidates.load(dir + "/../lbpcascades/lbpcascade_frontalface.xml")
                && loaded.faces.load(dir + "/haarcascade_frontalface_alt2.xml")
                && loaded.eyes.load(dir + "/haarcascade_eye_tree_eyeglasses.xml");
        } catch (const cv::Exception &) {
            loaded.loaded = false;
        }
        static std::atomic<bool> logged{false};
        if (!loaded.loaded && !logged.exchange(true))
            ConsoleLog::log(QStringLiteral("The face cascades could not be loaded from %1").arg(QString::fromStdString(dir)));
        return loaded;
    }();
    return c;
}

// Faces are decided and eyes looked for on a copy at most this many pixels long.
constexpr int kDetailSide = 1024;
// The quick pass looks at a copy this long, at a coarse scale step: it costs
// about what decoding the picture costs.
constexpr int kCandidateSide = 320;
constexpr double kCandidateStep = 1.3;
// A face the quick pass points at is looked for around its place, between
// these fractions and multiples of its size.
constexpr double kAround = 1.6;

// A grey copy at most `side` pixels long, its histogram equalised, and the scale it was made at.
std::pair<cv::Mat, double> equalisedCopy(const cv::Mat &grey, int side)
{
    const double scale = std::min(1.0, double(side) / std::max(grey.cols, grey.rows));
    cv::Mat copy;
    if (scale < 1.0)
        cv::resize(grey, copy, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        copy = grey.clone();
    cv::equalizeHist(copy, copy);
    return {copy, scale};
}

// Faces smaller than a tenth of the picture's short side cannot be the
// well-placed face the selection looks for; skipping them keeps the pass quick.
int smallestFace(const cv::Mat &image)
{
    return std::max(24, std::min(image.cols, image.rows) / 10);
}

// Faces on the detail copy: the frontal-face cascade at the fine step, only
// around the places the quick pass found on the small copy.
std::vector<cv::Rect> facesAround(Cascades &c, const cv::Mat &detail, const std::vector<cv::Rect> &places, double ratio)
{
    struct Searched
    {
        cv::Rect region;
        int smallest;
        int largest;
    };
    std::vector<Searched> searched;
    std::vector<cv::Rect> faces;
    const int smallest = smallestFace(detail);
    const cv::Rect whole(0, 0, detail.cols, detail.rows);
    for (const cv::Rect &place : places) {
        const cv::Rect at(cvRound(place.x * ratio), cvRound(place.y * ratio), cvRound(place.width * ratio), cvRound(place.height * ratio));
        // The quick pass answers many overlapping windows for one face.
        const bool seen = std::any_of(searched.begin(), searched.end(),
            [&at](const Searched &s) { return (s.region & at) == at && at.width >= s.smallest && at.width <= s.largest; });
        if (seen)
            continue;
        const cv::Rect region = cv::Rect(at.x - at.width / 2, at.y - at.height / 2, at.width * 2, at.height * 2) & whole;
        const int low = std::max(smallest, int(at.width / kAround));
        const int high = std::max(low, int(at.width * kAround));
        searched.push_back({region, low, high});
        if (region.width < low || region.height < low)
            continue;
        std::vector<cv::Rect> found;
        c.faces.detectMultiScale(detail(region), found, 1.2, 3, 0, cv::Size(low, low), cv::Size(high, high));
        for (cv::Rect face : found) {
            face.x += region.x;
            face.y += region.y;
            const bool twice = std::any_of(faces.begin(), faces.end(),
                [&face](const cv::Rect &known) { return (known & face).area() * 2 > std::min(known.area(), face.area()); });
            if (!twice)
                faces.push_back(face);
        }
    }
    return faces;
}

// Dots per inch the file records across and down; 72 where none.
std::pair<double, double> recordedResolution(const QString &path)
{
    std::pair<double, double> resolution{72.0, 72.0};
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen())
        return resolution;
    try {
        auto image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get())
            return resolution;
        image->readMetadata();
        const Exiv2::ExifData &data = image->exifData();
        const auto read = [&data](const char *key, double &into) {
            const auto found = data.findKey(Exiv2::ExifKey(key));
            if (found != data.end()) {
                const float value = found->toFloat();
                if (value > 0.0f)
                    into = value;
            }
        };
        read("Exif.Image.XResolution", resolution.first);
        read("Exif.Image.YResolution", resolution.second);
    } catch (const std::exception &) { }
    return resolution;
}

class CascadeFaceDetector : public FaceDetector
{
};

} // namespace

FaceDetector &FaceDetector::instance()
{
    static CascadeFaceDetector real;
    QMutexLocker locker(&detectorLock);
    return installed ? *installed : real;
}

void FaceDetector::setInstance(FaceDetector *detector)
{
    QMutexLocker locker(&detectorLock);
    installed = detector;
}

FaceDetector::Result FaceDetector::detect(const QString &path)
{
    Result result;
    // Decoded no larger than the detail copy needs; sizes and bounds are
    // given in the picture's own pixels.
    cv::Size full;
    const cv::Mat grey = PictureHeader::decode(path, cv::IMREAD_GRAYSCALE, kDetailSide, &full);
    if (grey.empty())
        return result;
    const double acrossFull = double(full.width) / grey.cols;
    const double downFull = double(full.height) / grey.rows;
    const auto [across, down] = recordedResolution(path);
    result.width = full.width * 72.0 / across;
    result.height = full.height * 72.0 / down;
    Cascades &c = cascades();
    if (!c.loaded)
        return result;
    const auto [small, smallScale] = equalisedCopy(grey, kCandidateSide);
    const int smallest = smallestFace(small);
    std::vector<cv::Rect> places;
    // Every window the quick cascade accepts, ungrouped: a face it sees only
    // once is still looked at closely.
    c.candidates.detectMultiScale(small, places, kCandidateStep, 0, 0, cv::Size(smallest, smallest));
    if (places.empty())
        return result;
    const auto [detail, scale] = equalisedCopy(grey, kDetailSide);
    for (const cv::Rect &bounds : facesAround(c, detail, places, scale / smallScale)) {
        const cv::Rect upper(bounds.x, bounds.y, bounds.width, bounds.height / 2);
        std::vector<cv::Rect> eyes;
        c.eyes.detectMultiScale(detail(upper), eyes, 1.1, 3, 0, cv::Size(bounds.width / 10 + 1, bounds.height / 10 + 1));
        Face face;
        face.x = bounds.x / scale * acrossFull;
        face.y = (grey.rows - (bounds.y + bounds.height) / scale) * downFull;
        face.width = bounds.width / scale * acrossFull;
        face.height = bounds.height / scale * downFull;
        face.leftEyeClosed = eyes.empty();
        face.rightEyeClosed = eyes.size() < 2;
        result.faces.append(face);
    }
    return result;
}
