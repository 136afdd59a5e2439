/*
 * Empties and removes one chosen folder depth first, on a stack of levels instead of by recursion.
 * The last level is the one being worked on: enter pushes a child, and leave pops it and removes
 * it through the handle of the level above. A level's kept flag passes upward on leaving, so a
 * folder in which something stayed is not tried for removal. push and pop share m_firstOpen, which
 * divides the stack into closed upper levels and those below them.
 */
#include "alias-shredder/ShredderFolderWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "alias-shredder/ShredderFileAccess.h"
#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "public/CommonFunction.h"

namespace {

using Reason = ShredderFiles::Reason;

// At most this many folders of one walk are open at a time; deeper trees
// close the upper ones and reach each again through ".." of the folder
// below, checked to be the folder listed.
constexpr size_t kOpenLevels = 64;

// The entries of the open folder, private names left out (another act of
// Moravel's holds them); *complete is false when some could not be read.
std::vector<std::pair<QByteArray, JunkFolderWalk::Entry>> listAt(int folder, bool *complete)
{
    std::vector<std::pair<QByteArray, JunkFolderWalk::Entry>> entries;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::listAt(folder, complete)) {
        // The encoded bytes are what the calls on the folder handle get; the entry's own name goes
        // into the paths that are reported.
        const QByteArray name = FileName::encode(entry.name);
        if (!PrivateNames::isPrivate(name))
            entries.emplace_back(name, entry);
    }
    return entries;
}

bool holdsNothing(int folder)
{
    // Asks the unfiltered listing, so a private name also counts as content. An incomplete listing
    // counts as not empty.
    bool complete = false;
    return JunkFolderWalk::listAt(folder, &complete).isEmpty() && complete;
}

} // namespace

ShredderFolderWalk::ShredderFolderWalk(const std::atomic<bool> &stop, FileShredder shredFile, CleanResult &result)
    : m_stop(stop)
    , m_shredFile(std::move(shredFile))
    , m_result(result)
{ }

ShredderFolderWalk::~ShredderFolderWalk()
{
    // run has emptied the stack by the time it returns, so handles are left here only if it was
    // cut short, as by an exception.
    for (const Level &level : m_levels) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
}

ShredderFiles::Reason ShredderFolderWalk::reasonOf(HeldRemoval::Outcome outcome)
{
    switch (outcome) {
    case HeldRemoval::Outcome::Removed:
        return Reason::None;
    case HeldRemoval::Outcome::Changed:
        return Reason::Changed;
    case HeldRemoval::Outcome::NotEmpty:
        return Reason::ContentsStayed;
    case HeldRemoval::Outcome::OtherDisk:
        return Reason::OtherDisk;
    case HeldRemoval::Outcome::Quitting:
        return Reason::Stopped;
    case HeldRemoval::Outcome::Failed:
        break;
    }
    return Reason::NotRemoved;
}

bool ShredderFolderWalk::stopped()
{
    // Latches: once a stop was seen it stays seen, even if m_stop is cleared later. leaveUnreached
    // and leave read m_stopped directly and rely on that.
    if (!m_stopped && (m_stop.load() || QuitSignal::stopsWork()))
        m_stopped = true;
    return m_stopped;
}

void ShredderFolderWalk::fail(const QString &path, Reason reason)
{
    ConsoleLog::log(QStringLiteral("Not shredded, %1: %2").arg(ShredderFiles::reasonText(reason), FileName::display(path)));
    m_result.addCannotRemovePath(path, ShredderFiles::reasonText(reason));
}

