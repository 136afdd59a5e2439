/*
 * Checks switching and removing startup items, one at a time and in bulk, and what is left when a
 * write fails or another program gets in the way. The fixture writes three login items and one
 * agent and scans them, so a test begins with four items that are on. Tests pick items by name,
 * act on them, and judge the result by the files, the records and the flags on the items. A change
 * that fails has to leave all three as they were. Where a test writes other lists itself, it must
 * scan again before it asks for an item.
 */
#include "StartupTestHome.h"
#include "platform/FileRemover.h"
#include "support/FailingWrites.h"
#include "support/NameSwapper.h"

using namespace StartupTestHome;

namespace {

// Keeps the list entries and the agent's path, so that tests can compare what is on disk with what
// was put there.
class StartupSwitches : public ::testing::Test
{
protected:
    // Tests of one process share a home: leave it empty.
    void TearDown() override { reset(); }
    // The order matters: the home is emptied, the list and the agent are written, and the scan
    // comes last so that it finds them.
    void SetUp() override
    {
        reset();
        player = loginEntry("Player", app("Player", "com.acme.player"));
        notes = loginEntry("Notes", app("Notes"));
        mail = loginEntry("Mail", app("Mail"));
        writeLoginItems({player, notes, mail});
        toolAgent = agent("com.acme.tool.plist",
            QVariantMap{{"Label", "com.acme.tool"}, {"ProgramArguments", QVariantList{"/usr/local/bin/tool", "-x"}}});
        engine->scanObjects();
    }
    // Looks in the items of the last scan, so the answer can change after a rescan. A name that is
    // not listed gives null.
    StartObjectPtr item(const QString &name) const { return find(engine->data(), name); }

    StartupFunction *engine = StartupFunction::shareStartupFunction();
    QVariantMap player, notes, mail;
    QString toolAgent;
};

} // namespace

TEST_F(StartupSwitches, ChecksSurviveARescan)
{
    item("Player")->setIsCheck(true);
    item("tool")->setIsCheck(true);
    item("Notes")->setIsCheck(true);
    // Three login items and one agent, and being checked makes no difference to this count.
    EXPECT_EQ(engine->itemCount(), 4);
    EXPECT_EQ(engine->checkItemCount(), 3);
    ASSERT_TRUE(engine->setObjEnable(item("Notes"), true));
    // Switching Notes off also takes its check away, which leaves Player and tool.
    EXPECT_EQ(engine->checkItemCount(), 2);

    engine->scanObjects();
    EXPECT_TRUE(item("Player")->isCheck());
    EXPECT_TRUE(item("tool")->isCheck());
    // Switched off: it comes back unchecked.
    EXPECT_FALSE(item("Notes")->isCheck());
    EXPECT_FALSE(item("Mail")->isCheck());
    EXPECT_EQ(engine->checkItemCount(), 2);
    // Login items come first, in the order of their list, and the agent after them.
    EXPECT_EQ(names(engine->enableObjs()), QStringList({"Player", "Mail", "tool"}));
    EXPECT_EQ(names(engine->disableObjs()), QStringList({"Notes"}));
}

// The first scan, made once the application is gone, leaves Mail with no path. A check set after
// that does not come through the second scan, while items that have a path keep theirs.
TEST_F(StartupSwitches, AnItemWithoutAPathLosesItsCheck)
{
    QDir(home("Applications/Mail.app")).removeRecursively();
    engine->scanObjects();
    item("Mail")->setIsCheck(true);
    engine->scanObjects();
    EXPECT_FALSE(item("Mail")->isCheck());
}

