#include <QDir>
#include <QFileInfo>

#include "AdwareTestHome.h"
#include "platform/FileRemover.h"
#include "support/NameSwapper.h"

using namespace AdwareTestHome;

namespace {

class AdwareOneItem : public Fixture
{
protected:
    QString app() const { return applications() + "/PopTide Helper.app"; }
    QString agent() const { return userAgents() + "/com.poptide.helper.plist"; }
    QString support() const { return home() + "/Library/Application Support/PopTide"; }

    // A home where two rules reach the application (by name, and as the
    // launch file's program) and two reach the launch file (by path and by
    // label); a second family reaches the launch file too.
    void plantPopTide()
    {
        installApp("PopTide Helper.app", "com.poptide.helper");
        writeAgent(agent(), "com.poptide.helper", app() + "/Contents/MacOS/run");
        TestFiles::write(support(), QByteArray(1700, 'p'));
        useDefinitions({
            record("PopTide",
                {{"app", QVariantList{"PopTide"}}, {"launch", QVariantList{"com.poptide"}}, {"launchContent", QVariantList{"com.poptide"}},
                    {"path", QVariantList{"~/Library/Application Support/PopTide"}}}),
            record("PopTide Twin", {{"launchContent", QVariantList{"com.poptide"}}}),
        });
    }
};

qint64 sizeOf(const AdwareList &findings)
{
    qint64 total = 0;
    for (const AdwarePtr &finding : findings)
        total += finding->size();
    return total;
}

} // namespace

// Each result list has one row per item: the group, the totals the footer
// and the summary show, the clean lines, and what the removal reports.
TEST_F(AdwareOneItem, AnItemTwoRulesReachIsListedCountedAndRemovedOnce)
{
    plantPopTide();
    scanner.startScan();

    ASSERT_EQ(scanner.adwares().size(), 1) << "the twin family lists nothing of its own";
    const AdwarePtr group = scanner.adwares().first();
    EXPECT_EQ(group->name(), "PopTide");
    EXPECT_EQ(pathsOf(group->subObjects()), QStringList({app(), agent(), support()}));
    EXPECT_EQ(scanner.count(), 3);
    EXPECT_EQ(scanner.selectCount(), 3);
    const qint64 offered = scanner.selectSize();
    EXPECT_EQ(offered, sizeOf(group->subObjects()));
    EXPECT_EQ(scanner.size(), offered);
    EXPECT_EQ(group->allSize(), offered);

    scanner.createCleanData();
    QStringList lines;
    for (const CleanDataPtr &line : scanner.adwareCleanData())
        lines.append(line->path());
    EXPECT_EQ(lines, QStringList({app(), agent(), support()}));

    const AdwareList removed = scanner.clearData();
    EXPECT_EQ(pathsOf(removed), QStringList({app(), agent(), support()}));
    EXPECT_EQ(sizeOf(removed), offered) << "what was offered is what went";
    for (const QString &path : {app(), agent(), support()})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(scanner.cannotObjs().isEmpty());
}

// Findings handed in by hand may still name one item twice, in one group or
// in two: the totals and the clean lines still count it once.
TEST_F(AdwareOneItem, TotalsCountAnItemOnceWhereverItIsListed)
{
    const QString file = home() + "/found/thing";
    TestFiles::write(file, QByteArray(40, 't'));
    const auto findingOf = [](const QString &path, bool checked) {
        AdwarePtr item = Adware::create();
        item->setPath(path);
        item->setSize(40);
        item->setIsCheck(checked);
        item->setScanned(ScannedIdentity::of(path));
        return item;
    };
    const auto groupOf = [](const AdwareList &findings) {
        AdwarePtr made = Adware::create();
        made->setSubObjects(findings);
        return made;
    };
    const AdwarePtr unchecked = findingOf(file, false);
    const AdwarePtr checked = findingOf(file, true);
    scanner.setAdwares({groupOf({unchecked}), groupOf({checked, findingOf(file + "/", true)})});
    EXPECT_EQ(scanner.count(), 1);
    EXPECT_EQ(scanner.size(), 40);
    EXPECT_EQ(scanner.selectCount(), 1);
    EXPECT_EQ(scanner.selectSize(), 40);
    scanner.createCleanData();
    ASSERT_EQ(scanner.adwareCleanData().size(), 1);
    EXPECT_EQ(scanner.adwareCleanData().first()->obj().value<AdwarePtr>(), checked);
    EXPECT_EQ(scanner.clearData(), AdwareList({checked}));
}

// While the clean runs, another program keeps exchanging the checked launch
// file's name with one of the user's own the scan never listed. Whatever the
// instant, only the checked file may go, and what the clean reports is what
// went.
TEST_F(AdwareOneItem, AFileSwappedInIsNeverTakenAndTheCountsAreWhatWent)
{
    const QString folder = userAgents();
    const QString checkedPath = folder + "/com.poptide.helper.plist";
    const QString ownPath = folder + "/com.user.backup.plist";
    const QByteArray own = "the user's own launch file";
    int removedRounds = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        TestFiles::write(checkedPath, QByteArray(30, 'a'));
        TestFiles::write(ownPath, own);
        const ino_t checkedInode = NameSwapper::inodeOf(checkedPath);
        const ino_t ownInode = NameSwapper::inodeOf(ownPath);
        AdwarePtr finding = Adware::create();
        finding->setPath(checkedPath);
        finding->setSize(30);
        finding->setIsCheck(true);
        finding->setScanned(ScannedIdentity::of(checkedPath));
        AdwarePtr family = Adware::create();
        family->setName("PopTide");
        family->setSubObjects({finding});
        scanner.setAdwares({family});
        scanner.createCleanData();

        AdwareList removed;
        {
            const NameSwapper swapper(checkedPath, ownPath);
            removed = scanner.clearData();
        }

        const QString ownName = NameSwapper::nameOf(folder, ownInode);
        ASSERT_FALSE(ownName.isEmpty()) << "the file never listed was taken";
        ASSERT_EQ(TestFiles::read(folder + "/" + ownName), own);
        const bool gone = NameSwapper::nameOf(folder, checkedInode).isEmpty();
        ASSERT_EQ(removed.size(), gone ? 1 : 0);
        ASSERT_EQ(scanner.cannotObjs().size(), gone ? 0 : 1);
        const CleanDataList lines = scanner.adwareCleanData();
        ASSERT_EQ(lines.size(), 1);
        ASSERT_TRUE(lines.first()->finish());
        ASSERT_EQ(lines.first()->failed(), !gone);
        ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), gone ? 1 : 2)
            << "nothing is left under a private name";
        removedRounds += gone ? 1 : 0;
        QDir(folder).removeRecursively();
        scanner.updateCannotObj();
    }
    // Not a count to reach: only a sign the rounds did not all refuse.
    EXPECT_GT(removedRounds, 0);
}
