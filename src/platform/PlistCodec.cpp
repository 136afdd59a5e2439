#include "platform/PlistCodec.h"

#include "platform/OutsideFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <plist/plist.h>

#include "platform/ConsoleLog.h"
#include "platform/PlistCodecGuard.h"
#include "platform/PlistXmlReader.h"

namespace {

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
const qint64 kMacEpochMs = 978307200000LL;

// The text libplist writes for one value node, e.g. "<integer>-5</integer>".
// libplist keeps facts its getters cannot give (an integer's sign, a date
// beyond 32-bit seconds) and writes them correctly.
QByteArray xmlTextOf(plist_t node, const char *tag)
{
    char *buffer = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &buffer, &length);
    const QByteArray xml(buffer, static_cast<qsizetype>(length));
    plist_to_xml_free(buffer);
    const QByteArray open = QByteArray("<") + tag + ">";
    const qsizetype from = xml.indexOf(open);
    const qsizetype to = xml.indexOf(QByteArray("</") + tag + ">");
    if (from < 0 || to < from)
        return {};
    return xml.mid(from + open.size(), to - from - open.size()).trimmed();
}

// libplist's own constructors have no unsigned integer above the signed
// range; its XML reader makes one.
plist_t newLargeUnsigned(quint64 value)
{
    const QByteArray xml = "<plist version=\"1.0\"><integer>" + QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    if (node && plist_get_node_type(node) == PLIST_UINT && xmlTextOf(node, "integer") == QByteArray::number(value))
        return node;
    if (node)
        plist_free(node);
    return nullptr;
}

bool isUnsigned(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Whether a text holds only characters an XML list can carry (every one
// but the control characters other than tab, line feed and carriage return,
// U+FFFE, U+FFFF and halves of a surrogate pair).
bool xmlCarries(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return false;
    }
    return true;
}

// Whether the text can be written as it is: never with a NUL character, and
// in XML only with characters XML carries.
bool writable(const QString &text, bool xml)
{
    return xml ? xmlCarries(text) : !text.contains(QChar(0));
}

// nullptr when the value, or anything in it, cannot be written back exactly:
// a text with a NUL character (in XML, one XML cannot carry), a date beyond
// 32-bit seconds from 2001, or nesting deeper than any reader accepts.
plist_t toNode(const QVariant &value, bool xml, int depth = 0)
{
    if (depth > PlistCodecGuard::maximumDepth)
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = writable(it.key(), xml) ? toNode(it.value(), xml, depth + 1) : nullptr;
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList()) {
            plist_t child = toNode(item, xml, depth + 1);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!writable(text, xml))
            return nullptr;
        return plist_new_string(text.toUtf8().constData());
    }
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        if (isUnsigned(value) && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return newLargeUnsigned(value.toULongLong());
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return nullptr;
        const qint64 ms = date.toMSecsSinceEpoch() - kMacEpochMs;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const qint64 usec = (ms - sec * 1000) * 1000;
        if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max())
            return nullptr;
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(usec));
    }
    default:
        // XML writes a UID as a dictionary of one key.
        if (value.typeId() == qMetaTypeId<PlistUid>() && (!xml || depth < PlistCodecGuard::maximumDepth))
            return plist_new_uid(value.value<PlistUid>().value);
        return nullptr;
    }
}

