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
// right before it goes (kind, device, inode, size, modification and change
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
    // could not go whole (a Stop, or a part the system would not remove).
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
    // refused; empty when it kept all). Each file and folder of the copy is
    // forced onto its disk before it is named, and its name before the
    // source goes; nothing else on that disk is waited for. A Stop before the
    // source begins to go takes the copy away (ECANCELED); once it begins,
    // the source goes to the end. Otherwise the source stays as it was,
    // still hidden, *why says why and *error holds an errno where the system
    // refused (0 otherwise).
    static bool move(int fromDir, const QByteArray &hidden, const QByteArray &name, int toDir, const Names &names, QByteArray *given,
        QString *why, int *error);

    // Tests see each file and folder a move forces onto its disk, right
    // before; nullptr for none.
    using FlushHook = void (*)(int fd);
    static void setFlushHook(FlushHook hook);

    // Copies the regular file `from` of fromDir, while it is what `checked`
    // saw, into toDir the same way; the source stays.
    static bool copy(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const Names &names, QByteArray *given,
        QString *why, int *error);
};
