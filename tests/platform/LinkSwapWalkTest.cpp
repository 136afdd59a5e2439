#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "platform/LongPath.h"
#include "platform/RealHome.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// A folder of the tree put aside and a link to `target` put in its place, as
// another program could do at any moment of a walk.
void swapForLink(const QString &folder, const QString &target)
{
    ASSERT_EQ(::rename(FileName::encode(folder).constData(), FileName::encode(folder + ".parked").constData()), 0);
    ASSERT_TRUE(QFile::link(target, folder));
}

} // namespace

TEST(LongPathLinks, NoLevelIsFollowedInsideOrOutsideTheHome)
{
    QTemporaryDir inside(TestEnvironment::home() + "/walk-XXXXXX");
    QTemporaryDir outside(TestEnvironment::root() + "/outside-XXXXXX"); // not below the home
    ASSERT_TRUE(inside.isValid() && outside.isValid());
    ASSERT_FALSE(outside.path().startsWith(TestEnvironment::home()));
    for (const QString &root : {inside.path(), outside.path()}) {
        TestFiles::write(root + "/tree/sub/deep/file");
        TestFiles::write(root + "/victim/deep/file");
        const QByteArray deep = FileName::encode(root + "/tree/sub/deep");
        int fd = LongPath::openFolder(deep);
        EXPECT_GE(fd, 0) << root.toStdString();
        ::close(fd);
        swapForLink(root + "/tree/sub", root + "/victim");
        // A link in the middle, at the end, and a long path in pieces.
        fd = LongPath::openFolder(deep);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, ELOOP) << root.toStdString();
        EXPECT_EQ(LongPath::openFolder(FileName::encode(root + "/tree/sub")), -1);
        const QByteArray longPath
            = FileName::encode(root + "/tree/sub/" + QString(200, 'a') + QString("/" + QString(200, 'b')).repeated(20));
        EXPECT_EQ(LongPath::openFolder(longPath), -1);
        EXPECT_EQ(errno, ELOOP) << root.toStdString();
    }
}

TEST(LongPathLinks, TheHomeItselfMayBeALink)
{
    QTemporaryDir dir(TestEnvironment::home() + "/linked-home-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    TestFiles::write(dir.path() + "/real/Library/Caches/file");
    ASSERT_TRUE(QFile::link(dir.path() + "/real", dir.path() + "/home"));
    RealHome::setOverride(dir.path() + "/home");
    const int fd = LongPath::openFolder(FileName::encode(dir.path() + "/home/Library/Caches"));
    RealHome::setOverride(TestEnvironment::home());
    EXPECT_GE(fd, 0);
    ::close(fd);
}

// The walk sees a folder, then the folder above it becomes a link to a tree
// with the same names: nothing behind the link is shown or entered.
TEST(JunkFolderWalkLinks, AFolderSwappedForALinkMidWalkIsNeverEntered)
{
    QTemporaryDir inside(TestEnvironment::home() + "/walk-XXXXXX");
    QTemporaryDir outside(TestEnvironment::root() + "/outside-XXXXXX");
    ASSERT_TRUE(inside.isValid() && outside.isValid());
    for (const QString &root : {inside.path(), outside.path()}) {
        TestFiles::write(root + "/tree/sub/deep/mine");
        TestFiles::write(root + "/victim/deep/precious");
        QMutex lock;
        QStringList seen;
        bool swapped = false;
        JunkFolderWalk::WalkOptions options;
        options.threads = 1;
        JunkFolderWalk::walkTree({root + "/tree"}, options, [&](const QString &path, const JunkFolderWalk::Entry &) {
            QMutexLocker locker(&lock);
            seen.append(path);
            if (path.endsWith("/tree/sub/deep") && !swapped) {
                swapped = true;
                swapForLink(root + "/tree/sub", root + "/victim");
            }
            return JunkFolderWalk::Visit::Enter;
        });
        EXPECT_TRUE(swapped);
        for (const QString &path : seen)
            EXPECT_FALSE(path.endsWith("precious")) << path.toStdString();
        EXPECT_EQ(JunkFolderWalk::list(root + "/tree/sub/deep").size(), 0);
        EXPECT_EQ(JunkFolderWalk::directorySize(root + "/tree/sub/deep"), 0);
    }
}
