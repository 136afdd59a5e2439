/*
 * Builds property lists, zips and pictures byte by byte, so that a small file can declare far more
 * than it holds. Sharing does most of the work: many references, directory records or strip
 * entries name one stored block. Other builders declare large dimensions over little or no pixel
 * data, or use the shortest possible codes. The byte-order helpers at the top write every
 * multi-byte field, so offsets are taken from the output's size as it grows or computed beforehand
 * from fixed record sizes.
 */
#include "support/HostileInputs.h"

namespace {

void putBig(QByteArray &out, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void putLittle(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A binary property-list marker with its length, the long form past 14.
void putMarker(QByteArray &out, int kind, quint64 length)
{
    // Kind 5 with length 5 gives the byte 0x55; with length 20 it gives 0x5F 0x12 and then 00 00
    // 00 14.
    if (length < 15) {
        out.append(char((kind << 4) | int(length)));
        return;
    }
    out.append(char((kind << 4) | 0x0F));
    out.append(char(0x12)); // a four-byte integer follows
    putBig(out, length, 4);
}

// Raw deflate: qCompress's zlib stream without its length, header and checksum.
QByteArray deflated(const QByteArray &content)
{
    const QByteArray zlibStream = qCompress(content, 9);
    return zlibStream.mid(4 + 2).chopped(4);
}

} // namespace

namespace HostileInputs {

QByteArray binaryPlist(const QList<QByteArray> &objects, int refWidth)
{
    QByteArray out = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        // Noted before the object is appended; the first is 8, just past the signature.
        offsets << quint64(out.size());
        out += object;
    }
    const quint64 table = quint64(out.size());
    for (const quint64 offset : offsets)
        putBig(out, offset, 4);
    // The trailer is 32 bytes, read from the end of the file: 6 unused, two widths, then three
    // 8-byte numbers.
    out += QByteArray(6, '\0');
    out += char(4); // offset width
    out += char(refWidth);
    putBig(out, quint64(objects.size()), 8);
    putBig(out, 0, 8); // top object
    putBig(out, table, 8);
    return out;
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray out;
    putBig(out, quint64(data.size()), 4);
    out += type + data;
    // The checksum covers type and data, while the length before them counts the data alone.
    putBig(out, crc32Of(type + data), 4);
    return out;
}

QByteArray sharedDataPlist(const QString &program, int references, int dataBytes)
{
    // Objects: 0 the top dictionary, 1 "Program", 2 the program, 3 "Data",
    // 4 the array, 5 the one data object.
    QList<QByteArray> objects;
    QByteArray top;
    putMarker(top, 0xD, 2);
    // Both key references come first, then both values: 1 pairs with 2, and 3 with 4.
    top += QByteArray("\x01\x03\x02\x04", 4);
    objects << top;
    const auto ascii = [](const QByteArray &text) {
        QByteArray out;
        putMarker(out, 0x5, quint64(text.size()));
        return out + text;
    };
    objects << ascii("Program") << ascii(program.toUtf8()) << ascii("Data");
    QByteArray array;
    putMarker(array, 0xA, quint64(references));
    // Each reference is one byte, matching the default refWidth. With 1000 references to a
    // 1,000,000-byte object, a reader that copies each one needs 1 GB for a file of about 1 MB.
    array += QByteArray(references, '\x05');
    objects << array;
    QByteArray data;
    putMarker(data, 0x4, quint64(dataBytes));
    data += QByteArray(dataBytes, 'd');
    objects << data;

    return binaryPlist(objects);
}

QByteArray sharedEntryZip(const QList<QByteArray> &names, const QByteArray &content)
{
    const QByteArray data = deflated(content);
    const quint32 crc = crc32Of(content);
    // The fields local and central headers share: version, flags, deflated,
    // time, date, checksum and sizes.
    QByteArray common;
    putLittle(common, 20, 2);
    putLittle(common, 0, 2);
    putLittle(common, 8, 2);
    putLittle(common, 0, 2);
    // A packed date with day 1 in the low five bits and month 1 above them: 32 + 1. Zero would
    // name no valid day.
    putLittle(common, 0x21, 2);
    putLittle(common, crc, 4);
    putLittle(common, quint64(data.size()), 4);
    putLittle(common, quint64(content.size()), 4);

    QByteArray out;
    putLittle(out, 0x04034b50, 4);
    out += common;
    // Needs at least one name, as the first goes into the local header.
    putLittle(out, quint64(names.first().size()), 2);
    putLittle(out, 0, 2);
    out += names.first() + data;
    const quint64 directoryOffset = quint64(out.size());
    for (const QByteArray &name : names) {
        putLittle(out, 0x02014b50, 4);
        putLittle(out, 0x0314, 2); // made on Unix
        out += common;
        putLittle(out, quint64(name.size()), 2);
        putLittle(out, 0, 2 + 2 + 2 + 2); // extra, comment, disk, internal attributes
        // The upper 16 bits hold the Unix mode, here a regular file with permissions 0644.
        putLittle(out, quint64(0100644) << 16, 4);
        putLittle(out, 0, 4); // every record: the one local header
        out += name;
    }
    const quint64 directorySize = quint64(out.size()) - directoryOffset;
    putLittle(out, 0x06054b50, 4);
    putLittle(out, 0, 2 + 2);
    // The record count is a two-byte field, so it holds up to 65535 names.
    putLittle(out, quint64(names.size()), 2);
    putLittle(out, quint64(names.size()), 2);
    putLittle(out, directorySize, 4);
    putLittle(out, directoryOffset, 4);
    putLittle(out, 0, 2);
    return out;
}

QByteArray radiancePicture(int width, int height)
{
    // Height comes before width in this format's size line. The 64 bytes after it stand in for the
    // pixels, whatever size is declared.
    return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y ") + QByteArray::number(height) + " +X " + QByteArray::number(width) + "\n"
        + QByteArray(64, '\x80');
}

QByteArray deepPng(quint32 width, quint32 height)
{
    QByteArray header;
    putBig(header, width, 4);
    putBig(header, height, 4);
    header += QByteArray("\x10\x06\x00\x00\x00", 5); // 16 bits, RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", {});
}

QByteArray flatJpeg(int width, int height, int components, bool progressive, const QByteArray &tag)
{
    const auto segment = [](int marker, const QByteArray &body) {
        QByteArray out;
        out += char(0xFF);
        out += char(marker);
        // The length counts its own two bytes but not the marker, so a body can be at most 65533
        // bytes.
        putBig(out, quint64(body.size() + 2), 2);
        return out + body;
    };
    // One code, "0", for the only symbol a table needs: a DC difference of
    // nothing, and (baseline) the end of the block.
    const auto oneCodeTable = [](int tableClass) {
        QByteArray body;
        body += char(tableClass << 4);
        // Sixteen counts come first, one for each code length: one code of length 1 and none of
        // the other fifteen. The symbol 0 follows.
        body += char(1);
        body += QByteArray(15, '\0');
        body += char(0);
        return body;
    };
    const bool subsampled = components == 3;
    QByteArray out("\xFF\xD8", 2);
    if (!tag.isEmpty())
        out += segment(0xFE, tag);
    out += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, char(1)));
    QByteArray frame;
    frame += char(8);
    putBig(frame, quint64(height), 2);
    putBig(frame, quint64(width), 2);
    frame += char(components);
    QByteArray scan;
    scan += char(components);
    for (int c = 0; c < components; ++c) {
        frame += char(c + 1);
        // 0x22 gives the first component two blocks across and two down in each unit, which with
        // one for each chroma component makes six.
        frame += char(subsampled && c == 0 ? 0x22 : 0x11);
        frame += char(0);
        scan += char(c + 1);
        scan += char(0);
    }
    scan += char(0);
    // A progressive scan carries coefficient 0 alone, so it needs no AC table; a baseline one
    // spans all 64.
    scan += char(progressive ? 0 : 63);
    scan += char(0);
    out += segment(progressive ? 0xC2 : 0xC0, frame);
    out += segment(0xC4, oneCodeTable(0));
    if (!progressive)
        out += segment(0xC4, oneCodeTable(1));
    out += segment(0xDA, scan);
    // Every code is a 0 bit; the last byte is filled with 1 bits.
    const int mcuSide = subsampled ? 16 : 8;
    // Partial units at the right and bottom edges count as whole ones. A 17 x 16 picture in three
    // components takes 2 x 1 units.
    const qint64 units = qint64((width + mcuSide - 1) / mcuSide) * ((height + mcuSide - 1) / mcuSide);
    // Those two units hold 12 blocks: 24 bits in baseline, 12 in progressive. 64-bit arithmetic
    // keeps huge pictures from overflowing.
    const qint64 bits = units * (subsampled ? 6 : components) * (progressive ? 1 : 2);
    out += QByteArray(bits / 8, '\0');
    if (bits % 8)
        out += char((1 << (8 - bits % 8)) - 1);
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

QByteArray lyingTiff(int firstWidth, int firstHeight, int subWidth, int subHeight)
{
    constexpr int kRows = 8;
    // Rounded up: a height of 20 gives 3 strips.
    const qint64 strips = (firstHeight + kRows - 1) / kRows;
    // One strip's worth of zeros. Only Qt's four length bytes are dropped, as TIFF keeps the zlib
    // header and checksum.
    QByteArray rows = qCompress(QByteArray(qsizetype(firstWidth) * kRows, '\0'), 9).mid(4);
    // Directories start on a word boundary.
    rows += QByteArray(rows.size() % 2, '\0');
    struct Entry
    {
        quint16 tag;
        quint16 type;
        quint32 count;
        quint32 value;
    };
    const auto directory = [](const QList<Entry> &entries, quint32 next) {
        QByteArray out;
        putLittle(out, quint64(entries.size()), 2);
        for (const Entry &e : entries) {
            putLittle(out, e.tag, 2);
            putLittle(out, e.type, 2);
            putLittle(out, e.count, 4);
            // A single 16-bit value sits in the first two bytes of the four-byte field and is
            // padded after.
            putLittle(out, e.value, e.type == 3 && e.count == 1 ? 2 : 4);
            if (e.type == 3 && e.count == 1)
                out += QByteArray(2, '\0');
        }
        putLittle(out, next, 4);
        return out;
    };
    // Laid out: header, data, the two strip tables, the first directory, the SubIFD.
    const quint32 data = 8;
    const quint32 offsets = data + quint32(rows.size());
    const quint32 counts = offsets + quint32(strips * 4);
    const quint32 first = counts + quint32(strips * 4);
    // Entry count, 12 entries of 12 bytes and the next-directory offset: 150 bytes. Adding or
    // dropping an entry below must change this, or the SubIFD offset goes wrong.
    const quint32 firstSize = 2 + 12 * 12 + 4;
    const quint32 sub = first + firstSize;
    QByteArray out("II*\0", 4);
    putLittle(out, first, 4);
    out += rows;
    // Every strip names the same bytes, which is what makes the picture large and the file small.
    for (qint64 s = 0; s < strips; ++s)
        putLittle(out, data, 4);
    for (qint64 s = 0; s < strips; ++s)
        putLittle(out, quint64(rows.size()), 4);
    out += directory({{254, 4, 1, 1}, {256, 4, 1, quint32(firstWidth)}, {257, 4, 1, quint32(firstHeight)}, {258, 3, 1, 8}, {259, 3, 1, 8},
                         {262, 3, 1, 1}, {273, 4, quint32(strips), offsets}, {277, 3, 1, 1}, {278, 4, 1, kRows},
                         {279, 4, quint32(strips), counts}, {284, 3, 1, 1}, {330, 13, 1, sub}},
        0);
    // One strip is declared to hold all subHeight rows, yet it names the same data, which inflates
    // to firstWidth x 8 bytes.
    out += directory(
        {{254, 4, 1, 0}, {256, 4, 1, quint32(subWidth)}, {257, 4, 1, quint32(subHeight)}, {258, 3, 1, 8}, {259, 3, 1, 8}, {262, 3, 1, 1},
            {273, 4, 1, data}, {277, 3, 1, 1}, {278, 4, 1, quint32(subHeight)}, {279, 4, 1, quint32(rows.size())}},
        0);
    return out;
}

} // namespace HostileInputs
