#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "DuplicateTestTree.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "platform/ConsoleLog.h"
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
    // Opened before: the log is read while nothing else can be opened.
    const int logFile = ::open(QFile::encodeName(m_log).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(logFile, 0);
    const auto shortageLogged = [logFile] {
        QByteArray bytes(1 << 16, '\0');
        const ssize_t length = ::pread(logFile, bytes.data(), size_t(bytes.size()), 0);
        return length > 0 && bytes.left(length).contains("Too many open files");
    };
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
    ::close(logFile);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.first().size(), 40);
    EXPECT_FALSE(log().contains(QStringLiteral("changed while it was compared")));
}
