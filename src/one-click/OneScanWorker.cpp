#include "one-click/OneScanWorker.h"

#include "one-click/OneScanDelay.h"
#include "one-click/OneScanEngines.h"
#include "one-click/OneScanWorkerListener.h"

OneScanWorker::OneScanWorker(OneScanEngines &engines, std::shared_ptr<OneScanDelay> delay)
    : m_engines(engines)
    , m_delay(std::move(delay))
{ }

void OneScanWorker::requestStop()
{
    m_stop.store(true);
    for (int module : {OneScanModules::SystemJunk, OneScanModules::Adware, OneScanModules::Duplicates, OneScanModules::LargeOld})
        m_engines.stop(module);
}

void OneScanWorker::runScan(const OneScanModules::Switches &on, OneScanWorkerListener &listener)
{
    using M = OneScanModules;
    const auto isOn = [&on](int module) { return on[size_t(module)]; };
    m_finish.store(false);
    listener.setBar(0.0015f, 0.25f);

    // A tool screen's scan in one of these engines would mix its results with ours.
    if (m_engines.isScanning()) {
        m_engines.stopScanWithOne();
        while (m_engines.isScanning())
            m_delay->sleep(pollMilliseconds);
    }

    // Asked before the stop flag is read: a stop from here on reaches the scan.
    m_engines.askScan(M::SystemJunk);
    if (isOn(M::SystemJunk)) {
        if (stopped())
            skip(M::SystemJunk);
        else
            m_engines.scan(M::SystemJunk, {});
    }
    listener.setBar(0.005f, 0.6f);

    if (isOn(M::Adware)) {
        // Asked only when on: a tool screen's scan stopped above stays stopped.
        m_engines.askScan(M::Adware);
        if (stopped()) {
            skip(M::Adware);
        } else {
            listener.showModule(M::Adware, isOn(M::SystemJunk) ? m_delay->pause(1000) : 0);
            m_engines.scan(M::Adware, {});
            listener.adwareScanReturned();
        }
    }
    listener.setBar(-1, 0.65f);

    const QStringList oldFolders = M::largeOldFolders();
    m_engines.askScan(M::LargeOld);
    if (isOn(M::LargeOld)) {
        if (stopped()) {
            skip(M::LargeOld);
        } else {
            listener.showModule(M::LargeOld, 0);
            m_engines.scan(M::LargeOld, oldFolders);
        }
    }
    listener.setBar(-1, 0.7f);

    if (isOn(M::Startup)) {
        // A stopped scan shows no icon and waits for none: its page says
        // stopped at once. The startup list is still read (no walk, no
        // animation), so its row shows the items as they are now.
        if (!stopped()) {
            const bool before = isOn(M::SystemJunk) || isOn(M::Adware) || isOn(M::LargeOld);
            const int pause = before ? 2000 : 0;
            listener.showModule(M::Startup, m_delay->pause(pause));
            // Without the duplicates the startup icon still gets its time on screen.
            if (!isOn(M::Duplicates))
                m_delay->sleep(pause + 1000, &m_stop);
        }
        m_engines.scan(M::Startup, {});
        listener.setBar(0.0005f, 0.99f);
    }

    const QStringList duplicateFolders = M::duplicateFolders();
    if (isOn(M::Duplicates)) {
        m_engines.askScan(M::Duplicates);
        if (stopped()) {
            skip(M::Duplicates);
        } else {
            listener.showModule(M::Duplicates, isOn(M::Startup) ? m_delay->pause(4000) : 0);
            m_engines.scan(M::Duplicates, duplicateFolders);
            if (!stopped() && !finish())
                m_delay->sleep(4000, &m_stop);
        }
    }

    m_finish.store(true);
    listener.setBar(0.3f, 1.0f);
    listener.scanReturned();
}

void OneScanWorker::skip(int module)
{
    // The engine's stop holds again after its ask, so its screen tells a
    // stopped scan rather than one that found nothing.
    m_engines.stop(module);
    m_engines.createEmptyData(module);
}

qint64 OneScanWorker::runClean(const OneScanModules::Switches &on)
{
    qint64 removed = 0;
    for (int module : {OneScanModules::SystemJunk, OneScanModules::Adware, OneScanModules::Duplicates, OneScanModules::LargeOld})
        if (on[size_t(module)])
            removed += m_engines.clean(module);
    if (on[OneScanModules::Startup])
        m_engines.clean(OneScanModules::Startup);
    return removed;
}
