/*
 * Exercises the alias engine on real files under the test home: scanning folders, sizing, cleaning
 * the checked entries, re-pointing broken ones and comparing entries for sorting. A typical test
 * builds a tree with makeAlias and makeLink, calls startSearch, then reads the engine's two lists,
 * alias(true) for broken entries and alias(false) for working ones, before it acts on them. The
 * engine is one shared object, so its lists and Stop state carry over from call to call, and a new
 * scan replaces both lists. Notifications are gathered by the fixture and read through posts().
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/SortMode.h"
#include "platform/AliasFile.h"
#include "platform/AliasRecord.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString aliasHelperHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// An alias file at `relative` pointing at `target` (made first when asked).
QString makeAlias(const QString &relative, const QString &target, bool makeTarget = true)
{
    // Tests that want a broken alias let the target be made here too, and remove it once the alias
    // is written.
    if (makeTarget)
        TestFiles::write(target, "target bytes");
    QDir().mkpath(QFileInfo(aliasHelperHome(relative)).absolutePath());
    EXPECT_TRUE(AliasFile::write(aliasHelperHome(relative), target)) << relative.toStdString();
    return aliasHelperHome(relative);
}

QString makeLink(const QString &relative, const QString &target)
{
    QDir().mkpath(QFileInfo(aliasHelperHome(relative)).absolutePath());
    // symlink() stores the target text as given and does not look for it, so a missing target
    // makes a broken link and a relative one such as "x" stays one byte long.
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(aliasHelperHome(relative)).constData()), 0);
    return aliasHelperHome(relative);
}

bool aliasHelperExistsNoFollow(const QString &path)
{
    // lstat looks at the name itself, so a broken symbolic link counts as existing;
    // QFileInfo::exists would follow it and say no.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QStringList paths(const AliasObjList &list)
{
    QStringList out;
    for (const AliasObjPtr &entry : list)
        out.append(entry->path());
    // Sorted so that a comparison does not hang on the order of the engine's list. Duplicates are
    // kept, so an alias found twice shows up as an extra path.
    out.sort();
    return out;
}

// Refuses the paths it is told to, removes the rest for real.
class RefusingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override
    {
        // Noted before the decision, so a refused path counts as asked too. afterFirst then runs
        // before the first item is removed, which puts a Stop made there in the middle of that
        // removal.
        asked.append(path);
        if (asked.size() == 1 && afterFirst)
            afterFirst();
        return refused.contains(path) ? false : FileRemover::removeItem(path);
    }
    QStringList asked;
    QStringList refused;
    std::function<void()> afterFirst;
};

// Gathers the engine's notifications as text in m_posts, in the order they arrive, so a test can
// check which came, how many and which was last.
class AliasHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *nameText : {"aliasPathScanModuleFinsh", "aliasScanModuleFinsh", "aliasCleanModuleFinsh"}) {
            const QString name = QString::fromLatin1(nameText);
            // A post without an object is kept as its bare name, one with an object as
            // name:object, for example "aliasPathScanModuleFinsh:" followed by the folder's path.
            NotificationCenter::defaultCenter().addObserver(&m_owner, name, [this, name](const Notification &n) {
                m_posts.append(name + (n.object.isValid() ? ":" + n.object.toString() : QString()));
            });
        }
    }
    // A test's remover lives on that test's stack and is gone by now, so the pointer to it must
    // not stay installed.
    void TearDown() override { FileRemover::setInstance(nullptr); }

    static AliasHelper &engine() { return *AliasHelper::shareAliasHelper(); }

    QStringList posts()
    {
        // Runs the pending events first: a post still in the queue would be missed by reading
        // m_posts directly.
        QCoreApplication::processEvents();
        return m_posts;
    }
    // The name must be followed by a colon or the end, so a post with an object counts and a
    // longer name with the same beginning does not. The count runs over the whole test so far: two
    // cleans give 2.
    int postCount(const QString &name) { return posts().filter(QRegularExpression("^" + name + "(:|$)")).size(); }

    QObject m_owner;
    QStringList m_posts;
};

TEST_F(AliasHelperTest, EmptyBeforeAnyScan)
{
    EXPECT_EQ(engine().breakAliasCount(), 0);
    EXPECT_EQ(engine().aliasCount(), 0);
    EXPECT_EQ(engine().allAliasSize(), 0);
    // checkStatus gives 0 when no entry is checked, 1 for some and 2 for all, as the later tests
    // show. An empty list has to give 0, not 2.
    EXPECT_EQ(engine().checkStatus(true), 0);
    EXPECT_EQ(engine().checkStatus(false), 0);
    EXPECT_TRUE(engine().alias(true).isEmpty());
}

TEST_F(AliasHelperTest, ClassifiesAliasFilesAndBrokenLinks)
{
    const QString valid = makeAlias("Desktop/valid", aliasHelperHome("Documents/kept.txt"));
    const QString orphan = makeAlias("Desktop/orphan", aliasHelperHome("Documents/gone.txt"));
    QFile::remove(aliasHelperHome("Documents/gone.txt"));
    TestFiles::write(aliasHelperHome("Desktop/malformed"), AliasRecord::magic() + QByteArray(40, 'z'));
    const QString brokenLink = makeLink("Desktop/broken-link", aliasHelperHome("nowhere"));
    // A symbolic link whose target exists belongs in neither list, so it is missing from both
    // expectations below.
    makeLink("Desktop/working-link", aliasHelperHome("Documents/kept.txt"));
    TestFiles::write(aliasHelperHome("Desktop/plain.txt"), QByteArray(60, 'p'));

    engine().startSearch({aliasHelperHome("Desktop")});

    EXPECT_EQ(paths(engine().alias(false)), QStringList{valid});
    // A file that only starts with the record's mark is nobody's alias.
    EXPECT_EQ(paths(engine().alias(true)), (QStringList{brokenLink, orphan}));
    const AliasObjPtr good = engine().alias(false).first();
    EXPECT_FALSE(good->isCheck());
    EXPECT_FALSE(good->isInvalid());
    EXPECT_EQ(good->orgPath(), aliasHelperHome("Documents/kept.txt"));
    EXPECT_EQ(good->name(), "valid");
    EXPECT_TRUE(good->createDate().isValid());
    // A scan checks the broken entries and leaves the working ones unchecked, so a clean straight
    // after it would take only broken ones.
    for (const AliasObjPtr &entry : engine().alias(true)) {
        EXPECT_TRUE(entry->isCheck()) << entry->path().toStdString();
        EXPECT_TRUE(entry->isInvalid());
    }
    EXPECT_EQ(engine().checkStatus(true), 2);
    EXPECT_EQ(engine().checkStatus(false), 0);
    EXPECT_EQ(postCount("aliasScanModuleFinsh"), 1);
    EXPECT_TRUE(posts().contains("aliasPathScanModuleFinsh:" + aliasHelperHome("Desktop")));
    // False after a scan that ran to its end; the Stop tests below expect true after one that was
    // cut short.
    EXPECT_FALSE(engine().bFinish());
}

TEST_F(AliasHelperTest, WalkRules)
{
    // One alias for each rule of the walk. Of the nine made here, a scan from the home may find
    // two, Music/a and Elsewhere/g: Library, dotted folders, dotted files and the .app, .framework
    // and .xpc folders are passed over.
    const QString inHome = makeAlias("Music/a", aliasHelperHome("t1"));
    makeAlias("Library/skipped", aliasHelperHome("t2"));
    const QString inLibrary = makeAlias("Library/Deep/b", aliasHelperHome("t3"));
    makeAlias(".hidden/c", aliasHelperHome("t4"));
    makeAlias("Music/.dotted", aliasHelperHome("t5"));
    makeAlias("Tools/Thing.app/Contents/d", aliasHelperHome("t6"));
    makeAlias("Tools/Kit.framework/e", aliasHelperHome("t7"));
    makeAlias("Tools/Svc.xpc/f", aliasHelperHome("t8"));
    // A link to a folder is neither listed nor entered.
    makeAlias("Elsewhere/g", aliasHelperHome("t9"));
    makeLink("Music/linked-folder", aliasHelperHome("Elsewhere"));

    engine().startSearch({TestEnvironment::home()});
    QStringList found = paths(engine().alias(false));
    EXPECT_TRUE(found.contains(inHome));
    EXPECT_TRUE(found.contains(aliasHelperHome("Elsewhere/g")));
    // Had the walk gone through the link, the same alias would be listed again as
    // Music/linked-folder/g and the size would be 3.
    EXPECT_EQ(found.size(), 2) << found.join(",").toStdString();
    EXPECT_TRUE(engine().alias(true).isEmpty());
    EXPECT_FALSE(posts().contains("aliasPathScanModuleFinsh:" + aliasHelperHome("Library")));

    // The Library itself yields nothing; a folder inside it is walked.
    engine().startSearch({aliasHelperHome("Library")});
    EXPECT_EQ(engine().aliasCount(), 0);
    engine().startSearch({aliasHelperHome("Library/Deep")});
    EXPECT_EQ(paths(engine().alias(false)), QStringList{inLibrary});
}

TEST_F(AliasHelperTest, ReducedNestedRootsFindEachAliasOnce)
{
    const QString a = makeAlias("Desktop/Inner/a", aliasHelperHome("t1"));
    const QString b = makeAlias("Desktop/b", aliasHelperHome("t2"));
    // Desktop already covers Desktop/Inner. Walking both roots could list Inner/a twice, and
    // paths() would show it as a third item.
    const QStringList roots = CommonFunction::removePathForDuplicate({aliasHelperHome("Desktop/Inner"), aliasHelperHome("Desktop")});
    engine().startSearch(roots);
    EXPECT_EQ(paths(engine().alias(false)), (QStringList{a, b}));
}

TEST_F(AliasHelperTest, MissingOrFileStartPathIsAnnouncedWithoutEntries)
{
    TestFiles::write(aliasHelperHome("file.txt"));
    // A start path is announced even when it does not exist, and the end is posted once for the
    // whole scan, not once for each start path.
    engine().startSearch({aliasHelperHome("missing"), aliasHelperHome("file.txt")});
    EXPECT_EQ(engine().aliasCount() + engine().breakAliasCount(), 0);
    EXPECT_TRUE(posts().contains("aliasPathScanModuleFinsh:" + aliasHelperHome("missing")));
    EXPECT_EQ(postCount("aliasScanModuleFinsh"), 1);
}

TEST_F(AliasHelperTest, SizesCountEmptyAs1000)
{
    makeAlias("Desktop/a", aliasHelperHome("t1"));
    makeLink("Desktop/broken", "x"); // a link of one byte
    engine().startSearch({aliasHelperHome("Desktop")});
    // Read from the disk rather than written as a number, so the test does not depend on how long
    // the home's path is; the broken link adds its 1 byte.
    const qint64 record = QFileInfo(aliasHelperHome("Desktop/a")).size();
    EXPECT_EQ(engine().allAliasSize(), record + 1);
    // getDiskFileSize(0) gives 1000, so the total becomes 1000 + 1 = 1001. Just the entry changes;
    // the alias on disk keeps its size.
    engine().alias(false).first()->setSize(CommonFunction::getDiskFileSize(0));
    EXPECT_EQ(engine().allAliasSize(), 1001);
    // After the scan the broken link alone is checked, so the checked total is its 1 byte.
    EXPECT_EQ(engine().allAliasSizeWithCheck(), 1);
    // The first argument is the new check state and the second picks the list, as in alias(): this
    // checks the working aliases, and the call further down unchecks the broken ones.
    engine().setEnable(true, false);
    EXPECT_EQ(engine().allAliasSizeWithCheck(), 1001);
    EXPECT_EQ(engine().checkStatus(false), 2);
    engine().setEnable(false, true);
    EXPECT_EQ(engine().breakAliasCountWithCheck(), 0);
    EXPECT_EQ(engine().checkStatus(true), 0);
}

TEST_F(AliasHelperTest, CleanRemovesCheckedEntriesNeverTargets)
{
    const QString target = aliasHelperHome("Documents/kept.txt");
    const QString valid = makeAlias("Desktop/valid", target);
    const QString validToo = makeAlias("Desktop/valid2", target);
    const QString orphan = makeAlias("Desktop/orphan", aliasHelperHome("gone"));
    QFile::remove(aliasHelperHome("gone"));
    const QString brokenLink = makeLink("Desktop/broken-link", aliasHelperHome("nowhere"));
    engine().startSearch({aliasHelperHome("Desktop")});
    // Checks one of the two working aliases, hence a checkStatus of 1. The broken entries are
    // still checked from the scan, so the clean is to take valid, orphan and broken-link and to
    // leave valid2.
    for (const AliasObjPtr &entry : engine().alias(false))
        entry->setIsCheck(entry->path() == valid);
    ASSERT_EQ(engine().checkStatus(false), 1);

    RefusingRemover remover;
    remover.refused = {orphan};
    FileRemover::setInstance(&remover);
    // Worked out before the clean, while the entries are still listed: the three checked sizes
    // less that of orphan, since a refused item frees nothing.
    const qint64 expectedSize = engine().allAliasSizeWithCheck() - QFileInfo(orphan).size();
    const CleanResultPtr result = engine().clearAlias();

    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_EQ(result->totleSize(), expectedSize);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{orphan});
    EXPECT_FALSE(aliasHelperExistsNoFollow(valid));
    EXPECT_FALSE(aliasHelperExistsNoFollow(brokenLink));
    EXPECT_TRUE(aliasHelperExistsNoFollow(orphan));
    EXPECT_TRUE(aliasHelperExistsNoFollow(validToo));
    EXPECT_EQ(TestFiles::read(target), "target bytes");
    // Removed entries leave the lists. A refused one stays, still checked and marked
    // cannotRemoved, so the list keeps matching the disk.
    ASSERT_EQ(engine().breakAliasCount(), 1);
    EXPECT_TRUE(engine().alias(true).first()->cannotRemoved());
    EXPECT_TRUE(engine().alias(true).first()->isCheck());
    EXPECT_EQ(paths(engine().alias(false)), QStringList{validToo});
    EXPECT_EQ(postCount("aliasCleanModuleFinsh"), 1);
}

TEST_F(AliasHelperTest, CleanWithNothingCheckedStillPosts)
{
    makeAlias("Desktop/valid", aliasHelperHome("t"));
    engine().startSearch({aliasHelperHome("Desktop")});
    // The working alias is unchecked after the scan, so there is nothing to take. The result is an
    // empty one, not null, and the end is posted all the same.
    const CleanResultPtr result = engine().clearAlias();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_EQ(engine().aliasCount(), 1);
    EXPECT_EQ(postCount("aliasCleanModuleFinsh"), 1);
}

TEST_F(AliasHelperTest, CleanLeavesAnEntrySwappedForAFolder)
{
    const QString link = makeLink("Desktop/broken", aliasHelperHome("nowhere"));
    engine().startSearch({aliasHelperHome("Desktop")});
    ASSERT_EQ(engine().breakAliasCount(), 1);
    // The link gives way to a folder of the same name with a file in it. Going by the path alone,
    // the clean would take that folder along with its contents, so the entry must be reported as
    // not removable.
    QFile::remove(link);
    TestFiles::write(link + "/inside.txt", "keep");
    const CleanResultPtr result = engine().clearAlias();
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{link});
    EXPECT_EQ(TestFiles::read(link + "/inside.txt"), "keep");
}

TEST_F(AliasHelperTest, StopDuringACleanKeepsTheRest)
{
    makeLink("Desktop/broken1", aliasHelperHome("nowhere"));
    makeLink("Desktop/broken2", aliasHelperHome("nowhere"));
    makeAlias("Desktop/valid", aliasHelperHome("t"));
    engine().startSearch({aliasHelperHome("Desktop")});
    // The scan checked the two broken links; this checks the working alias as well. All three are
    // now due to go, so whatever stays is owed to the Stop alone.
    engine().setEnable(true, false);

    // A Stop between asking for the clean and its worker holds: nothing goes.
    RefusingRemover remover;
    FileRemover::setInstance(&remover);
    // askClear lifts an earlier Stop and clearAlias does not, which is why a Stop given between
    // the two still holds when the clean begins.
    engine().askClear();
    engine().stopClear();
    EXPECT_EQ(engine().clearAlias()->fileCount(), 0);
    EXPECT_TRUE(remover.asked.isEmpty());

    // Asked again, then stopped after its first removal.
    engine().askClear();
    // The Stop arrives from inside the first removeItem, before the item is deleted. That removal
    // is still finished and counted, and the remover is not asked for the other two.
    remover.afterFirst = [] { AliasHelper::shareAliasHelper()->stopClear(); };
    const CleanResultPtr result = engine().clearAlias();

    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(remover.asked.size(), 1);
    // One broken link went and the working alias is still listed: the clean goes through the
    // broken entries before the working ones.
    EXPECT_EQ(engine().breakAliasCount(), 1);
    EXPECT_EQ(engine().aliasCount(), 1);
    EXPECT_TRUE(aliasHelperExistsNoFollow(aliasHelperHome("Desktop/valid")));
    // Each clean, the stopped-at-once one too, tells the screen it ended.
    EXPECT_EQ(postCount("aliasCleanModuleFinsh"), 2);
}

// The entry the last scan listed at the path.
AliasObjPtr listed(const QString &path)
{
    // Both lists are searched because an alias moves from one to the other when its target comes
    // or goes between scans.
    for (bool broken : {true, false}) {
        for (const AliasObjPtr &entry : AliasHelper::shareAliasHelper()->alias(broken)) {
            if (entry->path() == path)
                return entry;
        }
    }
    // ADD_FAILURE marks the test as failed but does not end it, so a blank entry is returned for
    // the callers that use the result at once.
    ADD_FAILURE() << "not listed: " << path.toStdString();
    return AliasObj::create();
}

QStringList namesIn(const QString &folder)
{
    // QDir leaves out dotted names without Hidden, and broken symbolic links without System. Both
    // are needed to notice a name that a Fix left behind.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

TEST_F(AliasHelperTest, FixRepointsAliasFileAndBrokenLink)
{
    const QString newTarget = aliasHelperHome("Documents/new.txt");
    TestFiles::write(newTarget, "new");
    const QString file = makeAlias("Desktop/file-alias", aliasHelperHome("old"));
    QFile::remove(aliasHelperHome("old"));
    const QString link = makeLink("Desktop/link-alias", aliasHelperHome("nowhere"));
    engine().startSearch({aliasHelperHome("Desktop")});
    ASSERT_EQ(engine().breakAliasCount(), 2);
    const AliasObjPtr fileEntry = listed(file);
    const AliasObjPtr linkEntry = listed(link);

    // Each entry is re-pointed in its own kind: the alias file gets a record of the new target,
    // and the symbolic link stays a symbolic link.
    EXPECT_EQ(engine().fixAlias(*fileEntry, newTarget), AliasHelper::FixOutcome::Fixed);
    EXPECT_EQ(AliasFile::resolve(file), newTarget);
    EXPECT_EQ(engine().fixAlias(*linkEntry, newTarget), AliasHelper::FixOutcome::Fixed);
    EXPECT_EQ(QFile::symLinkTarget(link), newTarget);
    // No private name is left beside them.
    EXPECT_EQ(namesIn(aliasHelperHome("Desktop")), (QStringList{"file-alias", "link-alias"}));
    EXPECT_EQ(TestFiles::read(newTarget), "new");
    EXPECT_TRUE(fileEntry->isRepointed() && linkEntry->isRepointed());
    // A later removal takes the re-pointed items, which are new on disk.
    EXPECT_TRUE(fileEntry->scanned().changeAt(file).isEmpty());
    // changeAt is empty while the path holds the very item the entry has on record. Had the Fix
    // kept the old record, a later clean would take its own new link for a stranger and leave it.
    EXPECT_TRUE(linkEntry->scanned().changeAt(link).isEmpty());

    engine().startSearch({aliasHelperHome("Desktop")});
    EXPECT_EQ(engine().aliasCount(), 1); // the re-pointed link works now and is no longer listed
    EXPECT_EQ(engine().breakAliasCount(), 0);
}

TEST_F(AliasHelperTest, FixWithImpossibleTargetChangesNothing)
{
    const QString file = makeAlias("Desktop/file-alias", aliasHelperHome("old"));
    QFile::remove(aliasHelperHome("old"));
    const QByteArray before = TestFiles::read(file);
    const QString link = makeLink("Desktop/link-alias", aliasHelperHome("nowhere"));
    engine().startSearch({aliasHelperHome("Desktop")});
    ASSERT_EQ(engine().breakAliasCount(), 2);

    // A missing path, a relative one and an empty one, each tried on the alias file and on the
    // link: six attempts, after which the bytes, the link's target and the folder's names must be
    // as before.
    const QStringList targets = {aliasHelperHome("missing"), "relative/path", ""};
    for (const QString &path : {file, link}) {
        for (const QString &target : targets) {
            EXPECT_EQ(engine().fixAlias(*listed(path), target), AliasHelper::FixOutcome::TargetMissing)
                << path.toStdString() << " -> " << target.toStdString();
        }
        EXPECT_FALSE(listed(path)->isRepointed());
    }
    EXPECT_EQ(TestFiles::read(file), before);
    EXPECT_EQ(QFile::symLinkTarget(link), aliasHelperHome("nowhere"));
    EXPECT_EQ(namesIn(aliasHelperHome("Desktop")), (QStringList{"file-alias", "link-alias"}));
}

// Between the scan and a Fix the disk may change: only the very alias the
// scan listed is replaced; whatever has its name by then stays as it is.
TEST_F(AliasHelperTest, FixActsOnlyOnTheAliasTheScanListed)
{
    const QString target = aliasHelperHome("Documents/new.txt");
    TestFiles::write(target, "new");
    struct Case
    {
        const char *name;
        // True starts from a broken symbolic link, false from an alias file whose target has been
        // removed.
        bool link;
        // Changes the disk after the scan; the path must keep what it leaves.
        std::function<void(const QString &path)> change;
        AliasHelper::FixOutcome expected;
    };
    const auto plainFile = [](const QString &path) {
        // Removed first, because opening a symbolic link for writing follows it: the name would
        // stay a link and the bytes would go to its target.
        QFile::remove(path);
        TestFiles::write(path, "the user's own notes");
    };
    const QList<Case> cases = {
        {"a plain file took the alias's name", false, plainFile, AliasHelper::FixOutcome::Changed},
        {"a plain file took the link's name", true, plainFile, AliasHelper::FixOutcome::Changed},
        {"the alias file was written over", false,
            [](const QString &path) { TestFiles::write(path, AliasRecord::magic() + QByteArray("/elsewhere/now")); },
            AliasHelper::FixOutcome::Changed},
        {"a folder took the alias's name", false,
            [](const QString &path) {
                // mkpath cannot make a folder while a file holds the name.
                QFile::remove(path);
                QDir().mkpath(path);
            },
            AliasHelper::FixOutcome::Changed},
        {"the link now points elsewhere", true,
            [](const QString &path) {
                // QFile::link does not replace an existing name, so the old link has to go first.
                QFile::remove(path);
                QFile::link("/elsewhere", path);
            },
            AliasHelper::FixOutcome::Changed},
        {"the alias is gone", false, [](const QString &path) { QFile::remove(path); }, AliasHelper::FixOutcome::Changed},
        // Same inode, size and time, but no longer our record: the mark decides.
        {"the same file lost the record's mark", false,
            [](const QString &path) {
                struct stat before;
                // A failed ASSERT in here leaves the lambda, not the test, which then goes on to
                // the Fix.
                ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
                QFile file(path);
                // ReadWrite without Truncate keeps the file and its length; the write below covers
                // just the mark at the start, so the inode and size stay the same.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.write(QByteArray(AliasRecord::magic().size(), 'n'));
                file.close();
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                // Puts back the access and modification times that the write moved. With the
                // inode, size and time all matching, the content has to give it away, hence
                // NotOurAlias instead of Changed.
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
            },
            AliasHelper::FixOutcome::NotOurAlias},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in a folder named after it, and the scan covers that folder alone, so
        // one broken alias is listed whatever the earlier cases left behind.
        const QString folder = aliasHelperHome("Desktop/") + c.name;
        const QString path = c.link ? makeLink(QString("Desktop/%1/alias").arg(c.name), aliasHelperHome("nowhere"))
                                    : makeAlias(QString("Desktop/%1/alias").arg(c.name), aliasHelperHome("old"));
        // Breaks the alias file by taking away the target that makeAlias made. In a link case no
        // such file exists and the call does nothing.
        QFile::remove(aliasHelperHome("old"));
        engine().startSearch({folder});
        ASSERT_EQ(engine().breakAliasCount(), 1);
        const AliasObjPtr entry = listed(path);
        c.change(path);
        // The state to keep is the one after the change, so names, inode, bytes and link target
        // are taken here and not before c.change().
        const QStringList namesBefore = namesIn(folder);
        struct stat before;
        const bool existed = ::lstat(QFile::encodeName(path).constData(), &before) == 0;
        // Bytes are read from a plain file alone. For a folder, a link or a missing name they stay
        // empty, and the comparison of bytes at the end is skipped.
        const QByteArray bytes = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() ? TestFiles::read(path) : QByteArray();
        const QString linkTarget = QFile::symLinkTarget(path);

        EXPECT_EQ(engine().fixAlias(*entry, target), c.expected);

        EXPECT_FALSE(entry->isRepointed());
        EXPECT_EQ(namesIn(folder), namesBefore);
        struct stat after;
        // Holds in both directions: what was there must still be there, and an alias that was gone
        // must not be made again by the Fix.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after) == 0, existed);
        // lstat fills before and after only when the name exists, so they are read in this branch
        // alone.
        if (existed) {
            // The same inode shows that the item was left in place; equal bytes alone would also
            // fit a copy put there in its stead.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(QFile::symLinkTarget(path), linkTarget);
            if (!bytes.isEmpty()) {
                EXPECT_EQ(TestFiles::read(path), bytes);
            }
        }
    }
    EXPECT_EQ(TestFiles::read(target), "new");
}

TEST_F(AliasHelperTest, FixThroughAFolderSwappedForALinkWritesNothing)
{
    const QString target = aliasHelperHome("Documents/new.txt");
    TestFiles::write(target, "new");
    const QString alias = makeAlias("Desktop/Work/alias", aliasHelperHome("old"));
    QFile::remove(aliasHelperHome("old"));
    engine().startSearch({aliasHelperHome("Desktop")});
    const AliasObjPtr entry = listed(alias);
    // Work now leads elsewhere, to an alias of the same name.
    const QString elsewhere = makeAlias("Elsewhere/alias", aliasHelperHome("old2"));
    QFile::remove(aliasHelperHome("old2"));
    // Kept to show that the other alias is untouched. It is a broken alias under the same file
    // name, so neither its name nor its kind tells it from the one scanned.
    const QByteArray elsewhereBytes = TestFiles::read(elsewhere);
    // The real folder has to be gone before the link can take its name. From here on the entry's
    // path leads through that link to Elsewhere/alias.
    ASSERT_TRUE(QDir(aliasHelperHome("Desktop/Work")).removeRecursively());
    ASSERT_TRUE(QFile::link(aliasHelperHome("Elsewhere"), aliasHelperHome("Desktop/Work")));

    // The path still resolves to an alias file, so a check of the path alone would pass and the
    // wrong file would be rewritten.
    EXPECT_EQ(engine().fixAlias(*entry, target), AliasHelper::FixOutcome::Changed);
    EXPECT_EQ(TestFiles::read(elsewhere), elsewhereBytes);
    EXPECT_EQ(namesIn(aliasHelperHome("Elsewhere")), QStringList{"alias"});
}

// Re-pointed aliases work: what is still listed counts them no more.
TEST_F(AliasHelperTest, RepointedAliasesAreNoJunk)
{
    const QString target = aliasHelperHome("Documents/new.txt");
    TestFiles::write(target, "new");
    const QString valid = makeAlias("Desktop/valid", aliasHelperHome("Documents/kept.txt"));
    const QString broken = makeAlias("Desktop/broken", aliasHelperHome("old"));
    QFile::remove(aliasHelperHome("old"));
    engine().startSearch({aliasHelperHome("Desktop")});
    const qint64 validSize = listed(valid)->size();
    ASSERT_EQ(engine().allAliasSize(), validSize + listed(broken)->size());

    const AliasObjPtr entry = listed(broken);
    ASSERT_EQ(engine().fixAlias(*entry, target), AliasHelper::FixOutcome::Fixed);
    // alias() hands out the engine's own list, so moving the entry from the broken list to the
    // working one shows at once in aliasCount().
    engine().alias(true).removeOne(entry);
    engine().alias(false).append(entry);
    EXPECT_EQ(engine().aliasCount(), 2);
    // The re-pointed entry counts as an alias, hence 2 above, but its size is left out: the total
    // falls from both sizes to that of valid.
    EXPECT_EQ(engine().allAliasSize(), validSize);
}

TEST_F(AliasHelperTest, StopBeforeTheWalkFindsNothing)
{
    makeAlias("Desktop/a", aliasHelperHome("t"));
    // A Stop holds until askSearch is called. startSearch does not lift it, so the scan below ends
    // with nothing found and bFinish() true.
    engine().setStop(true);
    EXPECT_TRUE(engine().useQueueScanApp({aliasHelperHome("Desktop")}).isEmpty());
    // A Stop pressed after the scan was asked for, before its worker ran.
    engine().startSearch({aliasHelperHome("Desktop")});
    EXPECT_EQ(engine().aliasCount(), 0);
    EXPECT_TRUE(engine().bFinish());

    // Lifts the Stop; without this call the next scan would come back empty as well.
    engine().askSearch();
    engine().startSearch({aliasHelperHome("Desktop")});
    EXPECT_EQ(engine().aliasCount(), 1);
    EXPECT_FALSE(engine().bFinish());
}

TEST_F(AliasHelperTest, StopDuringTheWalk)
{
    // One broken link in each of 3000 folders gives the walk enough to do that a Stop made near
    // its start should leave some of them unfound.
    const int folders = 3000;
    for (int i = 0; i < folders; ++i)
        makeLink(QString("Desktop/f%1/broken").arg(i), aliasHelperHome("nowhere"));

    std::atomic<bool> started{false};
    std::thread worker([&] {
        started.store(true);
        engine().startSearch({aliasHelperHome("Desktop")});
    });
    // started is set just before startSearch, so the Stop below comes early in the walk or even
    // shortly before it. Both are fine, since a Stop made before the walk holds too.
    while (!started.load())
        QThread::yieldCurrentThread();
    engine().stopSearch();
    // The worker fills the engine's lists, so they may be read only once it has ended.
    worker.join();

    EXPECT_TRUE(engine().bFinish());
    // How far the walk got depends on timing, so the test asks just for fewer than all. The end is
    // still posted, and once.
    EXPECT_LT(engine().breakAliasCount(), folders);
    EXPECT_EQ(engine().aliasCount(), 0);
    EXPECT_EQ(postCount("aliasScanModuleFinsh"), 1);
}

// Only files of a record's size are opened: a record at either edge of that
// range is still found, a file a byte outside it is not.
TEST_F(AliasHelperTest, FilesAtTheEdgesOfARecordsSizeAreLookedAt)
{
    // A record is a header of fixed size followed by the path's bytes, so the longest path allowed
    // gives the largest file.
    const int largest = AliasRecord::HeaderSize + AliasRecord::MaxPathBytes;
    struct Case
    {
        const char *name;
        int size;
        bool listed;
    };
    // The shortest broken record has a path of 2 bytes, "/z". A path of 1 byte can only be "/",
    // which exists and so makes a working alias, tested separately below. A bare header has no
    // path and is not listed.
    const QList<Case> cases = {
        {"header-only", AliasRecord::HeaderSize, false},
        {"shortest-broken", AliasRecord::HeaderSize + 2, true},
        {"largest", largest, true},
        {"above-largest", largest + 1, false},
    };
    QStringList expected;
    for (const Case &c : cases) {
        // A record of a path nothing is at ("/zzz..."), its length field
        // saying the size asked for.
        QByteArray record = AliasRecord::encode("/");
        // Comes to 0, 2, MaxPathBytes and MaxPathBytes + 1 for the four cases.
        const int pathBytes = c.size - AliasRecord::HeaderSize;
        // Writes the path's length, big-endian, at byte 26 of the header. It has to agree with the
        // bytes that follow, or a file could be turned down for the mismatch and not for its size.
        qToBigEndian<quint32>(quint32(pathBytes), reinterpret_cast<uchar *>(record.data()) + 26);
        // Drops the one-byte path "/" that encode put after the header, so the path made below can
        // take its place.
        record.truncate(AliasRecord::HeaderSize);
        // Without this check the header-only case would still be given a "/" and come out one byte
        // longer than it says.
        if (pathBytes > 0)
            record += "/" + QByteArray(pathBytes - 1, 'z');
        TestFiles::write(aliasHelperHome("Desktop/") + c.name, record);
        if (c.listed)
            expected.append(aliasHelperHome("Desktop/") + c.name);
    }
    // The shortest real record: an alias of "/".
    ASSERT_TRUE(AliasFile::write(aliasHelperHome("Desktop/root-alias"), "/"));
    ASSERT_EQ(QFileInfo(aliasHelperHome("Desktop/root-alias")).size(), AliasRecord::HeaderSize + 1);

    expected.sort();
    engine().startSearch({aliasHelperHome("Desktop")});
    EXPECT_EQ(paths(engine().alias(true)), expected);
    EXPECT_EQ(paths(engine().alias(false)), QStringList{aliasHelperHome("Desktop/root-alias")});
    EXPECT_EQ(listed(aliasHelperHome("Desktop/root-alias"))->orgPath(), "/");
}

// Folders are listed several at a time: every alias of a wide, deep tree is
// found once, a name that is no text keeps its bytes, and the list comes in
// path order however the folders finished.
TEST_F(AliasHelperTest, AWideTreeIsFoundWholeInPathOrder)
{
    QStringList expected;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            const QString folder = QString("Desktop/d%1/e%2").arg(a).arg(b);
            expected.append(makeLink(folder + "/broken", aliasHelperHome("nowhere")));
            TestFiles::write(aliasHelperHome(folder + "/plain"), QByteArray(60, 'p'));
            // True for 29 of the 144 folders. With a broken link in each folder and the raw name
            // added below, 144 + 29 + 1 = 174 paths are expected.
            if ((a + b) % 5 == 0)
                expected.append(makeAlias(folder + "/alias", aliasHelperHome("Documents/kept.txt")));
            // Not added to expected: a dotted name must stay unlisted even though the link is
            // broken.
            makeLink(folder + "/.hidden-broken", aliasHelperHome("nowhere"));
        }
    }
    // The bytes ff, fe and fa occur in no valid UTF-8 text. The folder and link are therefore made
    // with mkdir and symlink on the bytes themselves, since a trip through ordinary text could
    // change them.
    const QByteArray rawFolder = QFile::encodeName(aliasHelperHome("Desktop/d3")) + "/\xff\xfe-raw";
    ASSERT_EQ(::mkdir(rawFolder.constData(), 0755), 0);
    ASSERT_EQ(::symlink("/nowhere", (rawFolder + "/\xfa-broken").constData()), 0);
    // decode gives the path as the engine reports it, and encode must give back the same bytes,
    // which is checked at the end of the test.
    expected.append(FileName::decode(rawFolder + "/\xfa-broken"));
    QStringList sorted = expected;
    sorted.sort();

    // Scanned twice, because the order in which folders finish may differ from one run to the
    // next.
    for (int run = 0; run < 2; ++run) {
        QStringList found;
        for (const AliasObjPtr &entry : engine().useQueueScanApp({aliasHelperHome("Desktop")}))
            found.append(entry->path());
        // found is compared as it came, without sorting, so this checks the order as well as the
        // content; an alias found twice would fail it too.
        EXPECT_EQ(found, sorted) << "run " << run;
    }
    engine().startSearch({aliasHelperHome("Desktop")});
    const AliasObjPtr raw = listed(FileName::decode(rawFolder + "/\xfa-broken"));
    EXPECT_EQ(FileName::encode(raw->path()), rawFolder + "/\xfa-broken");
    // Looks the item up on disk by its decoded path, which works only if that path leads back to
    // the same raw bytes.
    EXPECT_TRUE(raw->scanned().changeAt(raw->path()).isEmpty());
    EXPECT_TRUE(raw->isLink());
}

// A walk of many folders tells the screen where it is at most about 30 times
// a second, the start path first.
TEST_F(AliasHelperTest, FoldersReachedAreAnnouncedAtMostAbout30ASecond)
{
    for (int i = 0; i < 3000; ++i)
        QDir().mkpath(aliasHelperHome(QString("Desktop/f%1/g").arg(i)));
    // Runs whatever is still queued, so that clearing m_posts leaves nothing from before the scan
    // to be counted.
    posts();
    m_posts.clear();
    QElapsedTimer timer;
    timer.start();
    engine().startSearch({aliasHelperHome("Desktop")});
    // Taken before posts() runs the event loop, so the limit below rests on the scan's own time.
    const qint64 elapsed = timer.elapsed();
    const QStringList folders = posts().filter(QRegularExpression("^aliasPathScanModuleFinsh:"));
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), "aliasPathScanModuleFinsh:" + aliasHelperHome("Desktop"));
    // One post every 33 ms is about 30 a second. A scan of 330 ms may announce 2 + 330 / 33 = 12
    // folders, where the 2 leaves room for the start path and for rounding.
    EXPECT_LE(folders.size(), 2 + elapsed / 33) << elapsed << " ms";
    // Nothing comes after the end of the scan.
    EXPECT_EQ(posts().last(), "aliasScanModuleFinsh");
}

TEST_F(AliasHelperTest, SortOrders)
{
    // Builds entries in memory, with no file behind them and no date set. Here a is the smaller
    // and checked one, b the larger and unchecked one.
    auto entry = [](const QString &path, qint64 size, bool checked) {
        AliasObjPtr e = AliasObj::create();
        e->setPath(path);
        e->setName(QFileInfo(path).fileName());
        e->setSize(size);
        e->setIsCheck(checked);
        return e;
    };
    const AliasObjPtr a = entry("/x/Apple", 10, true);
    const AliasObjPtr b = entry("/y/banana", 20, false);
    struct Case
    {
        qint64 type;
        qint64 asc;
        int expected; // a against b
    };
    // A result of -1 puts a first. Size with Ascending expects 1 for 10 against 20, so the larger
    // entry leads there, while Name with Ascending puts Apple before banana. Selection with
    // Ascending puts the checked entry first. Date gives 0, as neither entry has one.
    const QList<Case> cases = {
        {DataSource::Size, DataSource::Ascending, 1},
        {DataSource::Size, DataSource::Descending, -1},
        {DataSource::Name, DataSource::Ascending, -1},
        {DataSource::Name, DataSource::Descending, 1},
        {DataSource::Selection, DataSource::Ascending, -1},
        {DataSource::Selection, DataSource::Descending, 1},
        {DataSource::Date, DataSource::Ascending, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(a->compareWithSort(*b, DataSource(c.type, c.asc)), c.expected) << c.type << "/" << c.asc;
        // An entry must tie with itself in every order; a sort needs that to be consistent.
        EXPECT_EQ(a->compareWithSort(*a, DataSource(c.type, c.asc)), 0);
    }
    // Case-sensitive: upper case sorts before lower case.
    EXPECT_LT(entry("/z/Zed", 1, false)->compareWithSort(*b, DataSource(DataSource::Name, DataSource::Ascending)), 0);

    // The sort mode is shared by the whole process: it is reset here for a known start, and again
    // at the end so that the change does not linger.
    SortMode::shareSortMode().reset();
    // compareWithName takes its direction from the sort mode, not from an argument. After a reset
    // names run downwards, so Apple comes after banana; setNameAscending(true) turns that round.
    EXPECT_GT(a->compareWithName(*b), 0);
    SortMode::shareSortMode().setNameAscending(true);
    EXPECT_LT(a->compareWithName(*b), 0);
    SortMode::shareSortMode().reset();
    EXPECT_FALSE(SortMode::shareSortMode().nameAscending());
}

} // namespace
