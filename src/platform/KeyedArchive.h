#pragma once

#include <QByteArray>
#include <QVariant>

// Keyed archives (the "NSKeyedArchiver" property-list format) to and from
// QVariant: QVariantMap <-> NSDictionary, QVariantList <-> NSArray, QString,
// numbers, booleans and QByteArray as plain property-list values. Archives are
// written as binary property lists.
class KeyedArchive
{
public:
    // Empty when the value holds something that has no archived form.
    static QByteArray encode(const QVariant &root);
    // An invalid QVariant when the bytes are not a keyed archive this codec
    // understands (unknown classes, dangling or cyclic references).
    static QVariant decode(const QByteArray &bytes);
};
