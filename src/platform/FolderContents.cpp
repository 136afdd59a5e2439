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
            const QString relative = FileName::decode(path.mid(name.size() + 1) + (path.size() > name.size() ? "/" : "") + entry);
            const auto seen = m_items.constFind(relative);
            const ScannedIdentity now = ScannedIdentity::fromStat(st);
            changed = seen == m_items.cend() || (match == Match::AsScanned ? !seen->changeFrom(now).isEmpty() : !seen->sameVersion(now));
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

bool FolderContents::holds(const QByteArray &relative, const struct stat &now) const
{
    const auto seen = m_items.constFind(FileName::decode(relative));
    return seen != m_items.cend() && seen->sameVersion(ScannedIdentity::fromStat(now));
}
