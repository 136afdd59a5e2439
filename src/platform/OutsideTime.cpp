#include "platform/OutsideTime.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtNumeric>
#include <cmath>

namespace {
// Well inside 64 bits, so neither the conversion nor adding an epoch overflows.
constexpr double kLimitMsecs = 4.0e18;
// 1900-01-01 to 2200-01-01 UTC: a QDateTime holds every moment between, in
// UTC and in any local time, so a store's usual times skip building two
// dates each (a hundred thousand history rows spent a good part of the scan
// there).
constexpr qint64 kSurelyHeldFrom = -2208988800000LL;
constexpr qint64 kSurelyHeldUntil = 7258118400000LL;
} // namespace

bool OutsideTime::isHeld(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch >= kSurelyHeldFrom && msecsSinceEpoch < kSurelyHeldUntil)
        return true;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone::utc());
    if (!utc.isValid() || utc.toMSecsSinceEpoch() != msecsSinceEpoch)
        return false;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    return local.isValid() && local.date().isValid();
}

std::optional<qint64> OutsideTime::fromSeconds(double seconds, qint64 epochMsecs)
{
    const double msecs = seconds * 1000.0;
    if (!std::isfinite(msecs) || std::fabs(msecs) >= kLimitMsecs)
        return std::nullopt;
    qint64 total = 0;
    if (qAddOverflow(epochMsecs, qint64(msecs), &total) || !isHeld(total))
        return std::nullopt;
    return total;
}

std::optional<qint64> OutsideTime::fromMicroseconds(qint64 micros, qint64 epochMicros)
{
    qint64 sinceEpoch = 0;
    if (qSubOverflow(micros, epochMicros, &sinceEpoch))
        return std::nullopt;
    // Whole seconds, as the stores' days are told.
    const qint64 msecs = sinceEpoch / 1000000 * 1000;
    if (!isHeld(msecs))
        return std::nullopt;
    return msecs;
}
