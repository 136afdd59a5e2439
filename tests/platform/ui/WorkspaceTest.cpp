/*
 * Runs revealPath and iconForPath against paths in the test home, and the tray notifier on a
 * platform without a tray. An opener callback catches the reveal calls, storing each URL and
 * returning a chosen answer. The notifier test makes its notifier the shared UserNotifier
 * instance, delivers from the main thread and from a worker, and takes it out again before it goes
 * out of scope.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "platform/Dispatch.h"
#include "platform/UserNotifier.h"
#include "platform/ui/TrayUserNotifier.h"
#include "platform/ui/Workspace.h"
#include "support/TestEnvironment.h"

namespace {
// The opener set in the test captures its locals by reference, so it has to be dropped when the
// test ends, also when an ASSERT returns early.
struct OpenerGuard
{
    ~OpenerGuard() { Workspace::setOpener(nullptr); }
};
} // namespace

TEST(Workspace, RevealOpensTheFolderThatHoldsTheItem)
{
    OpenerGuard guard;
    QList<QUrl> opened;
    bool answer = true;
    Workspace::setOpener([&](const QUrl &url) {
        opened << url;
        return answer;
    });
    QTemporaryDir dir(TestEnvironment::home() + "/reveal-XXXXXX");
    QDir().mkpath(dir.path() + "/Folder.app");
    QFile file(dir.path() + "/report.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(dir.path() + "/gone", dir.path() + "/dangling"));

    EXPECT_TRUE(Workspace::revealPath(dir.path() + "/report.txt"));
    EXPECT_TRUE(Workspace::revealPath(dir.path() + "/Folder.app/"));
    EXPECT_TRUE(Workspace::revealPath(dir.path() + "/dangling"));
    EXPECT_FALSE(Workspace::revealPath(dir.path() + "/missing"));
    answer = false;
    EXPECT_FALSE(Workspace::revealPath(dir.path() + "/report.txt"));

    const QUrl folder = QUrl::fromLocalFile(dir.path());
    // Five calls, four entries: the missing path never reaches the opener, while the refused one
    // is stored before its false answer. The dangling link counts as an item, and Folder.app with
    // a trailing slash still gives its parent.
    EXPECT_EQ(opened, (QList<QUrl>{folder, folder, folder, folder}));
}

TEST(Workspace, EveryPathHasAnIcon)
{
    EXPECT_FALSE(Workspace::iconForPath(TestEnvironment::home()).isNull());
    EXPECT_FALSE(Workspace::iconForPath(TestEnvironment::home() + "/").isNull());
    EXPECT_FALSE(Workspace::iconForPath(TestEnvironment::root()).isNull());
    EXPECT_FALSE(Workspace::iconForPath("/definitely/missing.txt").isNull());
}

TEST(TrayUserNotifier, FallsBackToTheConsoleWithoutATray)
{
    // The offscreen platform has no system tray, like Xvfb.
    QSystemTrayIcon icon;
    icon.show();
    TrayUserNotifier notifier(&icon);
    EXPECT_FALSE(notifier.canShowOnTray());
    UserNotifier::setInstance(&notifier);
    UserNotifier::instance().deliver("Scan Completed", "on the main thread");

    // From a worker the message waits for the main thread.
    std::atomic<bool> delivered{false};
    Dispatch::async([&]() {
        UserNotifier::instance().deliver("Scan Completed", "from a worker");
        delivered = true;
    });
    for (int i = 0; i < 200 && !delivered; ++i)
        QThread::msleep(5);
    // Lets posted work run while this notifier is still the shared instance. The loop above
    // handles no events and gives up after 200 naps of 5 ms, about a second.
    QApplication::processEvents();
    UserNotifier::setInstance(nullptr);
    EXPECT_TRUE(delivered);

    notifier.setTrayIcon(nullptr);
    EXPECT_FALSE(notifier.canShowOnTray());
    notifier.deliver("Scan Completed", "without an icon");
}
