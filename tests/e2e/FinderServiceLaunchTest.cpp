#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include "shell/SingleInstance.h"
#include "shell/ToolCatalog.h"
#include "support/TestEnvironment.h"
#include "vc/PlaceholderToolViewController.h"
#include "vc/ShellFixture.h"

namespace {

using FinderServiceLaunch = ShellTest;

// "Find Duplicates with Moravel" starts a second Moravel with the chosen
// folder; it hands the folder to the running one, whose duplicate finder
// (still a placeholder) takes it, and ends.
TEST_F(FinderServiceLaunch, APathHandedToASecondStartReachesTheRunningDuplicateFinder)
{
    delegate->setScreenFactory({});
    launch(true);
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::messageReceived, delegate.get(), &AppDelegate::handleInstanceMessage);

    const QString pictures = TestEnvironment::home() + "/Pictures";
    QDir().mkpath(pictures);
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(TestEnvironment::home());
    // A path relative to where the service started is made absolute there.
    second.start(QStringLiteral(MORAVEL_EXECUTABLE), {"--service=AddDirForDuplicate", "Pictures"});
    ASSERT_TRUE(second.waitForStarted(10000));

    auto *duplicates = qobject_cast<PlaceholderToolViewController *>(delegate->getVC(ToolCatalog::Duplicates));
    ASSERT_NE(duplicates, nullptr);
    const QDeadlineTimer deadline(15000);
    while (duplicates->receivedPaths().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(duplicates->receivedPaths(), QStringList{pictures});
    EXPECT_EQ(delegate->selected(), ToolCatalog::Duplicates);
    EXPECT_EQ(delegate->currentVC(), duplicates);

    // (It may have ended while the events above were handled.)
    if (second.state() != QProcess::NotRunning) {
        ASSERT_TRUE(second.waitForFinished(10000));
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    saveScreenshot("finder-service-duplicates.png");
}

} // namespace
