/*
 * Checks how a language is chosen, how texts are looked up in it and how a new choice restarts the
 * program. LanguageSetting takes the code from UserDefaults or else from the default QLocale, and
 * asks a LanguageBundle for the text. The relaunch runs through a launcher, a terminator and a
 * hand-over hook that the tests replace, so no process starts and the test process does not quit.
 * Those cases must keep Qt's event loop turning, because the work waits for a delay. The
 * LanguageBundle tests cover the parser and then the shipped tables on disk, which they read one
 * by one.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/LanguageBundle.h"
#include "public/LanguageSetting.h"

namespace {

// Every case starts with no stored language, an English system locale and
// the relaunch hooks replaced, and leaves them that way.
class LanguageSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The defaults object is shared by the whole process, so a choice stored by another test
        // would otherwise decide the first lookup here.
        UserDefaults::standard().removeObjectForKey("LanguageSetting");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The launcher reads launchSucceeds when it is called, so a test can still change the
        // answer after SetUp.
        LanguageSetting::setLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append({program, arguments});
            return launchSucceeds;
        });
        // Counting in place of quitting keeps the test process alive and lets a test see whether a
        // quit was asked for.
        LanguageSetting::setTerminator([this] { ++quitRequests; });
    }

    void TearDown() override
    {
        UserDefaults::standard().removeObjectForKey("LanguageSetting");
        QLocale::setDefault(QLocale::system());
        // Both hooks capture this fixture, which is destroyed after each test; left in place they
        // would point to a dead object.
        LanguageSetting::setLauncher({});
        LanguageSetting::setTerminator({});
    }

    struct Launch
    {
        QString program;
        QStringList arguments;
    };
    QList<Launch> launches;
    int quitRequests = 0;
    bool launchSucceeds = true;
};

TEST_F(LanguageSettingTest, LooksTextsUpInTheStoredLanguage)
{
    struct Case
    {
        const char *stored; // nullptr: no stored choice
        const char *bundle;
        const char *lag;
        const char *cancel;
    };
    const Case cases[] = {
        {nullptr, "en", "en", "Cancel"},
        {"en", "en", "en", "Cancel"},
        {"ja", "ja", "ja", "キャンセル"},
        {"zh-Hans", "zh-Hans", "ch", "取消"},
        // A code without tables falls back to the system's choice.
        {"fr", "en", "en", "Cancel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        if (c.stored)
            UserDefaults::standard().setValue("LanguageSetting", QString::fromUtf8(c.stored));
        else
            UserDefaults::standard().removeObjectForKey("LanguageSetting");
        // showLanguage reports the stored code as it stands: for "fr" it still says "fr", although
        // the bundle in use is "en".
        EXPECT_EQ(LanguageSetting::showLanguage(), c.stored ? QString::fromUtf8(c.stored) : QString());
        EXPECT_EQ(LanguageSetting::languageBundle()->code(), QString::fromUtf8(c.bundle));
        // "lag" is a key whose text differs in each language, so it shows which table answered;
        // for zh-Hans that text is "ch", not the code.
        EXPECT_EQ(LanguageSetting::localizedString("lag"), QString::fromUtf8(c.lag));
        EXPECT_EQ(LanguageSetting::localizedString("Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(LanguageSetting::languageBundle()->localizedStringForKey("Cancel"), QString::fromUtf8(c.cancel));
    }
}

TEST_F(LanguageSettingTest, AMissingTranslationShowsTheEnglishText)
{
    for (const char *code : {"ja", "zh-Hans"}) {
        UserDefaults::standard().setValue("LanguageSetting", QString::fromUtf8(code));
        // The keys are the English texts themselves, so giving back the key is what shows English.
        EXPECT_EQ(LanguageSetting::localizedString("A text no table holds"), "A text no table holds");
        EXPECT_EQ(LanguageSetting::localizedString(""), "");
    }
}

TEST_F(LanguageSettingTest, WithNoStoredChoiceTheSystemLanguageDecides)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(LanguageSetting::localizedString("lag"), "ja");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    EXPECT_EQ(LanguageSetting::localizedString("lag"), "ch");
    // Traditional Chinese has no tables of its own and is not simplified Chinese.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    EXPECT_EQ(LanguageSetting::localizedString("lag"), "en");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LanguageSetting::localizedString("lag"), "en");
    // A stored choice wins over the system language.
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("zh-Hans"));
    // The stored and the system language both differ from English here, so "ch" can come neither
    // from the locale nor from the fallback.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(LanguageSetting::localizedString("lag"), "ch");
}

TEST_F(LanguageSettingTest, EveryLookupReadsTheChoiceAfresh)
{
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("ja"));
    EXPECT_EQ(LanguageSetting::localizedString("Choose Language"), "言語を選択");
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("zh-Hans"));
    // Nothing is reset between the lookups; a bundle remembered from the first one would still
    // answer in Japanese here.
    EXPECT_EQ(LanguageSetting::localizedString("Choose Language"), "选择语言");
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("en"));
    EXPECT_EQ(LanguageSetting::localizedString("Choose Language"), "Choose Language");
}

// A start from a file-manager action carries files; the restarted Moravel
// must not queue them again (this test process runs with arguments of its own).
TEST_F(LanguageSettingTest, TheRelaunchStartsTheProgramItselfWithoutArguments)
{
    LanguageSetting::relaunchAfterDelay(0.0f, "/opt/Moravel/bin/moravel");
    // Nothing happens before the delay has run on the main loop.
    EXPECT_TRUE(launches.isEmpty());
    // qWaitFor runs the event loop until the condition holds or five seconds have passed. It is an
    // ASSERT because launches[0] below needs an entry.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !launches.isEmpty(); }, 5000));
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, "/opt/Moravel/bin/moravel");
    EXPECT_EQ(launches[0].arguments, QStringList());
    // No events run between the wait and this check, so the quit request must come in the same
    // round of event handling as the launch.
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(LanguageSettingTest, ARelaunchThatCannotStartKeepsMoravelRunning)
{
    QList<bool> handOvers;
    // Records each call in order: true when the socket is given up for the new start, false when
    // it is taken back.
    LanguageSetting::setRelaunchHandOver([&](bool handingOver) { handOvers << handingOver; });
    launchSucceeds = false;
    LanguageSetting::relaunchAfterDelay(0.0f, "/nowhere/moravel");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !launches.isEmpty(); }, 5000));
    // One more round of events gives a quit request that was merely queued the chance to show
    // before the count is compared with zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(quitRequests, 0);
    // The socket was held for the new start and is taken back at once.
    EXPECT_EQ(handOvers, (QList<bool>{true, false}));
    // The hook refers to a local list and TearDown does not clear it, so it has to go before this
    // test returns.
    LanguageSetting::setRelaunchHandOver({});
}

TEST_F(LanguageSettingTest, AnInstanceThatStaysAfterItsQuitRequestTakesTheSocketBack)
{
    QList<bool> handOvers;
    LanguageSetting::setRelaunchHandOver([&](bool handingOver) { handOvers << handingOver; });
    LanguageSetting::relaunchAfterDelay(0.0f, "/opt/Moravel/bin/moravel");
    // The launch succeeds here, but the terminator only counts, so this process plays the instance
    // that stays after being asked to quit.
    ASSERT_TRUE(QTest::qWaitFor([this] { return quitRequests == 1; }, 5000));
    EXPECT_EQ(handOvers, QList<bool>{true});
    // The socket comes back later, through the event loop, so the list grows from {true} to {true,
    // false} only during this wait. Its limit must stay longer than the time the instance is given
    // to quit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handOvers.size() == 2; }, 6000));
    EXPECT_EQ(handOvers, (QList<bool>{true, false}));
    LanguageSetting::setRelaunchHandOver({});
}

TEST_F(LanguageSettingTest, ChoosingALanguageStoresItOnDiskAndRelaunchesAfterASecond)
{
    // Storing the choice also schedules the relaunch; the test makes no call of its own for that.
    LanguageSetting::setShowLanguage("zh-Hans");

    // A second object reads the file afresh, which shows that the choice has reached the disk and
    // not just the shared object's memory. The restarted program has nothing else to read it from.
    UserDefaults reread(UserDefaults::standardFilePath());
    EXPECT_EQ(reread.stringForKey("LanguageSetting"), "zh-Hans");
    // The running program already answers in the new language, before any restart.
    EXPECT_EQ(LanguageSetting::localizedString("Cancel"), "取消");

    QCoreApplication::processEvents();
    // A round of events right after the choice must not launch yet; this fails if the delay is
    // dropped.
    EXPECT_TRUE(launches.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !launches.isEmpty(); }, 10000));
    // Moravel's own executable, started directly: no shell, no command string.
    EXPECT_EQ(launches[0].program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(launches[0].arguments, QStringList());
    EXPECT_EQ(quitRequests, 1);
}

TEST(LanguageBundle, ParsesTheStringsSyntax)
{
    QString error;
    const LanguageBundle::Table table = LanguageBundle::parseStrings(QString::fromUtf8(R"(
        /* a block
           comment */
        "Plain" = "Simple";   // a line comment
        "Quote \"me\"" = "Back\\slash";
        "Lines"="one\ntwo\tcol";
        "Unicode" = "\U00e9t\u00e9";
        "Empty" = "";
    )"),
        &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Five includes "Empty": the parser keeps an entry without text, and it is the lookup further
    // down that passes over it.
    EXPECT_EQ(table.size(), 5);
    EXPECT_EQ(table.value("Plain"), "Simple");
    EXPECT_EQ(table.value("Quote \"me\""), "Back\\slash");
    EXPECT_EQ(table.value("Lines"), "one\ntwo\tcol");
    EXPECT_EQ(table.value("Unicode"), QString::fromUtf8("été"));

    // An empty translation counts as missing.
    const LanguageBundle bundle("xx", table);
    EXPECT_EQ(bundle.localizedStringForKey("Empty"), "Empty");
    EXPECT_EQ(bundle.localizedStringForKey("Plain"), "Simple");
}

