/*
 * Owns the journal through a flock on its folder, held by one descriptor that stays open between
 * calls. hold() keeps or renews that lock, look() adds a test for write access, and take() repeats
 * look() while another process is the holder. g_mutex guards the descriptor, the last error and
 * what the log has been told, so a function must let it go before calling another that locks it.
 */
#include "platform/JournalLock.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/PrivateNames.h"
#include "platform/SystemReason.h"

namespace {

QMutex g_mutex;
int g_fd = -1;
// Said once per owner, not once per item a refused act would hide.
bool g_refusalLogged = false;
// Why the last hold() failed, 0 after it succeeded.
int g_error = 0;
// The reasons records could not be written that the console log has had
// since the last record written.
QSet<int> g_told;

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The held descriptor still locks the folder the journal's path names.
bool stillHeld(const QByteArray &path)
{
    // An open descriptor is not enough: its folder may have been removed and another made at the
    // same path. lstat makes a link put there count as a different item.
    struct stat held;
    struct stat named;
    return g_fd >= 0 && ::fstat(g_fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(held, named);
}

enum class Taken { Yes, Busy, Replaced, Failed };

// errno tells why when it fails.
Taken takeNow(const QByteArray &path)
{
    // EEXIST also comes when a file or a link stands at the path; the open below refuses those.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return Taken::Failed;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Taken::Failed;
    // Does not wait, since g_mutex is held here; waiting is left to take().
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, which hold() reads after a failure.
        const int error = errno;
        ::close(fd);
        errno = error;
        return error == EWOULDBLOCK ? Taken::Busy : Taken::Failed;
    }
    // Removed and made again between the open and the lock: lock the one there now.
    struct stat locked;
    struct stat named;
    if (::fstat(fd, &locked) != 0 || ::lstat(path.constData(), &named) != 0 || !sameFile(locked, named)) {
        ::close(fd);
        return Taken::Replaced;
    }
    // Stays open, as closing it would give up the lock.
    g_fd = fd;
    return Taken::Yes;
}

} // namespace

bool JournalLock::hold()
{
    const QByteArray path = FileName::encode(PrivateNames::folder());
    QMutexLocker locker(&g_mutex);
    if (stillHeld(path))
        return true;
    // This descriptor does not lock what is at the path now, so it goes before a new one is taken.
    if (g_fd >= 0) {
        ::close(g_fd);
        g_fd = -1;
    }
    // Starts as Replaced so that the loop runs. A folder swapped during each of the three tries
    // ends as ESTALE.
    Taken taken = Taken::Replaced;
    for (int attempt = 0; attempt < 3 && taken == Taken::Replaced; ++attempt)
        taken = takeNow(path);
    if (taken == Taken::Yes) {
        g_refusalLogged = false;
        g_error = 0;
        return true;
    }
    const int error = taken == Taken::Busy ? EWOULDBLOCK : taken == Taken::Replaced ? ESTALE : errno;
    g_error = error;
    if (!g_refusalLogged) {
        g_refusalLogged = true;
        ConsoleLog::log(taken == Taken::Busy
                ? QStringLiteral("Another Moravel holds %1; this one leaves its private names alone")
                      .arg(FileName::display(FileName::decode(path)))
                : QStringLiteral("Cannot lock %1: %2").arg(FileName::display(FileName::decode(path)), SystemReason::words(error)));
    }
    return false;
}

JournalLock::Status JournalLock::look()
{
    if (!hold()) {
        QMutexLocker locker(&g_mutex);
        // g_error tells a busy lock from the other failures, which the bool from hold() cannot.
        return {g_error == EWOULDBLOCK ? State::OwnedElsewhere : State::Unavailable, g_error};
    }
    QMutexLocker locker(&g_mutex);
    // Locked is not yet writable: a folder on a read-only disk locks all the same.
    if (g_fd >= 0 && ::faccessat(g_fd, ".", W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        // tellRefusal() locks g_mutex itself, and a thread that locks a plain QMutex twice
        // deadlocks.
        locker.unlock();
        tellRefusal(error);
        return {State::Unavailable, error};
    }
    return {State::Held, 0};
}

JournalLock::Status JournalLock::take(int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    Status status = look();
    while (status.state == State::OwnedElsewhere && !deadline.hasExpired()) {
        // With 200 ms of patience and a lock that stays busy there are about five looks: one at
        // once and one after each sleep. Zero patience leaves only the first.
        QThread::msleep(50);
        status = look();
    }
    return status;
}

QString JournalLock::reason(int error)
{
    switch (error) {
    case EWOULDBLOCK:
        return QStringLiteral("another Moravel is at work on the same files");
    case EROFS:
        return QStringLiteral("Moravel's data folder is on a read-only disk");
    case ENOTDIR:
    case ELOOP:
        return QStringLiteral("a link or a file stands where Moravel keeps its records");
    case EACCES:
    case EPERM:
        return QStringLiteral("Moravel may not write in its data folder");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk of Moravel's data folder is full");
    default:
        return QStringLiteral("its private name could not be written down");
    }
}

void JournalLock::tellRefusal(int error)
{
    {
        QMutexLocker locker(&g_mutex);
        if (g_told.contains(error))
            return;
        // Marked before the mutex is let go, so two threads that fail with the same error write
        // one line between them.
        g_told.insert(error);
    }
    ConsoleLog::log(
        QStringLiteral("Cannot write down private names in %1 (%2: %3); every removal, move and rewrite fails until they can be")
            .arg(FileName::display(PrivateNames::folder()), reason(error), SystemReason::words(error)));
}

void JournalLock::refusalEnded()
{
    QMutexLocker locker(&g_mutex);
    g_told.clear();
}
