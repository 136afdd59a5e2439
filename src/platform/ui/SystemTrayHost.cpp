/*
 * Asks Qt afresh on every call and caches nothing, unless setProbe has stored a function, which
 * then answers instead.
 */
#include "platform/ui/SystemTrayHost.h"

#include <QSystemTrayIcon>

namespace {

SystemTrayHost::Probe &probeHook()
{
    static SystemTrayHost::Probe probe;
    return probe;
}

} // namespace

bool SystemTrayHost::available()
{
    if (const Probe &probe = probeHook())
        return probe();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayHost::setProbe(Probe probe)
{
    probeHook() = std::move(probe);
}
