#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "support/ChangeSinceScan.h"
#include "support/DiskSnapshot.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"

namespace {

constexpr const char *contentsChanged = "its contents changed since the scan";

// What happens inside a folder copy between the scan and REMOVE; `path`
// makes a path inside the folder the change is made to.
struct FolderChange
{
    const char *name;
    std::function<void(const std::function<QString(const QString &)> &path)> apply;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

const QList<FolderChange> &folderChanges()
{
    static const QList<FolderChange> table{
        {"a file added", [](const auto &path) { writeFile(path("notes.txt"), "written after the scan"); }},
        {"a file added deep inside", [](const auto &path) { writeFile(path("sub/notes.txt"), "written after the scan"); }},
        {"a hidden file added", [](const auto &path) { writeFile(path(".notes"), "written after the scan"); }},
        {"an empty folder added", [](const auto &path) { ASSERT_TRUE(QDir().mkpath(path("drafts"))); }},
        {"a link added", [](const auto &path) { ASSERT_TRUE(QFile::link(path("one.bin"), path("one alias"))); }},
        {"a file removed", [](const auto &path) { ASSERT_TRUE(QFile::remove(path("sub/two.bin"))); }},
        {"a folder removed", [](const auto &path) { ASSERT_TRUE(QDir(path("sub")).removeRecursively()); }},
        {"a file renamed", [](const auto &path) { ASSERT_TRUE(QFile::rename(path("one.bin"), path("uno.bin"))); }},
        {"a file edited",
            [](const auto &path) {
                QFile file(path("one.bin"));
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("the user's new paragraph");
            }},
        {"a file rewritten in the same second", [](const auto &path) { ChangeSinceScan::rewriteInTheSameSecond(path("sub/two.bin")); }},
        {"a file replaced",
            [](const auto &path) {
                // The same bytes under a new inode: another file all the same.
                QFile old(path("one.bin"));
                ASSERT_TRUE(old.open(QIODevice::ReadOnly));
                writeFile(path("one.bin.new"), old.readAll());
                ASSERT_EQ(
                    std::rename(QFile::encodeName(path("one.bin.new")).constData(), QFile::encodeName(path("one.bin")).constData()), 0);
            }},
        {"a file replaced by a folder",
            [](const auto &path) {
                ASSERT_TRUE(QFile::remove(path("one.bin")));
                ASSERT_TRUE(QDir().mkpath(path("one.bin")));
            }},
        {"a subfolder replaced by a link",
            [](const auto &path) {
                ASSERT_TRUE(QDir().rename(path("sub"), path("sub.moved")));
                ASSERT_TRUE(QFile::link(path("sub.moved"), path("sub")));
            }},
    };
    return table;
}

// Two equal folders, A and B, scanned; B is checked for removal.
class DuplicateFolderCopyRemovalTest : public DuplicateTestTree, public ::testing::WithParamInterface<std::tuple<int, bool>>
{
protected:
    void SetUp() override
    {
        DuplicateTestTree::SetUp();
        for (const char *folder : {"A", "B"}) {
            write(QStringLiteral("%1/one.bin").arg(QLatin1String(folder)), 40000, 1);
            write(QStringLiteral("%1/sub/two.bin").arg(QLatin1String(folder)), 40000, 2);
        }
    }

    // Scans A and B and checks B; the scan must have found the folder pair.
    FileArrayPtr scanAndCheckB()
    {
        m_engine.askScan();
        m_engine.listDupFile_new({path("A"), path("B")});
        const FileArrayList groups = m_engine.data();
        EXPECT_EQ(describe(groups).size(), 1);
        if (groups.size() != 1 || groups.first()->kind() != FileArray::Folder)
            return nullptr;
        for (const DupFileInfoPtr &copy : groups.first()->array())
            copy->setIsCheck(copy->path() == path("B"));
        return groups.first();
    }

    CleanResultPtr remove(bool immediate)
    {
        UserDefaults::standard().setBool("REMOVE_IMMEDIATE2", immediate);
        m_engine.createCleanData();
        return m_engine.clear();
    }