// Gives a handle the caller must close, or -1 with *reason set to something other than None.
int ShredderFolderWalk::openListed(int parent, const Listed &folder, Reason *reason)
{
    // Looked at before it is opened, so a mount is not even triggered.
    const DiskBoundary boundary(parent);
    if (boundary.stopsAt(folder.name.constData())) {
        *reason = Reason::OtherDisk;
        return -1;
    }
    // With O_NOFOLLOW and O_DIRECTORY a link or a file now under the name makes the open fail.
    // Those errors, and a missing name, mean the listed folder is gone from there, hence Changed;
    // other errors give NotListed.
    const int fd = ::openat(parent, folder.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *reason = errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Reason::Changed : Reason::NotListed;
        return -1;
    }
    struct stat st;
    *reason = Reason::None;
    // Checked on the open handle, not by name again: another folder may have taken the name
    // between the look above and the open.
    if (::fstat(fd, &st) != 0 || !folder.identity.changeFrom(ScannedIdentity::fromStat(st)).isEmpty())
        *reason = Reason::Changed;
    else if (boundary.stopsAtOpened(fd))
        *reason = Reason::OtherDisk;
    if (*reason == Reason::None)
        return fd;
    ::close(fd);
    return -1;
}

// parent must stay open for the whole call, because the chosen folder is removed through it at the
// very end. It is not closed here.
void ShredderFolderWalk::run(int parent, const QByteArray &name, const QString &path, const ScannedIdentity &chosen)
{
    Level top;
    top.self = Listed{name, path, chosen};
    Reason reason = Reason::None;
    top.fd = openListed(parent, top.self, &reason);
    if (top.fd < 0) {
        fail(path, reason);
        return;
    }
    push(std::move(top));
    shredFiles(m_levels.back());
    // For a chosen folder holding B and C, the rounds are: enter B, leave B, enter C, leave C,
    // leave the chosen folder.
    while (!m_levels.empty()) {
        Level &level = m_levels.back();
        // A level whose handle could not be regained (fd is -1) enters nothing more, just as after
        // a stop.
        if (level.next < level.folders.size() && level.fd >= 0 && !stopped()) {
            // Copied, because enter pushes onto m_levels, which can reallocate and leave level
            // dangling. next moves on first, so a folder that is refused is not tried twice.
            const Listed folder = level.folders[level.next++];
            enter(folder);
            continue;
        }
        if (level.next < level.folders.size())
            leaveUnreached(level);
        leave(parent);
    }
}

bool ShredderFolderWalk::enter(const Listed &folder)
{
    Level below;
    below.self = folder;
    Reason reason = Reason::None;
    below.fd = openListed(m_levels.back().fd, folder, &reason);
    if (below.fd < 0) {
        fail(folder.path, reason);
        // The refused folder stays, so the one above cannot become empty.
        m_levels.back().kept = true;
        return false;
    }
    push(std::move(below));
    shredFiles(m_levels.back());
    return true;
}

void ShredderFolderWalk::shredFiles(Level &level)
{
    bool complete = false;
    const auto entries = listAt(level.fd, &complete);
    if (!complete) {
        // What could not be listed is never removed unseen: its folder stays.
        fail(level.self.path, Reason::NotListed);
        // named keeps leave from reporting this folder a second time. The entries that could be
        // read are still shredded below.
        level.kept = level.named = true;
    }
    const QString prefix = level.self.path + QLatin1Char('/');
    // Its folders are known before any file is written, so a Stop names them.
    for (const auto &[name, entry] : entries) {
        if (entry.isDir)
            level.folders.push_back(Listed{name, prefix + entry.name, ScannedIdentity::fromEntry(entry)});
    }
    for (const auto &[name, entry] : entries) {
        if (entry.isDir)
            continue;
        // The files not reached get no line of their own; kept makes leave name their folder
        // instead.
        if (stopped()) {
            level.kept = true;
            return;
        }
        const QString path = prefix + entry.name;
        const ScannedIdentity listed = ScannedIdentity::fromEntry(entry);
        Reason reason = Reason::None;
        if (entry.isRegular) {
            reason = m_shredFile(level.fd, name, path, listed);
            if (reason == Reason::None) {
                // Removed links and other special entries do not count: two files and a link, all
                // gone, add 2.
                m_result.setFileCount(m_result.fileCount() + 1);
                m_result.setTotleSize(m_result.totleSize() + CommonFunction::getDiskFileSize(entry.size));
            }
        } else {
            // Links, FIFOs, sockets and devices go without being opened.
            QString why;
            reason = reasonOf(ShredderFileAccess::instance().remove(level.fd, name, listed, path, &why));
        }
        if (reason != Reason::None) {
            fail(path, reason);
            level.kept = true;
        }
    }
}

