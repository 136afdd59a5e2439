#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/JunkFolderWalk.h"

using namespace JunkTestHome;

namespace {

class JunkParallelSumTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // A cache tree as applications leave them: nested folders, empty and
    // hidden files, links to files and folders inside and outside the tree,
    // hard links within one item and across two, and a pipe.
    static QStringList buildTree()
    {
        QStringList items;
        for (int app = 0; app < 6; ++app) {
            const QString base = QStringLiteral("Library/Caches/com.app%1").arg(app);
            items.append(path(base));
            for (int folder = 0; folder < 5; ++folder) {
                QString deep = QStringLiteral("%1/f%2").arg(base).arg(folder);
                for (int level = 0; level <= folder; ++level)
                    deep += QStringLiteral("/d%1").arg(level);
                for (int i = 0; i < 7; ++i)
                    file(QStringLiteral("%1/file%2").arg(deep).arg(i), (app * 131 + folder * 17 + i * 7) % 300);
                file(QStringLiteral("%1/empty").arg(deep));
                file(QStringLiteral("%1/.hidden").arg(deep), 11);
            }
        }
        file("outside/big", 50000);
        folder("outside/tree");
        file("outside/tree/inner", 7000);
        link(path("outside/big"), "Library/Caches/com.app0/f1/link-out");
        link(path("outside/tree"), "Library/Caches/com.app0/f2/folder-link");
        link(path("Library/Caches/com.app1/f0/d0/file1"), "Library/Caches/com.app1/link-in");
        link(path("Library/Caches/com.app2/f3"), "Library/Caches/com.app1/folder-link-in");
        link(path("nowhere"), "Library/Caches/com.app3/dangling");
        const QByteArray shared = QFile::encodeName(file("Library/Caches/com.app4/shared", 900));
        EXPECT_EQ(::link(shared.constData(), QFile::encodeName(path("Library/Caches/com.app4/f0/same")).constData()), 0);
        EXPECT_EQ(::link(shared.constData(), QFile::encodeName(path("Library/Caches/com.app5/other")).constData()), 0);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path("Library/Caches/com.app5/f4/pipe")).constData(), 0600), 0);
        // A top-level file and a top-level link are items of their own.
        file("Library/Caches/loose.bin", 444);
        link(path("outside/big"), "Library/Caches/loose-link");
        return items;
    }
};

TEST_F(JunkParallelSumTest, ParallelSumsEqualTheSerialOnes)
{
    const QStringList items = buildTree();
    QList<qint64> serial;
    for (const QString &item : items)
        serial.append(JunkFolderWalk::directorySize(item));
    EXPECT_EQ(JunkFolderWalk::directorySizes(items), serial);
    // The hard-linked file counts in both items, as the serial sum counts it.
    EXPECT_GE(serial.at(4), 900 * 2);
    EXPECT_GE(serial.at(5), 900);
    // Sums come in the order asked for.
    const QStringList reversed(items.rbegin(), items.rend());
    EXPECT_EQ(JunkFolderWalk::directorySizes(reversed), QList<qint64>(serial.rbegin(), serial.rend()));
    EXPECT_TRUE(JunkFolderWalk::directorySizes({}).isEmpty());
    EXPECT_EQ(JunkFolderWalk::directorySizes({path("Library/Caches/loose-link"), path("missing")}), (QList<qint64>{0, 0}));
    // A folder asked for twice, or inside another one asked for, has its whole sum each time.
    const QString inner = path("Library/Caches/com.app0/f1");
    EXPECT_EQ(JunkFolderWalk::directorySizes({items.at(0), items.at(0), inner}),
        (QList<qint64>{serial.at(0), serial.at(0), JunkFolderWalk::directorySize(inner)}));
}

TEST_F(JunkParallelSumTest, TheJunkScanHasTheSerialItemsAndSizes)
{
    const QStringList items = buildTree();
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    drainMainQueue();
    QMap<QString, qint64> found;
    for (const ScaneOuputObjectPtr &item : engine.discData().value(0))
        found.insert(item->path(), item->fileSize());
    QMap<QString, qint64> expected;
    for (const QString &item : items)
        expected.insert(item, JunkFolderWalk::directorySize(item));
    expected.insert(path("Library/Caches/loose.bin"), 444);
    expected.insert(path("Library/Caches/loose-link"), QFile::encodeName(path("outside/big")).size()); // the link's own size
    EXPECT_EQ(found, expected);
}

} // namespace
