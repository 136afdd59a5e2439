#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFiles.h"
#include "alias-shredder/ShredderQuitRecord.h"
#include "platform/QuitSignal.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/ThrottledDisk.h"

// A disk that takes its writes slowly: what the shredder has written and
// the disk has not yet taken stays small, so a quit signal never waits on
// a long flush with overwritten files still under their names, and every
// file is gone or untouched when the quit goes on.

namespace {

QString slowDiskHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

bool slowDiskExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Counts what was written and not yet taken by the disk (settled or synced),
// and can hold every settle and sync, as a disk that does not move.
class HeldDiskAccess : public ShredderFileAccess
{
public:
    int openForWriting(int folder, const QByteArray &name, const QString &path) override
    {
        const int fd = ShredderFileAccess::openForWriting(folder, name, path);
        std::lock_guard<std::mutex> locker(lock);
        if (fd >= 0)
            paths[fd] = path;
        return fd;
    }
    bool writeAt(int fd, const char *data, qint64 length, qint64 offset) override
    {
        {
            std::lock_guard<std::mutex> locker(lock);
            unsettled[paths.value(fd)] += length;
            written[paths.value(fd)] += length;
            total += length;
            peak = std::max(peak, total);
        }
        return ShredderFileAccess::writeAt(fd, data, length, offset);
    }
    bool settle(int fd, qint64 offset, qint64 length) override
    {
        waitForDisk();
        const bool ok = ShredderFileAccess::settle(fd, offset, length);
        std::lock_guard<std::mutex> locker(lock);
        unsettled[paths.value(fd)] -= length;
        total -= length;
        return ok;
    }
    bool sync(int fd) override
    {
        waitForDisk();
        const bool ok = ShredderFileAccess::sync(fd);
        std::lock_guard<std::mutex> locker(lock);
        total -= unsettled.value(paths.value(fd));
        unsettled[paths.value(fd)] = 0;
        return ok;
    }
    HeldRemoval::Outcome remove(
        int folder, const QByteArray &name, const ScannedIdentity &expected, const QString &path, QString *why) override
    {
        {
            std::lock_guard<std::mutex> locker(lock);
            if (unsettled.value(path) != 0)
                removedUnsettled.append(path);
        }
        return ShredderFileAccess::remove(folder, name, expected, path, why);
    }

    void hold()
    {
        std::lock_guard<std::mutex> locker(lock);
        held = true;
    }
    void letGo()
    {
        {
            std::lock_guard<std::mutex> locker(lock);
            held = false;
        }
        moved.notify_all();
    }
    qint64 totalNow()
    {
        std::lock_guard<std::mutex> locker(lock);
        return total;
    }

    std::mutex lock;
    std::condition_variable moved;
    bool held = false;
    QHash<int, QString> paths;
    QHash<QString, qint64> unsettled;
    QHash<QString, qint64> written;
    qint64 total = 0;
    qint64 peak = 0;
    QStringList removedUnsettled;

private:
    void waitForDisk()
    {
        std::unique_lock<std::mutex> locker(lock);
        moved.wait(locker, [this] { return !held; });
    }
};

class ShredderSlowDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuitSignal::forgetForTests();
        engine().setStop(false);
        ShredderQuitRecord::take();
    }
    void TearDown() override
    {
        ShredderFileAccess::setInstance(nullptr);
        QuitSignal::forgetForTests();
        QCoreApplication::processEvents();
    }

    static ShredderFiles &engine() { return *ShredderFiles::shareShredder(); }

    static QStringList makeFiles(const QString &folder, int count, qint64 size)
    {
        QStringList files;
        for (int i = 0; i < count; ++i) {
            files.append(QString("%1/f%2").arg(folder).arg(i));
            TestFiles::write(files.last(), QByteArray(size, 'a'));
        }
        return files;
    }
};

} // namespace

// However many files are shredded at once, chosen or inside a folder, in
// one pass or two, what is written runs no further ahead of the disk than
// the shredder's bound, and no file goes before all its bytes are written out.
TEST_F(ShredderSlowDisk, WhatIsWrittenStaysWithinReachOfTheDisk)
{
    HeldDiskAccess access;
    ShredderFileAccess::setInstance(&access);
    QStringList chosen = makeFiles(slowDiskHome("Chosen"), 4, 3'000'000);
    const QStringList inside = makeFiles(slowDiskHome("Folder"), 3, 2'500'000);
    chosen.append(slowDiskHome("Folder"));

    engine().creatCleanData(chosen);
    const CleanResultPtr result = engine().shredderFiles(chosen);

    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_EQ(result->totleSize(), 4 * 3'000'000 + 3 * 2'500'000);
    for (const QString &file : chosen.mid(0, 4) + inside) {
        EXPECT_FALSE(slowDiskExists(file)) << file.toStdString();
        EXPECT_EQ(access.written.value(file), inside.contains(file) ? 2 * 2'500'000 : 3'000'000) << file.toStdString();
    }
    EXPECT_GT(access.peak, 0);
    EXPECT_LE(access.peak, ShredderFiles::kUnsettledBytes);
    EXPECT_EQ(access.total, 0);
    EXPECT_TRUE(access.removedUnsettled.isEmpty()) << access.removedUnsettled.join(", ").toStdString();
}

