/*
 * Works out a picture's dimensions and an estimate of the memory its decoding takes, from header
 * bytes alone. PictureFormat::read() picks a format by the first bytes and passes a Source to that
 * format's function, which returns a filled Layout or, through unknown(), one with a reason.
 * Source checks each read against the file's size and a shared read budget, so the JPEG and TIFF
 * walks end even on hostile lengths and offsets. Sizes are multiplied through times(), which stops
 * at a ceiling, except in the JPEG estimate, whose factors are small.
 */
#include "platform/PictureFormat.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

using Layout = PictureFormat::Layout;
using Kind = PictureFormat::Kind;

// Reads are few and small; a crafted file cannot make the walk long.
constexpr int kMaxReads = 4096;
// A TIFF's directories (the chain and their SubIFDs) and the SubIFDs one may name.
constexpr int kMaxDirectories = 256;
// Applied to each tag valuesOf() collects, not just SubIFDs, so a value list takes at most 64 * 4
// = 256 bytes.
constexpr quint32 kMaxSubDirectories = 64;
// JPEG segments looked at before the first scan.
constexpr int kMaxSegments = 1024;

// Bytes of the file at given places, only inside the file.
class Source
{
public:
    explicit Source(const OutsideFile::Handle &file)
        : m_file(file)
    { }

    qint64 size() const { return m_file.size(); }

    bool get(qint64 offset, qint64 length, void *into) const
    {
        // Length is compared with what remains after the offset, since offset + length could
        // overflow. The counter comes last, so requests outside the file are not counted; once the
        // budget is spent, further reads fail.
        if (offset < 0 || length < 0 || offset > size() || length > size() - offset || ++m_reads > kMaxReads)
            return false;
        return length == 0 || m_file.readAt(static_cast<char *>(into), length, offset);
    }

    QByteArray bytes(qint64 offset, qint64 length) const
    {
        // Allocated before the range check, so callers must pass a bounded length. The largest is
        // a TIFF table of 65535 entries, 786424 bytes. An empty result means failure or a length
        // of zero.
        QByteArray out(length, '\0');
        return get(offset, length, out.data()) ? out : QByteArray();
    }

private:
    const OutsideFile::Handle &m_file;
    mutable int m_reads = 0;
};

// A product that stops growing far past anything decodable instead of overflowing.
qint64 times(qint64 a, qint64 b)
{
    // Low enough that two capped products can still be added in 64 bits, as the TIFF estimate
    // does.
    constexpr qint64 kHuge = qint64(1) << 56;
    if (a <= 0 || b <= 0)
        return 0;
    // Dividing first tests the product without computing it: with b at 4, an `a` above 2^54 gives
    // the ceiling.
    return a > kHuge / b ? kHuge : a * b;
}

quint32 number(const unsigned char *p, int width, bool little)
{
    quint32 value = 0;
    // The bytes 01 02 give 513 when little-endian and 258 otherwise. `width` must not exceed 4.
    for (int i = 0; i < width; ++i)
        value |= quint32(p[i]) << (8 * (little ? i : width - 1 - i));
    return value;
}

Layout unknown(const QString &why)
{
    Layout layout;
    layout.why = why;
    return layout;
}

Layout sized(Kind kind, qint64 width, qint64 height, qint64 bytesPerPixel)
{
    if (width <= 0 || height <= 0)
        return unknown(QStringLiteral("its header declares no size"));
    Layout layout;
    layout.kind = kind;
    layout.width = width;
    layout.height = height;
    layout.workingBytes = times(times(width, height), bytesPerPixel);
    return layout;
}

