#pragma once

#include "vc/automation/ToolAutomation.h"

class AppDelegate;

// Test-only automation of the privacy screen, for the end-to-end test that
// starts the moravel executable without a person in front of it.
//
// With MORAVEL_AUTOMATION set to "privacy-clean", Moravel grants itself the
// throw-away home (MORAVEL_HOME inside the temporary folder), scans on the
// privacy screen as if no browser ran, leaves checked only the history and
// the cookies of the domain in MORAVEL_AUTOMATION_COOKIE, removes them
// through the screen's REMOVE, prints
//
//     moravel automation: privacy found <n>, checked <n>
//     moravel automation: privacy removed <n>
//
// and quits. Without the variable nothing happens.
class PrivacyAutomation : public ToolAutomation
{
    Q_OBJECT
public:
    static constexpr const char *privacyClean = "privacy-clean";

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);

private:
    explicit PrivacyAutomation(AppDelegate &delegate);
    void run() override;
    void cleanChosen();
};
