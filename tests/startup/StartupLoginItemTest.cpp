/*
 * Checks how StartupFunction lists login items and switches them off and on. Switching off takes
 * the entry out of the system's list and keeps it whole as a record in the user defaults;
 * switching on puts it back in its place and drops the record. There are two lists, and the system
 * version decides which one a scan reads, while a record remembers the one its entry came from.
 * The tests therefore compare list and records together, and a second StartupFunction stands for a
 * later start.
 */
#include "StartupTestHome.h"

using namespace StartupTestHome;

namespace {

// The shared engine keeps the items of its last scan, so a test has to scan after it has written
// its lists.
class StartupLoginItems : public ::testing::Test
{
protected:
    // Tests of one process share a home: leave it empty.
    void TearDown() override { reset(); }
    void SetUp() override { reset(); }
    StartupFunction *engine = StartupFunction::shareStartupFunction();
};

} // namespace

TEST_F(StartupLoginItems, AnEmptyHomeListsNothing)
{
    engine->scanObjects();
    EXPECT_TRUE(engine->data().isEmpty());
    EXPECT_EQ(engine->itemCount(), 0);
    EXPECT_EQ(engine->checkItemCount(), 0);

    // A list with no entries and a folder with no agents must give the same result as having
    // neither.
    writeLoginItems({});
    QDir().mkpath(StartupFunction::launchAgentsPath());
    engine->scanObjects();
    EXPECT_TRUE(engine->data().isEmpty());
}

TEST_F(StartupLoginItems, SwitchOffAndOnRoundTripInBothForms)
{
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        reset();
        // The ".app" in the entry's name is dropped for display: "Player.app" is listed as
        // "Player".
        const QVariantMap player = loginEntry("Player.app", app("Player", "com.acme.player"));
        const QVariantMap notes = loginEntry("Notes", app("Notes"));
        writeLoginItems({player, notes}, binary);

        engine->scanObjects();
        ASSERT_EQ(names(engine->data()), QStringList({"Player", "Notes"}));
        const StartObjectPtr item = find(engine->data(), "Player");
        EXPECT_TRUE(item->isLogin());
        EXPECT_FALSE(item->disable());
        EXPECT_FALSE(item->support7());
        EXPECT_EQ(item->company(), "Acme");
        // This application was made without a bundle identifier, so there is no company to derive.
        EXPECT_EQ(find(engine->data(), "Notes")->company(), "Unknown");
        EXPECT_EQ(item->path(), home("Applications/Player.app"));
        // The item carries its whole list entry, which is what a switch-off stores and a switch-on
        // puts back.
        EXPECT_EQ(item->dic(), player);

        // True means disabled here, so this switches the item off.
        ASSERT_TRUE(engine->setObjEnable(item, true));
        EXPECT_TRUE(item->disable());
        EXPECT_EQ(loginItems(), QVariantList({notes}));
        const QByteArray bytes = TestFiles::read(StartupFunction::loginItemsPath());
        EXPECT_EQ(PlistCodec::isBinary(bytes), binary);
        const QVariantMap root = PlistCodec::fromData(bytes).toMap();
        // The rewrite may change the entries but has to carry over the keys around them.
        EXPECT_EQ(root.value("Version").toInt(), 1);
        EXPECT_EQ(root.value("SessionItems").toMap().value("Controller").toString(), "CustomListItems");
        ASSERT_EQ(records().size(), 1);
        const QVariantMap record = records().first().toMap();
        EXPECT_EQ(record.value("Name").toString(), "Player");
        // Despite its name this is a flag: false for the newer login items list, true for the
        // loginwindow list.
        EXPECT_FALSE(record.value("Version").toBool());
        EXPECT_EQ(record.value("Path").toString(), item->path());
        EXPECT_EQ(record.value("Dictionary").toMap(), player);

        // A later start of the program sees it off, from its record.
        StartupFunction later;
        later.scanObjects();
        const StartObjectPtr again = find(later.data(), "Player");
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->disable());
        EXPECT_EQ(later.disableObjs().size(), 1);
        // Counts the items that are on. Player is off, which leaves Notes.
        EXPECT_EQ(later.itemCount(), 1);
        EXPECT_EQ(again->company(), "Acme");

        ASSERT_TRUE(later.setObjEnable(again, false));
        EXPECT_FALSE(again->disable());
        // Back in its place: the list's order is the order things start in.
        EXPECT_EQ(loginItems(), QVariantList({player, notes}));
        EXPECT_EQ(PlistCodec::isBinary(TestFiles::read(StartupFunction::loginItemsPath())), binary);
        EXPECT_TRUE(records().isEmpty());
    }
}

