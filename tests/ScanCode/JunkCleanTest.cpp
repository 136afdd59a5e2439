/*
 * Runs KypCleanManager's clean against real files in a test home and checks the disk, the item
 * lists, the report and the clean lines against each other. The usual path is initDiscPath,
 * scanDiskFile, createCleanData, a copy of cleanData, then clearDiskFile; the copied lines are
 * shared objects, so they show how the clean ended. Removals go through a substitute FileRemover
 * that records each path, can refuse some, and runs hooks in the middle of a clean. The hooks are
 * how the tests place a stop, a second clean or a slow removal at a known moment.
 */
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/AccessRefusal.h"
#include "platform/AliasRecord.h"
#include "platform/FileRemover.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "public/LanguageSetting.h"
#include "support/LockedFolder.h"

using namespace JunkTestHome;

namespace {

// Removes for real, except the paths it was told to refuse.
class RefusingRemover : public FileRemover
{
public:
    // Records the path first, so asked() also holds refused and failed paths. onFirst runs with
    // m_lock held: while it blocks, every other removal waits at the lock, and calling asked()
    // from it or during it would deadlock. onEach runs after the lock is released, so a slow hook
    // does not hold up other threads.
    bool removeItem(const QString &path) override
    {
        {
            QMutexLocker locker(&m_lock);
            m_asked.append(path);
            if (onFirst && m_asked.size() == 1)
                onFirst();
        }
        if (onEach)
            onEach();
        // Only an exact path match is refused; a path below a refused folder would go through. The
        // refusal returns before the base class runs, so the disk is untouched.
        if (refused.contains(path))
            return false;
        return FileRemover::removeItem(path);
    }
    QStringList asked()
    {
        QMutexLocker locker(&m_lock);
        return m_asked;
    }
    // This list and both hooks are plain members that removeItem reads from the clean's threads,
    // so set them only while no clean is running.
    QStringList refused;
    // Fires once in the remover's life, when the first path is recorded. m_asked is never emptied,
    // so a second clean in the same test does not set it off again.
    std::function<void()> onFirst;
    std::function<void()> onEach;

private:
    QMutex m_lock;
    QStringList m_asked;
};

// Each test gets its own fixture object from gtest, and with it a fresh remover with no recorded
// paths, refusals or hooks.
class JunkCleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        FileRemover::setInstance(&m_remover);
    }
    // The remover is a member of the fixture and dies with it, so the global pointer to it must be
    // dropped first.
    void TearDown() override { FileRemover::setInstance(nullptr); }

    // Returns null when the category is absent or holds no such name, because value() then gives
    // an empty list. Callers that use the result unasked rely on the scan having found the item.
    static ScaneOuputObjectPtr itemNamed(KypCleanManager &engine, int module, const QString &name)
    {
        for (const ScaneOuputObjectPtr &item : engine.discData().value(module)) {
            if (item->name() == name)
                return item;
        }
        return nullptr;
    }

    static QStringList namesOf(KypCleanManager &engine, int module)
    {
        QStringList names;
        for (const ScaneOuputObjectPtr &item : engine.discData().value(module))
            names << item->name();
        // Sorted so that comparisons do not depend on the order in which the scan listed the
        // items.
        names.sort();
        return names;
    }

    RefusingRemover m_remover;
};

} // namespace

// A Trash entry the system will not let go for want of permission names
// that, in the words every tool uses for it.
TEST_F(JunkCleanTest, ATrashEntryRefusedForPermissionSaysSo)
{
    file(".Trash/kept/inside/f", 10);
    file(".Trash/kept/free", 20);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    ASSERT_TRUE(itemNamed(engine, 2, "kept"));
    // Locked only after the scan, so the entry was listed in the normal way and the refusal is met
    // by the clean alone.
    LockedFolder locked(path(".Trash/kept/inside"));
    if (!locked.locked())
        GTEST_SKIP() << "folders cannot be locked here";
    engine.createCleanData();
    engine.clearDiskFile();
    // Unlocked before the checks, so that the lock has no part in whether the file inside can be
    // looked up.
    locked.unlock();

    const ScaneOuputObjectPtr kept = itemNamed(engine, 2, "kept");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->canotRemove());
    EXPECT_EQ(kept->canotRemoveWhy(), AccessRefusal::reason());
    EXPECT_TRUE(QFileInfo::exists(path(".Trash/kept/inside/f")));
}

