#include "platform/FaceDetector.h"

#include <QFile>
#include <QMutex>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "platform/ConsoleLog.h"

namespace {

QMutex detectorLock;
FaceDetector *installed = nullptr;

struct Cascades
{
    cv::CascadeClassifier faces;
    cv::CascadeClassifier eyes;
    bool loaded = false;
};

// Loaded once; guarded by detectorLock.
Cascades &cascades()
{
    static Cascades c = [] {
        Cascades loaded;
        const std::string dir = MORAVEL_OPENCV_DATA_DIR;
        try {
            loaded.loaded = loaded.faces.load(dir + "/haarcascade_frontalface_alt2.xml")
                && loaded.eyes.load(dir + "/haarcascade_eye_tree_eyeglasses.xml");
        } catch (const cv::Exception &) {
            loaded.loaded = false;
        }
        if (!loaded.loaded)
            ConsoleLog::log(QStringLiteral("The face cascades could not be loaded from %1").arg(QString::fromStdString(dir)));
        return loaded;
    }();
    return c;
}

// Dots per inch the file records; 72 when none.
double recordedResolution(const QString &path, int axis)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return 72.0;
        image->readMetadata();
        const Exiv2::ExifData &data = image->exifData();
        const auto found = data.findKey(Exiv2::ExifKey(axis == 0 ? "Exif.Image.XResolution" : "Exif.Image.YResolution"));
        if (found != data.end()) {
            const float value = found->toFloat();
            if (value > 0.0f)
                return value;
        }
    } catch (const std::exception &) { }
    return 72.0;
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
    try {
        grey = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception &) {
        return result;
    }
    if (grey.empty())
        return result;
    result.width = grey.cols * 72.0 / recordedResolution(path, 0);
    result.height = grey.rows * 72.0 / recordedResolution(path, 1);
    cv::equalizeHist(grey, grey);
    QMutexLocker locker(&detectorLock);
    Cascades &c = cascades();
    if (!c.loaded)
        return result;
    std::vector<cv::Rect> faces;
    c.faces.detectMultiScale(grey, faces, 1.1, 3, 0, cv::Size(24, 24));
    for (const cv::Rect &bounds : faces) {
        const cv::Rect upper(bounds.x, bounds.y, bounds.width, bounds.height / 2);
        std::vector<cv::Rect> eyes;
        c.eyes.detectMultiScale(grey(upper), eyes, 1.1, 3, 0, cv::Size(bounds.width / 10 + 1, bounds.height / 10 + 1));
        Face face;
        face.x = bounds.x;
        face.y = grey.rows - (bounds.y + bounds.height);
        face.width = bounds.width;
        face.height = bounds.height;
        face.leftEyeClosed = eyes.empty();
        face.rightEyeClosed = eyes.size() < 2;
        result.faces.append(face);
    }
    return result;
}
