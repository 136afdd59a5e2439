/*
 * Checks both halves of starting at login. The first test enables each login item and expects its
 * desktop entry to run an executable that lies beside moravel. The second gives LoginLauncher::run
 * a shell script in place of the program and tells from the file the script writes whether it was
 * started. That depends on whether a server answers on the SingleInstance socket, and the
 * StartupMarker must be present after a successful start and absent otherwise. Its steps share the
 * witness and marker files, so their order matters.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QTest>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "platform/AppPaths.h"
#include "platform/LoginItemSwitch.h"
#include "shell/LoginLauncher.h"
#include "shell/SingleInstance.h"
#include "shell/StartupMarker.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// A stand-in for moravel that leaves a file behind when it starts.
QString fakeMoravel(const QString &witness)
{
    const QString path = TestEnvironment::root() + "/fake/moravel";
    TestFiles::write(path, QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(witness).toUtf8());
    // Owner execute permission is added to the existing ones; without it the script could not be
    // started as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(LoginLauncher, TheLoginItemsAreBuiltBesideMoravelAndTheirEntriesRunThem)
{
    const QString folder = QFileInfo(QStringLiteral(MORAVEL_EXECUTABLE)).absolutePath();
    AppPaths::setHelperDirectoryOverride(folder);
    for (const QString &identifier : {LoginItemSwitch::KestruneIdentifier, LoginItemSwitch::QuilletIdentifier}) {
        SCOPED_TRACE(identifier.toStdString());
        // The last dot-separated part of the identifier is the helper's file name, so a.b.Name
        // would give folder/Name.
        const QString helper = folder + "/" + identifier.section('.', -1);
        EXPECT_TRUE(QFileInfo(helper).isExecutable());
        ASSERT_TRUE(LoginItemSwitch::setEnabled(identifier, true));
        EXPECT_TRUE(TestFiles::read(LoginItemSwitch::desktopEntryPath(identifier)).contains(("Exec=\"" + helper + "\"").toUtf8()));
    }
    AppPaths::setHelperDirectoryOverride(QString());
}

TEST(LoginLauncher, StartsMoravelInTheStatusBarUnlessItRuns)
{
    const QString witness = TestEnvironment::root() + "/started";
    const QString program = fakeMoravel(witness);

    {
        // A running Moravel answers on its socket: nothing is started.
        QLocalServer running;
        ASSERT_TRUE(running.listen(SingleInstance::serverName()));
        EXPECT_TRUE(LoginLauncher::moravelRuns());
        EXPECT_EQ(LoginLauncher::run(program), 0);
        // Time for a wrongly started program to leave its witness.
        QTest::qWait(200);
        EXPECT_FALSE(QFileInfo::exists(witness));
        EXPECT_FALSE(QFileInfo::exists(StartupMarker::path()));
    }

    // The local server closed when it left its scope, so the same name now has no listener.
    EXPECT_FALSE(LoginLauncher::moravelRuns(200));
    EXPECT_EQ(LoginLauncher::run(program), 0);
    EXPECT_TRUE(StartupMarker::startsWithoutMainWindow());
    // The script runs in its own process and may write after run has returned, so the file is
    // polled for up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(witness); }, 5000));

    // Without a program to start, no marker is left.
    StartupMarker::remove();
    EXPECT_EQ(LoginLauncher::run(TestEnvironment::root() + "/missing/moravel"), 1);
    EXPECT_FALSE(QFileInfo::exists(StartupMarker::path()));
}
