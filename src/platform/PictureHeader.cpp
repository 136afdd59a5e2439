/*
 * Judges a picture by the size and memory its header implies, then decodes it scaled down if it
 * passes. decode() opens the file once, reads its layout, picks a reduction, prices the decode and
 * checks both limits. It then reserves that cost plus the file size from the shared budget, and
 * after that reads the bytes and hands them to OpenCV. The allowsDecode overloads give a yes or no
 * without decoding, and the helpers that choose the scale and the cost are shared between them.
 */
#include "platform/PictureHeader.h"

#include <QByteArray>
#include <algorithm>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ConsoleLog.h"
#include "platform/DecodeBudget.h"
#include "platform/FileName.h"

namespace {

// Rounds up, so 1001 pixels by 8 give 126 rather than 125. fullSizeOf compares decoded sides with
// this result for equality, so the rounding must match the decoder's.
qint64 scaled(qint64 length, int reduction)
{
    return (length + reduction - 1) / reduction;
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

// Whether the header allows a decode taking `bytes`: one console line when not.
bool allows(const OutsideFile::Handle &file, const PictureFormat::Layout &layout, qint64 bytes)
{
    // Must come first: an unknown layout keeps its sizes at 0 and would pass the pixel bound.
    if (layout.kind == PictureFormat::Kind::Unknown) {
        ConsoleLog::log(QStringLiteral("Not decoding the picture %1: %2").arg(file.displayPath(), layout.why));
        return false;
    }
    if (!allowsPixels(file.displayPath(), layout.pixels()))
        return false;
    if (bytes > PictureHeader::kMaxDecodeBytes) {
        ConsoleLog::log(QStringLiteral("Not decoding the picture %1: decoding its %2 pixels could take %3 bytes, more than %4")
                            .arg(file.displayPath())
                            .arg(layout.pixels())
                            .arg(bytes)
                            .arg(PictureHeader::kMaxDecodeBytes));
        return false;
    }
    return true;
}

// The picture's own size as the decoded image is turned (a JPEG's
// orientation may swap its sides), from the size it was scaled from.
cv::Size fullSizeOf(const cv::Mat &image, qint64 width, qint64 height, int reduction)
{
    // A 4000 x 3000 JPEG reduced by 4 comes back as 750 x 1000 when its orientation turns it, and
    // gives 3000 x 4000 here.
    if (image.cols == scaled(height, reduction) && image.rows == scaled(width, reduction) && width != height)
        return cv::Size(int(height), int(width));
    if (image.cols == scaled(width, reduction) && image.rows == scaled(height, reduction))
        return cv::Size(int(width), int(height));
    // Neither way round fits the header, so the size is estimated from the image and may be up to
    // reduction - 1 pixels too large on a side.
    return cv::Size(image.cols * reduction, image.rows * reduction);
}

int reducedFlags(bool colour, int reduction)
{
    switch (reduction) {
    case 2:
        return colour ? cv::IMREAD_REDUCED_COLOR_2 : cv::IMREAD_REDUCED_GRAYSCALE_2;
    case 4:
        return colour ? cv::IMREAD_REDUCED_COLOR_4 : cv::IMREAD_REDUCED_GRAYSCALE_4;
    case 8:
        return colour ? cv::IMREAD_REDUCED_COLOR_8 : cv::IMREAD_REDUCED_GRAYSCALE_8;
    default:
        return colour ? cv::IMREAD_COLOR : cv::IMREAD_GRAYSCALE;
    }
}

} // namespace

int PictureHeader::reduction(qint64 width, qint64 height, int side)
{
    int reduction = 1;
    const qint64 shorter = std::min(width, height);
    // Looks one doubling ahead. For 4000 x 3000 and a side of 400, the shorter side goes 1500,
    // 750, then 375, which is too small, so the result is 4.
    while (side > 0 && reduction < 8 && scaled(shorter, reduction * 2) >= side)
        reduction *= 2;
    return reduction;
}

qint64 PictureHeader::decodeBytes(const PictureFormat::Layout &layout, bool colour, int reduction)
{
    const qint64 channels = colour ? 3 : 1;
    // For 4000 x 3000 in colour reduced by 4 this is 2,250,000 bytes. A JPEG then costs twice
    // that, another format 72,000,000 plus that, each with workingBytes on top.
    const qint64 reduced = scaled(layout.width, reduction) * scaled(layout.height, reduction) * channels;
    // The decoded picture and the copy its recorded orientation may make.
    if (layout.scalesWhileDecoding)
        return layout.workingBytes + 2 * reduced;
    // Decoded whole, turned, then scaled.
    return layout.workingBytes + 2 * layout.pixels() * channels + (reduction > 1 ? reduced : 0);
}

qint64 PictureHeader::pixelCount(const QString &path)
{
    return pixelCount(OutsideFile::open(path));
}

qint64 PictureHeader::pixelCount(const OutsideFile::Handle &file)
{
    const PictureFormat::Layout layout = PictureFormat::read(file);
    return layout.kind == PictureFormat::Kind::Unknown ? 0 : layout.pixels();
}

bool PictureHeader::allowsDecode(const QString &path)
{
    const OutsideFile::Handle file = OutsideFile::open(path);
    return file.isOpen() && allowsDecode(file);
}

bool PictureHeader::allowsDecode(const OutsideFile::Handle &file)
{
    const PictureFormat::Layout layout = PictureFormat::read(file);
    // Priced in colour at full size, so decode() with a side may accept a JPEG refused here: 10000
    // x 10000 needs over 600,000,000 bytes whole but 150,000,000 plus workingBytes when halved.
    return allows(file, layout, decodeBytes(layout, true, 1));
}

cv::Mat PictureHeader::decode(const QString &path, int flags, int side, cv::Size *fullSize)
{
    // Cleared first so that the early returns below leave it empty.
    if (fullSize)
        *fullSize = cv::Size();
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen())
        return {};
    // Negative flags, such as cv::IMREAD_UNCHANGED, count as colour. Other flag bits are dropped,
    // since the calls below build their own.
    const bool colour = flags < 0 || (flags & cv::IMREAD_COLOR) != 0;
    const PictureFormat::Layout layout = PictureFormat::read(file);
    const int reduction = PictureHeader::reduction(layout.width, layout.height, side);
    const qint64 bytes = decodeBytes(layout, colour, reduction);
    if (!allows(file, layout, bytes))
        return {};
    // The file's bytes are held through the decode too.
    DecodeBudget::Refusal refusal = DecodeBudget::Refusal::None;
    // Comes after the header checks, so a refused picture never waits for budget, and before the
    // file is read, so its bytes are counted too.
    const DecodeBudget::Reservation held = DecodeBudget::shared().reserve(bytes + file.size(), &refusal);
    if (!held.held()) {
        if (refusal == DecodeBudget::Refusal::TooLarge)
            ConsoleLog::log(
                QStringLiteral("Not decoding the picture %1: with its file it could take %2 bytes, more than all decodes may hold")
                    .arg(file.displayPath())
                    .arg(bytes + file.size()));
        return {};
    }
    const OutsideFile::Result read = file.readAll(kMaxFileBytes);
    if (!read.ok || read.bytes.isEmpty())
        return {};
    try {
        // The matrix borrows the bytes without copying, so `read` must outlive the decode.
        // kMaxFileBytes is below the int limit, which keeps the size cast exact.
        const cv::Mat encoded(1, int(read.bytes.size()), CV_8UC1, const_cast<char *>(read.bytes.constData()));
        if (layout.scalesWhileDecoding) {
            const cv::Mat image = cv::imdecode(encoded, reducedFlags(colour, reduction));
            if (fullSize && !image.empty())
                *fullSize = fullSizeOf(image, layout.width, layout.height, reduction);
            return image;
        }
        cv::Mat image = cv::imdecode(encoded, colour ? cv::IMREAD_COLOR : cv::IMREAD_GRAYSCALE);
        if (image.empty())
            return {};
        if (fullSize)
            *fullSize = image.size();
        // Worked out again from the decoded image, because a TIFF's layout describes its largest
        // directory. With a side of 400, a header of 8000 x 8000 gives 8, but a decoded 800 x 600
        // must stay at 1.
        const int after = PictureHeader::reduction(image.cols, image.rows, side);
        if (after > 1) {
            cv::Mat smaller;
            // INTER_AREA averages the source pixels each result covers, which avoids moiré when
            // shrinking.
            cv::resize(image, smaller, cv::Size(int(scaled(image.cols, after)), int(scaled(image.rows, after))), 0, 0, cv::INTER_AREA);
            image = smaller;
        }
        return image;
    } catch (const cv::Exception &) {
        return {};
    }
}

bool PictureHeader::allowsDecode(const QString &path, qint64 width, qint64 height)
{
    // Divides instead of multiplying, so huge sides cannot overflow: at a height of 3000 the
    // widest allowed is 33,333. Sizes of zero or less pass unjudged, which also keeps the divisor
    // above zero.
    if (width <= 0 || height <= 0 || width <= kMaxPixels / height)
        return true;
    ConsoleLog::log(QStringLiteral("Not decoding the picture %1: it declares %2 x %3 pixels, more than %4")
                        .arg(FileName::display(path))
                        .arg(width)
                        .arg(height)
                        .arg(kMaxPixels));
    return false;
}
