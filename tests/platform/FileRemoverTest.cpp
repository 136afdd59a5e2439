/*
 * Checks removal and trashing against a real file system: links are taken as items and not
 * followed, paths that do not name their item plainly are refused, and clashing names in the Trash
 * get a number. The fixture gives each test its own folder below the test home and an absent
 * Trash. Most tests build a small tree, call the remover, then look at both the item and the files
 * that had to survive, since a right answer alone does not prove that nothing else went.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/RealHome.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// Makes the parent folders first, so a test can name a deep path directly. A failed ASSERT in here
// returns from this helper only; the calling test goes on.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened reads as empty, the same as an empty file. Comparing with non-empty
// content therefore also proves that the file is still there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses lstat, so a link counts as present even when its target is missing; QFileInfo::exists
// follows the link and would report a dangling one as absent.
bool existsNoFollow(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

class FileRemoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An invalid temporary folder would leave the tests working on wrong paths, so nothing
        // runs without it. The Trash is shared by the tests and has to go, or leftovers would
        // shift the numbers given to clashing names.
        ASSERT_TRUE(m_dir.isValid());
        QDir(FileRemover::trashPath()).removeRecursively();
    }
    QString path(const QString &relative) const { return m_dir.path() + "/" + relative; }

    QTemporaryDir m_dir{TestEnvironment::home() + "/remover-XXXXXX"};
};

} // namespace

TEST_F(FileRemoverTest, RemovesATreeButNeverFollowsLinksOutOfIt)
{
    writeFile(path("outside/keep/precious.txt"), "precious");
    writeFile(path("victim/a/b/c.txt"));
    writeFile(path("victim/.hidden"));
    // Three kinds of link lie in the tree: to a folder, to a file and to nothing. Each must go as
    // an entry of its own, with the target left as it was.
    ASSERT_TRUE(QFile::link(path("outside"), path("victim/a/link-to-outside")));
    ASSERT_TRUE(QFile::link(path("outside/keep/precious.txt"), path("victim/file-link")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("victim/dangling")));

    EXPECT_TRUE(FileRemover::instance().removeItem(path("victim")));

    EXPECT_FALSE(existsNoFollow(path("victim")));
    EXPECT_EQ(readFile(path("outside/keep/precious.txt")), "precious");
}

TEST_F(FileRemoverTest, RemovesALinkItselfEvenWrittenWithATrailingSeparator)
{
    writeFile(path("target/inside.txt"));
    ASSERT_TRUE(QFile::link(path("target"), path("link")));

    // By the usual path rules "link/" means the folder behind the link, so the separator has to be
    // dropped before the item is looked up; otherwise the target would be the item.
    EXPECT_TRUE(FileRemover::instance().removeItem(path("link/")));

    EXPECT_FALSE(existsNoFollow(path("link")));
    EXPECT_TRUE(QFileInfo::exists(path("target/inside.txt")));
}

TEST_F(FileRemoverTest, ReportsWhatStays)
{
    // Even root cannot unlink files of /proc, so this survives any removal.
    EXPECT_FALSE(FileRemover::instance().removeItem("/proc/self/comm"));
    EXPECT_TRUE(QFileInfo::exists("/proc/self/comm"));
    // Nothing there afterwards is success, also when nothing was there before.
    EXPECT_TRUE(FileRemover::instance().removeItem(path("never-existed")));
    EXPECT_FALSE(FileRemover::instance().removeItem(QString()));
}

TEST_F(FileRemoverTest, RefusesPathsThatDoNotNameTheItemPlainly)
{
    writeFile(path("tree/sub/f.txt"));
    const QString cwd = QDir::currentPath();
    // Standing in "tree" makes "sub" and "./sub/f.txt" name things that exist, so their refusal
    // comes from the form of the path and not from a missing item.
    ASSERT_TRUE(QDir::setCurrent(path("tree")));
    // ".." would make the parent the item; a relative path depends on where the process stands.
    for (const QString &given : {path("tree/sub/.."), path("tree/sub/../sub"), path("tree/.."), QString("sub"), QString("./sub/f.txt"),
             path("tree/sub/../../tree")})
        EXPECT_FALSE(FileRemover::instance().removeItem(given)) << given.toStdString();
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QFileInfo::exists(path("tree/sub/f.txt")));
}

TEST_F(FileRemoverTest, NeverReachesAnItemThroughALinkedFolderBelowTheHome)
{
    // A folder that became a link after the scan: the path now leads elsewhere.
    writeFile(path("elsewhere/cache/data.bin"), "precious");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("Caches")));

    // The first path has the link as its direct parent, the second has it one level further up;
    // both must be refused.
    EXPECT_FALSE(FileRemover::instance().removeItem(path("Caches/cache")));
    EXPECT_FALSE(FileRemover::instance().removeItem(path("Caches/cache/data.bin")));

    EXPECT_EQ(readFile(path("elsewhere/cache/data.bin")), "precious");
    EXPECT_TRUE(QFileInfo(path("Caches")).isSymLink());
}

TEST_F(FileRemoverTest, AFolderSwappedForALinkDuringTheRemovalIsNotFollowed)
{
    // Another process keeps swapping a folder inside the tree for a link to a
    // folder whose entries have the same names; whatever the timing, nothing
    // behind the link may go.
    const QStringList names{"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const QString &name : names)
        writeFile(path("outside/" + name), "precious");
    // The paths are encoded once, before the thread starts, so the swapping loop makes system
    // calls only and the swaps follow each other quickly.
    const QByteArray sub = QFile::encodeName(path("tree/sub"));
    const QByteArray parked = QFile::encodeName(path("tree/parked"));
    const QByteArray outside = QFile::encodeName(path("outside"));
    for (int round = 0; round < 300; ++round) {
        for (const QString &name : names)
            writeFile(path("tree/sub/" + name));
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            while (!done) {
                // Fails once the removal has taken "sub" away; the loop then just tries again
                // until done is set.
                if (::rename(sub.constData(), parked.constData()) != 0)
                    continue;
                ::symlink(outside.constData(), sub.constData());
                ::unlink(sub.constData());
                ::rename(parked.constData(), sub.constData());
            }
        });
        // The answer is ignored, as the timing decides whether the tree goes completely. Only the
        // files outside are judged.
        FileRemover::instance().removeItem(path("tree"));
        done = true;
        swapper.join();
        for (const QString &name : names)
            ASSERT_EQ(readFile(path("outside/" + name)), "precious") << "round " << round << " lost " << name.toStdString();
        // A removal that lost the race may leave part of the tree behind; it is cleared so that
        // the next round starts from a plain "sub" folder.
        QDir(path("tree")).removeRecursively();
        ::unlink(sub.constData());
    }
}

// Attempt 1 keeps the name. Later attempts put the number before the last dot, so "archive.tar.gz"
// becomes "archive.tar 2.gz". A dot that opens the name starts no extension: ".hidden" gets its
// number at the end, while ".config.plist" is split at its second dot. The "%1" in a name must
// come through as plain text and not be taken for a placeholder.
TEST(FileRemoverNames, TrashNamesForClashes)
{
    struct Case
    {
        const char *name;
        int attempt;
        const char *expected;
    };
    const Case cases[] = {
        {"report.txt", 1, "report.txt"},
        {"report.txt", 2, "report 2.txt"},
        {"report.txt", 3, "report 3.txt"},
        {"Foo.app", 2, "Foo 2.app"},
        {"archive.tar.gz", 2, "archive.tar 2.gz"},
        {"README", 2, "README 2"},
        {".hidden", 2, ".hidden 2"},
        {".config.plist", 4, ".config 4.plist"},
        {"50%1 off.txt", 2, "50%1 off 2.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileRemover::trashName(c.name, c.attempt), QString(c.expected)) << c.name << " " << c.attempt;
}

TEST_F(FileRemoverTest, MovesToTheRealHomesTrashWithUniqueNames)
{
    const QString trash = TestEnvironment::home() + "/.Trash";
    ASSERT_EQ(FileRemover::trashPath(), trash);
    // With no Trash there yet, the first move also has to create it.
    ASSERT_FALSE(QFileInfo::exists(trash));

    QStringList trashed;
    // The same path is filled and trashed three times. Round i lands under attempt i + 1, so
    // "report 3.txt" must hold "2", and "report.txt" must still hold "0" from the first round.
    for (int i = 0; i < 3; ++i) {
        writeFile(path("report.txt"), QByteArray::number(i));
        QString where;
        ASSERT_TRUE(FileRemover::instance().moveToTrash(path("report.txt"), &where));
        EXPECT_FALSE(existsNoFollow(path("report.txt")));
        trashed << where;
    }
    EXPECT_EQ(trashed, (QStringList{trash + "/report.txt", trash + "/report 2.txt", trash + "/report 3.txt"}));
    EXPECT_EQ(readFile(trash + "/report.txt"), "0");
    EXPECT_EQ(readFile(trash + "/report 3.txt"), "2");

    // A folder meets a plain file of the same name in the Trash: the clash counts whatever the
    // kinds are, and the folder takes the next name.
    writeFile(path("Tool.app/Contents/Info.plist"));
    writeFile(trash + "/Tool.app");
    QString where;
    ASSERT_TRUE(FileRemover::instance().moveToTrash(path("Tool.app"), &where));
    EXPECT_EQ(where, trash + "/Tool 2.app");
    EXPECT_TRUE(QFileInfo::exists(where + "/Contents/Info.plist"));
}

TEST_F(FileRemoverTest, SimultaneousMovesNeverOverwriteEachOther)
{
    const int count = 8;
    for (int i = 0; i < count; ++i)
        writeFile(path(QStringLiteral("from%1/report.txt").arg(i)), QByteArray::number(i));
    // Atomic because the moves may run on several threads at once.
    std::atomic<int> moved{0};
    Dispatch::apply(count, [&](int i) {
        if (FileRemover::instance().moveToTrash(path(QStringLiteral("from%1/report.txt").arg(i))))
            ++moved;
    });
    EXPECT_EQ(moved.load(), count);
    // Which move gets which name depends on timing, so the contents are collected from the eight
    // expected names and sorted. An overwritten file would show up as a missing digit, and a
    // skipped number as an empty string.
    QStringList contents;
    for (int attempt = 1; attempt <= count; ++attempt)
        contents << QString::fromUtf8(readFile(FileRemover::trashPath() + "/" + FileRemover::trashName("report.txt", attempt)));
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(FileRemoverTest, TrashingALinkMovesTheLinkAndLeavesItsTarget)
{
    writeFile(path("target/inside.txt"));
    ASSERT_TRUE(QFile::link(path("target"), path("shortcut")));
    QString where;
    ASSERT_TRUE(FileRemover::instance().moveToTrash(path("shortcut"), &where));
    EXPECT_TRUE(QFileInfo(where).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("target/inside.txt")));
    // Trashing a missing item fails, unlike removeItem, which counts it as done: there is nothing
    // to put in the Trash.
    EXPECT_FALSE(FileRemover::instance().moveToTrash(path("gone")));
}

TEST_F(FileRemoverTest, TrashingAcrossFileSystemsCopiesThenRemoves)
{
    struct stat home;
    struct stat shm;
    // A rename works only within one file system, so the copying path is reached only if the two
    // device numbers differ. Without such a second place the test has nothing to check.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(TestEnvironment::home()).constData(), &home) != 0
        || home.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    QTemporaryDir other("/dev/shm/moravel-trash-XXXXXX");
    ASSERT_TRUE(other.isValid());
    const QString item = other.path() + "/Bundle.app";
    writeFile(item + "/Contents/MacOS/tool", "binary");
    writeFile(path("outside.txt"), "outside");
    ASSERT_TRUE(QFile::link(path("outside.txt"), item + "/Contents/link"));
    // The execute bit is set here so that the check below can tell whether the copy kept the
    // permissions.
    QFile::setPermissions(item + "/Contents/MacOS/tool", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QString where;
    ASSERT_TRUE(FileRemover::instance().moveToTrash(item, &where));

    EXPECT_FALSE(existsNoFollow(item));
    EXPECT_EQ(where, FileRemover::trashPath() + "/Bundle.app");
    EXPECT_EQ(readFile(where + "/Contents/MacOS/tool"), "binary");
    EXPECT_TRUE(QFileInfo(where + "/Contents/MacOS/tool").isExecutable());
    // The link must arrive as a link with its old target, not as a copy of the file it points to.
    EXPECT_EQ(QFileInfo(where + "/Contents/link").symLinkTarget(), path("outside.txt"));
    EXPECT_EQ(readFile(path("outside.txt")), "outside");
}

namespace {
// Reports failure and touches nothing on disk; the other operations are inherited.
class RefusingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
};
} // namespace

TEST(FileRemoverInstance, ATestRemoverTakesThePlaceOfTheDefault)
{
    RefusingRemover refusing;
    FileRemover::setInstance(&refusing);
    EXPECT_EQ(&FileRemover::instance(), &refusing);
    // A null pointer brings the default back. This has to happen before the test returns, as the
    // remover lives on its stack and the pointer would outlive it.
    FileRemover::setInstance(nullptr);
    EXPECT_NE(&FileRemover::instance(), &refusing);
}

TEST_F(FileRemoverTest, TrashingNeverPassesALinkedFolderOrDotDot)
{
    writeFile(path("Documents/report.txt"), "precious");
    writeFile(path("Library/cache.bin"));
    writeFile(path("elsewhere/cache/data.bin"), "precious");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("Caches")));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("Library")));
    // Two paths with "..", a relative one that exists from the current folder, and two that run
    // through the link "Caches". On refusal the output path must stay empty, so a caller cannot
    // take it for a new place.
    for (const QString &given :
        {path("Library/../Documents"), path("Library/.."), QString("cache.bin"), path("Caches/cache"), path("Caches/cache/data.bin")}) {
        QString trashed;
        EXPECT_FALSE(FileRemover::instance().moveToTrash(given, &trashed)) << given.toStdString();
        EXPECT_TRUE(trashed.isEmpty());
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(readFile(path("Documents/report.txt")), "precious");
    EXPECT_EQ(readFile(path("elsewhere/cache/data.bin")), "precious");
    EXPECT_TRUE(QFileInfo::exists(path("Library/cache.bin")));
    EXPECT_TRUE(QDir(FileRemover::trashPath()).isEmpty());

    // A Trash that is a link is not used.
    QDir(FileRemover::trashPath()).removeRecursively();
    ASSERT_TRUE(QFile::link(path("elsewhere"), FileRemover::trashPath()));
    EXPECT_FALSE(FileRemover::instance().moveToTrash(path("Library/cache.bin")));
    EXPECT_TRUE(QFileInfo::exists(path("Library/cache.bin")));
    // The file would have turned up here had the move gone through the linked Trash.
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere/cache.bin")));
    // Removes the link and not its target. Left in place, it would point into this test's
    // temporary folder, which goes when the test ends.
    QFile::remove(FileRemover::trashPath());
}

// A parent swapped for a link to a folder where the name does not exist: the
// item was not removed, so the removal must not count as done.
TEST_F(FileRemoverTest, ALinkedParentWithoutTheNameIsNoSuccess)
{
    writeFile(path("empty-elsewhere/other"));
    ASSERT_TRUE(QFile::link(path("empty-elsewhere"), path("Caches")));
    EXPECT_FALSE(FileRemover::instance().removeItem(path("Caches/gone.bin")));
    // A folder that is really missing on the way: nothing is there, which is done.
    EXPECT_TRUE(FileRemover::instance().removeItem(path("missing/folder/gone.bin")));
}

TEST_F(FileRemoverTest, TheLinkGuardHoldsWithTheHomeAtTheRoot)
{
    writeFile(path("elsewhere/cache/data.bin"), "precious");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("Caches")));
    // With "/" as the home, every absolute path lies below it, so the check for linked folders
    // must still catch "Caches". Both answers are stored first and judged only after the usual
    // home is back.
    RealHome::setOverride("/");
    const bool removed = FileRemover::instance().removeItem(path("Caches/cache"));
    const bool trashed = FileRemover::instance().moveToTrash(path("Caches/cache/data.bin"));
    RealHome::setOverride(TestEnvironment::home());
    EXPECT_FALSE(removed);
    EXPECT_FALSE(trashed);
    EXPECT_EQ(readFile(path("elsewhere/cache/data.bin")), "precious");
}

// Thousands of levels: the removal neither runs out of file handles nor
// leaves anything, and other work can still open files meanwhile.
TEST_F(FileRemoverTest, VeryDeepTreesGoWithFewOpenHandles)
{
    const int depth = 3000;
    // Built before the limit is lowered, so that the tight limit bears on the removal alone. At
    // 3000 levels, with at least two bytes for each, the full path passes the 4096 bytes Linux
    // takes in one call, so the bottom cannot be reached by a single path.
    TestFiles::deepTree(path("deep"), depth, QByteArray());

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit tight = saved;
    // With 256 handles for 3000 levels, a removal that kept one open per level would fail. Only
    // the soft limit changes, so the process may raise it again without special rights.
    tight.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool removed = FileRemover::instance().removeItem(path("deep"));
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(existsNoFollow(path("deep")));
}