TEST_F(JunkCleanTest, TheCleanRemovesExactlyTheCheckedItems)
{
    file("Library/Caches/checked/f", 10);
    file("Library/Caches/unchecked/f", 20);
    file("Library/Caches/grows", 30);
    file("Library/Logs/app.log", 40);
    file(".Trash/thrown", 50);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    itemNamed(engine, 0, "unchecked")->setIsCheck(false);
    // Unchecks the whole of category 1, while the line above unchecks a single item of category 0.
    // That leaves 10 and 30 bytes in category 0 and 50 in category 2.
    engine.setCheck(1, false);

    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    // A category with nothing checked gets no line, so only 0 and 2 have one. The first line's
    // size is 10 + 30 = 40, without the unchecked 20.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->path(), KypCleanManager::convertModule(0));
    EXPECT_EQ(lines[0]->obj().toInt(), 0);
    EXPECT_EQ(lines[0]->size(), 40);
    EXPECT_EQ(lines[0]->icon(), "user-cache-icon");
    EXPECT_EQ(lines[0]->moduleName(), LanguageSetting::localizedString("System Junk"));
    EXPECT_EQ(lines[0]->moduleIcon(), "leftbutton-sys-normal");
    // Compared in order: the 30-byte file is expected ahead of the folder holding 10 bytes.
    EXPECT_EQ(lines[0]->cleanPaths(), (QStringList{path("Library/Caches/grows"), path("Library/Caches/checked")}));
    EXPECT_EQ(lines[1]->obj().toInt(), 2);
    EXPECT_TRUE(lines[1]->moduleName().isEmpty());

    // Must exist before the clean starts, or notifications sent during it would be missed.
    Recorder recorder({"CleanModue"});
    const CleanReport report = engine.clearDiskFile();
    EXPECT_EQ(report.removeCount(), 3);
    EXPECT_EQ(report.removeSize(), 10 + 30 + 50);
    EXPECT_EQ(report.removeIssue(), 0);
    EXPECT_TRUE(report.canotRemove().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("Library/Caches/checked")));
    EXPECT_FALSE(QFileInfo::exists(path("Library/Caches/grows")));
    EXPECT_FALSE(QFileInfo::exists(path(".Trash/thrown")));
    EXPECT_TRUE(QFileInfo::exists(path("Library/Caches/unchecked/f")));
    EXPECT_TRUE(QFileInfo::exists(path("Library/Logs/app.log")));
    // One request per checked item: the folder is handed over whole, not file by file, and nothing
    // unchecked reaches the remover.
    EXPECT_EQ(m_remover.asked().size(), 3);
    EXPECT_EQ(namesOf(engine, 0), QStringList{"unchecked"});
    EXPECT_EQ(namesOf(engine, 1), QStringList{"app.log"});
    EXPECT_TRUE(engine.discData().value(2).isEmpty());
    for (const CleanDataPtr &line : lines) {
        EXPECT_TRUE(line->finish());
        EXPECT_FALSE(line->failed());
        EXPECT_EQ(line->sizeLeft(), -1) << "a cleaned line tells of nothing that stayed";
    }
    // The notifications arrive through the main queue, so it has to be drained before the recorder
    // is read.
    drainMainQueue();
    QList<int> posted;
    for (const QVariant &object : recorder.objects("CleanModue"))
        posted << object.toInt();
    // The categories may report in any order. Each one in discData is expected exactly once,
    // including category 1, where nothing was checked.
    std::sort(posted.begin(), posted.end());
    EXPECT_EQ(posted, engine.discData().keys());
}

