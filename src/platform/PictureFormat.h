#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/OutsideFile.h"

// What a picture file tells about the image OpenCV would decode from it, read
// from its own header the way the decoder reads it, never from metadata a
// decoder ignores. The format is the one the decoder picks, by the same first
// bytes. A TIFF is judged by its largest directory (the chain and every
// SubIFD), so a file naming a small image in one directory and a huge one in
// another is judged by the huge one, whichever the decoder takes.
//
// Every read stays inside the file and the walk is bounded (directories,
// segments), so a crafted header costs a few reads at most.
//
// Threads: any thread.
class PictureFormat
{
public:
    enum class Kind { Unknown, Jpeg, Png, Gif, Bmp, WebP, Tiff };

    struct Layout
    {
        Kind kind = Kind::Unknown;
        // The largest image the decoder may make of the file.
        qint64 width = 0;
        qint64 height = 0;
        // What the decoder holds besides the 8-bit picture it hands back, at
        // the most: for a JPEG a few rows, or every coefficient of the whole
        // picture when it is progressive or comes in several scans; for the
        // others the picture at its own sample size and the decoder's strip
        // or tile.
        qint64 workingBytes = 0;
        // JPEG scales while it decodes (cv::IMREAD_REDUCED_*); the others are
        // decoded whole and scaled after.
        bool scalesWhileDecoding = false;
        // Why the size cannot be told, when kind is Unknown.
        QString why;

        // Width times height, saturating far past anything decodable.
        qint64 pixels() const;
    };

    static Layout read(const OutsideFile::Handle &file);
};
