/*
 * Puts awkward file system objects at a path and runs a reader against them under a deadline.
 * place() clears the path first, since mkfifo and symlink fail on an existing name. endsInTime()
 * keeps the calling thread's events turning meanwhile, so work that needs them can finish.
 */
#include "support/HostileFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostileFiles {

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Pipe:
        return "named pipe";
    case LinkToZero:
        return "link to /dev/zero";
    case Sparse4GiB:
        return "4 GiB sparse file";
    case Folder:
        return "folder";
    }
    return "?";
}

void clear(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    // lstat looks at a link itself, so a link to a folder is unlinked and its target left alone.
    if (::lstat(native.constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(native.constData());
}

void place(Kind kind, const QString &path)
{
    clear(path);
    QDir().mkpath(path.section('/', 0, -2));
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Pipe:
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0) << path.toStdString();
        break;
    case LinkToZero:
        ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0) << path.toStdString();
        break;
    case Sparse4GiB: {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << path.toStdString();
        // Sets the length without writing data; off_t(4) makes the product 64-bit where off_t is,
        // as it would overflow an int.
        ASSERT_EQ(::ftruncate(fd, off_t(4) * 1024 * 1024 * 1024), 0);
        ::close(fd);
        break;
    }
    case Folder:
        ASSERT_TRUE(QDir().mkpath(path + "/inside")) << path.toStdString();
        break;
    }
}

bool endsInTime(const std::function<void()> &work, const QStringList &pipes, int deadlineMs)
{
    QThread *thread = QThread::create(work);
    thread->start();
    QElapsedTimer clock;
    clock.start();
    while (!thread->isFinished() && clock.elapsed() < deadlineMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // Taken before the pipes are opened, so work that ends only through that help still counts as
    // late.
    const bool ended = thread->isFinished();
    if (!ended) {
        for (const QString &pipe : pipes) {
            // Without O_NONBLOCK this open would itself block on a pipe that nobody reads. Opening
            // and closing gives a stuck reader its end of file.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        thread->wait(deadlineMs);
    }
    // A thread still running is left alone, as destroying a running QThread aborts the program.
    if (thread->isFinished())
        delete thread;
    return ended;
}

} // namespace HostileFiles