TEST_F(JunkCleanTest, WhatARemoverRefusesStaysListedAndIsReported)
{
    file("Library/Caches/locked/f", 10);
    file("Library/Caches/free/f", 20);
    const QString lockedAgent = path("Library/LaunchAgents/com.a.locked.plist");
    const QString freeAgent = path("Library/LaunchAgents/com.a.free.plist");
    for (const QString &agent : {lockedAgent, freeAgent}) {
        QDir().mkpath(path("Library/LaunchAgents"));
        PlistCodec::writeFile(agent, QVariantMap{{"Program", "/nonexistent"}}, false);
    }
    for (const QString name : {"Gone", "Cut/Name"}) {
        QDir().mkpath(path("outside/" + name));
        // The alias is encoded while its folder still exists. The folders are deleted after the
        // loop, which leaves both login items pointing at nothing, so the scan lists them as
        // broken.
        LoginItemStore::shared().appendEntry({{"Name", name}, {"Alias", AliasRecord::encode(path("outside/" + name))}});
    }
    QDir(path("outside")).removeRecursively();
    m_remover.refused = {path("Library/Caches/locked"), lockedAgent};

    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    // Two launch agents whose program does not exist, plus the two login items.
    ASSERT_EQ(engine.discData().value(7).size(), 4);
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    const CleanReport report = engine.clearDiskFile();

    // Category 0: the refused folder stays, marked with why; the other is gone.
    EXPECT_EQ(namesOf(engine, 0), QStringList{"locked"});
    EXPECT_TRUE(itemNamed(engine, 0, "locked")->canotRemove());
    EXPECT_EQ(itemNamed(engine, 0, "locked")->canotRemoveWhy(), "it could not be removed");
    // Category 7: the refused list and the login item that matches no entry stay.
    EXPECT_EQ(engine.discData().value(7).size(), 2);
    for (const ScaneOuputObjectPtr &item : engine.discData().value(7)) {
        EXPECT_TRUE(item->canotRemove());
        // For a login item, path() holds its name rather than a file path, so both kinds can be
        // told apart here by path alone.
        EXPECT_TRUE(item->path() == lockedAgent || item->path() == "Cut/Name") << item->path().toStdString();
        EXPECT_EQ(
            item->canotRemoveWhy(), item->path() == lockedAgent ? "it could not be removed" : "the login item changed since the scan");
    }
    EXPECT_FALSE(QFileInfo::exists(freeAgent));
    QStringList left;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        left << entry.name;
    EXPECT_EQ(left, QStringList{"Cut/Name"});

    QStringList refused = report.canotRemove();
    refused.sort();
    QStringList expected{"Cut/Name", path("Library/Caches/locked"), lockedAgent};
    expected.sort();
    EXPECT_EQ(refused, expected);
    // Removed: one cache folder, one launch agent, one login item (without size).
    EXPECT_EQ(report.removeCount(), 3);
    // The login item is counted here as well as in the three above, since it has no bytes to add
    // to the total.
    EXPECT_EQ(report.removeIssue(), 1);
    // The removed agent can no longer be measured. Both plists were written with the same content,
    // so the surviving one gives its size; the 20 is the free cache folder.
    EXPECT_EQ(report.removeSize(), 20 + QFileInfo(lockedAgent).size());
    ASSERT_EQ(lines.size(), 2);
    // Each category removed something and kept something, and one kept item is enough to make its
    // line failed.
    for (const CleanDataPtr &line : lines) {
        EXPECT_TRUE(line->finish());
        EXPECT_TRUE(line->failed());
    }
}

TEST_F(JunkCleanTest, ACleanWithNothingCheckedChangesNothing)
{
    file("Library/Caches/a", 10);
    file(".Trash/b", 10);
    KypCleanManager engine;
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 0); // no scan yet
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    engine.setAllCheck(false);
    engine.createCleanData();
    EXPECT_TRUE(engine.cleanData().isEmpty());
    Recorder recorder({"CleanModue"});
    const CleanReport report = engine.clearDiskFile();
    EXPECT_EQ(report.removeCount(), 0);
    EXPECT_EQ(report.removeSize(), 0);
    EXPECT_TRUE(report.canotRemove().isEmpty());
    EXPECT_TRUE(m_remover.asked().isEmpty());
    // Counts the listed items whether checked or not, so the two files are still there after
    // everything was unchecked.
    EXPECT_EQ(engine.totleIssueNoCheckAllModule(), 2);
    drainMainQueue();
    // Every category notifies even when it had nothing to remove, so a listener waiting for all of
    // them is not left hanging.
    EXPECT_EQ(recorder.objects("CleanModue").size(), engine.discData().size());
}

