#pragma once

#include <atomic>

// The uninstaller's inventory of installed applications. For now only its
// stop flag exists: the junk scanner's stop raises it so that nothing keeps
// waiting for an inventory while the user stops a scan.
class SearchApplications
{
public:
    static SearchApplications *shareSearchApplications();

    // Raises the stop flag, which ends any wait for the inventory to finish.
    void stopWait();
    bool isStopped() const;

private:
    SearchApplications() = default;
    std::atomic<bool> m_stop{false};
};
