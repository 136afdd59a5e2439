/*
 * Checks how StartupFunction lists launch agents and switches them off and on. Switching off
 * appends "/disable" to the program path inside the agent's own file, so the file carries the
 * state, and switching on takes the mark away again. The tests write agents, scan, switch an item
 * from data() and read the file back. A second StartupFunction stands for a later run, which must
 * find the state without the first one's items. The engine and the home are shared by the whole
 * process, so the fixture resets around each test.
 */
#include "StartupTestHome.h"
#include "platform/KeptBeside.h"
#include "platform/RemovalStep.h"
#include "support/StepTrigger.h"

using namespace StartupTestHome;

namespace {

// The shared engine holds the items of its last scan, so a test has to scan after it has written
// its agents.
class StartupAgents : public ::testing::Test
{
protected:
    // Tests of one process share a home: leave it empty.
    void TearDown() override { reset(); }
    void SetUp() override { reset(); }
    StartupFunction *engine = StartupFunction::shareStartupFunction();
};

} // namespace

TEST_F(StartupAgents, SwitchOffAndOnRoundTripInBothForms)
{
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        reset();
        // Holds both ProgramArguments and Program, since a switch-off has to mark the two of them.
        const QVariantMap original{{"Label", "com.acme.tool"}, {"ProgramArguments", QVariantList{"/usr/local/bin/tool", "-a", "b", "--c"}},
            {"Program", "/usr/local/bin/tool"}, {"RunAtLoad", true}};
        const QString path = agent("com.acme.tool.plist", original, binary);

        engine->scanObjects();
        ASSERT_EQ(engine->data().size(), 1);
        StartObjectPtr item = engine->data().first();
        EXPECT_FALSE(item->isLogin());
        EXPECT_EQ(item->name(), "tool");
        EXPECT_EQ(item->path(), path);
        // The company is the second part of the label with a capital: com.acme.tool gives Acme.
        EXPECT_EQ(item->company(), "Acme");
        // An agent needs no saved entry, as its file stays in place. Login items keep theirs here.
        EXPECT_TRUE(item->dic().isEmpty());

        // The flag is the disabled state: true switches the item off, false switches it on.
        ASSERT_TRUE(engine->setObjEnable(item, true));
        EXPECT_TRUE(item->disable());
        // The mark goes on the first argument and on Program. The other arguments and RunAtLoad
        // stay as they were.
        QVariantMap off = original;
        off["ProgramArguments"] = QVariantList{"/usr/local/bin/tool/disable", "-a", "b", "--c"};
        off["Program"] = "/usr/local/bin/tool/disable";
        EXPECT_EQ(readPlist(path), off);
        // A binary file stays binary and an XML file stays XML.
        EXPECT_EQ(PlistCodec::isBinary(TestFiles::read(path)), binary);
        // Records belong to login items; an agent that is off leaves none.
        EXPECT_TRUE(records().isEmpty());

        // Switching off twice does not stack the mark.
        ASSERT_TRUE(engine->setObjEnable(item, true));
        EXPECT_EQ(readPlist(path), off);

        StartupFunction later;
        later.scanObjects();
        ASSERT_EQ(later.data().size(), 1);
        item = later.data().first();
        // The path now ends in "/disable", yet the name still comes from the part before the mark.
        EXPECT_EQ(item->name(), "tool");
        EXPECT_TRUE(item->disable());

        ASSERT_TRUE(later.setObjEnable(item, false));
        EXPECT_FALSE(item->disable());
        EXPECT_EQ(readPlist(path), original);
    }
}

// An agent without ProgramArguments must not gain that key by being switched off.
TEST_F(StartupAgents, OnlyTheProgramKeyWhenThereAreNoArguments)
{
    const QString path = agent("only-program.plist", QVariantMap{{"Label", "x"}, {"Program", "/opt/run"}});
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjEnable(engine->data().first(), true));
    EXPECT_EQ(readPlist(path), QVariantMap({{"Label", "x"}, {"Program", "/opt/run/disable"}}));
}

