#pragma once

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>

#include "platform/CopyMark.h"
#include "platform/MadeFile.h"

struct stat;

// One record of the private-names journal as read back: what was about to
// hold a private name, where, and what a rewrite or a move across disks
// needs to finish or undo it. The text format is the one PrivateNames
// writes: a type line, then identity, folder, names (hex) and the lines of
// its type; anything else is no record.
class JournalRecord
{
public:
    enum class Type {
        Hidden,
        Copy,
        Named, // a copy that got its name while its hidden source is still there
        Rewrite, // a rewrite's new file, or the file it replaces once the two exchanged names
        Replaced, // the file a rewrite without an exchange replaces, hidden once checked
        Moved, // the original of a move across disks, found as copied; its copy gets its name next
    };

    // A file as a record names it: identity, size and modification time.
    struct Stamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 sec = 0;
        qint64 nsec = 0;
    };

    Type type = Type::Hidden;
    // A hidden item's own identity; a copy's folder device (inode 0); a named copy's identity.
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray folder;
    // The item's own name (a named copy's name).
    QByteArray original;
    // The private name (a named copy's hidden source).
    QByteArray hidden;
    // The folder's own identity when it was written (records of older
    // versions have none).
    bool folderKnown = false;
    quint64 folderDevice = 0;
    quint64 folderInode = 0;
    // A rewrite's new file as it was made, and the digest of its bytes
    // (records of older versions have none).
    Stamp made;
    std::optional<QByteArray> madeDigest;
    // Its change time, mode, owner and attributes (MadeFile::attributesLine);
    // records of older versions have none.
    std::optional<QByteArray> madeAttributes;
    // The file a rewrite without an exchange replaces, as it was checked.
    Stamp old;
    // A moved original's copy: the folder, the private name it was made
    // under, the name it was to get first, and its identity.
    QByteArray copyFolder;
    QByteArray copyHidden;
    QByteArray copyName;
    quint64 copyDevice = 0;
    quint64 copyInode = 0;
    // What else the copy is known by, and when the move's last compare of
    // the original with it began (records of older versions have neither).
    CopyMark copyMark;
    std::optional<timespec> comparedFrom;

    MadeFile madeFile() const
    {
        return MadeFile::recorded(
            made.device, made.inode, made.size, timespec{time_t(made.sec), long(made.nsec)}, madeDigest, madeAttributes);
    }
    QString itemPath() const { return shown(folder + '/' + original); }
    QString hiddenPath() const { return shown(folder + '/' + hidden); }

    // The device and inode line of a file.
    static QByteArray identityLine(const struct stat &st);
    // A file's identity, size and modification time as a line.
    static QByteArray madeLine(const struct stat &st);
    // An instant as a record holds it.
    static QByteArray instantLine(const timespec &instant);
    // The same file, not written to since the stamp.
    static bool isAsStamped(const struct stat &st, const Stamp &stamp);
    // A whole record's text; false when it is none.
    static bool parse(const QByteArray &text, JournalRecord *record);
    // A path as the start notice and the console show it.
    static QString shown(const QByteArray &path);
};
