#pragma once

#include <QString>
#include <functional>

#include "vc/automation/ToolAutomation.h"

class AppDelegate;

// Test-only automation of a long scan, for the end-to-end test that sends the
// moravel executable SIGTERM while a walk runs.
//
// With MORAVEL_AUTOMATION set to "slow-old-scan", Moravel grants itself the
// throw-away home (MORAVEL_HOME inside the temporary folder), scans its
// Downloads folder on the large and old page with every folder listing of the
// walk held for 20 ms, as a slow disk would hold it, prints
//
//     moravel automation: scanning
//
// once the walk has listed its first folder, and
//
//     moravel automation: scan ended
//
// when the scan has ended, then quits. It removes nothing. Without the
// variable nothing happens.
class SlowScanAutomation : public ToolAutomation
{
    Q_OBJECT
public:
    static constexpr const char *slowOldScan = "slow-old-scan";
    static constexpr int listingPauseMs = 20;

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);

private:
    explicit SlowScanAutomation(AppDelegate &delegate);
    ~SlowScanAutomation() override;
    void run() override;

    // Held by the walk's listing threads until this automation goes.
    std::function<void(const QString &)> m_hook;
};