TEST_F(JunkCleanTest, AStopEndsEveryCategoryBeforeItsNextItem)
{
    for (int i = 0; i < 4; ++i) {
        file(QString("Library/Caches/c%1").arg(i), 10);
        file(QString("Library/Logs/l%1").arg(i), 10);
        file(QString(".Trash/t%1").arg(i), 10);
    }
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    // The stop comes from inside the first removal, after its path is recorded and before the file
    // is deleted. That file still goes, hence at least one removal. Threads of the other
    // categories already waiting at the remover's lock finish theirs too, hence at most three.
    m_remover.onFirst = [&engine] { engine.clearStop(); };
    const CleanReport report = engine.clearDiskFile();
    // Each category removes at most the item it was at when the stop came.
    EXPECT_GE(report.removeCount(), 1);
    EXPECT_LE(report.removeCount(), 3);
    EXPECT_EQ(report.removeCount(), m_remover.asked().size());
    EXPECT_EQ(engine.totleIssueNoCheckAllModule(), 12 - report.removeCount());
    // Every category kept checked items: none of their lines may show as
    // cleaned, and each tells what went and what stayed of its 40 bytes.
    qint64 wentByLines = 0;
    for (const CleanDataPtr &line : lines) {
        EXPECT_TRUE(line->finish());
        EXPECT_TRUE(line->failed()) << line->path().toStdString();
        // Each category began with four files of 10 bytes. With one removed its line reads 10 gone
        // and 30 left; with none removed, 0 and 40.
        EXPECT_EQ(line->size() + line->sizeLeft(), 40) << line->path().toStdString();
        EXPECT_EQ(line->sizeLeft(), engine.totleSizeNoCheck(line->obj().toInt())) << line->path().toStdString();
        wentByLines += line->size();
    }
    EXPECT_EQ(wentByLines, report.removeSize());

    // The next clean starts afresh.
    m_remover.onFirst = nullptr;
    // Runs without a new createCleanData: the items that stayed are still checked, and that is
    // what the clean goes by.
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 12 - report.removeCount());
    EXPECT_EQ(engine.totleIssueNoCheckAllModule(), 0);
}

TEST_F(JunkCleanTest, AStopReachesInsideALongFolderRemoval)
{
    // One cache folder of many files: the stop must not wait for all of them.
    for (int i = 0; i < 50; ++i)
        file(QString("Library/Caches/big/f%1").arg(i), 1);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    ASSERT_EQ(lines.size(), 1);
    // STOP comes once the folder's removal has begun.
    m_remover.onFirst = [&engine] { engine.clearStop(); };
    const CleanReport report = engine.clearDiskFile();
    // The hook runs before the base remover touches the folder, so the stop is already set when
    // the deletion begins and all 50 files stay. A folder counts as removed only when it is gone
    // as a whole.
    EXPECT_EQ(report.removeCount(), 0);
    EXPECT_EQ(report.removeSize(), 0);
    EXPECT_EQ(QDir(path("Library/Caches/big")).entryList(QDir::Files).size(), 50);
    // What stayed is still listed, and its line does not read as cleaned.
    const ScaneOuputObjectPtr big = itemNamed(engine, 0, "big");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->canotRemove());
    EXPECT_TRUE(lines.first()->finish());
    EXPECT_TRUE(lines.first()->failed());
    EXPECT_EQ(lines.first()->size(), 0);
    EXPECT_EQ(lines.first()->sizeLeft(), big->fileSize());
    EXPECT_GT(big->fileSize(), 0);
}

TEST_F(JunkCleanTest, AStopBeforeTheCleanStartsRemovesNothing)
{
    file("Library/Caches/a", 10);
    file("Library/Logs/b", 10);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    // The person stops while the clean's worker has not started yet.
    engine.clearStop();
    const CleanReport report = engine.clearDiskFile();
    EXPECT_EQ(report.removeCount(), 0);
    EXPECT_TRUE(m_remover.asked().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("Library/Caches/a")));
    for (const CleanDataPtr &line : lines) {
        EXPECT_TRUE(line->failed()) << line->path().toStdString();
        EXPECT_EQ(line->size(), 0) << line->path().toStdString();
        EXPECT_EQ(line->sizeLeft(), 10) << line->path().toStdString();
    }
    // The stop belonged to that clean.
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 2);
}