// The first eight agents and the folder cover what is skipped or unreadable as well as what is
// listed: the com.apple names in either case, a file that is no .plist, agents with no program to
// run, and broken content. The files a to f remain, and their letters give the order of the rows
// expected.
TEST_F(StartupAgents, FiltersAndDerivedFields)
{
    const QString bundle = app("Helper", "com.acme.helper");
    agent("com.apple.FolderActions.folders.plist", QVariantMap{{"Program", "/bin/a"}});
    agent("com.apple.AddressBook.ScheduledSync.PHXCardDAVSource.plist", QVariantMap{{"Program", "/bin/b"}});
    agent("COM.APPLE.ADDRESSBOOK.SCHEDULEDSYNC.X.plist", QVariantMap{{"Program", "/bin/c"}});
    agent("notes.txt", QVariantMap{{"Program", "/bin/d"}});
    agent("empty-arguments.plist", QVariantMap{{"ProgramArguments", QVariantList{}}});
    agent("no-program.plist", QVariantMap{{"Label", "com.acme.none"}});
    TestFiles::write(StartupFunction::launchAgentsPath() + "/broken.plist", "not a property list");
    agent("a-open.plist", QVariantMap{{"Label", "com.acme.updater"}, {"ProgramArguments", QVariantList{"/usr/bin/open", "-a", "Updater"}}});
    agent("b-one-part.plist", QVariantMap{{"Label", "updater"}, {"Program", "/usr/local/bin/updater"}});
    agent("c-bundle.plist", QVariantMap{{"Label", "com..helper"}, {"Program", bundle + "/Contents/MacOS/Helper"}});
    agent("d-argument-bundle.plist",
        QVariantMap{{"Label", "org.zeta.launcher"}, {"ProgramArguments", QVariantList{"/usr/bin/env", bundle + "/Contents/MacOS/Helper"}}});
    // Shares its name with b-one-part and is still listed: agents are not merged by name as login
    // items are.
    agent("e-duplicate.plist", QVariantMap{{"Program", "/usr/local/bin/updater"}});
    agent("f-disabled-name.plist", QVariantMap{{"Program", "/usr/local/bin/disabler"}});
    QDir().mkpath(StartupFunction::launchAgentsPath() + "/folder.plist");

    engine->scanObjects();
    const StartObjectList items = engine->data();
    // The last name is "bin" because "/usr/local/bin/disabler" contains "/disable". What stands
    // before it is "/usr/local/bin", and that gives both name and icon.
    ASSERT_EQ(names(items), QStringList({"updater", "updater", "Helper", "env", "updater", "bin"}));
    // One row for each file from a to f. In d the program is env, but the icon is the bundle found
    // in its second argument. Rows without a usable second label part read "Unknow".
    const struct
    {
        const char *company;
        QString icon;
        bool disable;
    } expected[] = {
        {"Acme", "/usr/bin/open", false}, {"Unknow", "/usr/local/bin/updater", false}, {"Unknow", bundle, false}, // an empty second part
        {"Zeta", bundle, false}, {"Unknow", "/usr/local/bin/updater", false},
        {"Unknow", "/usr/local/bin", true}, // a program whose own name holds the mark
    };
    // The check on the names above has fixed the number of items at six, which keeps i inside
    // expected.
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.at(i)->company(), expected[i].company);
        EXPECT_EQ(items.at(i)->icon(), expected[i].icon);
        EXPECT_EQ(items.at(i)->disable(), expected[i].disable);
    }
}

// A scan takes this program for switched off, so switching it on is a real request. It has to
// succeed without cutting the path, since "/disable" is followed here by an "r" and is no mark.
TEST_F(StartupAgents, SwitchingOnNeverCutsAProgramsOwnName)
{
    const QVariantMap original{{"Program", "/usr/local/bin/disabler"}};
    const QString path = agent("disabler.plist", original);
    engine->scanObjects();
    ASSERT_TRUE(engine->setObjEnable(engine->data().first(), false));
    EXPECT_EQ(readPlist(path), original);
}

