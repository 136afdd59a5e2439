/*
 * Sends the judging of path groups to a replaceable executor and brings one Outcome back through
 * the main queue. needsWorker lets a caller measure the text first; start itself does not ask it.
 * The flag that start returns is shared with the running block, so setting it reaches
 * DerivedCopyRule in the middle of a group.
 */
#include "public/DerivedCopyWork.h"

#include <QPointer>
#include <utility>

#include "platform/Dispatch.h"
#include "public/DerivedCopyRule.h"

namespace {

DerivedCopyWork::Executor &executor()
{
    static DerivedCopyWork::Executor run = [](std::function<void()> block) { Dispatch::async(std::move(block)); };
    return run;
}

} // namespace

bool DerivedCopyWork::needsWorker(const QList<QStringList> &groups)
{
    qsizetype letters = 0;
    for (const QStringList &paths : groups) {
        for (const QString &path : paths) {
            // The extra one gives even an empty path a cost: 1024 paths of 63 letters count 64
            // each and just reach 65536.
            letters += path.size() + 1;
            if (letters >= kWorkerLetters)
                return true;
        }
    }
    return false;
}

std::shared_ptr<std::atomic_bool> DerivedCopyWork::start(QList<QStringList> groups, QObject *guard, Done done)
{
    auto stop = std::make_shared<std::atomic_bool>(false);
    executor()([groups = std::move(groups), stop, guard = QPointer<QObject>(guard), done = std::move(done)]() mutable {
        Outcome outcome;
        for (const QStringList &paths : std::as_const(groups)) {
            QList<bool> derived = DerivedCopyRule::derivedCopies(paths, nullptr, stop.get());
            // An empty answer for copies means the Stop came first.
            if (stop->load() || derived.size() != paths.size()) {
                // Groups already judged are dropped as well, so derived lines up with the groups
                // only when stopped is false.
                outcome.stopped = true;
                outcome.derived.clear();
                break;
            }
            outcome.derived << std::move(derived);
        }
        // The paths go here, off the main thread, however many they were.
        groups.clear();
        // The guard is tested inside this block, right before the call; a null guard means done
        // never runs.
        Dispatch::mainAsync([guard, done = std::move(done), outcome = std::move(outcome)] {
            if (guard)
                done(outcome);
        });
    });
    return stop;
}

void DerivedCopyWork::setExecutor(Executor executor)
{
    ::executor() = executor ? std::move(executor) : [](std::function<void()> block) { Dispatch::async(std::move(block)); };
}