// A JPEG's size from its frame header, and what the decoder holds: a few
// rows of every component, and every coefficient of the picture when it is
// progressive or its first scan leaves components out (`scanned` below the
// component count; -1 when no scan header was found, taken as the worst).
Layout jpegLayout(const QByteArray &frame, bool progressive, int scanned)
{
    // The bytes after the segment's length: sample precision, height, width, component count, then
    // three bytes a component with the sampling factors in the middle one.
    const auto *f = reinterpret_cast<const unsigned char *>(frame.constData());
    const int count = frame.size() >= 6 ? f[5] : 0;
    // Three components need 15 bytes. This check is what lets the loops below index f[7 + 3 * c].
    if (count < 1 || frame.size() < 6 + 3 * count)
        return unknown(QStringLiteral("its JPEG frame header cannot be read"));
    const qint64 height = number(f + 1, 2, false);
    const qint64 width = number(f + 3, 2, false);
    // Called for its zero-size check; the 0 bytes a pixel is replaced by the estimate below.
    Layout layout = sized(Kind::Jpeg, width, height, 0);
    if (layout.kind == Kind::Unknown)
        return layout;
    layout.scalesWhileDecoding = true;
    int widest = 1;
    int tallest = 1;
    for (int c = 0; c < count; ++c) {
        // High four bits are the horizontal factor, low four the vertical: 0x21 is 2 across and 1
        // down. Starting at 1 keeps the divisors below from being zero.
        widest = std::max(widest, f[7 + 3 * c] >> 4);
        tallest = std::max(tallest, f[7 + 3 * c] & 0x0F);
    }
    const int sampleBytes = f[0] > 8 ? 2 : 1;
    // Rows of every component through upsampling and colour conversion.
    layout.workingBytes = (width + 64) * (count + 1) * tallest * 8 * 4 * sampleBytes;
    if (progressive || scanned < count) {
        // Every block of every component: 64 coefficients of 2 bytes.
        for (int c = 0; c < count; ++c) {
            // A declared factor of 0 is taken as 1, as the rounding below divides by it.
            const int across = std::max(1, f[7 + 3 * c] >> 4);
            const int down = std::max(1, f[7 + 3 * c] & 0x0F);
            // Blocks are rounded up to the picture's edge, then to a whole multiple of the factor.
            // At 100 pixels wide with factors 2, 1, 1, the first component needs 215 / 16 = 13
            // blocks, rounded to 14, and the others 115 / 16 = 7. If the height is alike, that
            // makes (196 + 49 + 49) * 128 = 37632 bytes.
            const qint64 blocksAcross = (width * across + widest * 8 - 1) / (widest * 8);
            const qint64 blocksDown = (height * down + tallest * 8 - 1) / (tallest * 8);
            layout.workingBytes += (blocksAcross + across - 1) / across * across * ((blocksDown + down - 1) / down * down) * 128;
        }
    }
    return layout;
}

Layout jpeg(const Source &source)
{
    // Starts after the two-byte start marker that read() matched.
    qint64 at = 2;
    QByteArray frame;
    bool progressive = false;
    int scanned = -1;
    // Ends at the first scan header, as later scans do not change the estimate. A walk that breaks
    // off earlier still uses a frame header already found.
    for (int segment = 0; segment < kMaxSegments && scanned < 0; ++segment) {
        unsigned char mark[2];
        if (!source.get(at, 2, mark) || mark[0] != 0xFF)
            break;
        // Fill bytes before a marker.
        if (mark[1] == 0xFF) {
            // One byte only, so the second 0xFF can be the first half of the real marker.
            ++at;
            continue;
        }
        at += 2;
        const unsigned char marker = mark[1];
        // These markers stand alone, without a length field; reading one would take the next
        // marker for a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        unsigned char length[2];
        if (marker == 0xD9 || !source.get(at, 2, length))
            break;
        // The length counts its own two bytes. With a marker at 20 and a length of 17, the content
        // is 15 bytes at 24 and the next marker is at 39.
        const qint64 size = number(length, 2, false);
        if (size < 2)
            break;
        // 0xC4, 0xC8 and 0xCC lie in the frame range but do not start a frame.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The first frame header with content wins; a later one is stepped over.
        if (isFrame && frame.isEmpty()) {
            frame = source.bytes(at + 2, size - 2);
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        } else if (marker == 0xDA) {
            unsigned char components = 0;
            // Leaves `scanned` at -1, so the estimate assumes all coefficients are kept.
            if (!source.get(at + 2, 1, &components))
                break;
            scanned = components;
        }
        at += size;
    }
    if (frame.isEmpty())
        return unknown(QStringLiteral("its JPEG header ends before the picture's size"));
    return jpegLayout(frame, progressive, scanned);
}

