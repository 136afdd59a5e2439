/*
 * Checks how Function starts, waits for and stops the helper programs that free memory, and what
 * the built helpers do by themselves. The Function tests share one object, so a task left behind
 * would show up in the next test's localTask(). Calls that block until a helper ends mostly run
 * through Dispatch::async on another thread, while the test thread polls with waitUntil() and may
 * call stopClean(). HelperFolder supplies scripts under the helpers' names; some PurgeHelpers
 * tests run the real executables and name a control file for them through the environment.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "memory/Function.h"
#include "platform/AppPaths.h"
#include "platform/Dispatch.h"
#include "platform/LoginItemSwitch.h"
#include "public/CommonFunction.h"
#include "support/HelperFolder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// qWaitFor keeps handling events of the test thread while it polls, and returns as soon as the
// condition holds. The default of 5 s is well below the 30 s of a sleeper, so a wait for a stopped
// helper cannot pass just because the sleeper ran out.
bool waitUntil(const std::function<bool()> &condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
}

// The helpers are built into the folder of the main executable, so its path leads to them.
QString builtHelper(const QString &name)
{
    return QFileInfo(QStringLiteral(MORAVEL_EXECUTABLE)).absolutePath() + QLatin1Char('/') + name;
}

} // namespace

TEST(Function, StopCleanWithNothingStartedDoesNothing)
{
    Function &function = Function::shareMemoryFunction();
    EXPECT_EQ(&function, &Function::shareMemoryFunction());
    function.stopClean();
    EXPECT_FALSE(function.localTask().has_value());
}

// The full free blocks its caller, so it runs on another thread and the stop comes from this one.
// localTask() must be empty right after stopClean(), and again once the waiting call has returned,
// which shows that the waiter does not put the task back.
TEST(Function, StopCleanDuringTheFullFreeEndsTheHelperAndTheWait)
{
    HelperFolder helpers;
    const QString path = helpers.add("Purgewell", HelperFolder::sleeper());
    Function &function = Function::shareMemoryFunction();
    std::atomic<bool> returned{false};
    Dispatch::async([&] {
        function.clearMemory();
        returned = true;
    });
    // The task is known from before the start; its process id once it runs.
    ASSERT_TRUE(waitUntil([&] {
        const auto task = function.localTask();
        return task && task->running && task->processId > 0;
    }));
    EXPECT_EQ(function.localTask()->program, path);
    // The sleeper is still running, so clearMemory() must still be waiting.
    EXPECT_FALSE(returned);
    function.stopClean();
    EXPECT_FALSE(function.localTask().has_value());
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));
    EXPECT_FALSE(function.localTask().has_value());
}

TEST(Function, AStopWhileTheHelperStartsEndsIt)
{
    HelperFolder helpers;
    helpers.add("Purgewell", HelperFolder::sleeper());
    helpers.add("purgelite", HelperFolder::sleeper());
    Function &function = Function::shareMemoryFunction();
    // The stop lands after the helper runs and before the wait hears of it.
    Function::setStartedHookForTests([&] { function.stopClean(); });
    // Even rounds take the full free and odd rounds the light one, three of each. The repeats give
    // the two threads several chances to meet in a different order.
    for (int round = 0; round < 6; ++round) {
        std::atomic<bool> returned{false};
        // The round number is copied, so the other thread does not read the loop variable.
        Dispatch::async([&, round] {
            if (round % 2 == 0)
                function.clearMemory();
            else
                function.clearPurgelite({});
            returned = true;
        });
        // The sleeper would hold the wait for 30 s.
        ASSERT_TRUE(waitUntil([&] { return returned.load(); })) << round;
        EXPECT_FALSE(function.localTask().has_value()) << round;
    }
    // The hook refers to this test's variables and must not outlive them.
    Function::setStartedHookForTests({});
}

// Unlike the full free, the light one leaves its task in localTask() after the helper has ended,
// with running set to false. The block runs on the thread that made the call, and a helper that
// exits with 3 does not keep it from running.
TEST(Function, TheLightFreeKeepsItsFinishedTaskUntilStopClean)
{
    HelperFolder helpers;
    const QString path = helpers.add("purgelite", "exit 3");
    Function &function = Function::shareMemoryFunction();
    std::atomic<bool> called{false};
    // Plain handles are enough: both are written before the atomic store to called, and read after
    // that store has been seen.
    Qt::HANDLE blockThread = nullptr;
    Qt::HANDLE callerThread = nullptr;
    Dispatch::async([&] {
        callerThread = QThread::currentThreadId();
        function.clearPurgelite([&] {
            blockThread = QThread::currentThreadId();
            called = true;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return called.load(); }));
    EXPECT_EQ(blockThread, callerThread);
    ASSERT_TRUE(function.localTask().has_value());
    EXPECT_EQ(function.localTask()->program, path);
    EXPECT_FALSE(function.localTask()->running);
    function.stopClean();
    EXPECT_FALSE(function.localTask().has_value());
}

// The timer belongs to the thread that waits inside clearPurgelite(), so it can fire only if that
// wait handles events. A wait that simply blocked would hold the timer back until the sleeper
// ended, long after the 5 s limit of waitUntil().
TEST(Function, ATimerOfTheWaitingThreadFiresDuringTheWait)
{
    HelperFolder helpers;
    helpers.add("purgelite", HelperFolder::sleeper());
    Function &function = Function::shareMemoryFunction();
    std::atomic<bool> called{false};
    std::atomic<bool> timerFired{false};
    Dispatch::async([&] {
        // The popup's time limit: a timer on this thread that stops the free.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            timerFired = true;
            function.stopClean();
        });
        limit.start(300);
        // The block is due after a stop too, not just after a helper that ended by itself.
        function.clearPurgelite([&] { called = true; });
    });
    ASSERT_TRUE(waitUntil([&] { return called.load(); }));
    EXPECT_TRUE(timerFired);
    EXPECT_FALSE(function.localTask().has_value());
}

TEST(Function, AMissingHelperStillCallsTheBlockAndLogsOnce)
{
    // With no helper to start, both frees return at once, so this test may call them on its own
    // thread. It also means that a plain bool will do for the first block, which must have run
    // before the call returns.
    HelperFolder helpers; // empty
    Function &function = Function::shareMemoryFunction();
    testing::internal::CaptureStderr();
    bool called = false;
    function.clearPurgelite([&] { called = true; });
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(called);
    // The same position from the front and from the back means that the message does not occur
    // twice.
    EXPECT_EQ(log.find("Could not start the memory helper"), log.rfind("Could not start the memory helper"));
    EXPECT_NE(log.find("purgelite"), std::string::npos) << log;
    // Leaves localTask() empty, so that the check below speaks for the full free alone.
    function.stopClean();

    testing::internal::CaptureStderr();
    function.clearMemory();
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Purgewell"), std::string::npos) << log;
    EXPECT_FALSE(function.localTask().has_value());

    std::atomic<bool> asyncCalled{false};
    // The static overload returns before the work is done, hence the atomic flag and the wait; its
    // block must come even though nothing could be started.
    Function::clearMemory([&] { asyncCalled = true; });
    EXPECT_TRUE(waitUntil([&] { return asyncCalled.load(); }));
}

// The static overload runs its block on a thread other than the caller's and leaves no task in the
// shared object, so stopClean() has nothing to find there.
TEST(Function, TheAsynchronousLightFreeIsNotRemembered)
{
    HelperFolder helpers;
    helpers.add("purgelite", "exit 0");
    std::atomic<bool> called{false};
    Qt::HANDLE blockThread = nullptr;
    Function::clearMemory([&] {
        blockThread = QThread::currentThreadId();
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called.load(); }));
    EXPECT_NE(blockThread, QThread::currentThreadId());
    EXPECT_FALSE(Function::shareMemoryFunction().localTask().has_value());
}

TEST(Function, AProcessNamedPurgeliteMeansAFreeIsUnderWay)
{
    HelperFolder helpers;
    const QString path = helpers.add("purgelite", HelperFolder::sleeper());
    QProcess other; // another part of the system, or another program
    // Started without Function, so hasMemoryCleaning() has to notice the process itself and cannot
    // rely on localTask().
    other.start(path, {});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(waitUntil([] { return CommonFunction::hasMemoryCleaning(); }));
    // Ended here so that no process named purgelite is left for a later test to find.
    other.terminate();
    EXPECT_TRUE(other.waitForFinished(5000));
}

// Runs three helpers against three controls, nine runs in all. File permissions would not stop
// root, so the two controls that cannot be written are a path whose folder is missing and a path
// that is itself a folder; these fail for any user.
TEST(PurgeHelpers, DropTheCleanCacheOnlyThroughAControlTheyMayWrite)
{
    const QString control = TestEnvironment::root() + QStringLiteral("/drop_caches");
    const QString folder = TestEnvironment::root() + QStringLiteral("/a-folder");
    QDir().mkpath(folder);
    for (const QString &helper : {QStringLiteral("Purgewell"), QStringLiteral("purgelite"), QStringLiteral("Dovrelt")}) {
        ASSERT_TRUE(QFileInfo(builtHelper(helper)).isExecutable()) << helper.toStdString();
        const struct
        {
            QString path;
            bool written;
        } cases[] = {
            {control, true},
            {TestEnvironment::root() + QStringLiteral("/missing/drop_caches"), false},
            {folder, false},
        };
        for (const auto &c : cases) {
            // Reset before each run, since a "1" from an earlier run would look like a fresh
            // write.
            TestFiles::write(control, "0");
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Names the file to write instead of the kernel's own control, so the test leaves the
            // machine's caches alone.
            environment.insert(QStringLiteral("MORAVEL_DROP_CACHES_FILE"), c.path);
            process.setProcessEnvironment(environment);
            process.start(builtHelper(helper), {});
            ASSERT_TRUE(process.waitForFinished(10000)) << helper.toStdString();
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            // The status says whether caches were dropped or only dirty pages written.
            EXPECT_EQ(process.exitCode(), c.written ? Function::droppedCachesStatus : Function::syncedOnlyStatus)
                << helper.toStdString() << " " << c.path.toStdString();
            // In Linux, "1" drops the page cache and leaves dentries and inodes. When another path
            // was named, the control must still hold "0": the helper may not fall back to a
            // different file.
            EXPECT_EQ(TestFiles::read(control), c.written ? "1" : "0") << helper.toStdString() << " " << c.path.toStdString();
            // The helper must not create the missing folder to make its write succeed.
            EXPECT_FALSE(QFileInfo::exists(TestEnvironment::root() + QStringLiteral("/missing")));
        }
    }
}

// What the caller learns of a free: the real helpers under an ordinary user
// (a control they may not write) and stand-ins that fail or crash.
TEST(Function, TheOutcomeSaysWhetherTheHelperDroppedCaches)
{
    HelperFolder helpers;
    const QString control = TestEnvironment::root() + QStringLiteral("/drop_caches_control");
    TestFiles::write(control, "0");
    const QString unwritable = TestEnvironment::root() + QStringLiteral("/no-such-folder/drop_caches");
    const struct
    {
        const char *name;
        QString helper; // copied from the build, or a script body
        bool script;
        QString dropControl;
        Function::Outcome outcome;
    } cases[] = {
        {"real helper, writable control", builtHelper(QStringLiteral("Purgewell")), false, control, Function::Outcome::DroppedCaches},
        {"real helper, ordinary user", builtHelper(QStringLiteral("Purgewell")), false, unwritable, Function::Outcome::SyncedOnly},
        {"failing helper", QStringLiteral("exit 1"), true, control, Function::Outcome::Failed},
        {"crashing helper", QStringLiteral("kill -KILL $$"), true, control, Function::Outcome::Stopped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite, so the helper of the case before has to go first.
        QFile::remove(helpers.path() + QStringLiteral("/Purgewell"));
        if (c.script)
            helpers.add(QStringLiteral("Purgewell"), c.helper.toUtf8());
        else
            ASSERT_TRUE(QFile::copy(c.helper, helpers.path() + QStringLiteral("/Purgewell")));
        // Set in the test's own environment, which the helper inherits through Function; it is
        // unset after the loop so that later tests do not see it.
        qputenv("MORAVEL_DROP_CACHES_FILE", c.dropControl.toUtf8());
        // No case expects NotStarted, so a result that was never assigned cannot pass.
        Function::Outcome outcome = Function::Outcome::NotStarted;
        std::atomic<bool> returned{false};
        Dispatch::async([&] {
            outcome = Function::shareMemoryFunction().clearMemory();
            returned = true;
        });
        ASSERT_TRUE(waitUntil([&] { return returned.load(); }, 10000));
        EXPECT_EQ(int(outcome), int(c.outcome));
    }
    qunsetenv("MORAVEL_DROP_CACHES_FILE");
    QFile::remove(helpers.path() + QStringLiteral("/Purgewell"));
    // With the helper gone there is nothing to wait for, so the call needs no other thread.
    EXPECT_EQ(int(Function::shareMemoryFunction().clearMemory()), int(Function::Outcome::NotStarted));
}

// Checks that the process ends, not how: SIGTERM and the helper's normal end may come in either
// order, so an exit status would prove nothing.
TEST(PurgeHelpers, EndOnTerminate)
{
    // A helper must end when asked; ours end at once anyway, so a stopped one
    // and a finished one look alike to the waiting caller.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MORAVEL_DROP_CACHES_FILE"), TestEnvironment::root() + QStringLiteral("/none"));
    process.setProcessEnvironment(environment);
    process.start(builtHelper(QStringLiteral("Purgewell")), {});
    ASSERT_TRUE(process.waitForStarted());
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000));
}

TEST(PurgeHelpers, DovreltIsTheAutoFreeLoginItem)
{
    // Built beside moravel, where the login-item switch looks for it.
    AppPaths::setHelperDirectoryOverride(QFileInfo(QStringLiteral(MORAVEL_EXECUTABLE)).absolutePath());
    const QString helper = LoginItemSwitch::helperExecutable(LoginItemSwitch::DovreltIdentifier);
    EXPECT_EQ(helper, builtHelper(QStringLiteral("Dovrelt")));
    EXPECT_TRUE(LoginItemSwitch::setEnabled(LoginItemSwitch::DovreltIdentifier, true));
    EXPECT_TRUE(LoginItemSwitch::isEnabled(LoginItemSwitch::DovreltIdentifier));
    // Switched off again, so the test leaves no login item enabled.
    EXPECT_TRUE(LoginItemSwitch::setEnabled(LoginItemSwitch::DovreltIdentifier, false));
    AppPaths::setHelperDirectoryOverride(QString());
}

TEST(PurgeHelpers, DovreltWithoutPurgeliteEndsWithAnError)
{
    // A copy of Dovrelt alone in a folder: nothing to run.
    const QString folder = TestEnvironment::root() + QStringLiteral("/lonely");
    QDir().mkpath(folder);
    // The build folder also holds purgelite, so Dovrelt has to be copied away to be without it.
    ASSERT_TRUE(QFile::copy(builtHelper(QStringLiteral("Dovrelt")), folder + QStringLiteral("/Dovrelt")));
    QProcess process;
    process.start(folder + QStringLiteral("/Dovrelt"), {});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot start"));
}
