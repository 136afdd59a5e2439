#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <future>
#include <memory>

// The kinds of files likely to head kept groups, looked up on a worker of
// their own while the scan compares contents. The type database serves one
// look-up at a time, so running them beside the reads hides most of their
// time instead of adding it at the end.
//
// Threads: made and asked on the scanning worker; the look-ups run on the
// global queue. The destructor cancels what is left and waits.
class KindLookAhead
{
public:
    // The look-ups end early once `stop` turns true.
    KindLookAhead(const QStringList &paths, const std::atomic<bool> &stop);
    ~KindLookAhead();
    KindLookAhead(const KindLookAhead &) = delete;
    KindLookAhead &operator=(const KindLookAhead &) = delete;

    // Waits for the look-ups; the kind of the path (DuplicateFile::fileType)
    // when it was looked up ahead, else -1.
    int kindOf(const QString &path);

private:
    struct State
    {
        explicit State(const std::atomic<bool> &stop)
            : stop(stop)
        { }
        std::atomic<bool> cancelled{false};
        // The scan's stop, which outlives the look-ups (the destructor waits).
        const std::atomic<bool> &stop;
        QHash<QString, int> kinds;
    };

    void wait();

    std::shared_ptr<State> m_state;
    std::future<void> m_done;
};
