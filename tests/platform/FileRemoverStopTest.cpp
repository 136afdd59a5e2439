/*
 * Checks how a stop flag cuts removals short. A StopScope makes the caller's atomic flag count for
 * the current thread while the scope lives: under a set flag a folder removal fails, yet a lone
 * file still goes. The fixture gives each test a fresh folder of 20 files and one single file.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "platform/FileRemover.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

class FileRemoverStopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (int i = 0; i < 20; ++i)
            TestFiles::write(path(QStringLiteral("cache/sub/%1").arg(i)));
        TestFiles::write(path("single"));
    }
    QString path(const QString &relative) const { return m_dir.path() + "/" + relative; }

    QTemporaryDir m_dir{TestEnvironment::home() + "/remover-stop-XXXXXX"};
};

} // namespace

TEST_F(FileRemoverStopTest, ASetStopEndsAFolderRemovalAndItFails)
{
    std::atomic<bool> stop{true};
    // Declared after the flag, so the scope ends before the flag it points to.
    const FileRemover::StopScope scope(&stop);
    EXPECT_TRUE(FileRemover::stopRequested());
    EXPECT_FALSE(FileRemover::instance().removeItem(path("cache")));
    // The flag was set before the removal began, so all 20 files are still there.
    EXPECT_EQ(QDir(path("cache/sub")).entryList(QDir::Files).size(), 20);
    // A lone file is one step: it is not cut short.
    EXPECT_TRUE(FileRemover::instance().removeItem(path("single")));
}

TEST_F(FileRemoverStopTest, AClearStopOrNoScopeRemovesTheWholeFolder)
{
    EXPECT_FALSE(FileRemover::stopRequested());
    std::atomic<bool> stop{false};
    {
        const FileRemover::StopScope scope(&stop);
        EXPECT_FALSE(FileRemover::stopRequested());
        EXPECT_TRUE(FileRemover::instance().removeItem(path("cache/sub")));
    }
    EXPECT_TRUE(FileRemover::instance().removeItem(path("cache")));
    EXPECT_FALSE(QFileInfo::exists(path("cache")));
}

TEST_F(FileRemoverStopTest, ScopesNestAndBelongToTheirThread)
{
    std::atomic<bool> set{true};
    std::atomic<bool> clear{false};
    const FileRemover::StopScope outer(&set);
    {
        const FileRemover::StopScope inner(&clear);
        EXPECT_FALSE(FileRemover::stopRequested());
    }
    // The end of the inner scope brings back the outer flag, which is still set.
    EXPECT_TRUE(FileRemover::stopRequested());
    // Another thread's removals do not see this thread's stop.
    bool removed = false;
    // The outer scope stays in force here meanwhile. The join comes before the read of removed, so
    // a plain bool is enough.
    std::thread other([&] { removed = FileRemover::instance().removeItem(path("cache")); });
    other.join();
    EXPECT_TRUE(removed);
}
