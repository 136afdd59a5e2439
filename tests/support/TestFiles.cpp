/*
 * Makes and reads the files that tests work on. The QString functions suit ordinary names, while
 * the raw ones take a path's bytes as they are. deepTree goes down by descriptors, so a tree can
 * grow deeper than one path string could reach.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

void TestFiles::write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size()) << path.toStdString();
}

// For "/a/b/f" this makes "/a", then "/a/b", then the file. The result of mkdir is ignored because
// a parent often exists already; a parent that could not be made shows when the open fails.
void TestFiles::writeRaw(const QByteArray &path, const QByteArray &content)
{
    // Parents by their bytes too: a folder name may not be text either.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    const ssize_t written = ::write(fd, content.constData(), size_t(content.size()));
    ::close(fd);
    ASSERT_EQ(written, content.size()) << path.toStdString();
}

bool TestFiles::existsRaw(const QByteArray &path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link exists too.
    return ::lstat(path.constData(), &st) == 0;
}

QByteArray TestFiles::read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Depth 3 gives f, d/f and d/d/f, with an empty d/d/d at the bottom.
void TestFiles::deepTree(const QString &root, int depth, const QByteArray &content)
{
    ASSERT_TRUE(QDir().mkpath(root)) << root.toStdString();
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < depth; ++i) {
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const bool written = file >= 0 && ::write(file, content.constData(), size_t(content.size())) == content.size();
        if (file >= 0)
            ::close(file);
        // After a failed step this is -1, and the assertion below ends the walk once the parent is
        // closed.
        const int next = written && ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0) << "level " << i;
    }
    ::close(fd);
}
