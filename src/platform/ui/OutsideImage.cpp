#include "platform/ui/OutsideImage.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/PictureFormat.h"

QImage OutsideImage::image(const QString &path)
{
    if (path.isEmpty() || !OutsideFile::isRegularFile(path))
        return {};
    const OutsideFile::Result file = OutsideFile::read(path, kMaxBytes);
    if (!file.ok)
        return {};
    QByteArray bytes = file.bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    // Not a picture at all: the caller shows another icon.
    if (!reader.canRead())
        return {};
    const QSize declared = reader.size();
    // Where Moravel reads the header itself, the largest image the file
    // declares counts too (every directory of a TIFF), whichever one Qt takes.
    const PictureFormat::Layout layout = PictureFormat::read(OutsideFile::open(path));
    const bool known = layout.kind != PictureFormat::Kind::Unknown;
    if (!declared.isValid() || declared.width() > kMaxSide || declared.height() > kMaxSide
        || (known && (layout.width > kMaxSide || layout.height > kMaxSide))) {
        ConsoleLog::log(QStringLiteral("Not showing the picture %1: its header declares no size within %2 pixels a side")
                            .arg(FileName::display(path))
                            .arg(kMaxSide));
        return {};
    }
    // The decoder's own bound: no picture it makes may be larger than the
    // largest one allowed here, whatever the header said.
    reader.setAllocationLimit(int(qint64(kMaxSide) * kMaxSide * 4 / (1024 * 1024)));
    const QImage read = reader.read();
    if (read.isNull())
        ConsoleLog::log(QStringLiteral("Cannot show the picture %1: %2").arg(FileName::display(path), reader.errorString()));
    return read;
}

QPixmap OutsideImage::pixmap(const QString &path)
{
    const QImage read = image(path);
    return read.isNull() ? QPixmap() : QPixmap::fromImage(read);
}
