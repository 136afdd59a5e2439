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

// LibRaw 0.20 reads some preview layouts (planar "layer" previews among them)
// past the buffer it allocates for them. Only the layouts it reads into a
// buffer of exactly their length are unpacked: JPEG and 8- or 16-bit RGB.
class PreviewRaw : public LibRaw
{
public:
    PreviewRaw()
        : LibRaw(0)
    { }

    bool previewIsSafe() const
    {
        return !thumb_load_raw
            && (write_thumb == &PreviewRaw::jpeg_thumb || write_thumb == &PreviewRaw::ppm_thumb || write_thumb == &PreviewRaw::ppm16_thumb);
    }
};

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
    auto raw = std::make_unique<PreviewRaw>();
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen())
        return false;
    const QByteArray in = file.libraryPath();
    const QByteArray out = FileName::encode(outPath);
    if (raw->open_file(in.constData(), 262144000) != LIBRAW_SUCCESS)
        return false;
    const libraw_thumbnail_t &preview = raw->imgdata.thumbnail;
    if (!raw->previewIsSafe() || !PictureHeader::allowsDecode(path, preview.twidth, preview.theight))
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