TEST_F(StartupSwitches, BulkSwitchOffTakesLoginItemsOutInOneRewrite)
{
    // Notes already has a record; it still leaves the list and keeps one record.
    const QVariantMap notesRecord{{"Name", "Notes"}, {"Version", false}, {"Dictionary", notes}};
    // Planted after the fixture's scan, so the engine still takes Notes for an item that is on.
    UserDefaults::standard().setValue(StartupFunction::kDisableItemKey, QVariantList{notesRecord});
    // Mixes an agent in among the login items and does not follow the list, so that the order of
    // the records below can be told from the order of the list.
    const StartObjectList chosen{item("Mail"), item("tool"), item("Notes"), item("Player")};
    for (const StartObjectPtr &i : chosen)
        i->setIsCheck(true);
    // The rows are made before the switch, which then marks them as finished.
    const CleanDataList rows = engine->createCleanData(chosen);

    ASSERT_TRUE(engine->setObjsEnable(chosen, true));
    for (const CleanDataPtr &row : rows)
        EXPECT_TRUE(row->finish());
    for (const StartObjectPtr &i : chosen) {
        EXPECT_TRUE(i->disable()) << i->name().toStdString();
        EXPECT_FALSE(i->isCheck()) << i->name().toStdString();
    }
    EXPECT_TRUE(loginItems().isEmpty());
    EXPECT_EQ(readPlist(toolAgent).value("ProgramArguments").toList(), QVariantList({"/usr/local/bin/tool/disable", "-x"}));
    QStringList recordNames;
    for (const QVariant &record : records())
        recordNames << record.toMap().value("Name").toString();
    // New records go behind the stored one in the order chosen: Notes was there, then come Mail
    // and Player. The agent, tool, gets no record.
    EXPECT_EQ(recordNames, QStringList({"Notes", "Mail", "Player"}));
    EXPECT_EQ(records().at(1).toMap().value("Dictionary").toMap(), mail);

    StartupFunction later;
    later.scanObjects();
    // Items that are off are listed in the order of their records, with the agent last.
    EXPECT_EQ(names(later.disableObjs()), QStringList({"Notes", "Mail", "Player", "tool"}));
    EXPECT_EQ(later.itemCount(), 0);
}

TEST_F(StartupSwitches, BulkSwitchOffOnOlderSystems)
{
    // The fixture has scanned the newer list already, so the change of version needs a scan of its
    // own to take effect.
    useSystemVersion("10.7");
    const QVariantMap a{{"Path", app("Alpha")}};
    const QVariantMap b{{"Path", app("Beta")}};
    const QVariantMap c{{"Path", app("Gamma")}};
    writeLoginWindow({a, b, c});
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjsEnable({item("Gamma"), item("Alpha")}, true));
    // Gamma and Alpha stood on either side of Beta, so this also shows that taking out several
    // entries leaves the right one.
    EXPECT_EQ(loginWindowItems(), QVariantList({b}));
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records().at(0).toMap().value("Name").toString(), "Gamma");
    EXPECT_TRUE(records().at(0).toMap().value("Version").toBool());
}

TEST_F(StartupSwitches, CleanRows)
{
    const CleanDataList rows = engine->createCleanData({item("Player"), item("tool")});
    ASSERT_EQ(rows.size(), 2);
    // The engine keeps the rows it made last. The empty request at the end replaces them with
    // none.
    EXPECT_EQ(engine->cleanData(), rows);
    // For startup items the row's path holds the name to show, and noShowPath() says that it is no
    // real path.
    EXPECT_EQ(rows.at(0)->path(), "Player");
    EXPECT_EQ(rows.at(0)->icon(), home("Applications/Player.app"));
    EXPECT_EQ(rows.at(0)->moduleIcon(), "leftbutton-startup-normal");
    EXPECT_EQ(rows.at(0)->moduleName(), "Startup Optimizer");
    EXPECT_TRUE(rows.at(0)->noShowPath());
    EXPECT_EQ(rows.at(1)->path(), "tool");
    // The module's name stands on the first row of the group and is left empty on the next.
    EXPECT_TRUE(rows.at(1)->moduleName().isEmpty());
    EXPECT_TRUE(rows.at(1)->noShowPath());
    EXPECT_TRUE(engine->createCleanData({}).isEmpty());
    EXPECT_TRUE(engine->cleanData().isEmpty());
}

TEST_F(StartupSwitches, RemovalOfEachKind)
{
    // A launch agent: its file goes.
    ASSERT_TRUE(engine->removeItem(item("tool")));
    EXPECT_FALSE(QFile::exists(toolAgent));

    // A login item that is on: out of the list, no record.
    ASSERT_TRUE(engine->removeItem(item("Player")));
    EXPECT_EQ(loginItems(), QVariantList({notes, mail}));
    EXPECT_TRUE(records().isEmpty());

    // A login item that is off: its record goes, the list is not touched.
    ASSERT_TRUE(engine->setObjEnable(item("Notes"), true));
    // Read after the switch-off, which rewrites the list itself. From here on the list must not
    // change.
    const QByteArray list = TestFiles::read(StartupFunction::loginItemsPath());
    ASSERT_TRUE(engine->removeItem(item("Notes")));
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(TestFiles::read(StartupFunction::loginItemsPath()), list);

    // A fresh scan confirms that nothing removed comes back from the list, the records or the
    // agents folder.
    engine->scanObjects();
    EXPECT_EQ(names(engine->data()), QStringList({"Mail"}));
}