void ShredderFolderWalk::leaveUnreached(Level &level)
{
    for (; level.next < level.folders.size(); ++level.next) {
        const Listed &folder = level.folders[level.next];
        Reason reason = Reason::None;
        const int fd = level.fd >= 0 ? openListed(level.fd, folder, &reason) : -1;
        const bool empty = fd >= 0 && holdsNothing(fd);
        if (fd >= 0)
            ::close(fd);
        QString why;
        // remove is reached only with empty true, which implies that level.fd is open.
        if (empty
            && ShredderFileAccess::instance().remove(level.fd, folder.name, folder.identity, folder.path, &why)
                == HeldRemoval::Outcome::Removed)
            continue;
        // Without a stop this runs because level.fd is -1, and then the folders stay with their
        // contents.
        fail(folder.path, m_stopped ? Reason::Stopped : Reason::ContentsStayed);
        level.kept = true;
    }
}

void ShredderFolderWalk::leave(int chosenParent)
{
    // Popped first, so that the back of the stack is the folder holding this one.
    Level done = pop();
    const bool chosen = m_levels.empty();
    const int holder = chosen ? chosenParent : m_levels.back().fd;
    // Preset so that the named and kept branches, which do not assign it, still mark the folder
    // above as kept.
    Reason reason = Reason::ContentsStayed;
    if (done.named) {
        // Its line says why already.
    } else if (done.kept) {
        fail(done.self.path, chosen && m_stopped ? Reason::Stopped : Reason::ContentsStayed);
    } else if (holder < 0) {
        // Moved away from the folder above while it was walked.
        reason = Reason::Changed;
        fail(done.self.path, reason);
    } else {
        QString why;
        // Private names set no kept flag, so a folder still holding one gets as far as this call.
        reason = reasonOf(ShredderFileAccess::instance().remove(holder, done.self.name, done.self.identity, done.self.path, &why));
        if (reason != Reason::None)
            fail(done.self.path, reason);
        else if (chosen)
            m_result.setFileCount(m_result.fileCount() + 1);
    }
    // Passes the failure up one level; each later leave carries it on to the chosen folder.
    if (reason != Reason::None && !chosen)
        m_levels.back().kept = true;
    if (done.fd >= 0)
        ::close(done.fd);
}

void ShredderFolderWalk::push(Level level)
{
    m_levels.push_back(std::move(level));
    // One push adds one level, so closing one is enough: at the 65th level 65 - 0 > 64, level 0 is
    // closed and m_firstOpen becomes 1.
    if (m_levels.size() - m_firstOpen > kOpenLevels) {
        Level &upper = m_levels[m_firstOpen++];
        if (upper.fd >= 0)
            ::close(upper.fd);
        upper.fd = -1;
    }
}

ShredderFolderWalk::Level ShredderFolderWalk::pop()
{
    Level done = std::move(m_levels.back());
    m_levels.pop_back();
    // The new top is still open if its index is not below m_firstOpen. With m_firstOpen at 1,
    // popping down to one level gives index 0, and level 0 has to be reopened.
    if (m_levels.empty() || m_levels.size() - 1 >= m_firstOpen)
        return done;
    // The level above was closed: reached again as the folder holding this
    // one, and only while that is still the folder listed.
    m_firstOpen = m_levels.size() - 1;
    Level &above = m_levels.back();
    // Needs the handle of the folder just popped, which is why leave closes it only at its end. If
    // this fails, the level above keeps fd -1, and closed levels further up cannot be reached from
    // it either.
    const int fd = done.fd >= 0 ? ::openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && above.self.identity.changeFrom(ScannedIdentity::fromStat(st)).isEmpty()) {
        above.fd = fd;
    } else {
        if (fd >= 0)
            ::close(fd);
        ConsoleLog::log(
            QStringLiteral("A folder moved while it was shredded; the rest of %1 stays").arg(FileName::display(above.self.path)));
    }
    return done;
}