    std::function<QString(const QString &)> inside(const QString &folder) const
    {
        return [this, folder](const QString &relative) { return path(folder + QLatin1Char('/') + relative); };
    }

    QString trashed(const QString &name) const { return FileRemover::trashPath() + QLatin1Char('/') + name; }

    DuplicateFile m_engine;
};

class DuplicateChangedFolderCopyTest : public DuplicateFolderCopyRemovalTest
{
};

class DuplicateStoppedFolderCopyTest : public DuplicateFolderCopyRemovalTest
{
};

} // namespace

// Whatever changed below the checked folder copy since the scan, it stays
// whole: nothing of it is removed or trashed, its line fails and says why.
TEST_P(DuplicateChangedFolderCopyTest, TheChangedCopyStaysWithItsReason)
{
    const auto [which, immediate] = GetParam();
    const FolderChange &change = folderChanges().at(which);
    SCOPED_TRACE(change.name);
    ASSERT_NE(scanAndCheckB(), nullptr);
    change.apply(inside("B"));
    const QStringList before = QDir(path("B")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

    const CleanResultPtr result = remove(immediate);
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{path("B")});
    EXPECT_EQ(QDir(path("B")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), before);
    EXPECT_FALSE(QFileInfo::exists(trashed("B")));
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Failed);
    EXPECT_EQ(outcomes.first().reason, QString::fromLatin1(contentsChanged));
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first()->failed());
    EXPECT_TRUE(lines.first()->finish());
    EXPECT_TRUE(outcomes.first().copy->cannotRemoved());
}

INSTANTIATE_TEST_SUITE_P(Changes, DuplicateChangedFolderCopyTest,
    ::testing::Combine(::testing::Range(0, int(folderChanges().size())), ::testing::Bool()), [](const auto &info) {
        QString name = QString::fromLatin1(folderChanges().at(std::get<0>(info.param)).name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return (name + (std::get<1>(info.param) ? "_removed_at_once" : "_to_the_Trash")).toStdString();
    });

// An unchanged folder copy goes whole, to the Trash or at once; the other stays.
TEST_P(DuplicateFolderCopyRemovalTest, AnUnchangedCopyGoes)
{
    const bool immediate = std::get<1>(GetParam());
    ASSERT_NE(scanAndCheckB(), nullptr);

    const CleanResultPtr result = remove(immediate);
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), 80000);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("B")));
    EXPECT_EQ(QFileInfo::exists(trashed("B/sub/two.bin")), !immediate);
    EXPECT_TRUE(QFileInfo::exists(path("A/sub/two.bin")));
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Removed);
}

// The copy that stays changed instead: the checked one is then no longer a
// copy of anything left, and the keep-one rule keeps it.
TEST_P(DuplicateFolderCopyRemovalTest, ACheckedCopyStaysWhenTheOtherChanged)
{
    const bool immediate = std::get<1>(GetParam());
    ASSERT_NE(scanAndCheckB(), nullptr);
    ASSERT_TRUE(QFile::remove(path("A/sub/two.bin")));

    const CleanResultPtr result = remove(immediate);
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(path("B/sub/two.bin")));
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Kept);
    EXPECT_EQ(outcomes.first().reason, QStringLiteral("no other copy of it is left"));
}

// STOP inside the checked copy's removal: the result and the copy's line
// count what left the disk, and the copy's outcome says the Stop kept the rest.
// Removed at once: a move to the Trash on one disk is a single rename.
TEST_P(DuplicateStoppedFolderCopyTest, AStopInsideTheCopyCountsWhatWent)
{
    ASSERT_NE(scanAndCheckB(), nullptr);
    const DiskSnapshot before(path("B"));
    const StepTrigger stop(RemovalStep::Step::StopCheck, 3, [this] { m_engine.stopClear(); });

    const CleanResultPtr result = remove(true);
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_GT(before.goneBytes(), 0);
    EXPECT_LT(before.goneBytes(), 80000);
    EXPECT_EQ(result->totleSize(), before.goneBytes());
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->size(), before.goneBytes());
    EXPECT_TRUE(lines.first()->failed());
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Failed);
    EXPECT_EQ(outcomes.first().reason, QStringLiteral("the clean was stopped while it was being removed"));
    EXPECT_EQ(result->cannotRemoveReason(path("B")), outcomes.first().reason);
}

