#pragma once

#include <QString>
#include <QtGlobal>
#include <opencv2/core.hpp>

#include "platform/OutsideFile.h"

// The pixel size a picture declares in its header, read before any decode: a
// crafted file can declare 30,000 x 30,000 pixels in a few hundred bytes,
// and decoding it would take gigabytes. Pictures above kMaxPixels are not
// decoded anywhere (histograms, thumbnails, the face pass, raw previews,
// previews on screen). Files are read through OutsideFile: a name that is
// not text reads its own file, and a pipe or a device is refused.
//
// decode() goes further: only a format whose header gives its size (JPEG,
// PNG, GIF, BMP, WebP, TIFF) is decoded, and only when width x height x
// channels x bytes per channel, taken at the most the format allows, stays
// within kMaxDecodeBytes. OpenCV's own pixel bound is no help here: it reads
// OPENCV_IO_MAX_IMAGE_PIXELS when its library loads, before any code of ours
// runs, and it lets a billion pixels through, so a Radiance picture named
// .jpg, whose size no header reader knows, would decode as gigabytes of floats.
//
// Threads: any thread.
class PictureHeader
{
public:
    static constexpr qint64 kMaxPixels = qint64(100) * 1000 * 1000;
    // The most one decode may hold.
    static constexpr qint64 kMaxDecodeBytes = qint64(512) * 1024 * 1024;
    // Larger files are not read for decoding.
    static constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

    // The picture decoded with OpenCV's cv::IMREAD_* `flags` (always to 8-bit
    // channels), or an empty matrix when the file cannot be read (logged),
    // is refused by allowsDecode (logged) or does not decode.
    static cv::Mat decode(const QString &path, int flags);

    // Width times height from the header; 0 when the header cannot tell.
    static qint64 pixelCount(const QString &path);
    static qint64 pixelCount(const OutsideFile::Handle &file);
    // Whether decode() would decode the file: false (one console-log line)
    // when its format or size cannot be read from the header first, or when
    // it declares more than kMaxPixels or more than kMaxDecodeBytes decoded.
    static bool allowsDecode(const QString &path);
    static bool allowsDecode(const OutsideFile::Handle &file);
    // The judgement on pixels alone for a size already known (a raw file's
    // preview, a picture Qt reads for the screen).
    static bool allowsDecode(const QString &path, qint64 width, qint64 height);
};
