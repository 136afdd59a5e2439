#include <QDir>
#include <gtest/gtest.h>

#include "JunkTestHome.h"
#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/LoginItemManager.h"
#include "ScanCode/ScanOperationDelegate.h"
#include "platform/AliasRecord.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "platform/PlistCodecGuard.h"
#include "support/HostileInputs.h"

using namespace JunkTestHome;

namespace {

class Collector : public ScanOperationDelegate
{
public:
    void finishScan(const ScaneOuputObjectList &items, int module) override
    {
        ++calls;
        lastModule = module;
        found = items;
    }
    int calls = 0;
    int lastModule = -1;
    ScaneOuputObjectList found;
};

class BrokenLoginItemTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }

    // A session login item named `name` whose target is `target` (made and,
    // unless `keep`, deleted again so the entry no longer resolves).
    static void addLoginItem(const QString &name, const QString &target, bool keep)
    {
        QDir().mkpath(target);
        const QVariantMap entry{{"Name", name}, {"Alias", AliasRecord::encode(target)}};
        ASSERT_TRUE(LoginItemStore::shared().appendEntry(entry));
        if (!keep)
            QDir(target).removeRecursively();
    }

    static QString agent(const QString &relative, const QVariantMap &content, bool binary = false)
    {
        const QString full = path(relative);
        QDir().mkpath(full.section('/', 0, -2));
        PlistCodec::writeFile(full, content, binary);
        return full;
    }

    static ScaneOuputObjectList scan(Collector *collector = nullptr)
    {
        Collector local;
        Collector *target = collector ? collector : &local;
        BrokenLoginItemOperation operation;
        operation.setDelegate(target);
        operation.start();
        return target->found;
    }

    static QMap<QString, QString> byPath(const ScaneOuputObjectList &items)
    {
        QMap<QString, QString> out;
        for (const ScaneOuputObjectPtr &item : items)
            out.insert(item->path(), item->name());
        return out;
    }

    static QStringList namesInList()
    {
        QStringList names;
        for (const LoginItemEntry &entry : LoginItemStore::shared().items())
            names << entry.name + (entry.path.isEmpty() ? "(broken)" : "");
        return names;
    }
};

} // namespace

TEST_F(BrokenLoginItemTest, LaunchAgentsAreBrokenWhenTheirProgramIsGone)
{
    file("outside/bin/tool", 4);
    file("outside/bin/open", 4);
    struct Case
    {
        const char *file;
        QVariantMap content;
        const char *brokenName; // nullptr: not broken
    };
    const QList<Case> cases{
        {"Library/LaunchAgents/com.a.shell.plist",
            {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "/Applications/Gone.app/Contents/MacOS/Gone"}}}, "Gone"},
        // open keeps itself as the program: its arguments are applications the system finds.
        {"Library/LaunchAgents/com.a.open.plist", {{"ProgramArguments", QVariantList{path("outside/bin/open"), "-a", "Safari"}}}, nullptr},
        {"Library/LaunchAgents/com.a.noprogram.plist", {{"Label", "x"}}, "noprogram"},
        {"Library/LaunchAgents/com.a.present.plist", {{"Program", path("outside/bin/tool")}}, nullptr},
        {"Library/LaunchAgents/com.a.folder.plist", {{"Program", path("outside/bin")}}, nullptr},
        {"Library/LaunchAgents/com.a.missing.plist", {{"Program", path("outside/bin/gone-tool")}}, "gone-tool"},
        {"Library/LaunchAgents/com.a.args.plist", {{"ProgramArguments", QVariantList{path("outside/bin/tool"), "--x"}}}, nullptr},
        // Arguments that are no texts or empty are passed over; a shell without -c runs its first argument.
        {"Library/LaunchAgents/com.a.mixed.plist",
            {{"ProgramArguments", QVariantList{"/bin/bash", 5, "", "-e", path("outside/bin/tool"), path("outside/bin/gone")}}}, nullptr},
        {"Library/LaunchAgents/com.a.script.plist", {{"ProgramArguments", QVariantList{"/bin/bash", path("outside/bin/gone.sh")}}},
            "gone.sh"},
        {"Library/LaunchDaemons/com.d.gone.plist", {{"Program", "/nonexistent/daemon"}}, "daemon"},
    };
    for (const Case &c : cases)
        agent(c.file, c.content, QString(c.file).contains("open"));
    file("Library/LaunchAgents/com.a.garbage.plist", 0, "not a property list");
    file("Library/LaunchAgents/com.a.gone.txt", 0, "not a property list");
    // A linked list may work from wherever it points: never read, never reported.
    agent("outside/com.a.linked.plist", {{"Program", "/nonexistent"}});
    link(path("outside/com.a.linked.plist"), "Library/LaunchAgents/com.a.linked.plist");

    const QMap<QString, QString> found = byPath(scan());
    // What cannot be read as a property list may still work: it is not offered.
    QMap<QString, QString> expected;
    for (const Case &c : cases) {
        if (c.brokenName)
            expected.insert(path(c.file), c.brokenName);
    }
    EXPECT_EQ(found, expected);
}

