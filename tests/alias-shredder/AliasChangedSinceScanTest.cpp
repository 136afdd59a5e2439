#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "alias-shredder/AliasHelper.h"
#include "platform/AliasFile.h"
#include "support/ChangeSinceScan.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QString makeAlias(const QString &relative, const QString &target)
{
    TestFiles::write(target, "target bytes");
    QDir().mkpath(QFileInfo(home(relative)).absolutePath());
    EXPECT_TRUE(AliasFile::write(home(relative), target));
    return home(relative);
}

class AliasChangedSinceScanTest : public ::testing::TestWithParam<ChangeSinceScan::Kind>
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Desktop", "Documents", "spare"})
            QDir(home(name)).removeRecursively();
    }
};

} // namespace

// Between the scan and Remove a checked alias changes: it stays, with what
// took its place, and only the other alias counts.
TEST_P(AliasChangedSinceScanTest, AnAliasThatChangedStaysAndOnlyWhatLeftCounts)
{
    const QString changed = makeAlias("Desktop/sub/changed", home("Documents/a.txt"));
    const QString plain = makeAlias("Desktop/plain", home("Documents/b.txt"));
    AliasHelper &engine = *AliasHelper::shareAliasHelper();
    engine.startSearch({home("Desktop")});
    ASSERT_EQ(engine.aliasCount(), 2);
    qint64 plainSize = 0;
    for (const AliasObjPtr &entry : engine.alias(false)) {
        entry->setIsCheck(true);
        if (entry->path() == plain)
            plainSize = entry->size();
    }

    const ChangeSinceScan change(GetParam(), changed, home("spare"));
    const CleanResultPtr result = engine.clearAlias();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), plainSize);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{changed});
    ASSERT_EQ(engine.aliasCount(), 1);
    EXPECT_TRUE(engine.alias(false).first()->cannotRemoved());
    EXPECT_EQ(TestFiles::read(home("Documents/a.txt")), "target bytes");
}

INSTANTIATE_TEST_SUITE_P(Changes, AliasChangedSinceScanTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });
