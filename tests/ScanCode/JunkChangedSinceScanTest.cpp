/*
 * Takes the junk engine from scan to removal in a test home and checks what is reported against
 * what is left on disk. Each test sets the paths, scans, builds the clean data and only then
 * clears; two of them alter the disk between the scan and the clean data. The clean lines are
 * fetched before clearing, and their failed flags are read afterwards through the same pointers.
 */
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/FileName.h"
#include "support/ChangeSinceScan.h"
#include "support/TestFiles.h"

using namespace JunkTestHome;

namespace {

class JunkChangedSinceScanTest : public ::testing::TestWithParam<ChangeSinceScan::Kind>
{
protected:
    void SetUp() override { reset(); }
};

} // namespace

// Between the scan and Remove the listed cache changes: it stays, with
// whatever took its place, its line fails and only the other item counts.
TEST_P(JunkChangedSinceScanTest, AnItemThatChangedStaysAndOnlyWhatLeftCounts)
{
    const QString cache = file("Library/Caches/com.a", 50000);
    // This item is left alone, so the expected count of 1 and size of 700 come from it; had the
    // cache counted too, the size would be 50700.
    file(".Trash/thrown", 700);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    const ScaneOuputObjectPtr item = itemAt(engine, 0, cache);
    ASSERT_TRUE(item);

    // Made after the scan, so the engine still holds the old findings, and kept until the end to
    // answer untouched().
    const ChangeSinceScan change(GetParam(), cache, folder("outside"));
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    const CleanReport report = engine.clearDiskFile();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(report.removeCount(), 1);
    EXPECT_EQ(report.removeSize(), 700);
    EXPECT_EQ(report.canotRemove(), QStringList{cache});
    EXPECT_TRUE(item->canotRemove());
    // The same object, not an equal one, must still be listed after the removal.
    EXPECT_EQ(itemAt(engine, 0, cache), item);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0]->failed());
    EXPECT_FALSE(lines[1]->failed());
}

INSTANTIATE_TEST_SUITE_P(Changes, JunkChangedSinceScanTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the spaces
        // are replaced.
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });

// The remover refuses to pass a linked Caches folder; looking again through
// the link must not turn that refusal into a removal.
TEST(JunkCleanRefusal, ACachesFolderSwappedForALinkToAnEmptyFolderIsNoRemoval)
{
    // A plain TEST has no fixture whose SetUp would do this.
    reset();
    const QString cache = file("Library/Caches/com.a", 50000);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    ASSERT_TRUE(itemAt(engine, 0, cache));
    // The real folder moves aside with its content. Seen through the link, com.a is simply absent,
    // which must count as a failure and not as 50000 bytes removed.
    ASSERT_TRUE(QDir().rename(path("Library/Caches"), path("outside-caches")));
    folder("outside/empty");
    ASSERT_TRUE(QFile::link(path("outside/empty"), path("Library/Caches")));

    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    const CleanReport report = engine.clearDiskFile();
    // This deletes the link itself, not the folder it points to.
    QFile::remove(path("Library/Caches"));
    EXPECT_EQ(report.removeCount(), 0);
    EXPECT_EQ(report.removeSize(), 0);
    EXPECT_TRUE(itemAt(engine, 0, cache)->canotRemove());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0]->failed());
    EXPECT_TRUE(QFile::exists(path("outside-caches/com.a")));
    QDir(path("outside-caches")).removeRecursively();
}

// A cache whose name is not valid text is listed by its bytes and removed.
TEST(JunkCleanNames, ACacheWhoseNameIsNotTextIsListedAndRemoved)
{
    reset();
    // The byte 0xff never occurs in valid UTF-8, so the folder is made with system calls on raw
    // bytes instead of a QString path.
    const QByteArray raw = QFile::encodeName(folder("Library/Caches")) + "/caf\xff";
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    // If open fails it returns -1, and closing that fails too, so one assertion covers both calls.
    ASSERT_EQ(::close(::open((raw + "/data").constData(), O_CREAT | O_WRONLY, 0644)), 0);
    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    ASSERT_EQ(engine.discData().value(0).size(), 1);
    const ScaneOuputObjectPtr item = engine.discData().value(0).first();
    EXPECT_EQ(FileName::encode(item->path()), raw);
    // The path must lead back to the exact bytes, but the name for display may not contain this
    // lone surrogate.
    EXPECT_FALSE(item->name().contains(QChar(0xDCFF)));

    engine.createCleanData();
    const CleanReport report = engine.clearDiskFile();
    EXPECT_EQ(report.removeCount(), 1);
    EXPECT_FALSE(TestFiles::existsRaw(raw));
}
