/*
 * Starts the test binary again with fork and execve, filtered to one test, and polls it about
 * every 20 ms until it ends, runs out of time or holds too large a deleted file; the last two end
 * in SIGKILL. Polling reads the deleted files through /proc, while the peak memory comes from the
 * usage wait4 fills in on reaping the child. Its output goes to a log in a scratch folder, read
 * back after it has ended, because a pass also needs the test framework's own line.
 */
#include "support/ChildPeak.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

qint64 ChildPeak::largestDeletedFile(long pid)
{
    // Where temporary files go (SQLite looks in this order).
    QList<QByteArray> roots;
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        const QByteArray value = qgetenv(variable);
        // The closing slash makes the later prefix test match whole folder names: "/tmp/" does not
        // match "/tmpfiles/a".
        if (!value.isEmpty())
            roots << (value.endsWith('/') ? value : value + '/');
    }
    roots << "/var/tmp/"
          << "/usr/tmp/"
          << "/tmp/";
    qint64 largest = 0;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + name);
        char target[4096];
        // readlink adds no terminating zero, so the length marks the end. A descriptor closed
        // since the listing gives -1, which becomes an empty name and is skipped below.
        const ssize_t length = ::readlink(link.constData(), target, sizeof(target) - 1);
        const QByteArray file(target, length > 0 ? length : 0);
        if (!file.endsWith(" (deleted)")
            || std::none_of(roots.cbegin(), roots.cend(), [&file](const QByteArray &root) { return file.startsWith(root); }))
            continue;
        struct stat st
        {
        };
        // Following the /proc link reaches the open file itself, so its size can be read although
        // its name is gone.
        if (::stat(link.constData(), &st) == 0 && S_ISREG(st.st_mode))
            largest = std::max<qint64>(largest, st.st_size);
    }
    return largest;
}

ChildPeak ChildPeak::run(const QString &test, int timeoutMs, qint64 maxTempBytes)
{
    ChildPeak result;
    QTemporaryDir scratch;
    const QByteArray log = QFile::encodeName(scratch.path() + QStringLiteral("/child.log"));
    const QByteArray binary = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray filter = "--gtest_filter=" + test.toUtf8();
    // A sharded run's variables would leave the one named test out.
    QList<QByteArray> variables;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("GTEST_TOTAL_SHARDS=") && !variable.startsWith("GTEST_SHARD_INDEX="))
            variables << variable;
    }
    // These are pointers into the byte arrays of `variables`, which must stay unchanged until
    // execve; the list is built before the fork because allocating is not safe in the child.
    std::vector<char *> environment;
    for (QByteArray &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        char *const argv[] = {const_cast<char *>(binary.constData()), const_cast<char *>(filter.constData()),
            const_cast<char *>("--gtest_also_run_disabled_tests"), nullptr};
        ::execve(binary.constData(), argv, environment.data());
        ::_exit(127);
    }
    if (pid < 0)
        return result;
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    struct rusage usage
    {
    };
    pid_t ended = 0;
    while ((ended = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && timer.elapsed() < timeoutMs) {
        result.largestTempBytes = std::max(result.largestTempBytes, largestDeletedFile(pid));
        if (result.largestTempBytes > maxTempBytes)
            break;
        ::usleep(20 * 1000);
    }
    // Still 0 after a timeout or an oversized file. The second wait4 reaps the child and fills
    // `usage`, but leaves `ended` at 0, so the result says it did not end by itself and still
    // carries a peak.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
    }
    result.ended = ended == pid;
    result.passed = result.ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKilobytes = usage.ru_maxrss;
    QFile file(QFile::decodeName(log));
    if (file.open(QIODevice::ReadOnly))
        result.output = QString::fromLocal8Bit(file.readAll().right(6000));
    // A child that ran nothing passed nothing.
    if (!result.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        result.passed = false;
    return result;
}
