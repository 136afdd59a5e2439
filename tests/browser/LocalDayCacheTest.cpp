#include <QDateTime>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

#include "browser/LocalDayCache.h"
#include "public/CommonFunction.h"

namespace {

void useZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// Remembered days must answer exactly as a fresh conversion does: around
// midnight, across daylight-saving changes (also a half-hour one), in any
// order of asking, and for instants beyond what a date can hold.
TEST(LocalDayCacheTest, AnswersAsAFreshConversionAroundMidnightsAndClockChanges)
{
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        useZone(zone);
        LocalDayCache cache;
        QList<qint64> instants;
        // Every 17 minutes over the days around the 2023 clock changes, forwards then backwards.
        for (const QDate &around : {QDate(2023, 3, 26), QDate(2023, 4, 2), QDate(2023, 10, 29), QDate(2023, 11, 5)}) {
            const qint64 from = QDateTime(around.addDays(-2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
            for (qint64 at = from; at < from + 4 * 86400000LL; at += 17 * 60000LL)
                instants.append(at);
        }
        QList<qint64> backwards(instants.rbegin(), instants.rend());
        for (const QList<qint64> &order : {instants, backwards}) {
            for (qint64 at : order) {
                const QString fresh = CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(at));
                ASSERT_EQ(cache.text(at), fresh) << zone << " " << at;
                // The last millisecond before and the first after the local midnight.
                const qint64 midnight = QDateTime::fromMSecsSinceEpoch(at).date().startOfDay().toMSecsSinceEpoch();
                ASSERT_EQ(cache.text(midnight - 1), CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(midnight - 1))) << zone;
                ASSERT_EQ(cache.text(midnight), CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(midnight))) << zone;
            }
        }
    }
    useZone("UTC");
    LocalDayCache cache;
    EXPECT_EQ(cache.text(0), "1970-01-01");
    EXPECT_EQ(cache.text(-1), "1969-12-31");
    EXPECT_EQ(cache.text(std::numeric_limits<qint64>::max()),
        CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max())));
}
