/*
 * Runs the duplicate, photo, large and old file, virus and shredder tools on files whose names are
 * not valid UTF-8. Names are built as bytes under the test home and turned into QString paths by
 * FileName, while contents are read back with plain system calls, so a mistake in the tools' own
 * path handling shows up. Some engines and the MetadataQuery factory are shared by the process, so
 * the cases set them up before use. The last two tests swap a listed file for a named pipe and run
 * the scan against a time limit.
 */
#include <QCoreApplication>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "alias-shredder/ShredderFiles.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateGrouping.h"
#include "duplicates/DuplicateWalk.h"
#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "photos/CustomerImage.h"
#include "photos/PhotoFixture.h"
#include "platform/FileName.h"
#include "security/VirtualScan.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/VirusTestRecord.h"

// Names that are not valid UTF-8 beside the names their lossy text form
// gives (the byte 0xE9 shown as U+FFFD, bytes EF BF BD): every tool must
// read, find and remove the file the bytes name, never its look-alike.
namespace {

// 0xE9 opens a three-byte UTF-8 sequence. In the names below it is followed by a dot or a digit,
// which cannot continue one, so the name does not decode as UTF-8.
const QByteArray kRaw("\xe9");
const QByteArray kLookAlike("\xef\xbf\xbd");

QByteArray homeBytes()
{
    return FileName::encode(TestEnvironment::home());
}

// The path of `relative` (bytes) under the home, as the walks carry it.
QString pathOf(const QByteArray &relative)
{
    // Tests compare this text with the paths the engines report, so it has to go through the same
    // FileName coding as theirs.
    return FileName::decode(homeBytes() + '/' + relative);
}

void put(const QByteArray &relative, const QByteArray &content)
{
    TestFiles::writeRaw(homeBytes() + '/' + relative, content);
}

// Read with the bytes as they are, past every helper under test.
QByteArray contentOf(const QByteArray &relative)
{
    const int fd = ::open((homeBytes() + '/' + relative).constData(), O_RDONLY | O_CLOEXEC);
    // A missing file gives a marker text and not an empty array, so it cannot be mistaken for an
    // empty file in a comparison.
    if (fd < 0)
        return QByteArrayLiteral("<missing>");
    QByteArray bytes;
    char chunk[65536];
    // A file larger than the buffer takes several rounds: 80000 bytes need at least two, 65536 and
    // then 14464. The count is signed so that an error, -1, ends the loop just as end of file
    // does.
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, n);
    ::close(fd);
    return bytes;
}

bool exists(const QByteArray &relative)
{
    return TestFiles::existsRaw(homeBytes() + '/' + relative);
}

// Encoding one image at two qualities gives files with different bytes but the same picture, which
// the similar-photo case relies on.
QByteArray jpeg(const cv::Mat &image, int quality = 95)
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(".jpg", image, bytes, {cv::IMWRITE_JPEG_QUALITY, quality}));
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Expected names take the same decoding as the engines' paths, so both sides of a comparison are
// in one text form.
QStringList namesOf(const QList<QByteArray> &names)
{
    QStringList out;
    for (const QByteArray &name : names)
        out << FileName::decode(name);
    return out;
}

// Each group's copies as names (the last component).
QList<QStringList> duplicateGroups(const FileArrayList &groups)
{
    QList<QStringList> out;
    for (const FileArrayPtr &group : groups) {
        QStringList names;
        for (qsizetype i = 0; i < group->count(); ++i)
            names << group->objectAtIndex(i)->path().section(QLatin1Char('/'), -1);
        // The order within a group is not under test, so it is fixed here for the comparison.
        names.sort();
        out << names;
    }
    return out;
}

void photoScan(const QList<QByteArray> &files, const QByteArray &folder, int mode)
{
    QList<MetadataQuery::Item> items;
    for (const QByteArray &file : files)
        items.append(MetadataQuery::Item(pathOf(file), contentOf(file).size(), QDateTime::currentDateTime()));
    // The list is captured by value, so the factory can build a query whenever the scan asks for
    // one. It is shared by the process, so it is taken out again after the scan.
    MetadataQuery::setFactory([items] { return std::make_shared<PhotoFixture::FakeQuery>(items); });
    ASSERT_TRUE(PhotoFixture::scan({pathOf(folder)}, mode));
    MetadataQuery::setFactory(nullptr);
}