TEST_F(BrokenLoginItemTest, FindingsCarryTheirSizesAndTheIgnoreListFiltersOnlyPropertyLists)
{
    const QString plist = agent("Library/LaunchAgents/com.a.gone.plist", {{"Program", "/nonexistent"}});
    const QString ignored = agent("Library/LaunchAgents/com.a.ignored.plist", {{"Program", "/nonexistent"}});
    addLoginItem("Vanished", path("outside/Vanished.app"), false);
    setIgnoreList({ignored, "Vanished"});

    Recorder recorder({"system_scan_size_not"});
    Collector collector;
    scan(&collector);
    drainMainQueue();
    EXPECT_EQ(collector.calls, 1);
    EXPECT_EQ(collector.lastModule, 7);
    ASSERT_EQ(collector.found.size(), 2);
    const ScaneOuputObjectPtr login = collector.found.at(0)->isLogin() ? collector.found.at(0) : collector.found.at(1);
    const ScaneOuputObjectPtr list = collector.found.at(0)->isLogin() ? collector.found.at(1) : collector.found.at(0);
    EXPECT_EQ(login->path(), "Vanished");
    EXPECT_EQ(login->name(), "Vanished");
    EXPECT_EQ(login->fileSize(), 1000);
    EXPECT_TRUE(login->isCheck());
    EXPECT_EQ(list->path(), plist);
    EXPECT_EQ(list->fileSize(), QFileInfo(plist).size());
    EXPECT_TRUE(list->isCheck());
    EXPECT_FALSE(list->isLogin());
    // One total for the category.
    ASSERT_EQ(recorder.objects("system_scan_size_not").size(), 1);
    const QVariantMap total = recorder.objects("system_scan_size_not").first().toMap();
    EXPECT_EQ(total.value("module").toInt(), 7);
    EXPECT_EQ(total.value("size").toLongLong(), 1000 + QFileInfo(plist).size());
}

TEST_F(BrokenLoginItemTest, NothingFoundStillReportsAnEmptyListAndPostsNothing)
{
    addLoginItem("Works", path("outside/Works.app"), true);
    agent("Library/LaunchAgents/com.a.env.plist", {{"ProgramArguments", QVariantList{"/usr/bin/env", "true"}}});
    Recorder recorder({"system_scan_size_not"});
    Collector collector;
    scan(&collector);
    drainMainQueue();
    EXPECT_EQ(collector.calls, 1);
    EXPECT_EQ(collector.lastModule, 7);
    EXPECT_TRUE(collector.found.isEmpty());
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(BrokenLoginItemTest, RemovalTakesOnlyTheBrokenEntryWhereverAWorkingTwinStands)
{
    // The working twin stands before the broken entry in one list and after it in the other.
    for (const bool twinFirst : {true, false}) {
        QFile::remove(LoginItemStore::defaultFilePath());
        if (twinFirst)
            addLoginItem("Twin", path("outside/Twin.app"), true);
        addLoginItem("Twin", path("outside/OldTwin.app"), false);
        addLoginItem("Other", path("outside/Other.app"), true);
        if (!twinFirst)
            addLoginItem("Twin", path("outside/Twin.app"), true);

        const ScaneOuputObjectList found = scan();
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found.first()->isLogin());
        Recorder recorder({"loginItemUpdate"});
        const ScaneOuputObjectList stayed = LoginItemManager::share()->removeBreakLoginItemFromOuputObjs(found);
        EXPECT_TRUE(stayed.isEmpty());
        EXPECT_EQ(namesInList(), twinFirst ? (QStringList{"Twin", "Other"}) : (QStringList{"Other", "Twin"}));
        // The list's change rebuilds the records on the main thread and is announced.
        drainMainQueue();
        EXPECT_GE(recorder.count(), 1);
        EXPECT_EQ(LoginItemManager::share()->loginData().size(), 2);
        EXPECT_TRUE(scan().isEmpty());
    }
}

