/*
 * Tests how a file is judged: by byte patterns at fixed offsets, by the SHA-256 of its whole
 * content, and by rules that skip it for its size or extension. The fixture loads a small record
 * before each test, and the file contents are built to hit or just miss its entries. The order of
 * the record matters, since the first matching pattern names the file and a pattern wins over a
 * digest. The skip rules show only in a folder scan, so that test goes through startSearchVirus.
 */
#include <QCryptographicHash>
#include <fcntl.h>
#include <unistd.h>

#include "VirusScanFixture.h"

namespace {

// Digests stand in the record as lowercase hex text of 64 characters, not as 32 raw bytes.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Must not match a pattern of the record, or it would no longer be found by digest alone. The next
// one starts with QRST to match both ways.
const QByteArray digestOnly = "a file listed by its digest alone";
const QByteArray both = "QRST and also listed by its digest";

} // namespace

class VirusMatching : public VirusScanFixture
{
protected:
    void SetUp() override
    {
        VirusScanFixture::SetUp();
        // QR is the start of QRST, so a file beginning with QRST fits both entries and their order
        // decides.
        useRecord({{"Long.Pattern", QByteArray(64, 'L'), 0}, {"Trojan.Ten", "ABCDEF", 10}, {"Trojan.First", "QRST", 0},
                      {"Trojan.Second", "QR", 0}},
            {{"Digest.Only", sha256(digestOnly)}, {"Digest.Both", sha256(both)}});
        // Needed because tests that call the matching functions directly start no scan, which
        // would load the record itself.
        scan.loadVir();
    }
};

TEST_F(VirusMatching, VerdictTable)
{
    struct Case
    {
        const char *what;
        QByteArray content;
        QString expected;
    } cases[] = {
        // A pattern at 10 with 6 bytes is tried from 17 bytes on; the longer
        // first pattern is skipped alone on the way.
        {"pattern before the last byte", QByteArray(10, 'x') + "ABCDEF" + "y", "Trojan.Ten"},
        {"pattern ending at the last byte", QByteArray(10, 'x') + "ABCDEF", ""},
        {"pattern at another offset", QByteArray(9, 'x') + "ABCDEF" + "yy", ""},
        {"long pattern in a file long enough", QByteArray(64, 'L') + "z", "Long.Pattern"},
        {"long pattern filling the file", QByteArray(64, 'L'), ""},
        {"two matching patterns", "QRSTzz", "Trojan.First"},
        {"digest only", digestOnly, "Digest.Only"},
        {"pattern and digest", both, "Trojan.First"},
        {"clean", "nothing to see here", ""},
        {"shorter than every pattern", "Q", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = home() + "/files/" + QString::fromLatin1(c.what).replace(' ', '-');
        TestFiles::write(path, c.content);
        EXPECT_EQ(scan.getVirusFromFilePath(path, c.content.size()), c.expected);

        // A new list for each case, so a finding from one cannot be counted in the next.
        ScaneOuputObjectList found;
        scan.checkVirus(path, found);
        ASSERT_EQ(found.size(), c.expected.isEmpty() ? 0 : 1);
        if (!found.isEmpty()) {
            EXPECT_EQ(found[0]->path(), path);
            EXPECT_EQ(found[0]->name(), c.expected);
            EXPECT_EQ(found[0]->fileSize(), c.content.size());
            EXPECT_TRUE(found[0]->isCheck());
        }
    }
}

TEST_F(VirusMatching, SlicesAndSingleTests)
{
    const QString path = home() + "/slice";
    TestFiles::write(path, "0123456789");
    EXPECT_EQ(VirtualScan::getPartDataFromFile(path, 2, 3), QByteArray("234"));
    // From offset 8 only two of the five bytes asked for exist, so the slice is short, not null.
    EXPECT_EQ(VirtualScan::getPartDataFromFile(path, 8, 5), QByteArray("89"));
    EXPECT_TRUE(VirtualScan::getPartDataFromFile(home() + "/missing", 0, 3).isNull());
    TestFiles::write(home() + "/empty", QByteArray());
    EXPECT_TRUE(VirtualScan::getPartDataFromFile(home() + "/empty", 0, 3).isNull());

    TestFiles::write(home() + "/digest", digestOnly);
    EXPECT_EQ(scan.checkVirusByHas256Code(home() + "/digest"), "Digest.Only");
    // The overload that takes a size tries patterns only, so this content, known by digest, gives
    // no name.
    EXPECT_EQ(scan.checkVirus(home() + "/digest", qint64(digestOnly.size())), "");
    EXPECT_EQ(scan.checkVirusByHas256Code(home() + "/missing"), "");
}

TEST_F(VirusMatching, SizeAndNameSkipRules)
{
    const QString folder = home() + "/skip";
    // Writes a match at the start and stretches the file with zeros, so only its size can keep it
    // from being found. The ASSERT leaves just the lambda; the test itself goes on.
    auto sparse = [&](const QString &name, qint64 size) {
        const QString path = folder + "/" + name;
        TestFiles::write(path, "QRSTzz");
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
    };
    TestFiles::write(folder + "/zero", QByteArray());
    sparse("at-limit", VirtualScan::maxTestedSize);
    sparse("over-limit", VirtualScan::maxTestedSize + 1);
    for (const char *name :
        {"report.pdf", "REPORT.PDF", "no-extension", "movie.MOV", "movie.mov", "Setup.Bootcamp", "setup.bootcamp", "trailing-dot.", ".pdf"})
        TestFiles::write(folder + "/" + name, "QRSTzz");

    scan.startSearchVirus({folder});
    QStringList found;
    for (const QString &path : findingPaths())
        found.append(path.mid(folder.size() + 1));
    found.sort();
    // Extensions are compared with their case: report.pdf is skipped and REPORT.PDF tested,
    // movie.mov skipped and movie.MOV tested. A name that is only .pdf is tested too.
    EXPECT_EQ(found, QStringList({".pdf", "REPORT.PDF", "at-limit", "movie.MOV", "no-extension", "setup.bootcamp", "trailing-dot."}));
    // One empty file, two stretched ones and nine names: skipped files are counted as well.
    EXPECT_EQ(scan.scanCount(), 12);
}

TEST_F(VirusMatching, SkipListHasItsFiftySixExtensions)
{
    const QStringList list = scan.getFilterFileSubs();
    EXPECT_EQ(list.size(), 56);
    // A set drops repeats, so an equal size means no extension is listed twice.
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), 56);
    EXPECT_TRUE(list.contains("Bootcamp"));
    EXPECT_FALSE(list.contains("bootcamp"));
    EXPECT_EQ(scan.subFiles(), list);
}
