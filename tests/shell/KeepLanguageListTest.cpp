/*
 * Checks which language codes the keep list starts with, which of them can be removed, and what
 * the sheet saves. The sources set in SetUp() replace the machine's own languages, so the expected
 * codes are the same everywhere. Changes go through the list and are read back from the defaults
 * file.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "shell/KeepLanguageList.h"

namespace {

class KeepLanguageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standard().clear();
        // The region is dropped later on: fr-FR counts as the code fr.
        model.setPreferredLanguagesSource([] { return QStringList{"fr-FR"}; });
        model.setInputLanguagesSource([] { return QStringList{"de", "ja"}; });
    }
    void TearDown() override { UserDefaults::standard().clear(); }

    static QStringList stored() { return UserDefaults(UserDefaults::standardFilePath()).stringArrayForKey("Keep_Language"); }

    SettingModel model;
    UserDefaults &defaults = UserDefaults::standard();
};

TEST_F(KeepLanguageListTest, EnglishAndAnAddedSystemLanguageAreProtected)
{
    KeepLanguageList list(model, defaults);
    // With nothing stored the list is built from English, the preferred language and the input
    // languages, in that order. The preferred one had to be added, so onlyOne() is true and it is
    // protected along with English.
    ASSERT_EQ(list.codes(), (QStringList{"en", "fr", "de", "ja"}));
    ASSERT_TRUE(model.onlyOne());
    EXPECT_TRUE(list.isProtected("en"));
    EXPECT_TRUE(list.isProtected("fr"));
    EXPECT_FALSE(list.isProtected("de"));

    // Minus on a selection holding "en" and "fr" removes only the others.
    EXPECT_EQ(list.remove({"en", "de", "fr"}), QStringList{"de"});
    EXPECT_EQ(list.codes(), (QStringList{"en", "fr", "ja"}));
    EXPECT_EQ(stored(), (QStringList{"en", "fr", "ja"}));
}

TEST_F(KeepLanguageListTest, AStoredSystemLanguageCanBeRemovedButStaysFixedInTheSheet)
{
    // Here fr is already stored, so it does not have to be added and may be removed; only the
    // sheet holds it fixed.
    defaults.setValue("Keep_Language", QStringList{"en", "fr", "it"});
    KeepLanguageList list(model, defaults);
    ASSERT_EQ(list.codes(), (QStringList{"en", "fr", "it"}));
    ASSERT_FALSE(model.onlyOne());
    EXPECT_FALSE(list.isProtected("fr"));
    EXPECT_TRUE(list.isFixedInSheet("fr"));
    EXPECT_TRUE(list.isFixedInSheet("en"));
    EXPECT_FALSE(list.isFixedInSheet("it"));
    EXPECT_EQ(list.remove({"fr"}), QStringList{"fr"});
    EXPECT_EQ(stored(), (QStringList{"en", "it"}));
}

TEST_F(KeepLanguageListTest, SheetStartsFromTheListAndSavesOnlyCheckedKnownCodes)
{
    KeepLanguageList list(model, defaults);
    QMap<QString, bool> state = list.sheetState();
    EXPECT_EQ(state.size(), model.languageInfos().size());
    EXPECT_TRUE(state.value("en"));
    EXPECT_TRUE(state.value("ja"));
    EXPECT_FALSE(state.value("it"));

    state["ja"] = false;
    state["it"] = true;
    state["xx"] = true; // not in the "Language" table
    // The map walks its keys in sorted order, so de now comes first; de, en and fr were checked
    // from the start.
    EXPECT_EQ(list.save(state), (QStringList{"de", "en", "fr", "it"}));
    EXPECT_EQ(model.keepLanuage(), (QStringList{"de", "en", "fr", "it"}));
    EXPECT_EQ(stored(), (QStringList{"de", "en", "fr", "it"}));
}

} // namespace
