#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// Select By Smart off the main thread: the copies' paths of some groups are
// judged on the global queue, where a Stop ends the work between look-ups,
// and the answer comes back on the main thread while its guard lives. The
// window stays answering however long and deep the paths are.
class DerivedCopyWork
{
public:
    // Runs a block off the main thread (tests put their own in place).
    using Executor = std::function<void(std::function<void()>)>;
    struct Outcome
    {
        bool stopped = false;
        // Per group, which copies the rule checks (DerivedCopyRule).
        QList<QList<bool>> derived;
    };
    using Done = std::function<void(const Outcome &)>;
    // Below this many letters in all, the paths are judged at once on the
    // calling thread: a few milliseconds at most.
    static constexpr qsizetype kWorkerLetters = 1 << 16;

    static bool needsWorker(const QList<QStringList> &groups);

    // Judges each list of paths; `done` is called on the main thread unless
    // `guard` is gone by then. The answer is the run's Stop switch.
    static std::shared_ptr<std::atomic_bool> start(QList<QStringList> groups, QObject *guard, Done done);
    // Null puts the global queue back.
    static void setExecutor(Executor executor);
};