TEST_F(BrokenLoginItemTest, RemovalReportsWhatStaysInTheList)
{
    addLoginItem("Dup", path("outside/Dup1.app"), false);
    addLoginItem("Dup", path("outside/Dup2.app"), false);
    addLoginItem("Slash/Name", path("outside/Slash.app"), false);
    const ScaneOuputObjectList found = scan();
    ASSERT_EQ(found.size(), 3);

    // An empty batch changes nothing.
    EXPECT_TRUE(LoginItemManager::share()->removeBreakLoginItemFromOuputObjs({}).isEmpty());
    EXPECT_EQ(LoginItemStore::shared().items().size(), 3);

    // Two records with one name take one entry; a name with "/" matches none.
    const ScaneOuputObjectList stayed = LoginItemManager::share()->removeBreakLoginItemFromOuputObjs(found);
    EXPECT_EQ(stayed.size(), 2);
    EXPECT_EQ(namesInList(), (QStringList{"Dup(broken)", "Slash/Name(broken)"}));
    int slash = 0;
    for (const ScaneOuputObjectPtr &item : stayed)
        slash += item->path() == "Slash/Name" ? 1 : 0;
    EXPECT_EQ(slash, 1);
}

TEST_F(BrokenLoginItemTest, ANameWithASlashNeverTakesAnotherEntryNamedLikeItsEnd)
{
    addLoginItem("Name", path("outside/Name.app"), false);
    addLoginItem("Slash/Name", path("outside/Slash.app"), false);
    const ScaneOuputObjectList found = scan();
    ASSERT_EQ(found.size(), 2);
    // Only the entry with the slash is chosen; the other was left unchecked.
    ScaneOuputObjectList chosen;
    for (const ScaneOuputObjectPtr &item : found) {
        if (item->path() == "Slash/Name")
            chosen.append(item);
    }
    ASSERT_EQ(chosen.size(), 1);

    const ScaneOuputObjectList stayed = LoginItemManager::share()->removeBreakLoginItemFromOuputObjs(chosen);
    EXPECT_EQ(stayed, chosen);
    EXPECT_EQ(namesInList(), (QStringList{"Name(broken)", "Slash/Name(broken)"}));
}

// Working agents from a real home that an over-eager reading took for broken.
TEST_F(BrokenLoginItemTest, WorkingAgentsStartedThroughShellsEnvAndBareNamesAreNotBroken)
{
    file("bin/tool", 4);
    struct Case
    {
        const char *file;
        QVariantMap content;
        const char *brokenName; // nullptr: not broken
    };
    const QList<Case> cases{
        {"com.w.shellenv", {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "/usr/bin/env true"}}}, nullptr},
        {"com.w.rsync", {{"ProgramArguments", QVariantList{"/usr/bin/cp", "-a", path("bin"), "/srv/backup/not-yet-created/"}}}, nullptr},
        {"com.w.bare", {{"ProgramArguments", QVariantList{"sh", "-c", "true"}}}, nullptr},
        {"com.w.tilde", {{"Program", "~/bin/tool"}}, nullptr},
        {"com.w.lc", {{"ProgramArguments", QVariantList{"/bin/bash", "-lc", "FOO=1 exec ~/bin/tool --now"}}}, nullptr},
        {"com.w.quoted", {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "'" + path("bin/tool") + "' -x"}}}, nullptr},
        {"com.w.builtin", {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "cd /tmp && ./run"}}}, nullptr},
        {"com.w.expansion", {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "$HOME/bin/tool"}}}, nullptr},
        {"com.w.envname", {{"ProgramArguments", QVariantList{"/usr/bin/env", "-u", "X", "A=1", "sh", "-c", "x"}}}, nullptr},
        // Switched off in Startup, whether its program is there or not: it waits to go on again.
        {"com.w.switchedoff", {{"Program", path("bin/tool/disable")}}, nullptr},
        {"com.w.switchedoffgone",
            {{"ProgramArguments", QVariantList{"/opt/gone/bin/daemon/disable", "--x"}}, {"Program", "/opt/gone/bin/daemon/disable"}},
            nullptr},
        // What they start is really gone.
        {"com.b.shellgone", {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "/Applications/Gone.app/Contents/MacOS/Gone --x"}}},
            "Gone"},
        {"com.b.tildegone", {{"Program", "~/bin/gone"}}, "gone"},
        {"com.b.barename", {{"ProgramArguments", QVariantList{"no-such-program-anywhere", "-x"}}}, "no-such-program-anywhere"},
        {"com.b.envgone", {{"ProgramArguments", QVariantList{"/usr/bin/env", "A=1", "/opt/gone/bin/daemon"}}}, "daemon"},
        {"com.b.shellmissing", {{"ProgramArguments", QVariantList{"/nonexistent/bin/zsh", "-c", "true"}}}, "zsh"},
        // Startup reads the arguments' program first: this one is on, and launchd's program is gone.
        {"com.b.markedprogramonly", {{"ProgramArguments", QVariantList{"/opt/gone/bin/other"}}, {"Program", "/opt/gone/bin/x/disable"}},
            "disable"},
    };
    for (const Case &c : cases)
        agent(QString("Library/LaunchAgents/%1.plist").arg(c.file), c.content);

    QMap<QString, QString> expected;
    for (const Case &c : cases) {
        if (c.brokenName)
            expected.insert(path(QString("Library/LaunchAgents/%1.plist").arg(c.file)), c.brokenName);
    }
    EXPECT_EQ(byPath(scan()), expected);
}

