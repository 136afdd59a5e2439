#pragma once

#include <QtGlobal>
#include <optional>

// Times read from other programs' files (a browser's history, a property
// list), turned into milliseconds since 1970-01-01 UTC. Any number may be
// there: one that is not finite, does not fit 64 bits once counted in
// milliseconds, or is out of what a QDateTime holds counts as unreadable.
//
// Threads: any thread.
class OutsideTime
{
public:
    // `seconds` counted from `epochMsecs` (milliseconds since 1970).
    static std::optional<qint64> fromSeconds(double seconds, qint64 epochMsecs);
    // `micros` counted from `epochMicros` (microseconds since 1970, maybe negative).
    static std::optional<qint64> fromMicroseconds(qint64 micros, qint64 epochMicros);
    // Whether a QDateTime holds the moment, in UTC and in local time.
    static bool isHeld(qint64 msecsSinceEpoch);
};
