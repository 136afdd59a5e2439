#include "StartupTestHome.h"
#include "platform/FileRemover.h"
#include "support/FailingWrites.h"

using namespace StartupTestHome;

namespace {

class StartupSwitches : public ::testing::Test
{
protected:
    // Tests of one process share a home: leave it empty.
    void TearDown() override { reset(); }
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
    EXPECT_EQ(engine->itemCount(), 4);
    EXPECT_EQ(engine->checkItemCount(), 3);
    ASSERT_TRUE(engine->setObjEnable(item("Notes"), true));
    EXPECT_EQ(engine->checkItemCount(), 2);

    engine->scanObjects();
    EXPECT_TRUE(item("Player")->isCheck());
    EXPECT_TRUE(item("tool")->isCheck());
    // Switched off: it comes back unchecked.
    EXPECT_FALSE(item("Notes")->isCheck());
    EXPECT_FALSE(item("Mail")->isCheck());
    EXPECT_EQ(engine->checkItemCount(), 2);
    EXPECT_EQ(names(engine->enableObjs()), QStringList({"Player", "Mail", "tool"}));
    EXPECT_EQ(names(engine->disableObjs()), QStringList({"Notes"}));
}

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
    UserDefaults::standard().setValue(StartupFunction::kDisableItemKey, QVariantList{notesRecord});
    const StartObjectList chosen{item("Mail"), item("tool"), item("Notes"), item("Player")};
    for (const StartObjectPtr &i : chosen)
        i->setIsCheck(true);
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
    EXPECT_EQ(recordNames, QStringList({"Notes", "Mail", "Player"}));
    EXPECT_EQ(records().at(1).toMap().value("Dictionary").toMap(), mail);

    StartupFunction later;
    later.scanObjects();
    EXPECT_EQ(names(later.disableObjs()), QStringList({"Notes", "Mail", "Player", "tool"}));
    EXPECT_EQ(later.itemCount(), 0);
}

TEST_F(StartupSwitches, BulkSwitchOffOnOlderSystems)
{
    useSystemVersion("10.7");
    const QVariantMap a{{"Path", app("Alpha")}};
    const QVariantMap b{{"Path", app("Beta")}};
    const QVariantMap c{{"Path", app("Gamma")}};
    writeLoginWindow({a, b, c});
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjsEnable({item("Gamma"), item("Alpha")}, true));
    EXPECT_EQ(loginWindowItems(), QVariantList({b}));
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records().at(0).toMap().value("Name").toString(), "Gamma");
    EXPECT_TRUE(records().at(0).toMap().value("Version").toBool());
}

TEST_F(StartupSwitches, CleanRows)
{
    const CleanDataList rows = engine->createCleanData({item("Player"), item("tool")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(engine->cleanData(), rows);
    EXPECT_EQ(rows.at(0)->path(), "Player");
    EXPECT_EQ(rows.at(0)->icon(), home("Applications/Player.app"));
    EXPECT_EQ(rows.at(0)->moduleIcon(), "leftbutton-startup-normal");
    EXPECT_EQ(rows.at(0)->moduleName(), "Startup Optimizer");
    EXPECT_TRUE(rows.at(0)->noShowPath());
    EXPECT_EQ(rows.at(1)->path(), "tool");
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
    const QByteArray list = TestFiles::read(StartupFunction::loginItemsPath());
    ASSERT_TRUE(engine->removeItem(item("Notes")));
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(TestFiles::read(StartupFunction::loginItemsPath()), list);

    engine->scanObjects();
    EXPECT_EQ(names(engine->data()), QStringList({"Mail"}));
}

TEST_F(StartupSwitches, ALinkedAgentIsRemovedAsItself)
{
    const QString outside = home("outside/target.plist");
    TestFiles::write(outside, PlistCodec::toXml(QVariantMap{{"Program", "/bin/true"}}));
    const QString link = StartupFunction::launchAgentsPath() + "/linked.plist";
    ASSERT_TRUE(QFile::link(outside, link));
    engine->scanObjects();
    ASSERT_TRUE(engine->removeItem(find(engine->data(), "true")));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(StartupSwitches, AFailedWriteLeavesFlagsRecordsAndFilesAsTheyWere)
{
    ASSERT_TRUE(engine->setObjEnable(item("Mail"), true));
    const QByteArray list = TestFiles::read(StartupFunction::loginItemsPath());
    const QByteArray tool = TestFiles::read(toolAgent);
    const QVariantList stored = records();

    ConsoleCapture console;
    {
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
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).arrayForKey(StartupFunction::kDisableItemKey), stored);
    EXPECT_TRUE(console.text().contains("cannot"));

    // Once writes work again the same switches go through.
    EXPECT_TRUE(engine->setObjEnable(item("Player"), true));
    EXPECT_TRUE(engine->setObjEnable(item("Mail"), false));
    EXPECT_EQ(loginItems(), QVariantList({notes, mail}));
}

TEST_F(StartupSwitches, AFailedListWriteTakesTheNewRecordBack)
{
    // The records can be stored but the list cannot be rewritten.
    QFile::remove(StartupFunction::loginItemsPath());
    QDir().mkpath(StartupFunction::loginItemsPath());
    engine->scanObjects();
    EXPECT_TRUE(find(engine->data(), "Player") == nullptr);
    const StartObjectPtr ghost = StartObject::create();
    ghost->setIsLogin(true);
    ghost->setName("Player");
    ghost->setDic(player);
    EXPECT_FALSE(engine->setObjEnable(ghost, true));
    EXPECT_FALSE(ghost->disable());
    EXPECT_TRUE(records().isEmpty());
}
