#pragma once

#include <atomic>
#include <functional>

// What a move across disks leaves to do once a Stop was answered: taking
// away Moravel's half-made copy, or removing the rest of an original whose
// whole copy already has its name. Each is written down in PrivateNames
// before it is handed over, so a process ending first leaves it to the next
// start; here it runs on one thread of its own, after the answer, in the
// order handed over. A quit signal waits for what runs (it counts as an act
// under way, QuitSignal::Act); an ordinary quit waits a few seconds, then
// leaves the rest to the next start.
class MoveLeftovers
{
public:
    // The work is given a flag that is set once it is to end between two
    // entries (a quit that will not wait longer); what it leaves stays
    // written down.
    using Work = std::function<void(const std::atomic<bool> &abandon)>;
    static void handOver(Work work);

    // Waits until everything handed over ran; false when `timeoutMs` passed first.
    static bool waitUntilDone(int timeoutMs);

    // Tests see each piece of work right before it runs, on its thread; nullptr for none.
    using Hook = void (*)();
    static void setHook(Hook hook);
};
