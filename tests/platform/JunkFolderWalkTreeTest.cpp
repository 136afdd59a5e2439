/*
 * Runs the tree walk over small trees in the test home and checks which entries it shows, what it
 * hands over with each, and how the two size sums treat links. Most tests go through one helper,
 * which walks with four threads, gathers the paths under a lock and sorts them, so that the
 * results can be compared whatever order the threads worked in. The trees hold links, loops, names
 * that are no text and a folder mounted inside itself.
 */
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScanCode/JunkTestHome.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "support/TestFiles.h"

using namespace JunkTestHome;

namespace {

// Every path the walk shows, with the answer `enter` gives for folders.
QStringList walk(const QStringList &roots, bool skipDotNames, const std::function<bool(const QString &)> &enter = {},
    const std::atomic<bool> *cancelled = nullptr)
{
    // The callback may run on several threads at once, so the list is only added to under this
    // lock.
    QMutex lock;
    QStringList seen;
    JunkFolderWalk::WalkOptions options;
    options.skipDotNames = skipDotNames;
    options.threads = 4;
    options.cancelled = cancelled;
    JunkFolderWalk::walkTree(roots, options, [&](const QString &p, const JunkFolderWalk::Entry &entry) {
        // The walk tells the name through the path and leaves this field empty, unlike list(),
        // which fills it.
        EXPECT_TRUE(entry.name.isEmpty());
        {
            QMutexLocker locker(&lock);
            seen.append(p);
        }
        // Called outside the lock, so an `enter` that keeps state must guard it itself. It is
        // asked about files and links too, and without one every folder is entered.
        return !enter || enter(p) ? JunkFolderWalk::Visit::Enter : JunkFolderWalk::Visit::Skip;
    });
    seen.sort();
    return seen;
}

} // namespace

TEST(JunkFolderWalkTree, ShowsEveryEntryOnceAndEntersNoLink)
{
    file("root/a/one", 1);
    file("root/a/b/two", 2);
    file("root/.dot/three", 3);
    file("root/.hidden", 4);
    file("outside/x", 5);
    link(path("outside"), "root/toOutside");
    // Leads back to the root above it: a walk that followed links would go round in it.
    link(path("root"), "root/a/loop");
    link(path("outside/x"), "root/toFile");

    const QStringList all = walk({path("root")}, false);
    // Ten entries; the root itself is not among them, and the three links are shown without
    // anything behind them.
    EXPECT_EQ(all,
        (QStringList{path("root/.dot"), path("root/.dot/three"), path("root/.hidden"), path("root/a"), path("root/a/b"),
            path("root/a/b/two"), path("root/a/loop"), path("root/a/one"), path("root/toFile"), path("root/toOutside")}));

    const QStringList visible = walk({path("root")}, true);
    EXPECT_FALSE(visible.contains(path("root/.dot")));
    EXPECT_FALSE(visible.contains(path("root/.dot/three")));
    EXPECT_FALSE(visible.contains(path("root/.hidden")));
    // Ten less three. The file "three" has no dot in its own name but goes with its folder, which
    // is not entered.
    EXPECT_EQ(visible.size(), all.size() - 3);

    // Skip leaves a folder unwalked; a root that is a link is not entered; a
    // root given twice is walked once.
    const QStringList skipped = walk({path("root")}, true, [](const QString &p) { return !p.endsWith("/a"); });
    EXPECT_FALSE(skipped.contains(path("root/a/one")));
    EXPECT_TRUE(skipped.contains(path("root/a")));
    EXPECT_TRUE(walk({path("root/toOutside"), path("missing")}, false).isEmpty());
    // The folder holds b, b/two, loop and one; walked twice it would give eight.
    EXPECT_EQ(walk({path("root/a"), path("root/a")}, false).size(), 4);
}

TEST(JunkFolderWalkTree, EntriesCarryTheirAttributesAndACancelledWalkEnds)
{
    file("root/f", 1234);
    JunkFolderWalk::Entry seen;
    // The tree holds a single file, so the callback runs once and `seen` needs no lock.
    JunkFolderWalk::walkTree({path("root")}, {}, [&](const QString &, const JunkFolderWalk::Entry &entry) {
        seen = entry;
        return JunkFolderWalk::Visit::Enter;
    });
    EXPECT_EQ(seen.size, 1234);
    EXPECT_TRUE(seen.isRegular);
    EXPECT_FALSE(seen.isDir);
    EXPECT_NE(seen.inode, 0u);
    EXPECT_GT(seen.modified, 0);

    for (int i = 0; i < 30; ++i)
        file(QStringLiteral("many/d%1/f").arg(i), 1);
    std::atomic<bool> cancelled{true};
    // The flag is set before the walk starts, so not one of the sixty folders and files is shown.
    EXPECT_TRUE(walk({path("many")}, false, {}, &cancelled).isEmpty());
}

