#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <mutex>

#include "TrashWatcherHome.h"
#include "platform/Dispatch.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/KestruneNotice.h"

using namespace TrashWatcherHome;
using UninstallerTestHome::waitFor;

namespace {
// Only a watcher that hangs waits this long; a loaded machine may need many
// seconds where an idle one needs milliseconds.
constexpr int kPatience = 120000;

// Counts what the watcher asks of its notice.
class FakeNotice : public KestruneNotice
{
public:
    void present(const AppItemList &records, qint64 total) override
    {
        ++presented;
        lastRecords = records;
        lastTotal = total;
        sincePresented.start();
    }
    void orderFront() override { ++broughtFront; }
    void slideOut() override { ++slidOut; }
    void closeNotice() override
    {
        ++closed;
        shownFor = sincePresented.elapsed();
    }

    int presented = 0;
    int broughtFront = 0;
    int slidOut = 0;
    int closed = 0;
    AppItemList lastRecords;
    qint64 lastTotal = 0;
    // From the last presentation to the last close, in milliseconds.
    QElapsedTimer sincePresented;
    qint64 shownFor = -1;
};

// The real engine, with counts of the checks and a gate that can hold them.
class CountingEngine : public UninstallApp
{
public:
    bool chechNewApp() override
    {
        const int now = ++running;
        int seen = maxRunning.load();
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) { }
        ++checks;
        while (hold.load())
            QThread::msleep(2);
        const bool arrived = UninstallApp::chechNewApp();
        --running;
        return arrived;
    }
    qint64 removeAppItem(const AppItemList &records) override
    {
        ++removals;
        return UninstallApp::removeAppItem(records);
    }

    std::atomic<int> checks{0};
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> removals{0};
    std::atomic<bool> hold{false};
};

class KestruneInstallerTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        watcher = std::make_unique<KestruneInstaller>(&engine);
        timing.tick = 20;
        timing.orderFront = 10;
        timing.noticeLife = 60000;
        timing.afterClean = 50;
        timing.slideOut = 10;
        watcher->setTiming(timing);
        watcher->setNoticeFactory([this] {
            ++made;
            return &notice;
        });
    }

    void TearDown() override
    {
        watcher->uninstall();
        engine.hold.store(false);
        // Let the last checks end before the engine goes.
        waitFor([this] { return engine.running.load() == 0; }, kPatience);
        Fixture::TearDown();
    }

    // Until the watcher's timer has fired `count` more times.
    bool ticks(int count)
    {
        auto *timer = watcher->findChild<QTimer *>();
        if (!timer)
            return false;
        QSignalSpy fired(timer, &QTimer::timeout);
        while (fired.count() < count) {
            if (!fired.wait(kPatience))
                return false;
        }
        return true;
    }

    // Until every delayed call the watcher has queued for `ms` from now or
    // sooner has had its turn: main-thread timers fire in order of their
    // deadlines.
    bool waited(int ms)
    {
        bool reached = false;
        Dispatch::after(ms, [&reached] { reached = true; });
        return waitFor([&reached] { return reached; }, kPatience);
    }

    // Until the checks the ticks have sent so far have ended.
    static bool checksEnded() { return Dispatch::globalQueue()->waitForDone(kPatience); }

    // An application with one leftover of `bytes` thrown into the Trash.
    void throwAway(const QString &name, int bytes)
    {
        TestFiles::write(library("Caches/com." + name.toLower() + "." + name + "/c"), QByteArray(bytes, 'c'));
        throwIntoTrash(name, "com." + name.toLower() + "." + name, name);
    }

    CountingEngine engine;
    FakeNotice notice;
    KestruneInstaller::Timing timing;
    int made = 0;
    std::unique_ptr<KestruneInstaller> watcher;
};
} // namespace

TEST_F(KestruneInstallerTest, AnApplicationThrownAwayBringsUpOneNoticeWithAllItsLeftovers)
{
    throwAway("Early", 300);
    watcher->install();
    ASSERT_TRUE(waitFor([this] { return engine.checks.load() >= 3; }, kPatience));
    EXPECT_EQ(notice.presented, 0) << "applications already in the Trash are not offered";

    throwAway("Late", 700);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(recordNames(notice.lastRecords), (QStringList{"Early", "Late"}));
    EXPECT_EQ(notice.lastTotal, 1000);
    EXPECT_EQ(recordNames(watcher->removeObjs()), (QStringList{"Early", "Late"}));
    EXPECT_TRUE(waitFor([this] { return notice.broughtFront == 1; }, kPatience));

    // A second one later refreshes the same window.
    throwAway("Third", 100);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 2; }, kPatience)) << "presenting ended the first scan";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(notice.lastTotal, 1100);
    ASSERT_TRUE(waited(timing.orderFront));
    EXPECT_EQ(notice.broughtFront, 1) << "brought to the front only when made";
}

