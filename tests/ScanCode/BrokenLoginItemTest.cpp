#include <QDir>
#include <gtest/gtest.h>

#include "JunkTestHome.h"
#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/LoginItemManager.h"
#include "ScanCode/ScanOperationDelegate.h"
#include "platform/AliasRecord.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"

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
    struct Case
    {
        const char *file;
        QVariantMap content;
        const char *brokenName; // nullptr: not broken
    };
    const QList<Case> cases{
        {"Library/LaunchAgents/com.a.shell.plist",
            {{"ProgramArguments", QVariantList{"/bin/sh", "-c", "/Applications/Gone.app/Contents/MacOS/Gone"}}}, "Gone"},
        // A starter keeps itself as the program when no absolute path follows it.
        {"Library/LaunchAgents/com.a.env.plist", {{"ProgramArguments", QVariantList{"/usr/bin/env", "-a", "Safari"}}}, nullptr},
        {"Library/LaunchAgents/com.a.noprogram.plist", {{"Label", "x"}}, "noprogram"},
        {"Library/LaunchAgents/com.a.present.plist", {{"Program", path("outside/bin/tool")}}, nullptr},
        {"Library/LaunchAgents/com.a.folder.plist", {{"Program", path("outside/bin")}}, nullptr},
        {"Library/LaunchAgents/com.a.missing.plist", {{"Program", path("outside/bin/gone-tool")}}, "gone-tool"},
        {"Library/LaunchAgents/com.a.args.plist", {{"ProgramArguments", QVariantList{path("outside/bin/tool"), "--x"}}}, nullptr},
        // Arguments that are no texts or empty are passed over; the last absolute one counts.
        {"Library/LaunchAgents/com.a.mixed.plist",
            {{"ProgramArguments", QVariantList{"/bin/bash", 5, "", path("outside/bin/gone"), "-v", path("outside/bin/tool")}}}, nullptr},
        {"Library/LaunchDaemons/com.d.gone.plist", {{"Program", "/nonexistent/daemon"}}, "daemon"},
    };
    for (const Case &c : cases)
        agent(c.file, c.content, QString(c.file).contains("env"));
    file("Library/LaunchAgents/com.a.garbage.plist", 0, "not a property list");
    file("Library/LaunchAgents/com.a.gone.txt", 0, "not a property list");
    // A linked list may work from wherever it points: never read, never reported.
    agent("outside/com.a.linked.plist", {{"Program", "/nonexistent"}});
    link(path("outside/com.a.linked.plist"), "Library/LaunchAgents/com.a.linked.plist");

    const QMap<QString, QString> found = byPath(scan());
    QMap<QString, QString> expected{{path("Library/LaunchAgents/com.a.garbage.plist"), "garbage"}};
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
    agent("Library/LaunchAgents/com.a.env.plist", {{"ProgramArguments", QVariantList{"/usr/bin/env", "-a", "Safari"}}});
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