TEST_F(StartupLoginItems, OlderSystemsUseTheLoginWindowList)
{
    // Has to come before the scan, which chooses its list by this version.
    useSystemVersion("10.7");
    // These entries hold a path and no name, so "Player" has to be taken from the path.
    const QVariantMap player{{"Path", app("Player", "com.acme.player")}, {"Hide", false}};
    const QVariantMap notes{{"Path", app("Notes")}, {"Hide", true}};
    writeLoginWindow({player, notes});
    // The newer list is not read on these systems.
    writeLoginItems({loginEntry("Mail", app("Mail"))});

    engine->scanObjects();
    ASSERT_EQ(names(engine->data()), QStringList({"Player", "Notes"}));
    const StartObjectPtr item = find(engine->data(), "Player");
    EXPECT_TRUE(item->support7());
    EXPECT_EQ(item->company(), "Acme");

    ASSERT_TRUE(engine->setObjEnable(item, true));
    EXPECT_EQ(loginWindowItems(), QVariantList({notes}));
    // The loginwindow file holds settings besides the list, and they have to survive the rewrite.
    EXPECT_EQ(readPlist(StartupFunction::loginWindowPath()).value("Other").toString(), "kept");
    ASSERT_EQ(records().size(), 1);
    EXPECT_TRUE(records().first().toMap().value("Version").toBool());

    StartupFunction later;
    later.scanObjects();
    const StartObjectPtr again = find(later.data(), "Player");
    ASSERT_TRUE(again && again->disable());
    ASSERT_TRUE(later.setObjEnable(again, false));
    EXPECT_EQ(loginWindowItems(), QVariantList({player, notes}));
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(StartupLoginItems, ARecordGoesBackToTheListItNames)
{
    // Switched off on an older system, switched on after an upgrade: the
    // entry returns to the loginwindow list its record names.
    useSystemVersion("10.7");
    const QVariantMap player{{"Path", app("Player")}};
    writeLoginWindow({player});
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjEnable(find(engine->data(), "Player"), true));

    // The version changes while the record exists. The item is still listed as off, because
    // records are read whichever list is in use.
    useSystemVersion("10.15");
    writeLoginItems({});
    engine->scanObjects();
    const StartObjectPtr item = find(engine->data(), "Player");
    ASSERT_TRUE(item && item->disable());
    ASSERT_TRUE(engine->setObjEnable(item, false));
    EXPECT_EQ(loginWindowItems(), QVariantList({player}));
    // The newer list is the one in use now, but the entry did not come from it.
    EXPECT_TRUE(loginItems().isEmpty());
}

TEST_F(StartupLoginItems, SameNamesGiveOneItem)
{
    // Names are compared after ".app" is dropped, so "Player" and "Player.app" count as one and
    // the first place in the list is kept.
    writeLoginItems({loginEntry("Player", app("Player")), loginEntry("Player.app", app("Player")), loginEntry("Notes.app", app("Notes")),
        loginEntry("Notes", app("Notes"))});
    engine->scanObjects();
    EXPECT_EQ(names(engine->data()), QStringList({"Player", "Notes"}));

    useSystemVersion("10.7");
    // Two different paths with the same last part also give one item.
    writeLoginWindow({QVariantMap{{"Path", app("Player")}}, QVariantMap{{"Path", home("Other/Player.app")}}});
    engine->scanObjects();
    EXPECT_EQ(names(engine->data()), QStringList({"Player"}));
}

TEST_F(StartupLoginItems, ARecordOfAListedItemIsNotListedTwice)
{
    const QVariantMap player = loginEntry("Player", app("Player"));
    writeLoginItems({player});
    // Planted straight into the defaults, as no switch-off would leave the entry in the list as
    // well.
    UserDefaults::standard().setValue(
        StartupFunction::kDisableItemKey, QVariantList{QVariantMap{{"Name", "Player"}, {"Version", false}, {"Dictionary", player}}});
    engine->scanObjects();
    ASSERT_EQ(engine->data().size(), 1);
    // The list wins over the record: what is listed is on.
    EXPECT_FALSE(engine->data().first()->disable());
}

