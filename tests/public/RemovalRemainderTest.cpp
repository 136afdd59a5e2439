#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "platform/ScannedIdentity.h"
#include "public/RemovalRemainder.h"
#include "support/NameSwapper.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

qint64 filesIn(int folder)
{
    return JunkFolderWalk::regularBytesAt(folder);
}

// What a folder part removed measures again, when nothing, or something
// renamed under its name, gets in the way of the sum.
TEST(RemovalRemainderTest, CountsWhatWentOnlyOfTheScannedFolderItself)
{
    QTemporaryDir root(TestEnvironment::root() + "/remainder-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/Cache";
    const QString other = root.path() + "/Other";
    TestFiles::write(folder + "/left.bin", QByteArray(300, 'l'));
    TestFiles::write(other + "/small.bin", QByteArray(10, 'o'));
    const ScannedIdentity scanned = ScannedIdentity::of(folder);

    // Measured whole: 700 of the 1000 bytes at scan went.
    RemovalRemainder::Measure measure = RemovalRemainder::measure(folder, scanned, 1000, filesIn);
    EXPECT_EQ(measure.went, 700);
    EXPECT_EQ(measure.left, 300);

    // Another program exchanges the two names while the sum runs, and back:
    // the sum holds the folder itself, so it is still its own.
    const auto swapping = [&](int held) {
        const auto exchange = [&] {
            return ::renameat2(
                AT_FDCWD, FileName::encode(folder).constData(), AT_FDCWD, FileName::encode(other).constData(), RENAME_EXCHANGE);
        };
        EXPECT_EQ(exchange(), 0);
        const qint64 bytes = filesIn(held);
        EXPECT_EQ(exchange(), 0);
        return bytes;
    };
    measure = RemovalRemainder::measure(folder, scanned, 1000, swapping);
    EXPECT_EQ(measure.went, 700);
    EXPECT_EQ(measure.left, 300);

    // Another folder under its name, a link in its place, or a file scanned: nothing counts.
    for (const ScannedIdentity &identity : {ScannedIdentity::of(other), ScannedIdentity::of(folder + "/left.bin")}) {
        measure = RemovalRemainder::measure(folder, identity, 1000, filesIn);
        EXPECT_EQ(measure.went, 0);
        EXPECT_EQ(measure.left, 1000);
    }
    ASSERT_EQ(::rename(FileName::encode(folder).constData(), FileName::encode(folder + "-real").constData()), 0);
    ASSERT_TRUE(QFile::link(folder + "-real", folder));
    measure = RemovalRemainder::measure(folder, scanned, 1000, filesIn);
    EXPECT_EQ(measure.went, 0);
    EXPECT_EQ(measure.left, 1000);
}

// The folder's parent exchanged with another parent, again and again, while
// the part-removed folder is measured: the other parent holds a folder of
// the same name with far more in it. Every measure is the folder's own
// bytes or, when the name led elsewhere, the size at scan: never the other's.
TEST(RemovalRemainderTest, AParentExchangedDuringTheSumNeverLendsAnotherFoldersBytes)
{
    QTemporaryDir root(TestEnvironment::root() + "/remainder-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString mine = root.path() + "/Library";
    const QString theirs = root.path() + "/Elsewhere";
    // Folders inside, so the sum opens several and a walk by path could cross over.
    for (int i = 0; i < 4; ++i) {
        TestFiles::write(mine + QStringLiteral("/Caches/d%1/e/left.bin").arg(i), QByteArray(75, 'l'));
        TestFiles::write(theirs + QStringLiteral("/Caches/d%1/e/big.bin").arg(i), QByteArray(50000, 'b'));
    }
    const QString folder = mine + "/Caches";
    const ScannedIdentity scanned = ScannedIdentity::of(folder);
    const qint64 atScan = 1000;
    int own = 0;
    NameSwapper swapper(mine, theirs);
    for (int round = 0; round < 2000; ++round) {
        const RemovalRemainder::Measure measure = RemovalRemainder::measure(folder, scanned, atScan, filesIn);
        ASSERT_TRUE(measure.left == 300 || measure.left == atScan) << "round " << round << ": " << measure.left;
        EXPECT_EQ(measure.went, atScan - measure.left);
        own += measure.left == 300 ? 1 : 0;
    }
    swapper.stop();
    // The swaps left room for the folder to be found now and then.
    EXPECT_GT(own, 0);
}

} // namespace
