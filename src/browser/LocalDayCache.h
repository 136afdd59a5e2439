#pragma once

#include <QMap>
#include <QString>
#include <optional>

// The day text ("yyyy-MM-dd", local time) of instants, as
// CommonFunction::dateStr gives it, remembered per local day: a heavy history
// holds a few hundred days for a hundred thousand visits, and each local-time
// conversion costs a time-zone check. An instant is answered from a day only
// when it lies between that day's local midnights, so the answers never
// differ from a fresh conversion.
//
// Threads: one instance belongs to one listing on one thread.
class LocalDayCache
{
public:
    // An empty text for an instant beyond the dates Qt can hold.
    QString text(qint64 msecsSinceEpoch);
    // The day text of a time read from a store (through `days` when given);
    // an unreadable time (none) gets the text of no date.
    static QString textOf(std::optional<qint64> msecsSinceEpoch, LocalDayCache *days);

private:
    struct Day
    {
        qint64 end = 0; // the next day's local midnight, exclusive
        QString text;
    };
    // Keyed by the day's local midnight, in milliseconds since 1970 UTC.
    QMap<qint64, Day> m_days;
    // The day answered last: rows of a store mostly come in time order, so
    // most instants fall in it.
    qint64 m_lastStart = 0;
    Day m_last; // an empty day (end 0) until one is known
};
