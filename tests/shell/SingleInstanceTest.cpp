#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/SingleInstance.h"
#include "support/TestEnvironment.h"

namespace {

// Runs the work on another thread (as a second start would run in another
// process) while this thread's event loop serves the running instance.
template <typename Work> auto aside(Work work)
{
    QFuture<decltype(work())> future = QtConcurrent::run(work);
    const QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.result();
}

QByteArray sendRaw(const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName());
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(2000))
        reply += socket.readAll();
    return reply;
}

TEST(SingleInstanceTest, TheSocketLivesInTheUsersRuntimeFolder)
{
    EXPECT_EQ(SingleInstance::serverName(), TestEnvironment::root() + QStringLiteral("/runtime/moravel-%1.socket").arg(::getuid()));
}

TEST(SingleInstanceTest, ALaterStartHandsItsPathsToTheRunningOne)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    EXPECT_EQ(SingleInstance::current(), &running);
    QList<InstanceMessage> received;
    QObject::connect(&running, &SingleInstance::messageReceived, [&](const InstanceMessage &m) { received.append(m); });

    const InstanceMessage message(InstanceMessage::duplicatesVerb, {"/home/u/Pictures", "/home/u/Music"});
    EXPECT_EQ(aside([&] { return SingleInstance::forward(message); }), SingleInstance::ForwardResult::Delivered);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], message);

    // A later start finds it and does not take the socket.
    SingleInstance later;
    EXPECT_EQ(
        aside([&] { return later.claimOrForward(InstanceMessage(InstanceMessage::openVerb, {}), 2000); }), SingleInstance::Role::Forwarded);
    EXPECT_FALSE(later.isListening());
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2);
}

TEST(SingleInstanceTest, MalformedMessagesAreRefusedAndNotPassedOn)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    int received = 0;
    QObject::connect(&running, &SingleInstance::messageReceived, [&] { ++received; });

    EXPECT_EQ(aside([] {
        return sendRaw(R"({"verb":"rm","paths":["/"]})"
                       "\n");
    }),
        "refused\n");
    EXPECT_EQ(aside([] {
        return sendRaw(R"({"verb":"AddDirForOld","paths":["relative"]})"
                       "\n");
    }),
        "refused\n");
    // A line longer than any message is cut off without waiting for its end.
    EXPECT_EQ(aside([] { return sendRaw(QByteArray(InstanceMessage::maximumSize + 10, 'x')); }), "refused\n");
    EXPECT_EQ(aside([] { return SingleInstance::forward(InstanceMessage("rm", {"/"})); }), SingleInstance::ForwardResult::Refused);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST(SingleInstanceTest, FirstStartTakesTheSocketAndGivesItUpOnClose)
{
    SingleInstance first;
    EXPECT_EQ(first.claimOrForward(InstanceMessage(InstanceMessage::openVerb, {}), 1000), SingleInstance::Role::Primary);
    EXPECT_TRUE(first.isListening());
    first.close();
    EXPECT_EQ(SingleInstance::current(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::serverName()));
    EXPECT_EQ(SingleInstance::forward(InstanceMessage(InstanceMessage::openVerb, {}), 500), SingleInstance::ForwardResult::NoInstance);
}

TEST(SingleInstanceTest, ALeftoverSocketFileDoesNotKeepMoravelFromStarting)
{
    QFile leftover(SingleInstance::serverName());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance instance;
    EXPECT_TRUE(instance.listen());
}

} // namespace