TEST_F(JunkCleanTest, TheTwoInstancesCleanTheirOwnStores)
{
    file("Library/Caches/a", 10);
    KypCleanManager engine;
    KypCleanManager silent(true);
    engine.initDiscPath();
    silent.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    ASSERT_TRUE(silent.scanDiskFile());
    engine.createCleanData();
    // This instance never made clean lines: the clean works from the checked items, and the lines
    // only show its progress.
    const CleanReport report = silent.clearDiskFile();
    EXPECT_EQ(report.removeCount(), 1);
    EXPECT_EQ(report.removeSize(), 10);
    EXPECT_TRUE(silent.discData().value(0).isEmpty());
    // Both instances listed the same file, and it is now gone from the disk. The first one still
    // lists it, because a clean updates only the lists of its own instance.
    EXPECT_EQ(engine.discData().value(0).size(), 1);
    EXPECT_FALSE(engine.cleanData().first()->finish());
}

TEST_F(JunkCleanTest, ScansAndCleansOfOneInstanceNeverOverlap)
{
    file("Library/Caches/a", 10);
    file(".Trash/t", 5);
    KypCleanManager engine;
    engine.initDiscPath();

    // A clean while a scan is still filing its lists would remove what nobody has seen yet.
    auto gate = std::make_shared<GateOperation>(20);
    // The gate keeps the scan open after the categories have filed their items. Waiting for
    // categories 0 and 2 to finish means the clean below is refused although there are items it
    // could take.
    gate->setDelegate(engine.scanDisk());
    engine.scanDisk()->addOperation(gate);
    QThread *scan = QThread::create([&] { engine.scanDiskFile(); });
    scan->start();
    ASSERT_TRUE(waitFor([&] { return gate->started.load() && engine.bScanFinsh(0) && engine.bScanFinsh(2); }));
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 0);
    EXPECT_TRUE(m_remover.asked().isEmpty());
    gate->released = true;
    scan->wait();
    delete scan;
    EXPECT_TRUE(QFileInfo::exists(path("Library/Caches/a")));

    // While a clean runs, a scan, a second clean and emptying the results are all refused.
    QSemaphore reached;
    QSemaphore proceed;
    // Holds the first removal, and with it the remover's lock, until the test releases proceed.
    // The clean therefore cannot end while the refused calls are tried, and asked() must not be
    // called before the release.
    m_remover.onFirst = [&] {
        reached.release();
        proceed.acquire();
    };
    engine.createCleanData();
    const QList<int> categories = engine.discData().keys();
    CleanReport first;
    QThread *clean = QThread::create([&] { first = engine.clearDiskFile(); });
    clean->start();
    ASSERT_TRUE(reached.tryAcquire(1, 5000));
    EXPECT_FALSE(engine.scanDiskFile());
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 0);
    engine.createEmptyData();
    EXPECT_EQ(engine.discData().keys(), categories);
    proceed.release();
    clean->wait();
    delete clean;
    // One cache file and one Trash file, 10 + 5 bytes. Reading the report is sound only after
    // wait(), since the worker thread writes it.
    EXPECT_EQ(first.removeCount(), 2);
    EXPECT_EQ(first.removeSize(), 15);
    EXPECT_EQ(m_remover.asked().size(), 2);
}

TEST_F(JunkCleanTest, ARefusedCleanEndsItsOwnLinesFailedAndLeavesTheRunningOnes)
{
    file("Library/Caches/a", 10);
    file(".Trash/t", 5);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    QSemaphore reached;
    QSemaphore proceed;
    m_remover.onFirst = [&] {
        reached.release();
        proceed.acquire();
    };
    engine.createCleanData();
    const CleanDataList running = engine.cleanData();
    QThread *clean = QThread::create([&] { engine.clearDiskFile(); });
    clean->start();
    ASSERT_TRUE(reached.tryAcquire(1, 5000));
    // Another screen (the one-click page) makes its lines and is refused: its
    // cleaning screen must still hear that every line ended.
    engine.createCleanData();
    // createCleanData has put new lines in the engine, while the copy in running keeps the earlier
    // objects alive. The refused clean must end the new ones and leave the others to the clean
    // that is still going on.
    const CleanDataList refused = engine.cleanData();
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(engine.clearDiskFile().removeCount(), 0);
    for (const CleanDataPtr &line : refused) {
        EXPECT_TRUE(line->finish());
        EXPECT_TRUE(line->failed());
    }
    for (const CleanDataPtr &line : running)
        EXPECT_FALSE(line->failed());
    proceed.release();
    clean->wait();
    delete clean;
    for (const CleanDataPtr &line : running) {
        EXPECT_TRUE(line->finish());
        EXPECT_FALSE(line->failed());
    }
}