INSTANTIATE_TEST_SUITE_P(Removal, DuplicateFolderCopyRemovalTest, ::testing::Combine(::testing::Values(0), ::testing::Bool()),
    [](const auto &info) { return std::string(std::get<1>(info.param) ? "RemovedAtOnce" : "ToTheTrash"); });
INSTANTIATE_TEST_SUITE_P(Removal, DuplicateStoppedFolderCopyTest, ::testing::Combine(::testing::Values(0), ::testing::Values(true)));

namespace {

// B with a mount inside: a tmpfs, or a bind mount (the parameter's first part, 0 or 1).
class DuplicateMountScanTest : public DuplicateFolderCopyRemovalTest
{
protected:
    ScopedMount::Kind kind() const { return std::get<0>(GetParam()) == 0 ? ScopedMount::Kind::Tmpfs : ScopedMount::Kind::Bind; }
};

class DuplicateMountedCopyTest : public DuplicateMountScanTest
{
};

std::string mountName(const ::testing::TestParamInfo<std::tuple<int, bool>> &info)
{
    return std::string(std::get<0>(info.param) == 0 ? "tmpfs" : "bind") + (std::get<1>(info.param) ? "_removed_at_once" : "_to_the_Trash");
}

} // namespace

// What is mounted inside a scanned folder is never walked: none of it is
// offered as a copy, and the folder holding it is no folder copy.
TEST_P(DuplicateMountScanTest, NothingMountedIsOffered)
{
    // Large enough to be a group of its own.
    write("A/big.bin", 200000, 3);
    write("B/big.bin", 200000, 3);
    write("elsewhere/copy.bin", 200000, 3);
    const ScopedMount mount(kind(), path("B/shared"), path("elsewhere"));
    if (!mount.mounted())
        GTEST_SKIP() << ScopedMount::name(kind()) << " mounts are not allowed here";
    if (kind() == ScopedMount::Kind::Tmpfs)
        write("B/shared/copy.bin", 200000, 3);

    m_engine.askScan();
    m_engine.listDupFile_new({path("A"), path("B")});
    const FileArrayList groups = m_engine.data();
    EXPECT_FALSE(groups.isEmpty());
    for (const FileArrayPtr &group : groups) {
        for (const DupFileInfoPtr &copy : group->array()) {
            EXPECT_FALSE(copy->path().startsWith(path("B/shared"))) << copy->path().toStdString();
            EXPECT_NE(copy->path(), path("B"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mounts, DuplicateMountScanTest, ::testing::Combine(::testing::Range(0, 2), ::testing::Values(true)), mountName);

// A mount that came into the checked folder copy after the scan keeps the
// copy whole, and its line says why.
TEST_P(DuplicateMountedCopyTest, AMountInsideTheCheckedCopyKeepsIt)
{
    ASSERT_NE(scanAndCheckB(), nullptr);
    // Over B/sub: a tmpfs, or B/sub itself again (so every recorded identity still holds).
    const ScopedMount mount(kind(), path("B/sub"), path("B/sub"));
    if (!mount.mounted())
        GTEST_SKIP() << ScopedMount::name(kind()) << " mounts are not allowed here";

    const CleanResultPtr result = remove(std::get<1>(GetParam()));
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{path("B")});
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Failed);
    EXPECT_EQ(outcomes.first().reason, DiskBoundary::insideReason());
    EXPECT_TRUE(QFileInfo::exists(path("B/one.bin")));
    EXPECT_FALSE(QFileInfo::exists(trashed("B")));
    EXPECT_TRUE(QFileInfo::exists(path("A/sub/two.bin")));
    if (kind() == ScopedMount::Kind::Bind) {
        EXPECT_TRUE(QFileInfo::exists(path("B/sub/two.bin")));
    }
}

INSTANTIATE_TEST_SUITE_P(Mounts, DuplicateMountedCopyTest, ::testing::Combine(::testing::Range(0, 2), ::testing::Bool()), mountName);
