/*
 * Runs one scan-then-clean scenario once for each kind in ChangeSinceScan::all(). Each run makes
 * two working aliases under Desktop, scans, checks both, lets ChangeSinceScan alter one, then
 * cleans and compares the result, the engine's list and the target's bytes. The engine is the
 * shared AliasHelper: startSearch fills the list that clearAlias then works through, so the change
 * has to fall between those two calls.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "alias-shredder/AliasHelper.h"
#include "platform/AliasFile.h"
#include "support/ChangeSinceScan.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString aliasChangedSinceScanHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QString aliasChangedSinceScanMakeAlias(const QString &relative, const QString &target)
{
    TestFiles::write(target, "target bytes");
    QDir().mkpath(QFileInfo(aliasChangedSinceScanHome(relative)).absolutePath());
    EXPECT_TRUE(AliasFile::write(aliasChangedSinceScanHome(relative), target));
    return aliasChangedSinceScanHome(relative);
}

class AliasChangedSinceScanTest : public ::testing::TestWithParam<ChangeSinceScan::Kind>
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Desktop", "Documents", "spare"})
            QDir(aliasChangedSinceScanHome(name)).removeRecursively();
    }
};

} // namespace

// Between the scan and Remove a checked alias changes: it stays, with what
// took its place, and only the other alias counts.
TEST_P(AliasChangedSinceScanTest, AnAliasThatChangedStaysAndOnlyWhatLeftCounts)
{
    const QString changed = aliasChangedSinceScanMakeAlias("Desktop/sub/changed", aliasChangedSinceScanHome("Documents/a.txt"));
    const QString plain = aliasChangedSinceScanMakeAlias("Desktop/plain", aliasChangedSinceScanHome("Documents/b.txt"));
    AliasHelper &engine = *AliasHelper::shareAliasHelper();
    engine.startSearch({aliasChangedSinceScanHome("Desktop")});
    ASSERT_EQ(engine.aliasCount(), 2);
    qint64 plainSize = 0;
    for (const AliasObjPtr &entry : engine.alias(false)) {
        // A scan leaves working aliases unchecked; without this the clean would take neither and
        // the count of 1 below would fail.
        entry->setIsCheck(true);
        if (entry->path() == plain)
            plainSize = entry->size();
    }

    // Made after the scan, which recorded the alias as it was, and before the clean, which must
    // notice the difference.
    const ChangeSinceScan change(GetParam(), changed, aliasChangedSinceScanHome("spare"));
    const CleanResultPtr result = engine.clearAlias();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), plainSize);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{changed});
    ASSERT_EQ(engine.aliasCount(), 1);
    EXPECT_TRUE(engine.alias(false).first()->cannotRemoved());
    EXPECT_EQ(TestFiles::read(aliasChangedSinceScanHome("Documents/a.txt")), "target bytes");
}

INSTANTIATE_TEST_SUITE_P(Changes, AliasChangedSinceScanTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        // gtest takes letters, digits and underscores in a parameter's name, so the spaces have to
        // go.
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });
