/*
 * Plants regular files, links, pipes and other awkward kinds under the test home and checks what
 * OutsideFile, the property list reader and the SQLite wrapper make of them. The loops over
 * allKinds() share one pattern: place a kind at a path, run the call inside endsInTime so that one
 * that blocks fails the test, check the result, then clear the path for the next kind. The later
 * tests hold an open handle or folder descriptor while names change underneath, to show that reads
 * follow what was opened.
 */
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/SqliteDatabase.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

using namespace HostileFiles;

namespace {

QString outsideFileHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

} // namespace

TEST(OutsideFileTest, ReadsARegularFileDirectlyOrThroughALink)
{
    TestFiles::write(outsideFileHome("a.txt"), "hello");
    // symlink fails when the name is already taken, so l.txt must not be left in the home from
    // before.
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outsideFileHome("a.txt")).constData(), QFile::encodeName(outsideFileHome("l.txt")).constData()), 0);
    const OutsideFile::Result direct = OutsideFile::read(outsideFileHome("a.txt"));
    EXPECT_TRUE(direct.ok);
    EXPECT_EQ(direct.bytes, "hello");
    EXPECT_EQ(OutsideFile::read(outsideFileHome("l.txt")).bytes, "hello");
    // Where links are not followed, the link is refused and says so.
    testing::internal::CaptureStderr();
    const OutsideFile::Result linked = OutsideFile::read(outsideFileHome("l.txt"), OutsideFile::kDefaultCap, OutsideFile::NoLinks);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(linked.ok);
    EXPECT_EQ(linked.why, "a link");
    EXPECT_NE(log.find("l.txt"), std::string::npos) << log;
}

TEST(OutsideFileTest, ARefusedFileIsNamedOnceInTheLogAndAMissingOneIsNot)
{
    for (const Kind kind : allKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const QString path = outsideFileHome("Library/thing.plist");
        place(kind, path);
        OutsideFile::Result result;
        testing::internal::CaptureStderr();
        // The assertion leaves the test when the call does not end in time, so the checks below
        // never look at a result that was not filled in.
        ASSERT_TRUE(endsInTime([&] { result = OutsideFile::read(path); }, {path}));
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.missing);
        EXPECT_TRUE(result.bytes.isEmpty());
        EXPECT_FALSE(result.why.isEmpty());
        EXPECT_EQ(log.count(path), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(result.why)) << log.toStdString();
        // Only the sparse file is a regular file (refused above for its size).
        EXPECT_EQ(OutsideFile::isRegularFile(path), kind == Sparse4GiB);
        clear(path);
    }
    // An absent file is an ordinary outcome: no output, and `missing` set so that a caller can
    // tell it from a refusal, where `missing` stays false.
    testing::internal::CaptureStderr();
    const OutsideFile::Result missing = OutsideFile::read(outsideFileHome("nothing/here.plist"));
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
}

TEST(OutsideFileTest, TheCapRefusesALargerFileAndHeadAndTailCutIt)
{
    // 69990 letters and 10 digits make 70000 bytes. The cap is inclusive: 70000 reads the file,
    // 69999 refuses it and returns no bytes at all. The digits mark the end, so a tail of 4 gives
    // 6789 while a head of 10 holds nothing but b. A head or tail longer than the file returns all
    // 70000 bytes.
    TestFiles::write(outsideFileHome("big.bin"), QByteArray(69990, 'b') + "0123456789");
    EXPECT_TRUE(OutsideFile::read(outsideFileHome("big.bin"), 70000).ok);
    const OutsideFile::Result over = OutsideFile::read(outsideFileHome("big.bin"), 69999);
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.bytes.isEmpty());
    const OutsideFile::Result head = OutsideFile::head(outsideFileHome("big.bin"), 10);
    EXPECT_TRUE(head.ok);
    EXPECT_EQ(head.bytes, QByteArray(10, 'b'));
    EXPECT_EQ(OutsideFile::head(outsideFileHome("big.bin"), 100000).bytes.size(), 70000);
    EXPECT_EQ(OutsideFile::tail(outsideFileHome("big.bin"), 4).bytes, "6789");
    EXPECT_EQ(OutsideFile::tail(outsideFileHome("big.bin"), 100000).bytes.size(), 70000);
    // Not through a pipe: a tail of one is refused like any read.
    place(Pipe, outsideFileHome("pipe.zip"));
    const OutsideFile::Result piped = OutsideFile::tail(outsideFileHome("pipe.zip"), 22);
    EXPECT_FALSE(piped.ok);
    EXPECT_EQ(piped.why, "a named pipe");
}