Layout png(const Source &source)
{
    // Signature, chunk length and type, and the 13 bytes of IHDR: 8 + 4 + 4 + 13.
    unsigned char header[29];
    if (!source.get(0, 29, header) || std::memcmp(header + 12, "IHDR", 4) != 0)
        return unknown(QStringLiteral("its PNG header cannot be read"));
    // Up to four channels, two bytes a channel at a depth of 16.
    return sized(Kind::Png, number(header + 16, 4, false), number(header + 20, 4, false), header[24] == 16 ? 8 : 4);
}

Layout gif(const Source &source)
{
    unsigned char header[10];
    if (!source.get(0, 10, header))
        return unknown(QStringLiteral("its GIF header cannot be read"));
    // The size of the whole screen; single frames are not looked at.
    return sized(Kind::Gif, number(header + 6, 2, true), number(header + 8, 2, true), 4);
}

Layout bmp(const Source &source)
{
    unsigned char header[26];
    if (!source.get(0, 26, header))
        return unknown(QStringLiteral("its BMP header cannot be read"));
    const quint32 infoSize = number(header + 14, 4, true);
    // The 12-byte info header stores 16-bit sizes, so its height sits at 20 instead of 22.
    if (infoSize == 12)
        return sized(Kind::Bmp, number(header + 18, 2, true), number(header + 20, 2, true), 4);
    // The height is negative for rows stored top first.
    const qint64 width = qint32(number(header + 18, 4, true));
    // Read as signed, then widened, so that even the lowest 32-bit value can be negated. A
    // negative width stays negative and sized() refuses it.
    const qint64 height = qint32(number(header + 22, 4, true));
    return sized(Kind::Bmp, width, height < 0 ? -height : height, 4);
}

Layout webp(const Source &source)
{
    // Enough for each of the three frame kinds: 12 bytes of container header, 8 of chunk header
    // and 10 of content.
    unsigned char header[30];
    if (!source.get(0, 30, header))
        return unknown(QStringLiteral("its WebP header cannot be read"));
    // The decoder's own picture, and a colour copy when grey is asked for.
    constexpr int kBytes = 8;
    if (std::memcmp(header + 12, "VP8 ", 4) == 0) {
        if (header[23] != 0x9D || header[24] != 0x01 || header[25] != 0x2A)
            return unknown(QStringLiteral("its WebP frame header is not one"));
        // The upper two bits of each field are a scaling hint, not part of the size.
        return sized(Kind::WebP, number(header + 26, 2, true) & 0x3FFF, number(header + 28, 2, true) & 0x3FFF, kBytes);
    }
    if (std::memcmp(header + 12, "VP8L", 4) == 0) {
        if (header[20] != 0x2F)
            return unknown(QStringLiteral("its WebP frame header is not one"));
        // Width and height are packed as 14 bits each, less one: 100 by 50 is stored as 99 + (49
        // << 14) = 802915.
        const quint32 bits = number(header + 21, 4, true);
        return sized(Kind::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, kBytes);
    }
    if (std::memcmp(header + 12, "VP8X", 4) == 0)
        return sized(Kind::WebP, qint64(number(header + 24, 3, true)) + 1, qint64(number(header + 27, 3, true)) + 1, kBytes);
    return unknown(QStringLiteral("its WebP header names no known frame"));
}

// One TIFF directory as far as the decoder's memory goes.
struct Directory
{
    // The defaults stand for tags that are absent: one sample of one bit, and 0 rows a strip for a
    // single strip holding the whole picture.
    qint64 width = 0;
    qint64 height = 0;
    qint64 samples = 1;
    qint64 bits = 1;
    qint64 rowsPerStrip = 0;
    qint64 tileWidth = 0;
    qint64 tileHeight = 0;
    QList<quint32> subDirectories;
    quint32 next = 0;
};

