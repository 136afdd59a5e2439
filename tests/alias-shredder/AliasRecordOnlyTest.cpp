#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "alias-shredder/AliasHelper.h"
#include "platform/AliasFile.h"
#include "platform/AliasRecord.h"
#include "platform/FileName.h"
#include "platform/ScannedIdentity.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString aliasRecordOnlyHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

AliasHelper &engine()
{
    return *AliasHelper::shareAliasHelper();
}

QStringList aliasRecordOnlyNamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool aliasRecordOnlyExchange(const QString &a, const QString &b)
{
    return ::renameat2(AT_FDCWD, FileName::encode(a).constData(), AT_FDCWD, FileName::encode(b).constData(), RENAME_EXCHANGE) == 0;
}

quint64 aliasRecordOnlyInodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(FileName::encode(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// The name in the folder that holds the inode; empty when none.
QString aliasRecordOnlyNameOf(const QString &folder, quint64 inode)
{
    for (const QString &name : aliasRecordOnlyNamesIn(folder)) {
        if (aliasRecordOnlyInodeOf(folder + "/" + name) == inode)
            return name;
    }
    return QString();
}

// Only onto a free name.
bool aliasRecordOnlyRename(const QString &from, const QString &to)
{
    return ::renameat2(AT_FDCWD, FileName::encode(from).constData(), AT_FDCWD, FileName::encode(to).constData(), RENAME_NOREPLACE) == 0;
}

class AliasRecordOnlyTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(aliasRecordOnlyHome("Desktop")).removeRecursively(); }
};

} // namespace

// Another program swaps the alias's name with a document the scan never saw,
// over and over (renameat2 with RENAME_EXCHANGE), while Fix re-points the
// alias. The document is never written over, and every answer tells what
// happened: Fixed means the new record is on disk and the old alias gone,
// anything else leaves the old alias as it was. When the swap moved
// Moravel's new alias at the instant it was undone, it may stay beside the
// name as a program's save would (a safe end, the document untouched); the
// round then tidies the folder as the user would.
TEST_F(AliasRecordOnlyTest, FixNeverWritesOverADocumentSwappedIntoTheAliasName)
{
    const QString folder = aliasRecordOnlyHome("Desktop/swap");
    const QString alias = folder + "/alias";
    const QString document = folder + "/document.txt";
    const QString targets[2] = {aliasRecordOnlyHome("Documents/one.txt"), aliasRecordOnlyHome("Documents/two.txt")};
    for (const QString &target : targets)
        TestFiles::write(target, "target");
    QDir().mkpath(folder);
    ASSERT_TRUE(AliasFile::write(alias, targets[0]));
    const QByteArray precious = "the user's own notes, never to be replaced";
    TestFiles::write(document, precious);
    const quint64 documentInode = aliasRecordOnlyInodeOf(document);

    AliasObj entry;
    entry.setPath(alias);
    entry.setScanned(ScannedIdentity::of(alias));
    ASSERT_TRUE(entry.scanned().isValid());

    std::atomic<bool> swapping{false};
    std::atomic<bool> idle{true};
    // Declared after what it uses: any way out of the test (a failed ASSERT
    // among them) stops and joins it first.
    std::jthread swapper([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            if (!swapping.load()) {
                idle.store(true);
                std::this_thread::yield();
                continue;
            }
            idle.store(false);
            aliasRecordOnlyExchange(alias, document);
        }
        idle.store(true);
    });

    int fixed = 0;
    int refused = 0;
    constexpr int kRounds = 1500;
    for (int round = 0; round < kRounds; ++round) {
        const QString target = targets[(round + 1) % 2];
        const ScannedIdentity before = entry.scanned();
        swapping.store(true);
        const AliasHelper::FixOutcome outcome = engine().fixAlias(entry, target);
        swapping.store(false);
        while (!idle.load())
            std::this_thread::yield();

        // The document is the file it was, whole, whatever the outcome.
        const QStringList names = aliasRecordOnlyNamesIn(folder);
        const QString documentNow = aliasRecordOnlyNameOf(folder, documentInode);
        ASSERT_FALSE(documentNow.isEmpty()) << "the document is gone in round " << round;
        ASSERT_EQ(TestFiles::read(folder + "/" + documentNow), precious) << "the document was written over in round " << round;
        QString aliasNow;
        if (outcome == AliasHelper::FixOutcome::Fixed) {
            ++fixed;
            // The two names hold the document and the new alias, nothing else.
            ASSERT_EQ(names, (QStringList{"alias", "document.txt"})) << "round " << round;
            aliasNow = folder + "/" + (documentNow == "alias" ? "document.txt" : "alias");
            const ScannedIdentity now = ScannedIdentity::of(aliasNow);
            ASSERT_EQ(AliasFile::resolve(aliasNow), target) << "round " << round;
            ASSERT_TRUE(now.changeFrom(entry.scanned()).isEmpty()) << "round " << round;
            ASSERT_NE(now.inode(), before.inode()) << "round " << round;
        } else {
            ++refused;
            ASSERT_EQ(outcome, AliasHelper::FixOutcome::Changed) << "round " << round;
            const QString oldName = aliasRecordOnlyNameOf(folder, before.inode());
            ASSERT_FALSE(oldName.isEmpty()) << "the old alias is gone although refused, round " << round;
            ASSERT_TRUE(ScannedIdentity::of(folder + "/" + oldName).changeFrom(before).isEmpty())
                << "the old alias changed although refused, round " << round;
            // Anything else is Moravel's new alias, kept beside: it goes, and
            // the two swapped names get the document and the old alias back.
            for (const QString &name : names) {
                if (name == documentNow || name == oldName)
                    continue;
                ASSERT_EQ(AliasFile::resolve(folder + "/" + name), target) << name.toStdString() << " in round " << round;
                ASSERT_TRUE(QFile::remove(folder + "/" + name));
            }
            for (const QString &name : {documentNow, oldName}) {
                if (name == "alias" || name == "document.txt")
                    continue;
                const QString free = aliasRecordOnlyInodeOf(folder + "/alias") == 0 ? "alias" : "document.txt";
                ASSERT_TRUE(aliasRecordOnlyRename(folder + "/" + name, folder + "/" + free)) << "round " << round;
            }
            ASSERT_EQ(aliasRecordOnlyNamesIn(folder), (QStringList{"alias", "document.txt"})) << "round " << round;
            aliasNow = folder + "/" + aliasRecordOnlyNameOf(folder, before.inode());
        }
        // The next round fixes the alias wherever it is now.
        entry.setPath(aliasNow);
        entry.setScanned(ScannedIdentity::of(aliasNow));
    }
    EXPECT_GT(fixed, 0);
    EXPECT_EQ(fixed + refused, kRounds);
}

