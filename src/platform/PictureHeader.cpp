#include "platform/PictureHeader.h"

#include <QByteArray>
#include <QFile>
#include <exiv2/exiv2.hpp>

#include "platform/ConsoleLog.h"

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

} // namespace

qint64 PictureHeader::pixelCount(const QString &path)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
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
    boundDecoder();
    const qint64 pixels = pixelCount(path);
    if (pixels <= kMaxPixels)
        return true;
    ConsoleLog::log(
        QStringLiteral("Not decoding the picture %1: it declares %2 pixels, more than %3").arg(path).arg(pixels).arg(kMaxPixels));
    return false;
}

bool PictureHeader::allowsDecode(const QString &path, qint64 width, qint64 height)
{
    boundDecoder();
    if (width <= 0 || height <= 0 || width <= kMaxPixels / height)
        return true;
    ConsoleLog::log(QStringLiteral("Not decoding the picture %1: it declares %2 x %3 pixels, more than %4")
                        .arg(path)
                        .arg(width)
                        .arg(height)
                        .arg(kMaxPixels));
    return false;
}
