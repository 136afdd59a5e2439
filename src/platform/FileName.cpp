/*
 * Turns file name bytes into UTF-16 text and back without losing bytes that are not UTF-8, and
 * makes folders from such paths. Decoding takes one validated sequence at a time and maps each
 * byte it refuses to a lone low surrogate; encoding reverses that mapping before it treats other
 * surrogates. Both directions and the raw-byte test share one reserved range, so they must change
 * together.
 */
#include "platform/FileName.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
// Bytes 0x80 to 0xFF map onto this range in order: 0xE9 becomes 0xDC80 + 0x69 = 0xDCE9.
constexpr char16_t kRawFirst = 0xDC80;
constexpr char16_t kRawLast = 0xDCFF;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (at most `left` bytes), 0 when
// there is none: overlong forms, surrogates and values past U+10FFFF are not valid.
int sequenceAt(const unsigned char *p, qsizetype left, char32_t *value)
{
    // Read before `left` is checked, so the caller must have at least one byte remaining.
    const unsigned char c = p[0];
    if (c < 0x80) {
        *value = c;
        return 1;
    }
    int length = 0;
    char32_t v = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Two-byte overlong forms are already out because leads start at 0xC2. Here E0 80 80 fails
    // with 0, and F4 90 80 80 with 0x110000. Refusing encoded surrogates also keeps the bytes ED
    // B2 80 from decoding to the marker U+DC80.
    if ((length == 3 && v < 0x800) || (length == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *value = v;
    return length;
}
} // namespace

QString FileName::decode(const char *bytes, qsizetype length)
{
    QString out;
    out.reserve(length);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    for (qsizetype i = 0; i < length;) {
        char32_t value = 0;
        const int n = sequenceAt(p + i, length - i, &value);
        if (n == 0) {
            out.append(QChar(char16_t(kRawFirst + (p[i] - 0x80))));
            // Only one byte is given up, so a valid sequence starting at the next byte is still
            // found.
            ++i;
            continue;
        }
        if (value > 0xFFFF) {
            const char32_t v = value - 0x10000;
            out.append(QChar(char16_t(0xD800 + (v >> 10))));
            out.append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
        } else {
            out.append(QChar(char16_t(value)));
        }
        i += n;
    }
    return out;
}

QByteArray FileName::encode(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = path.at(i).unicode();
        char32_t value = u;
        // Must come before the surrogate test below, which would turn a kept byte into U+FFFD.
        if (u >= kRawFirst && u <= kRawLast) {
            out.append(char(u - kRawFirst + 0x80));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            value = QChar::surrogateToUcs4(u, path.at(i + 1).unicode());
            // Skips the low half, which may itself lie in the raw range: U+10080 is D800 DC80.
            ++i;
        } else if (QChar::isSurrogate(u)) {
            value = 0xFFFD;
        }
        if (value < 0x80) {
            out.append(char(value));
        } else if (value < 0x800) {
            out.append(char(0xC0 | (value >> 6)));
            out.append(char(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            out.append(char(0xE0 | (value >> 12)));
            out.append(char(0x80 | ((value >> 6) & 0x3F)));
            out.append(char(0x80 | (value & 0x3F)));
        } else {
            out.append(char(0xF0 | (value >> 18)));
            out.append(char(0x80 | ((value >> 12) & 0x3F)));
            out.append(char(0x80 | ((value >> 6) & 0x3F)));
            out.append(char(0x80 | (value & 0x3F)));
        }
    }
    return out;
}

QString FileName::display(const QString &path)
{
    if (!hasRawBytes(path))
        return path;
    return QString::fromUtf8(encode(path));
}

bool FileName::hasRawBytes(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        // Pairs are stepped over whole, or U+10080 would count as a raw byte.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if (u >= kRawFirst && u <= kRawLast)
            return true;
    }
    return false;
}

bool FileName::makeFolderOf(const QString &file)
{
    const QByteArray bytes = encode(file);
    const QByteArray folder = bytes.left(bytes.lastIndexOf('/'));
    // Starting at 1 passes over the leading slash. For /a/b/c.jpg it makes /a, then /a/b when no
    // slash is left.
    for (qsizetype slash = folder.indexOf('/', 1);; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? folder : folder.left(slash);
        if (::mkdir(part.constData(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            return true;
    }
}
