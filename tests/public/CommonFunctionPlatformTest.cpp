/*
 * Checks the system helpers in CommonFunction against a controlled setting: a version taken from
 * the user defaults, a made-up process folder, a helper folder under the test root and alias files
 * in the test home. These overrides are shared by the whole process, so the fixture clears them
 * after each test. The login-helper test depends on its order, since each step starts from the
 * switch state the last one left.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/AliasFile.h"
#include "platform/AppPaths.h"
#include "platform/LoginItemSwitch.h"
#include "platform/ProcessList.h"
#include "platform/SystemVersion.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "support/TestEnvironment.h"

namespace {

// Creates missing parent folders first. A failed open leaves only this function, not the calling
// test, because ASSERT_TRUE just returns from where it stands.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class CommonFunctionPlatform : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT as well, so defaults, overrides and autostart entries do not leak
    // into the next test.
    void TearDown() override
    {
        for (const char *key : {"MoravelSystemVersion", "Login", "Kestrune"})
            UserDefaults::standard().removeObjectForKey(QLatin1String(key));
        ProcessList::setProcRoot(QString());
        AppPaths::setHelperDirectoryOverride(QString());
        QDir(TestEnvironment::home() + "/.config/autostart").removeRecursively();
    }
};

} // namespace

TEST_F(CommonFunctionPlatform, VersionTestsLookAtTheMinorNumber)
{
    struct Case
    {
        const char *version;
        int minor;
        bool after7;
        bool after8_2;
        bool after9;
    };
    // The minor number is the second part, or 0 when there is none, as for "11"; the major number
    // still makes 11 later than all three. The third part is ignored: 10.8.5 does not count as
    // after 10.8.2, only 10.9 and up do. Parts compare as numbers, so 10.10 comes after 10.9.
    const Case cases[] = {
        {"10.7", 7, false, false, false},
        {"10.8", 8, true, false, false},
        {"10.8.2", 8, true, false, false},
        {"10.8.5", 8, true, false, false},
        {"10.9", 9, true, true, false},
        {"10.10", 10, true, true, true},
        {"11", 0, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        UserDefaults::standard().setValue(SystemVersion::DefaultsKey, QLatin1String(c.version));
        EXPECT_EQ(CommonFunction::osVersion(), c.minor);
        EXPECT_EQ(CommonFunction::osVersionAfter10_7(), c.after7);
        EXPECT_EQ(CommonFunction::osVersionAfter10_8_2(), c.after8_2);
        EXPECT_EQ(CommonFunction::osVersionAfter10_9(), c.after9);
    }
}

TEST_F(CommonFunctionPlatform, MemoryCleaningSeesOnlyTheExactHelperNames)
{
    QTemporaryDir proc(TestEnvironment::root() + "/proc-XXXXXX");
    // Processes are now read from this folder, where each numbered subfolder holds a comm file
    // with the name and a newline, as Linux lays it out.
    ProcessList::setProcRoot(proc.path());
    writeFile(proc.path() + "/10/comm", "bash\n");
    writeFile(proc.path() + "/11/comm", "purgewell\n");
    writeFile(proc.path() + "/12/comm", "Purgewell2\n");
    EXPECT_TRUE(CommonFunction::getBSDProcessList().contains("bash"));
    // Neither "purgewell" nor "Purgewell2" counts: the match is case-sensitive and covers the
    // whole name without its newline.
    EXPECT_FALSE(CommonFunction::hasMemoryCleaning());

    writeFile(proc.path() + "/13/comm", "purgelite\n");
    EXPECT_TRUE(CommonFunction::hasMemoryCleaning());
    // Process 13 goes first, so that the second match can only come from "Purgewell". The folder
    // is read again on each call.
    QDir(proc.path() + "/13").removeRecursively();
    writeFile(proc.path() + "/14/comm", "Purgewell\n");
    EXPECT_TRUE(CommonFunction::hasMemoryCleaning());
}

TEST_F(CommonFunctionPlatform, StartAtLoginHelperStaysOnWhileAnotherFeatureNeedsIt)
{
    const QString helpers = TestEnvironment::root() + "/helpers";
    writeFile(helpers + "/Quillet", "#!/bin/sh\n");
    QFile::setPermissions(helpers + "/Quillet", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AppPaths::setHelperDirectoryOverride(helpers);
    const QString quillet = LoginItemSwitch::QuilletIdentifier;

    CommonFunction::startAutoRelease(true);
    ASSERT_TRUE(LoginItemSwitch::isEnabled(quillet));

    UserDefaults::standard().setBool("Login", true);
    // A request to switch off is ignored while Login is set. Kestrune is then tried alone with
    // Login cleared, so each flag is shown to hold the helper by itself.
    CommonFunction::startAutoRelease(false);
    EXPECT_TRUE(LoginItemSwitch::isEnabled(quillet));

    UserDefaults::standard().setBool("Login", false);
    UserDefaults::standard().setBool("Kestrune", true);
    CommonFunction::startAutoRelease(false);
    EXPECT_TRUE(LoginItemSwitch::isEnabled(quillet));

    UserDefaults::standard().setBool("Kestrune", false);
    CommonFunction::startAutoRelease(false);
    // With both flags false nothing needs the helper any more, and the same call now switches it
    // off.
    EXPECT_FALSE(LoginItemSwitch::isEnabled(quillet));

    // Without the helper nothing is switched on.
    QFile::remove(helpers + "/Quillet");
    CommonFunction::startAutoRelease(true);
    EXPECT_FALSE(LoginItemSwitch::isEnabled(quillet));
}

TEST_F(CommonFunctionPlatform, AliasFilesResolveToTheirTargets)
{
    const QString target = TestEnvironment::home() + "/alias-target.txt";
    const QString alias = TestEnvironment::home() + "/alias";
    writeFile(target, "t");
    ASSERT_TRUE(AliasFile::write(alias, target));
    EXPECT_TRUE(CommonFunction::isAlias(alias));
    EXPECT_EQ(CommonFunction::aliasPath(alias), target);

    EXPECT_FALSE(CommonFunction::isAlias(target));
    // An ordinary file is not an alias and gives a null string, not its own path.
    EXPECT_TRUE(CommonFunction::aliasPath(target).isNull());
    QFile::remove(target);
    // The alias file itself still exists; with its target gone it resolves to a null string, not
    // to the old path.
    EXPECT_TRUE(CommonFunction::aliasPath(alias).isNull());
}
