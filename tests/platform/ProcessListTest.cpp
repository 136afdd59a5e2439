/*
 * Checks the process list first against the running system, where the test must find itself with
 * its name, path and uid, then against a made-up folder laid out like /proc, where the numbered
 * entries draw their names from different files. The folder to read is a setting shared by the
 * whole program, so a test that changes it has to put it back.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ProcessList.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// Works from a destructor so that the root is also reset when a failed ASSERT leaves the test
// early.
struct ProcRootGuard
{
    ~ProcRootGuard() { ProcessList::setProcRoot(QString()); }
};

} // namespace

TEST(ProcessList, SeesItsOwnProcessUnderItsFullName)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Linux keeps at most 15 bytes of a name in comm, so only a longer one proves that the rest
    // came from elsewhere.
    ASSERT_GT(self.size(), 15) << "the test wants a name the kernel cuts short";
    bool found = false;
    for (const RunningProcess &process : ProcessList::processes()) {
        if (process.pid == getpid()) {
            found = true;
            EXPECT_EQ(process.name, self);
            EXPECT_EQ(process.executablePath, QCoreApplication::applicationFilePath());
            EXPECT_EQ(process.uid, getuid());
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(ProcessList::isRunning(self));
    EXPECT_FALSE(ProcessList::isRunning("Purgewell-not-running"));
}

TEST(ProcessList, ReadsNamesFromAProcLikeFolder)
{
    ProcRootGuard guard;
    QTemporaryDir root(TestEnvironment::root() + "/proc-XXXXXX");
    // A short name, a cut-off name completed from the executable, one from the
    // command line, a process without an executable and entries that are no processes.
    TestFiles::write(root.path() + "/12/comm", "Purgewell\n");
    TestFiles::write(root.path() + "/13/comm", "averyveryverylo\n");
    ASSERT_TRUE(QFile::link("/opt/x/averyveryverylongname", root.path() + "/13/exe"));
    TestFiles::write(root.path() + "/14/comm", "anotherlongname\n");
    // The size is given because the text holds NULs and would otherwise end at the first: 29 bytes
    // of path, a NUL, 6 of flag, a NUL and the literal's own terminator make 38.
    TestFiles::write(root.path() + "/14/cmdline", QByteArray("/usr/bin/anotherlongnamedtool\0--flag\0", 38));
    TestFiles::write(root.path() + "/15/comm", "kworker/0:1\n");
    TestFiles::write(root.path() + "/15/status", "Name:\tkworker\nUid:\t1000\t1000\t1000\t1000\n");
    TestFiles::write(root.path() + "/self/comm", "not a pid\n");
    TestFiles::write(root.path() + "/16/status", "a process that ended while we looked\n");
    ProcessList::setProcRoot(root.path());

    QStringList names = ProcessList::names();
    names.sort();
    EXPECT_EQ(names, (QStringList{"Purgewell", "anotherlongnamedtool", "averyveryverylongname", "kworker/0:1"}));
    for (const RunningProcess &process : ProcessList::processes()) {
        if (process.pid == 15) {
            EXPECT_EQ(process.uid, 1000u);
        }
        if (process.pid == 13) {
            EXPECT_EQ(process.executablePath, "/opt/x/averyveryverylongname");
        }
    }

    ProcessList::setProcRoot(root.path() + "/missing");
    EXPECT_TRUE(ProcessList::names().isEmpty());
}
