#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include "platform/OutsideFile.h"

// A property-list UID (the object references inside keyed archives).
struct PlistUid
{
    quint64 value = 0;
    bool operator==(const PlistUid &other) const { return value == other.value; }
};
Q_DECLARE_METATYPE(PlistUid)

// Property lists (XML or binary) to and from QVariant: dictionaries are
// QVariantMap, arrays QVariantList, strings QString, integers qint64 (quint64
// above the signed range), reals double, booleans bool, data QByteArray, dates
// QDateTime, UIDs PlistUid.
//
// Files come from other programs and other users: one that is nested too
// deeply, shares objects without bound, refers to itself, holds a text with
// a NUL character or more references than the bound, or is not what a
// property list holds is not read (a console-log line says why); XML ones
// are read by PlistXmlReader, binary ones through libplist. A read ends at
// its thread's Stop (FileRemover::StopScope). A value that cannot be written
// back exactly (a date more than about 68 years from 2001, a text with a NUL
// character; in XML, one with a control character XML cannot carry) makes
// the whole write fail rather than change.
class PlistCodec
{
public:
    // Read caps that fit what callers read: a launch agent or daemon is a
    // few kilobytes, an application's Info.plist some tens, the Dock's list
    // some hundreds.
    static constexpr qint64 kLaunchFileCap = qint64(1) * 1024 * 1024;
    static constexpr qint64 kInfoListCap = qint64(1) * 1024 * 1024;
    static constexpr qint64 kDockListCap = qint64(8) * 1024 * 1024;

    // An invalid QVariant when the bytes are not a property list Moravel
    // reads, or would decode to more than PlistCodecGuard allows.
    static QVariant fromData(const QByteArray &bytes);
    // The same for a file another program wrote, read through OutsideFile;
    // a file over `cap` bytes is not read (logged).
    static QVariant fromFile(const QString &path, qint64 cap = OutsideFile::kDefaultCap);
    // Empty on a value that has no exact property-list form.
    static QByteArray toXml(const QVariant &value);
    static QByteArray toBinary(const QVariant &value);
    static bool isBinary(const QByteArray &bytes);
    // Writes one of Moravel's own lists through a temporary file and a
    // rename, so a reader never sees half a file. A path that is a symbolic
    // link is never written (logged). A list of the user's is rewritten
    // through FileRewrite, which never writes over another file.
    static bool writeFile(const QString &path, const QVariant &value, bool binary);
};