TEST(LanguageBundle, ReportsWhereATableIsBroken)
{
    struct Case
    {
        const char *text;
        const char *error;
        int entries;
    };
    const Case cases[] = {
        {"\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";", "line 3: expected ';'", 1},
        {"\"a\" = \"b\";\n\"c\" \"d\";", "line 2: expected '='", 1},
        {"\"a\" = \"b;\n", "line 2: unterminated string", 0},
        {"/* open\n\n", "line 3: unterminated comment", 0},
        {"key = \"b\";", "line 1: expected '\"'", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const LanguageBundle::Table table = LanguageBundle::parseStrings(QString::fromUtf8(c.text), &error);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        // Entries finished before the error are kept, and the one being read is dropped: in the
        // first case "a" stays and "c" does not.
        EXPECT_EQ(table.size(), c.entries);
    }
}

// Checks every table that any area ships, so a slip in one of them shows here.
TEST(LanguageBundle, ShippedTablesParseAndKeepTheirPlaceholders)
{
    const QStringList languages = LanguageBundle::availableLanguages();
    EXPECT_TRUE(languages.contains("en"));
    EXPECT_TRUE(languages.contains("ja"));
    EXPECT_TRUE(languages.contains("zh-Hans"));

    // Matches forms such as %@, %lld, %.1f and %2, and also numbered ones such as %1$@.
    const QRegularExpression placeholder(QStringLiteral("%(?:\\d+\\$)?(?:@|l{0,2}[duxf]|\\.\\d+f|\\d+)"));
    // The list is sorted because a translation may need another word order: "%1 of %2" and "%2:
    // %1" both give {%1, %2}, while a dropped or added placeholder makes the lists differ.
    auto placeholders = [&placeholder](const QString &text) {
        QStringList found;
        // The loop has no step of its own, since next() moves the iterator on.
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found.append(it.next().captured());
        found.sort();
        return found;
    };
    const QRegularExpression otherName(QStringLiteral("Orlumen|Brindor|Pendrat"));

    QDirIterator files(LanguageBundle::resourceRoot(), {"*.strings"}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        SCOPED_TRACE(path.toStdString());
        ++count;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const LanguageBundle::Table table = LanguageBundle::parseStrings(QString::fromUtf8(file.readAll()), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            // The key is the English text, so it sets which placeholders the translation must
            // carry.
            EXPECT_EQ(placeholders(it.key()), placeholders(it.value())) << it.key().toStdString();
            EXPECT_FALSE(otherName.match(it.key()).hasMatch()) << it.key().toStdString();
            EXPECT_FALSE(otherName.match(it.value()).hasMatch()) << it.key().toStdString();
        }
    }
    // A wrong or empty resource root would run the loop zero times and pass without checking
    // anything.
    EXPECT_GE(count, 3);
}

// A word in the shared table means the same on every screen: an area table
// that gives it again would either be ignored or change other tools' buttons.
TEST(LanguageBundle, SharedWordsAreGivenOnlyByTheCommonTable)
{
    // A file that cannot be opened gives an empty table, not an error, so callers must notice that
    // themselves.
    const auto readTable = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? LanguageBundle::parseStrings(QString::fromUtf8(file.readAll())) : LanguageBundle::Table();
    };
    const QDir root(LanguageBundle::resourceRoot());
    for (const QString &code : {QStringLiteral("ja"), QStringLiteral("zh-Hans")}) {
        const QDir folder(root.filePath(code));
        const LanguageBundle::Table common = readTable(folder.filePath("common.strings"));
        // Catches a common table that was not read; with an empty one the loops below would
        // compare nothing.
        ASSERT_TRUE(common.contains("Detail")) << code.toStdString();
        const auto bundle = LanguageBundle::forLanguage(code);
        ASSERT_TRUE(bundle);
        // Asks the merged bundle, not the file, so this also shows that the common text is the one
        // a screen gets. An entry with an empty text would fail, as the lookup then returns the
        // key.
        for (auto it = common.constBegin(); it != common.constEnd(); ++it)
            EXPECT_EQ(bundle->localizedStringForKey(it.key()), it.value()) << code.toStdString();
        for (const QString &name : folder.entryList({"*.strings"}, QDir::Files)) {
            if (name == "common.strings")
                continue;
            const LanguageBundle::Table table = readTable(folder.filePath(name));
            for (auto it = common.constBegin(); it != common.constEnd(); ++it)
                EXPECT_FALSE(table.contains(it.key())) << code.toStdString() << "/" << name.toStdString() << ": " << it.key().toStdString();
        }
    }
}

// A key that two tables of one language give must read the same in both:
// otherwise the console complains at every start and a screen shows the
// text of whichever table loads first.
TEST(LanguageBundle, EachKeyHasOneTextInALanguage)
{
    const QDir root(LanguageBundle::resourceRoot());
    for (const QString &code : LanguageBundle::availableLanguages()) {
        const QDir folder(root.filePath(code));
        // Filled from the single files, because a merged bundle holds one text for a key and would
        // hide a conflict.
        QHash<QString, std::pair<QString, QString>> first; // key: table, text
        // Reading in name order makes the table called first the same on every run, so the message
        // stays the same too.
        for (const QString &name : folder.entryList({"*.strings"}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const LanguageBundle::Table table = LanguageBundle::parseStrings(QString::fromUtf8(file.readAll()));
            for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                const auto seen = first.constFind(it.key());
                // Later tables are compared with the first one that has the key, which is never
                // replaced. Texts A, B, B in three tables thus give two failures, both naming the
                // first table; the same text twice is allowed.
                if (seen == first.constEnd())
                    first.insert(it.key(), {name, it.value()});
                else
                    EXPECT_EQ(it.value(), seen->second) << code.toStdString() << ": \"" << it.key().toStdString() << "\" in "
                                                        << name.toStdString() << " and " << seen->first.toStdString();
            }
        }
    }
}

TEST(LanguageBundle, TheLanguageTextNamesEachLanguage)
{
    EXPECT_EQ(LanguageBundle::forLanguage("en")->localizedStringForKey("lag"), "en");
    EXPECT_EQ(LanguageBundle::forLanguage("ja")->localizedStringForKey("lag"), "ja");
    EXPECT_EQ(LanguageBundle::forLanguage("zh-Hans")->localizedStringForKey("lag"), "ch");
    // An unknown code gives null here, with no fallback to English, so a caller has to check the
    // result before using it.
    EXPECT_EQ(LanguageBundle::forLanguage("xx"), nullptr);
    // A code must be a plain name: one with path parts is refused even if the path could lead to a
    // folder with tables.
    EXPECT_EQ(LanguageBundle::forLanguage("../lang/ja"), nullptr);
    // Loaded once, then shared.
    EXPECT_EQ(LanguageBundle::forLanguage("ja"), LanguageBundle::forLanguage("ja"));
}

} // namespace
