/*
 * Runs the scanner's removal against real files in a test home and checks that disk, groups and
 * clean lines tell the same story. Findings are stamped with the identity of their file and put
 * into groups; setAdwares hands them to the scanner, createCleanData makes the lines for the
 * checked ones, and clearData then removes them and returns what went. That order matters, since
 * createCleanData also lifts an earlier stop. A replaceable FileRemover lets a test refuse chosen
 * paths or act in the middle of a removal. What could not be removed ends up in cannotObjs, what a
 * stop cut short in stoppedObjs.
 */
#include <QFileInfo>
#include <sys/stat.h>

#include "AdwareTestHome.h"
#include "platform/FileRemover.h"
#include "support/ChangeSinceScan.h"
#include "support/FailingWrites.h"
#include "uninstaller/StoppedRemoval.h"

using namespace AdwareTestHome;

namespace {
// Fails for the paths it is given and remembers what it was asked.
class PickyRemover : public FileRemover
{
public:
    // Compared as whole strings, so a path has to be spelled here just as the finding spells it.
    QStringList failing;
    QStringList asked;
    // Runs after the path is noted and before anything is deleted, so a stop set from here arrives
    // with the removal already under way.
    std::function<void()> onRemove;
    bool removeItem(const QString &path) override
    {
        asked.append(path);
        if (onRemove)
            onRemove();
        // A refused path is left untouched on disk. Other paths go to the real remover, so the
        // tests can check the files themselves and not just the calls.
        return failing.contains(path) ? false : FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &, QString *) override
    {
        ADD_FAILURE() << "adware is never moved to the Trash";
        return false;
    }
};

// A finding of the file at the path (written when missing), stamped as the
// scan stamps its findings.
AdwarePtr findingAt(const QString &path, bool checked = true, qint64 size = 10)
{
    // An existing file is left as it is, so several findings can be made for one file without
    // changing it under the earlier stamps. In that case the size is just the number given, not
    // one measured on disk.
    if (!QFileInfo::exists(path))
        TestFiles::write(path, QByteArray(int(size), 'a'));
    AdwarePtr item = Adware::create();
    item->setPath(path);
    item->setName(path.section('/', -1));
    item->setIcon(path);
    item->setSize(size);
    item->setIsCheck(checked);
    // Has to follow the write, as the stamp describes the file on disk. A test that points the
    // finding at another path afterwards must stamp it again, or the removal would compare the new
    // path with the old file.
    item->setScanned(ScannedIdentity::of(path));
    return item;
}

// A group stands for no file: it gets no path and no stamp, and counts through its findings.
AdwarePtr group(const QString &name, const AdwareList &findings)
{
    AdwarePtr item = Adware::create();
    item->setName(name);
    item->setIsCheck(true);
    item->setSubObjects(findings);
    return item;
}

// Gives 0 when the path cannot be read. stat follows links, so for a link this is the number of
// its target.
ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

class AdwareRemoval : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The remover is shared by the whole process and gets a pointer to a member of this
        // fixture. TearDown has to take it back before the fixture is destroyed, or later tests
        // would call a dead object. GoogleTest builds a new fixture for each test, so failing and
        // asked start empty.
        FileRemover::setInstance(&remover);
    }
    void TearDown() override
    {
        FileRemover::setInstance(nullptr);
        Fixture::TearDown();
    }
    QString folder() const { return home() + "/found"; }
    PickyRemover remover;
};

