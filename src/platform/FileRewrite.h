#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <sys/types.h>

#include "platform/OutsideFile.h"
#include "platform/ScannedIdentity.h"

// Rewrites a file of the user's (a launch agent, a preferences list, a
// browser's settings, an alias) without ever writing over another one, and
// without ever leaving its name empty. A plain save by path replaces whatever
// holds the name at that instant, which a program exchanging names can make
// the user's notes. Here the check and the act hold to the file that was
// read: the new bytes go under a private name beside it and take the old
// file's owner, mode, extended attributes and ACL; then the two exchange
// names in one step (RENAME_EXCHANGE), so a reader always finds one of them
// under the name; the old file, now under the private name, is compared
// with what was read (kind, device, inode, size, modification time and, when
// the bytes were read, those bytes). Only then does it go. Anything else
// exchanges the two back and fails, saying why; the new bytes go only while
// they are exactly as made (MadeFile), a program's save or change made
// meanwhile keeps the name, however it saved, and the file read is then kept
// beside it under a name no program reads in its place.
// A file with other names (hard links) is never rewritten: that would leave
// them the old bytes. Each step is written down in PrivateNames before it is
// taken, saying which private name holds what, so the next start after a
// kill keeps the user's file and drops Moravel's unfinished rewrite. After a
// quit signal (QuitSignal) none begins.
//
// Threads: any thread.
class FileRewrite
{
public:
    enum class Outcome {
        Replaced,
        Changed, // the name no longer holds the file read (or, for a new file, is taken)
        Refused, // the caller's own check said no
        Failed, // the new item could not be made, the file has other names, or Moravel is quitting
    };

    // The file, read as OutsideFile::read reads it but never through a link;
    // *identity gets the file as the descriptor the bytes came from saw it
    // before they were read, with those bytes (invalid when nothing is there).
    static OutsideFile::Result read(const QString &path, ScannedIdentity *identity, qint64 cap = OutsideFile::kDefaultCap);

    // Puts `bytes` under the name of the file read (`read`), with what it
    // carries (owner, mode, extended attributes, ACL). An invalid `read`
    // makes a new file, only where nothing is. False with *why set (also in
    // the console log): a read-only or full disk and a refused permission
    // are named as such. *written gets the new file, with `bytes`.
    static bool replace(const QString &path, const ScannedIdentity &read, const QByteArray &bytes, QString *why = nullptr,
        ScannedIdentity *written = nullptr);
    // The same with a property list, binary or XML; refused (with why) when
    // the value has no exact property-list form.
    static bool replaceList(const QString &path, const ScannedIdentity &read, const QVariant &value, bool binary, QString *why = nullptr);

    // Makes the new item under the private name `fresh` of the open folder;
    // errno, 0 when made.
    using Make = std::function<int(int folder, const QByteArray &fresh)>;
    // Looks at the old item under its private name; empty when it may go,
    // else why not.
    using Check = std::function<QString(int folder, const QByteArray &hidden)>;
    // The same for the entry `name` of an open folder, with the new item
    // made by `make` and the old one looked at by `check` as well (either
    // may be empty). *written gets the new item as it stands under the name.
    static Outcome replaceEntry(int folder, const QByteArray &name, const ScannedIdentity &read, const Make &make, const Check &check,
        QString *why, ScannedIdentity *written = nullptr);

    // A Make for a regular file holding `bytes`, flushed to disk, made with
    // `mode` (less the umask) before it takes the old one's.
    static Make fileOf(const QByteArray &bytes, mode_t mode = 0600);

    // Every folder acts as one on a file system that cannot exchange two
    // names (vfat, some network file systems), for tests of that road.
    static void setExchangeUnsupported(bool unsupported);
};
