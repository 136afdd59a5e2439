/*
 * Scans one small tree through roots that reach the same folder in several ways, and checks that a
 * stored file is never paired with itself. Each layout builds the tree and names the roots through
 * the fixture's helpers. The test scans them, tells the copies of a group apart by device and
 * inode instead of by path, then checks every copy and removes for good, expecting one file of the
 * pair to survive. A layout that needs a mount is skipped where mounting is refused.
 */
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/UserDefaults.h"

namespace {

// Must stay at 70,000 or more, the size from which the scan keeps a group.
constexpr qint64 kDuplicateRootsBig = 80000;

struct Layout
{
    const char *name;
    // Builds the tree and gives the roots; false when the layout cannot be
    // made here (a bind mount needs the right to mount).
    std::function<bool(class DuplicateRootsTest &, QStringList &roots)> make;
    // Real copies the layout holds: groups expected.
    int groups;
};

class DuplicateRootsTest : public DuplicateTestTree, public ::testing::WithParamInterface<int>
{
public:
    // The mount goes before the base class takes the tree down: a mount point cannot be removed,
    // and a deletion walking into it would reach the real files. MNT_DETACH takes it out of the
    // tree even while something still uses it.
    void TearDown() override
    {
        if (!m_mounted.isEmpty())
            ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        DuplicateTestTree::TearDown();
    }
    // real/photos: one true pair and lone files; real/docs: a lone file.
    void makeReal()
    {
        // Only the beach files share size and pattern. The others are 10, 20 and 30 bytes longer
        // with patterns of their own, so a group beyond the first would mean that a file was met
        // twice.
        write("real/photos/beach.bin", kDuplicateRootsBig, 1);
        write("real/photos/beach copy.bin", kDuplicateRootsBig, 1);
        write("real/photos/hill.bin", kDuplicateRootsBig + 10, 2);
        write("real/photos/deep/lake.bin", kDuplicateRootsBig + 20, 3);
        write("real/docs/letter.bin", kDuplicateRootsBig + 30, 4);
    }
    QString p(const QString &relative) const { return path(relative); }
    bool bindMount(const QString &from, const QString &onto)
    {
        QDir().mkpath(path(onto));
        if (::mount(QFile::encodeName(path(from)).constData(), QFile::encodeName(path(onto)).constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        // Remembered only after success, so TearDown leaves a refused mount alone. There is room
        // for one path, so a layout can use one bind mount.
        m_mounted = path(onto);
        return true;
    }
    void makeLink(const QString &target, const QString &relative) { link(target, relative); }

    DuplicateFile m_engine;
    QString m_mounted;
};

// Device and inode name the stored file whatever path leads to it, also through a bind mount.
// lstat takes a link as itself. A path that cannot be read gives {0, 0}, so two such paths would
// look like one item.
QPair<quint64, quint64> identity(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

const QList<Layout> &layouts()
{
    static const QList<Layout> table{
        {"a linked parent folder",
            [](DuplicateRootsTest &t, QStringList &roots) {
                t.makeReal();
                t.makeLink("real", "shortcut");
                roots = {t.p("real/photos"), t.p("shortcut/photos")};
                return true;
            },
            1},
        {"a linked root",
            [](DuplicateRootsTest &t, QStringList &roots) {
                t.makeReal();
                t.makeLink("real/photos", "Pictures");
                roots = {t.p("Pictures")};
                return true;
            },
            1},
        {"a linked root beside its target",
            [](DuplicateRootsTest &t, QStringList &roots) {
                t.makeReal();
                t.makeLink("real", "data");
                // The link comes first, then a folder inside its target, then the target itself,
                // so both overlap and order are tried.
                roots = {t.p("data"), t.p("real/photos"), t.p("real")};
                return true;
            },
            1},
        {"the same folder twice",
            [](DuplicateRootsTest &t, QStringList &roots) {
                t.makeReal();
                // Three spellings of one folder: plain, with a closing slash and by way of "..".
                // Comparing the roots as strings would take them for three.
                roots = {t.p("real"), t.p("real/"), t.p("real/photos/../../real")};
                return true;
            },
            1},
        {"a bind mount of a folder",
            [](DuplicateRootsTest &t, QStringList &roots) {
                t.makeReal();
                // A bind mount is no link, so resolving links does not show that both roots are
                // one folder. Only the identity of the folder does.
                if (!t.bindMount("real", "mirror"))
                    return false;
                roots = {t.p("real"), t.p("mirror")};
                return true;
            },
            1},
    };
    return table;
}

} // namespace

// Whatever way the roots reach one folder, it is walked once: no file or
// folder is its own duplicate, and a removal of every copy leaves one.
TEST_P(DuplicateRootsTest, NoItemIsItsOwnDuplicateAndRemovalLeavesACopy)
{
    const Layout &layout = layouts().at(GetParam());
    SCOPED_TRACE(layout.name);
    QStringList roots;
    if (!layout.make(*this, roots))
        GTEST_SKIP() << layout.name << ": this test may not mount";

    m_engine.listDupFile_new(roots);
    const FileArrayList groups = m_engine.data();
    ASSERT_EQ(groups.size(), layout.groups) << describe(groups).size();
    for (const FileArrayPtr &group : groups) {
        QSet<QPair<quint64, quint64>> seen;
        for (const DupFileInfoPtr &copy : group->array()) {
            EXPECT_FALSE(seen.contains(identity(copy->path()))) << copy->path().toStdString() << " is listed twice";
            seen.insert(identity(copy->path()));
            // Nothing the user will remove lies behind a link.
            EXPECT_EQ(QFileInfo(copy->path()).canonicalFilePath(), copy->path());
        }
        EXPECT_EQ(group->count(), 2);
    }

    // The worst case: every copy checked, removed for good.
    UserDefaults::standard().setBool(QStringLiteral("REMOVE_IMMEDIATE2"), true);
    // Marks are set on the copies the engine itself holds, so createCleanData below sees them.
    for (const FileArrayPtr &group : groups) {
        for (const DupFileInfoPtr &copy : group->array())
            copy->setIsCheck(true);
    }
    m_engine.createCleanData();
    const CleanResultPtr result = m_engine.clear();
    // Of the two checked copies one goes and one is kept. Had one file been listed under two
    // paths, removing the first would have destroyed the data of both.
    EXPECT_EQ(result->fileCount(), 1);
    // Counts the survivors without asking which of the two it is.
    const int left = int(QFile::exists(p("real/photos/beach.bin"))) + int(QFile::exists(p("real/photos/beach copy.bin")));
    EXPECT_EQ(left, 1);
    for (const char *lone : {"real/photos/hill.bin", "real/photos/deep/lake.bin", "real/docs/letter.bin"})
        EXPECT_TRUE(QFile::exists(p(QString::fromLatin1(lone)))) << lone;
}

// The range has to match the five rows of the table. Spaces become underscores because a test name
// may not hold them.
INSTANTIATE_TEST_SUITE_P(Layouts, DuplicateRootsTest, ::testing::Range(0, 5), [](const ::testing::TestParamInfo<int> &info) {
    QString name = QString::fromLatin1(layouts().at(info.param).name);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
});
