/*
 * Tests the memory page without the shell: the controller is built directly on a delegate that
 * records calls, a manual clock and a meminfo file in a folder of the test's own. The Purgewell
 * script counts its runs and can rewrite that meminfo, so a gain comes from two real readings of
 * the file. freeOnce() presses the button and then works the thread pool, the event loop and the
 * clock in turn until freeEnded is emitted. Proc root, helper folder and alert responder are
 * process-wide settings and are taken back after use.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "memory/KernelCounters.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "memory/ui/MemoryColorVC.h"
#include "platform/AppPaths.h"
#include "platform/Dispatch.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "support/ManualClock.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "vc/ToolScreenDelegate.h"

namespace {

// What the shell is asked, and whether another tool is busy.
struct ShellStandIn : ToolScreenDelegate
{
    bool isDoingMemory() const override { return false; }
    // The controller's view of other tools, set by a test through busy before it asks for a free.
    bool isDoingWork() const override { return busy; }
    // Start and stop go into one list as text, so a test can check their order and their index
    // together.
    void startRotateAnimi(qint64 index) override { calls << QStringLiteral("start %1").arg(index); }
    void stopRotateAnimi(qint64, qint64) override { }
    void stopRotateAnimi(qint64 index) override { calls << QStringLiteral("stop %1").arg(index); }
    void resetCell(qint64) override { }
    void addScanningModule() override { }
    void reduceScanningModule() override { }
    void addCleanTotle(qint64) override { }
    void setWindowZoomEnable() override { }
    void setWindowZoomDisable() override { }
    void backHome() override { }
    void updateanimiAlpha() override { }
    float animiAlpha() const override { return 0.5f; }
    void addForRotateDegree() override { }
    qint64 degree() const override { return 0; }
    float alpha() const override { return 0; }
    void setAlpha(float) override { }
    void setMenuItem(bool) override { }
    void setUrlStr(const QString &) override { }
    bool busy = false;
    QStringList calls;
};

// A /proc of the test's own holding only meminfo, for the object's life.
class Readings
{
public:
    Readings()
    {
        // The path is the same for each object, so files left by an earlier test are removed
        // before the folder is made again.
        QDir(procRoot()).removeRecursively();
        QDir().mkpath(procRoot());
        KernelCounters::setProcRoot(procRoot());
    }
    // The proc root is static state. If it were not taken back, later tests would go on reading
    // from this folder.
    ~Readings() { KernelCounters::setProcRoot(QString()); }
    // Static, so each object uses the same folder and only one should be alive at a time.
    static QString procRoot() { return TestEnvironment::root() + "/screen-proc"; }
    void writeMeminfo(const QByteArray &text) const { TestFiles::write(procRoot() + "/meminfo", text); }
};

// Text in the form of /proc/meminfo, in which only the free figure varies. Other figures stay
// equal between two readings, so a difference comes from free memory alone.
QByteArray meminfo(int freeKb)
{
    return QStringLiteral("MemTotal: 8000000 kB\nMemFree: %1 kB\nActive: 3000000 kB\nInactive: 1000000 kB\n").arg(freeKb).toUtf8();
}

// The memory page over stand-in readings and stand-in helpers. The full
// helper counts its runs and, when told, frees memory in the readings.
class MemoryScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standard().clear();
        // Makes the controller look for its helpers in the temporary folder, where useHelper()
        // then puts the script.
        AppPaths::setHelperDirectoryOverride(helpers.path());
        counters.writeMeminfo(meminfo(2000000));
        useHelper(true);
        screen.setDelegate(&shell);
        // The index comes back in the recorded calls, as in start 8.
        screen.setIndex(8);
        screen.view()->resize(680, 500);
        // isVisible() is true only if the parents are shown as well, so the checks on labels need
        // the page itself to be visible.
        screen.view()->show();
        NotificationCenter::defaultCenter().addObserver(&observer, "cleanFinishNotification",
            [this](const Notification &note) { results << note.object.toMap().value("result").toLongLong(); });
    }
    void TearDown() override
    {
        // The callback captures this and must not outlive the fixture.
        NotificationCenter::defaultCenter().removeObserver(&observer);
        AppPaths::setHelperDirectoryOverride(QString());
        AlertPanel::setResponder(nullptr);
    }

    // The full helper; when it frees, the reading shows 1 GB more free after it.
    void useHelper(bool frees)
    {
        // The run is recorded first, then printf overwrites meminfo. Line ends in the text are
        // turned into a backslash and an n, which keeps the command on one line; printf turns them
        // back, so the file has one entry per line again.
        const QString script = "#!/bin/sh\necho run >> '" + runsFile() + "'\n"
            + (frees ? "printf '" + QString::fromUtf8(meminfo(3000000)).replace("\n", "\\n") + "' > '" + counters.procRoot() + "/meminfo'\n"
                     : QString());
        const QString path = helpers.path() + "/Purgewell";
        TestFiles::write(path, script.toUtf8());
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString runsFile() const { return helpers.path() + "/runs"; }
    int runs() const
    {
        // No file yet means no run yet, which gives 0.
        QFile file(runsFile());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // Presses Optimize and lets the free run to its outcome.
    void freeOnce()
    {
        // Remembered before the press, so the wait ends with this free and not with an earlier
        // one.
        const int ended = endedCount;
        screen.onClean();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The order matters in each round: the pool gets up to 100 ms to finish the work,
                // processEvents delivers what it queued for this thread, and only then does the
                // clock move so that the timers set by it fall due.
                Dispatch::globalQueue()->waitForDone(100);
                QCoreApplication::processEvents();
                clock.advance(1200);
                return endedCount > ended;
            },
            15000))
            << "the free never ended";
    }

    // The members are built in this order and destroyed in reverse. The clock, the shell and the
    // readings come before the screen that uses them, so they outlive it.
    QTemporaryDir helpers{TestEnvironment::root() + "/helpers-XXXXXX"};
    Readings counters;
    ManualClock clock;
    ShellStandIn shell;
    MemoryCleanViewController screen{nullptr, clock};
    int endedCount = 0;
    QObject observer;
    QList<qint64> results;
    // Declared after screen, since the initialiser connects to it and needs it built.
    QMetaObject::Connection ended = QObject::connect(&screen, &MemoryCleanViewController::freeEnded, [this] { ++endedCount; });
};

} // namespace

TEST_F(MemoryScreen, AFreeThatGrowsFreeMemoryIsReportedAsOptimized)
{
    PainterWarnings painter;
    screen.start();
    // Runs the event loop briefly so that the page is laid out and painted before the picture is
    // taken.
    QTest::qWait(30);
    screen.view()->grab().save(TestEnvironment::artifactDir() + "/memory-idle-en.png");
    freeOnce();
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(screen.detailText()->text(), "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER");
    EXPECT_TRUE(screen.freeSizeText()->isVisible());
    EXPECT_FALSE(screen.okImage()->isVisible());
    ASSERT_EQ(results.size(), 1);
    // The script raises free memory from 2000000 to 3000000 kB. The result is in pages of 4 kB:
    // 1000000 / 4 = 250000.
    EXPECT_EQ(results.first(), 1000000 / 4);
    EXPECT_EQ(shell.calls, QStringList({"start 8", "stop 8"}));
    EXPECT_FALSE(screen.isDoing());
    screen.view()->grab().save(TestEnvironment::artifactDir() + "/memory-after-free-en.png");
    TextFit::expectFits(screen.view(), "memory page after a free, en");
    painter.expectNone("memory page");
}

TEST_F(MemoryScreen, AFreeThatFreesNothingSaysNoneWasNeeded)
{
    // Overwrites the script from SetUp. The run is still counted, but meminfo stays the same, so
    // the gain is 0.
    useHelper(false);
    freeOnce();
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(screen.detailText()->text(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    EXPECT_FALSE(screen.freeSizeText()->isVisible());
    EXPECT_TRUE(screen.okImage()->isVisible());
    EXPECT_EQ(results, QList<qint64>({0}));
}

TEST_F(MemoryScreen, ThreeFreesRunTheHelperThenNoneUntilTenMinutesAfterTheThird)
{
    useHelper(false);
    for (int n = 1; n <= 3; ++n) {
        freeOnce();
        EXPECT_EQ(runs(), n);
    }
    EXPECT_EQ(screen.cleanCount(), 3);
    EXPECT_TRUE(screen.freeLimitResetPending());
    // Beyond the limit the free still ends and emits freeEnded, or freeOnce() would time out; only
    // the helper is left out.
    freeOnce();
    EXPECT_EQ(runs(), 3);
    EXPECT_EQ(screen.detailText()->text(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    // The wait began with the third free, and the fourth has moved the clock on as well, so a full
    // interval is enough to reach the reset.
    clock.advance(MemoryCleanViewController::freeLimitResetMs);
    EXPECT_EQ(screen.cleanCount(), 0);
    EXPECT_FALSE(screen.freeLimitResetPending());
    freeOnce();
    EXPECT_EQ(runs(), 4);
}

TEST_F(MemoryScreen, ABusyToolRefusesTheFreeWithTheScanAlert)
{
    QStringList alerts;
    // The lambda holds the local list by reference, so it must not be called after this test;
    // TearDown removes it.
    AlertPanel::setResponder([&](const AlertRequest &request) {
        alerts << request.informativeText;
        return AlertResult{};
    });
    shell.busy = true;
    screen.onClean();
    // If a free had started after all, its worker would finish here and its run would show up in
    // the checks for 0 below.
    Dispatch::globalQueue()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList({"File is scaning or cleaning, memory free will make app become every slow"}));
    EXPECT_FALSE(screen.isDoing());
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(MemoryScreen, TheFiguresHoldForTenSecondsAfterAFreeThenRefreshEveryElevenTicks)
{
    screen.start();
    EXPECT_TRUE(screen.addCount());
    // Five ticks of 100 ms give a count of 5. Another 600 ms make eleven ticks in all, at which
    // the figures are read and the count returns to 0.
    clock.advance(500);
    EXPECT_EQ(screen.count(), 5);
    clock.advance(600);
    EXPECT_EQ(screen.count(), 0);

    useHelper(false);
    freeOnce();
    EXPECT_FALSE(screen.addCount());
    const long held = screen.count();
    // freeOnce() moves the clock in steps of 1200 ms, so part of the hold may already have passed
    // when it returns. Staying 2000 ms short of the end allows for that.
    clock.advance(MemoryCleanViewController::holdMs - 2000);
    EXPECT_EQ(screen.count(), held);
    // Goes 1000 ms beyond the full hold, so it is over whatever part had passed before.
    clock.advance(3000);
    EXPECT_TRUE(screen.addCount());
    EXPECT_EQ(screen.detailText()->text(), "OPTIMIZE MEMORY TO SPEED UP YOUR SYSTEM");
    screen.exit();
    const long stopped = screen.count();
    // After exit() the clock may move on without changing the count, because the page no longer
    // ticks.
    clock.advance(1000);
    EXPECT_EQ(screen.count(), stopped);
}

TEST_F(MemoryScreen, TheAutoFreeSwitchNeedsItsHelper)
{
    const QString entry = LoginItemSwitch::desktopEntryPath(LoginItemSwitch::DovreltIdentifier);
    // Without the helper nothing is switched; the box flips all the same.
    screen.onAutoRelease();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Login"));
    EXPECT_FALSE(QFile::exists(entry));

    // An empty script is enough, as long as it exists under the expected name and may be executed.
    const QString helper = LoginItemSwitch::helperExecutable(LoginItemSwitch::DovreltIdentifier);
    TestFiles::write(helper, "#!/bin/sh\n");
    QFile::setPermissions(helper, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    screen.onAutoRelease();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Login"));
    // The desktop entry is what the switch leaves on disk; it has to appear and vanish together
    // with the stored setting.
    EXPECT_TRUE(QFile::exists(entry));
    screen.onAutoRelease();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Login"));
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(MemoryScreen, TheLegendAndTheFreeFigureFollowTheReading)
{
    // Called directly, without start(), so the labels are filled by a single reading and not by a
    // tick.
    screen.showData();
    EXPECT_FALSE(screen.colorVC()->sizeText(1)->text().isEmpty());
    EXPECT_TRUE(screen.freeSize()->text().contains("Free"));
}

TEST(MemoryScreenLanguage, JapaneseTextsFit)
{
    // The MemoryScreen fixture builds its page as a member, before a test body could choose the
    // language. Here the setting is stored first and the page is built after it.
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    Readings counters;
    counters.writeMeminfo(meminfo(2000000));
    ManualClock clock;
    MemoryCleanViewController screen(nullptr, clock);
    screen.view()->resize(680, 500);
    screen.view()->show();
    screen.start();
    QTest::qWait(30);
    TextFit::expectFits(screen.view(), "memory page, ja");
    screen.view()->grab().save(TestEnvironment::artifactDir() + "/memory-idle-ja.png");
}
