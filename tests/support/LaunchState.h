#pragma once

// What a test that starts the application resets first: no stored defaults,
// the shared settings back to a first start, alerts answered at once and the
// usage report kept on this machine.
class LaunchState
{
public:
    static void reset();
};
