/*
 * Turns a QVariant tree into a binary property list in the keyed-archive layout and back. The tree
 * is flattened: its objects sit in one $objects list, containers refer to their members by index
 * into it, and $top holds the reference to the root. Encoding walks the tree depth first and fills
 * that list; decoding starts at the root reference, follows the indexes and keeps finished objects
 * for reuse. Both directions are all or nothing: one unsupported value, bad reference or exceeded
 * limit fails the whole call.
 */
#include "platform/KeyedArchive.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "platform/PlistCodec.h"

namespace {

const char *const kArchiver = "NSKeyedArchiver";
const qint64 kVersion = 100000;
// Deeper nesting than this is refused rather than risking the stack.
const int kMaxDepth = 512;
// Each object is decoded once and shared. The value, counted once for every
// place it appears, stays below this, so neither the decoder nor a reader that
// walks the result can be kept busy by a small crafted archive.
const qint64 kMaxNodes = 4000000;

QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid{value});
}

class Encoder
{
public:
    // Index 0 is taken before anything else, so uid(0) can stand for an invalid QVariant and real
    // objects start at 1.
    Encoder() { m_objects << QStringLiteral("$null"); }

    bool encodeRoot(const QVariant &root, QVariant *rootUid) { return encode(root, rootUid, 0); }

    QVariantList objects() const { return m_objects; }

private:
    // Appends the value with its members and hands back its reference. The map {"a": 1} gives 0
    // $null, 1 the dictionary, 2 "a", 3 the number and 4 the class description; the root is uid 1.
    bool encode(const QVariant &value, QVariant *out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        if (!value.isValid()) {
            *out = uid(0);
            return true;
        }
        switch (value.typeId()) {
        case QMetaType::QVariantMap: {
            // The slot is taken before the members are encoded, so the container's index stays
            // fixed while they append theirs behind it.
            const qsizetype index = reserve();
            const QVariantMap map = value.toMap();
            QVariantList keys;
            QVariantList values;
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                QVariant keyUid;
                QVariant valueUid;
                if (!encode(it.key(), &keyUid, depth + 1) || !encode(it.value(), &valueUid, depth + 1))
                    return false;
                keys << keyUid;
                values << valueUid;
            }
            // classUid() may append to m_objects. Since C++17 the right side of an assignment is
            // evaluated first, so the element is looked up after that growth and the reference to
            // it stays valid.
            m_objects[index] = QVariantMap{{QStringLiteral("NS.keys"), keys}, {QStringLiteral("NS.objects"), values},
                {QStringLiteral("$class"), classUid(QStringLiteral("NSDictionary"))}};
            *out = uid(static_cast<quint64>(index));
            return true;
        }
        // A string list is stored as a plain array and therefore decodes as a QVariantList.
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            const qsizetype index = reserve();
            QVariantList items;
            for (const QVariant &item : value.toList()) {
                QVariant itemUid;
                if (!encode(item, &itemUid, depth + 1))
                    return false;
                items << itemUid;
            }
            m_objects[index]
                = QVariantMap{{QStringLiteral("NS.objects"), items}, {QStringLiteral("$class"), classUid(QStringLiteral("NSArray"))}};
            *out = uid(static_cast<quint64>(index));
            return true;
        }
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            // Equal scalars are not merged: each occurrence takes a slot of its own.
            m_objects << value;
            *out = uid(static_cast<quint64>(m_objects.size() - 1));
            return true;
        // A type not listed above, such as QDateTime, fails the whole encode instead of being
        // dropped silently.
        default:
            return false;
        }
    }

    qsizetype reserve()
    {
        m_objects << QVariant();
        return m_objects.size() - 1;
    }

    QVariant classUid(const QString &name)
    {
        // A class description is appended on first use only; later containers of that class reuse
        // its index.
        auto found = m_classes.constFind(name);
        if (found != m_classes.cend())
            return uid(*found);
        m_objects << QVariantMap{
            {QStringLiteral("$classname"), name}, {QStringLiteral("$classes"), QVariantList{name, QStringLiteral("NSObject")}}};
        const quint64 index = static_cast<quint64>(m_objects.size() - 1);
        m_classes.insert(name, index);
        return uid(index);
    }

    QVariantList m_objects;
    QHash<QString, quint64> m_classes;
};

