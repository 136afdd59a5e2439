#pragma once

#include <QString>
#include <QtGlobal>

// The pixel size a picture declares in its header, read before any decode: a
// crafted file can declare 30,000 x 30,000 pixels in a few hundred bytes,
// and decoding it would take gigabytes. Pictures above kMaxPixels are not
// decoded anywhere (histograms, thumbnails, the face pass, raw previews,
// previews on screen).
//
// Threads: any thread.
class PictureHeader
{
public:
    static constexpr qint64 kMaxPixels = qint64(100) * 1000 * 1000;

    // Width times height from the header; 0 when the header cannot tell.
    static qint64 pixelCount(const QString &path);
    // False (one console-log line) when the header declares more than
    // kMaxPixels; a picture whose header cannot tell is left to the decoder,
    // which is held to the same bound.
    static bool allowsDecode(const QString &path);
    // The same judgement for a size already known (a raw file's preview).
    static bool allowsDecode(const QString &path, qint64 width, qint64 height);
};
