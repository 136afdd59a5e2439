#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "platform/FileName.h"
#include "platform/ScannedIdentity.h"
#include "public/RemovalRemainder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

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
    const auto sum = [](const QString &path) {
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files))
            bytes += file.size();
        return bytes;
    };

    // Measured whole: 700 of the 1000 bytes at scan went.
    RemovalRemainder::Measure measure = RemovalRemainder::measure(folder, scanned, 1000, sum);
    EXPECT_EQ(measure.went, 700);
    EXPECT_EQ(measure.left, 300);

    // Another program exchanges the two names while the sum runs, and back:
    // the sum was of the other folder, so nothing counts.
    const auto swapping = [&](const QString &path) {
        const auto exchange = [&] {
            return ::renameat2(
                AT_FDCWD, FileName::encode(folder).constData(), AT_FDCWD, FileName::encode(other).constData(), RENAME_EXCHANGE);
        };
        EXPECT_EQ(exchange(), 0);
        const qint64 bytes = sum(path);
        EXPECT_EQ(exchange(), 0);
        return bytes;
    };
    measure = RemovalRemainder::measure(folder, scanned, 1000, swapping);
    EXPECT_EQ(measure.went, 0);
    EXPECT_EQ(measure.left, 1000);

    // Another folder under its name, or a file scanned: nothing counts.
    for (const ScannedIdentity &identity : {ScannedIdentity::of(other), ScannedIdentity::of(folder + "/left.bin")}) {
        measure = RemovalRemainder::measure(folder, identity, 1000, sum);
        EXPECT_EQ(measure.went, 0);
        EXPECT_EQ(measure.left, 1000);
    }
}

} // namespace
