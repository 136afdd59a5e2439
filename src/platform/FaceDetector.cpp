#include "platform/FaceDetector.h"

#include <QFile>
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
    cv::CascadeClassifier faces;
    cv::CascadeClassifier eyes;
    bool loaded = false;
};

// One pair per thread, so several photos are looked at in parallel.
Cascades &cascades()
{
    thread_local Cascades c = [] {
        Cascades loaded;
        const std::string dir = MORAVEL_OPENCV_DATA_DIR;
        try {
            loaded.loaded = loaded.faces.load(dir + "/haarcascade_frontalface_alt2.xml")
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

// Faces are looked for on a copy at most this many pixels long.
constexpr int kDetectionSide = 1024;

// Dots per inch the file records across and down; 72 where none.
std::pair<double, double> recordedResolution(const QString &path)
{
    std::pair<double, double> resolution{72.0, 72.0};
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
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
    cv::Mat grey;
    if (!PictureHeader::allowsDecode(path))
        return result;
    try {
        grey = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception &) {
        return result;
    }
    if (grey.empty())
        return result;
    const auto [across, down] = recordedResolution(path);
    result.width = grey.cols * 72.0 / across;
    result.height = grey.rows * 72.0 / down;
    Cascades &c = cascades();
    if (!c.loaded)
        return result;
    const double scale = std::min(1.0, double(kDetectionSide) / std::max(grey.cols, grey.rows));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = grey;
    cv::equalizeHist(small, small);
    std::vector<cv::Rect> faces;
    // Faces smaller than a tenth of the picture's short side cannot be the
    // well-placed face the selection looks for; skipping them keeps the pass quick.
    const int smallest = std::max(24, std::min(small.cols, small.rows) / 10);
    c.faces.detectMultiScale(small, faces, 1.2, 3, 0, cv::Size(smallest, smallest));
    for (const cv::Rect &bounds : faces) {
        const cv::Rect upper(bounds.x, bounds.y, bounds.width, bounds.height / 2);
        std::vector<cv::Rect> eyes;
        c.eyes.detectMultiScale(small(upper), eyes, 1.1, 3, 0, cv::Size(bounds.width / 10 + 1, bounds.height / 10 + 1));
        Face face;
        face.x = bounds.x / scale;
        face.y = grey.rows - (bounds.y + bounds.height) / scale;
        face.width = bounds.width / scale;
        face.height = bounds.height / scale;
        face.leftEyeClosed = eyes.empty();
        face.rightEyeClosed = eyes.size() < 2;
        result.faces.append(face);
    }
    return result;
}
