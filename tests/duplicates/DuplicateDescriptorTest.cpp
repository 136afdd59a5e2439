#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DuplicateTestTree.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateGrouping.h"
#include "duplicates/DuplicateWalk.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// The soft limit on open files, lowered for one test and put back after it.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        m_ok = ::getrlimit(RLIMIT_NOFILE, &m_saved) == 0;
        struct rlimit tight = m_saved;
        tight.rlim_cur = std::min(soft, m_saved.rlim_max);
        m_ok = m_ok && ::setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    struct rlimit m_saved = {};
    bool m_ok = false;
};

// Takes every descriptor left under the limit until let go.
class AllDescriptorsTaken
{
public:
    AllDescriptorsTaken()
    {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_held.push_back(fd);
    }
    ~AllDescriptorsTaken() { release(); }
    AllDescriptorsTaken(const AllDescriptorsTaken &) = delete;
    AllDescriptorsTaken &operator=(const AllDescriptorsTaken &) = delete;
    void release()
    {
        for (int fd : m_held)
            ::close(fd);
        m_held.clear();
    }

private:
    std::vector<int> m_held;
};

// The console log, read while no descriptor is left: opened before, and
// read from where it ended then.
class LogWatch
{
public:
    explicit LogWatch(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
        , m_from(m_fd >= 0 ? ::lseek(m_fd, 0, SEEK_END) : 0)
    { }
    ~LogWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LogWatch(const LogWatch &) = delete;
    LogWatch &operator=(const LogWatch &) = delete;
    bool isOpen() const { return m_fd >= 0; }
    bool says(const char *text) const
    {
        QByteArray bytes(1 << 16, '\0');
        const ssize_t length = ::pread(m_fd, bytes.data(), size_t(bytes.size()), m_from);
        return length > 0 && bytes.left(length).contains(text);
    }

private:
    const int m_fd;
    const off_t m_from;
};

class DuplicateDescriptorTest : public DuplicateTestTree
{
protected:
    void SetUp() override
    {
        DuplicateTestTree::SetUp();
        m_log = TestEnvironment::root() + QStringLiteral("/console.log");
        ConsoleLog::redirectTo(m_log);
        // Small files count: every non-empty one.
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSizeManual"), true);
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSize"), 0.0);
    }
    QString log() const { return QString::fromUtf8(TestFiles::read(m_log)); }
    // `count` copies of one content, a hundred to a folder beside a file of
    // the folder's own: no two folders are copies.
    QStringList writeCopies(int count)
    {
        const QByteArray content = pattern(300, 7);
        QStringList written;
        for (int i = 0; i < count; ++i) {
            const QString relative = QStringLiteral("R/%1/copy%2.bin").arg(i / 100).arg(i);
            write(relative, content);
            written << path(relative);
            if (i % 100 == 0)
                write(QStringLiteral("R/%1/own.bin").arg(i / 100), pattern(200, i + 8));
        }
        return written;
    }

    QString m_log;
};

} // namespace

// Thousands of copies of one file, under the 1,024 open files of a desktop
// session: one group holds every copy, and no copy is said to have changed
// or failed to open, whether the scan or the comparison alone finds them.
TEST_F(DuplicateDescriptorTest, EveryCopyOfAThousandsStrongSetIsFoundUnderTheSessionsLimit)
{
    const int copies = 3000;
    const QStringList paths = writeCopies(copies);
    QList<int> counts;
    {
        const DescriptorLimit limit(1024);
        ASSERT_TRUE(limit.ok());
        DuplicateFile engine;
        engine.askScan();
        engine.listDupFile_new({path("R")});
        for (const FileArrayPtr &group : engine.data())
            counts << group->count();
        const QList<QList<int>> sets = ContentCompare::identicalSets(paths, 300);
        for (const QList<int> &set : sets)
            counts << set.size();
    }
    EXPECT_EQ(counts, (QList<int>{copies, copies}));
    const QString written = log();
    EXPECT_FALSE(written.contains(QStringLiteral("changed while it was compared")));
    EXPECT_FALSE(written.contains(QStringLiteral("Too many open files")));
}

