#include <gtest/gtest.h>
#include <limits>

#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "browser/KypHistoryDBManager.h"
#include "browser/LocalDayCache.h"
#include "platform/OutsideTime.h"

using namespace BrowserTestSupport;

// Any number may stand in a browser's store: one out of what a date holds is
// unreadable (no day), never a conversion out of range.
TEST(StoreTimesTest, TimesOutOfWhatADateHoldsAreUnreadable)
{
    useUtc();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const QString safariCases[] = {
        QString(34, QLatin1Char('1')), // 1.1e34 seconds, found by fuzzing
        "-" + QString(34, QLatin1Char('1')),
        "1e308",
        "inf",
        "-inf",
        "nan",
        "9.3e15",
    };
    for (const QString &text : safariCases) {
        SCOPED_TRACE(text.toStdString());
        LocalDayCache days;
        EXPECT_EQ(HistoryManager::safariDay(text), QString());
        EXPECT_EQ(HistoryManager::safariDay(text, &days), QString());
    }
    // Counting from 1601 overflows 64 bits at the low end: no day.
    for (const qint64 time : {kMin, kMin + 1}) {
        SCOPED_TRACE(time);
        LocalDayCache days;
        EXPECT_EQ(KypHistoryDBManager::chromeDay(time), QString());
        EXPECT_EQ(KypHistoryDBManager::chromeDay(time, &days), QString());
    }
    EXPECT_FALSE(OutsideTime::fromMicroseconds(kMin, 11644473600000000LL).has_value());
    EXPECT_FALSE(OutsideTime::fromSeconds(std::numeric_limits<double>::max(), 0).has_value());
    // The high end is some 292,000 years away: a date holds it.
    EXPECT_FALSE(KypHistoryDBManager::chromeDay(kMax).isEmpty());
    EXPECT_FALSE(KypHistoryDBManager::firefoxDay(kMax).isEmpty());
    // Ordinary times still give their days.
    EXPECT_EQ(HistoryManager::safariDay(QStringLiteral("0")), "2001-01-01");
    EXPECT_EQ(KypHistoryDBManager::firefoxDay(0), "1970-01-01");
    EXPECT_EQ(OutsideTime::fromSeconds(-1.5, 1000), std::optional<qint64>(-500));
}
