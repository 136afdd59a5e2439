/*
 * Drives the memory screen inside the launched shell, from a click on its button to the labels,
 * the shell's state and the finish notification. A free runs a real script named Purgewell, which
 * in most tests adds a line to the runs file; the reader turns the number of lines into free
 * pages, so it is the script's run that makes memory seem to grow. The screen's timers follow a
 * manual clock while the script takes real time, so a test has to call finish() after a press
 * before it looks at the outcome. A parameterised suite repeats the idle, running and finished
 * states in three languages.
 */
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "memory/Function.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "shell/ToolCatalog.h"
#include "support/HelperFolder.h"
#include "support/ManualClock.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "vc/ShellFixture.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"

namespace {

// The real memory screen in the shell, on a hand-moved clock, reading a
// stand-in memory whose free count grows by 100 pages with every run of the
// stand-in helper (each run adds a line to a file).
class MemoryScreenTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base class goes first: the delegate used below is taken from it.
        ShellTest::SetUp();
        helpers.isolateProcesses();
        runs = helpers.path() + QStringLiteral("/runs");
        // Must be set before open(), since the shell makes its screens through this factory. Any
        // number but the memory screen's gets a SpyScreen, kept in spies under its number.
        delegate->setScreenFactory([this](int number) -> ToolBaseViewController * {
            if (number != ToolCatalog::MemoryScreen) {
                auto *screen = new SpyScreen(number);
                spies.insert(number, screen);
                return screen;
            }
            auto *screen = new MemoryCleanViewController(nullptr, clock);
            // Evaluated at each reading, so a script that runs between two readings makes the
            // second one 100 pages higher. After two runs, for example, free is 200200 with the
            // default base. The other four figures stay constant.
            screen->setReader([this]() -> std::optional<MemoryData> {
                MemoryData data;
                data.setFree(freeBase + 100.0 * runCount());
                data.setActive(300000);
                data.setInactive(100000);
                data.setWired(80000);
                data.setCompressed(20000);
                return data;
            });
            return screen;
        });
        // Answers alerts in place of a user: the text is recorded and a default result goes back
        // at once.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts.append(request.informativeText);
            return AlertResult{};
        });
        // The notification's object is a map; the tests read its tool and result entries.
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("cleanFinishNotification"),
            [this](const Notification &note) { finished.append(note.object.toMap()); });
    }

    void TearDown() override
    {
        // The callback captures this, so it has to go while the fixture is still alive.
        NotificationCenter::defaultCenter().removeObserver(&observer);
        ShellTest::TearDown();
    }

    // The file does not exist until the first run, and that counts as 0.
    int runCount() const
    {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    // The script appends with >>, so the count keeps growing over all the frees of a test.
    void growingHelper() { helpers.add(QStringLiteral("Purgewell"), "echo run >> \"" + runs.toUtf8() + "\""); }

    MemoryCleanViewController *open()
    {
        launch(true);
        delegate->onMemory();
        // The cast gives null if the shell holds some other kind of screen.
        auto *screen = dynamic_cast<MemoryCleanViewController *>(delegate->memoryVC());
        EXPECT_EQ(delegate->currentVC(), screen);
        return screen;
    }

    // Finds a widget by its object name and its type. If either does not match, the result is
    // null, and the callers use it unchecked. The memory screen has to be open.
    template <typename T> T *child(const char *name) const
    {
        return delegate->memoryVC()->view()->findChild<T *>(QString::fromLatin1(name));
    }
    QString detail() const { return child<QLabel>("detailText")->text(); }

    void press(MemoryCleanViewController *screen)
    {
        // mouseClick sends its events directly, without waiting for the event loop. The tests
        // depend on this when they check isDoing() right after a press.
        QTest::mouseClick(child<ImageButton>("cleanButton"), Qt::LeftButton);
        Q_UNUSED(screen);
    }

    // Lets the worker end, then moves the clock so the completion falls due.
    bool finish(MemoryCleanViewController *screen)
    {
        auto *bar = child<ProgereeParentView>("progressView");
        // Until the bar reaches 1.0 the clock stands still, so the screen's timers do not move
        // while the helper works. From then on each poll adds 50 ms, and the polling stops once
        // isDoing() falls. The 15 seconds are real time; if they run out, the result is false.
        return QTest::qWaitFor(
            [&] {
                // The bar is sent to its end once the helper is done.
                if (bar->progress() >= 1.0f)
                    clock.advance(50);
                return !screen->isDoing();
            },
            15000);
    }

    // A stop sent before the process exists would have nothing to end, so the stop tests wait here
    // first. The task can still be null early on and is checked before it is read.
    static bool helperRunning()
    {
        return QTest::qWaitFor([] {
            const auto task = Function::shareMemoryFunction().localTask();
            return task && task->running;
        });
    }

    HelperFolder helpers;
    QString runs;
    ManualClock clock;
    // Free pages before any run. A test changes it to alter the reading without running the
    // helper.
    double freeBase = 200000;
    // Serves only as the key under which the notification callback is added and removed.
    QObject observer;
    QStringList alerts;
    QList<QVariantMap> finished;
};

} // namespace