// A file that merely begins with the record's mark is no alias: it is not
// listed, and a removal of the broken list never reaches it.
TEST_F(AliasRecordOnlyTest, AFileThatOnlyStartsWithTheMarkIsNeverListedNorRemoved)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const QByteArray magic = AliasRecord::magic();
    QByteArray wrongLength = AliasRecord::encode("/");
    wrongLength.append("trailing");
    QByteArray relative = AliasRecord::encode("/");
    relative[AliasRecord::HeaderSize] = 'x';
    const QList<Case> cases = {
        {"fake-alias.txt", magic + " garbage that only starts like a record, long enough to look like one"},
        {"header-only", magic + QByteArray(AliasRecord::HeaderSize - magic.size(), '\0')},
        {"wrong-length", wrongLength},
        {"relative-path", relative},
    };
    for (const Case &c : cases)
        TestFiles::write(aliasRecordOnlyHome("Desktop/Docs/") + c.name, c.bytes);
    // A real broken alias beside them is found and removed.
    TestFiles::write(aliasRecordOnlyHome("gone.txt"), "soon gone");
    ASSERT_TRUE(AliasFile::write(aliasRecordOnlyHome("Desktop/Docs/real-alias"), aliasRecordOnlyHome("gone.txt")));
    QFile::remove(aliasRecordOnlyHome("gone.txt"));

    engine().startSearch({aliasRecordOnlyHome("Desktop")});
    QStringList broken;
    for (const AliasObjPtr &entry : engine().alias(true))
        broken.append(entry->path());
    EXPECT_EQ(broken, QStringList{aliasRecordOnlyHome("Desktop/Docs/real-alias")});
    EXPECT_TRUE(engine().alias(false).isEmpty());

    engine().setEnable(true, true);
    engine().askClear();
    const CleanResultPtr result = engine().clearAlias();
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(aliasRecordOnlyHome("Desktop/Docs/real-alias")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TestFiles::read(aliasRecordOnlyHome("Desktop/Docs/") + c.name), c.bytes);
    }
}
