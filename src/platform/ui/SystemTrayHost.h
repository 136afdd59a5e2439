#pragma once

#include <functional>

// Whether the desktop has a system tray that can show an icon now. A tray host
// can come and go while Moravel runs, and Qt tells no one, so callers ask
// again when it matters. Main thread only.
class SystemTrayHost
{
public:
    using Probe = std::function<bool()>;

    static bool available();
    // Tests say whether a tray is there (the offscreen platform has none);
    // nullptr restores the desktop's answer.
    static void setProbe(Probe probe);
};