// checkStatus gives 0 for nothing checked, 1 for some of the findings and 2 for all of them. A
// record without findings answers for itself and so gives only 0 or 2.
TEST(AdwareRecord, TotalsAndChecksOfAGroupFollowItsFindings)
{
    const AdwarePtr lone = Adware::create();
    lone->setSize(7);
    EXPECT_EQ(lone->allSize(), 7);
    EXPECT_EQ(lone->checkStatus(), 0);
    lone->setCheck(true);
    EXPECT_EQ(lone->checkStatus(), 2);

    const AdwarePtr a = Adware::create();
    a->setSize(3);
    const AdwarePtr b = Adware::create();
    b->setSize(4);
    const AdwarePtr family = Adware::create();
    // Ignored once there are findings: the total is 3 + 4 = 7, not 107.
    family->setSize(100);
    family->setSubObjects({a, b});
    EXPECT_EQ(family->allSize(), 7);
    EXPECT_EQ(family->checkStatus(), 0);
    // setIsCheck sets the flag of this one record, whereas setCheck on a group passes the value on
    // to its findings.
    b->setIsCheck(true);
    EXPECT_EQ(family->checkStatus(), 1);
    family->setCheck(true);
    EXPECT_EQ(family->checkStatus(), 2);
    // The group's own flag is not touched by setCheck, so code that wants the state of a group
    // must ask checkStatus.
    EXPECT_FALSE(family->isCheck());
    family->setCheck(false);
    EXPECT_FALSE(a->isCheck() || b->isCheck());
}

TEST_F(AdwareRemoval, TotalsChecksAndIgnoringWorkOnTheFindings)
{
    const AdwarePtr a = findingAt(folder() + "/a", true, 10);
    const AdwarePtr b = findingAt(folder() + "/b", false, 20);
    const AdwarePtr c = findingAt(folder() + "/c", true, 40);
    const AdwarePtr first = group("First", {a, b});
    // Must not show up in the totals: size is 10 + 20 + 40 = 70, and the selected size is 10 + 40
    // = 50 because b is unchecked.
    first->setSize(1000);
    scanner.setAdwares({first, group("Second", {c})});

    EXPECT_EQ(scanner.size(), 70);
    EXPECT_EQ(scanner.count(), 3);
    EXPECT_EQ(scanner.selectSize(), 50);
    EXPECT_EQ(scanner.selectCount(), 2);
    scanner.setDataCheck(true);
    EXPECT_EQ(scanner.selectCount(), 3);
    scanner.setDataCheck(false);
    EXPECT_EQ(scanner.selectSize(), 0);

    // The number is the index of the group that holds the finding. With two groups, 7 and -1 are
    // out of range and those calls change nothing, so a stays.
    scanner.ignoreData(c, 1);
    scanner.ignoreData(a, 7);
    scanner.ignoreData(a, -1);
    // Ignoring the last finding leaves its group in the list, empty, so the indexes of the other
    // groups do not shift.
    ASSERT_EQ(scanner.adwares().size(), 2);
    EXPECT_TRUE(scanner.adwares().at(1)->subObjects().isEmpty());
    EXPECT_EQ(scanner.count(), 2);

    scanner.createEmptyData();
    EXPECT_TRUE(scanner.adwares().isEmpty());
    EXPECT_EQ(scanner.size(), 0);
}

TEST_F(AdwareRemoval, CleanLinesAreTheCheckedFindingsAndOnlyTheFirstNamesTheModule)
{
    const AdwarePtr a = findingAt(folder() + "/a", true, 10);
    const AdwarePtr b = findingAt(folder() + "/b", false, 20);
    const AdwarePtr c = findingAt(folder() + "/c", true, 40);
    scanner.setAdwares({group("First", {a, b}), group("Second", {c})});

    scanner.createCleanData();
    const CleanDataList rows = scanner.adwareCleanData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->path(), a->path());
    EXPECT_EQ(rows.at(0)->size(), 10);
    EXPECT_EQ(rows.at(0)->icon(), a->path());
    EXPECT_EQ(rows.at(0)->obj().value<AdwarePtr>(), a);
    // Only the first row carries the module's name and icon; the second group's row has none,
    // although it opens a new group.
    EXPECT_EQ(rows.at(0)->moduleName(), "Adware");
    EXPECT_EQ(rows.at(0)->moduleIcon(), "leftbutton-adware-normal");
    EXPECT_EQ(rows.at(1)->obj().value<AdwarePtr>(), c);
    EXPECT_TRUE(rows.at(1)->moduleName().isEmpty());
    EXPECT_TRUE(rows.at(1)->moduleIcon().isEmpty());

    // cleanData gives whole groups, those with at least one checked finding. Once c is unchecked
    // its group drops out, while the first stays because of a.
    EXPECT_EQ(scanner.cleanData().size(), 2);
    c->setIsCheck(false);
    EXPECT_EQ(scanner.cleanData(), AdwareList({scanner.adwares().first()}));

    scanner.setDataCheck(false);
    scanner.createCleanData();
    EXPECT_TRUE(scanner.adwareCleanData().isEmpty());
}

