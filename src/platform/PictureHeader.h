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
// Threads: any thread.
class PictureHeader
{
public:
    static constexpr qint64 kMaxPixels = qint64(100) * 1000 * 1000;
    // Larger files are not read for decoding.
    static constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

    // The picture decoded with OpenCV's cv::IMREAD_* `flags`, or an empty
    // matrix when the file cannot be read (logged), declares too many pixels
    // (logged) or does not decode.
    static cv::Mat decode(const QString &path, int flags);

    // Width times height from the header; 0 when the header cannot tell.
    static qint64 pixelCount(const QString &path);
    static qint64 pixelCount(const OutsideFile::Handle &file);
    // False (one console-log line) when the header declares more than
    // kMaxPixels; a picture whose header cannot tell is left to the decoder,
    // which is held to the same bound.
    static bool allowsDecode(const QString &path);
    // The same judgement for a size already known (a raw file's preview).
    static bool allowsDecode(const QString &path, qint64 width, qint64 height);
};