// Files that cannot be read, or would crash libplist, end no scan and are
// not offered: Moravel cannot tell that they do not work.
TEST_F(BrokenLoginItemTest, UnreadableNulAndDeepFilesEndNoScanAndAreNotOffered)
{
    QDir().mkpath(path("Library/LaunchAgents"));
    // {"Program": "é\0"} in binary form: the text as UTF-16.
    QByteArray nul = "bplist00";
    nul += char(0xD1);
    nul += char(1);
    nul += char(2);
    nul += char(0x57);
    nul += "Program";
    nul += char(0x62);
    nul += QByteArray("\x00\xe9\x00\x00", 4);
    const int table = int(nul.size());
    nul += QByteArray("\x08\x0b\x13", 3);
    nul += QByteArray(6, '\0') + char(1) + char(1);
    nul += QByteArray(7, '\0') + char(3) + QByteArray(8, '\0') + QByteArray(7, '\0') + char(table);
    file("Library/LaunchAgents/com.x.nul.plist", 0, nul);
    file("Library/LaunchAgents/com.x.nulxml.plist", 0,
        QByteArrayLiteral("<?xml version=\"1.0\"?><plist><dict><key>Program</key><string>\xc3\xa9\0</string></dict></plist>"));
    file("Library/LaunchAgents/com.x.deep.plist", 0,
        "<plist><dict><key>ProgramArguments</key>" + QByteArray("<array>").repeated(50000) + QByteArray("</array>").repeated(50000)
            + "</dict></plist>");
    // A valid agent in UTF-16 reads as any other: its program is gone.
    const QString text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist version=\"1.0\"><dict><key>Program</key><string>" + path("gone")
        + "</string></dict></plist>";
    QByteArray utf16("\xff\xfe", 2);
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    file("Library/LaunchAgents/com.x.utf16.plist", 0, utf16);
    file("Library/LaunchAgents/com.x.empty.plist", 0, "");

    EXPECT_EQ(byPath(scan()).keys(), QStringList{path("Library/LaunchAgents/com.x.utf16.plist")});
    QString program = "unchanged";
    EXPECT_FALSE(BrokenLoginItemOperation::isBrokenAgent(path("Library/LaunchAgents/com.x.nul.plist"), &program));
    EXPECT_TRUE(program.isEmpty());
    EXPECT_FALSE(BrokenLoginItemOperation::isStillBrokenAgent(path("Library/LaunchAgents/com.x.deep.plist")));
}

// A 1.3 MB agent whose array names one 64 KiB data object 20,000 times would
// take gigabytes to parse: it is refused from its bytes and never offered,
// while the other agents are judged as usual.
TEST_F(BrokenLoginItemTest, AnAgentSharingOneObjectThousandsOfTimesIsRefusedBeforeParsing)
{
    const QByteArray shared = HostileInputs::sharedDataPlist(path("gone-shared"), 20000, 64 * 1024);
    // Refused before libplist sees it; the scan below never runs otherwise.
    ASSERT_FALSE(PlistCodecGuard::refusal(shared).isEmpty());
    const QString hostile = file("Library/LaunchAgents/com.x.shared.plist", 0, shared);
    const QString ordinary = agent("Library/LaunchAgents/com.a.missing.plist", {{"Program", path("gone-tool")}}, true);

    testing::internal::CaptureStderr();
    const ScaneOuputObjectList found = scan();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(byPath(found), (QMap<QString, QString>{{ordinary, "gone-tool"}}));
    EXPECT_NE(log.find("Not reading the property list " + hostile.toStdString()), std::string::npos) << log;
    EXPECT_FALSE(BrokenLoginItemOperation::isStillBrokenAgent(hostile));
}