TEST_F(AdwareRemoval, RemovesTheCheckedFindingsForGood)
{
    const AdwarePtr a = findingAt(folder() + "/a", true, 10);
    const AdwarePtr b = findingAt(folder() + "/b", false, 20);
    const AdwarePtr tree = findingAt(folder() + "/tree/file", true, 5);
    // findingAt wrote a file inside the folder; from here the finding stands for the folder
    // itself. It needs a new stamp, as the first one belongs to the file.
    tree->setPath(folder() + "/tree");
    tree->setScanned(ScannedIdentity::of(tree->path()));
    const AdwarePtr c = findingAt(folder() + "/c", true, 40);
    const AdwarePtr keptGroup = group("Kept", {a, b});
    const AdwarePtr goneGroup = group("Gone", {tree, c});
    const AdwarePtr emptied = group("Emptied", {});
    scanner.setAdwares({keptGroup, emptied, goneGroup});
    scanner.createCleanData();

    const AdwareList removed = scanner.clearData();

    // In the order of the groups and of the findings within them, with the unchecked b left out.
    EXPECT_EQ(removed, AdwareList({a, tree, c}));
    EXPECT_FALSE(QFileInfo::exists(a->path()));
    EXPECT_FALSE(QFileInfo::exists(tree->path()));
    EXPECT_TRUE(QFileInfo::exists(b->path()));
    // Not merely still there: the remover was never asked about it.
    EXPECT_FALSE(remover.asked.contains(b->path()));
    // A group lives while it has a finding left.
    EXPECT_EQ(scanner.adwares(), AdwareList({keptGroup}));
    EXPECT_EQ(keptGroup->subObjects(), AdwareList({b}));
    EXPECT_TRUE(b->isCheck() == false);
    for (const CleanDataPtr &row : scanner.adwareCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_FALSE(row->failed());
    }
    EXPECT_TRUE(scanner.cannotObjs().isEmpty());
}

// Groups without findings are cleared away by clearData even when there is nothing to remove, and
// the remover is not called for that.
TEST_F(AdwareRemoval, WithNothingCheckedOnlyEmptiedGroupsLeave)
{
    const AdwarePtr a = findingAt(folder() + "/a", false);
    const AdwarePtr kept = group("Kept", {a});
    scanner.setAdwares({kept, group("Emptied", {})});
    scanner.createCleanData();
    EXPECT_TRUE(scanner.adwareCleanData().isEmpty());
    EXPECT_TRUE(scanner.clearData().isEmpty());
    EXPECT_EQ(scanner.adwares(), AdwareList({kept}));
    EXPECT_TRUE(remover.asked.isEmpty());
}

TEST_F(AdwareRemoval, WhatStaysIsKeptOnceInCannotObjsUntilItIsGone)
{
    const QString stuckPath = folder() + "/stuck";
    const AdwarePtr stuck = findingAt(stuckPath);
    const AdwarePtr fine = findingAt(folder() + "/fine");
    remover.failing = {stuckPath};
    scanner.setAdwares({group("Family", {stuck, fine})});
    scanner.createCleanData();

    EXPECT_EQ(scanner.clearData(), AdwareList({fine}));
    // It left its group all the same and lives on in cannotObjs.
    EXPECT_TRUE(scanner.adwares().isEmpty());
    // The same object that was in the group, not a copy made for the list.
    EXPECT_EQ(scanner.cannotObjs(), AdwareList({stuck}));
    const CleanDataList rows = scanner.adwareCleanData();
    EXPECT_TRUE(rows.at(0)->failed());
    EXPECT_TRUE(rows.at(0)->finish());
    EXPECT_FALSE(rows.at(1)->failed());

    // A second removal of the same path in the run fails again: still once.
    const AdwarePtr again = findingAt(stuckPath);
    // New groups do not reset cannotObjs, so the failure of the first removal is still listed when
    // the second one fails. The new finding is another object with the same path, so the path
    // decides what counts as the same item.
    scanner.setAdwares({group("Family", {again})});
    scanner.createCleanData();
    EXPECT_TRUE(scanner.clearData().isEmpty());
    EXPECT_EQ(scanner.cannotObjs().size(), 1);

    // Drops only entries whose file is gone. The stuck file still exists, so the first call keeps
    // it; after it is deleted by hand the second call lets it go.
    scanner.updateCannotObj();
    EXPECT_EQ(scanner.cannotObjs().size(), 1);
    ASSERT_TRUE(QFile::remove(stuckPath));
    scanner.updateCannotObj();
    EXPECT_TRUE(scanner.cannotObjs().isEmpty());
}