// Reads directories in one byte order, through the Source it shares with the walk, so its reads
// draw on the same budget. The Source must outlive it.
class Tiff
{
public:
    Tiff(const Source &source, bool little)
        : m_source(source)
        , m_little(little)
    { }

    // The directory at the offset; false when it cannot be read.
    bool read(quint32 offset, Directory *out, QString *why) const
    {
        unsigned char count[2];
        if (!m_source.get(offset, 2, count)) {
            *why = QStringLiteral("a TIFF directory lies outside the file");
            return false;
        }
        const qint64 entries = number(count, 2, m_little);
        const QByteArray table = m_source.bytes(qint64(offset) + 2, entries * 12 + 4);
        // Even a directory without entries needs the 4 bytes of the next offset, so the empty
        // array of a failed read never matches.
        if (table.size() != entries * 12 + 4) {
            *why = QStringLiteral("a TIFF directory runs past the file");
            return false;
        }
        const auto *p = reinterpret_cast<const unsigned char *>(table.constData());
        for (qint64 e = 0; e < entries; ++e) {
            const unsigned char *entry = p + e * 12;
            const quint32 tag = number(entry, 2, m_little);
            QList<quint32> values;
            if (!valuesOf(tag, entry, &values, why))
                return false;
            // A tag not needed, of another type or without values keeps the field's default.
            if (values.isEmpty())
                continue;
            switch (tag) {
            case 256:
                out->width = values.first();
                break;
            case 257:
                out->height = values.first();
                break;
            case 258:
                // Samples may differ in depth; the deepest counts for all, so 8, 8, 8, 16 gives
                // 16.
                out->bits = *std::max_element(values.cbegin(), values.cend());
                break;
            case 277:
                out->samples = values.first();
                break;
            case 278:
                out->rowsPerStrip = values.first();
                break;
            case 322:
                out->tileWidth = values.first();
                break;
            case 323:
                out->tileHeight = values.first();
                break;
            case 330:
                out->subDirectories = values;
                break;
            default:
                break;
            }
        }
        out->next = number(p + entries * 12, 4, m_little);
        // Keeps a pixel between 4 and 512 bytes in the estimate, which multiplies the two.
        if (out->bits < 1 || out->bits > 64 || out->samples < 1 || out->samples > 64) {
            *why = QStringLiteral("a TIFF directory declares %1 samples of %2 bits").arg(out->samples).arg(out->bits);
            return false;
        }
        return true;
    }

private:
    // The numbers of the tags the walk needs (short, long or directory
    // values); other tags give none.
    bool valuesOf(quint32 tag, const unsigned char *entry, QList<quint32> *values, QString *why) const
    {
        static const QSet<quint32> kNeeded{256, 257, 258, 277, 278, 322, 323, 330};
        if (!kNeeded.contains(tag))
            return true;
        const quint32 type = number(entry + 2, 2, m_little);
        const quint32 count = number(entry + 4, 4, m_little);
        // 0 marks a type not read here, and the entry is then passed over without failing the
        // directory.
        const int width = type == 3 ? 2 : (type == 4 || type == 13) ? 4 : type == 1 ? 1 : 0;
        if (width == 0 || count == 0)
            return true;
        // Stands before the multiplication below, which could otherwise wrap in 32 bits and look
        // small enough to be stored in place.
        if (count > kMaxSubDirectories) {
            *why = QStringLiteral("a TIFF directory names %1 values for tag %2").arg(count).arg(tag);
            return false;
        }
        QByteArray stored(reinterpret_cast<const char *>(entry + 8), 4);
        // Up to four bytes sit in the entry itself, else the field holds their offset: two shorts
        // fit, three take 6 bytes and lie elsewhere.
        if (count * width > 4) {
            stored = m_source.bytes(number(entry + 8, 4, m_little), qint64(count) * width);
            if (stored.isEmpty()) {
                *why = QStringLiteral("a TIFF value lies outside the file");
                return false;
            }
        }
        const auto *p = reinterpret_cast<const unsigned char *>(stored.constData());
        for (quint32 i = 0; i < count; ++i)
            values->append(number(p + i * width, width, m_little));
        return true;
    }

    const Source &m_source;
    bool m_little;
};

