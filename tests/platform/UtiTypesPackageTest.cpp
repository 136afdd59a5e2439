/*
 * Checks which paths count as packages, using real folders, files and a link in the test home. The
 * path check looks at what is on disk as well as at the extension, while the name checks are given
 * bare names that are not created here.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/UtiTypes.h"
#include "support/TestEnvironment.h"

TEST(UtiTypes, TellsPackages)
{
    const QString d = TestEnvironment::home();
    // A package is a folder with a known extension in either case, so "Plugin.BUNDLE" counts.
    // "Flat.pkg" is refused for being a file, "archive.zip" for its extension, and ".app" because
    // nothing stands before the dot.
    const struct
    {
        const char *name;
        bool folder;
        bool package;
    } cases[] = {
        {"Photos.app", true, true},
        {"Kit.framework", true, true},
        {"Plugin.BUNDLE", true, true},
        {"Driver.kext", true, true},
        {"Setup.pkg", true, true},
        {"Setup.mpkg", true, true},
        {"Library.photoslibrary", true, true},
        {"Note.rtfd", true, true},
        {"Dock.docktileplugin", true, true},
        {"Helper.xpc", true, true},
        {"Plain", true, false},
        {"archive.zip", true, false},
        {".app", true, false},
        {"Flat.pkg", false, false},
        {"file.app", false, false},
    };
    for (const auto &c : cases) {
        const QString p = d + "/" + c.name;
        if (c.folder) {
            QDir().mkpath(p);
        } else {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(UtiTypes::isPackage(p), c.package) << c.name;
    }
    // A link to a package is not one.
    ASSERT_TRUE(QFile::link(d + "/Photos.app", d + "/Linked.app"));
    EXPECT_FALSE(UtiTypes::isPackage(d + "/Linked.app"));
    EXPECT_TRUE(UtiTypes::isPackageName("x.Framework"));
    // A trailing dot leaves an empty extension, which matches no package type.
    EXPECT_FALSE(UtiTypes::isPackageName("x."));
    EXPECT_TRUE(UtiTypes::isApplicationName("A.APP"));
    EXPECT_FALSE(UtiTypes::isApplicationName(".app"));
}