// While no descriptor is free, a comparison waits for one rather than
// leaving a file out: once descriptors are let go, every copy is found.
TEST_F(DuplicateDescriptorTest, AShortageOfDescriptorsDropsNoCopy)
{
    const QStringList paths = writeCopies(40);
    const DescriptorLimit limit(256);
    ASSERT_TRUE(limit.ok());
    QList<QList<int>> sets;
    std::atomic<bool> done{false};
    const LogWatch watch(m_log);
    ASSERT_TRUE(watch.isOpen());
    const auto shortageLogged = [&watch] { return watch.says("Too many open files"); };
    {
        // The thread is started before the descriptors go: a sanitizer's
        // own checks at a thread's start need a pipe.
        std::atomic<bool> shortage{false};
        std::thread compare([&] {
            while (!shortage.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sets = ContentCompare::identicalSets(paths, 300);
            done.store(true);
        });
        AllDescriptorsTaken taken;
        shortage.store(true);
        // Let go once the comparison has met the shortage (a hang guard only).
        for (int i = 0; i < 6000 && !done.load() && !shortageLogged(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        taken.release();
        compare.join();
    }
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.first().size(), 40);
    EXPECT_FALSE(log().contains(QStringLiteral("changed while it was compared")));
}

// While no descriptor is free, a stage waiting to open a file ends within a
// second of a Stop: the first block and the whole-content comparison with
// nothing, the keys with every confirmed pair kept as a group.
TEST_F(DuplicateDescriptorTest, AStopEndsAWaitForADescriptorWithinASecond)
{
    writeCopies(40);
    std::atomic<bool> notStopped{false};
    DuplicateWalk walk(notStopped, {});
    walk.run({path("R")});
    const QList<QList<int>> bySize = DuplicateGrouping(walk, notStopped).bySize();
    ASSERT_EQ(bySize.size(), 1);
    ASSERT_EQ(bySize.first().size(), 40);
    QList<QList<int>> pairs;
    for (qsizetype i = 0; i + 1 < bySize.first().size(); i += 2)
        pairs.append(bySize.first().mid(i, 2));

    const struct
    {
        const char *stage;
        std::function<qsizetype(DuplicateGrouping &)> run;
        qsizetype left;
    } stages[] = {
        {"first block", [&](DuplicateGrouping &g) { return g.byHead(bySize).size(); }, 0},
        {"whole contents", [&](DuplicateGrouping &g) { return g.byContent(bySize).size(); }, 0},
        {"keys", [&](DuplicateGrouping &g) { return g.withSampledKeys(pairs).size(); }, pairs.size()},
    };
    // The workers exist before the descriptors go (a sanitizer's checks at
    // a thread's start need a pipe).
    Dispatch::apply(QThread::idealThreadCount() + 1, [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    const DescriptorLimit limit(256);
    ASSERT_TRUE(limit.ok());
    for (const auto &s : stages) {
        SCOPED_TRACE(s.stage);
        std::atomic<bool> stop{false};
        std::atomic<bool> go{false};
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        qsizetype left = -1;
        const LogWatch watch(m_log);
        ASSERT_TRUE(watch.isOpen());
        std::thread stage([&] {
            while (!go.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            DuplicateGrouping grouping(walk, stop);
            left = s.run(grouping);
            done.store(true);
            // The thread ends once descriptors are back: a sanitizer's
            // checks at a thread's end need a pipe too.
            while (!released.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        bool waited = false;
        bool endedInTime = false;
        {
            AllDescriptorsTaken taken;
            go.store(true);
            // Hang guards: a loaded machine may take its time to get there.
            for (int i = 0; i < 6000 && !done.load() && !waited; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                waited = watch.says("Too many open files");
            }
            stop.store(true);
            const auto stopped = std::chrono::steady_clock::now();
            while (!done.load() && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(1))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            endedInTime = done.load();
        }
        released.store(true);
        stage.join();
        ASSERT_TRUE(waited) << "no stage met the shortage";
        EXPECT_TRUE(endedInTime) << "still waiting for a descriptor a second after the Stop";
        EXPECT_EQ(left, s.left);
    }
}
