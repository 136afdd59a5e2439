/*
 * Checks that removal leaves alone a finding whose file changed after the scan, and that a file
 * with a name outside the text encoding goes through scan and removal like the rest. Each test
 * writes files, scans the folder, cleans and then looks at both the disk and the findings left.
 * The first test runs once for each kind that ChangeSinceScan::all gives.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VirusScanFixture.h"
#include "platform/FileName.h"
#include "support/ChangeSinceScan.h"
#include "support/TestFiles.h"

namespace { } // namespace

class VirusFindingFixture : public VirusScanFixture
{
protected:
    void SetUp() override
    {
        VirusScanFixture::SetUp();
        // Each run of the parameterised test uses the same paths, and a leftover in scan would add
        // to its findings.
        for (const char *name : {"scan", "spare"})
            QDir(home() + "/" + name).removeRecursively();
        useRecord({{"Trojan.Flash", "TROJ", 0}, {"Eicar.Test", VirusTestRecord::eicarText(), 0}}, {});
    }
};

class VirusChangedSinceScan : public VirusFindingFixture, public ::testing::WithParamInterface<ChangeSinceScan::Kind>
{
};

// Between the scan and Remove the finding changes (a folder holding a
// document in its place, say): nothing is removed, the finding stays marked.
TEST_P(VirusChangedSinceScan, AFindingThatChangedStaysAndIsNotCounted)
{
    const QString thing = home() + "/scan/sub/thing";
    const QString other = home() + "/scan/other";
    // The two bytes after TROJ are needed: a pattern that ends at the file's last byte does not
    // match.
    TestFiles::write(thing, "TROJzz");
    TestFiles::write(other, "TROJyy");
    scan.startSearchVirus({home() + "/scan"});
    drain();
    QStringList found = findingPaths();
    found.sort();
    ASSERT_EQ(found, QStringList({other, thing}));

    // Has to sit between scan and removal, and is kept so it can be asked afterwards whether what
    // it put there is untouched.
    const ChangeSinceScan change(GetParam(), thing, home() + "/spare");
    EXPECT_EQ(scan.cleanVir(), 1);
    drain();

    EXPECT_TRUE(change.untouched());
    EXPECT_FALSE(QFile::exists(other));
    ASSERT_EQ(scan.virs().size(), 1);
    EXPECT_EQ(scan.virs().first()->path(), thing);
    EXPECT_TRUE(scan.virs().first()->canotRemove());
    EXPECT_FALSE(scan.virs().first()->canotRemoveWhy().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Changes, VirusChangedSinceScan, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        // Googletest takes only letters, digits and underscores in these names.
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });

// Malware cannot hide behind a name that is not text: it is tested, found
// and removed like any other.
TEST_F(VirusFindingFixture, AFileWhoseNameIsNotTextIsFoundAndRemovable)
{
    QDir().mkpath(home() + "/scan");
    // The byte 0xff never occurs in valid UTF-8, so the name is joined as raw bytes.
    const QByteArray raw = QFile::encodeName(home() + "/scan") + "/\xff-trojan";
    TestFiles::writeRaw(raw, "TROJzz");

    scan.startSearchVirus({home() + "/scan"});
    drain();
    ASSERT_EQ(scan.virs().size(), 1);
    // The path must encode back to the same bytes, or removal would look for a file that does not
    // exist.
    EXPECT_EQ(FileName::encode(scan.virs().first()->path()), raw);
    EXPECT_EQ(scan.cleanVir(), 1);
    EXPECT_FALSE(TestFiles::existsRaw(raw));
    EXPECT_TRUE(scan.virs().isEmpty());
}