// The place handed with an entry reaches that very entry through its folder,
// a name that is no text included.
TEST(JunkFolderWalkTree, APlaceOpensTheEntryItWasShownWith)
{
    file("root/a/one", 1);
    file("root/b/two", 2);
    // These bytes are not valid UTF-8, so the name is written as raw bytes and not through a
    // QString.
    TestFiles::writeRaw(QFile::encodeName(path("root/b")) + "/\xff\xfe-raw", "raw");
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(path("root/a/dangling")).constData()), 0);
    QMutex lock;
    QHash<QString, QByteArray> names;
    JunkFolderWalk::WalkOptions options;
    options.threads = 4;
    JunkFolderWalk::walkTree(
        {path("root")}, options, [&](const QString &p, const JunkFolderWalk::Entry &entry, const JunkFolderWalk::Place &place) {
            struct stat st;
            // Looked up by name within the open folder. Without AT_SYMLINK_NOFOLLOW the dangling
            // link would fail, as its target does not exist.
            EXPECT_EQ(::fstatat(place.folder, place.name, &st, AT_SYMLINK_NOFOLLOW), 0) << p.toStdString();
            // An equal inode number shows that the place leads to the entry itself and not merely
            // to something of that name.
            EXPECT_EQ(quint64(st.st_ino), entry.inode) << p.toStdString();
            QMutexLocker locker(&lock);
            // The QByteArray copies the bytes, so the map does not depend on the place after the
            // callback returns.
            names.insert(p, QByteArray(place.name));
            return JunkFolderWalk::Visit::Enter;
        });
    // The folders a and b, the two plain files, the dangling link and the raw name.
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names.value(path("root/a/dangling")), "dangling");
    // The map's keys are paths as text, so the raw path must be decoded the same way the walk does
    // it to be found.
    const QString raw = FileName::decode(QFile::encodeName(path("root/b")) + "/\xff\xfe-raw");
    EXPECT_EQ(names.value(raw), "\xff\xfe-raw");
}

TEST(JunkFolderWalkTree, AFolderMountedInsideItselfIsWalkedOnce)
{
    file("root/a/one", 1);
    folder("root/a/b/mount");
    QProcess mount;
    mount.start("mount", {"--bind", path("root"), path("root/a/b/mount")});
    // A mount program that cannot be started and one that is refused both end in a skip.
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        GTEST_SKIP() << "bind mounts are not allowed here";
    // The list is complete before the unmounting, so the checks can wait until the mount is gone.
    const QStringList seen = walk({path("root")}, false);
    QProcess::execute("umount", {path("root/a/b/mount")});
    // The mount point is shown, but the tree behind it was walked already.
    EXPECT_TRUE(seen.contains(path("root/a/b/mount")));
    EXPECT_FALSE(seen.contains(path("root/a/b/mount/a")));
    // They are a, a/one, a/b and a/b/mount.
    EXPECT_EQ(seen.size(), 4);
}

TEST(JunkFolderWalkTree, PackageSizeCountsLinksByTheirOwnSize)
{
    // Written empty, it still counts as 1000 in both sums.
    file("Pack.bundle/empty");
    file("Pack.bundle/ten", 10);
    file("Pack.bundle/.hidden", 5);
    ASSERT_EQ(::symlink("ten", QFile::encodeName(path("Pack.bundle/toTen")).constData()), 0);
    QDir().mkpath(path("Pack.bundle/sub"));
    ASSERT_EQ(::symlink("../../elsewhere", QFile::encodeName(path("Pack.bundle/sub/toFolder")).constData()), 0);
    // The links count their own sizes: the lengths of "ten" and "../../elsewhere".
    EXPECT_EQ(JunkFolderWalk::packageSize(path("Pack.bundle")), 1000 + 10 + 5 + 3 + 15);
    // 1015 against the 1033 above: the difference is the 18 of the two links, which this sum
    // leaves out. The folder "sub" adds nothing to either.
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Pack.bundle")), 1000 + 10 + 5);
}