// A reference: a PlistUid, or the {"CF$UID": n} form of XML archives.
bool referenceOf(const QVariant &value, quint64 *out)
{
    if (value.typeId() == qMetaTypeId<PlistUid>()) {
        *out = value.value<PlistUid>().value;
        return true;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        // The map must hold this key alone: with other keys beside it, it is no reference.
        if (map.size() == 1 && map.contains(QStringLiteral("CF$UID"))) {
            bool ok = false;
            const qint64 n = map.value(QStringLiteral("CF$UID")).toLongLong(&ok);
            if (ok && n >= 0) {
                *out = static_cast<quint64>(n);
                return true;
            }
        }
    }
    return false;
}

class Decoder
{
public:
    explicit Decoder(const QVariantList &objects)
        : m_objects(objects)
    { }

    // Resolves one reference at the given level, the root being level 0. After a false the
    // counters may be partly advanced, so the failure has to end the whole decode, as it does in
    // the callers here.
    bool decodeReference(const QVariant &reference, QVariant *out, int depth)
    {
        quint64 index = 0;
        if (!referenceOf(reference, &index) || index >= static_cast<quint64>(m_objects.size()) || depth > kMaxDepth)
            return false;
        // Null is a valid result, not a failure, and adds nothing to the node count.
        if (index == 0) {
            *out = QVariant();
            return true;
        }
        // An object shared by many parents is decoded once; the copies share
        // their data, so memory grows with the archive, not with the sharing.
        const auto done = m_decoded.constFind(index);
        if (done != m_decoded.cend()) {
            // A reused object still counts in full. With 21 nested arrays, each listing the next
            // one twice and the innermost listing one string twice, 22 objects stand for 4194303
            // nodes, which is refused.
            m_nodes += done->nodes;
            // The object may have been decoded higher up, so its height is checked again here: one
            // with 4 levels below it fits at level 508 but not at 509.
            if (depth + done->height > kMaxDepth || m_nodes > kMaxNodes)
                return false;
            m_deepest = std::max(m_deepest, depth + done->height);
            *out = done->value;
            return true;
        }
        // An object that refers back to itself has no tree form.
        if (m_open.contains(index))
            return false;
        // Holds just the objects between the root and this one. The index leaves again once the
        // object is done, so siblings may share an object while a cycle is caught.
        m_open.insert(index);
        const int deepestBefore = m_deepest;
        const qint64 nodesBefore = m_nodes;
        // Restarted at this level so that the members alone determine the height. For an array at
        // level 0 holding a string, the string raises it to 1, and the array is stored with height
        // 1 - 0 = 1. The earlier maximum is merged back below, or the parent's height would come
        // out too small.
        m_deepest = depth;
        const bool ok = decodeObject(m_objects.at(static_cast<qsizetype>(index)), out, depth) && ++m_nodes <= kMaxNodes;
        m_open.remove(index);
        if (ok)
            m_decoded.insert(index, Decoded{*out, m_deepest - depth, m_nodes - nodesBefore});
        m_deepest = std::max(deepestBefore, m_deepest);
        return ok;
    }

private:
    bool decodeObject(const QVariant &object, QVariant *out, int depth)
    {
        if (object.typeId() != QMetaType::QVariantMap) {
            // Lists and references are valid only inside a class-described object, never as an
            // object of their own; strings, numbers and other plain values pass through unchanged.
            if (object.typeId() == QMetaType::QVariantList || object.typeId() == qMetaTypeId<PlistUid>() || !object.isValid())
                return false;
            *out = object;
            return true;
        }
        const QVariantMap map = object.toMap();
        const QString className = classNameOf(map.value(QStringLiteral("$class")));
        // Sets become lists too, in archived order, so encoding the result again writes an
        // NSArray.
        if (className == QLatin1String("NSArray") || className == QLatin1String("NSMutableArray") || className == QLatin1String("NSSet")
            || className == QLatin1String("NSMutableSet")) {
            QVariantList items;
            if (!decodeList(map.value(QStringLiteral("NS.objects")), &items, depth))
                return false;
            *out = items;
            return true;
        }
        if (className == QLatin1String("NSDictionary") || className == QLatin1String("NSMutableDictionary")) {
            QVariantList keys;
            QVariantList values;
            // Keys and values are paired by position, so lists of different length are refused.
            if (!decodeList(map.value(QStringLiteral("NS.keys")), &keys, depth)
                || !decodeList(map.value(QStringLiteral("NS.objects")), &values, depth) || keys.size() != values.size())
                return false;
            QVariantMap result;
            for (qsizetype i = 0; i < keys.size(); ++i) {
                // QVariantMap takes string keys only. If a key occurs twice, the later value
                // replaces the earlier one.
                if (keys.at(i).typeId() != QMetaType::QString)
                    return false;
                result.insert(keys.at(i).toString(), values.at(i));
            }
            *out = result;
            return true;
        }
        if (className == QLatin1String("NSString") || className == QLatin1String("NSMutableString")) {
            const QVariant text = map.value(QStringLiteral("NS.string"));
            if (text.typeId() == QMetaType::QString) {
                *out = text;
                return true;
            }
            // Without a text value the string may come as raw bytes, read as UTF-8; fromUtf8
            // replaces invalid sequences instead of failing.
            const QVariant bytes = map.value(QStringLiteral("NS.bytes"));
            if (bytes.typeId() != QMetaType::QByteArray)
                return false;
            *out = QString::fromUtf8(bytes.toByteArray());
            return true;
        }
        if (className == QLatin1String("NSData") || className == QLatin1String("NSMutableData")) {
            const QVariant bytes = map.value(QStringLiteral("NS.data"));
            if (bytes.typeId() != QMetaType::QByteArray)
                return false;
            *out = bytes;
            return true;
        }
        // An unknown class, or a map without a usable $class, ends the decode rather than leaving
        // a gap in the result.
        return false;
    }

