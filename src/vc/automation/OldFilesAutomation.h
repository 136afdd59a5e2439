#pragma once

#include "vc/automation/ToolAutomation.h"

class AppDelegate;

// Test-only automation of the large and old page, for the end-to-end test
// that starts the moravel executable without a person in front of it.
//
// With MORAVEL_AUTOMATION set to "old-files-trash", Moravel grants itself
// the throw-away home (MORAVEL_HOME inside the temporary folder, as for the
// system junk automation), scans its Downloads folder on the large and old
// page, ticks every file last changed more than 180 days ago, removes them
// to the Trash through the page's removal, prints the lines
//
//     moravel automation: old files found <n> (<bytes> bytes), checked <n>
//     moravel automation: removed <bytes> bytes
//
// and quits. Without the variable nothing happens.
class OldFilesAutomation : public ToolAutomation
{
    Q_OBJECT
public:
    static constexpr const char *trashOld = "old-files-trash";

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);

private:
    explicit OldFilesAutomation(AppDelegate &delegate);
    void run() override;
    void removeOld();
};
