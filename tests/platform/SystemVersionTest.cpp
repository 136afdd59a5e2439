/*
 * Checks how a version text is split into major and minor numbers, and how the current version
 * follows a setting with 10.15 as the fallback. The second test works on the shared standard
 * defaults, so it clears the key both before and after its own values.
 */
#include <gtest/gtest.h>

#include "platform/SystemVersion.h"
#include "platform/UserDefaults.h"

TEST(SystemVersion, ParsesMajorAndMinor)
{
    struct Case
    {
        const char *text;
        bool ok;
        int major;
        int minor;
    };
    // One to three numeric parts are accepted and a third is dropped, so "10.8.2" gives 10 and 8,
    // while "11" gives minor 0. Spaces around the text are ignored but not those inside it, and
    // signs, empty parts and a fourth part are refused.
    const Case cases[] = {
        {"10.7", true, 10, 7},
        {"10.8.2", true, 10, 8},
        {" 10.9 ", true, 10, 9},
        {"11", true, 11, 0},
        {"10.15", true, 10, 15},
        {"", false, 0, 0},
        {"ten.8", false, 0, 0},
        {"10.", false, 0, 0},
        {"10.-1", false, 0, 0},
        {"10.8.2.1", false, 0, 0},
        {"10 .8", false, 0, 0},
        {"+10.8", false, 0, 0},
    };
    for (const Case &c : cases) {
        // Starting at -1, which no accepted text yields, shows that a refused text leaves the
        // major number untouched.
        int major = -1;
        int minor = -1;
        EXPECT_EQ(SystemVersion::parse(c.text, &major, &minor), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(major, c.major) << c.text;
            EXPECT_EQ(minor, c.minor) << c.text;
        } else {
            EXPECT_EQ(major, -1) << c.text;
        }
    }
}

TEST(SystemVersion, ComesFromTheSettingWithADefault)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.removeObjectForKey("MoravelSystemVersion");
    EXPECT_EQ(SystemVersion::majorVersion(), 10);
    EXPECT_EQ(SystemVersion::minorVersion(), 15);

    // Each new value shows up in the next call, so the version must not be remembered from an
    // earlier read.
    defaults.setValue("MoravelSystemVersion", QStringLiteral("10.7"));
    EXPECT_EQ(SystemVersion::minorVersion(), 7);
    defaults.setValue("MoravelSystemVersion", QStringLiteral("12.1"));
    EXPECT_EQ(SystemVersion::majorVersion(), 12);
    EXPECT_EQ(SystemVersion::minorVersion(), 1);

    // Unreadable or not text: the default.
    for (const QVariant &bad : {QVariant(QStringLiteral("Sierra")), QVariant(10.8), QVariant(true)}) {
        // The number 10.8 would give minor 8 if it were converted to text; 15 shows that only a
        // string is accepted.
        defaults.setValue("MoravelSystemVersion", bad);
        EXPECT_EQ(SystemVersion::minorVersion(), 15) << bad.toString().toStdString();
    }
    defaults.removeObjectForKey("MoravelSystemVersion");
}