    bool decodeList(const QVariant &references, QVariantList *out, int depth)
    {
        // A missing member arrives here as an invalid QVariant and is refused, whereas an empty
        // list is fine.
        if (references.typeId() != QMetaType::QVariantList)
            return false;
        for (const QVariant &reference : references.toList()) {
            QVariant item;
            if (!decodeReference(reference, &item, depth + 1))
                return false;
            out->append(item);
        }
        return true;
    }

    // Looks the class up directly, so class descriptions count neither as nodes nor as levels. A
    // bad reference or an object that is no map gives an empty name, which matches no class in
    // decodeObject().
    QString classNameOf(const QVariant &reference) const
    {
        quint64 index = 0;
        if (!referenceOf(reference, &index) || index == 0 || index >= static_cast<quint64>(m_objects.size()))
            return {};
        return m_objects.at(static_cast<qsizetype>(index)).toMap().value(QStringLiteral("$classname")).toString();
    }

    struct Decoded
    {
        QVariant value;
        int height = 0; // levels below the object
        qint64 nodes = 0; // the object and everything in it, shared parts counted every time
    };

    // Not a copy: the caller's list must outlive the decoder.
    const QVariantList &m_objects;
    QSet<quint64> m_open;
    // Holds successes only, keyed by index into m_objects.
    QHash<quint64, Decoded> m_decoded;
    qint64 m_nodes = 0;
    int m_deepest = 0; // deepest level reached below the object being decoded
};

} // namespace

// Returns empty bytes when the tree is nested too deeply or holds an unsupported type; the partly
// filled object list is then discarded.
QByteArray KeyedArchive::encode(const QVariant &root)
{
    Encoder encoder;
    QVariant rootUid;
    if (!encoder.encodeRoot(root, &rootUid))
        return {};
    const QVariantMap archive{{QStringLiteral("$archiver"), QLatin1String(kArchiver)}, {QStringLiteral("$version"), kVersion},
        {QStringLiteral("$objects"), encoder.objects()}, {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), rootUid}}}};
    return PlistCodec::toBinary(archive);
}

// An invalid QVariant comes back for a refused archive and also for one whose root is null, so the
// result alone does not tell the two apart.
QVariant KeyedArchive::decode(const QByteArray &bytes)
{
    // Data that is no dictionary becomes an empty map here and fails the $archiver comparison.
    const QVariantMap archive = PlistCodec::fromData(bytes).toMap();
    if (archive.value(QStringLiteral("$archiver")).toString() != QLatin1String(kArchiver))
        return {};
    const QVariant objects = archive.value(QStringLiteral("$objects"));
    if (objects.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList list = objects.toList();
    Decoder decoder(list);
    QVariant root;
    if (!decoder.decodeReference(archive.value(QStringLiteral("$top")).toMap().value(QStringLiteral("root")), &root, 0))
        return {};
    return root;
}