QList<QStringList> sortedPhotoGroups()
{
    QList<QStringList> groups = PhotoFixture::groupNames();
    for (QStringList &group : groups)
        group.sort();
    return groups;
}

// A sparse file of `size` bytes, last changed `days` ago.
void putSparse(const QByteArray &relative, qint64 size, int days)
{
    put(relative, QByteArray());
    const QByteArray full = homeBytes() + '/' + relative;
    // Extending an empty file sets its length without writing data, so files of several megabytes
    // cost next to no disk space.
    ASSERT_EQ(::truncate(full.constData(), off_t(size)), 0);
    struct timespec times[2];
    times[0].tv_sec = QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    // utimensat takes the access time first and the modification time second; both get the same
    // moment, so the file is equally old by either.
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, full.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Searches the shared scan's results from age to size bucket to file. A null result means the scan
// did not list the path, and the tests use it to check for absence as well as presence.
CustomFileInfoPtr oldRecord(const QString &path)
{
    for (const OldTypePtr &age : OldFileScan::shareOldFileScan()->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                if (file->path() == path)
                    return file;
            }
        }
    }
    return nullptr;
}

// One tool's run on its own folders. Each case uses different folder names, so files left by one
// are not picked up by the next.
struct Case
{
    const char *tool;
    std::function<void()> run;
};

} // namespace

