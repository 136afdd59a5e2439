/*
 * Steps a clean report through its lines on a hand-driven clock and checks when each call-back
 * comes. The tracker polls every 100 ms and passes at most one finished line per poll. After the
 * last line it calls willCleanFinish, waits 250 ms, calls cleanFinish, and completes a second
 * later; a stop, an empty list or the work returning cuts the 250 ms short. The tests play the
 * engine by marking the shared lines finished or failed, while one Recorder listens as both
 * delegate and observer.
 */
#include "public/CleanReportTracker.h"
#include "public/CleanData.h"
#include "public/CleanReportDelegate.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

using RowState = CleanReportTracker::RowState;

// Records every call-back with the clock time it came at.
struct Recorder : CleanReportDelegate, CleanReportTracker::Observer
{
    explicit Recorder(ManualClock &clock)
        : clock(clock)
    { }
    void willCleanFinish() override { willAt.append(clock.now()); }
    void cleanFinish() override
    {
        // Noted before the hook runs, so the entry is there even when the hook deletes the
        // tracker.
        cleanAt.append(clock.now());
        if (onCleanFinish)
            onCleanFinish();
    }
    void currentLineChanged(qint64 previous, qint64 current) override { changes.append({previous, current}); }
    // Stores the line that had become current, not a time. It relies on currentLineChanged coming
    // before the scroll; -1 would show a scroll without any change.
    void scrollOneRow() override { scrolledAt.append(changes.isEmpty() ? -1 : changes.last().second); }
    void showCleanPath(const QString &path) override { paths.append(path); }
    void pollingEnded() override { ++pollingEnds; }
    void reportEnded() override { ++reportEnds; }
    void cleanCompleted() override { completedAt.append(clock.now()); }

    ManualClock &clock;
    QList<qint64> willAt, cleanAt, completedAt, scrolledAt;
    QList<std::pair<qint64, qint64>> changes;
    QStringList paths;
    int pollingEnds = 0;
    int reportEnds = 0;
    // Optional hook run inside cleanFinish, used to delete the tracker from its own call-back.
    std::function<void()> onCleanFinish;
};

// The lines start unfinished and not failed. The list holds shared pointers, so a test can mark a
// line after handing the list to the tracker.
CleanDataList makeLines(int count)
{
    CleanDataList lines;
    for (int i = 0; i < count; ++i) {
        auto line = CleanData::create();
        line->setPath(QString("/home/u/Library/Caches/item%1").arg(i));
        lines.append(line);
    }
    return lines;
}

struct TrackerFixture : ::testing::Test
{
    // Data and listeners are set before the tracker starts. Without the delegate the recorder
    // still hears the observer calls, but not willCleanFinish or cleanFinish.
    void start(const CleanDataList &lines, bool withDelegate = true)
    {
        tracker.setDatas(lines);
        tracker.setObserver(&recorder);
        if (withDelegate)
            tracker.setDelegate(&recorder);
        tracker.start();
    }

    // Declared first because the recorder and tracker both take a reference to it when built;
    // members are destroyed in reverse, so the clock also outlives them.
    ManualClock clock;
    Recorder recorder{clock};
    CleanReportTracker tracker{clock};
};

} // namespace