TEST_F(AdwareRemoval, AStopFinishesEveryLineAndLeavesTheRestInPlace)
{
    const AdwarePtr a = findingAt(folder() + "/a");
    const AdwarePtr b = findingAt(folder() + "/b");
    const AdwarePtr c = findingAt(folder() + "/c");
    const AdwarePtr first = group("First", {a, b});
    const AdwarePtr second = group("Second", {c});
    scanner.setAdwares({first, second});
    scanner.createCleanData();
    // The stop comes while a is being removed. A single file already begun is still finished and
    // counted, and the stop takes hold before b.
    remover.onRemove = [this] { scanner.stopClean(); };

    EXPECT_EQ(scanner.clearData(), AdwareList({a}));
    EXPECT_EQ(scanner.adwares(), AdwareList({first, second}));
    EXPECT_EQ(first->subObjects(), AdwareList({b}));
    // Their checks survive the stop, so the next removal takes them without a new choice by the
    // user.
    EXPECT_TRUE(b->isCheck() && c->isCheck());
    EXPECT_TRUE(QFileInfo::exists(b->path()) && QFileInfo::exists(c->path()));
    // Every line ends; those the stop kept read as not removed.
    for (const CleanDataPtr &row : scanner.adwareCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->obj().value<AdwarePtr>() != a) << row->path().toStdString();
    }

    // A stop set before the removal is asked for does not hold for it.
    remover.onRemove = nullptr;
    scanner.stopClean();
    // This call lifts the stop. clearData does not do so itself, or a stop given between the two
    // calls would be lost.
    scanner.createCleanData();
    EXPECT_EQ(scanner.clearData(), AdwareList({b, c}));
}

// The stop is looked at before the first item, so neither the file nor the folder reaches the
// remover. The lines still finish, as failed, and none is left waiting.
TEST_F(AdwareRemoval, AStopBetweenAskingAndTheWorkerRemovesNothing)
{
    const AdwarePtr a = findingAt(folder() + "/a");
    const AdwarePtr tree = findingAt(folder() + "/tree/file");
    tree->setPath(folder() + "/tree");
    tree->setScanned(ScannedIdentity::of(tree->path()));
    scanner.setAdwares({group("Only", {a, tree})});
    scanner.createCleanData();
    // STOP while the cleaning page slides in, before the worker runs.
    scanner.stopClean();

    EXPECT_TRUE(scanner.clearData().isEmpty());
    EXPECT_TRUE(remover.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a->path()) && QFileInfo::exists(tree->path()));
    for (const CleanDataPtr &row : scanner.adwareCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_TRUE(row->failed());
    }
}

// Unlike a single file, a folder can be stopped partway. Its removal then counts as not done: the
// folder is not in the returned list and its line fails.
TEST_F(AdwareRemoval, AStopDuringAFolderLeavesWhatItDidNotReach)
{
    const AdwarePtr tree = findingAt(folder() + "/tree/one");
    TestFiles::write(folder() + "/tree/two");
    tree->setPath(folder() + "/tree");
    tree->setScanned(ScannedIdentity::of(tree->path()));
    scanner.setAdwares({group("Only", {tree})});
    scanner.createCleanData();
    // The stop comes once the folder's removal has begun.
    remover.onRemove = [this] { scanner.stopClean(); };

    EXPECT_TRUE(scanner.clearData().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(tree->path()));
    ASSERT_EQ(scanner.adwareCleanData().size(), 1);
    EXPECT_TRUE(scanner.adwareCleanData().first()->failed());
    // Kept with its family for another removal, with the Stop as the reason,
    // not as an item to remove by hand.
    EXPECT_TRUE(scanner.cannotObjs().isEmpty());
    EXPECT_EQ(scanner.stoppedObjs(), AdwareList({tree}));
    EXPECT_EQ(tree->whyStayed(), StoppedRemoval::reason());
    ASSERT_EQ(scanner.adwares().size(), 1);
    EXPECT_EQ(scanner.adwares().first()->subObjects(), AdwareList({tree}));
}