TEST(ByteNamedFiles, EachToolReadsFindsAndRemovesTheFileItsBytesName)
{
    // The first two have the same size, so a file holding one can be told from a file holding the
    // other only by its contents.
    const QByteArray a(80000, 'A');
    const QByteArray b(80000, 'B');
    const QByteArray c(90000, 'C');
    const Case cases[] = {
        {"duplicates: the unique file stays, the real pairs go",
            [&] {
                // The two readable names hold the same bytes and the raw name holds others. If the
                // raw file were opened by its lossy name, it would read as the look-alike and join
                // the group as a third copy.
                put("Docs/notes.dat", b);
                put("Docs/notes" + kLookAlike + ".dat", b);
                put("Docs/notes" + kRaw + ".dat", a);
                put("Pair/p" + kRaw + "1.dat", c);
                put("Pair/p" + kRaw + "2.dat", c);
                DuplicateFile engine;
                engine.askScan();
                engine.listDupFile_new({pathOf("Docs"), pathOf("Pair")});
                const FileArrayList groups = engine.data();
                QList<QStringList> found = duplicateGroups(groups);
                // The order of the groups is not fixed either, so they are sorted to match the
                // expected list.
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found,
                    (QList<QStringList>{
                        namesOf({"notes.dat", "notes" + kLookAlike + ".dat"}), namesOf({"p" + kRaw + "1.dat", "p" + kRaw + "2.dat"})}));
                // Every copy but the first of each group checked and removed.
                for (const FileArrayPtr &group : groups) {
                    // Starts at 1, which leaves the first copy of each group unchecked and
                    // therefore kept.
                    for (qsizetype i = 1; i < group->count(); ++i)
                        group->objectAtIndex(i)->setIsCheck(true);
                }
                engine.createCleanData();
                engine.clear();
                EXPECT_EQ(contentOf("Docs/notes" + kRaw + ".dat"), a);
                // Which copy comes first in its group is left open, so the check counts the
                // survivors: exactly one of the two.
                EXPECT_EQ(int(exists("Docs/notes.dat")) + int(exists("Docs/notes" + kLookAlike + ".dat")), 1);
                EXPECT_EQ(int(exists("Pair/p" + kRaw + "1.dat")) + int(exists("Pair/p" + kRaw + "2.dat")), 1);
            }},
        {"similar photos: byte-named look-alikes of one scene group",
            [&] {
                const cv::Mat scene = PhotoFixture::scene(320, 240, 1);
                // The raw names hold one scene at quality 95 and 70, while the look-alikes hold
                // unrelated pictures. Reading through the lossy name would compare those and find
                // no group.
                put("S/x" + kRaw + ".jpg", jpeg(scene, 95));
                put("S/y" + kRaw + ".jpg", jpeg(scene, 70));
                put("S/x" + kLookAlike + ".jpg", jpeg(PhotoFixture::flat(320, 240, 30)));
                put("S/y" + kLookAlike + ".jpg", jpeg(PhotoFixture::gradient(320, 240)));
                photoScan({"S/x" + kRaw + ".jpg", "S/y" + kRaw + ".jpg"}, "S", 0);
                EXPECT_EQ(sortedPhotoGroups(), (QList<QStringList>{namesOf({"x" + kRaw + ".jpg", "y" + kRaw + ".jpg"})}));
            }},
        {"similar photos, exact copies: a byte-named pair is found",
            [&] {
                // Both raw names get identical bytes and their look-alikes two different pictures,
                // so a pair can come only from reading the right files.
                const QByteArray copy = jpeg(PhotoFixture::noise(64, 48, 9));
                put("E/a" + kRaw + ".jpg", copy);
                put("E/b" + kRaw + ".jpg", copy);
                put("E/a" + kLookAlike + ".jpg", jpeg(PhotoFixture::gradient(64, 48)));
                put("E/b" + kLookAlike + ".jpg", jpeg(PhotoFixture::flat(64, 48, 90)));
                photoScan({"E/a" + kRaw + ".jpg", "E/b" + kRaw + ".jpg"}, "E", 1);
                EXPECT_EQ(sortedPhotoGroups(), (QList<QStringList>{namesOf({"a" + kRaw + ".jpg", "b" + kRaw + ".jpg"})}));
            }},
        {"photo move",
            [&] {
                put("M/m" + kRaw + ".jpg", a);
                put("M/m" + kLookAlike + ".jpg", b);
                // Puts a file in the target folder so that the folder exists before the move.
                put("Dest/keep", "x");
                const CustomerImagePtr photo = CustomerImage::create(pathOf("M/m" + kRaw + ".jpg"));
                QString why;
                EXPECT_TRUE(photo->move(pathOf("Dest"), &why)) << why.toStdString();
                EXPECT_EQ(contentOf("Dest/m" + kRaw + ".jpg"), a);
                EXPECT_FALSE(exists("M/m" + kRaw + ".jpg"));
                EXPECT_EQ(contentOf("M/m" + kLookAlike + ".jpg"), b);
                // After a move the object itself follows the file, so later operations on it use
                // the new path.
                EXPECT_EQ(photo->path(), pathOf("Dest/m" + kRaw + ".jpg"));
            }},
        {"photo rename",
            [&] {
                put("R/m" + kRaw + ".jpg", a);
                put("R/m" + kLookAlike + ".jpg", b);
                const CustomerImagePtr photo = CustomerImage::create(pathOf("R/m" + kRaw + ".jpg"));
                EXPECT_TRUE(photo->rename(QStringLiteral("renamed")));
                // The new name is given without an extension and the old one is kept: "renamed"
                // becomes renamed.jpg.
                EXPECT_EQ(contentOf("R/renamed.jpg"), a);
                EXPECT_FALSE(exists("R/m" + kRaw + ".jpg"));
                EXPECT_EQ(contentOf("R/m" + kLookAlike + ".jpg"), b);
            }},
        {"photo copy",
            [&] {
                put("C/m" + kRaw + ".jpg", a);
                put("C/m" + kLookAlike + ".jpg", b);
                put("CopyTo/keep", "x");
                const CustomerImagePtr photo = CustomerImage::create(pathOf("C/m" + kRaw + ".jpg"));
                QString copied;
                EXPECT_TRUE(photo->copy(pathOf("CopyTo"), nullptr, &copied));
                // The last argument receives the full path of the copy, with the raw byte still in
                // its name.
                EXPECT_EQ(copied, pathOf("CopyTo/m" + kRaw + ".jpg"));
                EXPECT_EQ(contentOf("CopyTo/m" + kRaw + ".jpg"), a);
                EXPECT_EQ(contentOf("C/m" + kRaw + ".jpg"), a);
                // A copy written under the lossy name would turn up here.
                EXPECT_FALSE(exists("CopyTo/m" + kLookAlike + ".jpg"));
            }},
        {"large and old files",
            [&] {
                // The sizes tell the twins apart. Looking up the big file by its lossy name would
                // give 7000000 instead of 6000000, and the small one, 1000 bytes, would be listed
                // with the 8000000 of its look-alike.
                putSparse("Old/big" + kRaw + ".bin", 6000000, 40);
                putSparse("Old/big" + kLookAlike + ".bin", 7000000, 40);
                putSparse("Old/small" + kRaw + ".bin", 1000, 40);
                putSparse("Old/small" + kLookAlike + ".bin", 8000000, 40);
                // The folder walk, not the query.
                MetadataQuery::setFactory([] { return std::make_shared<PhotoFixture::FakeQuery>(QList<MetadataQuery::Item>(), false); });
                OldFileScan *engine = OldFileScan::shareOldFileScan();
                // The engine is a shared instance, so a scan is asked for before the worker starts
                // it.
                engine->askScan();
                LargeOldFixture::runOnWorker([&] { engine->scanOldFile_New({pathOf("Old")}); });
                MetadataQuery::setFactory(nullptr);
                const CustomFileInfoPtr big = oldRecord(pathOf("Old/big" + kRaw + ".bin"));
                ASSERT_TRUE(big);
                EXPECT_EQ(big->size(), 6000000);
                EXPECT_EQ(oldRecord(pathOf("Old/small" + kRaw + ".bin")), nullptr);
                ASSERT_TRUE(oldRecord(pathOf("Old/small" + kLookAlike + ".bin")));
                // The one checked record is the raw-named file, so its large look-alike has to
                // survive the clean.
                big->setIsCheck(true);
                engine->createCleanData();
                LargeOldFixture::runOnWorker([&] { engine->clean(); });
                EXPECT_FALSE(exists("Old/big" + kRaw + ".bin"));
                EXPECT_TRUE(exists("Old/big" + kLookAlike + ".bin"));
            }},
        {"virus",
            [&] {
                const QString record = pathOf("CV.data");
                // The signature text QRST opens the raw-named file, and the look-alike does not
                // contain it.
                VirusTestRecord::write(record, {{"Trojan.First", "QRST", 0}}, {});
                VirtualScan scan;
                scan.setSignaturePath(record);
                // The signature path has to be set first, since this is the step that loads the
                // record.
                scan.loadVir();
                put("V/v" + kRaw + ".com", "QRSTzz");
                put("V/v" + kLookAlike + ".com", "nothing to see here");
                // The second argument is the file's length: "QRSTzz" is 6 bytes and the
                // look-alike's text is 19.
                EXPECT_EQ(scan.getVirusFromFilePath(pathOf("V/v" + kRaw + ".com"), 6), "Trojan.First");
                EXPECT_EQ(scan.getVirusFromFilePath(pathOf("V/v" + kLookAlike + ".com"), 19), "");
            }},
        {"shredder",
            [&] {
                put("Sh/s" + kRaw + ".txt", a);
                put("Sh/s" + kLookAlike + ".txt", b);
                ShredderFiles &shredder = *ShredderFiles::shareShredder();
                const QStringList chosen{pathOf("Sh/s" + kRaw + ".txt")};
                // The shredder is shared, so its stop flag is cleared in case an earlier use left
                // it set.
                shredder.setStop(false);
                shredder.creatCleanData(chosen);
                shredder.shredderFiles(chosen);
                // Handles events waiting on this thread before the files are checked.
                QCoreApplication::processEvents();
                EXPECT_FALSE(exists("Sh/s" + kRaw + ".txt"));
                EXPECT_EQ(contentOf("Sh/s" + kLookAlike + ".txt"), b);
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        c.run();
    }
}

// A file the walk took that is a named pipe by the time it is compared: the
// scan ends, the pipe is named in the log, and the real pair is still found.
TEST(ByteNamedFiles, AListedFileSwappedForAPipeIsSkippedNotWaitedOn)
{
    const QByteArray content(80000, 'P');
    put("Swap/one.bin", content);
    put("Swap/two.bin", content);
    put("Swap/three.bin", content);
    const QString swapped = pathOf("Swap/two.bin");

    DuplicateFile engine;
    // The observer is called with file paths while the scan runs, which lets the swap happen after
    // the walk has already listed the file as a regular one.
    engine.setFileObserver([&](const QString &path) {
        if (path == swapped)
            HostileFiles::place(HostileFiles::Pipe, path);
    });
    // Capturing starts before the scan, so the line that names the pipe is caught.
    testing::internal::CaptureStderr();
    FileArrayList groups;
    // Opening a named pipe for reading normally blocks until a writer appears, so a scan that did
    // so would hang. The time limit turns that into a failed test.
    ASSERT_TRUE(HostileFiles::endsInTime(
        [&] {
            engine.askScan();
            engine.listDupFile_new({pathOf("Swap")});
            groups = engine.data();
        },
        {swapped}));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.contains(swapped + QStringLiteral(": a named pipe"))) << log.toStdString();
    QList<QStringList> found = duplicateGroups(groups);
    EXPECT_EQ(found, (QList<QStringList>{{QStringLiteral("one.bin"), QStringLiteral("three.bin")}}));
    // Removes the pipe so that it does not stay in the home shared with other tests.
    HostileFiles::clear(swapped);
}

