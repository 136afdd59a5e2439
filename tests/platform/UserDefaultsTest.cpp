/*
 * Checks that a UserDefaults file gives back what was put in, with types intact, and that its keys
 * are told apart by case. The round trip writes through one object, synchronizes, and reads
 * through a second object on the same path.
 */
#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

TEST(UserDefaults, ValuesKeepTheirTypesAcrossAReload)
{
    const QString path = TestEnvironment::root() + "/defaults-roundtrip.plist";
    // A whole second in UTC keeps the later comparison independent of the local time zone and of
    // fractions of a second.
    const QDateTime when = QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5), QTimeZone::utc());
    {
        // The block ends this object before the file is read again, so the second one cannot lean
        // on its state.
        UserDefaults defaults(path);
        defaults.setBool("flag", true);
        defaults.setInteger("count", -42);
        defaults.setValue("ratio", 0.25);
        defaults.setValue("name", QStringLiteral("Moravel"));
        // The explicit length keeps the leading zero byte, which would otherwise end the data at
        // once.
        defaults.setValue("blob", QByteArray("\x00\x01\x02", 3));
        defaults.setValue("list", QStringList{"/a", "/b"});
        defaults.setValue("empty", QVariantList());
        defaults.setValue("when", when);
        defaults.setValue("map", QVariantMap{{"k", 1}});
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults reread(path);
    // The stored type is checked apart from boolForKey, since a flag that came back as a number
    // could still convert to true.
    EXPECT_EQ(reread.value("flag").typeId(), QMetaType::Bool);
    EXPECT_TRUE(reread.boolForKey("flag"));
    EXPECT_EQ(reread.integerForKey("count"), -42);
    EXPECT_DOUBLE_EQ(reread.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(reread.stringForKey("name"), "Moravel");
    EXPECT_EQ(reread.dataForKey("blob"), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(reread.stringArrayForKey("list"), (QStringList{"/a", "/b"}));
    // An empty list must survive as a present key; arrayForKey alone could not show that here, as
    // its result is just empty.
    EXPECT_TRUE(reread.contains("empty"));
    EXPECT_TRUE(reread.arrayForKey("empty").isEmpty());
    EXPECT_FALSE(reread.contains("absent"));
    EXPECT_EQ(reread.value("when").toDateTime(), when);
    EXPECT_EQ(reread.dictionaryForKey("map").value("k").toLongLong(), 1);
}

TEST(UserDefaults, KeysAreCaseSensitiveAndRemovable)
{
    UserDefaults defaults(TestEnvironment::root() + "/defaults-case.plist");
    defaults.setBool("Login", true);
    // The two spellings get opposite values, so if case were ignored the second write would
    // replace the first and one check would fail.
    defaults.setBool("login", false);
    EXPECT_TRUE(defaults.boolForKey("Login"));
    EXPECT_FALSE(defaults.boolForKey("login"));
    defaults.removeObjectForKey("Login");
    EXPECT_FALSE(defaults.contains("Login"));
    EXPECT_TRUE(defaults.contains("login"));
}
