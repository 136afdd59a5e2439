/*
 * Runs a helper program as a child process, turns the way it ended into an Outcome, and keeps a
 * record through which another thread can stop it. runHelper() keeps that record around
 * startAndWait(), which owns the QProcess on its stack and runs a local event loop until the
 * helper finishes. The record, the process pointer and the pending stop are shared under m_lock,
 * which is not held while the helper runs. The memory reading is separate and touches none of
 * this.
 */
#include "memory/Function.h"

#include <QEventLoop>
#include <QProcess>

#include "memory/KernelCounters.h"
#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/SharedInstance.h"

const QString Function::PurgewellName = QStringLiteral("Purgewell");
const QString Function::PurgeliteName = QStringLiteral("purgelite");

namespace {

std::function<void()> &startedHook()
{
    static std::function<void()> hook;
    return hook;
}

Function::Outcome outcomeOf(const QProcess &process)
{
    // Checked first because an exit code means nothing after a crash or a fatal signal.
    if (process.exitStatus() != QProcess::NormalExit)
        return Function::Outcome::Stopped;
    switch (process.exitCode()) {
    case Function::droppedCachesStatus:
        return Function::Outcome::DroppedCaches;
    case Function::syncedOnlyStatus:
        return Function::Outcome::SyncedOnly;
    default:
        return Function::Outcome::Failed;
    }
}

// Starts the helper with no arguments and no shell, with our environment and
// standard streams, and waits for it in a local event loop. `started` gets the
// process once it runs.
Function::Outcome startAndWait(const QString &path, const std::function<void(QProcess *)> &started, const std::function<void()> &ended)
{
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended();
        loop.quit();
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        ConsoleLog::log(QStringLiteral("Could not start the memory helper %1: %2").arg(path, process.errorString()));
        return Function::Outcome::NotStarted;
    }
    if (const auto &hook = startedHook())
        hook();
    started(&process);
    // A helper that has already ended has also called quit(), which does nothing before exec();
    // entering the loop then would wait forever.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    const Function::Outcome outcome = outcomeOf(process);
    if (outcome == Function::Outcome::Failed)
        ConsoleLog::log(QStringLiteral("The memory helper %1 ended with status %2").arg(path).arg(process.exitCode()));
    return outcome;
}

} // namespace

Function &Function::shareMemoryFunction()
{
    static SharedInstance<Function> shared([] { return new Function; });
    return *shared.get();
}

// Wired is clamped at 0 in case the four counts exceed the total. A total of 16 with 4 free, 5
// active, 3 inactive and 1 compressed gives 3 wired.
std::optional<MemoryData> Function::memoryData() const
{
    const auto memory = KernelCounters::memory();
    if (!memory)
        return std::nullopt;
    MemoryData data;
    data.setFree(memory->free);
    data.setActive(memory->active);
    data.setInactive(memory->inactive);
    data.setCompressed(memory->compressed);
    // Linux has no wired count: what the other four leave of the total.
    data.setWired(std::max(0.0, memory->total - memory->free - memory->active - memory->inactive - memory->compressed));
    return data;
}

Function::Outcome Function::runHelper(const QString &name, bool remember)
{
    const QString path = AppPaths::helperExecutablePath(name);
    if (remember) {
        // Remembered before it starts, so that a Stop during the start is kept.
        QMutexLocker locker(&m_lock);
        m_localTask = LocalTask{path, 0, true};
        m_process.clear();
        m_stopPending = false;
    }
    const auto started = [&](QProcess *process) {
        if (!remember)
            return;
        QMutexLocker locker(&m_lock);
        // stopClean() came before there was a process to terminate and has already dropped the
        // record, so the helper is ended here and not recorded again.
        if (m_stopPending) {
            m_stopPending = false;
            process->terminate();
            return;
        }
        m_localTask = LocalTask{path, process->processId(), true};
        m_process = process;
    };
    const auto ended = [&] {
        if (!remember)
            return;
        QMutexLocker locker(&m_lock);
        // The record may be gone by now, since stopClean() resets it without waiting for the
        // helper to end.
        if (m_localTask && m_localTask->program == path)
            m_localTask->running = false;
        m_process.clear();
    };
    const Outcome outcome = startAndWait(path, started, ended);
    // A failed start emits no finished signal, so ended() never ran: the record is closed here,
    // and a pending stop is dropped so that it cannot hit a later helper.
    if (outcome == Outcome::NotStarted && remember) {
        QMutexLocker locker(&m_lock);
        m_localTask = LocalTask{path, 0, false};
        m_stopPending = false;
    }
    return outcome;
}

Function::Outcome Function::clearMemory()
{
    const Outcome outcome = runHelper(PurgewellName, true);
    QMutexLocker locker(&m_lock);
    m_localTask.reset();
    return outcome;
}

// The block runs whatever the outcome, and without m_lock held, so it may call stopClean() itself.
Function::Outcome Function::clearPurgelite(const std::function<void()> &block)
{
    const Outcome outcome = runHelper(PurgeliteName, true);
    if (block)
        block();
    return outcome;
}

// With no record kept, stopClean() cannot reach this helper.
void Function::clearMemory(std::function<void()> block)
{
    Dispatch::async([block = std::move(block)] {
        shareMemoryFunction().runHelper(PurgeliteName, false);
        if (block)
            block();
    });
}

void Function::stopClean()
{
    QMutexLocker locker(&m_lock);
    if (!m_localTask)
        return;
    // Set only while the helper is known to run. With the process as context, the call is queued
    // to its thread, and Qt discards it if the process is destroyed first.
    if (QProcess *process = m_process.data()) {
        // The process belongs to the waiting thread: terminate it there (at
        // once when that is this thread, as with a timer of the wait).
        QMetaObject::invokeMethod(process, [process] { process->terminate(); });
    } else if (m_localTask->running) {
        // Marked running but without a process: the helper is still being started, so the stop is
        // left for the started callback to carry out.
        m_stopPending = true;
    }
    m_localTask.reset();
}

void Function::setStartedHookForTests(std::function<void()> hook)
{
    startedHook() = std::move(hook);
}

std::optional<Function::LocalTask> Function::localTask() const
{
    QMutexLocker locker(&m_lock);
    return m_localTask;
}