TEST_F(StartupSwitches, ALinkedAgentIsRemovedAsItself)
{
    const QString outside = home("outside/target.plist");
    // The agent's real file lies outside the agents folder, and removing the item must not reach
    // through the link to it.
    TestFiles::write(outside, PlistCodec::toXml(QVariantMap{{"Program", "/bin/true"}}));
    const QString link = StartupFunction::launchAgentsPath() + "/linked.plist";
    ASSERT_TRUE(QFile::link(outside, link));
    engine->scanObjects();
    // The item is named after its program, /bin/true, and not after the link.
    ASSERT_TRUE(engine->removeItem(find(engine->data(), "true")));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(StartupSwitches, AFailedWriteLeavesFlagsRecordsAndFilesAsTheyWere)
{
    // Leaves one stored record, so that switching on can be made to fail below as well as
    // switching off.
    ASSERT_TRUE(engine->setObjEnable(item("Mail"), true));
    const QByteArray list = TestFiles::read(StartupFunction::loginItemsPath());
    const QByteArray tool = TestFiles::read(toolAgent);
    const QVariantList stored = records();

    ConsoleCapture console;
    {
        // Writes fail for as long as this object lives. The block covers an agent, a login item
        // going off, one coming back on, and a bulk switch.
        FailingWrites failing;
        EXPECT_FALSE(engine->setObjEnable(item("Player"), true));
        EXPECT_FALSE(engine->setObjEnable(item("tool"), true));
        EXPECT_FALSE(engine->setObjEnable(item("Mail"), false));
        EXPECT_FALSE(engine->setObjsEnable({item("Notes"), item("Player")}, true));
    }
    EXPECT_FALSE(item("Player")->disable());
    EXPECT_FALSE(item("Notes")->disable());
    EXPECT_FALSE(item("tool")->disable());
    EXPECT_TRUE(item("Mail")->disable());
    EXPECT_EQ(TestFiles::read(StartupFunction::loginItemsPath()), list);
    EXPECT_EQ(TestFiles::read(toolAgent), tool);
    EXPECT_EQ(records(), stored);
    // Opens the defaults file anew, because the shared object could hold the right records in
    // memory while the file does not.
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).arrayForKey(StartupFunction::kDisableItemKey), stored);
    EXPECT_TRUE(console.text().contains("cannot"));

    // Once writes work again the same switches go through.
    EXPECT_TRUE(engine->setObjEnable(item("Player"), true));
    EXPECT_TRUE(engine->setObjEnable(item("Mail"), false));
    // Player has gone and Mail is back behind Notes, so the failed attempts left nothing that
    // upsets a later switch.
    EXPECT_EQ(loginItems(), QVariantList({notes, mail}));
}

TEST_F(StartupSwitches, AFailedListWriteTakesTheNewRecordBack)
{
    // The records can be stored but the list cannot be rewritten.
    QFile::remove(StartupFunction::loginItemsPath());
    // A folder in the file's place makes the list impossible to write, while the defaults can
    // still be saved.
    QDir().mkpath(StartupFunction::loginItemsPath());
    engine->scanObjects();
    EXPECT_TRUE(find(engine->data(), "Player") == nullptr);
    // With the list unreadable no scan can supply the item, so it is built by hand with what a
    // switch-off uses: the login flag, the name and the entry.
    const StartObjectPtr ghost = StartObject::create();
    ghost->setIsLogin(true);
    ghost->setName("Player");
    ghost->setDic(player);
    EXPECT_FALSE(engine->setObjEnable(ghost, true));
    EXPECT_FALSE(ghost->disable());
    // A record left behind here would show the item as switched off although the switch failed.
    EXPECT_TRUE(records().isEmpty());
}

