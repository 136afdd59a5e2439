/*
 * Tests how the signature record becomes two lists, patterns and digests, and what is left when it
 * cannot be used. A test writes the record, loads it through loadVir or a scan, then reads the
 * lists or asks for a verdict. An engine loads only once, so the record must be in place before
 * the first load, and the test with several broken records makes a new engine for each. One test
 * uses the shared engine with its own list instead of a written record.
 */
#include <QFile>

#include "VirusScanFixture.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "public/QaWebUtility.h"

using VirusSignatures = VirusScanFixture;

TEST_F(VirusSignatures, RecordGivesPatternsAndDigestsInOrder)
{
    // The length 3 is needed because the pattern starts with a zero byte, where a plain C string
    // would end and leave it empty.
    useRecord({{"Trojan.One", "abc", 4}, {"Exploit.Two", QByteArray("\x00\xff\x10", 3), 0}},
        {{"Digest.One", QString(64, u'a')}, {"Digest.Two", QString(64, u'b')}});
    scan.loadVir();

    const QList<VirusCodeObj> codes = scan.virusCodes();
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].virus_name(), "Trojan.One");
    EXPECT_EQ(codes[0].virus_code(), QByteArray("abc"));
    EXPECT_EQ(codes[0].start(), 4);
    EXPECT_EQ(codes[0].length(), 3);
    EXPECT_EQ(codes[1].virus_name(), "Exploit.Two");
    EXPECT_EQ(codes[1].virus_code(), QByteArray("\x00\xff\x10", 3));

    const QList<VirusMD5Obj> digests = scan.md5Codes();
    ASSERT_EQ(digests.size(), 2);
    EXPECT_EQ(digests[0].virus_name(), "Digest.One");
    EXPECT_EQ(digests[0].virus_code(), QString(64, u'a'));
    EXPECT_EQ(digests[1].virus_name(), "Digest.Two");
    EXPECT_EQ(scan.getInformationWhenMD5Matched(QString(64, u'b')), "Digest.Two");
    EXPECT_EQ(scan.getInformationWhenMD5Matched(QString()), "");
}

TEST_F(VirusSignatures, FirstOfTwoEqualDigestsNamesTheMatch)
{
    useRecord({}, {{"First", QString(64, u'c')}, {"Second", QString(64, u'c')}});
    scan.loadVir();
    // An index that let later entries overwrite earlier ones would answer Second here.
    EXPECT_EQ(scan.getInformationWhenMD5Matched(QString(64, u'c')), "First");
}

TEST_F(VirusSignatures, UnusableResourceGivesEmptyListsAndScansFindNothing)
{
    const CipherKeys::Pair pair = CipherKeys::pair(1);
    // Encrypted correctly, but the text inside is no archive, so this case gets past decryption
    // and fails after it.
    const QByteArray sound = DataAES::AES128Operation("not an archive", DataAES::Encrypt, pair.key, pair.iv);
    QByteArray badPadding = sound;
    // Changes the last block, which carries the padding, and keeps the length a whole number of
    // blocks. The seven bytes of "garbage" fail earlier, on their length.
    badPadding[badPadding.size() - 1] = char(badPadding.at(badPadding.size() - 1) ^ 0x5a);
    struct Case
    {
        const char *what;
        // With no value, no file is written at all, which is not the same as an empty file.
        std::optional<QByteArray> contents;
    } cases[] = {{"missing", std::nullopt}, {"not whole blocks", QByteArray("garbage")}, {"bad padding", badPadding},
        {"not a keyed archive", sound}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the record of the case before; for "missing" nothing takes its place.
        QFile::remove(recordPath());
        if (c.contents)
            TestFiles::write(recordPath(), *c.contents);
        VirtualScan engine;
        engine.setSignaturePath(recordPath());
        const QString folder = home() + "/scan-" + QString::fromLatin1(c.what).replace(' ', '-');
        // The content is one a usable record would find, so an empty result comes from the record
        // and not from the file.
        TestFiles::write(folder + "/test.com", VirusTestRecord::eicarText() + "\n");
        engine.startSearchVirus({folder});
        EXPECT_TRUE(engine.virusCodes().isEmpty());
        EXPECT_TRUE(engine.md5Codes().isEmpty());
        EXPECT_TRUE(engine.virs().isEmpty());
    }
}

TEST_F(VirusSignatures, LoadHappensOnceForTheEngine)
{
    scan.setSignaturePath(recordPath());
    scan.loadVir();
    useRecord({{"Late.Pattern", "late", 0}}, {});
    scan.loadVir();
    // A load that gave nothing still counts as the one load, so the record written in between is
    // not read.
    EXPECT_TRUE(scan.virusCodes().isEmpty());
}

TEST_F(VirusSignatures, ShippedListFindsTheTestFileByDigestAndByPattern)
{
    // This engine is shared by the whole process and gets no signature path here.
    VirtualScan &shared = VirtualScan::shareVirtualScan();
    const QByteArray eicar = VirusTestRecord::eicarText();
    ASSERT_EQ(eicar.size(), 68);
    const QString folder = home() + "/downloads";
    TestFiles::write(folder + "/exact.com", eicar);
    TestFiles::write(folder + "/with-line-end.com", eicar + "\n");

    // At 68 bytes the pattern would end at the last byte, so only the digest can find it.
    EXPECT_EQ(shared.checkVirus(folder + "/exact.com", qint64(68)), "");
    shared.startSearchVirus({folder});
    ASSERT_EQ(shared.virs().size(), 2);
    for (const ScaneOuputObjectPtr &finding : shared.virs()) {
        EXPECT_FALSE(finding->name().isEmpty());
        EXPECT_TRUE(finding->isCheck());
    }
    EXPECT_FALSE(shared.checkVirusByHas256Code(folder + "/exact.com").isEmpty());
    // With the line end the file has 69 bytes, so the pattern ends one byte before the last and
    // can match, while the digest of the 68 bytes no longer fits.
    EXPECT_FALSE(shared.checkVirus(folder + "/with-line-end.com", qint64(69)).isEmpty());
    EXPECT_EQ(shared.checkVirusByHas256Code(folder + "/exact.com"),
        shared.getInformationWhenMD5Matched(QaWebUtility::hashFile(folder + "/exact.com", QaWebUtility::SHA256)));
}

TEST_F(VirusSignatures, EmptyOrMisplacedPatternsNeverMatch)
{
    // An empty pattern would equal an empty slice of every file.
    useRecord({{"Empty.Pattern", QByteArray(), 0}, {"Before.Start", "abc", -1}}, {});
    scan.loadVir();
    // Both entries stay in the list, so it is the matching that has to pass over them.
    ASSERT_EQ(scan.virusCodes().size(), 2);
    // Starts with abc, so an offset of -1 treated as 0 would show up as a match.
    TestFiles::write(home() + "/any", "abcdef");
    EXPECT_EQ(scan.getVirusFromFilePath(home() + "/any", 6), "");
}
