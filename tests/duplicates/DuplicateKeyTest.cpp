/*
 * Runs files with known bytes through the steps that tell duplicates apart, from cheap to
 * thorough: a hash of the first block, a key sampled from a few places, and a comparison of the
 * whole contents. The tests pin down where each cheap step is blind, since a match there proves
 * nothing until the contents have been compared. Others cover the kind given to a file, the texts
 * and image names of the kinds, and how records gather into groups by key. Every test writes its
 * own files through the shared tree fixture and asks the engine's static functions about them.
 */
#include <QCryptographicHash>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "DuplicateTestTree.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "platform/AliasFile.h"

namespace {

using DuplicateKeyTest = DuplicateTestTree;

// The bytes the key is made of, worked out independently of the engine.
QByteArray expectedSamples(const QByteArray &content)
{
    // Up to three reads of 4096 bytes, spread evenly from offset 0. 4095 bytes give one read; 4096
    // give two, at 0 and 2048, so samples may overlap, and `mid` cuts the second off at the end of
    // the content.
    const qint64 size = content.size();
    const qint64 reads = std::min<qint64>(size / 4096 + 1, 3);
    const qint64 step = size / reads;
    QByteArray samples;
    for (qint64 i = 0; i < reads; ++i)
        samples += content.mid(i * step, 4096);
    return samples;
}

} // namespace

TEST_F(DuplicateKeyTest, KeyIsTheMd5OfAtMostThreeSamples)
{
    // The sizes sit on both sides of each change in the number of reads. At 12288 the step is 4096
    // and three samples cover the file exactly; at 12289 the step is still 4096, so the last byte
    // is in no sample.
    for (qint64 size : {1, 4095, 4096, 8191, 8192, 12288, 12289, 1 << 20}) {
        const QByteArray content = pattern(size, int(size));
        const QString name = QStringLiteral("f%1").arg(size);
        write(name, content);
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(expectedSamples(content), QCryptographicHash::Md5).toHex());
        EXPECT_EQ(DuplicateFile::MD5File(path(name)), expected) << size;
    }
    // An empty file has no key, just like a missing one, rather than the MD5 of no bytes.
    write("empty", QByteArray());
    EXPECT_TRUE(DuplicateFile::MD5File(path("empty")).isNull());
    EXPECT_TRUE(DuplicateFile::MD5File(path("missing")).isNull());
}

TEST_F(DuplicateKeyTest, KeyMissesADifferenceOutsideTheSamplesWhichTheContentCatches)
{
    // Three reads with a step of 100000 cover 0-4095, 100000-104095 and 200000-204095, so a change
    // at 50000 leaves the key as it was.
    const qint64 size = 300000;
    QByteArray decoy = pattern(size, 1);
    decoy[50000] = char(decoy[50000] ^ 0x5a); // between the first and second sample
    write("real", pattern(size, 1));
    write("copy", pattern(size, 1));
    write("decoy", decoy);
    write("shorter", pattern(size - 1, 1));
    EXPECT_EQ(DuplicateFile::MD5File(path("real")), DuplicateFile::MD5File(path("decoy")));

    // The sets hold positions in this list: 0 and 2 are "real" and "copy". A file equal to no
    // other gets no set of its own, and one that is shorter than `size` or missing is left out
    // without spoiling the rest.
    const QStringList paths{path("real"), path("decoy"), path("copy"), path("shorter"), path("missing")};
    EXPECT_EQ(ContentCompare::identicalSets(paths, size), (QList<QList<int>>{{0, 2}}));
    EXPECT_TRUE(ContentCompare::identicalSets({path("real"), path("decoy")}, size).isEmpty());
    // With the stop flag already raised even a true pair is not reported, so an empty answer after
    // a stop does not mean the files differ.
    const std::atomic<bool> stopped{true};
    EXPECT_TRUE(ContentCompare::identicalSets({path("real"), path("copy")}, size, &stopped).isEmpty());
}

TEST_F(DuplicateKeyTest, HeadHashTellsFilesApartByTheirFirstBlockOnly)
{
    const qint64 size = 20000;
    QByteArray late = pattern(size, 1);
    // The two changes sit either side of the block's edge: offset 4095 is the last byte hashed,
    // 4096 the first one ignored.
    late[4096] = char(late[4096] ^ 1); // just past the first block
    QByteArray early = pattern(size, 1);
    early[4095] = char(early[4095] ^ 1);
    write("real", pattern(size, 1));
    write("late", late);
    write("early", early);
    write("small", pattern(100, 2));
    write("small-copy", pattern(100, 2));
    write("small-other", pattern(100, 3));
    ASSERT_TRUE(AliasFile::write(path("alias"), path("real")));

    const auto head = [this](const QString &name, qint64 bytes) { return ContentCompare::headHash(path(name), bytes); };
    ASSERT_TRUE(head("real", size).has_value());
    EXPECT_EQ(head("late", size), head("real", size));
    EXPECT_NE(head("early", size), head("real", size));
    // A file smaller than a block is hashed whole.
    EXPECT_EQ(head("small", 100), head("small-copy", 100));
    EXPECT_NE(head("small", 100), head("small-other", 100));
    // Missing, shorter than walked, or empty: nothing.
    EXPECT_FALSE(head("missing", size).has_value());
    // The second argument is the size the caller expects. A 100-byte file asked for as 200 gives
    // no hash, so a file that has shrunk cannot match on its old size.
    EXPECT_FALSE(head("small", 200).has_value());
    EXPECT_FALSE(head("small", 0).has_value());

    // An alias gets no hash and is reported through the flag. The flag is still true when "real"
    // is asked about, so the last check proves that it is also cleared for an ordinary file.
    bool isAlias = false;
    const QString alias = path("alias");
    EXPECT_FALSE(ContentCompare::headHash(alias, QFileInfo(alias).size(), &isAlias).has_value());
    EXPECT_TRUE(isAlias);
    EXPECT_TRUE(ContentCompare::headHash(path("real"), size, &isAlias).has_value());
    EXPECT_FALSE(isAlias);
}