TEST_F(TrackerFixture, EmptyListEndsAtTheFirstPollWithBothCallBacks)
{
    start({});
    // Starting does not poll at once: the first poll comes after a full interval, at 100.
    clock.advance(99);
    EXPECT_TRUE(recorder.willAt.isEmpty());

    clock.advance(1);
    EXPECT_EQ(recorder.willAt, QList<qint64>{100});
    EXPECT_EQ(recorder.cleanAt, QList<qint64>{100});
    EXPECT_TRUE(tracker.finish());
    // The two flags differ: finish is true once the list has ended, isCompleted only after the
    // further second.
    EXPECT_FALSE(tracker.isCompleted());

    clock.advance(1000);
    EXPECT_EQ(recorder.completedAt, QList<qint64>{1100});
    EXPECT_TRUE(tracker.isCompleted());
    EXPECT_EQ(recorder.willAt.size(), 1);
    EXPECT_EQ(recorder.cleanAt.size(), 1);
    // No timer may be left armed once the report has completed.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(TrackerFixture, OneLineEndsAQuarterSecondAfterWillCleanFinish)
{
    auto lines = makeLines(1);
    start(lines);

    // Unfinished: the screen keeps polling.
    clock.advance(1000);
    EXPECT_TRUE(recorder.willAt.isEmpty());
    EXPECT_FALSE(tracker.finish());
    EXPECT_EQ(tracker.rowState(0), RowState::Current);

    lines[0]->setFinish(true);
    clock.advance(100);
    EXPECT_EQ(recorder.willAt, QList<qint64>{1100});
    EXPECT_TRUE(recorder.cleanAt.isEmpty());
    EXPECT_EQ(recorder.pollingEnds, 1);

    // Stops at 1349, one tick short of 1100 + 250, to pin the exact length of the wait.
    clock.advance(249);
    EXPECT_TRUE(recorder.cleanAt.isEmpty());
    clock.advance(1);
    EXPECT_EQ(recorder.cleanAt, QList<qint64>{1350});
    EXPECT_EQ(recorder.reportEnds, 1);

    clock.advance(5000);
    EXPECT_EQ(recorder.willAt.size(), 1);
    EXPECT_EQ(recorder.cleanAt.size(), 1);
    // The second counts from cleanFinish at 1350, not from willCleanFinish at 1100.
    EXPECT_EQ(recorder.completedAt, QList<qint64>{2350});
    EXPECT_EQ(tracker.rowState(0), RowState::Done);
}

TEST_F(TrackerFixture, LinesFinishedTogetherPassOnePerPoll)
{
    auto lines = makeLines(5);
    for (auto &line : lines)
        line->setFinish(true);
    start(lines);

    for (qint64 poll = 1; poll <= 4; ++poll) {
        clock.advance(100);
        // Poll n makes line n current, so four polls bring the fifth line, index 4, without ending
        // the list.
        EXPECT_EQ(tracker.index(), poll);
        EXPECT_TRUE(recorder.willAt.isEmpty()) << poll;
    }
    EXPECT_EQ(tracker.rowState(3), RowState::Done);
    EXPECT_EQ(tracker.rowState(4), RowState::Current);

    clock.advance(100);
    EXPECT_EQ(recorder.willAt, QList<qint64>{500});
    // The fifth poll finds no line after index 4, so it ends the list and leaves the index on the
    // last line.
    EXPECT_EQ(tracker.index(), 4);
    EXPECT_EQ(recorder.changes, (QList<std::pair<qint64, qint64>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    // The list scrolls once the fifth line is current.
    EXPECT_EQ(recorder.scrolledAt, QList<qint64>{4});
}

TEST_F(TrackerFixture, EveryAdvancePastTheFifthLineScrolls)
{
    auto lines = makeLines(7);
    for (auto &line : lines)
        line->setFinish(true);
    start(lines);
    // Seven polls: six move the index to 6 and the seventh ends the list, so only the moves to 4,
    // 5 and 6 scroll.
    clock.advance(700);
    EXPECT_EQ(recorder.scrolledAt, (QList<qint64>{4, 5, 6}));
    EXPECT_EQ(recorder.willAt, QList<qint64>{700});
}

TEST_F(TrackerFixture, LinesFinishingOutOfOrderAreStillPassedInListOrder)
{
    auto lines = makeLines(3);
    start(lines);
    lines[2]->setFinish(true);
    lines[1]->setFinish(true);
    clock.advance(300);
    EXPECT_EQ(tracker.index(), 0);
    EXPECT_EQ(tracker.rowState(1), RowState::Waiting);

    lines[0]->setFinish(true);
    clock.advance(300);
    EXPECT_EQ(recorder.willAt, QList<qint64>{600});
}

TEST_F(TrackerFixture, FailedLineShowsAProblemOthersShowOk)
{
    auto lines = makeLines(3);
    lines[1]->setFailed(true);
    for (auto &line : lines)
        line->setFinish(true);
    start(lines);
    clock.advance(100);
    EXPECT_EQ(tracker.rowState(0), RowState::Done);
    // Failed and finished are both set on this line, yet it shows as current until the next poll
    // passes it.
    EXPECT_EQ(tracker.rowState(1), RowState::Current);
    EXPECT_EQ(tracker.rowState(2), RowState::Waiting);
    clock.advance(200);
    // The third poll, at 300, has ended the list. finish is true from then on, although
    // cleanFinish is still 250 ms away.
    ASSERT_TRUE(tracker.finish());
    EXPECT_EQ(tracker.rowState(0), RowState::Done);
    EXPECT_EQ(tracker.rowState(1), RowState::Failed);
    EXPECT_EQ(tracker.rowState(2), RowState::Done);
}

TEST_F(TrackerFixture, StopEndsAtTheNextPollWithoutWaitingForTheEngine)
{
    auto lines = makeLines(6);
    lines[0]->setFinish(true);
    start(lines);
    clock.advance(100);
    ASSERT_EQ(tracker.index(), 1);

    clock.advance(30);
    // Set at 130, the stop only leaves a mark; the poll at 200 acts on it. Both call-backs come at
    // that poll, with no 250 ms between them.
    tracker.setStop(true);
    EXPECT_TRUE(recorder.willAt.isEmpty());
    clock.advance(70);
    EXPECT_EQ(recorder.willAt, QList<qint64>{200});
    EXPECT_EQ(recorder.cleanAt, QList<qint64>{200});
    EXPECT_TRUE(tracker.finish());

    // Rows drawn from now on show their status; lines the engine never
    // finished are not shown as cleaned.
    EXPECT_EQ(tracker.rowState(0), RowState::Done);
    EXPECT_EQ(tracker.rowState(1), RowState::Failed);
    // The row state is read from the line when asked, so a finish arriving after the end turns
    // this row into Done.
    lines[5]->setFinish(true);
    EXPECT_EQ(tracker.rowState(5), RowState::Done);

    clock.advance(5000);
    EXPECT_EQ(recorder.willAt.size(), 1);
    EXPECT_EQ(recorder.cleanAt.size(), 1);
    EXPECT_EQ(recorder.pollingEnds, 1);
}

// The engine's work returned with every line finished: the list ends at
// once, its rows showing how each went, whether it was on its way through
// the lines, waiting out the end after the last one, or already ended.
TEST(CleanReportTracker, TheWorkReturningEndsTheListAtOnce)
{
    // willAt and cleanAt are the clock times expected for the two call-backs, each of which must
    // come exactly once.
    struct Case
    {
        const char *name;
        bool started;
        bool stopped;
        qint64 before; // ms polled before the work returns
        qint64 willAt;
        qint64 cleanAt;
    };
    // Forty lines at 100 ms each put willCleanFinish at 4000, and cleanFinish would follow at
    // 4250; work returning at 4100 brings it forward. After a stop both came at 100 already, so
    // the return adds nothing. In the last case start was not called before the work returned, yet
    // both still come.
    const Case cases[] = {
        {"stepping through the lines", true, false, 300, 300, 300},
        {"waiting out the end after the last line", true, false, 4100, 4000, 4100},
        {"ended by a Stop", true, true, 100, 100, 100},
        {"not shown yet", false, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        Recorder recorder{clock};
        CleanReportTracker tracker{clock};
        auto lines = makeLines(40);
        for (auto &line : lines)
            line->setFinish(true);
        // In the first case only three lines have been passed when the work returns, so this shows
        // that rows not yet reached get their true status too.
        lines[7]->setFailed(true);
        tracker.setDatas(lines);
        tracker.setObserver(&recorder);
        tracker.setDelegate(&recorder);
        tracker.setStop(c.stopped);
        if (c.started)
            tracker.start();
        clock.advance(c.before);
        tracker.workEnded();
        EXPECT_TRUE(tracker.finish());
        EXPECT_EQ(recorder.willAt, QList<qint64>{c.willAt});
        EXPECT_EQ(recorder.cleanAt, QList<qint64>{c.cleanAt});
        for (int row = 0; row < 40; ++row)
            EXPECT_EQ(tracker.rowState(row), row == 7 ? RowState::Failed : RowState::Done) << row;
        // Nothing more comes: not from a second call, a late start or the clock.
        tracker.workEnded();
        tracker.start();
        clock.advance(5000);
        EXPECT_EQ(recorder.willAt.size(), 1);
        EXPECT_EQ(recorder.cleanAt.size(), 1);
        EXPECT_EQ(recorder.pollingEnds, 1);
        // Completion is timed once from cleanFinish; neither the second workEnded nor the late
        // start may restart it.
        EXPECT_EQ(recorder.completedAt, QList<qint64>{c.cleanAt + CleanReportTracker::completeDelay});
        EXPECT_EQ(clock.pendingCount(), 0);
    }
}

TEST_F(TrackerFixture, CleanPathsCycleOnePerPollAndCarryOverToTheNextLine)
{
    auto lines = makeLines(3);
    lines[0]->setCleanPaths({"/a", "/b", "/c"});
    lines[2]->setCleanPaths({"/x", "/y"});
    tracker.setAnimPath(true);
    start(lines);

    clock.advance(500);
    // Polls 100 to 500 show one path each, going round after "/c". The next position is then 2.
    EXPECT_EQ(recorder.paths, (QStringList{"/a", "/b", "/c", "/a", "/b"}));
    EXPECT_EQ(tracker.pathIndex(), 2);

    // A line without paths shows nothing new.
    lines[0]->setFinish(true);
    clock.advance(100);
    ASSERT_EQ(tracker.index(), 1);
    clock.advance(200);
    EXPECT_EQ(recorder.paths.size(), 6);

    // The position is not reset for a new line: the last poll on line 1 left
    // it at 1, so line 2 starts with its second path.
    lines[1]->setFinish(true);
    clock.advance(100);
    ASSERT_EQ(tracker.index(), 2);
    clock.advance(100);
    EXPECT_EQ(recorder.paths.mid(6), (QStringList{"/y"}));
    clock.advance(100);
    // Position 1 was the last of the two paths, so the next poll goes round to the first.
    EXPECT_EQ(recorder.paths.mid(6), (QStringList{"/y", "/x"}));
}

TEST_F(TrackerFixture, WithoutAnimPathNoPathIsShown)
{
    auto lines = makeLines(1);
    lines[0]->setCleanPaths({"/a", "/b"});
    start(lines);
    clock.advance(300);
    EXPECT_TRUE(recorder.paths.isEmpty());
}

TEST_F(TrackerFixture, WithoutADelegateTheScreenStillEndsButNeverCompletes)
{
    auto lines = makeLines(1);
    lines[0]->setFinish(true);
    start(lines, false);
    clock.advance(2000);
    EXPECT_TRUE(tracker.finish());
    // The end of the report reaches the observer without a delegate, but the completion step is
    // not taken.
    EXPECT_EQ(recorder.reportEnds, 1);
    EXPECT_FALSE(tracker.isCompleted());
    EXPECT_TRUE(recorder.completedAt.isEmpty());
}

TEST(CleanReportTracker, ADelegateMayDropTheScreenFromCleanFinish)
{
    ManualClock clock;
    Recorder recorder(clock);
    // On the heap so that the hook can delete it in the middle of its own cleanFinish call. The
    // tracker therefore must not touch its members after that call returns.
    auto *tracker = new CleanReportTracker(clock);
    recorder.onCleanFinish = [&] {
        delete tracker;
        tracker = nullptr;
    };
    tracker->setDelegate(&recorder);
    tracker->setObserver(&recorder);
    tracker->setDatas({});
    tracker->start();
    clock.advance(100);
    EXPECT_EQ(tracker, nullptr);
    EXPECT_EQ(recorder.cleanAt.size(), 1);
    // Deleting the tracker must leave no timer on the clock, as a later tick would call into a
    // destroyed object.
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(2000);
    EXPECT_TRUE(recorder.completedAt.isEmpty());
}
