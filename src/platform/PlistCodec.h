#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

// A property-list UID (the object references inside keyed archives).
struct PlistUid
{
    quint64 value = 0;
    bool operator==(const PlistUid &other) const { return value == other.value; }
};
Q_DECLARE_METATYPE(PlistUid)

// Property lists (XML or binary) to and from QVariant: dictionaries are
// QVariantMap, arrays QVariantList, strings QString, integers qint64, reals
// double, booleans bool, data QByteArray, dates QDateTime, UIDs PlistUid.
class PlistCodec
{
public:
    // An invalid QVariant when the bytes are not a property list.
    static QVariant fromData(const QByteArray &bytes);
    static QVariant fromFile(const QString &path);
    // Empty on a value that has no property-list form.
    static QByteArray toXml(const QVariant &value);
    static QByteArray toBinary(const QVariant &value);
    static bool isBinary(const QByteArray &bytes);
    // Writes through a temporary file and a rename, so a reader never sees half a file.
    static bool writeFile(const QString &path, const QVariant &value, bool binary);
};
