#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Dispatch.h"
#include "platform/MetadataQuery.h"
#include "support/TestEnvironment.h"

// Fixture trees for the large and old files tests, under the temporary home.
namespace LargeOldFixture {

inline QString path(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

// Sets the modification time, without following a link.
inline void setModified(const QString &relative, const QDateTime &date)
{
    struct timespec times[2];
    times[0].tv_sec = date.toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times, AT_SYMLINK_NOFOLLOW), 0) << qPrintable(relative);
}

// A sparse file of that logical size, modified `age` seconds ago.
inline QString file(const QString &relative, qint64 size, qint64 age = 86400)
{
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(full).path()));
    QFile out(full);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(relative);
    EXPECT_TRUE(out.resize(size));
    out.close();
    setModified(relative, QDateTime::currentDateTime().addSecs(-age));
    return full;
}

inline QString folder(const QString &relative, qint64 age = 86400)
{
    EXPECT_TRUE(QDir().mkpath(path(relative)));
    setModified(relative, QDateTime::currentDateTime().addSecs(-age));
    return path(relative);
}

inline void link(const QString &target, const QString &relative)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(relative)).constData()), 0);
}

inline bool exists(const QString &full)
{
    struct stat st;
    return ::lstat(QFile::encodeName(full).constData(), &st) == 0;
}

// Scans walk the folders themselves: the metadata query refuses to start, so
// the records point at real files. MetadataQuery::setFactory(nullptr) undoes it.
inline void walkFoldersInScans()
{
    MetadataQuery::setFactory([] {
        class Refusing : public MetadataQuery
        {
        public:
            bool start() override { return false; }
        };
        return std::make_shared<Refusing>();
    });
}

// Runs the work on a global-queue worker while the main thread serves its
// event loop, and returns when the work has ended and the main queue is drained.
inline void runOnWorker(const std::function<void()> &work)
{
    QEventLoop loop;
    Dispatch::async([&loop, &work] {
        work();
        Dispatch::mainAsync([&loop] { loop.quit(); });
    });
    loop.exec();
    QCoreApplication::processEvents();
}

} // namespace LargeOldFixture
