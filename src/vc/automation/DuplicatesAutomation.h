#pragma once

#include "vc/automation/ToolAutomation.h"

class AppDelegate;
class DuplicateViewController;
class QTimer;

// Test-only automation of the duplicates page, for the end-to-end test that
// starts the moravel executable without a person in front of it.
//
// With MORAVEL_AUTOMATION set to "duplicates-trash", Moravel grants itself
// the throw-away home (MORAVEL_HOME inside the temporary folder, as for the
// other automations), scans the folders listed in MORAVEL_AUTOMATION_PATHS
// (separated by ":"; the home when none), checks the copies of every group
// with the Smart rule of the Select menu, moves them to the Trash through
// the page's removal, prints the line
//
//     moravel automation: duplicates removed <n> files (<bytes> bytes)
//
// and quits. Without the variable nothing happens.
class DuplicatesAutomation : public ToolAutomation
{
    Q_OBJECT
public:
    static constexpr const char *trashCopies = "duplicates-trash";
    static constexpr const char *pathsVariable = "MORAVEL_AUTOMATION_PATHS";

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);

private:
    explicit DuplicatesAutomation(AppDelegate &delegate);
    void run() override;
    void step();

    DuplicateViewController *m_screen = nullptr;
    QTimer *m_timer = nullptr;
    int m_stage = 0;
};
