/*
 * Checks that a write that cannot finish costs nothing already stored: a property list keeps its
 * old bytes, and user defaults hold the unsaved value in memory until a later synchronize gets it
 * to disk.
 */
#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "support/FailingWrites.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

TEST(FailedWrite, APropertyListThatCannotBeWrittenWholeKeepsTheOldFile)
{
    const QString path = TestEnvironment::home() + "/list.plist";
    const QVariantMap old{{"Key", "the old value, longer than the limit"}};
    ASSERT_TRUE(PlistCodec::writeFile(path, old, true));
    const QByteArray before = TestFiles::read(path);
    // Both formats are tried, as a refused write must leave the old file alone whichever one it
    // encodes.
    for (const bool binary : {true, false}) {
        FailingWrites failing;
        EXPECT_FALSE(PlistCodec::writeFile(path, QVariantMap{{"Key", "a new value"}}, binary));
    }
    EXPECT_EQ(TestFiles::read(path), before);
}

TEST(FailedWrite, UserDefaultsSyncAgainOnceWritesWork)
{
    UserDefaults defaults(TestEnvironment::home() + "/defaults.plist");
    defaults.setValue("First", "kept on disk");
    ASSERT_TRUE(defaults.synchronize());
    {
        FailingWrites failing;
        defaults.setValue("Second", "waits for a working disk");
        EXPECT_FALSE(defaults.synchronize());
    }
    EXPECT_EQ(defaults.stringForKey("Second"), "waits for a working disk");
    EXPECT_TRUE(defaults.synchronize());
    // A second object starts from the file, so these values come from disk and not from the memory
    // of the first.
    UserDefaults reread(TestEnvironment::home() + "/defaults.plist");
    EXPECT_EQ(reread.stringForKey("First"), "kept on disk");
    EXPECT_EQ(reread.stringForKey("Second"), "waits for a working disk");
}
