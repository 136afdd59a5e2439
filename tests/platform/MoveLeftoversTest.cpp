#include <atomic>
#include <future>
#include <gtest/gtest.h>

#include "platform/MoveLeftovers.h"
#include "platform/QuitSignal.h"

// What is left of a move goes on the leftovers' own thread: a quit waits
// for it from the hand-over on, and once it ended the thread that handed it
// over holds no act, so a quit signal refuses its next one as ever.
TEST(MoveLeftoversTest, AQuitWaitsForHandedWorkWhichLeavesNoActBehind)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const int before = QuitSignal::actsUnderWay();
    MoveLeftovers::handOver([released](const std::atomic<bool> &) { released.wait(); });
    EXPECT_EQ(QuitSignal::actsUnderWay(), before + 1);
    release.set_value();
    ASSERT_TRUE(MoveLeftovers::waitUntilDone(10000));
    EXPECT_EQ(QuitSignal::actsUnderWay(), before);

    QuitSignal::receiveForTests();
    {
        const QuitSignal::Act act;
        EXPECT_FALSE(act.allowed()) << "an act began after the signal as if one were under way";
    }
    QuitSignal::forgetForTests();
}
