#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include "TestBuildPaths.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/UserDefaults.h"
#include "shell/SingleInstance.h"
#include "shell/ToolCatalog.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "vc/ShellFixture.h"
#include "vc/window/MainWindow.h"

namespace {

using FinderServiceLaunch = ShellTest;

// "Find Duplicates with Moravel" starts a second Moravel with the chosen
// folder; it hands the folder to the running one, whose duplicate finder
// (still a placeholder) takes it, and ends.
TEST_F(FinderServiceLaunch, APathHandedToASecondStartReachesTheRunningDuplicateFinder)
{
    delegate->setScreenFactory({});
    const QString documents = TestEnvironment::home() + "/Documents";
    UserDefaults::standard().setValue("DuplicateSavePaths", QStringList{documents});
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

    auto *duplicates = qobject_cast<DuplicateViewController *>(delegate->getVC(ToolCatalog::Duplicates));
    ASSERT_NE(duplicates, nullptr);
    const QDeadlineTimer deadline(15000);
    while (duplicates->files().size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The folder joins the page's list, after the stored one.
    EXPECT_EQ(duplicates->files(), QStringList({documents, pictures}));
    EXPECT_EQ(delegate->selected(), ToolCatalog::Duplicates);
    EXPECT_EQ(delegate->currentVC(), duplicates);

    // (It may have ended while the events above were handled.)
    if (second.state() != QProcess::NotRunning) {
        ASSERT_TRUE(second.waitForFinished(10000));
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The list grows in an animation.
    ASSERT_TRUE(Settle::untilStill(delegate->window()));
    saveScreenshot("finder-service-duplicates.png");
}

} // namespace
