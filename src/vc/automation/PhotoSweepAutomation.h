#pragma once

#include "vc/automation/ToolAutomation.h"

class AppDelegate;
class PhotoSweepVC;
class QTimer;

// Test-only automation of the similar photos page, for the end-to-end test
// that starts the moravel executable without a person in front of it.
//
// With MORAVEL_AUTOMATION set to "similar-photos-trash", Moravel grants
// itself the throw-away home (MORAVEL_HOME inside the temporary folder, as
// for the other automations), scans its Pictures folder on the similar
// photos page, opens the results, presses Auto Mark, lets the copy rule
// check the copies in every group, removes them to the Trash through the
// page's removal, prints the lines
//
//     moravel automation: similar groups <n> photos <n>, checked <n>
//     moravel automation: removed <bytes> bytes
//
// and quits. Without the variable nothing happens.
class PhotoSweepAutomation : public ToolAutomation
{
    Q_OBJECT
public:
    static constexpr const char *trashCopies = "similar-photos-trash";

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);

private:
    explicit PhotoSweepAutomation(AppDelegate &delegate);
    void run() override;
    void step();

    PhotoSweepVC *m_screen = nullptr;
    QTimer *m_timer = nullptr;
    int m_stage = 0;
};
