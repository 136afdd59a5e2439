#include "platform/CrossDeviceMove.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/TreeCopy.h"

namespace {

// Writers leave their mark in the size, the times or the inode; a rename or
// a change of mode moves the change time, which no program can set back.
bool sameVersion(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec
        && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The source as it was at `before`, and (for a hidden item) its own name
// still free: a program saving a new version under that name meanwhile
// counts as a change.
bool unchanged(int fromDir, const QByteArray &from, const struct stat &before, const QByteArray &name)
{
    struct stat now;
    if (::fstatat(fromDir, from.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameVersion(before, now))
        return false;
    return name.isEmpty() || (::fstatat(fromDir, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT);
}

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Copies `from` into toDir under a private name, then gives it the first
// free name once the source is still what `before` saw. *copy gets the
// copy's inode.
bool copyThenName(int fromDir, const QByteArray &from, const struct stat &before, const QByteArray &name, int toDir,
    const CrossDeviceMove::Names &names, const QString &changed, QByteArray *given, ino_t *copy, QString *why, int *error)
{
    *error = 0;
    const QByteArray hidden = PrivateNames::make();
    const QByteArray record = PrivateNames::record(PrivateNames::Kind::Copy, toDir, names(1), hidden);
    if (record.isEmpty()) {
        *why = QStringLiteral("its copy could not be written down");
        return false;
    }
    const auto fail = [&](const QString &reason) {
        FileRemover::removeEntry(toDir, hidden);
        PrivateNames::forget(record);
        *why = reason;
        return false;
    };
    int copyError = 0;
    if (S_ISREG(before.st_mode)) {
        if (!TreeCopy::copyFile(fromDir, from, before, toDir, hidden, &copyError)) {
            *error = copyError;
            return fail(copyError == ECANCELED ? QStringLiteral("it was stopped") : systemWords(copyError));
        }
    } else if (TreeCopy::copy(fromDir, from, toDir, hidden) != TreeCopy::Outcome::Copied) {
        *error = FileRemover::stopRequested() ? ECANCELED : EIO;
        return fail(FileRemover::stopRequested() ? QStringLiteral("it was stopped") : QStringLiteral("it could not be copied"));
    }
    RemovalStep::reached(RemovalStep::Step::Copied);
    struct stat made;
    if (!unchanged(fromDir, from, before, name))
        return fail(changed);
    if (::fstatat(toDir, hidden.constData(), &made, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(systemWords(errno));
    *copy = made.st_ino;
    for (int attempt = 1;; ++attempt) {
        const QByteArray candidate = names(attempt);
        if (candidate.isEmpty()) {
            *error = EEXIST;
            return fail(QStringLiteral("no free name was left for it"));
        }
        if (FileRemover::renameNoReplace(toDir, hidden, toDir, candidate, &copyError)) {
            *given = candidate;
            break;
        }
        if (copyError != EEXIST && copyError != ENOTEMPTY) {
            *error = copyError;
            return fail(systemWords(copyError));
        }
    }
    // While the hidden source is still there, a start after a kill tells the item is in both places.
    PrivateNames::named(record, toDir, *given, from);
    RemovalStep::reached(RemovalStep::Step::Named);
    return true;
}

// Takes the named copy away again, only while it is the one made.
void takeBack(int toDir, const QByteArray &given, ino_t copy)
{
    struct stat st;
    if (::fstatat(toDir, given.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == copy)
        FileRemover::removeEntry(toDir, given);
}

} // namespace

QString CrossDeviceMove::changedWhileMoved()
{
    return QStringLiteral("changed while it was moved");
}

QString CrossDeviceMove::changedWhileCopied()
{
    return QStringLiteral("changed while it was copied");
}

bool CrossDeviceMove::move(int fromDir, const QByteArray &hidden, const QByteArray &name, int toDir, const Names &names, QByteArray *given,
    QString *why, int *error)
{
    *error = 0;
    struct stat before;
    if (::fstatat(fromDir, hidden.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        *why = systemWords(*error);
        return false;
    }
    ino_t copy = 0;
    if (!copyThenName(fromDir, hidden, before, name, toDir, names, changedWhileMoved(), given, &copy, why, error))
        return false;
    // Right before the original goes: a write since the last look keeps it.
    if (!unchanged(fromDir, hidden, before, name)) {
        takeBack(toDir, *given, copy);
        *why = changedWhileMoved();
        return false;
    }
    if (!FileRemover::removeEntry(fromDir, hidden)) {
        // The whole copy is there: nothing is lost, only not all of the original went.
        *why = QStringLiteral("the original could not be removed");
        return false;
    }
    return true;
}

bool CrossDeviceMove::copy(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const Names &names,
    QByteArray *given, QString *why, int *error)
{
    ino_t made = 0;
    return copyThenName(fromDir, from, checked, QByteArray(), toDir, names, changedWhileCopied(), given, &made, why, error);
}
