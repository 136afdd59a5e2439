#pragma once

// The private-names journal has one owner: the running Moravel holds an
// exclusive lock (flock) on the folder PrivateNames::folder() for its whole
// life. A second start, even one whose single-instance socket cannot
// reach the first (another runtime folder), can then neither put back what
// the first is still cleaning nor hide anything of its own. The descriptor is
// close-on-exec, so helpers Moravel starts and a relaunched Moravel never
// inherit it; it goes with the process, however the process ends.
//
// Threads: any thread.
class JournalLock
{
public:
    // Whether this process holds the lock now; takes it when no other
    // process holds it (a folder removed meanwhile is made and locked
    // again). False, with a console-log line, while another process holds it.
    static bool hold();
    // hold(), asked again for up to `patienceMs`: a Moravel on its way out
    // may still hold the lock for a moment.
    static bool take(int patienceMs);
};
