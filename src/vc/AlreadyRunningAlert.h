#pragma once

// A start that finds another Moravel of this user running where the
// single-instance socket cannot reach it (another runtime folder, another
// session): that Moravel owns the journal of private names and may be
// cleaning right now, so this one touches nothing, says so in the console log
// and in an alert, and ends.
class AlreadyRunningAlert
{
public:
    // What such a start ends with.
    static constexpr int exitCode = 3;

    // Logs, asks the person to acknowledge, and answers exitCode.
    static int show();
};
