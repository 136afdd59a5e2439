#include <QHash>
#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

#include "UninstallerTestHome.h"
#include "platform/FileName.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/InventoryWalk.h"

using namespace UninstallerTestHome;

namespace {

// How often each watched folder was opened, as the kernel saw it: a folder
// is listed only after it is opened, whoever lists it.
class FolderOpens
{
public:
    FolderOpens()
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
    }
    ~FolderOpens() { ::close(m_fd); }

    void watch(const QString &folder)
    {
        const int wd = ::inotify_add_watch(m_fd, FileName::encode(folder).constData(), IN_OPEN | IN_ONLYDIR);
        ASSERT_GE(wd, 0) << folder.toStdString();
        m_folders.insert(wd, folder);
        m_counts.insert(folder, 0);
    }

    QHash<QString, int> counts()
    {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The folder itself was opened (an entry in it would carry a name).
                if ((event->mask & IN_OPEN) && event->len == 0 && m_folders.contains(event->wd))
                    ++m_counts[m_folders.value(event->wd)];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_counts;
    }

private:
    int m_fd;
    QHash<int, QString> m_folders;
    QHash<QString, int> m_counts;
};

class InventoryWalkTest : public Fixture
{
};

} // namespace

// The first all-mode search looks for bundles and installer files in one
// listing of each folder, the home's Library included (installer files only).
TEST_F(InventoryWalkTest, TheWholeHomeSearchListsEachFolderOnceAndFindsBothKinds)
{
    const QString app = makeBundle(home() + "/Applications/Tools/Tool.app", "com.t.tool");
    const QString deepApp = makeBundle(home() + "/Documents/deep/Deep.app", "com.d.deep");
    makeBundle(home() + "/Library/Application Support/Helper.app", "com.h.helper");
    const QString system = makeBundle(systemRoot() + "/Applications/System.app", "com.s.system");
    TestFiles::write(home() + "/Downloads/Setup.dmg");
    TestFiles::write(home() + "/Documents/deep/leaf/tool.pkg");
    TestFiles::write(home() + "/Library/Caches/leaf/update.mpkg");
    TestFiles::write(home() + "/Library/Caches/leaf/notes.txt");
    QDir().mkpath(home() + "/Applications/Empty");
    // Folders without subfolders: each opening of one is a listing of it.
    const QStringList leaves{
        home() + "/Downloads", home() + "/Documents/deep/leaf", home() + "/Library/Caches/leaf", home() + "/Applications/Empty"};
    FolderOpens opens;
    for (const QString &leaf : leaves)
        opens.watch(leaf);

    auto search = engine();
    search->searchApplications({SystemRoot::applicationsPath(), home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));

    const QHash<QString, int> counts = opens.counts();
    for (const QString &leaf : leaves)
        EXPECT_EQ(counts.value(leaf), 1) << leaf.toStdString();
    QStringList found;
    for (const AppItemPtr &item : search->allApplications())
        found.append(item->path());
    found.sort();
    QStringList expected{deepApp, system, app};
    expected.sort();
    EXPECT_EQ(found, expected);
    ASSERT_TRUE(installers->isFinish());
    EXPECT_EQ(installers->installPaths(),
        (QStringList{
            home() + "/Documents/deep/leaf/tool.pkg", home() + "/Downloads/Setup.dmg", home() + "/Library/Caches/leaf/update.mpkg"}));
}

// What each kind of entry is to the one walk: a table of names below an
// application root that is also the installer root, with the home's
// Library skipped for bundles.
TEST_F(InventoryWalkTest, EachEntryIsRecognisedWithItsOwnPruning)
{
    const QString root = home() + "/scope";
    makeBundle(root + "/Found.app", "com.f.found");
    makeBundle(root + "/Library/Skipped.app", "com.s.skipped");
    makeBundle(root + "/.hidden/Hidden.app", "com.h.hidden");
    makeBundle(root + "/NoInfo.app", "", "", 10, false);
    makeBundle(root + "/Found.app/Contents/Inner.app", "com.i.inner");
    TestFiles::write(root + "/a.dmg");
    TestFiles::write(root + "/.hidden.pkg"); // a hidden file counts, a hidden folder is not entered
    TestFiles::write(root + "/.hidden/in.dmg");
    TestFiles::write(root + "/Library/kept.mpkg");
    TestFiles::write(root + "/Found.app/Contents/inside.pkg");
    TestFiles::write(root + "/.dmg"); // nothing before the suffix
    TestFiles::write(root + "/tar.dmg.gz");
    QDir().mkpath(root + "/folder.pkg");
    TestFiles::write(root + "/folder.pkg/b.pkg");
    QFile::link(root + "/a.dmg", root + "/link.dmg");
    QFile::link(root + "/Found.app", root + "/Linked.app");

    InventoryWalk::Request request;
    request.applicationRoots = {root};
    request.skipped = {root + "/Library"};
    request.installerRoot = root;
    const InventoryWalk::Result result = InventoryWalk::run(request);
    ASSERT_EQ(result.applications.size(), 1);
    EXPECT_EQ(result.applications.first().path, root + "/Found.app");
    EXPECT_EQ(result.applications.first().displayName, "Found");
    EXPECT_EQ(result.applications.first().bundleID, "com.f.found");
    EXPECT_EQ(
        result.installers, (QStringList{root + "/.hidden.pkg", root + "/Library/kept.mpkg", root + "/a.dmg", root + "/folder.pkg/b.pkg"}));
    EXPECT_FALSE(result.stopped);
    EXPECT_FALSE(result.capped);
}

// A stopped search found the installer files of part of the home only: it
// publishes none, and the next wait walks for them anew.
TEST_F(InventoryWalkTest, AStoppedSearchLeavesTheInstallerWalkToBeDone)
{
    TestFiles::write(home() + "/Downloads/Setup.dmg");
    auto search = engine();
    search->stopSearch();
    search->searchApplications({home()});
    ASSERT_TRUE(waitFor([&] { return search->done(); }));
    EXPECT_FALSE(installers->isFinish());
    EXPECT_TRUE(installers->installPaths().isEmpty());
    installers->waitFinish();
    EXPECT_EQ(installers->installPaths(), QStringList{home() + "/Downloads/Setup.dmg"});
}