TEST(OutsideFileTest, PropertyListsAndStoresAreNeverOpenedOnAPipeOrDevice)
{
    for (const Kind kind : allKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const QString path = outsideFileHome("Library/Preferences/x.plist");
        place(kind, path);
        // Starts valid, so the check below passes only when fromFile really returned an invalid
        // value.
        QVariant value = QVariant(1);
        ASSERT_TRUE(endsInTime([&] { value = PlistCodec::fromFile(path); }, {path}));
        EXPECT_FALSE(value.isValid());
        const QString store = outsideFileHome("Library/Application Support/Google/Chrome/Default/History");
        place(kind, store);
        bool opened = true;
        ASSERT_TRUE(endsInTime(
            [&] {
                SqliteDatabase db(store);
                // Opening alone proves little, since SQLite puts off reading the file until it is
                // needed; the query forces it to look at the content.
                opened = db.open() && db.executeQuery("SELECT count(*) FROM sqlite_master").has_value();
            },
            {store}));
        // A sparse file is a regular file: SQLite may open it, and finds no database in it.
        EXPECT_FALSE(opened);
        clear(path);
        clear(store);
    }
}

TEST(OutsideFileTest, AHandleReadsTheFileItsNameBytesNameAndRefusesWhatIsNotRegular)
{
    // 0xE9 alone is not UTF-8; its lossy text form is U+FFFD (EF BF BD).
    const QByteArray folder = QFile::encodeName(outsideFileHome("Bytes"));
    TestFiles::writeRaw(folder + "/a\xe9.txt", "right");
    // Both names look the same once turned into text. A reader that went through the lossy form
    // would open this file and return "look-alike" instead of "right".
    TestFiles::writeRaw(folder + "/a\xef\xbf\xbd.txt", "look-alike");
    const QString path = FileName::decode(folder + "/a\xe9.txt");
    EXPECT_EQ(OutsideFile::read(path).bytes, "right");
    EXPECT_TRUE(OutsideFile::isRegularFile(path));

    OutsideFile::Handle file = OutsideFile::open(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 5);
    char two[2];
    // Two bytes from offset 3 of "right" are "ht". 3 + 2 is exactly the size, 5, so a read that
    // ends at the last byte is still whole.
    ASSERT_TRUE(file.readAt(two, 2, 3));
    EXPECT_EQ(QByteArray(two, 2), "ht");
    // Past the end: refused with a line, not a short read taken for whole.
    testing::internal::CaptureStderr();
    char six[6];
    EXPECT_FALSE(file.readAt(six, 6, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("a\xef\xbf\xbd.txt"), std::string::npos);
    // A library given the descriptor's name reads the file opened, even once
    // the name points elsewhere.
    ASSERT_EQ(::rename((folder + "/a\xef\xbf\xbd.txt").constData(), (folder + "/a\xe9.txt").constData()), 0);
    // The rename replaced the name opened above, which now leads to "look-alike". The path from
    // libraryPath stands for the descriptor, so the handle has to stay open until the library has
    // read.
    QFile library(QString::fromLatin1(file.libraryPath()));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    EXPECT_EQ(library.readAll(), "right");
    EXPECT_EQ(file.readAll().bytes, "right");
    file.close();
    EXPECT_FALSE(file.isOpen());

    for (const Kind kind : allKinds()) {
        SCOPED_TRACE(nameOf(kind));
        const QString hostile = outsideFileHome("Bytes/hostile");
        place(kind, hostile);
        // Made anew for each kind, so that a reason left by the kind before cannot be taken for
        // one given to the sparse file.
        OutsideFile::Result failure;
        bool open = true;
        ASSERT_TRUE(endsInTime([&] { open = OutsideFile::open(hostile, OutsideFile::FollowLinks, &failure).isOpen(); }, {hostile}));
        // The sparse file is a regular file: it opens, and only a whole read is refused.
        EXPECT_EQ(open, kind == Sparse4GiB);
        EXPECT_EQ(failure.why.isEmpty(), kind == Sparse4GiB);
        clear(hostile);
    }
}

TEST(OutsideFileTest, AnEntryOpenedAtItsFolderHandleIsWhatThatFolderHoldsAndNeverALinkOrPipe)
{
    TestFiles::writeRaw(QFile::encodeName(outsideFileHome("Walked/entry")), "inside");
    const int folder = ::open(QFile::encodeName(outsideFileHome("Walked")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // The folder moves after it was opened, and its old path is taken by
    // another: the handle still names the folder the walk entered.
    ASSERT_TRUE(QDir(TestEnvironment::home()).rename("Walked", "Moved"));
    TestFiles::writeRaw(QFile::encodeName(outsideFileHome("Walked/entry")), "other");
    {
        // The path given here now leads to the file holding "other"; reading "inside" shows that
        // the descriptor and the entry name decide what is opened.
        const OutsideFile::Handle file = OutsideFile::openAt(folder, "entry", outsideFileHome("Walked/entry"));
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.readAll().bytes, "inside");
    }

    for (const Kind kind : allKinds()) {
        SCOPED_TRACE(nameOf(kind));
        // Planted under the new name, because the descriptor followed the folder there.
        const QString hostile = outsideFileHome("Moved/hostile");
        place(kind, hostile);
        OutsideFile::Result failure;
        bool open = true;
        ASSERT_TRUE(endsInTime(
            [&] { open = OutsideFile::openAt(folder, "hostile", hostile, OutsideFile::NoLinks, &failure).isOpen(); }, {hostile}));
        EXPECT_EQ(open, kind == Sparse4GiB);
        if (kind == LinkToZero) {
            EXPECT_EQ(failure.why, "a link");
        }
        clear(hostile);
    }
    ::close(folder);
}
