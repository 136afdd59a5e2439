#include "platform/PictureHeader.h"

#include <QByteArray>
#include <algorithm>
#include <exiv2/exiv2.hpp>
#include <opencv2/imgcodecs.hpp>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"

namespace {

bool startsWith(const QByteArray &head, const char *magic, qsizetype length, qsizetype at = 0)
{
    return head.size() >= at + length && head.mid(at, length) == QByteArray(magic, length);
}

// The most bytes a decoder holds for one pixel of the format the file starts
// with, before turning it into 8-bit channels; 0 for a format whose size the
// header reader does not give, which is then not decoded.
qint64 bytesPerPixel(const OutsideFile::Handle &file, const Exiv2::Image &image)
{
    QByteArray head(32, '\0');
    if (!file.readAt(head.data(), std::min<qint64>(head.size(), file.size()), 0))
        return 0;
    if (startsWith(head, "\xff\xd8\xff", 3) || startsWith(head, "GIF8", 4) || startsWith(head, "BM", 2)
        || (startsWith(head, "RIFF", 4) && startsWith(head, "WEBP", 4, 8)))
        return 4; // up to four 8-bit channels (CMYK, alpha)
    if (startsWith(head, "\x89PNG\r\n\x1a\n", 8))
        return head.at(24) == 16 ? 8 : 4; // IHDR's bit depth
    if (startsWith(head, "II*\0", 4) || startsWith(head, "MM\0*", 4)) {
        // Samples per pixel and their widths, when the first directory names them.
        const Exiv2::ExifData &exif = image.exifData();
        const auto bits = exif.findKey(Exiv2::ExifKey("Exif.Image.BitsPerSample"));
        const auto samples = exif.findKey(Exiv2::ExifKey("Exif.Image.SamplesPerPixel"));
        if (bits == exif.end() || bits->count() == 0)
            return 4 * 4;
        int widest = 0;
        for (long i = 0; i < long(bits->count()); ++i)
            widest = std::max<int>(widest, int(bits->toLong(i)));
        const qint64 count = std::max<qint64>(qint64(bits->count()), samples == exif.end() ? 0 : qint64(samples->toLong()));
        if (widest <= 0 || widest > 64 || count <= 0 || count > 64)
            return 4 * 4;
        return std::max<qint64>(count, 4) * ((widest + 7) / 8);
    }
    return 0;
}

// Width times height and the most bytes a pixel takes decoding; both 0 when
// the header cannot tell.
struct Declared
{
    qint64 pixels = 0;
    qint64 pixelBytes = 0;
};

Declared declared(const OutsideFile::Handle &file)
{
    if (!file.isOpen())
        return {};
    try {
        auto image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get())
            return {};
        image->readMetadata();
        const qint64 pixels = qint64(image->pixelWidth()) * qint64(image->pixelHeight());
        return {pixels, pixels > 0 ? bytesPerPixel(file, *image) : 0};
    } catch (const std::exception &) {
        return {};
    }
}

bool allowsPixels(const QString &shown, qint64 pixels)
{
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
    return declared(file).pixels;
}

bool PictureHeader::allowsDecode(const QString &path)
{
    const OutsideFile::Handle file = OutsideFile::open(path);
    return file.isOpen() && allowsDecode(file);
}

bool PictureHeader::allowsDecode(const OutsideFile::Handle &file)
{
    const Declared size = declared(file);
    if (size.pixels <= 0 || size.pixelBytes <= 0) {
        ConsoleLog::log(QStringLiteral("Not decoding the picture %1: its size cannot be read before decoding").arg(file.displayPath()));
        return false;
    }
    if (!allowsPixels(file.displayPath(), size.pixels))
        return false;
    if (size.pixels > kMaxDecodeBytes / size.pixelBytes) {
        ConsoleLog::log(QStringLiteral("Not decoding the picture %1: decoding its %2 pixels could take %3 bytes, more than %4")
                            .arg(file.displayPath())
                            .arg(size.pixels)
                            .arg(size.pixels * size.pixelBytes)
                            .arg(kMaxDecodeBytes));
        return false;
    }
    return true;
}

cv::Mat PictureHeader::decode(const QString &path, int flags)
{
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen() || !allowsDecode(file))
        return {};
    const OutsideFile::Result read = file.readAll(kMaxFileBytes);
    if (!read.ok || read.bytes.isEmpty())
        return {};
    try {
        const cv::Mat encoded(1, int(read.bytes.size()), CV_8UC1, const_cast<char *>(read.bytes.constData()));
        return cv::imdecode(encoded, flags < 0 ? cv::IMREAD_COLOR : flags & ~cv::IMREAD_ANYDEPTH);
    } catch (const cv::Exception &) {
        return {};
    }
}

bool PictureHeader::allowsDecode(const QString &path, qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width <= kMaxPixels / height)
        return true;
    ConsoleLog::log(QStringLiteral("Not decoding the picture %1: it declares %2 x %3 pixels, more than %4")
                        .arg(FileName::display(path))
                        .arg(width)
                        .arg(height)
                        .arg(kMaxPixels));
    return false;
}