// False when the tree holds what cannot be read faithfully; *why says what.
bool fromNode(plist_t node, QVariant *out, int depth, QString *why)
{
    if (!node)
        return false;
    if (depth > PlistCodecGuard::maximumDepth) {
        *why = QStringLiteral("nested deeper than %1 levels").arg(PlistCodecGuard::maximumDepth);
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter) {
            *out = map;
            return true;
        }
        bool ok = true;
        for (;;) {
            char *key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            QVariant value;
            ok = key && fromNode(child, &value, depth + 1, why);
            if (ok)
                map.insert(QString::fromUtf8(key), value);
            std::free(key);
            if (!ok)
                break;
        }
        std::free(iter);
        *out = map;
        return ok;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        // Walked with an iterator: libplist finds the n-th item of a parsed
        // array by stepping from the first, so indexing makes a long list quadratic.
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        if (!iter) {
            *out = list;
            return true;
        }
        bool ok = true;
        for (;;) {
            plist_t child = nullptr;
            plist_array_next_item(node, iter, &child);
            if (!child)
                break;
            QVariant value;
            ok = fromNode(child, &value, depth + 1, why);
            if (!ok)
                break;
            list << value;
        }
        std::free(iter);
        *out = list;
        return ok;
    }
    case PLIST_STRING: {
        // The length, not the terminator: libplist's own getter aborts on an inner NUL.
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        if (!text && length > 0)
            return false;
        if (length > 0 && std::memchr(text, 0, length)) {
            *why = QStringLiteral("a text holds a NUL character");
            return false;
        }
        *out = QString::fromUtf8(text, static_cast<qsizetype>(length));
        return true;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        *out = QVariant(b != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Above the signed range the same bits are a negative number or a
        // large unsigned one; the written form tells which.
        if (v > uint64_t(std::numeric_limits<qint64>::max()) && !xmlTextOf(node, "integer").startsWith('-'))
            *out = QVariant(quint64(v));
        else
            *out = QVariant(static_cast<qint64>(v));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        *out = QVariant(d);
        return true;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        *out = QByteArray(bytes, bytes ? static_cast<qsizetype>(length) : 0);
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        if (sec != std::numeric_limits<int32_t>::min() && sec != std::numeric_limits<int32_t>::max()) {
            *out = QDateTime::fromMSecsSinceEpoch(kMacEpochMs + qint64(sec) * 1000 + usec / 1000, QTimeZone::utc());
            return true;
        }
        // 32-bit seconds end about 68 years from 2001; the written form does
        // not. A date that has none reads as an invalid date, which no write
        // accepts, so it is never replaced by another.
        QDateTime date = QDateTime::fromString(QString::fromLatin1(xmlTextOf(node, "date")), Qt::ISODate);
        if (date.isValid())
            date.setTimeZone(QTimeZone::utc());
        *out = date;
        return true;
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        *out = QVariant::fromValue(PlistUid{v});
        return true;
    }
    default:
        return false;
    }
}

QVariant decoded(const QByteArray &bytes, const QString &source)
{
    if (bytes.isEmpty())
        return {};
    QString why;
    QVariant out;
    if (PlistCodec::isBinary(bytes)) {
        why = PlistCodecGuard::refusal(bytes);
        plist_t root = nullptr;
        if (why.isEmpty())
            plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
        if (root) {
            if (!fromNode(root, &out, 0, &why))
                out = QVariant();
            plist_free(root);
        }
    } else {
        out = PlistXmlReader::read(bytes, &why);
    }
    if (!out.isValid() && !why.isEmpty())
        ConsoleLog::log(QStringLiteral("Not reading the property list %1: %2").arg(source, why));
    return out;
}

// Both encoders hand back a buffer of their own that their own call frees.
QByteArray encoded(const QVariant &value, bool xml, void (*encode)(plist_t, char **, uint32_t *), void (*release)(char *))
{
    plist_t root = toNode(value, xml);
    if (!root)
        return {};
    char *buffer = nullptr;
    uint32_t length = 0;
    encode(root, &buffer, &length);
    const QByteArray out(buffer, static_cast<qsizetype>(length));
    release(buffer);
    plist_free(root);
    return out;
}

} // namespace

QVariant PlistCodec::fromData(const QByteArray &bytes)
{
    return decoded(bytes, QStringLiteral("(in memory)"));
}

QVariant PlistCodec::fromFile(const QString &path, qint64 cap)
{
    const OutsideFile::Result file = OutsideFile::read(path, cap);
    if (!file.ok)
        return {};
    return decoded(file.bytes, path);
}

QByteArray PlistCodec::toXml(const QVariant &value)
{
    QByteArray xml = encoded(value, true, plist_to_xml, plist_to_xml_free);
    // XML reads a carriage return in a text as a line feed; a reference keeps
    // it (libplist writes none elsewhere).
    xml.replace('\r', "&#13;");
    return xml;
}

QByteArray PlistCodec::toBinary(const QVariant &value)
{
    return encoded(value, false, plist_to_bin, plist_to_bin_free);
}

bool PlistCodec::isBinary(const QByteArray &bytes)
{
    return bytes.startsWith("bplist00");
}

bool PlistCodec::writeFile(const QString &path, const QVariant &value, bool binary)
{
    const QByteArray bytes = binary ? toBinary(value) : toXml(value);
    if (bytes.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Not rewriting %1: it holds a value that cannot be written back exactly").arg(path));
        return false;
    }
    // QSaveFile would replace the link's target, which may lie anywhere.
    if (QFileInfo(path).isSymLink()) {
        ConsoleLog::log(QStringLiteral("Not rewriting %1: it is a symbolic link").arg(path));
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so write() reports how much reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A short write (a full disk, a size limit) must not replace the old file.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
