/*
 * Checks the meeting point of two events that end a removal: its screen finishing and its worker
 * storing a result. Each start hands out a new number, and a result is accepted only with the
 * number of the latest start.
 */
#include <QString>
#include <gtest/gtest.h>

#include "public/CleanEndWait.h"

TEST(CleanEndWait, GoesOnOnlyWhenBothEndsOfTheCurrentRemovalCame)
{
    // Either order: the screen first (a stop) or the worker first.
    for (const bool screenFirst : {true, false}) {
        SCOPED_TRACE(screenFirst);
        CleanEndWait<QString> wait;
        const quint64 removal = wait.start();
        EXPECT_FALSE(wait.ready());
        if (screenFirst)
            wait.screenEnded();
        else
            EXPECT_TRUE(wait.store(removal, QStringLiteral("done")));
        EXPECT_FALSE(wait.ready());
        if (screenFirst)
            EXPECT_TRUE(wait.store(removal, QStringLiteral("done")));
        else
            wait.screenEnded();
        EXPECT_TRUE(wait.ready());
        EXPECT_EQ(wait.result(), QStringLiteral("done"));
        // Taking back the screen's end alone is enough to make the pair incomplete again.
        wait.clearScreenEnded();
        EXPECT_FALSE(wait.ready());
    }
}

TEST(CleanEndWait, ALateResultOfAnEarlierRemovalIsDropped)
{
    CleanEndWait<int> wait;
    const quint64 first = wait.start();
    wait.screenEnded();
    const quint64 second = wait.start();
    EXPECT_NE(first, second);
    EXPECT_EQ(wait.number(), second);
    // The new removal forgot the old end.
    EXPECT_FALSE(wait.ready());
    // The screen's end is set before the late result comes, so only the number check keeps ready
    // false: accepting result 1 here would let the wrong removal go on.
    wait.screenEnded();
    EXPECT_FALSE(wait.store(first, 1));
    EXPECT_FALSE(wait.result().has_value());
    EXPECT_FALSE(wait.ready());
    EXPECT_TRUE(wait.store(second, 2));
    EXPECT_TRUE(wait.ready());
    EXPECT_EQ(wait.result(), 2);
}