TEST_F(MemoryScreenTest, ThreeFreesRunTheHelperTheFourthDoesNotUntilTheLimitResets)
{
    growingHelper();
    MemoryCleanViewController *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(delegate->isDoingMemory());
    for (int i = 1; i <= 3; ++i) {
        press(screen);
        EXPECT_TRUE(screen->isDoing());
        // The same fact asked through the shell, which has to agree with the screen.
        EXPECT_TRUE(delegate->isDoingMemory());
        EXPECT_EQ(delegate->state(ToolCatalog::MemoryScreen), 1);
        ASSERT_TRUE(finish(screen));
        EXPECT_EQ(runCount(), i);
        EXPECT_EQ(detail(), "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER");
        EXPECT_FALSE(child<QLabel>("okImage")->isVisible());
        // The gain of this one free, not the sum: before run i the reading is 200000 + 100 * (i -
        // 1), and after it 100 more.
        EXPECT_EQ(screen->lastResult(), 100);
        EXPECT_EQ(child<QLabel>("freeSizeText")->text(), CommonFunction::getMemorySizeString(100));
    }
    EXPECT_EQ(screen->cleanCount(), 3);
    // The third free starts the timer that will set the count back to 0.
    EXPECT_TRUE(screen->cleanTimerPending());
    EXPECT_EQ(delegate->state(ToolCatalog::MemoryScreen), 2);
    EXPECT_FALSE(delegate->isDoingMemory());

    // A press beyond the limit still goes through the whole course and ends normally. It only
    // leaves out the script, so the run count stays at 3 and the gain is 0.
    press(screen);
    ASSERT_TRUE(finish(screen));
    EXPECT_EQ(runCount(), 3);
    EXPECT_EQ(detail(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    EXPECT_TRUE(child<QLabel>("okImage")->isVisible());
    EXPECT_FALSE(child<QLabel>("freeSizeText")->isVisible());

    // The free that ran no helper posts its notification too, with a result of 0, which makes
    // four.
    ASSERT_EQ(finished.size(), 4);
    EXPECT_EQ(finished[0].value("tool").toInt(), 8);
    EXPECT_EQ(finished[0].value("result").toLongLong(), 100);
    EXPECT_EQ(finished[3].value("result").toLongLong(), 0);

    // Ten minutes on the manual clock. The fourth free has already used up a little of the wait,
    // so the reset falls due within this step.
    clock.advance(600 * 1000);
    EXPECT_EQ(screen->cleanCount(), 0);
    EXPECT_FALSE(screen->cleanTimerPending());
    press(screen);
    ASSERT_TRUE(finish(screen));
    EXPECT_EQ(runCount(), 4);
}

TEST_F(MemoryScreenTest, ABusyToolRefusesTheFreeAndARunningFreeMakesTheShellBusy)
{
    growingHelper();
    MemoryCleanViewController *screen = open();
    SpyScreen *junk = dynamic_cast<SpyScreen *>(delegate->getVC(ToolCatalog::SystemJunk));
    ASSERT_NE(junk, nullptr);
    // Plays another tool at work; the shell then refuses the free.
    junk->setIsDoing(true);
    press(screen);
    // Gives queued work a chance to run, so a free that had started in spite of the alert would
    // not go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"File is scaning or cleaning, memory free will make app become every slow"});
    EXPECT_FALSE(screen->isDoing());
    EXPECT_EQ(runCount(), 0);
    junk->setIsDoing(false);
    delegate->onMemory();

    // Replaces the quick script of the same name with one that keeps running, so the free is still
    // going on during the checks below.
    helpers.add(QStringLiteral("Purgewell"), HelperFolder::sleeper());
    press(screen);
    // The other tools ask the shell before they scan or clean.
    EXPECT_TRUE(delegate->isDoingMemory());
    // A second press during the free starts nothing.
    screen->onClean();
    EXPECT_TRUE(screen->isDoing());
    ASSERT_TRUE(helperRunning());
    screen->onStop();
    ASSERT_TRUE(finish(screen));
    EXPECT_FALSE(delegate->isDoingMemory());
}

TEST_F(MemoryScreenTest, StopEndsTheHelperAndAFreeThatGainedNothingSaysSo)
{
    helpers.add(QStringLiteral("Purgewell"), HelperFolder::sleeper());
    MemoryCleanViewController *screen = open();
    press(screen);
    // While a free runs, the progress panel with its stop button takes the place of the clean
    // button.
    EXPECT_TRUE(child<QWidget>("progressParentView")->isVisible());
    EXPECT_FALSE(child<ImageButton>("cleanButton")->isVisible());
    EXPECT_EQ(child<QLabel>("freeSizeText")->text(), "OPTIMIZE");
    ASSERT_TRUE(helperRunning());
    QTest::mouseClick(child<ImageButton>("stopButton"), Qt::LeftButton);
    // The stop only ends the process. The screen still has to complete its course before isDoing()
    // falls.
    ASSERT_TRUE(finish(screen));
    EXPECT_FALSE(delegate->isDoingMemory());
    EXPECT_FALSE(child<QWidget>("progressParentView")->isVisible());
    EXPECT_TRUE(child<ImageButton>("cleanButton")->isVisible());
    // The sleeping script adds no line to the runs file, so the reading stays the same and the
    // gain is 0.
    EXPECT_EQ(detail(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    EXPECT_EQ(screen->lastResult(), 0);
    // A stopped free still counts against the limit.
    EXPECT_EQ(screen->cleanCount(), 1);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0].value("result").toLongLong(), 0);
}

// The stand-in memory rises with every run, as it may while another program
// ends: only a helper that dropped caches may show the rise as freed.
TEST_F(MemoryScreenTest, OnlyAHelperThatDroppedCachesShowsAnAmount)
{
    // Each ending is put after the line that records the run, so the reading has risen by 100
    // pages in all four cases and only the way the script ends differs. The last one kills its own
    // shell, which leaves a signal in place of an exit code.
    const struct
    {
        QByteArray ending;
        bool freed;
    } cases[] = {
        {"exit 0", true},
        // An ordinary user: dirty pages written, caches kept.
        {"exit 3", false},
        {"exit 1", false},
        {"kill -KILL $$", false},
    };
    MemoryCleanViewController *screen = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending.toStdString());
        // Added while the screen is already open, so the helper has to be picked up at the press.
        helpers.add(QStringLiteral("Purgewell"), "echo run >> \"" + runs.toUtf8() + "\"\n" + c.ending);
        const int before = runCount();
        // Emptied for each case, so the size of 1 below counts this free alone.
        finished.clear();
        // Four cases are more than the three frees allowed. Without the reset the last press would
        // run no script and the run count would not rise.
        screen->resetCleanFlag();
        press(screen);
        ASSERT_TRUE(finish(screen));
        EXPECT_EQ(runCount(), before + 1);
        EXPECT_EQ(detail(), c.freed ? "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER" : "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
        EXPECT_EQ(child<QLabel>("freeSizeText")->isVisible(), c.freed);
        EXPECT_EQ(child<QLabel>("okImage")->isVisible(), !c.freed);
        EXPECT_EQ(screen->lastResult(), c.freed ? 100 : 0);
        if (c.freed) {
            EXPECT_EQ(child<QLabel>("freeSizeText")->text(), CommonFunction::getMemorySizeString(100));
        }
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0].value("result").toLongLong(), c.freed ? 100 : 0);
        // Lets the ten seconds during which the outcome stays on screen pass, so the next case
        // starts from the idle state.
        clock.advance(10000);
    }
}

