/*
 * Runs the shredder on real files under the test home and checks what it wrote, what it removed
 * and how it reports the items it left alone. The fixture installs a WriteRecorder as the
 * shredder's file access; the tests then call creatCleanData and shredderFiles on the same paths
 * and compare the recorder's list and the returned result with the disk. The order of those two
 * calls matters: the parameterized test alters a file between them, so that the choice and the
 * shred see different files.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFiles.h"
#include "platform/FileName.h"
#include "support/ChangeSinceScan.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString shredderChangedSinceChosenHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// Records the bytes of every path written to.
class WriteRecorder : public ShredderFileAccess
{
public:
    int openForWriting(int folder, const QByteArray &name, const QString &path) override
    {
        // The descriptor is known only once the base class has opened the file, so the path is
        // stored afterwards, and a failed open leaves no entry.
        const int fd = ShredderFileAccess::openForWriting(folder, name, path);
        QMutexLocker locker(&lock);
        // The system hands out closed descriptor numbers again; insert() then replaces the old
        // path, so a number stands for the file opened last.
        if (fd >= 0)
            opened.insert(fd, FileName::encode(path));
        return fd;
    }
    bool writeAt(int fd, const char *data, qint64 length, qint64 offset) override
    {
        {
            // The path is noted before the write, so a write that fails is listed too. The inner
            // block frees the lock before the disk work starts.
            QMutexLocker locker(&lock);
            written.append(opened.value(fd));
        }
        return ShredderFileAccess::writeAt(fd, data, length, offset);
    }
    QMutex lock;
    QHash<int, QByteArray> opened;
    QList<QByteArray> written;
};

class ShredderChangedSinceChosenTest : public ::testing::TestWithParam<ChangeSinceScan::Kind>
{
protected:
    void SetUp() override
    {
        // The parameterized test runs once for each kind of change on the same paths, so leftovers
        // of an earlier run have to go first.
        for (const char *name : {"Desktop", "spare"})
            QDir(shredderChangedSinceChosenHome(name)).removeRecursively();
        ShredderFileAccess::setInstance(&m_access);
    }
    // The recorder dies with the fixture while the engine is shared, so the pointer to it must not
    // outlive the test.
    void TearDown() override { ShredderFileAccess::setInstance(nullptr); }

    static ShredderFiles &engine() { return *ShredderFiles::shareShredder(); }

    WriteRecorder m_access;
};

// These tests take no parameter and GetParam() has no value in a TEST_F, so they get a suite of
// their own on the same set-up.
class ShredderReportTest : public ShredderChangedSinceChosenTest
{
};

} // namespace

// Between choosing and shredding a chosen file changes: nothing is written
// and nothing removed, the row fails with "changed", only the other counts.
TEST_P(ShredderChangedSinceChosenTest, AChosenFileThatChangedIsNeitherWrittenNorRemoved)
{
    const QString changed = shredderChangedSinceChosenHome("Desktop/sub/changed.txt");
    const QString plain = shredderChangedSinceChosenHome("Desktop/plain.txt");
    TestFiles::write(changed, "chosen bytes");
    TestFiles::write(plain, "plain bytes");
    engine().creatCleanData({changed, plain});

    const ChangeSinceScan change(GetParam(), changed, shredderChangedSinceChosenHome("spare"));
    const CleanResultPtr result = engine().shredderFiles({changed, plain});
    QCoreApplication::processEvents();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(m_access.written, QList<QByteArray>{FileName::encode(plain)});
    EXPECT_EQ(result->fileCount(), 1);
    // The 11 bytes of "plain bytes"; the changed file adds nothing.
    EXPECT_EQ(result->totleSize(), 11);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{changed});
    EXPECT_EQ(result->cannotRemoveReason(changed), ShredderFiles::reasonText(ShredderFiles::Reason::Changed));
    for (const CleanDataPtr &row : engine().cleanDatas())
        EXPECT_EQ(row->failed(), row->path() == changed) << qPrintable(row->path());
}

INSTANTIATE_TEST_SUITE_P(Changes, ShredderChangedSinceChosenTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, hence the
        // replaced spaces.
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });

// A file whose name is not valid text is overwritten before it goes, and so
// is its folder's other content; nothing is removed unshredded.
TEST_F(ShredderReportTest, AFileWhoseNameIsNotTextIsOverwrittenThenRemoved)
{
    const QString folder = shredderChangedSinceChosenHome("Desktop/secrets");
    TestFiles::write(folder + "/plain.txt", "plain");
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so the path is kept as raw bytes; a trip
    // through QString could lose them.
    const QByteArray raw = QFile::encodeName(folder) + "/\xff\xfe-secret.bin";
    TestFiles::writeRaw(raw, "secret");
    engine().creatCleanData({folder});
    const CleanResultPtr result = engine().shredderFiles({folder});

    EXPECT_TRUE(m_access.written.contains(raw));
    EXPECT_FALSE(TestFiles::existsRaw(raw));
    EXPECT_FALSE(TestFiles::existsRaw(QFile::encodeName(folder)));
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_EQ(result->fileCount(), 3); // two files and the folder
}

// A file with another name keeps its folder; both are reported with their
// reasons and only what was shredded counts, run after run.
TEST_F(ShredderReportTest, WhatStaysIsReportedWithItsReasonEveryRun)
{
    const QString folder = shredderChangedSinceChosenHome("Desktop/Folder");
    const QString linked = folder + "/linked";
    TestFiles::write(linked, "shared bytes");
    TestFiles::write(folder + "/other", "other");
    // A hard link gives the same bytes a second name, so overwriting one name would destroy the
    // content under the other.
    ASSERT_EQ(
        ::link(QFile::encodeName(linked).constData(), QFile::encodeName(shredderChangedSinceChosenHome("Desktop/second-name")).constData()),
        0);
    for (int run = 1; run <= 2; ++run) {
        engine().creatCleanData({folder});
        const CleanResultPtr result = engine().shredderFiles({folder});
        EXPECT_EQ(result->cannotRemovePaths(), (QStringList{linked, folder})) << run;
        EXPECT_EQ(result->cannotRemoveReason(linked), ShredderFiles::reasonText(ShredderFiles::Reason::OtherName)) << run;
        EXPECT_EQ(result->cannotRemoveReason(folder), ShredderFiles::reasonText(ShredderFiles::Reason::ContentsStayed)) << run;
        // The first run shreds "other", one file of 5 bytes. The second finds only the linked
        // file, so both totals are 0 while the reasons stay the same.
        EXPECT_EQ(result->fileCount(), run == 1 ? 1 : 0) << run;
        EXPECT_EQ(result->totleSize(), run == 1 ? 5 : 0) << run;
        EXPECT_TRUE(engine().cleanDatas().first()->failed()) << run;
    }
    EXPECT_EQ(TestFiles::read(shredderChangedSinceChosenHome("Desktop/second-name")), "shared bytes");
}
