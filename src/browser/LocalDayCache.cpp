#include "browser/LocalDayCache.h"

#include <QDateTime>

#include "public/CommonFunction.h"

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