TEST_F(DuplicateKeyTest, ManyCandidatesSplitIntoTheirContents)
{
    // Past the number of files compared side by side, digests decide.
    QStringList paths;
    // Files 0, 3, ... 39 share the first content, which makes 14; the other two contents get 13
    // files each.
    for (int i = 0; i < 40; ++i) {
        write(QStringLiteral("n%1").arg(i), pattern(5000, i % 3));
        paths << path(QStringLiteral("n%1").arg(i));
    }
    const QList<QList<int>> sets = ContentCompare::identicalSets(paths, 5000);
    ASSERT_EQ(sets.size(), 3);
    // Sets come in the order of their first member, and members in the order of the input, so set
    // `s` starts with file `s`.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(sets.at(s).size(), s == 0 ? 14 : 13);
        EXPECT_EQ(sets.at(s).first(), s);
    }
    const std::atomic<bool> stopped{true};
    EXPECT_TRUE(ContentCompare::identicalSets(paths, 5000, &stopped).isEmpty());
}

TEST_F(DuplicateKeyTest, KindsByContentAndName)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        int kind;
    };
    // Byte strings with NULs carry an explicit length, as they would otherwise end at the first
    // one. The mp4 header is split after \x18 because the "f" of "ftyp" would be read as another
    // hex digit. The docx starts with the same four bytes as the zip, and the iso and dmg have no
    // header at all, so there the name has to decide.
    const QList<Case> cases = {
        {"photo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + pattern(200, 1), FileArray::Picture},
        {"photo.jpg", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + pattern(200, 2), FileArray::Picture},
        {"song.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10) + pattern(200, 3), FileArray::Music},
        {"clip.mp4",
            QByteArray("\0\0\0\x18"
                       "ftypmp42\0\0\0\0mp42isom",
                24)
                + pattern(200, 4),
            FileArray::Movie},
        {"bundle.zip", QByteArray("PK\x03\x04", 4) + pattern(200, 5), FileArray::Archive},
        {"disk.iso", pattern(200, 6), FileArray::Archive},
        {"disk.dmg", pattern(200, 7), FileArray::Archive},
        {"setup.pkg", QByteArray("xar!\0\x1c\0\x01", 8) + pattern(200, 8), FileArray::Archive},
        {"notes.txt", QByteArray("plain words\n"), FileArray::Document},
        {"paper.pdf", QByteArray("%PDF-1.4\n") + pattern(200, 9), FileArray::Document},
        {"letter.rtf", QByteArray("{\\rtf1\\ansi hello}"), FileArray::Document},
        {"report.docx", QByteArray("PK\x03\x04", 4) + pattern(200, 10), FileArray::Document},
        {"blob.bin", pattern(200, 11), FileArray::Other},
    };
    for (const Case &c : cases) {
        write(c.name, c.content);
        EXPECT_EQ(DuplicateFile::fileType(path(c.name)), c.kind) << c.name;
    }
}

TEST_F(DuplicateKeyTest, KindTextsAndImages)
{
    EXPECT_EQ(DuplicateFile::moduleStr(0), "Picture");
    EXPECT_EQ(DuplicateFile::moduleStr(6), "Application");
    EXPECT_EQ(DuplicateFile::moduleStr(7), "Other");
    EXPECT_EQ(DuplicateFile::moduleStr(10), "");
    EXPECT_EQ(DuplicateFile::image140WithModule(0), "pictures-icon(140)");
    EXPECT_EQ(DuplicateFile::image140WithModule(1), "document-icon140");
    EXPECT_EQ(DuplicateFile::image140WithModule(2), "archive-icon140");
    // Kinds 3 to 7 share one image; a number that is no kind, such as 10, gives a null name
    // instead of this fallback.
    for (int kind : {3, 4, 5, 6, 7})
        EXPECT_EQ(DuplicateFile::image140WithModule(kind), "other-files-icon(140)");
    EXPECT_TRUE(DuplicateFile::image140WithModule(10).isNull());
}

TEST_F(DuplicateKeyTest, CopiesJoinTheFirstGroupWithTheirKey)
{
    write("a", "same bytes");
    write("b", "other bytes");
    write("c", "same bytes");
    FileArrayList groups;
    // The result tells whether the record joined an existing group: false means that it started a
    // new one, as "a" does, and true that it was added to a match, as "c" is. A file that cannot
    // be read still gets a group of its own.
    EXPECT_FALSE(DuplicateFile::compareWithDuplicate(DupFileInfo::create(path("a"), 10), groups));
    EXPECT_FALSE(DuplicateFile::addImageForGroup(DupFileInfo::create(path("b"), 11), groups));
    EXPECT_TRUE(DuplicateFile::compareWithDuplicate(DupFileInfo::create(path("c"), 10), groups));
    EXPECT_FALSE(DuplicateFile::compareWithDuplicate(DupFileInfo::create(path("missing"), 10), groups));
    EXPECT_EQ(describe(groups), (QList<QStringList>{{"a", "c"}, {"b"}, {"missing"}}));
    EXPECT_EQ(groups.at(0)->objectAtIndex(1)->MD5Key().size(), 32);
}