TEST_F(KestruneInstallerTest, NoLeftoversNoNoticeAndRowsOfNoSizeOfferTenThousandBytes)
{
    watcher->install();
    throwIntoTrash("Bare", "com.bare.Bare", "Bare");
    ASSERT_TRUE(waitFor([this] { return engine.allApps().size() == 1; }, kPatience));
    ASSERT_TRUE(waitFor([this] { return !watcher->scaning() && engine.checks.load() >= 3; }, kPatience));
    EXPECT_EQ(notice.presented, 0);
    EXPECT_EQ(made, 0);

    QDir().mkpath(library("Caches/com.empty.Empty"));
    throwIntoTrash("Empty", "com.empty.Empty", "Empty");
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    EXPECT_EQ(notice.lastTotal, 10000);
    ASSERT_EQ(notice.lastRecords.size(), 1);
    EXPECT_EQ(notice.lastRecords[0]->size(), 1000);
}

TEST_F(KestruneInstallerTest, ChecksNeverOverlapAndInstallingTwiceMakesOneTimer)
{
    watcher->install();
    watcher->install();
    EXPECT_EQ(watcher->findChildren<QTimer *>().size(), 1);
    engine.hold.store(true);
    ASSERT_TRUE(waitFor([this] { return engine.checks.load() == 1; }, kPatience));
    // Ticks go on meanwhile; none starts a second check.
    ASSERT_TRUE(ticks(10));
    EXPECT_TRUE(watcher->scaning());
    EXPECT_EQ(engine.checks.load(), 1);
    engine.hold.store(false);
    ASSERT_TRUE(waitFor([this] { return engine.checks.load() >= 4; }, kPatience));
    EXPECT_EQ(engine.maxRunning.load(), 1);
}

TEST_F(KestruneInstallerTest, CleanRemovesOnceAndPausesTheTicksUntilTheNoticeIsClosed)
{
    watcher->install();
    throwAway("Gone", 500);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    const QString leftover = library("Caches/com.gone.Gone");

    EXPECT_EQ(watcher->onClean(), 500);
    EXPECT_TRUE(watcher->isCleaning());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    ASSERT_TRUE(checksEnded());
    const int checks = engine.checks.load();
    EXPECT_EQ(watcher->onClean(), 0) << "the offered rows are taken once";
    EXPECT_EQ(engine.removals.load(), 2);
    // The notice closes shortly after; until then ticks do nothing. No event
    // has run since the clean, so the notice is still up for this tick.
    watcher->fileMonitor();
    ASSERT_TRUE(checksEnded());
    EXPECT_EQ(engine.checks.load(), checks);
    ASSERT_TRUE(waitFor([this] { return notice.closed >= 1; }, kPatience));
    EXPECT_GE(notice.slidOut, 1);
    EXPECT_FALSE(watcher->isCleaning());
    EXPECT_TRUE(waitFor([&] { return engine.checks.load() > checks; }, kPatience));
}

TEST_F(KestruneInstallerTest, UninstallStopsTheTicksButLeavesTheNoticeUp)
{
    watcher->install();
    throwAway("Shown", 200);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    const QPointer<QTimer> timer = watcher->findChild<QTimer *>();
    ASSERT_TRUE(timer);
    watcher->uninstall();
    EXPECT_FALSE(watcher->isInstalled());
    EXPECT_FALSE(timer->isActive());
    // A check the last tick sent may still be queued.
    ASSERT_TRUE(checksEnded());
    const int checks = engine.checks.load();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(timer.isNull()) << "the timer goes";
    ASSERT_TRUE(checksEnded());
    EXPECT_EQ(engine.checks.load(), checks);
    EXPECT_EQ(notice.closed, 0);
    EXPECT_EQ(notice.slidOut, 0);
    watcher->uninstall(); // harmless when stopped
}

TEST_F(KestruneInstallerTest, TheNoticeClosesByItselfAfterItsLife)
{
    timing.noticeLife = 100;
    watcher->setTiming(timing);
    watcher->install();
    throwAway("Brief", 200);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    ASSERT_TRUE(waitFor([this] { return notice.closed == 1; }, kPatience));
    EXPECT_EQ(notice.slidOut, 1);
    EXPECT_GE(notice.shownFor, timing.noticeLife) << "up for its whole life";
}

TEST_F(KestruneInstallerTest, CleanTakesWhatTheNoticeShowsNotALaterGathering)
{
    watcher->install();
    throwAway("First", 300);
    ASSERT_TRUE(waitFor([this] { return notice.presented == 1; }, kPatience));
    const AppItemList offered = notice.lastRecords;
    throwAway("Second", 400);
    ASSERT_TRUE(waitFor([this] { return watcher->removeObjs().size() == 2; }, kPatience));

    EXPECT_EQ(watcher->onClean(offered), 300);
    EXPECT_FALSE(QFileInfo::exists(library("Caches/com.first.First")));
    EXPECT_TRUE(QFileInfo::exists(library("Caches/com.second.Second")));
    EXPECT_TRUE(watcher->removeObjs().isEmpty());
}
