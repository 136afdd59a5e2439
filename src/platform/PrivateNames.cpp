#include "platform/PrivateNames.h"

#include <QHash>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/CopyCompare.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JournalLock.h"
#include "platform/JournalRecord.h"
#include "platform/LoadFolder.h"
#include "platform/LongPath.h"
#include "platform/MadeFile.h"
#include "platform/OutsideFile.h"
#include "platform/SystemReason.h"

namespace {

const QByteArray kPrefix = QByteArrayLiteral(".moravel-");
// A record holds three names and a folder path, each as hex.
constexpr qint64 kMaximumRecord = 64 * 1024;
// Beside the records: those that could not be read, and records still being
// written (never whole, so nothing was hidden under them).
const QByteArray kKeptFolder = QByteArrayLiteral("kept");
const QByteArray kRecordSuffix = QByteArrayLiteral(".record");
const QByteArray kNamedSuffix = QByteArrayLiteral(".named");
const QByteArray kWritingSuffix = QByteArrayLiteral(".writing");
// Beside a record that waits: what the notice last said of it.
const QByteArray kToldSuffix = QByteArrayLiteral(".told");

// Why this thread's last record() answered empty.
thread_local QString t_failure;

QString kindText(PrivateNames::Kind kind)
{
    return kind == PrivateNames::Kind::Hidden ? QStringLiteral("hidden") : QStringLiteral("copy");
}

QString systemWords(int error)
{
    return SystemReason::words(error);
}

QString shown(const QByteArray &path)
{
    return JournalRecord::shown(path);
}

using Record = JournalRecord;
using Type = JournalRecord::Type;
using Stamp = JournalRecord::Stamp;

int openJournal()
{
    const QByteArray journal = FileName::encode(PrivateNames::folder());
    if (::mkdir(journal.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::open(journal.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Writes `text` as the journal's entry `name`, whole or not at all, flushed
// with the folder: on disk before the name it records exists, so a power cut
// must not lose it either; `replacing` puts it over the entry of that name
// in one step. 0 when done, else an errno.
int writeEntry(const QByteArray &name, const QByteArray &text, bool replacing = false)
{
    const int journalFd = openJournal();
    if (journalFd < 0)
        return errno;
    const QByteArray writing = name + kWritingSuffix;
    const int fd = ::openat(journalFd, writing.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A few hundred bytes to a new regular file: one write or an error.
    bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && replacing && ::renameat(journalFd, writing.constData(), journalFd, name.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (ok && !replacing && !FileRemover::renameNoReplace(journalFd, writing, journalFd, name, &error))
        ok = false;
    if (ok && ::fsync(journalFd) != 0) {
        error = errno;
        // What it replaced is gone either way: it stays, true as it is.
        if (!replacing)
            ::unlinkat(journalFd, name.constData(), 0);
        ok = false;
    }
    if (!ok && fd >= 0)
        ::unlinkat(journalFd, writing.constData(), 0);
    ::close(journalFd);
    return ok ? 0 : (error ? error : EIO);
}

// The record's folder is the one it was written in: itself when the record
// knows it, else at least on the recorded disk.
bool isRecordedFolder(int folder, const Record &record)
{
    struct stat st;
    if (::fstat(folder, &st) != 0)
        return false;
    if (record.folderKnown)
        return quint64(st.st_dev) == record.folderDevice && quint64(st.st_ino) == record.folderInode;
    return record.device != 0 && quint64(st.st_dev) == record.device;
}

enum class Outcome {
    Settled, // nothing of it is left: the record goes
    PutBack, // a hidden item has its name again: the record goes
    Waits, // its item may still be under the private name: the record stays
};

void tell(PrivateNames::Recovery *recovery, const QString &line)
{
    ConsoleLog::log(line);
    recovery->lines.append(line);
}

// Where the recorded folder is now when it was renamed within its parent:
// the parent still holds a folder of the recorded identity under another
// name, and that folder the private name. Empty when the system cannot tell.
QByteArray renamedFolder(const Record &record)
{
    const qsizetype slash = record.folder.lastIndexOf('/');
    if (!record.folderKnown || slash < 0)
        return {};
    const QByteArray parentPath = record.folder.left(slash);
    const int parent = LongPath::openFolder(parentPath.isEmpty() ? QByteArray("/") : parentPath);
    if (parent < 0)
        return {};
    QByteArray found;
    for (const QByteArray &name : LongPath::names(parent)) {
        struct stat st;
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || quint64(st.st_dev) != record.folderDevice || quint64(st.st_ino) != record.folderInode)
            continue;
        const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0 && isRecordedFolder(folder, record) && ::fstatat(folder, record.hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            found = parentPath + '/' + name;
        if (folder >= 0)
            ::close(folder);
        break;
    }
    ::close(parent);
    return found;
}

// Whether `line` is news about a waiting record: not what an earlier start
// said of it. What is said now is kept beside the record (and goes with it).
bool isNews(const Record &record, const QString &line)
{
    const QByteArray name = record.hidden.mid(kPrefix.size()) + kToldSuffix;
    const QByteArray told = FileName::encode(PrivateNames::folder()) + '/' + name;
    const QByteArray text = line.toUtf8() + '\n';
    const OutsideFile::Result before = OutsideFile::read(FileName::decode(told), kMaximumRecord, OutsideFile::NoLinks);
    if (before.ok && before.bytes == text)
        return false;
    // Only what a later notice says depends on it: a failure is logged, not fatal.
    ::unlink(told.constData());
    if (const int error = writeEntry(name, text))
        ConsoleLog::log(QStringLiteral("Cannot write down what was said of %1: %2").arg(record.itemPath(), systemWords(error)));
    return true;
}

// A waiting record is said in the console log at every start, and in the
// notice only the first time or when something about it changed.
Outcome waits(const Record &record, const QString &why, PrivateNames::Recovery *recovery)
{
    const QByteArray renamed = renamedFolder(record);
    const QString where = renamed.isEmpty() ? record.hiddenPath() : shown(renamed + '/' + record.hidden);
    // A rewrite's private name may hold the user's file.
    const bool usersItem = record.type != Type::Copy;
    const QString line = usersItem
        ? QStringLiteral("%1 waits as %2 until a later start (%3)").arg(record.itemPath(), where, why)
        : QStringLiteral("A half-made copy of %1 waits as %2 until a later start (%3)").arg(record.itemPath(), where, why);
    ConsoleLog::log(line);
    if (!isNews(record, line))
        return Outcome::Waits;
    recovery->lines.append(line);
    if (usersItem) {
        recovery->waiting.append({record.itemPath(), shown(record.hidden)});
        if (!renamed.isEmpty())
            recovery->renamed.append({record.itemPath(), where});
    }
    return Outcome::Waits;
}

bool isMade(const struct stat &st, const Record &record)
{
    return quint64(st.st_dev) == record.made.device && quint64(st.st_ino) == record.made.inode;
}

// The entry of the open folder, open to have its bytes compared; -1 when not.
int openEntry(int folder, const QByteArray &entry, const MadeFile &made)
{
    int fd = ::openat(folder, entry.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    // A link (an alias's new version) has no bytes to compare: the entry itself will do.
    if (fd < 0 && errno == ELOOP)
        fd = ::openat(folder, entry.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !made.isSameFile(st))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How Moravel's new file under `entry` stands to the file as made; Unknown
// when it cannot be opened to be compared.
MadeFile::State madeState(int folder, const QByteArray &entry, const MadeFile &made)
{
    const int fd = openEntry(folder, entry, made);
    struct stat st;
    const MadeFile::State state = fd >= 0 && ::fstat(fd, &st) == 0 ? made.stateOf(fd, st) : MadeFile::State::Unknown;
    if (fd >= 0)
        ::close(fd);
    return state;
}

// Moravel's new file under `entry` goes, only while it is provably as made;
// one a program linked elsewhere too loses only this name.
MadeFile::Removal dropMade(int folder, const QByteArray &entry, const MadeFile &made)
{
    const int fd = openEntry(folder, entry, made);
    if (fd < 0)
        return MadeFile::Removal::Kept;
    const MadeFile::Removal removal = made.removeFrom(folder, entry, fd, true);
    ::close(fd);
    return removal;
}

bool exchange(int folder, const QByteArray &a, const QByteArray &b)
{
    return ::renameat2(folder, a.constData(), folder, b.constData(), RENAME_EXCHANGE) == 0;
}

Outcome dropped(const Record &record, const QByteArray &given, PrivateNames::Recovery *recovery);

// Moravel's new file went from its private name: where it still has a name
// (a link a program made), the start says so, and where in its folder.
void tellLinked(int folder, const Record &record, PrivateNames::Recovery *recovery)
{
    QString where;
    for (const QByteArray &entry : LongPath::names(folder)) {
        struct stat st;
        if (::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && isMade(st, record))
            where = shown(record.folder + '/' + entry);
    }
    tell(recovery,
        QStringLiteral("The new version of %1 Moravel had begun also had a name another program gave it, so it stays as %2")
            .arg(record.itemPath(), where.isEmpty() ? QStringLiteral("that name") : where));
    recovery->newVersionsLinked.append({record.itemPath(), where});
}

// Moravel's new file under the private name, as made, goes; where a
// program had linked it, only that name goes, and the start says where the
// other is. Then the file as it was has the name `given`.
Outcome dropAsMade(int folder, const Record &record, const MadeFile &made, MadeFile::State state, const QByteArray &given,
    PrivateNames::Recovery *recovery, MadeFile::Removal *removal)
{
    *removal = dropMade(folder, record.hidden, made);
    if (*removal != MadeFile::Removal::Removed)
        return Outcome::Waits;
    const Outcome outcome = dropped(record, given, recovery);
    if (state == MadeFile::State::Linked)
        tellLinked(folder, record, recovery);
    return outcome;
}

// Moravel's new file under the private name, not provably as made, gets a
// name in sight: the file's own when it is free, else its first free kept
// form, never over anything.
Outcome keepMade(int folder, const Record &record, PrivateNames::Recovery *recovery)
{
    QByteArray given;
    if (!PrivateNames::keepBeside(folder, record.hidden, record.original, &given))
        return waits(record, QStringLiteral("it could not get a name"), recovery);
    const QString now = shown(record.folder + '/' + given);
    tell(recovery,
        QStringLiteral("The new version of %1 Moravel had begun before a clean was cut short may hold a program's save, so it stays, as %2")
            .arg(record.itemPath(), now));
    recovery->newVersionsKept.append({record.itemPath(), now});
    return Outcome::Settled;
}

// A rewrite cut short: its private name holds Moravel's new file (before
// the exchange, or after an undo's first exchange) or what came out of the
// name (the user's file, or a program's save made at the instant of an
// exchange). Nothing but Moravel's new file provably as made (MadeFile) is
// ever taken away, and the newest save has the name: a save a program made
// into the new file while it had the name takes it back from the user's
// file, which then gets its first free "name 2" form. The user's file
// always stays: under its name, taken back from the new file as made, else
// as "name 2". A new file that cannot be told from a save stays in sight.
Outcome recoverRewrite(int folder, const Record &record, const struct stat &st, PrivateNames::Recovery *recovery)
{
    const auto newStays = [&] {
        tell(recovery,
            QStringLiteral("The new version of %1 Moravel had begun stays as %2 until a later start")
                .arg(record.itemPath(), record.hiddenPath()));
        return Outcome::Waits;
    };
    MadeFile made = record.madeFile();
    const auto asMade = [](MadeFile::State state) { return state == MadeFile::State::Unchanged || state == MadeFile::State::Linked; };
    struct stat named;
    const bool nameHeld = ::fstatat(folder, record.original.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    const bool nameIsOriginal = nameHeld && quint64(named.st_dev) == record.device && quint64(named.st_ino) == record.inode;
    if (made.isSameFile(st)) {
        MadeFile::State state = madeState(folder, record.hidden, made);
        if (asMade(state)) {
            MadeFile::Removal removal;
            const Outcome outcome = dropAsMade(folder, record, made, state, record.original, recovery, &removal);
            if (removal == MadeFile::Removal::Removed)
                return outcome;
            if (removal == MadeFile::Removal::Stuck)
                return newStays();
            state = MadeFile::State::Written;
        }
        // A save made into it under the name, taken out by an undo cut short.
        if (state == MadeFile::State::Written && nameIsOriginal && exchange(folder, record.hidden, record.original)) {
            QByteArray given;
            if (!PrivateNames::keepBeside(folder, record.hidden, record.original, &given))
                return waits(record, QStringLiteral("it could not get its name back"), recovery);
            return dropped(record, given, recovery);
        }
        const Outcome kept = keepMade(folder, record, recovery);
        return kept == Outcome::Settled && nameIsOriginal ? dropped(record, record.original, recovery) : kept;
    }
    const bool original = quint64(st.st_dev) == record.device && quint64(st.st_ino) == record.inode;
    if (!original)
        ConsoleLog::log(QStringLiteral("What Moravel left as %1 is not the file it recorded; it gets the name back all the same")
                            .arg(record.hiddenPath()));
    if (nameHeld && made.isSameFile(named)) {
        // The new file under the name: the file under the private name takes
        // the name back unless a program wrote into the new file there.
        const MadeFile::State state = madeState(folder, record.original, made);
        if (state != MadeFile::State::Written && exchange(folder, record.hidden, record.original)) {
            if (state == MadeFile::State::Unknown) {
                const Outcome kept = keepMade(folder, record, recovery);
                return kept == Outcome::Settled ? dropped(record, record.original, recovery) : kept;
            }
            // That exchange moved the new file's change time.
            struct stat swapped;
            if (::fstatat(folder, record.hidden.constData(), &swapped, AT_SYMLINK_NOFOLLOW) == 0 && made.isSameFile(swapped))
                made.exchanged(swapped);
            MadeFile::Removal removal;
            const Outcome outcome = dropAsMade(folder, record, made, state, record.original, recovery, &removal);
            if (removal == MadeFile::Removal::Removed)
                return outcome;
            if (removal == MadeFile::Removal::Stuck)
                return newStays();
            // Written into at that instant: the save goes back under the name.
            exchange(folder, record.hidden, record.original);
        }
    } else if (nameIsOriginal && !original) {
        // A program's save an exchange took out of the name is newer than
        // the user's file there: it gets the name back.
        exchange(folder, record.hidden, record.original);
    }
    QByteArray given;
    if (!PrivateNames::keepBeside(folder, record.hidden, record.original, &given))
        return waits(record, QStringLiteral("it could not get its name back"), recovery);
    return dropped(record, given, recovery);
}

// A rewrite without an exchange cut short once the old file was checked and
// hidden: when the new file holds the name, the rewrite is finished and the
// old file goes, only while it is as it was checked. Otherwise (the new file
// never took the name, or the old one changed) the old file gets its name
// back, or its first free "name 2" form.
Outcome recoverReplaced(int folder, const Record &record, const struct stat &st, PrivateNames::Recovery *recovery)
{
    struct stat named;
    const bool newNamed = ::fstatat(folder, record.original.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && isMade(named, record);
    if (newNamed && JournalRecord::isAsStamped(st, record.old)) {
        const bool gone = FileRemover::removeEntry(folder, record.hidden, [&record](const QByteArray &relative, const struct stat &now) {
            return !relative.isEmpty() || JournalRecord::isAsStamped(now, record.old);
        });
        if (!gone)
            return waits(record, QStringLiteral("its old version could not be taken away"), recovery);
        tell(recovery,
            QStringLiteral("Finished the rewrite of %1, which a clean cut short had left; its old version went").arg(record.itemPath()));
        recovery->rewritesFinished.append(record.itemPath());
        return Outcome::Settled;
    }
    QByteArray given;
    if (!PrivateNames::keepBeside(folder, record.hidden, record.original, &given))
        return waits(record, QStringLiteral("it could not get its name back"), recovery);
    return dropped(record, given, recovery);
}

// A rewrite cut short was dropped: the file as it was has the name `given`.
Outcome dropped(const Record &record, const QByteArray &given, PrivateNames::Recovery *recovery)
{
    const QString now = shown(record.folder + '/' + given);
    tell(recovery,
        given == record.original
            ? QStringLiteral("Dropped the unfinished rewrite of %1, which a clean cut short had left; the file is as it was")
                  .arg(record.itemPath())
            : QStringLiteral(
                "Dropped the unfinished rewrite of %1, which a clean cut short had left; the file as it was is now %2 (its name "
                "was taken)")
                  .arg(record.itemPath(), now));
    recovery->rewritesDropped.append({record.itemPath(), now});
    return Outcome::Settled;
}

// What was said of records that are gone goes too.
void forgetTold(int journalFd)
{
    for (const QByteArray &name : LongPath::names(journalFd)) {
        struct stat st;
        if (name.endsWith(kToldSuffix)
            && ::fstatat(journalFd, (name.chopped(kToldSuffix.size()) + kRecordSuffix).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            && errno == ENOENT)
            ::unlinkat(journalFd, name.constData(), 0);
    }
}

// A hidden item gets its name back, or its first free "name 2" form.
Outcome putBack(int folder, const Record &record, const struct stat &st, PrivateNames::Recovery *recovery, QByteArray *given)
{
    if (quint64(st.st_dev) != record.device || quint64(st.st_ino) != record.inode)
        ConsoleLog::log(QStringLiteral("What Moravel left as %1 is not the item it recorded; it gets the name back all the same")
                            .arg(record.hiddenPath()));
    if (!PrivateNames::giveNameBack(folder, record.hidden, record.original, given))
        return waits(record, QStringLiteral("it could not get its name back"), recovery);
    if (*given != record.original && LoadFolder::loadsByEnding(record.folder)) {
        // A program saved it again meanwhile: its save is the one the folder loads.
        const QString now = shown(record.folder + '/' + *given);
        tell(recovery,
            QStringLiteral("Put back %1 as %2, a name its folder does not load: a program saved under its name while a clean cut short "
                           "had it under a private name")
                .arg(record.itemPath(), now));
        recovery->rewritesDropped.append({record.itemPath(), now});
        return Outcome::PutBack;
    }
    tell(recovery,
        *given == record.original
            ? QStringLiteral("Put back %1, which a clean cut short had left under a private name").arg(record.itemPath())
            : QStringLiteral("Put back %1 as %2 (its name was taken), which a clean cut short had left under a private name")
                  .arg(record.itemPath(), shown(*given)));
    return Outcome::PutBack;
}

// The name of a moved original's copy in its open folder: the name it was to
// get first, else whichever holds the copy; empty when none does. On its
// recorded device the copy is its inode (and its birth time where both are
// known); on a disk that came back under another device number, its inode
// and its mark.
QByteArray namedCopy(int copyFolder, const Record &record, bool sameDevice)
{
    const auto isCopy = [&](const QByteArray &name) {
        struct stat st;
        if (::fstatat(copyFolder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || quint64(st.st_ino) != record.copyInode)
            return false;
        if (!sameDevice)
            return record.copyMark.isTheCopy(copyFolder, name, record.copyInode);
        return quint64(st.st_dev) == record.copyDevice && !record.copyMark.bornOtherwise(copyFolder, name);
    };
    if (!record.copyName.isEmpty() && isCopy(record.copyName))
        return record.copyName;
    for (const QByteArray &name : LongPath::names(copyFolder)) {
        if (isCopy(name))
            return name;
    }
    return {};
}

// A moved original whose copy's disk came back under another device number
// and cannot be told by its mark (a record of an older version, a file
// system without ids or birth times): part of the original may be gone and
// the copy whole, so the original keeps its private name, never the item's,
// and the start says where both are.
Outcome keptInBothPlaces(const Record &record, int copyFolder, PrivateNames::Recovery *recovery)
{
    struct stat st;
    const QString copyPath = ::fstatat(copyFolder, record.copyName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        ? shown(record.copyFolder + '/' + record.copyName)
        : shown(record.copyFolder);
    const QString line = QStringLiteral("%1 stays as %2 until a later start: its move to the Trash was cut short, and the Trash's disk "
                                        "is not numbered as it was (mounted again, or another disk), so Moravel cannot tell whether %3 "
                                        "holds its whole copy")
                             .arg(record.itemPath(), record.hiddenPath(), copyPath);
    ConsoleLog::log(line);
    if (isNews(record, line)) {
        recovery->lines.append(line);
        recovery->inBothPlaces.append({record.hiddenPath(), copyPath});
    }
    return Outcome::Waits;
}

// A move across disks cut short once its original was found as copied.
// Once its whole copy has its name, the move is finished: the rest of the
// original goes but for the files that differ from their copy (changed
// since, CopyCompare), which stay under the item's name; part of it never
// gets the name back beside its whole copy. While the copy still has its
// private name (which its own record takes away), the original, still
// whole, gets its name back.
Outcome recoverMoved(int folder, const Record &record, const struct stat &st, PrivateNames::Recovery *recovery, QByteArray *given)
{
    const int copyFolder = LongPath::openFolder(record.copyFolder);
    if (copyFolder < 0) {
        const int error = errno;
        return waits(record,
            QStringLiteral("the folder of its copy %1 cannot be reached now: %2").arg(shown(record.copyFolder), systemWords(error)),
            recovery);
    }
    struct stat unnamed;
    if (::fstatat(copyFolder, record.copyHidden.constData(), &unnamed, AT_SYMLINK_NOFOLLOW) == 0) {
        ::close(copyFolder);
        return putBack(folder, record, st, recovery, given);
    }
    struct stat copyFolderStat;
    const bool sameDevice = ::fstat(copyFolder, &copyFolderStat) == 0 && quint64(copyFolderStat.st_dev) == record.copyDevice;
    const QByteArray copyName = namedCopy(copyFolder, record, sameDevice);
    if (copyName.isEmpty()) {
        // Provably not on its disk (taken out of the Trash): the original is all there is.
        const bool told = sameDevice || (record.copyMark.isKnown() && record.copyMark.isOnItsDisk(copyFolder));
        const Outcome outcome = told ? putBack(folder, record, st, recovery, given) : keptInBothPlaces(record, copyFolder, recovery);
        ::close(copyFolder);
        return outcome;
    }
    const QString copyPath = shown(record.copyFolder + '/' + copyName);
    const CopyCompare asInCopy(copyFolder, copyName, record.comparedFrom);
    // Folders go only once empty, so one holding a changed file stays.
    const bool gone = FileRemover::removeEntry(folder, record.hidden,
        [&](const QByteArray &relative, const struct stat &now) { return asInCopy.holds(folder, record.hidden, relative, now); });
    ::close(copyFolder);
    if (gone) {
        tell(recovery,
            QStringLiteral("Finished moving %1 to the Trash, which a clean cut short had left half done; it is in the Trash as %2")
                .arg(record.itemPath(), copyPath));
        recovery->movesFinished.append({record.itemPath(), copyPath});
        return Outcome::Settled;
    }
    if (!PrivateNames::giveNameBack(folder, record.hidden, record.original, given))
        return waits(record, QStringLiteral("what changed in it since it was copied could not get its name back"), recovery);
    const QString kept = shown(record.folder + '/' + *given);
    tell(recovery,
        QStringLiteral("Finished moving %1 to the Trash, which a clean cut short had left half done; it is in the Trash as %2, and the "
                       "files changed since it was copied stay in %3")
            .arg(record.itemPath(), copyPath, kept));
    recovery->movesFinished.append({record.itemPath(), copyPath});
    recovery->changesKept.append(kept);
    return Outcome::Settled;
}

// Puts one recorded item right when its folder can be reached and is the
// recorded one; otherwise the record waits for a later start.
Outcome recoverOne(const Record &record, PrivateNames::Recovery *recovery, QByteArray *given)
{
    // Never through a link, at any level: a folder replaced by one leads elsewhere.
    const int folder = LongPath::openFolder(record.folder);
    if (folder < 0) {
        const int error = errno;
        return waits(
            record, QStringLiteral("its folder %1 cannot be reached now: %2").arg(shown(record.folder), systemWords(error)), recovery);
    }
    struct stat st;
    if (::fstatat(folder, record.hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        // Its act ended, or it was never made: provably nothing to put right,
        // but only in the very folder it was recorded in.
        const bool gone = error == ENOENT && isRecordedFolder(folder, record);
        ::close(folder);
        if (gone)
            return Outcome::Settled;
        return waits(record,
            error == ENOENT ? QStringLiteral("%1 is not the folder it was in; its disk may not be mounted").arg(shown(record.folder))
                            : systemWords(error),
            recovery);
    }
    Outcome outcome = Outcome::Settled;
    if (record.type == Type::Hidden) {
        outcome = putBack(folder, record, st, recovery, given);
    } else if (record.type == Type::Moved) {
        outcome = recoverMoved(folder, record, st, recovery, given);
    } else if (record.type == Type::Rewrite) {
        outcome = recoverRewrite(folder, record, st, recovery);
    } else if (record.type == Type::Replaced) {
        outcome = recoverReplaced(folder, record, st, recovery);
    } else {
        // A copy is never the only one: the item it was made from is still
        // where it was (or put back by its own record). Moravel's own half
        // work goes whole even when a quit signal comes meanwhile.
        QString why;
        if (FileRemover::removeOwnEntry(folder, record.hidden, &why))
            tell(recovery, QStringLiteral("Took away a half-made copy of %1").arg(record.itemPath()));
        else
            outcome = waits(record, why.isEmpty() ? QStringLiteral("it could not be taken away") : why, recovery);
    }
    ::close(folder);
    return outcome;
}

// A named copy of an item just put back: still there, the item is in both places.
void tellBothPlaces(const Record &item, const QByteArray &given, const Record &copy, PrivateNames::Recovery *recovery)
{
    const int folder = LongPath::openFolder(copy.folder);
    struct stat st;
    const bool there = folder >= 0 && ::fstatat(folder, copy.original.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && quint64(st.st_dev) == copy.device && quint64(st.st_ino) == copy.inode;
    if (folder >= 0)
        ::close(folder);
    if (!there)
        return;
    const QString itemPath = shown(item.folder + '/' + given);
    tell(recovery,
        QStringLiteral("%1 is in both places: a move cut short had already given its whole copy the name %2")
            .arg(itemPath, copy.itemPath()));
    recovery->inBothPlaces.append({itemPath, copy.itemPath()});
}

// A record that cannot be read goes into the "kept" folder, never away: it
// may be all that tells where an item is.
void keepAside(int journalFd, const QByteArray &name, PrivateNames::Recovery *recovery)
{
    const QByteArray journal = FileName::encode(PrivateNames::folder());
    if (::mkdirat(journalFd, kKeptFolder.constData(), 0700) != 0 && errno != EEXIST) {
        ConsoleLog::log(QStringLiteral("The record %1 cannot be read; it stays where it is").arg(shown(journal + '/' + name)));
        return;
    }
    const int kept = ::openat(journalFd, kKeptFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QByteArray given;
    int error = kept < 0 ? errno : EEXIST;
    for (int attempt = 1; kept >= 0 && given.isEmpty() && attempt < 100 && error == EEXIST; ++attempt) {
        const QByteArray candidate = attempt == 1 ? name : name + '-' + QByteArray::number(attempt);
        if (FileRemover::renameNoReplace(journalFd, name, kept, candidate, &error))
            given = candidate;
    }
    if (kept >= 0) {
        if (!given.isEmpty())
            ::fsync(kept);
        ::close(kept);
    }
    if (given.isEmpty()) {
        ConsoleLog::log(
            QStringLiteral("The record %1 cannot be read; it stays where it is: %2").arg(shown(journal + '/' + name), systemWords(error)));
        return;
    }
    const QString path = shown(journal + '/' + kKeptFolder + '/' + given);
    tell(recovery, QStringLiteral("The record %1 cannot be read; it is kept as %2").arg(shown(journal + '/' + name), path));
    recovery->keptAside.append(path);
}

// Writes the record of a rewrite of `original` in the open folder over the
// record of `privateName`, in one step: `type`, the usual lines, then `tail`.
bool writeRewrite(const char *type, int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &originalFile,
    const QByteArray &tail)
{
    const QByteArray where = LongPath::pathOf(folder);
    struct stat folderStat;
    int error = where.isEmpty() || ::fstat(folder, &folderStat) != 0 ? EBADF : 0;
    if (error == 0 && JournalLock::hold()) {
        const QByteArray text = QByteArray(type) + '\n' + JournalRecord::identityLine(originalFile) + '\n' + where.toHex() + '\n'
            + original.toHex() + '\n' + privateName.toHex() + '\n' + JournalRecord::identityLine(folderStat) + '\n' + tail;
        error = writeEntry(privateName.mid(kPrefix.size()) + kRecordSuffix, text, true);
    } else if (error == 0) {
        error = EAGAIN;
    }
    if (error != 0)
        JournalLock::tellRefusal(error);
    return error == 0;
}

struct Entry
{
    QByteArray name;
    Record record;
};

} // namespace

QByteArray PrivateNames::make()
{
    return kPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

bool PrivateNames::isPrivate(const QByteArray &name)
{
    return name.startsWith(kPrefix) && name.size() > kPrefix.size();
}

QString PrivateNames::folder()
{
    return AppPaths::dataPath() + QStringLiteral("/private-names");
}

QByteArray PrivateNames::record(Kind kind, int folder, const QByteArray &original, const QByteArray &privateName)
{
    // Only the journal's owner hides anything: another Moravel may be
    // putting back what it finds there.
    const JournalLock::Status journal = JournalLock::look();
    if (journal.state != JournalLock::State::Held) {
        t_failure = JournalLock::reason(journal.error);
        return {};
    }
    const QByteArray where = LongPath::pathOf(folder);
    struct stat st;
    struct stat folderStat;
    quint64 device = 0;
    quint64 inode = 0;
    if (kind == Kind::Hidden && ::fstatat(folder, original.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        device = quint64(st.st_dev);
        inode = quint64(st.st_ino);
    } else if (kind == Kind::Copy && ::fstat(folder, &st) == 0) {
        device = quint64(st.st_dev);
    }
    int error = where.isEmpty() || ::fstat(folder, &folderStat) != 0 ? EBADF : 0;
    const QByteArray name = privateName.mid(kPrefix.size()) + kRecordSuffix;
    if (error == 0) {
        const QByteArray text = kindText(kind).toLatin1() + '\n' + QByteArray::number(device) + ' ' + QByteArray::number(inode) + '\n'
            + where.toHex() + '\n' + original.toHex() + '\n' + privateName.toHex() + '\n' + JournalRecord::identityLine(folderStat) + '\n';
        error = writeEntry(name, text);
    }
    if (error != 0) {
        JournalLock::tellRefusal(error);
        t_failure = JournalLock::reason(error);
        return {};
    }
    JournalLock::refusalEnded();
    return FileName::encode(PrivateNames::folder()) + '/' + name;
}

QString PrivateNames::recordFailure()
{
    return t_failure;
}

void PrivateNames::forget(const QByteArray &record)
{
    if (record.isEmpty())
        return;
    if (::unlink(record.constData()) != 0 && errno != ENOENT)
        ConsoleLog::log(QStringLiteral("Cannot forget the record %1").arg(shown(record)));
    // A named copy written down beside a hidden item goes with the item's record.
    if (record.endsWith(kRecordSuffix)) {
        const QByteArray named = record.chopped(kRecordSuffix.size()) + kNamedSuffix;
        if (::unlink(named.constData()) != 0 && errno != ENOENT)
            ConsoleLog::log(QStringLiteral("Cannot forget the record %1").arg(shown(named)));
    }
}

QByteArray PrivateNames::moving(int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &item,
    int copyFolder, const QByteArray &copyHidden, const QByteArray &copyName, const struct stat &copy, const timespec &comparedFrom)
{
    const JournalLock::Status journal = JournalLock::look();
    if (journal.state != JournalLock::State::Held) {
        t_failure = JournalLock::reason(journal.error);
        return {};
    }
    const QByteArray where = LongPath::pathOf(folder);
    const QByteArray copyWhere = LongPath::pathOf(copyFolder);
    struct stat folderStat;
    int error = where.isEmpty() || copyWhere.isEmpty() || ::fstat(folder, &folderStat) != 0 ? EBADF : 0;
    const QByteArray name = privateName.mid(kPrefix.size()) + kRecordSuffix;
    if (error == 0) {
        const QByteArray text = QByteArrayLiteral("moved\n") + JournalRecord::identityLine(item) + '\n' + where.toHex() + '\n'
            + original.toHex() + '\n' + privateName.toHex() + '\n' + JournalRecord::identityLine(folderStat) + '\n' + copyWhere.toHex()
            + '\n' + copyHidden.toHex() + '\n' + copyName.toHex() + '\n' + JournalRecord::identityLine(copy) + '\n'
            + CopyMark::of(copyFolder, copyHidden).line() + '\n' + JournalRecord::instantLine(comparedFrom) + '\n';
        error = writeEntry(name, text);
    }
    if (error != 0) {
        JournalLock::tellRefusal(error);
        t_failure = JournalLock::reason(error);
        return {};
    }
    return FileName::encode(PrivateNames::folder()) + '/' + name;
}

bool PrivateNames::rewriting(
    int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &originalFile, const MadeFile &newFile)
{
    return writeRewrite("rewrite", folder, original, privateName, originalFile,
        JournalRecord::madeLine(newFile.asMade()) + '\n' + newFile.digest().toHex() + '\n' + newFile.attributesLine() + '\n');
}

bool PrivateNames::replacing(
    int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &originalFile, const struct stat &newFile)
{
    return writeRewrite("replaced", folder, original, privateName, originalFile,
        JournalRecord::madeLine(newFile) + '\n' + JournalRecord::madeLine(originalFile) + '\n');
}

namespace {

// The entry `hidden` of the open folder takes `name`, or the first free
// form of it (`form` of 2, 3, ...); never replaces anything.
bool takeFreeName(
    int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given, const std::function<QByteArray(int)> &form)
{
    // A clash only costs one more try; stop somewhere all the same.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QByteArray candidate = attempt == 1 ? name : form(attempt);
        int error = 0;
        if (FileRemover::renameNoReplace(folder, hidden, folder, candidate, &error)) {
            if (given)
                *given = candidate;
            return true;
        }
        if (error != EEXIST && error != ENOTEMPTY)
            return false;
    }
    return false;
}

// After the whole name, so the kept file no longer ends as files of its kind do.
QByteArray keptForm(const QByteArray &name, int attempt)
{
    return name + ' ' + QByteArray::number(attempt);
}

} // namespace

bool PrivateNames::giveNameBack(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given)
{
    const QString text = FileName::decode(name);
    // Looked at only once the name is taken.
    std::optional<bool> loads;
    return takeFreeName(folder, hidden, name, given, [&](int attempt) {
        if (!loads)
            loads = LoadFolder::loadsByEnding(folder);
        return *loads ? keptForm(name, attempt) : FileName::encode(FileRemover::trashName(text, attempt));
    });
}

bool PrivateNames::keepBeside(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given)
{
    return takeFreeName(folder, hidden, name, given, [&name](int attempt) { return keptForm(name, attempt); });
}

PrivateNames::Recovery PrivateNames::recoverAll()
{
    Recovery recovery;
    // Another Moravel may be cleaning what these records name right now.
    if (!JournalLock::hold()) {
        recovery.ownedElsewhere = true;
        return recovery;
    }
    const QByteArray journal = FileName::encode(folder());
    const int journalFd = ::open(journal.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (journalFd < 0)
        return recovery;
    std::vector<Entry> records;
    // Named copies by their hidden source's private name.
    QHash<QByteArray, Entry> named;
    for (const QByteArray &name : LongPath::names(journalFd)) {
        if (name == kKeptFolder || name.endsWith(kToldSuffix))
            continue;
        if (name.endsWith(kWritingSuffix)) {
            // Never whole, so never followed by a rename: nothing is under its name.
            ConsoleLog::log(QStringLiteral("Removed the unfinished record %1").arg(shown(journal + '/' + name)));
            ::unlinkat(journalFd, name.constData(), 0);
            continue;
        }
        const OutsideFile::Result file = OutsideFile::read(FileName::decode(journal + '/' + name), kMaximumRecord, OutsideFile::NoLinks);
        Entry entry{name, Record()};
        // Each entry is named after the private name it holds: a record cut
        // short or garbled is told by that too.
        if (!file.ok || !JournalRecord::parse(file.bytes, &entry.record)
            || name != entry.record.hidden.mid(kPrefix.size()) + (entry.record.type == Type::Named ? kNamedSuffix : kRecordSuffix)) {
            keepAside(journalFd, name, &recovery);
            continue;
        }
        if (entry.record.type == Type::Named)
            named.insert(entry.record.hidden, entry);
        else
            records.push_back(entry);
    }
    for (const Entry &entry : records) {
        QByteArray given;
        const Outcome outcome = recoverOne(entry.record, &recovery, &given);
        const auto copy = entry.record.type == Type::Hidden ? named.constFind(entry.record.hidden) : named.constEnd();
        if (copy != named.constEnd() && outcome == Outcome::PutBack)
            tellBothPlaces(entry.record, given, copy->record, &recovery);
        if (outcome == Outcome::Waits) {
            // The copy's note waits with its item.
            if (copy != named.constEnd())
                named.erase(copy);
            continue;
        }
        ::unlinkat(journalFd, entry.name.constData(), 0);
    }
    // What is left names no hidden item any more.
    for (const Entry &entry : std::as_const(named))
        ::unlinkat(journalFd, entry.name.constData(), 0);
    forgetTold(journalFd);
    ::close(journalFd);
    return recovery;
}

QStringList PrivateNames::recover()
{
    return recoverAll().lines;
}
