/*
 * Turns instants into day texts by the cheapest way that answers: the day used last, then the days
 * remembered, then a fresh local-time conversion whose day is kept for the next call. textOf
 * stands in front for times that may be missing, and also works without a cache.
 */
#include "browser/LocalDayCache.h"

#include <QDateTime>

#include "public/CommonFunction.h"

QString LocalDayCache::textOf(std::optional<qint64> msecsSinceEpoch, LocalDayCache *days)
{
    if (!msecsSinceEpoch)
        return CommonFunction::dateStr(QDateTime());
    return days ? days->text(*msecsSinceEpoch) : CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(*msecsSinceEpoch));
}

QString LocalDayCache::text(qint64 msecsSinceEpoch)
{
    if (m_lastStart <= msecsSinceEpoch && msecsSinceEpoch < m_last.end)
        return m_last.text;
    // Only the last day starting at or before the instant can hold it. With days starting at 0 and
    // 86400000, 90000000 steps back to the second; the end check rejects instants in a gap between
    // remembered days.
    auto found = m_days.upperBound(msecsSinceEpoch);
    if (found != m_days.begin()) {
        --found;
        if (msecsSinceEpoch < found->end) {
            m_lastStart = found.key();
            m_last = *found;
            return found->text;
        }
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    const QString text = CommonFunction::dateStr(local);
    if (!local.isValid())
        return text;
    const QDateTime start = local.date().startOfDay();
    const QDateTime end = local.date().addDays(1).startOfDay();
    // A day whose bounds cannot be told is not remembered.
    if (start.isValid() && end.isValid() && start.toMSecsSinceEpoch() <= msecsSinceEpoch && msecsSinceEpoch < end.toMSecsSinceEpoch()) {
        m_lastStart = start.toMSecsSinceEpoch();
        m_last = {end.toMSecsSinceEpoch(), text};
        m_days.insert(m_lastStart, m_last);
    }
    return text;
}
