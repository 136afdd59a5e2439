#pragma once

#include <atomic>
#include <memory>

#include "one-click/OneScanModules.h"

class OneScanDelay;
class OneScanEngines;
class OneScanWorkerListener;

// The one-click scan and clean as they run on the global queue: the modules
// in their fixed order (junk, adware, large and old, startup, duplicates),
// each only when its switch was on at the start, with the bar's targets and
// the pauses that let the icons slide; and the clean of every checked result
// of those modules in one pass. Stop and the finish mark come from the main
// thread.
class OneScanWorker
{
public:
    OneScanWorker(OneScanEngines &engines, std::shared_ptr<OneScanDelay> delay);

    // Synchronous: one whole scan with the given switches.
    void runScan(const OneScanModules::Switches &on, OneScanWorkerListener &listener);
    // Synchronous: removes what is checked in the modules that are on, in the
    // order junk, adware, duplicates, large and old; then switches the
    // checked startup items off when that module is on. The bytes removed.
    qint64 runClean(const OneScanModules::Switches &on);

    // The Stop button: the running module ends soon, later ones are emptied.
    void requestStop();
    bool stopped() const { return m_stop.load(); }
    // The duplicates icon has started sliding in (main thread).
    void setFinish() { m_finish.store(true); }
    bool finish() const { return m_finish.load(); }

    static constexpr int pollMilliseconds = 20;

private:
    // A module the Stop came before: it runs nothing and holds no results.
    void skip(int module);

    OneScanEngines &m_engines;
    std::shared_ptr<OneScanDelay> m_delay;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finish{false};
};
