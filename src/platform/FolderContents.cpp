/*
 * Tells whether a folder still holds what was recorded of it. Items are kept by their path
 * relative to the folder, and a check looks up what is on disk now by that path and compares
 * identities. A walk checks the whole folder and gives a reason, empty when nothing changed; a
 * single item can also be checked from its stat, allowing for hard links already removed. A folder
 * that cannot be opened or listed counts as changed.
 */
#include "platform/FolderContents.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FolderTreeWalk.h"

namespace {

QString below(const QString &relative, const QString &name)
{
    return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
}

QString changedReason()
{
    return QStringLiteral("its contents changed since the scan");
}

} // namespace

// Rebases the record one level up: for the name "d", "a/b" becomes "d/a/b" and the folder itself
// becomes the item "d".
FolderContents FolderContents::inside(const QString &name, const ScannedIdentity &seen) const
{
    FolderContents moved;
    moved.add(name, seen);
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        moved.add(below(name, it.key()), it.value());
    return moved;
}

QString FolderContents::changeAt(const QString &folder) const
{
    QByteArray name;
    const int parent = FileRemover::openParent(folder, &name);
    if (parent < 0)
        return changedReason();
    const QString change = changeBelow(parent, name, Match::AsScanned);
    ::close(parent);
    return change;
}

QString FolderContents::changeBelow(int dir, const QByteArray &name, Match match) const
{
    struct stat rootStat;
    if (::fstatat(dir, name.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(rootStat.st_mode))
        return changedReason();
    qsizetype met = 0;
    bool changed = false;
    DiskBoundary::Inside otherDisk = DiskBoundary::Inside::Nothing;
    const int walked = FolderTreeWalk::walk(
        dir, name, rootStat,
        [&](int, const QByteArray &path, const QByteArray &entry, const struct stat &st) {
            if (changed)
                return false;
            // Keys leave out the folder's own name: path "d/sub" with entry "f" gives "sub/f",
            // path "d" gives just "f".
            const QString relative = FileName::decode(path.mid(name.size() + 1) + (path.size() > name.size() ? "/" : "") + entry);
            const auto seen = m_items.constFind(relative);
            const ScannedIdentity now = ScannedIdentity::fromStat(st);
            changed = seen == m_items.cend() || (match == Match::AsScanned ? !seen->changeFrom(now).isEmpty() : !seen->sameVersion(now));
            // Counted so that a vanished item shows: 5 recorded but 4 met is a change, even if
            // those 4 match.
            ++met;
            return !changed;
        },
        {}, &otherDisk);
    // Never removed through: whatever was recorded, it stays.
    if (otherDisk != DiskBoundary::Inside::Nothing)
        return DiskBoundary::reasonFor(otherDisk);
    // What cannot be listed cannot be shown to be unchanged.
    return changed || walked != 0 || met != m_items.size() ? changedReason() : QString();
}

void FolderContents::add(const QString &relative, const struct stat &st)
{
    add(relative, ScannedIdentity::fromStat(st));
    if (!S_ISDIR(st.st_mode) && st.st_nlink > 1)
        m_linked.insert(relative,
            Linked{quint64(st.st_nlink), quint32(st.st_mode), quint32(st.st_uid), quint32(st.st_gid), qint64(st.st_ctim.tv_sec),
                qint64(st.st_ctim.tv_nsec)});
}

bool FolderContents::holds(const QByteArray &relative, const struct stat &now, int namesGone) const
{
    const QString key = FileName::decode(relative);
    const auto seen = m_items.constFind(key);
    if (seen == m_items.cend())
        return false;
    if (seen->sameVersion(ScannedIdentity::fromStat(now)))
        return true;
    const auto linked = m_linked.constFind(key);
    // Removing one name of a file lowers its link count and moves its change time. With 3 links
    // recorded and 2 names gone, exactly 1 must be left. Mode, owner and group are compared here
    // because chmod and chown also move the change time, which is put back below.
    if (namesGone <= 0 || linked == m_linked.cend() || quint64(now.st_nlink) + quint64(namesGone) != linked->links
        || quint32(now.st_mode) != linked->mode || quint32(now.st_uid) != linked->owner || quint32(now.st_gid) != linked->group)
        return false;
    // Size, times and the rest as copied, the change time as it was then.
    struct stat asCopied = now;
    asCopied.st_ctim.tv_sec = time_t(linked->changedSec);
    asCopied.st_ctim.tv_nsec = long(linked->changedNsec);
    return seen->sameVersion(ScannedIdentity::fromStat(asCopied));
}
