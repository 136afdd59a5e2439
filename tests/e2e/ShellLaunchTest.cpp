#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "shell/SingleInstance.h"
#include "support/TestEnvironment.h"

// Starting Moravel while it runs brings the running one forward and ends at once.
TEST(ShellLaunch, ASecondLaunchHandsOverAndExits)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::messageReceived);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_HOME", TestEnvironment::home());
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(received.wait(10000));
    EXPECT_EQ(received.first().first().value<InstanceMessage>().verb(), InstanceMessage::openVerb);
    // The running one answered before it passed the message on.
    // (It may have ended while the events above were handled.)
    if (second.state() != QProcess::NotRunning) {
        ASSERT_TRUE(second.waitForFinished(10000));
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}
