#include <QDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "DuplicateTestTree.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "platform/FileName.h"
#include "platform/ScannedIdentity.h"

namespace {

constexpr qint64 kSize = 300000; // several parts of the side-by-side reads
constexpr qint64 kOldTime = 1'000'000'000;

// What both files hold when the scan begins.
QByteArray original()
{
    QByteArray bytes(kSize, Qt::Uninitialized);
    for (qint64 i = 0; i < kSize; ++i)
        bytes[i] = char((i * 131) % 251);
    return bytes;
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(FileName::encode(path).constData(), &st), 0) << path.toStdString();
    return st;
}

void setTime(const QString &path, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, FileName::encode(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The file system stamps change times from a coarse clock: a change made
// in the same tick as the last one would not show. Waits (on the file
// system's own stamps, never on a timer) until a new tick has begun.
void waitForANewTick(const QString &path)
{
    const QString probe = path + ".tick";
    const int fd = ::open(FileName::encode(probe).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const struct timespec last = statOf(path).st_ctim;
    for (mode_t mode = 0600;; mode ^= 0040) {
        ASSERT_EQ(::fchmod(fd, mode), 0);
        struct stat st = {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        if (st.st_ctim.tv_sec != last.tv_sec || st.st_ctim.tv_nsec != last.tv_nsec)
            break;
        std::this_thread::yield();
    }
    ::close(fd);
    ::unlink(FileName::encode(probe).constData());
}

void overwriteFirstByte(const QString &path, char byte)
{
    const int fd = ::open(FileName::encode(path).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, &byte, 1, 0), 1);
    ::close(fd);
}

void toggleMode(const QString &path)
{
    waitForANewTick(path);
    ASSERT_EQ(::chmod(FileName::encode(path).constData(), statOf(path).st_mode ^ 0040), 0);
}

struct Change
{
    const char *name;
    // Made to the second file each time a part of it was read; `times` is
    // how often it was made before.
    std::function<void(const QString &path, int times)> apply;
    bool listed;
};

const QList<Change> &changes()
{
    static const QList<Change> table{
        {"left alone", [](const QString &, int) {}, true},
        {"edited where already compared, its time set anew",
            [](const QString &path, int times) {
                if (times == 0) {
                    overwriteFirstByte(path, 'X');
                    setTime(path, kOldTime + 60);
                }
            },
            false},
        {"edited where already compared, its time put back",
            [](const QString &path, int times) {
                if (times == 0) {
                    waitForANewTick(path);
                    overwriteFirstByte(path, 'X');
                    setTime(path, kOldTime);
                }
            },
            false},
        {"rewritten with the same bytes, its time set anew",
            [](const QString &path, int times) {
                if (times == 0) {
                    overwriteFirstByte(path, original().at(0));
                    setTime(path, kOldTime + 60);
                }
            },
            false},
        {"replaced by a file of the same bytes and time",
            [](const QString &path, int times) {
                if (times == 0) {
                    waitForANewTick(path);
                    const QString beside = path + ".new";
                    QFile file(beside);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(original());
                    file.close();
                    setTime(beside, kOldTime);
                    ASSERT_EQ(::rename(FileName::encode(beside).constData(), FileName::encode(path).constData()), 0);
                }
            },
            false},
        // Only the change time moves: compared once more, the pair holds.
        {"its mode changed once",
            [](const QString &path, int times) {
                if (times == 0)
                    toggleMode(path);
            },
            true},
        {"its mode changed at every read", [](const QString &path, int) { toggleMode(path); }, false},
    };
    return table;
}

// The comparison's seam is taken away whatever the test's end.
class DuplicateCompareSeamTest : public DuplicateTestTree
{
protected:
    void TearDown() override
    {
        ContentCompare::setReadObserver({});
        DuplicateTestTree::TearDown();
    }
};

class DuplicateCompareChangeTest : public DuplicateCompareSeamTest, public ::testing::WithParamInterface<int>
{
protected:
    // Changes the file at `changed` through the comparison's seam, each
    // time a part of it past the first was read.
    void changeWhileCompared(const QString &changed, const Change &change)
    {
        ContentCompare::setReadObserver([this, changed, change](const QString &path, qint64 readSoFar) {
            if (path == changed && readSoFar > ContentCompare::kSample)
                change.apply(path, m_changes++);
        });
    }

    std::atomic<int> m_changes{0};
};

} // namespace

// Two files are copies only when their contents were compared whole while
// neither changed; a file written meanwhile is compared again or left out.
TEST_P(DuplicateCompareChangeTest, AFileChangedWhileComparedIsNoCopy)
{
    const Change &change = changes().at(GetParam());
    for (const char *name : {"R/a.bin", "R/b.bin"}) {
        write(name, original());
        setTime(path(name), kOldTime);
    }
    waitForANewTick(path("R/b.bin"));
    changeWhileCompared(path("R/b.bin"), change);
    DuplicateFile engine;
    engine.askScan();
    engine.listDupFile_new({path("R")});

    const QList<QStringList> expected = change.listed ? QList<QStringList>{{"R/a.bin", "R/b.bin"}} : QList<QStringList>{};
    EXPECT_EQ(describe(engine.data()), expected);
    if (GetParam() > 0) {
        EXPECT_GT(m_changes.load(), 0) << "the change was never made";
    }
    // What is listed is what the removal will find.
    for (const FileArrayPtr &group : engine.data()) {
        for (const DupFileInfoPtr &copy : group->array())
            EXPECT_TRUE(copy->changedSinceScan().isEmpty()) << copy->path().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DuplicateCompareChangeTest, ::testing::Range(0, int(changes().size())), [](const ::testing::TestParamInfo<int> &info) {
        QString name = QString::fromLatin1(changes().at(info.param).name);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        return name.toStdString();
    });

// Past the files compared side by side, digests decide; a file changed
// while they are read still joins no set, and its copies still make one.
TEST_F(DuplicateCompareSeamTest, ManyCandidatesLeaveOutTheOneChangedWhileRead)
{
    QStringList paths;
    QList<ScannedIdentity> seen;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        write(name, 5000, 1);
        setTime(path(name), kOldTime);
        paths << path(name);
        seen << ScannedIdentity::of(path(name));
    }
    const QString changed = path("n5");
    ContentCompare::setReadObserver([changed](const QString &read, qint64) {
        if (read == changed)
            setTime(read, kOldTime + 60);
    });
    const QList<QList<int>> sets = ContentCompare::identicalSets(paths, 5000, nullptr, seen);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.first().size(), 39);
    EXPECT_FALSE(sets.first().contains(5));
}
