#pragma once

#include "public/CleanData.h"
#include "public/RunLoopClock.h"

#include <QString>
#include <atomic>
#include <memory>

class CleanReportDelegate;

// The polling behind the cleaning screen. Every 0.1 s it looks at the current
// line's finish flag and moves on by at most one line, so lines that finish
// together are still shown finishing one after the other. After the last line
// (or a stop, or an empty list) it tells the tool willCleanFinish and, a
// quarter second later, cleanFinish. It never touches files; the engine and
// the screen meet only through the lines' finish and failed flags and stop.
class CleanReportTracker
{
public:
    static constexpr int pollInterval = 100;
    static constexpr int endDelay = 250;
    static constexpr int completeDelay = 1000;
    // The current line from which on each advance scrolls the list by a row.
    static constexpr qint64 firstScrollingIndex = 4;

    enum class RowState { Waiting, Current, Done, Failed };

    // What the screen draws; all calls on the main thread.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void currentLineChanged(qint64 previous, qint64 current)
        {
            Q_UNUSED(previous)
            Q_UNUSED(current)
        }
        virtual void scrollOneRow() { }
        virtual void showCleanPath(const QString &path) { Q_UNUSED(path) }
        // Polling is over: the spinner stops and every row shows its status.
        virtual void pollingEnded() { }
        // The end has run: the list may be scrolled freely.
        virtual void reportEnded() { }
        virtual void clearCleanPath() { }
        // A second after cleanFinish: the title reads as complete.
        virtual void cleanCompleted() { }
    };

    explicit CleanReportTracker(RunLoopClock &clock = RunLoopClock::main());
    ~CleanReportTracker();
    CleanReportTracker(const CleanReportTracker &) = delete;
    CleanReportTracker &operator=(const CleanReportTracker &) = delete;

    CleanDataList datas() const { return m_datas; }
    void setDatas(const CleanDataList &datas) { m_datas = datas; }
    // Neither is owned.
    CleanReportDelegate *delegate() const { return m_delegate; }
    void setDelegate(CleanReportDelegate *delegate) { m_delegate = delegate; }
    void setObserver(Observer *observer) { m_observer = observer; }
    bool animPath() const { return m_animPath; }
    void setAnimPath(bool animPath) { m_animPath = animPath; }
    bool stop() const { return m_stop.load(); }
    void setStop(bool stop) { m_stop.store(stop); }

    // Starts the 0.1 s poll; a second call does nothing.
    void start();
    // One poll.
    void updateProgress();
    // The engine's work has returned, every line finished: the list ends
    // now rather than a line a poll.
    void workEnded();

    qint64 index() const { return m_index; }
    qint64 pathIndex() const { return m_pathIndex; }
    // Polling has ended.
    bool finish() const { return m_finish; }
    bool isCompleted() const { return m_completed; }
    RowState rowState(qint64 row) const;

private:
    void endPolling();
    void end();

    RunLoopClock &m_clock;
    CleanDataList m_datas;
    CleanReportDelegate *m_delegate = nullptr;
    Observer *m_observer = nullptr;
    bool m_animPath = false;
    std::atomic<bool> m_stop{false};

    qint64 m_index = 0;
    qint64 m_pathIndex = 0;
    bool m_finish = false;
    bool m_completed = false;
    bool m_started = false;
    RunLoopClock::TimerId m_pollTimer = 0;
    RunLoopClock::TimerId m_endTimer = 0;
    RunLoopClock::TimerId m_completeTimer = 0;
    // Cleared on destruction: a delegate may drop the screen from a call-back.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
