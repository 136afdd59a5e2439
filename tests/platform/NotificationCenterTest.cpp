/*
 * Checks which thread observers are called on, when they stop being called, and how many queued
 * operations run at once. An observer belongs to an owner object and goes away with it. post()
 * calls observers directly on the caller's thread, while postOnMain() needs the main thread to
 * process events before the call arrives. The last test concerns OperationQueue alone.
 */
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"

TEST(NotificationCenter, PostCallsObserversOnThePostingThread)
{
    NotificationCenter center;
    QObject owner;
    QThread *seenThread = nullptr;
    QVariantMap seenInfo;
    center.addObserver(&owner, "PathUpdate", [&](const Notification &n) {
        seenThread = QThread::currentThread();
        seenInfo = n.userInfo;
    });
    center.post("PathUpdate", QVariant(), {{"module", 3}});
    EXPECT_EQ(seenThread, QThread::currentThread());
    EXPECT_EQ(seenInfo.value("module").toInt(), 3);
}

TEST(NotificationCenter, PostOnMainFromAWorkerArrivesOnTheMainThread)
{
    NotificationCenter center;
    QObject owner;
    std::atomic<bool> onMain{false};
    std::atomic<int> calls{0};
    center.addObserver(&owner, "scanModuleFinish", [&](const Notification &) {
        onMain = Dispatch::isMainThread();
        ++calls;
    });
    Dispatch::async([&center]() { center.postOnMain("scanModuleFinish", 2); });
    // Serves the main thread in steps of 5 ms, for about a second at most, and stops early once
    // the call has arrived.
    for (int i = 0; i < 200 && calls == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
}

TEST(NotificationCenter, ObserversGoAwayWithTheirOwner)
{
    NotificationCenter center;
    int calls = 0;
    {
        QObject owner;
        center.addObserver(&owner, "x", [&](const Notification &) { ++calls; });
        center.post("x");
    }
    center.post("x");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("x"), 0);
}

TEST(NotificationCenter, AnObserverWhoseOwnerGoesDuringAPostIsNotCalled)
{
    NotificationCenter center;
    QObject first;
    auto *second = new QObject;
    int secondCalls = 0;
    // Called first, it destroys the second observer's owner while the post is still under way, so
    // post() must not rely on the observers it found at the start.
    center.addObserver(&first, "ModuleRestart", [&](const Notification &) { delete second; });
    center.addObserver(second, "ModuleRestart", [&](const Notification &) { ++secondCalls; });
    center.post("ModuleRestart");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(center.observerCount("ModuleRestart"), 1);
}

TEST(Dispatch, OperationQueueNeverExceedsItsWidth)
{
    OperationQueue queue(3);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    for (int i = 0; i < 12; ++i) {
        queue.addOperation([&]() {
            const int now = ++running;
            int seen = peak.load();
            // A failed exchange reloads seen, so the loop ends once peak is at least now: if
            // another thread has already stored 3, an operation that counted 2 leaves it alone.
            while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
            // Keeps operations overlapping, without which the peak might never reach 2.
            QThread::msleep(10);
            --running;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_LE(peak.load(), 3);
    EXPECT_GE(peak.load(), 2);
}
