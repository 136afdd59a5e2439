/*
 * Checks which home folders the unattended clean accepts, using real folders and a link made under
 * the test root.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"
#include "vc/automation/SystemJunkAutomation.h"

// The unattended clean may only ever run on a throw-away home.
TEST(SystemJunkAutomation, RunsOnlyOnAHomeInsideTheTemporaryFolder)
{
    const QString temp = TestEnvironment::root() + "/tmp";
    QDir().mkpath(temp + "/run/home");
    QDir().mkpath(TestEnvironment::root() + "/elsewhere/home");
    // The link lies inside the temporary folder but leads out of it, so its path alone would
    // wrongly pass.
    QFile::link(TestEnvironment::root() + "/elsewhere/home", temp + "/link-out");

    // A home must lie strictly below the temporary folder and exist; a trailing slash changes
    // nothing. The path ending in /run/../.. resolves to the test root, one level above tmp, and
    // is refused.
    const struct
    {
        QString home;
        bool allowed;
    } cases[] = {
        {temp + "/run/home", true},
        {temp + "/run/home/", true},
        {temp, false},
        {temp + "/run/../..", false},
        {TestEnvironment::root() + "/elsewhere/home", false},
        {temp + "/link-out", false},
        {temp + "/missing", false},
        {QString(), false},
        {"/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemJunkAutomation::isDisposableHome(c.home, temp), c.allowed) << c.home.toStdString();
    EXPECT_FALSE(SystemJunkAutomation::isDisposableHome(temp + "/run/home", "/"));
}
