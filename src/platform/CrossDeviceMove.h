#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct stat;

// Moves and copies into another file system, where no rename can carry an
// item. The copy is made under a private name in the destination (written
// down in PrivateNames first, so a process killed halfway leaves nothing the
// next start does not take away) and gets the user's name only once it is
// complete and its source did not change: a truncated copy never carries the
// user's name. The source is looked at before and after the copy and again
// right before the copy is named (kind, device, inode, size, modification and change
// time, and whether something took its name meanwhile), a folder with every
// item below it (each file also checked on its descriptor once copied, and
// nothing added or gone since); any change takes the copy away and keeps the
// source. What changes after that last look stays where it is (see move).
class CrossDeviceMove
{
public:
    // The destination name for attempt 1, 2, ...; empty when there is none.
    using Names = std::function<QByteArray(int attempt)>;

    // What a move or copy tells when its source changed meanwhile.
    static QString changedWhileMoved();
    static QString changedWhileCopied();
    // What a move tells when its whole copy got its name but the original
    // could not go whole (a part the system would not remove).
    static QString notAllOfTheOriginalWent();

    // What an item's line says when the other disk did not keep all it
    // carried, in the console's English words; readNotKept gives its parts
    // back (nothing for any other text) for a page to say it in its language.
    struct NotKept
    {
        QString list; // the first few things not kept, as named
        qsizetype more = 0; // how many more were not named
    };
    static QString notKeptNote(const QStringList &notKept);
    static std::optional<NotKept> readNotKept(const QString &note);

    // Moves the entry `hidden` of fromDir (the item `name`, under its private
    // name there) into toDir under the first free name `names` gives; *given
    // gets it, and *why what the destination did not keep (attributes it
    // refused; empty when it kept all). The copy's disk is flushed in one
    // pass before the copy is named, and its name before the original goes;
    // nothing waits for either once Stop is pressed. The original is compared
    // with the copy right before the copy is named. A Stop or a failure
    // before the copy has its name takes the copy away (ECANCELED for a
    // Stop; after a Stop it goes once the answer was given, see
    // MoveLeftovers) and keeps the source, still hidden; *why says why and
    // *error holds an errno where the system refused (0 otherwise). Once the
    // copy has its name the item is in the Trash: a Stop is answered at once
    // and the rest of the original goes afterwards, written down so that a
    // start after a kill finishes it (PrivateNames::moving). What changed
    // since the compare stays under the item's name (see move's removal).
    static bool move(int fromDir, const QByteArray &hidden, const QByteArray &name, int toDir, const Names &names, QByteArray *given,
        QString *why, int *error);

    // What a move forces onto its disk: the whole file system of the copy,
    // or the folder holding its name.
    enum class Flushed { Disk, Folder };
    // Tests see each flush a move makes, on the thread that makes it, right
    // before (with a descriptor of the copy's folder); nullptr for none.
    using FlushHook = void (*)(int fd, Flushed what);
    static void setFlushHook(FlushHook hook);

    // Copies the regular file `from` of fromDir, while it is what `checked`
    // saw, into toDir the same way; the source stays.
    static bool copy(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const Names &names, QByteArray *given,
        QString *why, int *error);
};