TEST_F(AdwareRemoval, AChromeExtensionLeavesTheSettingsTableAndOnlyItsEntry)
{
    const QString extensions = chromeProfile() + "/Extensions";
    const AdwarePtr extension = findingAt(extensions + "/aaaa/1.0/manifest.json");
    // The finding keeps the name manifest.json, so the id "aaaa" cannot come from its name; it is
    // the last part of the path set here.
    extension->setPath(extensions + "/aaaa");
    extension->setScanned(ScannedIdentity::of(extension->path()));
    extension->setChromExtension(true);
    TestFiles::write(extensions + "/bbbb/1.0/manifest.json");
    const QJsonObject settings{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", "Nimbus"}}}}},
        {"bbbb", QJsonObject{{"manifest", QJsonObject{{"name", QString::fromUtf8("Ünïcode Friend")}}}, {"state", 1}}}};
    // The other entries are there to be damaged by a careless rewrite: text beyond ASCII, null,
    // mixed lists, and 9007199254740993, which is 2^53 + 1. A double cannot hold that number and
    // would turn it into 9007199254740992.
    const QJsonObject document{{"extensions", QJsonObject{{"settings", settings}, {"ui", QJsonObject{{"developer_mode", false}}}}},
        {"profile", QJsonObject{{"name", QString::fromUtf8("Persönlich")}, {"exit_type", "Normal"}}}, {"big", 9007199254740993LL},
        {"list", QJsonArray{1, "two", QJsonValue::Null}}};
    const QString preferences = chromeProfile() + "/Preferences";
    writeJson(preferences, document);
    // Two files that exist at the same time on one volume have different inode numbers, so a new
    // file moved over the old one shows up as a changed number.
    const ino_t before = inodeOf(preferences);
    scanner.setAdwares({group("Nimbus", {extension})});
    scanner.createCleanData();

    EXPECT_EQ(scanner.clearData(), AdwareList({extension}));

    EXPECT_FALSE(QFileInfo::exists(extensions + "/aaaa"));
    EXPECT_TRUE(QFileInfo::exists(extensions + "/bbbb"));
    const QByteArray written = TestFiles::read(preferences);
    // Compact, and a new file put in place rather than the old one rewritten.
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_NE(inodeOf(preferences), before);
    // Built from the original by taking out the one entry, so a loss or change anywhere else in
    // the document fails the comparison.
    QJsonObject expected = document;
    QJsonObject expectedExtensions = expected.value("extensions").toObject();
    QJsonObject expectedSettings = settings;
    expectedSettings.remove("aaaa");
    expectedExtensions.insert("settings", expectedSettings);
    expected.insert("extensions", expectedExtensions);
    EXPECT_EQ(QJsonDocument::fromJson(written).object(), expected);
    // Looks at the written digits themselves, so the check does not depend on how the parser holds
    // large numbers.
    EXPECT_TRUE(written.contains("9007199254740993"));
}