TEST_F(StartupLoginItems, AnAliasThatDoesNotResolveIsStillListed)
{
    // The entry is made while the application exists and the folder is removed afterwards, which
    // leaves an alias with no target.
    const QVariantMap gone = loginEntry("Gone", app("Gone"));
    QDir(home("Applications/Gone.app")).removeRecursively();
    writeLoginItems({gone});
    engine->scanObjects();
    ASSERT_EQ(engine->data().size(), 1);
    const StartObjectPtr item = engine->data().first();
    EXPECT_TRUE(item->path().isEmpty());
    EXPECT_EQ(item->company(), "Unknown");

    // Off and on again by its name alone.
    ASSERT_TRUE(engine->setObjEnable(item, true));
    EXPECT_TRUE(loginItems().isEmpty());
    // With no path known the key is left out and not stored empty.
    EXPECT_FALSE(records().first().toMap().contains("Path"));
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjEnable(find(engine->data(), "Gone"), false));
    EXPECT_EQ(loginItems(), QVariantList({gone}));
}

// The company is the second of at least three identifier parts, with its first letter made a
// capital: org.zeta-soft.tool.helper gives Zeta-soft. With two parts, as in acme.player, there is
// no telling company from product, and the result is Unknown.
TEST_F(StartupLoginItems, CompaniesFromBundleIdentifiers)
{
    const struct
    {
        const char *identifier;
        const char *company;
    } cases[] = {
        {"com.acme.player", "Acme"},
        {"org.zeta-soft.tool.helper", "Zeta-soft"},
        {"acme.player", "Unknown"},
        {"player", "Unknown"},
        {"com..player", "Unknown"}, // an empty second part
        {"", "Unknown"},
    };
    QVariantList entries;
    int n = 0;
    for (const auto &c : cases) {
        // The names must differ, App0 to App5, because items of the same name would be merged into
        // one.
        const QString name = QString("App%1").arg(n++);
        entries << loginEntry(name, app(name, c.identifier));
    }
    writeLoginItems(entries);
    engine->scanObjects();
    // Has to be fatal, since the loop below reads data() by the index of cases.
    ASSERT_EQ(engine->data().size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(engine->data().at(i)->company(), cases[i].company) << cases[i].identifier;
}

TEST_F(StartupLoginItems, SwitchingOffARecordedItemStillTakesItOutOfTheList)
{
    // The user added the item again while a record of it was kept.
    const QVariantMap player = loginEntry("Player", app("Player"));
    writeLoginItems({player});
    const QVariantMap record{{"Name", "Player"}, {"Version", false}, {"Path", home("Applications/Player.app")}, {"Dictionary", player}};
    UserDefaults::standard().setValue(StartupFunction::kDisableItemKey, QVariantList{record});
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjEnable(find(engine->data(), "Player"), true));
    EXPECT_TRUE(loginItems().isEmpty());
    // The old record is kept as it was and no second one is added beside it.
    EXPECT_EQ(records(), QVariantList({record}));
}

TEST_F(StartupLoginItems, SwitchingOnWhenTheListHoldsTheEntryOnlyDropsTheRecord)
{
    const QVariantMap player = loginEntry("Player", app("Player"));
    writeLoginItems({player});
    engine->scanObjects();
    const StartObjectPtr item = find(engine->data(), "Player");
    ASSERT_TRUE(engine->setObjEnable(item, true));
    // Puts the entry back behind the engine's back, while the item in memory still says it is off.
    writeLoginItems({player});
    ASSERT_TRUE(engine->setObjEnable(item, false));
    // One entry and not two: the one already in the list is left alone.
    EXPECT_EQ(loginItems(), QVariantList({player}));
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(StartupLoginItems, SwitchingOnWithoutARecordChangesNoFile)
{
    const QVariantMap player = loginEntry("Player", app("Player"));
    writeLoginItems({player});
    engine->scanObjects();
    const StartObjectPtr item = find(engine->data(), "Player");
    ASSERT_TRUE(engine->setObjEnable(item, true));
    // Another page switched it on meanwhile.
    StartupFunction other;
    other.scanObjects();
    ASSERT_TRUE(other.setObjEnable(find(other.data(), "Player"), false));
    const QByteArray before = TestFiles::read(StartupFunction::loginItemsPath());

    // Set up before the switch, so that it catches the message about the absent record.
    ConsoleCapture console;
    // The wanted state already holds, so this counts as success and the item is brought up to
    // date.
    EXPECT_TRUE(engine->setObjEnable(item, false));
    EXPECT_FALSE(item->disable());
    EXPECT_EQ(TestFiles::read(StartupFunction::loginItemsPath()), before);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(console.text().contains("no record of Player"));
}
