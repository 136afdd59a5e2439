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
    auto found = m_days.upperBound(msecsSinceEpoch);
    if (found != m_days.begin()) {
        --found;
        if (msecsSinceEpoch < found->end)
            return found->text;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    const QString text = CommonFunction::dateStr(local);
    if (!local.isValid())
        return text;
    const QDateTime start = local.date().startOfDay();
    const QDateTime end = local.date().addDays(1).startOfDay();
    // A day whose bounds cannot be told is not remembered.
    if (start.isValid() && end.isValid() && start.toMSecsSinceEpoch() <= msecsSinceEpoch && msecsSinceEpoch < end.toMSecsSinceEpoch())
        m_days.insert(start.toMSecsSinceEpoch(), {end.toMSecsSinceEpoch(), text});
    return text;
}
