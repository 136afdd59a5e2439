#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

#include "OldScreenFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldViewController.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "support/RepaintProbe.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kListingPauseMs = 20;
// tree, its 40 folders and their 20 each.
constexpr int kFolders = 1 + 40 + 40 * 20;

// tree/aN/bM: 40 folders of 20, so that the walk, slowed in every folder it
// lists, runs for seconds (longer on fewer cores).
void makeTree(const QString &tree)
{
    for (int a = 0; a < 40; ++a) {
        for (int b = 0; b < 20; ++b)
            ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/a%1/b%2").arg(a).arg(b)));
    }
}

// What the walk's listing threads did, as the listing hook saw it.
struct Listings
{
    std::atomic<int> count{0};
    QElapsedTimer clock;
    QMutex lock;
    QList<qint64> times;

    int countSince(qint64 since)
    {
        QMutexLocker locker(&lock);
        int n = 0;
        for (const qint64 at : std::as_const(times))
            n += at >= since ? 1 : 0;
        return n;
    }
};

} // namespace

// A large and old scan whose walk lists slowly, as on a deep home or a slow
// disk, while another window repaints every 40 ms with large blended fills
// (which Qt's painting splits over its own global pool, the main thread
// waiting for the parts). The window keeps painting, a Stop queued like a
// click reaches the page at once, the walk's threads are idle soon after it
// and the page says the scan was stopped.
TEST_F(OldScreenTest, TheWindowKeepsPaintingDuringALongWalkAndAStopTakesAtOnce)
{
    // Outside the home, which other walks of the application go through.
    QTemporaryDir chosen(TestEnvironment::root() + QStringLiteral("/walk-XXXXXX"));
    ASSERT_TRUE(chosen.isValid());
    const QString tree = chosen.path() + QStringLiteral("/tree");
    makeTree(tree);
    UserDefaults::standard().setValue(QStringLiteral("LargeSavePaths"), QStringList{tree});
    Listings listings;
    listings.clock.start();
    const JunkFolderWalk::ListedHook hook = [&listings, &tree](const QString &folder) {
        if (!folder.startsWith(tree))
            return;
        {
            QMutexLocker locker(&listings.lock);
            listings.times.append(listings.clock.elapsed());
        }
        ++listings.count;
        QThread::msleep(kListingPauseMs);
    };
    launch();
    RepaintProbe probe;
    probe.show();
    JunkFolderWalk::setListedHook(&hook);
    click(screen()->scanButton());
    const bool walking = waitFor([&listings] { return listings.count.load() > 0; });
    if (walking) {
        probe.restart();
        QTest::qWait(800);
    }
    const int paints = probe.paints();
    const qint64 longestGap = probe.longestGapMs();

    // Stop, queued behind whatever the main thread has to do, as a click is.
    QElapsedTimer sinceClick;
    qint64 slotLateMs = -1;
    qint64 stoppedAt = -1;
    sinceClick.start();
    QTimer::singleShot(0, screen(), [&] {
        slotLateMs = sinceClick.elapsed();
        stoppedAt = listings.clock.elapsed();
        click(screen()->stopButton());
    });
    const bool clicked = waitFor([&slotLateMs] { return slotLateMs >= 0; });
    const bool idle = clicked
        && waitFor(
            [] { return !OldFileScan::shareOldFileScan()->isScanning() && Dispatch::parallelPool()->activeThreadCount() == 0; }, 1000);
    const qint64 idleAfterMs = sinceClick.elapsed() - slotLateMs;
    const bool ended = waitFor([this] { return !screen()->isDoing(); });
    JunkFolderWalk::setListedHook(nullptr);

    ASSERT_TRUE(walking) << "the walk never listed a folder";
    EXPECT_GE(paints, 8) << "paints in 800 ms while the walk ran";
    EXPECT_LE(longestGap, 250) << "the window did not paint for that long while the walk ran";
    ASSERT_TRUE(clicked);
    EXPECT_LE(slotLateMs, 250) << "the Stop waited for the main thread";
    EXPECT_TRUE(idle) << "the walk still ran " << idleAfterMs << " ms after the Stop";
    // Each listing thread ends the folder at hand, then takes no other.
    EXPECT_LE(listings.countSince(stoppedAt), Dispatch::parallelPool()->maxThreadCount() + 1);
    EXPECT_LT(listings.count.load(), kFolders) << "the walk went to its end";
    ASSERT_TRUE(ended) << "the scan never ended";
    EXPECT_EQ(screen()->okTitleText()->text(), QStringLiteral("Scan Stopped"));
    EXPECT_TRUE(notifier.texts.isEmpty()) << "a notice titled \"Scan Completed\" for a stopped scan";
    RecordProperty("paints", paints);
    RecordProperty("longestGapMs", int(longestGap));
    RecordProperty("stopLateMs", int(slotLateMs));
}
