#pragma once

#include <QString>
#include <QtGlobal>
#include <opencv2/core.hpp>

#include "platform/OutsideFile.h"
#include "platform/PictureFormat.h"

// The pixel size a picture declares in its header, read before any decode: a
// crafted file can declare 30,000 x 30,000 pixels in a few hundred bytes,
// and decoding it would take gigabytes. Pictures above kMaxPixels are not
// decoded anywhere (histograms, thumbnails, the face pass, raw previews,
// previews on screen). Files are read through OutsideFile: a name that is
// not text reads its own file, and a pipe or a device is refused.
//
// decode() goes further: only a format whose header gives its size (JPEG,
// PNG, GIF, BMP, WebP, TIFF) is decoded, read from the header the decoder
// itself reads (PictureFormat: a TIFF by its largest directory), and only
// when what the decode may hold, counted at the most the format allows,
// stays within kMaxDecodeBytes. It then reserves that much of the shared
// DecodeBudget, waiting while other decodes hold it, so decodes side by side
// never hold more together. OpenCV's own pixel bound is no help here: it
// reads OPENCV_IO_MAX_IMAGE_PIXELS when its library loads, before any code
// of ours runs, and it lets a billion pixels through.
//
// A picture is decoded no larger than its caller needs: a JPEG scaled by 2,
// 4 or 8 while it decodes, another format scaled the same after its decode.
//
// Threads: any.
class PictureHeader
{
public:
    static constexpr qint64 kMaxPixels = qint64(100) * 1000 * 1000;
    // The most one decode may hold.
    static constexpr qint64 kMaxDecodeBytes = qint64(512) * 1024 * 1024;
    // Larger files are not read for decoding.
    static constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

    // The picture decoded with OpenCV's cv::IMREAD_COLOR or
    // cv::IMREAD_GRAYSCALE `flags` (always to 8-bit channels), or an empty
    // matrix when the file cannot be read (logged), is refused by its header
    // (logged), a Stop (FileRemover::StopScope) ended its wait for the
    // budget, or it does not decode. With a `side`, the picture is scaled
    // down by 2, 4 or 8 as long as its shorter side keeps at least that
    // many pixels. `fullSize` (when given) is the picture's own size, turned
    // as the decoded image is; empty when nothing was decoded.
    static cv::Mat decode(const QString &path, int flags, int side = 0, cv::Size *fullSize = nullptr);

    // Width times height of the largest image the header declares; 0 when
    // the header cannot tell.
    static qint64 pixelCount(const QString &path);
    static qint64 pixelCount(const OutsideFile::Handle &file);
    // Whether decode() would decode the file whole in colour: false (one
    // console-log line) when its format or size cannot be read from the
    // header first, or when it declares more than kMaxPixels or more than
    // kMaxDecodeBytes decoded.
    static bool allowsDecode(const QString &path);
    static bool allowsDecode(const OutsideFile::Handle &file);
    // The judgement on pixels alone for a size already known (a raw file's
    // preview, a picture Qt reads for the screen).
    static bool allowsDecode(const QString &path, qint64 width, qint64 height);

    // The scale (1, 2, 4 or 8) that keeps at least `side` pixels on the
    // shorter side of a picture of that size; 1 without a side.
    static int reduction(qint64 width, qint64 height, int side);
    // The most a decode of that layout holds, in colour or grey, scaled down
    // by `reduction`, the decoded picture's copies included.
    static qint64 decodeBytes(const PictureFormat::Layout &layout, bool colour, int reduction);
};