// A binary agent another program wrote (keys in its own order): off and on
// again gives back the very bytes, while an agent changed in between keeps
// the change.
TEST_F(StartupAgents, OffAndOnGivesBackTheSameBytes)
{
    const QByteArray written = foreignBinaryAgent();
    const QString path = StartupFunction::launchAgentsPath() + "/org.example.player.plist";
    for (const bool changedWhileOff : {false, true}) {
        SCOPED_TRACE(changedWhileOff ? "changed while off" : "untouched");
        reset();
        TestFiles::write(path, written);
        engine->scanObjects();
        ASSERT_EQ(engine->data().size(), 1);
        const StartObjectPtr item = engine->data().first();
        ASSERT_TRUE(engine->setObjEnable(item, true));
        EXPECT_EQ(readPlist(path).value("ProgramArguments").toList().first().toString(), "/opt/example/player/disable");
        if (changedWhileOff) {
            // The edit is made on the marked file, so putting the old bytes back would lose
            // StartInterval.
            QVariantMap edited = readPlist(path);
            edited.insert("StartInterval", 600);
            ASSERT_TRUE(PlistCodec::writeFile(path, edited, true));
        }
        // A later run switches it on.
        StartupFunction later;
        later.scanObjects();
        ASSERT_EQ(later.data().size(), 1);
        ASSERT_TRUE(later.setObjEnable(later.data().first(), false));
        if (changedWhileOff) {
            // Here the mark has to be taken out of the file as it is now, which keeps the 600.
            const QVariantMap on = readPlist(path);
            EXPECT_EQ(on.value("StartInterval").toInt(), 600);
            EXPECT_EQ(on.value("ProgramArguments").toList().first().toString(), "/opt/example/player");
        } else {
            // A QVariantMap sorts its keys, so writing the values out again could not bring back
            // the other program's order. The bytes themselves have to return.
            EXPECT_EQ(TestFiles::read(path), written);
        }
        // Nothing is kept for an agent that is on.
        EXPECT_FALSE(UserDefaults::standard().value("SwitchedOffAgents").isValid());
    }
}

// A program saves the launch agent while Moravel switches it off: in place
// once Moravel has made its new version, so the switch is undone, and over
// the name again during that undo. Its newest save holds the name, and the
// agent as it was (switched on, with the same label) is kept beside it under
// a name the LaunchAgents folder does not load: never a second live agent.
TEST_F(StartupAgents, ASwitchOffCollidingWithAProgramsSaveLeavesNoSecondLiveAgent)
{
    const QVariantMap original{
        {"Label", "org.example.saved"}, {"ProgramArguments", QVariantList{"/usr/local/bin/saved"}}, {"RunAtLoad", true}};
    const QString path = agent("org.example.saved.plist", original, false);
    QVariantMap firstSave = original;
    firstSave["KeepAlive"] = true;
    QVariantMap secondSave = firstSave;
    secondSave["ThrottleInterval"] = 30;
    engine->scanObjects();
    ASSERT_EQ(engine->data().size(), 1);
    const StartObjectPtr item = engine->data().first();
    {
        // The inner hook captures nothing, so the path and the second save reach it through
        // statics, filled before the trigger is set.
        static QString s_path;
        static QVariantMap s_second;
        s_path = path;
        s_second = secondSave;
        const StepTrigger trigger(RemovalStep::Step::Copied, 1, [&] {
            const QByteArray bytes = PlistCodec::toXml(firstSave);
            QFile file(path);
            // Truncating and writing saves in place: the name keeps the same file with new
            // content.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            // Set from inside the first hook, so the second save comes during the undo that the
            // first one causes.
            RemovalStep::setHook([](RemovalStep::Step step) {
                if (step != RemovalStep::Step::Undoing)
                    return;
                TestFiles::write(s_path + ".tmp", PlistCodec::toXml(s_second));
                // The other way programs save: a finished file is renamed over the name, which
                // then belongs to a different file.
                ASSERT_EQ(::rename(QFile::encodeName(s_path + ".tmp").constData(), QFile::encodeName(s_path).constData()), 0);
            });
        });
        EXPECT_FALSE(engine->setObjEnable(item, true));
    }
    EXPECT_EQ(readPlist(path), secondSave);
    // The suffix comes after ".plist", so the kept copy no longer matches "*.plist". It holds the
    // first save, which the undo had in hand when the second took the name.
    const QString kept = path + " 2";
    EXPECT_EQ(readPlist(kept), firstSave);
    // For the window to say where, as the clean ends.
    const QList<KeptBeside::File> told = KeptBeside::take();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].path, path);
    EXPECT_EQ(told[0].keptAs, "org.example.saved.plist 2");
    EXPECT_EQ(
        QDir(home("Library/LaunchAgents")).entryList({"*.plist"}, QDir::Files | QDir::Hidden), QStringList{"org.example.saved.plist"});
    StartupFunction later;
    later.scanObjects();
    EXPECT_EQ(later.data().size(), 1);
}
