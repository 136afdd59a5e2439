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
        offsets << quint64(out.size());
        out += object;
    }
    const quint64 table = quint64(out.size());
    for (const quint64 offset : offsets)
        putBig(out, offset, 4);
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
    putLittle(common, 0x21, 2);
    putLittle(common, crc, 4);
    putLittle(common, quint64(data.size()), 4);
    putLittle(common, quint64(content.size()), 4);

    QByteArray out;
    putLittle(out, 0x04034b50, 4);
    out += common;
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
        putLittle(out, quint64(0100644) << 16, 4);
        putLittle(out, 0, 4); // every record: the one local header
        out += name;
    }
    const quint64 directorySize = quint64(out.size()) - directoryOffset;
    putLittle(out, 0x06054b50, 4);
    putLittle(out, 0, 2 + 2);
    putLittle(out, quint64(names.size()), 2);
    putLittle(out, quint64(names.size()), 2);
    putLittle(out, directorySize, 4);
    putLittle(out, directoryOffset, 4);
    putLittle(out, 0, 2);
    return out;
}

QByteArray radiancePicture(int width, int height)
{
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

} // namespace HostileInputs
