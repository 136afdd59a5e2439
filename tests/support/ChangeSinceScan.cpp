/*
 * Changes an item on disk in one of five ways, then tells whether what must survive is still
 * there. The constructor makes the change and records the path to watch in m_kept, which
 * untouched() looks at later. The destructor puts a moved parent folder back; the other changes
 * stay on disk.
 */
#include "support/ChangeSinceScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestFiles.h"

namespace {
// lstat does not follow links, so a link counts as present even when its target is gone.
bool lexists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}
} // namespace

const char *ChangeSinceScan::name(Kind kind)
{
    switch (kind) {
    case Edited:
        return "edited";
    case RewrittenInTheSameSecond:
        return "rewritten in the same second";
    case ReplacedByFolder:
        return "replaced by a folder";
    case ReplacedByLink:
        return "replaced by a link";
    case ParentBecameLink:
        return "parent became a link";
    }
    return "?";
}

ChangeSinceScan::ChangeSinceScan(Kind kind, const QString &item, const QString &spare)
    : m_kind(kind)
    , m_item(item)
{
    const QByteArray at = QFile::encodeName(item);
    QDir().mkpath(spare);
    switch (kind) {
    case Edited: {
        QFile file(item);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write("edited after the scan");
        file.close();
        m_kept = item;
        break;
    }
    case RewrittenInTheSameSecond:
        rewriteInTheSameSecond(item);
        m_kept = item;
        break;
    case ReplacedByFolder:
        EXPECT_EQ(::unlink(at.constData()), 0);
        EXPECT_EQ(::mkdir(at.constData(), 0755), 0);
        m_kept = item + QStringLiteral("/document.txt");
        TestFiles::write(m_kept, "a document the user never saw listed");
        break;
    case ReplacedByLink:
        m_kept = spare + QStringLiteral("/victim.txt");
        TestFiles::write(m_kept, "what the link points at");
        EXPECT_EQ(::unlink(at.constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName(m_kept).constData(), at.constData()), 0);
        break;
    case ParentBecameLink: {
        // The item is still reachable, as the very same file, through the link.
        const QString parent = QFileInfo(item).path();
        m_movedParent = spare + QStringLiteral("/moved-parent");
        // The rename needs `spare` on the parent's file system and outside the parent, as a folder
        // cannot move into itself.
        EXPECT_EQ(::rename(QFile::encodeName(parent).constData(), QFile::encodeName(m_movedParent).constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName(m_movedParent).constData(), QFile::encodeName(parent).constData()), 0);
        // The folder's real place, so the check does not depend on the link.
        m_kept = m_movedParent + QLatin1Char('/') + QFileInfo(item).fileName();
        break;
    }
    }
}

void ChangeSinceScan::rewriteInTheSameSecond(const QString &file)
{
    const QByteArray at = QFile::encodeName(file);
    struct stat before;
    ASSERT_EQ(::lstat(at.constData(), &before), 0);
    QFile rewrite(file);
    ASSERT_TRUE(rewrite.open(QIODevice::ReadWrite));
    QByteArray bytes = rewrite.readAll();
    // Inverting every byte changes any non-empty content and keeps its length.
    for (char &byte : bytes)
        byte = char(~byte);
    ASSERT_TRUE(rewrite.seek(0));
    ASSERT_EQ(rewrite.write(bytes), bytes.size());
    rewrite.close();
    // One nanosecond later within the same second: 999,999,999 + 1 wraps to 0 and tv_sec is not
    // raised.
    const struct timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec, (before.st_mtim.tv_nsec + 1) % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    struct stat after;
    ASSERT_EQ(::lstat(at.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

ChangeSinceScan::~ChangeSinceScan()
{
    if (m_movedParent.isEmpty())
        return;
    // Only ParentBecameLink gets this far. The link has to go first, since a folder cannot be
    // renamed onto a link.
    const QString parent = QFileInfo(m_item).path();
    ::unlink(QFile::encodeName(parent).constData());
    ::rename(QFile::encodeName(m_movedParent).constData(), QFile::encodeName(parent).constData());
}

bool ChangeSinceScan::untouched() const
{
    if (!lexists(m_kept))
        return false;
    // What took the item's place must be there as well: removing just the link would leave its
    // target, and so m_kept, in place.
    if (m_kind == ReplacedByLink || m_kind == ReplacedByFolder)
        return lexists(m_item);
    return true;
}
