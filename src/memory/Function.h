#pragma once

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "memory/MemoryData.h"

class QProcess;

// Frees memory by running Moravel's own helpers ("Purgewell" for the full
// free, "purgelite" for the light one, beside the moravel executable) and
// gives the memory reading. One process-wide instance.
//
// Threads: clearMemory() and clearPurgelite() block their caller until the
// helper ends, running a local event loop meanwhile so that timers of the
// calling thread fire; call them from a worker, never the main thread.
// stopClean() may be called from any thread.
class Function
{
public:
    // The helper an instance operation started, while it is remembered.
    struct LocalTask
    {
        QString program;
        qint64 processId = 0;
        bool running = false;
    };

    // What a helper could do, from how it ended. The helpers end with 0 when
    // they dropped the clean page cache and with 3 when they could only write
    // the dirty pages out (dropping caches needs root).
    enum class Outcome {
        NotStarted, // missing or not executable
        Stopped, // terminated, or crashed
        Failed, // ended with another status
        SyncedOnly,
        DroppedCaches,
    };
    static constexpr int droppedCachesStatus = 0;
    static constexpr int syncedOnlyStatus = 3;

    static Function &shareMemoryFunction();

    // Nothing when the counters cannot be read.
    std::optional<MemoryData> memoryData() const;
    // No list of applications exists: always empty.
    QStringList memoryApps() const { return {}; }

    // The full free: runs "Purgewell" and waits; forgets the task afterwards.
    Outcome clearMemory();
    // The light free: runs "purgelite", waits, then calls the block on this
    // thread. The finished task is remembered until stopClean().
    Outcome clearPurgelite(const std::function<void()> &block);
    // The light free without waiting: the block runs on a worker thread once
    // the helper has ended. The task is not remembered.
    static void clearMemory(std::function<void()> block);
    // Terminates the remembered helper when it still runs, and forgets it.
    void stopClean();

    std::optional<LocalTask> localTask() const;

    // Tests: runs on the waiting thread after the helper has started and
    // before the task is recorded as running; empty clears it.
    static void setStartedHookForTests(std::function<void()> hook);

    static const QString PurgewellName; // "Purgewell"
    static const QString PurgeliteName; // "purgelite"

private:
    Function() = default;
    // Runs the helper and waits for it; a helper that cannot be started
    // counts as ended (and is logged). Remembers it when `remember` is set.
    Outcome runHelper(const QString &name, bool remember);

    // Guards the remembered task: stopClean() comes from other threads.
    mutable QMutex m_lock;
    std::optional<LocalTask> m_localTask;
    QPointer<QProcess> m_process;
    // A stop that came while the remembered helper was being started: it is
    // ended as soon as it runs.
    bool m_stopPending = false;
};
