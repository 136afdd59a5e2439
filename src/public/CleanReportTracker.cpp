/*
 * Walks a list of lines on a repeating timer and ends in two stages: endPolling stops the poll,
 * then end reports to the observer and the delegate. A stop or an empty list runs both at once, a
 * finished last line puts endDelay between them, and workEnded skips or cuts short that delay.
 * m_finish is never cleared, so one tracker serves one clean. A delegate call may destroy the
 * tracker, so m_alive is checked before members are used again.
 */
#include "public/CleanReportTracker.h"

#include "public/CleanReportDelegate.h"

CleanReportTracker::CleanReportTracker(RunLoopClock &clock)
    : m_clock(clock)
{ }

CleanReportTracker::~CleanReportTracker()
{
    *m_alive = false;
    // The timers' callbacks capture this, so none may outlive the tracker.
    for (RunLoopClock::TimerId id : {m_pollTimer, m_endTimer, m_completeTimer}) {
        if (id)
            m_clock.cancel(id);
    }
}

void CleanReportTracker::start()
{
    if (m_started || m_finish)
        return;
    m_started = true;
    m_pollTimer = m_clock.repeat(pollInterval, [this] { updateProgress(); });
}

void CleanReportTracker::updateProgress()
{
    if (m_finish)
        return;
    // Expires when the tracker is destroyed, since m_alive holds the only shared pointer.
    const std::weak_ptr<bool> alive = m_alive;

    if (stop() || m_datas.isEmpty()) {
        endPolling();
        if (m_delegate)
            m_delegate->willCleanFinish();
        if (!alive.expired())
            end();
        return;
    }

    const CleanDataPtr &line = m_datas.at(m_index);
    if (m_animPath) {
        // Shows one path a poll and starts over after the last: three paths give 0, 1, 2, 0.
        const QStringList paths = line->cleanPaths();
        if (m_pathIndex >= paths.size())
            m_pathIndex = 0;
        if (m_pathIndex < paths.size() && m_observer)
            m_observer->showCleanPath(paths.at(m_pathIndex));
        ++m_pathIndex;
    }

    if (!line->finish())
        return;

    if (m_index == m_datas.size() - 1) {
        endPolling();
        if (m_delegate)
            m_delegate->willCleanFinish();
        if (!alive.expired())
            m_endTimer = m_clock.once(endDelay, [this] {
                // Zeroed before end, so that a workEnded called from within it finds no timer and
                // does not end a second time.
                m_endTimer = 0;
                end();
            });
        return;
    }

    const qint64 previous = m_index++;
    if (m_observer) {
        m_observer->currentLineChanged(previous, m_index);
        if (m_index >= firstScrollingIndex)
            m_observer->scrollOneRow();
    }
}

void CleanReportTracker::workEnded()
{
    // A pending end timer means willCleanFinish has already been sent, so only the second stage is
    // left to run.
    if (m_endTimer) {
        m_clock.cancel(m_endTimer);
        m_endTimer = 0;
        end();
        return;
    }
    if (m_finish)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    endPolling();
    if (m_delegate)
        m_delegate->willCleanFinish();
    if (!alive.expired())
        end();
}

void CleanReportTracker::endPolling()
{
    // Set before the observer is told, so that rowState already gives final states when the rows
    // are redrawn.
    m_finish = true;
    if (m_pollTimer) {
        m_clock.cancel(m_pollTimer);
        m_pollTimer = 0;
    }
    if (m_observer)
        m_observer->pollingEnded();
}

void CleanReportTracker::end()
{
    if (m_observer)
        m_observer->reportEnded();
    if (!m_delegate)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    // Copied because the tracker may be gone after the call; the delegate is then not asked
    // anything further either.
    CleanReportDelegate *delegate = m_delegate;
    delegate->cleanFinish();
    // A tool without its own cleanFinish leaves the title at "CLEANING...".
    if (alive.expired() || !delegate->answersCleanFinish())
        return;
    if (m_observer)
        m_observer->clearCleanPath();
    m_completeTimer = m_clock.once(completeDelay, [this] {
        m_completeTimer = 0;
        m_completed = true;
        if (m_observer)
            m_observer->cleanCompleted();
    });
}

CleanReportTracker::RowState CleanReportTracker::rowState(qint64 row) const
{
    if (row < 0 || row >= m_datas.size())
        return RowState::Waiting;
    // Once polling has ended, every row is judged by its own flags, whatever the index: after a
    // stop at row 2 of 5, rows 3 and 4 read as failed unless they had finished.
    if (m_finish || row < m_index) {
        const CleanData &line = *m_datas.at(row);
        // A line the engine never finished (the clean was stopped) is not
        // shown as cleaned.
        if (!line.finish() || line.failed())
            return RowState::Failed;
        return RowState::Done;
    }
    return row > m_index ? RowState::Waiting : RowState::Current;
}