// A quit signal while the disk has taken nothing for a while: what the
// quit must still wait for is within the bound, no piece is written after
// it, and once the disk moves again every file begun is gone and every
// other is untouched; the record names each one that went.
TEST_F(ShredderSlowDisk, AQuitWhileTheDiskHoldsItsWritesLeavesEveryFileGoneOrUntouched)
{
    constexpr qint64 kSize = 5'000'000;
    HeldDiskAccess access;
    ShredderFileAccess::setInstance(&access);
    const QStringList files = makeFiles(slowDiskHome("Held"), 8, kSize);
    access.hold();

    engine().creatCleanData(files);
    CleanResultPtr result;
    std::thread job([&result, &files] { result = engine().shredderFiles(files); });
    // Until the writing waits for the disk (the old way wrote every file whole first).
    QElapsedTimer waited;
    waited.start();
    while (access.totalNow() < ShredderFiles::kUnsettledBytes && !waited.hasExpired(20000))
        QThread::msleep(5);
    const qint64 atQuit = access.totalNow();
    QHash<QString, qint64> writtenAtQuit;
    {
        std::lock_guard<std::mutex> locker(access.lock);
        writtenAtQuit = access.written;
    }
    QuitSignal::receiveForTests();
    access.letGo();
    job.join();

    EXPECT_LE(atQuit, ShredderFiles::kUnsettledBytes);
    EXPECT_EQ(access.written, writtenAtQuit) << "pieces were written after the quit";
    QList<ShredderQuitRecord::Item> went;
    for (const QString &file : files) {
        if (access.written.value(file) > 0) {
            EXPECT_FALSE(slowDiskExists(file)) << file.toStdString();
            went.append({file, true, 1});
        } else {
            EXPECT_EQ(TestFiles::read(file), QByteArray(kSize, 'a')) << file.toStdString();
        }
    }
    EXPECT_FALSE(went.isEmpty());
    EXPECT_LT(went.size(), files.size());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->fileCount(), went.size());
    EXPECT_EQ(result->cannotRemovePaths().size(), files.size() - went.size());
    EXPECT_TRUE(access.removedUnsettled.isEmpty()) << access.removedUnsettled.join(", ").toStdString();
    const std::optional<QList<ShredderQuitRecord::Item>> record = ShredderQuitRecord::take();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, went);
}

// The same on a real disk writing 4 MB a second: the quit comes 450 ms in,
// and when the quit's grace is over (or the job ended before it) every
// file is gone or has every byte it had; the record names each one gone.
TEST_F(ShredderSlowDisk, AQuitOnADiskWritingFourMegabytesASecondLeavesEveryFileGoneOrUntouched)
{
    constexpr int kFiles = 12;
    constexpr qint64 kSize = 6'000'000;
    ThrottledDisk disk(slowDiskHome("Slow"), 160);
    if (!disk.made())
        GTEST_SKIP() << "no slow disk can be made here: " << disk.why().toStdString();
    const QStringList files = makeFiles(slowDiskHome("Slow"), kFiles, kSize);
    disk.flush();
    if (!disk.throttle(4'000'000))
        GTEST_SKIP() << "the disk's writes cannot be throttled here";

    engine().creatCleanData(files);
    CleanResultPtr result;
    std::thread job([&result, &files] { result = engine().shredderFiles(files); });
    QThread::msleep(450);
    QuitSignal::receiveForTests();
    QElapsedTimer grace;
    grace.start();
    while (QuitSignal::actsUnderWay() > 0 && !grace.hasExpired(QuitSignal::kGraceMs))
        QThread::msleep(10);
    // Here Moravel ends, whatever still runs.
    QStringList overwritten;
    QStringList gone;
    for (const QString &file : files) {
        if (!slowDiskExists(file))
            gone.append(file);
        else if (TestFiles::read(file) != QByteArray(kSize, 'a'))
            overwritten.append(file);
    }
    job.join();
    disk.throttle(0);

    EXPECT_TRUE(overwritten.isEmpty()) << "overwritten under their names: " << overwritten.join(", ").toStdString();
    EXPECT_FALSE(gone.isEmpty());
    EXPECT_LT(gone.size(), kFiles) << "the quit came before the disk could take them all";
    ASSERT_NE(result, nullptr);
    QList<ShredderQuitRecord::Item> went;
    for (const QString &file : gone)
        went.append({file, true, 1});
    const std::optional<QList<ShredderQuitRecord::Item>> record = ShredderQuitRecord::take();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, went);
}
