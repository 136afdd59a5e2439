/*
 * Checks how SettingModel turns two stored lists, Keep_Cookie and Keep_Language, into the cookie
 * domains and languages to keep. The fixture clears both keys around each test, because
 * UserDefaults::standard() is one store shared by every model. A stored value has to be set before
 * a model is first asked, since a model works its lists out once and later changes to the store do
 * not reach it. Cookies need an explicit loadKeepCookie before they are read, while keepLanuage
 * works the languages out by itself from the store and two sources the tests supply.
 */
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "public/SettingModel.h"

namespace {

class SettingModelTest : public ::testing::Test
{
protected:
    // Cleared before as well as after, so a list left behind by an earlier run cannot turn an
    // "absent" case into a stored one.
    void SetUp() override { clearKeys(); }
    void TearDown() override { clearKeys(); }
    static void clearKeys()
    {
        UserDefaults::standard().removeObjectForKey("Keep_Cookie");
        UserDefaults::standard().removeObjectForKey("Keep_Language");
    }
    // Uses a throwaway model, so the model under test still has its first load ahead of it.
    static QStringList bundledDefaults()
    {
        SettingModel model;
        model.loadKeepCookie();
        return model.deCookie();
    }
};

TEST_F(SettingModelTest, BundledTablesAreThere)
{
    SettingModel model;
    QStringList defaults = bundledDefaults();
    EXPECT_GE(defaults.size(), 10);
    // removeDuplicates returns how many entries it dropped, so 0 means no domain is listed twice.
    EXPECT_EQ(defaults.removeDuplicates(), 0);

    const QVariantMap infos = model.languageInfos();
    for (const char *code : {"en", "ja", "zh", "fr", "de"}) {
        SCOPED_TRACE(code);
        // An unknown code gives an empty map and then empty strings, so a missing language fails
        // here too.
        const QVariantMap info = infos.value(code).toMap();
        EXPECT_FALSE(info.value("country").toString().isEmpty());
        EXPECT_FALSE(info.value("language").toString().isEmpty());
    }
    // Keys are in the reduced form the kept-language list uses.
    for (const QString &code : infos.keys())
        EXPECT_FALSE(code.contains('-') || code.contains('_')) << code.toStdString();

    EXPECT_EQ(&SettingModel::shareSettingModel(), &SettingModel::shareSettingModel());
}

TEST_F(SettingModelTest, KeptCookiesFromTheStoredList)
{
    const QStringList defaults = bundledDefaults();
    // Has to stop the test, not just report: the cases below index into this list.
    ASSERT_GE(defaults.size(), 10);
    struct Case
    {
        const char *what;
        // nullopt means the key is absent, which is not the same as a stored empty list. For
        // cookies both give the first ten defaults; for languages they differ.
        std::optional<QStringList> stored;
        QStringList expected;
    };
    // In the mixed case the two domains that are not defaults move to the front, then defaults 2,
    // 0 and 11 follow as stored, not in the order of the bundled table. The remainder keeps the
    // index in range: with ten defaults, 11 becomes 1.
    const Case cases[] = {
        {"absent: the first ten defaults in their order", std::nullopt, defaults.mid(0, 10)},
        {"empty: the first ten defaults", QStringList(), defaults.mid(0, 10)},
        {"user domains come before default ones, each side in its order",
            QStringList{defaults[2], "example.org", defaults[0], "my.bank.test", defaults[11 % defaults.size()]},
            QStringList{"example.org", "my.bank.test", defaults[2], defaults[0], defaults[11 % defaults.size()]}},
        {"only user domains", QStringList{"b.test", "a.test"}, QStringList{"b.test", "a.test"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            UserDefaults::standard().setValue("Keep_Cookie", *c.stored);
        else
            UserDefaults::standard().removeObjectForKey("Keep_Cookie");
        // A new model for each case, because one that has loaded would not read the store again.
        SettingModel model;
        model.loadKeepCookie();
        EXPECT_EQ(model.keepCookies(), c.expected);
        EXPECT_EQ(model.keepCookiesRecord(), c.expected);
    }
}

TEST_F(SettingModelTest, ASecondLoadOnlyReSorts)
{
    const QStringList defaults = bundledDefaults();
    UserDefaults::standard().setValue("Keep_Cookie", QStringList{defaults[0], "mine.test"});
    SettingModel model;
    model.loadKeepCookie();
    EXPECT_EQ(model.keepCookies(), (QStringList{"mine.test", defaults[0]}));
    const QStringList snapshot = model.keepCookiesRecord();

    // The cookies page edits the list; the stored default changes behind the model's back.
    model.setKeepCookies({defaults[1], "added.test"});
    UserDefaults::standard().setValue("Keep_Cookie", QStringList{"ignored.test"});
    model.loadKeepCookie();
    // The edited list is sorted again, user domain first, and ignored.test does not appear.
    EXPECT_EQ(model.keepCookies(), (QStringList{"added.test", defaults[1]}));
    // A snapshot taken earlier does not move.
    EXPECT_EQ(snapshot, (QStringList{"mine.test", defaults[0]}));
}

TEST_F(SettingModelTest, ConcurrentLoadsAgree)
{
    SettingModel model;
    // Sized beforehand so that each iteration writes only its own element and the list never grows
    // while threads use it.
    QList<QStringList> seen(16);
    Dispatch::apply(16, [&](int i) {
        model.loadKeepCookie();
        seen[i] = model.keepCookiesRecord();
    });
    // Relies on apply having returned only after all sixteen iterations are done.
    for (const QStringList &list : seen)
        EXPECT_EQ(list, bundledDefaults().mid(0, 10));
}

TEST_F(SettingModelTest, KeptLanguages)
{
    struct Case
    {
        const char *what;
        std::optional<QStringList> stored;
        QStringList preferred; // first is the system language
        QStringList input; // keyboard languages
        QStringList expected;
        bool onlyOne;
        QString localStr;
    };
    // Codes are cut to the part before the first separator and repeats dropped. In the first case
    // en-GB gives en, de-DE gives de, en-US is already there, fr is new and de_CH repeats de: en,
    // de, fr. Keyboard languages count only when nothing was stored, so stored French with a
    // German keyboard gets en and ja but no de. onlyOne is true in the two cases where the system
    // language had to be added beside English.
    const Case cases[] = {
        {"first use, British English: en, then the keyboard languages", std::nullopt, {"en-GB", "en"}, {"de-DE", "en-US", "fr", "de_CH"},
            {"en", "de", "fr"}, false, "en"},
        {"stored French, system Japanese", QStringList{"fr"}, {"ja"}, {"de"}, {"fr", "en", "ja"}, true, "ja"},
        {"stored list already complete", QStringList{"en", "ja"}, {"ja-JP"}, {"ko"}, {"en", "ja"}, false, "ja"},
        {"simplified Chinese reduces to zh", std::nullopt, {"zh-Hans"}, {}, {"en", "zh"}, true, "zh"},
        {"stored empty list is not a first use", QStringList(), {"en_US"}, {"it"}, {"en"}, false, "en"},
        {"the system names no language", std::nullopt, {}, {"es-ES"}, {"en", "es"}, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            UserDefaults::standard().setValue("Keep_Language", *c.stored);
        else
            UserDefaults::standard().removeObjectForKey("Keep_Language");
        SettingModel model;
        const QStringList preferred = c.preferred;
        const QStringList input = c.input;
        model.setPreferredLanguagesSource([preferred] { return preferred; });
        model.setInputLanguagesSource([input] { return input; });
        EXPECT_EQ(model.keepLanuage(), c.expected);
        EXPECT_EQ(model.onlyOne(), c.onlyOne);
        EXPECT_EQ(model.localStr(), c.localStr);
        // Working the list out never writes it back.
        EXPECT_EQ(UserDefaults::standard().contains("Keep_Language"), c.stored.has_value());
    }
}

TEST_F(SettingModelTest, KeptLanguagesAreWorkedOutOnce)
{
    SettingModel model;
    QString system = "ja-JP";
    // Captured by reference, so the later change to system would show if the model asked its
    // source again.
    model.setPreferredLanguagesSource([&system] { return QStringList{system}; });
    model.setInputLanguagesSource([] { return QStringList(); });
    EXPECT_EQ(model.keepLanuage(), (QStringList{"en", "ja"}));
    EXPECT_EQ(model.localStr(), "ja");

    system = "fr-FR";
    UserDefaults::standard().setValue("Keep_Language", QStringList{"de"});
    EXPECT_EQ(model.keepLanuage(), (QStringList{"en", "ja"}));
    EXPECT_EQ(model.localStr(), "ja");

    {
        // addKeepLanuage is called with the model's lock held by the caller. The block lets go of
        // it before the reads below.
        QMutexLocker locker(&model.lock());
        model.addKeepLanuage({"en", "ko"});
    }
    // The new list replaces the old one, so ja is gone.
    EXPECT_EQ(model.keepLanuage(), (QStringList{"en", "ko"}));
    EXPECT_EQ(model.keepLanguages(), (QStringList{"en", "ko"}));
}

TEST_F(SettingModelTest, FlagsStartOffAndTheSortChoiceIsNotOwned)
{
    SettingModel model;
    EXPECT_FALSE(model.selectFile());
    EXPECT_FALSE(model.playSound());
    EXPECT_FALSE(model.showGuide());
    EXPECT_EQ(model.source(), nullptr);
    // With no source set, currentSource falls back to size, ascending.
    EXPECT_EQ(model.currentSource().type(), DataSource::Size);
    EXPECT_EQ(model.currentSource().asc(), DataSource::Ascending);

    auto choice = std::make_shared<DataSource>(DataSource::Date, DataSource::Descending);
    model.setSource(choice);
    EXPECT_EQ(model.source(), choice);
    EXPECT_EQ(model.currentSource().type(), DataSource::Date);
    // This was the last owner. The model keeps no share of it, so source() turns null and the
    // fallback is back.
    choice.reset();
    EXPECT_EQ(model.source(), nullptr);
    EXPECT_EQ(model.currentSource().type(), DataSource::Size);
}

} // namespace