TEST_F(AdwareRemoval, TheChromeEditFallsBackToSecurePreferences)
{
    const QString preferences = chromeProfile() + "/Preferences";
    const QString secure = chromeProfile() + "/Secure Preferences";

    // An id that is not in the table still rewrites the file, compact.
    writeJson(preferences, QJsonObject{{"extensions", QJsonObject{{"settings", QJsonObject{{"bbbb", 1}}}}}, {"x", "y"}});
    EXPECT_TRUE(AdwareScanner::cleanChromExtension("absent"));
    // Comparing exact bytes works because QJsonObject keeps its keys sorted: "extensions" comes
    // before "x" whatever the order they were given in.
    EXPECT_EQ(TestFiles::read(preferences), QByteArray(R"({"extensions":{"settings":{"bbbb":1}},"x":"y"})"));

    // No table in Preferences: the one in Secure Preferences is edited.
    writeJson(preferences, QJsonObject{{"extensions", QJsonObject{{"ui", 1}}}});
    const QByteArray preferencesBefore = TestFiles::read(preferences);
    writeJson(secure, QJsonObject{{"extensions", QJsonObject{{"settings", QJsonObject{{"aaaa", 1}, {"bbbb", 2}}}}}, {"mac", "z"}});
    EXPECT_TRUE(AdwareScanner::cleanChromExtension("aaaa"));
    EXPECT_EQ(TestFiles::read(secure), QByteArray(R"({"extensions":{"settings":{"bbbb":2}},"mac":"z"})"));
    // Preferences had no table to edit, so it is not even rewritten in compact form.
    EXPECT_EQ(TestFiles::read(preferences), preferencesBefore);

    // Secure Preferences with "extensions" but no table gets an empty one.
    writeJson(secure, QJsonObject{{"extensions", QJsonObject{{"ui", 1}}}});
    EXPECT_TRUE(AdwareScanner::cleanChromExtension("aaaa"));
    EXPECT_EQ(TestFiles::read(secure), QByteArray(R"({"extensions":{"settings":{},"ui":1}})"));

    // Without "extensions" nothing is written.
    writeJson(secure, QJsonObject{{"other", 1}});
    const QByteArray secureBefore = TestFiles::read(secure);
    // True although nothing was written: the result tells that no write failed, not that an entry
    // was found and taken out.
    EXPECT_TRUE(AdwareScanner::cleanChromExtension("aaaa"));
    EXPECT_EQ(TestFiles::read(secure), secureBefore);
}

TEST_F(AdwareRemoval, AFailedSettingsWriteLeavesTheFileWholeAndTheFolderStillGoes)
{
    // Settings larger than the write limit; the remover's own small record of
    // the folder's private name still fits, so only the settings write fails.
    const QString preferences = chromeProfile() + "/Preferences";
    // The padding alone is 8192 bytes, twice the limit of 4096 set below, so the rewritten
    // settings cannot fit. The files are set up before the limit applies.
    writeJson(preferences,
        QJsonObject{{"extensions", QJsonObject{{"settings", QJsonObject{{"aaaa", 1}, {"bbbb", 2}}}}},
            {"padding", QString(8192, QLatin1Char('x'))}});
    const QByteArray before = TestFiles::read(preferences);
    const AdwarePtr extension = findingAt(chromeProfile() + "/Extensions/aaaa/m", true, 1);
    extension->setPath(chromeProfile() + "/Extensions/aaaa");
    extension->setScanned(ScannedIdentity::of(extension->path()));
    extension->setChromExtension(true);
    scanner.setAdwares({group("Nimbus", {extension})});
    scanner.createCleanData();
    {
        // The limit holds for this block only.
        FailingWrites failing(4096);
        EXPECT_FALSE(AdwareScanner::cleanChromExtension("aaaa"));
        // The extension counts as removed because its folder went. The failed settings edit
        // neither holds the folder back nor turns the finding into a failure.
        EXPECT_EQ(scanner.clearData(), AdwareList({extension}));
    }
    // Byte for byte the old content: a write that breaks off halfway must not leave a shortened
    // settings file for the browser.
    EXPECT_EQ(TestFiles::read(preferences), before);
    EXPECT_FALSE(QFileInfo::exists(extension->path()));
}

