#include "platform/PlistCodec.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <cstdlib>
#include <plist/plist.h>

namespace {

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
const qint64 kMacEpochMs = 978307200000LL;

plist_t toNode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = toNode(it.value());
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
            plist_t child = toNode(item);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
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
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kMacEpochMs;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const qint64 usec = (ms - sec * 1000) * 1000;
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(usec));
    }
    default:
        if (value.typeId() == qMetaTypeId<PlistUid>())
            return plist_new_uid(value.value<PlistUid>().value);
        return nullptr;
    }
}

QVariant fromNode(plist_t node)
{
    if (!node)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (!iter)
            return map;
        for (;;) {
            char *key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, iter, &key, &child);
            if (!child) {
                std::free(key);
                break;
            }
            map.insert(QString::fromUtf8(key), fromNode(child));
            std::free(key);
        }
        std::free(iter);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list << fromNode(plist_array_get_item(node, i));
        return list;
    }
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        const QString out = QString::fromUtf8(text);
        std::free(text);
        return out;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return QVariant(b != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(static_cast<qint64>(v));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return QVariant(d);
    }
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray out(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return out;
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QDateTime::fromMSecsSinceEpoch(kMacEpochMs + qint64(sec) * 1000 + usec / 1000, QTimeZone::utc());
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return QVariant::fromValue(PlistUid{v});
    }
    default:
        return {};
    }
}

// Both encoders hand back a buffer of their own that their own call frees.
QByteArray encoded(const QVariant &value, void (*encode)(plist_t, char **, uint32_t *), void (*release)(char *))
{
    plist_t root = toNode(value);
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
    if (bytes.isEmpty())
        return {};
    plist_t root = nullptr;
    if (isBinary(bytes))
        plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    else
        plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return {};
    const QVariant out = fromNode(root);
    plist_free(root);
    return out;
}

QVariant PlistCodec::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromData(file.readAll());
}

QByteArray PlistCodec::toXml(const QVariant &value)
{
    return encoded(value, plist_to_xml, plist_to_xml_free);
}

QByteArray PlistCodec::toBinary(const QVariant &value)
{
    return encoded(value, plist_to_bin, plist_to_bin_free);
}

bool PlistCodec::isBinary(const QByteArray &bytes)
{
    return bytes.startsWith("bplist00");
}

bool PlistCodec::writeFile(const QString &path, const QVariant &value, bool binary)
{
    const QByteArray bytes = binary ? toBinary(value) : toXml(value);
    if (bytes.isEmpty())
        return false;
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
