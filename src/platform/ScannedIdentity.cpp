/*
 * Records what an item was and later tells whether the same path still holds it. Identities come
 * from a stat or a folder walk; changeAt() takes a new stat and hands it to changeFrom(), which
 * returns a reason in words or an empty string for no change. sameVersion() is the stricter
 * comparison and also needs the change time, which a walk does not supply.
 */
#include "platform/ScannedIdentity.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AccessRefusal.h"
#include "platform/FileRemover.h"
#include "platform/SystemReason.h"

namespace {
QString kindName(ScannedIdentity::Kind kind)
{
    switch (kind) {
    case ScannedIdentity::Kind::File:
        return QStringLiteral("a file");
    case ScannedIdentity::Kind::Folder:
        return QStringLiteral("a folder");
    case ScannedIdentity::Kind::Link:
        return QStringLiteral("a link");
    case ScannedIdentity::Kind::Other:
        return QStringLiteral("a special file");
    case ScannedIdentity::Kind::None:
        break;
    }
    return QStringLiteral("nothing");
}

// Looks the item up through its parent's handle; errno on failure.
int statThroughParent(const QString &path, struct stat *st)
{
    QByteArray name;
    int error = 0;
    const int parent = FileRemover::openParent(path, &name, &error);
    // A failure without an errno still has to be non-zero, because callers read 0 as success.
    if (parent < 0)
        return error ? error : ENOENT;
    // The errno is taken before close(), which could overwrite it; not following the last name
    // lets a link be seen as a link.
    const int result = ::fstatat(parent, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    ::close(parent);
    return result;
}
} // namespace

ScannedIdentity ScannedIdentity::fromStat(const struct stat &st)
{
    ScannedIdentity id;
    if (S_ISREG(st.st_mode))
        id.m_kind = Kind::File;
    else if (S_ISDIR(st.st_mode))
        id.m_kind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        id.m_kind = Kind::Link;
    else
        id.m_kind = Kind::Other;
    id.m_device = static_cast<quint64>(st.st_dev);
    id.m_inode = static_cast<quint64>(st.st_ino);
    id.m_size = static_cast<qint64>(st.st_size);
    id.m_modifiedSec = static_cast<qint64>(st.st_mtim.tv_sec);
    id.m_modifiedNsec = static_cast<qint64>(st.st_mtim.tv_nsec);
    // Filling these is what makes the identity usable in sameVersion().
    id.m_changedSec = static_cast<qint64>(st.st_ctim.tv_sec);
    id.m_changedNsec = static_cast<qint64>(st.st_ctim.tv_nsec);
    return id;
}

ScannedIdentity ScannedIdentity::fromEntry(const JunkFolderWalk::Entry &entry)
{
    ScannedIdentity id;
    // The first true flag decides, so the order matters if an entry has several. The change time
    // keeps its default of -1 here.
    id.m_kind = entry.isDir ? Kind::Folder : entry.isLink ? Kind::Link : entry.isRegular ? Kind::File : Kind::Other;
    id.m_device = entry.device;
    id.m_inode = entry.inode;
    id.m_size = entry.size;
    id.m_modifiedSec = entry.modified;
    id.m_modifiedNsec = entry.modifiedNsec;
    return id;
}

ScannedIdentity ScannedIdentity::withContent(const QByteArray &bytes) const
{
    // The bytes go to a copy with a new Content, so this identity and others sharing its old one
    // are unaffected.
    ScannedIdentity id = *this;
    id.m_content = new Content;
    id.m_content->bytes = bytes;
    return id;
}

ScannedIdentity ScannedIdentity::of(const QString &path)
{
    struct stat st;
    // Any failed lookup, not just a missing item, ends in an invalid identity; changeAt() is the
    // one that keeps the reason.
    if (path.isEmpty() || statThroughParent(path, &st) != 0)
        return ScannedIdentity();
    return fromStat(st);
}

QString ScannedIdentity::changeAt(const QString &path) const
{
    // Without this an unset identity would be compared as kind None and reported as a replacement.
    if (!isValid())
        return QStringLiteral("it was never looked at");
    struct stat st;
    const int error = statThroughParent(path, &st);
    return error != 0 ? lookupFailure(error) : changeFrom(fromStat(st));
}

QString ScannedIdentity::lookupFailure(int error)
{
    if (error == ENOENT)
        return QStringLiteral("it is gone");
    // What a walk that refuses links reports when a parent is one, so it is told apart from a
    // plain missing item.
    if (error == ELOOP || error == ENOTDIR)
        return QStringLiteral("a folder on the way to it is a link");
    if (AccessRefusal::is(error))
        return AccessRefusal::reason();
    // A rename to the private name refused by the disk itself.
    if (const QString state = SystemReason::diskState(error); !state.isEmpty())
        return state;
    return QStringLiteral("it cannot be looked at: %1").arg(SystemReason::words(error));
}

QString ScannedIdentity::changeFrom(const ScannedIdentity &now) const
{
    // The checks run from the broadest difference to the finest, and the first one found is the
    // reason given.
    if (!now.isValid())
        return QStringLiteral("it is gone");
    if (now.m_kind != m_kind)
        return QStringLiteral("%1 was replaced by %2").arg(kindName(m_kind), kindName(now.m_kind));
    // mid(2) cuts the article: "a folder" becomes "folder", giving "another folder".
    if (now.m_device != m_device || now.m_inode != m_inode)
        return QStringLiteral("it was replaced by another %1").arg(kindName(m_kind).mid(2));
    // A link made again with the same inode number has another time (and
    // its size is its target's length).
    if ((m_kind == Kind::File || m_kind == Kind::Link)
        && (now.m_size != m_size || now.m_modifiedSec != m_modifiedSec || now.m_modifiedNsec != m_modifiedNsec))
        return QStringLiteral("it was changed after the scan");
    return QString();
}

bool ScannedIdentity::sameVersion(const ScannedIdentity &now) const
{
    // The test for -1 is needed because two identities from a walk would otherwise agree on their
    // unset change times and pass as the same version.
    return isValid() && now.m_kind == m_kind && now.m_device == m_device && now.m_inode == m_inode && now.m_size == m_size
        && now.m_modifiedSec == m_modifiedSec && now.m_modifiedNsec == m_modifiedNsec && m_changedSec >= 0
        && now.m_changedSec == m_changedSec && now.m_changedNsec == m_changedNsec;
}
