/*
 * Swaps gtest's reporter for the current thread while a callback runs; failures from other threads
 * still count against the running test.
 */
#include "support/CaughtFailures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

QStringList caughtFailures(const std::function<void()> &body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    // Normal reporting is back from here on.
    QStringList messages;
    for (int i = 0; i < results.size(); ++i)
        messages << QString::fromStdString(results.GetTestPartResult(i).message());
    return messages;
}