TEST_F(AdwareRemoval, AnItemFoundTwiceIsRemovedAndCountedOnce)
{
    // A launch file found by path and by label, and by a second family.
    const QString agentPath = folder() + "/com.nimbus.agent.plist";
    // Three separate objects for one file. findingAt writes the file only the first time, so their
    // stamps all describe the same unchanged file and only the path can show that they are
    // duplicates.
    const AdwarePtr byPath = findingAt(agentPath);
    const AdwarePtr byLabel = findingAt(agentPath);
    const AdwarePtr bySecond = findingAt(agentPath);
    const QString stuckPath = folder() + "/stuck";
    const AdwarePtr stuck = findingAt(stuckPath);
    const AdwarePtr stuckAgain = findingAt(stuckPath);
    remover.failing = {stuckPath};
    scanner.setAdwares({group("First", {byPath, stuck, byLabel}), group("Second", {bySecond, stuckAgain})});
    scanner.createCleanData();

    EXPECT_EQ(scanner.clearData(), AdwareList({byPath}));
    // One request for each path. The stuck one is not tried again for its second finding either,
    // so a failure is also settled once.
    EXPECT_EQ(remover.asked, QStringList({agentPath, stuckPath}));
    // The duplicates leave their groups together with the finding that was handled, so no row
    // stays behind for a file that is gone.
    EXPECT_TRUE(scanner.adwares().isEmpty());
    EXPECT_EQ(scanner.cannotObjs(), AdwareList({stuck}));
    for (const CleanDataPtr &row : scanner.adwareCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->path() == stuckPath);
    }
}

TEST_F(AdwareRemoval, AFindingChangedAfterTheScanStaysAndItsLineFails)
{
    const QString path = folder() + "/thing";
    const QString elsewhere = home() + "/elsewhere";
    // Each case changes what lies at the path after the stamp was taken. kept names the file that
    // must still exist afterwards, which for the links is the target and not the link.
    const struct
    {
        const char *change;
        std::function<void()> apply;
        QString kept;
    } cases[] = {
        {"edited", [&] { TestFiles::write(path, QByteArray(900, 'e')); }, path},
        {"rewritten in the same second", [&] { ChangeSinceScan::rewriteInTheSameSecond(path); }, path},
        {"replaced by a folder",
            [&] {
                QFile::remove(path);
                TestFiles::write(path + "/document.txt", "doc");
            },
            path + "/document.txt"},
        {"replaced by a link",
            [&] {
                // 30 bytes, the same as the scanned file, so the size does not give the change
                // away.
                TestFiles::write(elsewhere + "/target.txt", QByteArray(30, 't'));
                QFile::remove(path);
                // A failed ASSERT leaves only this lambda; the round around it goes on.
                ASSERT_TRUE(QFile::link(elsewhere + "/target.txt", path));
            },
            elsewhere + "/target.txt"},
        {"its parent became a link",
            [&] {
                QDir().mkpath(elsewhere);
                // A rename keeps the file itself as it was, with the same content and inode. The
                // only difference is that the path now leads through a link, and that alone must
                // be enough to refuse it.
                ASSERT_TRUE(QDir().rename(folder(), elsewhere + "/found"));
                ASSERT_TRUE(QFile::link(elsewhere + "/found", folder()));
            },
            elsewhere + "/found/thing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QDir(elsewhere).removeRecursively();
        // Takes away folder() when it is a link. On a real folder this call fails and changes
        // nothing, and the next line clears it instead.
        QFile::remove(folder());
        QDir(folder()).removeRecursively();
        // Stamped as the scan stamps its findings.
        const AdwarePtr changed = findingAt(path, true, 30);
        changed->setScanned(ScannedIdentity::of(path));
        // Lies outside folder(), so none of the changes reach it. It comes after the changed
        // finding in the group and shows that a refusal does not end the removal.
        const AdwarePtr untouched = findingAt(home() + "/other/ok", true, 20);
        untouched->setScanned(ScannedIdentity::of(untouched->path()));
        scanner.setAdwares({group("Family", {changed, untouched})});
        scanner.createCleanData();
        // After createCleanData, so the change falls between the request and the removal and can
        // be noticed only by clearData.
        c.apply();
        const AdwareList removed = scanner.clearData();
        EXPECT_EQ(removed, AdwareList{untouched}) << "only what left the disk counts";
        EXPECT_TRUE(QFileInfo::exists(c.kept));
        EXPECT_FALSE(QFileInfo::exists(home() + "/other/ok"));
        for (const CleanDataPtr &line : scanner.adwareCleanData())
            EXPECT_EQ(line->failed(), line->obj().value<AdwarePtr>() == changed) << line->path().toStdString();
    }
}
