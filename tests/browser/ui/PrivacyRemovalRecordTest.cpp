#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cstddef>
#include <dlfcn.h>

#include "PrivacyScreenFixture.h"
#include "browser/ui/BrowserViewController.h"
#include "shell/UnfinishedWork.h"

// Giving the allocator's free memory back after a large clean takes a
// fraction of a second. The privacy clean's record of unfinished work ends
// as its removal returns, never after that memory went back: a log-out then
// is told at the next start as work cut short, which it was not.
namespace {

std::atomic<bool> privacyTrimsWatched{false};
QMutex privacyTrimsLock;
// The record of unfinished work at each trim while watched.
QList<QStringList> privacyRecordsAtTrims;

class PrivacyRemovalRecord : public PrivacyScreenTest
{
protected:
    void TearDown() override
    {
        privacyTrimsWatched = false;
        {
            const QMutexLocker locker(&privacyTrimsLock);
            privacyRecordsAtTrims.clear();
        }
        PrivacyScreenTest::TearDown();
    }
    static QList<QStringList> recordsAtTrims()
    {
        const QMutexLocker locker(&privacyTrimsLock);
        return privacyRecordsAtTrims;
    }
};

} // namespace

// Every trim of the test program passes through here; watched, it notes the
// record as it stood.
extern "C" int malloc_trim(size_t pad) noexcept
{
    if (privacyTrimsWatched) {
        const QStringList record = UnfinishedWork::tools();
        const QMutexLocker locker(&privacyTrimsLock);
        privacyRecordsAtTrims.append(record);
    }
    using Trim = int (*)(size_t);
    static const auto trim = reinterpret_cast<Trim>(dlsym(RTLD_NEXT, "malloc_trim"));
    return trim ? trim(pad) : 0;
}

TEST_F(PrivacyRemovalRecord, TheRecordEndsBeforeTheCleanGivesItsMemoryBack)
{
    scanAndCheckOnly("x.com", {"Chrom Cache"});
    ASSERT_FALSE(HasFatalFailure());
    privacyTrimsWatched = true;
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReturned(); }, 60000)) << "the removal never returned";
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    // The memory still goes back.
    ASSERT_TRUE(waitFor([] { return !recordsAtTrims().isEmpty(); }, 10000)) << "the clean's memory never went back";
    privacyTrimsWatched = false;
    for (const QStringList &record : recordsAtTrims())
        EXPECT_TRUE(record.isEmpty()) << "recorded as the memory went back: " << record.join(", ").toStdString();
}
