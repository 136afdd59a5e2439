#pragma once

#include <QString>

// The private-names journal has one owner: the running Moravel holds an
// exclusive lock (flock) on the folder PrivateNames::folder() for its whole
// life. A second start, even one whose single-instance socket cannot
// reach the first (another runtime folder), can then neither put back what
// the first is still cleaning nor hide anything of its own. The descriptor is
// close-on-exec, so helpers Moravel starts and a relaunched Moravel never
// inherit it; it goes with the process, however the process ends.
//
// Only a lock another process holds (EWOULDBLOCK) means another Moravel. A
// folder that cannot be made, opened, locked or written (a read-only disk,
// a link in its place, no permission) leaves the journal unavailable: that
// Moravel still runs and scans, but every act that must be written down
// first fails with the reason.
//
// Threads: any thread.
class JournalLock
{
public:
    enum class State {
        Held, // this process owns the journal and may write in it
        OwnedElsewhere, // another process holds the lock
        Unavailable, // the folder cannot be locked or written: error says why
    };
    struct Status
    {
        State state = State::Unavailable;
        // The system's errno when not Held.
        int error = 0;
    };

    // Whether this process holds the lock now; takes it when no other
    // process holds it (a folder removed meanwhile is made and locked
    // again). False, with a console-log line, when it cannot.
    static bool hold();
    // hold(), and whether records can be written there now.
    static Status look();
    // look(), asked again for up to `patienceMs` while another process
    // holds the lock: a Moravel on its way out may hold it for a moment.
    static Status take(int patienceMs);
    // Why an act that must be written down first cannot be, for its line:
    // a short English text with a translation (`error` as look() answers,
    // or as writing a record failed).
    static QString reason(int error);

    // Says in the console log why records cannot be written now (`error` as
    // reason() takes it): once per reason until a record is written again,
    // not once per item whose act then fails.
    static void tellRefusal(int error);
    // A record was written: a later refusal is news again.
    static void refusalEnded();
};
