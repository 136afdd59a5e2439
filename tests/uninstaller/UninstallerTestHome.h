#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextPrinter.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"

// A temporary home and system root for the uninstaller engine: bundles,
// Library files and a scanner of installer files of its own.
namespace UninstallerTestHome {

inline QString home()
{
    return TestEnvironment::home();
}

// Where "/Applications" and "/Library" lie during a test.
inline QString systemRoot()
{
    return TestEnvironment::root() + QStringLiteral("/system");
}

// An application bundle with Contents/Info.plist (unless both keys are
// empty and withInfo is false) and a payload of `payload` bytes.
inline QString makeBundle(
    const QString &path, const QString &bundleID, const QString &executable = QString(), int payload = 2000, bool withInfo = true)
{
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    if (withInfo) {
        QVariantMap info;
        if (!bundleID.isEmpty())
            info.insert(QStringLiteral("CFBundleIdentifier"), bundleID);
        if (!executable.isEmpty())
            info.insert(QStringLiteral("CFBundleExecutable"), executable);
        EXPECT_TRUE(PlistCodec::writeFile(path + QStringLiteral("/Contents/Info.plist"), info, false));
    }
    TestFiles::write(
        path + QStringLiteral("/Contents/MacOS/") + (executable.isEmpty() ? QStringLiteral("run") : executable), QByteArray(payload, 'b'));
    return path;
}

// Spins the main loop (queued notifications) until the condition holds.
inline bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (condition())
            return true;
        QThread::msleep(1);
    }
    return condition();
}

// Moves the system folders under the test root and gives the engine an
// installer scanner of its own over the temporary home.
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(systemRoot() + QStringLiteral("/Applications"));
        QDir().mkpath(systemRoot() + QStringLiteral("/Library"));
        SystemRoot::setOverride(systemRoot());
        installers = std::make_unique<InstallerScaner>(home());
        InstallerScaner::setShared(installers.get());
    }

    void TearDown() override
    {
        InstallerScaner::setShared(nullptr);
        SystemRoot::setOverride(QString());
    }

    // An engine with the uninstaller's key (or the adware mode).
    std::unique_ptr<SearchApplications> engine(bool forAdware = false)
    {
        return std::make_unique<SearchApplications>(QStringLiteral("SAVEPATH"), forAdware);
    }

    std::unique_ptr<InstallerScaner> installers;
};

} // namespace UninstallerTestHome