TEST_F(JunkCleanTest, CleanLinesMadeWhileACleanEmptiesTheListsReadAWholeCopy)
{
    for (int round = 0; round < 12; ++round) {
        reset();
        for (int i = 0; i < 150; ++i)
            file(QStringLiteral("Library/Caches/c%1").arg(i), 1);
        KypCleanManager engine;
        engine.initDiscPath();
        ASSERT_TRUE(engine.scanDiskFile());
        engine.createCleanData();
        // Slow enough removals that the page's reads overlap them.
        m_remover.onEach = [] { QThread::usleep(40); };
        std::atomic<bool> done{false};
        QThread *clean = QThread::create([&] {
            engine.clearDiskFile();
            done = true;
        });
        clean->start();
        // The page reads the lists on its thread while the worker takes items out.
        int made = 0;
        while (!done.load()) {
            engine.createCleanData();
            for (const CleanDataPtr &line : engine.cleanData())
                EXPECT_EQ(line->cleanPaths().size(), line->size()) << round;
            ++made;
        }
        clean->wait();
        delete clean;
        EXPECT_GT(made, 0);
        EXPECT_TRUE(engine.discData().value(0).isEmpty()) << round;
        // Cleared only after the worker has been joined, because removeItem reads the hook without
        // a lock.
        m_remover.onEach = {};
    }
}

TEST_F(JunkCleanTest, ALaunchAgentThatWorksAgainByTheCleanStays)
{
    QDir().mkpath(path("Library/LaunchAgents"));
    const QString repaired = path("Library/LaunchAgents/com.a.repaired.plist");
    const QString gone = path("Library/LaunchAgents/com.a.gone.plist");
    // Neither program exists at scan time, so both agents are listed as broken. Only this one's
    // program is created before the clean.
    PlistCodec::writeFile(repaired, QVariantMap{{"Program", path("outside/tool")}}, false);
    PlistCodec::writeFile(gone, QVariantMap{{"Program", path("outside/missing")}}, false);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    ASSERT_EQ(engine.discData().value(7).size(), 2);

    // The program came back after the scan: the agent is no longer broken.
    file("outside/tool", 10);
    engine.createCleanData();
    const CleanReport report = engine.clearDiskFile();

    EXPECT_TRUE(QFileInfo::exists(repaired));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(report.removeCount(), 1);
    // The clean looks at the agent again instead of trusting the scan. One that works by then is
    // kept and reported like a refused item, with its own reason.
    EXPECT_EQ(report.canotRemove(), QStringList{repaired});
    ASSERT_EQ(engine.discData().value(7).size(), 1);
    EXPECT_TRUE(engine.discData().value(7).first()->canotRemove());
    EXPECT_EQ(engine.discData().value(7).first()->canotRemoveWhy(), "its program is back since the scan");
}

TEST_F(JunkCleanTest, AGroupIsNeverRemovedAsAWhole)
{
    file("Library/Caches/group/kept", 10);
    file("Library/Caches/group/chosen", 20);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    // The junk scan makes leaves only; a group here has its own flag set and one child left unchecked.
    ScaneOuputObjectPtr group = itemNamed(engine, 0, "group");
    ASSERT_TRUE(group);
    for (const char *name : {"kept", "chosen"}) {
        ScaneOuputObjectPtr child = ScaneOuputObject::create();
        child->setName(name);
        child->setPath(path(QString("Library/Caches/group/") + name));
        // Wrapped in QByteArray to compare the text; comparing the two char pointers would not do
        // that.
        child->setIsCheck(QByteArray(name) == "chosen");
        group->addSubObject(child);
    }
    // The group's own flag says checked while one child is not. A clean that went by this flag
    // would delete the folder, and the unchecked file with it.
    group->setIsCheck(true);
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    engine.clearDiskFile();

    EXPECT_TRUE(QFileInfo::exists(path("Library/Caches/group/kept")));
    ASSERT_EQ(lines.size(), 1);
    // What it leaves of the checked child shows as not cleaned.
    EXPECT_TRUE(lines.first()->failed());
}
