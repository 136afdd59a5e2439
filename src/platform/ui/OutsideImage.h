#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// A picture another program wrote (an application's or an add-on's icon)
// loaded for the screen. QPixmap(path) would open it with a blocking read,
// so a named pipe there would hang the screen, and would decode whatever size
// it declares. Here the bytes come through OutsideFile (no blocking, a
// regular file, at most kMaxBytes) and a picture is decoded only when its
// header declares a size within kMaxSide on each side (every directory of a
// TIFF), and Qt makes no image larger than that.
//
// Threads: image() any thread, pixmap() the main thread.
class OutsideImage
{
public:
    static constexpr qint64 kMaxBytes = qint64(16) * 1024 * 1024;
    static constexpr int kMaxSide = 4096;

    // A null image when nothing regular is at the path or it is no picture
    // (not logged: callers fall back to another icon), or when it is refused
    // or does not decode (one console-log line).
    static QImage image(const QString &path);
    static QPixmap pixmap(const QString &path);
};