TEST_F(MemoryScreenTest, AHelperAlreadyRunningIsNotStartedTwice)
{
    growingHelper();
    // A free started elsewhere: a process of the helper's name.
    helpers.pretendRunning(QStringLiteral("Purgewell"));
    MemoryCleanViewController *screen = open();
    press(screen);
    ASSERT_TRUE(finish(screen));
    // The free still ends normally, with the text for no gain, but the script has not run.
    EXPECT_EQ(runCount(), 0);
    EXPECT_EQ(detail(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
}

TEST_F(MemoryScreenTest, FiguresRefreshEveryElevenTicksAndHoldForTenSecondsAfterAFree)
{
    growingHelper();
    MemoryCleanViewController *screen = open();
    auto freeText = [this] { return child<QLabel>("freeSize")->text(); };
    const QString first = freeText();
    freeBase = 400000;
    // A tick is 100 ms, so this makes ten ticks and the old figure must still stand. The next 100
    // ms bring the eleventh, which reads the memory again.
    clock.advance(1000);
    EXPECT_EQ(freeText(), first);
    clock.advance(100);
    EXPECT_NE(freeText(), first);

    press(screen);
    ASSERT_TRUE(finish(screen));
    // False means that the refresh count is on hold.
    EXPECT_FALSE(screen->addCount());
    const QString after = freeText();
    freeBase = 800000;
    // finish() stops moving the clock as soon as the free is over, so nearly the whole ten seconds
    // are still ahead. After 9900 ms the hold is on, and 100 ms later it is over.
    clock.advance(9900);
    EXPECT_EQ(freeText(), after);
    EXPECT_EQ(detail(), "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER");
    clock.advance(100);
    EXPECT_TRUE(screen->addCount());
    EXPECT_EQ(detail(), "OPTIMIZE MEMORY TO SPEED UP YOUR SYSTEM");
    // Eleven ticks take 1100 ms, so 1200 is enough for one refresh after the hold.
    clock.advance(1200);
    EXPECT_NE(freeText(), after);

    // Leaving the screen stops its timer.
    delegate->onSystemup();
    EXPECT_FALSE(screen->timerRunning());
}

TEST_F(MemoryScreenTest, TheAutoFreeSwitchNeedsTheDovreltHelper)
{
    MemoryCleanViewController *screen = open();
    Q_UNUSED(screen);
    auto *button = child<ImageButton>("autoButton");
    // The button's state is told by comparing its picture with the two named images.
    const QImage unselect = NamedImage::pixmap("unselect").toImage();
    const QImage select = NamedImage::pixmap("select").toImage();
    EXPECT_EQ(button->image().toImage(), unselect);

    // Without the helper nothing is switched, but the image flips.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Login"));
    EXPECT_FALSE(LoginItemSwitch::isEnabled(LoginItemSwitch::DovreltIdentifier));
    EXPECT_EQ(button->image().toImage(), select);

    helpers.add(QStringLiteral("Dovrelt"), "exit 0");
    // The picture already shows select from the click without a helper. This click switches the
    // setting on and leaves the picture as it is; the next one turns both off.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Login"));
    EXPECT_TRUE(LoginItemSwitch::isEnabled(LoginItemSwitch::DovreltIdentifier));
    EXPECT_EQ(button->image().toImage(), select);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Login"));
    EXPECT_FALSE(LoginItemSwitch::isEnabled(LoginItemSwitch::DovreltIdentifier));
    EXPECT_EQ(button->image().toImage(), unselect);
}

TEST_F(MemoryScreenTest, TheToolsMenuOpensTheScreenWithItsCaption)
{
    launch(true);
    // Takes the way through the menu item, where the other tests call onMemory() directly.
    delegate->menu()->memoryItem->trigger();
    ASSERT_NE(delegate->memoryVC(), nullptr);
    EXPECT_EQ(delegate->currentVC(), delegate->memoryVC());
    EXPECT_EQ(delegate->memoryVC()->index(), ToolCatalog::MemoryScreen);
    EXPECT_EQ(delegate->selected(), -1);
}

// The parameter is a language code. WithParamInterface adds GetParam to a fixture that is not
// itself parameterised.
class MemoryScreenLanguageTest : public MemoryScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        MemoryScreenTest::SetUp();
        // Has to be stored before open() builds the screen and its texts.
        UserDefaults::standard().setValue("LanguageSetting", GetParam());
    }
    void shot(const char *name)
    {
        // The language is part of the name, as in memory-idle-ja.png, so the runs do not overwrite
        // each other's pictures.
        saveScreenshot(QStringLiteral("memory-%1-%2.png").arg(QString::fromLatin1(name), QString::fromLatin1(GetParam())));
    }
};