// Each content stage on its own, the pipe placed between the walk and the
// stage: none waits, and a stop before the comparison gives nothing.
TEST(ByteNamedFiles, EveryContentStageRefusesAPipeAndHonoursStop)
{
    const QByteArray content(80000, 'Q');
    put("Stage/a" + kRaw + ".bin", content);
    put("Stage/b" + kRaw + ".bin", content);
    put("Stage/c.bin", content);
    // The walk and each grouping are given this same flag, so setting it once reaches all of them.
    std::atomic<bool> stop{false};
    DuplicateWalk walk(stop, nullptr);
    walk.run({pathOf("Stage")});
    ASSERT_EQ(walk.files().size(), 3);
    const QString pipe = pathOf("Stage/c.bin");
    // Placed after the walk, which has already recorded c.bin as a regular file. It is therefore
    // still among the candidates, and the stage itself has to notice the change.
    HostileFiles::place(HostileFiles::Pipe, pipe);

    const struct
    {
        const char *stage;
        // Each stage takes sets of file indexes and returns the sets that still match. Both start
        // from bySize(), so neither depends on the other having run.
        std::function<QList<QList<int>>(DuplicateGrouping &)> run;
    } stages[] = {
        {"first block", [](DuplicateGrouping &g) { return g.byHead(g.bySize()); }},
        {"whole contents", [](DuplicateGrouping &g) { return g.byContent(g.bySize()); }},
    };
    for (const auto &s : stages) {
        SCOPED_TRACE(s.stage);
        // A new grouping for each stage, so nothing one stage learned about the pipe can help the
        // next.
        DuplicateGrouping grouping(walk, stop);
        QList<QList<int>> sets;
        ASSERT_TRUE(HostileFiles::endsInTime([&] { sets = s.run(grouping); }, {pipe}));
        ASSERT_EQ(sets.size(), 1);
        QStringList names;
        // The numbers are indexes into the walk's files, and filePath() turns them back into
        // paths.
        for (int file : sets.first())
            names << walk.filePath(file).section(QLatin1Char('/'), -1);
        names.sort();
        EXPECT_EQ(names, namesOf({"a" + kRaw + ".bin", "b" + kRaw + ".bin"}));
    }
    DuplicateGrouping grouping(walk, stop);
    // Passes the indexes of all three files as one set and expects one set back.
    EXPECT_TRUE(grouping.withSampledKeys({{0, 1, 2}}).size() == 1);
    // With the flag set, the comparison must give an empty result, although a and b would
    // otherwise form a pair.
    stop = true;
    EXPECT_TRUE(grouping.byContent(grouping.bySize()).isEmpty());
    HostileFiles::clear(pipe);
}
