#include "photos/RowFunction.h"

#include <QMutex>
#include <libraw/libraw.h>
#include <memory>

#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/PictureHeader.h"

namespace {

QMutex writerLock;
RowFunction::Writer installedWriter;

} // namespace

bool RowFunction::saveRow(const QString &path, const QString &outPath)
{
    Writer writer;
    {
        QMutexLocker locker(&writerLock);
        writer = installedWriter;
    }
    return writer ? writer(path, outPath) : saveRowWithLibRaw(path, outPath);
}

bool RowFunction::saveRowWithLibRaw(const QString &path, const QString &outPath)
{
    // LibRaw's object is large; keep it off the stack.
    auto raw = std::make_unique<LibRaw>(0);
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen())
        return false;
    const QByteArray in = file.libraryPath();
    const QByteArray out = FileName::encode(outPath);
    if (raw->open_file(in.constData(), 262144000) != LIBRAW_SUCCESS)
        return false;
    const libraw_thumbnail_t &preview = raw->imgdata.thumbnail;
    if (!PictureHeader::allowsDecode(path, preview.twidth, preview.theight))
        return false;
    if (raw->unpack_thumb() != LIBRAW_SUCCESS)
        return false;
    return raw->dcraw_thumb_writer(out.constData()) == LIBRAW_SUCCESS;
}

void RowFunction::setWriter(Writer writer)
{
    QMutexLocker locker(&writerLock);
    installedWriter = std::move(writer);
}