TEST_P(MemoryScreenLanguageTest, TextsFitAndPaintCleanlyIdleAndAfterAFree)
{
    // Created before the screen, so it also covers the first paint.
    PainterWarnings painter;
    growingHelper();
    MemoryCleanViewController *screen = open();
    delegate->window()->show();
    // The smallest size the window allows is the hardest case for long texts.
    delegate->window()->resize(delegate->window()->minimumSize());
    QCoreApplication::processEvents();
    TextFit::expectFits(delegate->window(), QStringLiteral("memory idle, %1").arg(GetParam()));
    shot("idle");
    // The free cannot complete while the clock stands still, so its running state can be measured
    // and photographed before finish() is called.
    press(screen);
    QCoreApplication::processEvents();
    TextFit::expectFits(delegate->window(), QStringLiteral("memory freeing, %1").arg(GetParam()));
    shot("freeing");
    ASSERT_TRUE(finish(screen));
    QCoreApplication::processEvents();
    TextFit::expectFits(delegate->window(), QStringLiteral("memory freed, %1").arg(GetParam()));
    shot("freed");
    painter.expectNone("memory screen");
}

// Runs the test once for each value; GetParam returns the value of the current run.
INSTANTIATE_TEST_SUITE_P(Languages, MemoryScreenLanguageTest, ::testing::Values("en", "ja", "zh-Hans"));
