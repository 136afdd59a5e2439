#include "platform/PictureHeader.h"

#include <QByteArray>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"

namespace {

// The decoder's own bound, for pictures whose header Exiv2 cannot read; it
// reads the setting once, at its first decode, and every decode comes here first.
void boundDecoder()
{
    static const bool bound = [] {
        if (!qEnvironmentVariableIsSet("OPENCV_IO_MAX_IMAGE_PIXELS"))
            qputenv("OPENCV_IO_MAX_IMAGE_PIXELS", QByteArray::number(PictureHeader::kMaxPixels));
        return true;
    }();
    Q_UNUSED(bound);
}

bool allowsPixels(const QString &shown, qint64 pixels)
{
    boundDecoder();
    if (pixels <= PictureHeader::kMaxPixels)
        return true;
    ConsoleLog::log(QStringLiteral("Not decoding the picture %1: it declares %2 pixels, more than %3")
                        .arg(shown)
                        .arg(pixels)
                        .arg(PictureHeader::kMaxPixels));
    return false;
}

} // namespace

qint64 PictureHeader::pixelCount(const QString &path)
{
    return pixelCount(OutsideFile::open(path));
}

qint64 PictureHeader::pixelCount(const OutsideFile::Handle &file)
{
    if (!file.isOpen())
        return 0;
    try {
        auto image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get())
            return 0;
        image->readMetadata();
        return qint64(image->pixelWidth()) * qint64(image->pixelHeight());
    } catch (const std::exception &) {
        return 0;
    }
}

bool PictureHeader::allowsDecode(const QString &path)
{
    return allowsPixels(FileName::display(path), pixelCount(path));
}

cv::Mat PictureHeader::decode(const QString &path, int flags)
{
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen() || !allowsPixels(file.displayPath(), pixelCount(file)))
        return {};
    const OutsideFile::Result read = file.readAll(kMaxFileBytes);
    if (!read.ok || read.bytes.isEmpty())
        return {};
    try {
        const cv::Mat encoded(1, int(read.bytes.size()), CV_8UC1, const_cast<char *>(read.bytes.constData()));
        return cv::imdecode(encoded, flags);
    } catch (const cv::Exception &) {
        return {};
    }
}

bool PictureHeader::allowsDecode(const QString &path, qint64 width, qint64 height)
{
    boundDecoder();
    if (width <= 0 || height <= 0 || width <= kMaxPixels / height)
        return true;
    ConsoleLog::log(QStringLiteral("Not decoding the picture %1: it declares %2 x %3 pixels, more than %4")
                        .arg(FileName::display(path))
                        .arg(width)
                        .arg(height)
                        .arg(kMaxPixels));
    return false;
}