// The order of the login items is the order things start in: an item
// switched off and on again goes back to its place, however several were
// switched off and in whatever order they come back.
TEST_F(StartupSwitches, LoginItemsSwitchedOffAndOnGoBackToTheirPlaces)
{
    // Taking Player and Notes off leaves Mail alone. Bringing Notes back first gives Notes, Mail,
    // and Player must then go in front. Bringing Player back first gives Player, Mail, and Notes
    // must then go between the two.
    const struct
    {
        const char *name;
        QStringList off;
        bool together; // one bulk switch-off rather than one at a time
        QStringList on;
        bool loginWindow; // the older systems' list
    } cases[] = {
        {"the first", {"Player"}, false, {"Player"}, false},
        {"the middle one", {"Notes"}, false, {"Notes"}, false},
        {"two together, back in reverse", {"Player", "Notes"}, true, {"Notes", "Player"}, false},
        {"two one by one, back in order", {"Player", "Notes"}, false, {"Player", "Notes"}, false},
        {"the first of the login window list", {"Player"}, false, {"Player"}, true},
        {"two of the login window list, back in reverse", {"Player", "Notes"}, true, {"Notes", "Player"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the fixture or the case before has left, so that each case starts from three
        // items that are on.
        reset();
        QVariantList before;
        if (c.loginWindow) {
            useSystemVersion("10.7");
            for (const char *name : {"Player", "Notes", "Mail"})
                before.append(QVariantMap{{"Path", app(name)}, {"Hide", false}});
            writeLoginWindow(before);
        } else {
            before = {
                loginEntry("Player", app("Player", "com.acme.player")), loginEntry("Notes", app("Notes")), loginEntry("Mail", app("Mail"))};
            writeLoginItems(before);
        }
        // Reads the list this case works on, afresh at each call.
        const auto list = [&c] { return c.loginWindow ? loginWindowItems() : loginItems(); };
        engine->scanObjects();
        // Gathered before the first switch, as the items are those of the scan just made.
        StartObjectList off;
        for (const QString &name : c.off)
            off.append(item(name));
        if (c.together) {
            ASSERT_TRUE(engine->setObjsEnable(off, true));
        } else {
            for (const StartObjectPtr &chosen : off)
                ASSERT_TRUE(engine->setObjEnable(chosen, true));
        }
        // The three entries less those switched off, checked before any of them goes back.
        ASSERT_EQ(list().size(), 3 - c.off.size());
        for (const QString &name : c.on)
            ASSERT_TRUE(engine->setObjEnable(item(name), false));
        // Compares whole lists, so a wrong position fails the case as well as a lost or changed
        // entry.
        EXPECT_EQ(list(), before);
        EXPECT_TRUE(records().isEmpty());
    }
}

// Another program keeps swapping the agent's file with one nobody listed
// while it is removed: only the listed file may go, and the answer tells
// whether it went.
TEST_F(StartupSwitches, RemovingAnAgentWhoseNameIsSwappedTakesOnlyTheListedFile)
{
    const QString folder = StartupFunction::launchAgentsPath();
    const QString other = folder + "/com.other.tool.plist";
    int taken = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Both names are cleared first, because after a round either file may stand under either
        // name.
        QFile::remove(toolAgent);
        QFile::remove(other);
        agent("com.acme.tool.plist", QVariantMap{{"Label", "com.acme.tool"}, {"ProgramArguments", QVariantList{"/usr/local/bin/tool"}}});
        // Scans before the other file is written, which is what makes that file one nobody listed.
        engine->scanObjects();
        const StartObjectPtr tool = item("tool");
        ASSERT_TRUE(tool);
        TestFiles::write(other, PlistCodec::toXml(QVariantMap{{"Label", "com.other.tool"}, {"Program", "/opt/other"}}));
        // The names change hands during the removal, so the files are told apart by their inodes.
        const quint64 listed = NameSwapper::inodeOf(toolAgent);
        const quint64 unlisted = NameSwapper::inodeOf(other);
        bool answer = false;
        // Starts as the opposite of what is expected, so the check below shows that removeItem()
        // has set it.
        bool wasGone = true;
        {
            // The swapping lasts for this block alone. The swapper is gone before the folder is
            // examined.
            NameSwapper swapper(toolAgent, other);
            answer = engine->removeItem(tool, &wasGone);
        }
        ASSERT_TRUE(NameSwapper::inodeIn(folder, unlisted)) << "the file nobody listed was taken";
        // The answer has to be true exactly when the listed file has left the folder. Refusing is
        // allowed, as long as it is reported.
        ASSERT_EQ(answer, !NameSwapper::inodeIn(folder, listed));
        // The file was there when the removal began, so a refusal must not be passed off as an
        // agent that had already gone.
        ASSERT_FALSE(wasGone);
        taken += answer ? 1 : 0;
    }
    // Not a count to reach: only a sign the rounds did not all refuse.
    EXPECT_GT(taken, 0);
}