Layout tiff(const Source &source, bool little)
{
    unsigned char header[8];
    if (!source.get(0, 8, header))
        return unknown(QStringLiteral("its TIFF header cannot be read"));
    const Tiff reader(source, little);
    // Directories still to visit, starting with the one the header names; each one read adds its
    // SubIFDs and its successor.
    QList<quint32> pending{number(header + 4, 4, little)};
    QSet<quint32> seen;
    Layout layout;
    layout.kind = Kind::Tiff;
    bool first = true;
    while (!pending.isEmpty()) {
        const quint32 offset = pending.takeFirst();
        // Offset 0 ends a chain.
        if (offset == 0)
            continue;
        // Any second visit is refused, whether a loop or two directories naming the same one.
        if (seen.contains(offset))
            return unknown(QStringLiteral("its TIFF directories lead back to one another"));
        if (seen.size() >= kMaxDirectories)
            return unknown(QStringLiteral("it holds more than %1 TIFF directories").arg(kMaxDirectories));
        seen.insert(offset);
        Directory directory;
        QString why;
        if (!reader.read(offset, &directory, &why))
            return unknown(why);
        if (directory.width <= 0 || directory.height <= 0) {
            // The decoder reads the first directory; one without a size is no picture.
            if (first)
                return unknown(QStringLiteral("its first TIFF directory declares no size"));
        } else {
            const qint64 sampleBytes = (directory.bits + 7) / 8;
            // At least four channels are counted, so 8-bit RGB takes 4 bytes a pixel, not 3.
            const qint64 pixelBytes = std::max<qint64>(directory.samples, 4) * sampleBytes;
            const bool tiled = directory.tileWidth > 0 && directory.tileHeight > 0;
            // Strip rows are capped at the height, as a file may declare far more rows than it
            // has.
            const qint64 stripRows = directory.rowsPerStrip > 0 ? std::min(directory.rowsPerStrip, directory.height) : directory.height;
            const qint64 buffer
                = times(tiled ? times(directory.tileWidth, directory.tileHeight) : times(directory.width, stripRows), pixelBytes);
            const qint64 pixels = times(directory.width, directory.height);
            // The size reported is that of the largest directory, while the memory is the highest
            // need of any one, so the two may come from different directories.
            if (pixels > layout.pixels()) {
                layout.width = directory.width;
                layout.height = directory.height;
            }
            // The picture plus one strip or tile. 1000 by 800 in 8-bit RGB with 16 rows a strip:
            // 3200000 + 64000 = 3264000 bytes.
            layout.workingBytes = std::max(layout.workingBytes, times(pixels, pixelBytes) + buffer);
        }
        first = false;
        pending.append(directory.subDirectories);
        pending.append(directory.next);
    }
    // Reached without a size when the header's own offset is 0, since no directory is then read.
    if (layout.pixels() <= 0)
        return unknown(QStringLiteral("its TIFF directories declare no size"));
    return layout;
}

} // namespace

qint64 PictureFormat::Layout::pixels() const
{
    return times(width, height);
}

PictureFormat::Layout PictureFormat::read(const OutsideFile::Handle &file)
{
    if (!file.isOpen())
        return unknown(QStringLiteral("it cannot be read"));
    const Source source(file);
    unsigned char head[12] = {};
    // The result is not needed: missing bytes stay zero, and each format's function reads its
    // header again and reports one cut short.
    source.get(0, std::min<qint64>(12, source.size()), head);
    // In the order the decoder tries them.
    if (std::memcmp(head, "BM", 2) == 0)
        return bmp(source);
    if (std::memcmp(head, "\xFF\xD8\xFF", 3) == 0)
        return jpeg(source);
    // RIFF also wraps other kinds of data, so the form name at 8 has to match too.
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
        return webp(source);
    // The two letters give the byte order for all later numbers: II is little-endian, MM
    // big-endian.
    if (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0)
        return tiff(source, head[0] == 'I');
    if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0)
        return png(source);
    if (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)
        return gif(source);
    return unknown(QStringLiteral("its size cannot be read before decoding"));
}
