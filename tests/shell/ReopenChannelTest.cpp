/*
 * Checks that a later launch can signal the running one through a local socket, and that an
 * ordinary file left at the socket's path neither counts as a running instance nor prevents
 * listening.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/ReopenChannel.h"
#include "support/TestEnvironment.h"

TEST(ReopenChannel, ASecondLaunchReachesTheRunningOne)
{
    EXPECT_TRUE(ReopenChannel::serverName().startsWith(TestEnvironment::root()));
    EXPECT_FALSE(ReopenChannel::notifyRunningInstance(200)); // nobody runs yet

    ReopenChannel running;
    ASSERT_TRUE(running.listen());
    // The spy is connected before the notification so that no early signal is missed.
    QSignalSpy reopened(&running, &ReopenChannel::reopenRequested);
    EXPECT_TRUE(ReopenChannel::notifyRunningInstance());
    EXPECT_TRUE(reopened.wait(5000));
    EXPECT_EQ(reopened.count(), 1);
}

TEST(ReopenChannel, ALeftoverSocketFileDoesNotBlockTheNextRun)
{
    QFile leftover(ReopenChannel::serverName());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_FALSE(ReopenChannel::notifyRunningInstance(200));
    ReopenChannel running;
    EXPECT_TRUE(running.listen());
}
