/*
 * Runs an existing file through four removal callers, each wrapped as a function from a path to an
 * Answer, so one loop can hold them to the same expectations. A caller's first round removes
 * normally; its second installs a VanishingRemover as the FileRemover instance, so the file goes
 * without being the caller's own work. That instance is shared state, which is why the loop sets
 * it and puts it back around the call.
 */
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/FileRemover.h"
#include "platform/ScannedIdentity.h"
#include "startup/StartObject.h"
#include "startup/StartupFunction.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/VanishingRemover.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/LeftoverRemoval.h"
#include "uninstaller/SubAppFileObj.h"
#include "uninstaller/UninstallApp.h"

namespace {

struct Answer
{
    bool done = false; // the caller's answer: the item is off the disk
    bool counted = false; // the caller counts it as removed
};

// The identity is read from the path here, so the file has to be written before the row is built.
SubAppFileObjPtr fileRow(const QString &path, qint64 type)
{
    const SubAppFileObjPtr row = SubAppFileObj::create();
    row->setPath(path);
    row->setType(type);
    row->setSize(100);
    row->setIsCheck(true);
    row->setScanned(ScannedIdentity::of(path));
    return row;
}

struct Caller
{
    const char *name;
    std::function<Answer(const QString &path)> remove;
};

const Caller kCallers[] = {
    {"launch agent of the startup items",
        [](const QString &path) {
            const StartObjectPtr item = StartObject::create();
            item->setPath(path);
            item->setScanned(ScannedIdentity::of(path));
            Answer answer;
            bool wasGone = false;
            answer.done = StartupFunction::shareStartupFunction()->removeItem(item, &wasGone);
            // removeItem also answers true for an item that was already gone, so the count needs
            // wasGone to be false as well.
            answer.counted = answer.done && !wasGone;
            return answer;
        }},
    {"uninstaller leftover file",
        [](const QString &path) {
            Answer answer;
            answer.done = LeftoverRemoval::removeFileRow(fileRow(path, SubAppFileObj::File), AppItem::create(), true, &answer.counted);
            return answer;
        }},
    {"uninstaller launch agent",
        [](const QString &path) {
            Answer answer;
            answer.done = LeftoverRemoval::removeServer(fileRow(path, SubAppFileObj::LaunchAgent), QString(), &answer.counted);
            return answer;
        }},
    {"leftover of an app moved to the Trash",
        [](const QString &path) {
            const AppItemPtr record = AppItem::create();
            record->setFileDatas({fileRow(path, SubAppFileObj::File)});
            UninstallApp watcher;
            Answer answer;
            // fileRow gives the row a size of 100, so a total of 100 means this one row was
            // counted.
            answer.counted = watcher.removeAppItem({record}) == 100;
            answer.done = !record->fileDatas().first()->cannotRemoved();
            return answer;
        }},
};

} // namespace

// Each caller counts an item only when its own removal took it away: an item
// someone else took first is off the disk but not counted.
TEST(AlreadyGoneCount, CallersCountOnlyWhatTheyRemoved)
{
    ASSERT_TRUE(QDir().mkpath(TestEnvironment::home() + "/Library"));
    QTemporaryDir dir(TestEnvironment::home() + "/Library/LaunchAgents-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    for (const Caller &caller : kCallers) {
        for (const bool vanishing : {false, true}) {
            const QString path = dir.path() + "/com.vendor.agent.plist";
            // The previous round took this path away, so it is written anew in each of the eight
            // rounds.
            TestFiles::write(path, "<plist/>");
            VanishingRemover remover;
            if (vanishing)
                FileRemover::setInstance(&remover);
            const Answer answer = caller.remove(path);
            // Put back before the checks, because the instance points at a local that dies at the
            // end of this round.
            FileRemover::setInstance(nullptr);
            EXPECT_TRUE(answer.done) << caller.name << (vanishing ? " (taken first)" : "");
            EXPECT_EQ(answer.counted, !vanishing) << caller.name << (vanishing ? " (taken first)" : "");
            EXPECT_FALSE(QFile::exists(path)) << caller.name;
            // One call proves the vanishing round went through the installed remover; in the plain
            // round it is not installed and stays at 0.
            EXPECT_EQ(remover.calls, vanishing ? 1 : 0) << caller.name;
        }
    }
}
