#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/CrossDeviceMove.h"
#include "platform/FileRemover.h"
#include "platform/MoveLeftovers.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList crossDeviceMoveEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The one hidden item in a folder (the item being moved).
QString hiddenIn(const QString &folder)
{
    const QStringList hidden = LeftPrivateNames::under(folder);
    return hidden.size() == 1 ? hidden.first() : QString();
}

void append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

class CrossDeviceMoveTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(FileRemover::trashPath()).removeRecursively(); }
    void TearDown() override { m_trashDisk.reset(); }

    // A fresh tmpfs for the Trash and an empty Downloads; false where
    // mounting is not allowed.
    bool trashOnADiskOfItsOwn()
    {
        m_trashDisk.reset();
        m_trashDisk = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
        QDir(m_downloads).removeRecursively();
        QDir().mkpath(m_downloads);
        return m_trashDisk->mounted();
    }

    QString m_downloads = TestEnvironment::home() + "/Downloads";
    QString m_item = m_downloads + "/Holiday-video.mov";
    QByteArray m_video = QByteArray(5 * 1024 * 1024 + 77, 'v');
    std::unique_ptr<ScopedMount> m_trashDisk;
};

} // namespace

// A file written to while it is copied to a Trash on another disk is never
// lost: the copy goes, the file stays under its name with what was written,
// and the move fails saying why. An untouched file moves whole.
TEST_F(CrossDeviceMoveTest, AFileChangedDuringTheCopyStaysWithItsNewContent)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString saved = m_downloads + "/.Holiday-video.mov.saving";
    struct Case
    {
        const char *name;
        Step step;
        int occurrence;
        std::function<void(const QString &item, const QString &downloads)> edit;
        QByteArray expected; // what the user's name holds afterwards
        QString old; // where the old version is kept, when elsewhere
    };
    const QByteArray added = "appended while it was copied";
    const QByteArray newVersion = "the editor's new version";
    const std::vector<Case> cases{
        {"appended mid-copy", Step::StopCheck, 3, [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); },
            m_video + added, {}},
        {"appended once copied", Step::Copied, 1, [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); },
            m_video + added, {}},
        // Too late to keep the copy out: the old version stays whole in the Trash.
        {"appended right before the original goes", Step::Named, 1,
            [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); }, m_video + added,
            FileRemover::trashPath() + "/Holiday-video.mov"},
        {"a new version saved by rename mid-copy", Step::StopCheck, 2,
            [&](const QString &item, const QString &) {
                TestFiles::write(saved, newVersion);
                QFile::rename(saved, item);
            },
            newVersion, m_downloads + "/Holiday-video 2.mov"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_downloads).removeRecursively();
        TestFiles::write(m_item, m_video);
        const ScannedIdentity scanned = ScannedIdentity::of(m_item);
        QString why;
        {
            const StepTrigger trigger(c.step, c.occurrence, [&] { c.edit(m_item, m_downloads); });
            EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(m_item, scanned, nullptr, &why));
            EXPECT_GE(StepTrigger::reached(), c.occurrence);
        }
        EXPECT_EQ(why, CrossDeviceMove::changedWhileMoved());
        EXPECT_EQ(TestFiles::read(m_item), c.expected);
        if (!c.old.isEmpty()) {
            EXPECT_EQ(TestFiles::read(c.old), m_video);
        }
        EXPECT_EQ(crossDeviceMoveEntriesOf(FileRemover::trashPath()).size(), c.old.startsWith(FileRemover::trashPath()) ? 1 : 0);
        QFile::remove(FileRemover::trashPath() + "/Holiday-video.mov");
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(crossDeviceMoveEntriesOf(PrivateNames::folder()).isEmpty());
    }

    QDir(m_downloads).removeRecursively();
    TestFiles::write(m_item, m_video);
    QString trashed;
    EXPECT_TRUE(FileRemover::instance().moveScannedToTrash(m_item, ScannedIdentity::of(m_item), &trashed));
    EXPECT_EQ(trashed, FileRemover::trashPath() + "/Holiday-video.mov");
    EXPECT_EQ(TestFiles::read(trashed), m_video);
    EXPECT_FALSE(QFileInfo::exists(m_item));
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
}

// A Stop (here a quit signal's, through the thread's StopScope) during the
// copy of a large file takes the part made away and keeps the file.
TEST_F(CrossDeviceMoveTest, AStopDuringTheCopyKeepsTheFileAndNoPartOfIt)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    TestFiles::write(m_item, m_video);
    std::atomic<bool> stop{false};
    const FileRemover::StopScope scope(&stop);
    const StepTrigger trigger(Step::StopCheck, 2, [&] { stop = true; });
    QString why;
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(m_item, ScannedIdentity::of(m_item), nullptr, &why));
    EXPECT_EQ(why, QStringLiteral("it was stopped"));
    EXPECT_EQ(TestFiles::read(m_item), m_video);
    // The part made goes once the Stop was answered.
    EXPECT_TRUE(MoveLeftovers::waitUntilDone(60000));
    EXPECT_TRUE(crossDeviceMoveEntriesOf(FileRemover::trashPath()).isEmpty());
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
}

namespace {

// A POSIX ACL as the kernel keeps it in system.posix_acl_access (or
// _default): the owner, `user` with read, the group, the mask and others.
QByteArray aclValue(quint32 user, quint16 ownerPermissions)
{
    constexpr quint32 none = 0xffffffff;
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    const Entry entries[] = {{0x01, ownerPermissions, none}, {0x02, 4, user}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    QByteArray value;
    const auto put = [&value](quint64 n, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.append(char((n >> (8 * i)) & 0xff));
    };
    put(2, 4); // the format's version
    for (const Entry &entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return value;
}

// What an item carries: its extended attributes by name, owner and mode.
struct Carried
{
    QMap<QByteArray, QByteArray> attributes;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;

    bool operator==(const Carried &other) const
    {
        return attributes == other.attributes && owner == other.owner && group == other.group && mode == other.mode;
    }
};

void PrintTo(const Carried &carried, std::ostream *os)
{
    *os << "owner " << carried.owner << ":" << carried.group << " mode " << std::oct << carried.mode << std::dec;
    for (auto it = carried.attributes.cbegin(); it != carried.attributes.cend(); ++it)
        *os << " " << it.key().toStdString() << "=" << it.value().toHex().toStdString();
}

Carried carriedBy(const QString &path)
{
    Carried carried;
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return carried;
    carried.owner = st.st_uid;
    carried.group = st.st_gid;
    carried.mode = st.st_mode & 07777;
    char names[4096];
    const ssize_t n = ::llistxattr(name.constData(), names, sizeof names);
    for (const QByteArray &attribute : QByteArray(names, n > 0 ? n : 0).split('\0')) {
        char value[4096];
        const ssize_t size = attribute.isEmpty() ? -1 : ::lgetxattr(name.constData(), attribute.constData(), value, sizeof value);
        if (size >= 0)
            carried.attributes.insert(attribute, QByteArray(value, size));
    }
    return carried;
}

// Gives the item a tag, where it came from, an ACL and an owner of its own.
void giveAttributes(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    const auto set = [&name](const char *attribute, const QByteArray &value) {
        ASSERT_EQ(::lsetxattr(name.constData(), attribute, value.constData(), size_t(value.size()), 0), 0) << attribute;
    };
    set("user.xdg.origin.url", "https://example.org/where-it-came-from");
    set("user.tag", "Red");
    set("system.posix_acl_access", aclValue(1234, 7));
    if (folder)
        set("system.posix_acl_default", aclValue(4321, 6));
    ASSERT_EQ(::lchown(name.constData(), 1001, 1002), 0);
}

} // namespace

// A move across disks keeps what each file and folder carries: extended
// attributes, the ACL (a folder's default ACL too) and the owner, with the
// mode, and a file without an ACL gets none from the Trash's default ACL; a
// Trash whose disk keeps no extended attributes still takes the item,
// and the console log names what it could not keep.
TEST_F(CrossDeviceMoveTest, WhatAnItemCarriesGoesWithIt)
{
    const QString tagged = m_downloads + "/Tagged";
    const QStringList names{"", "/notes.txt", "/sub", "/sub/plan.txt", "/plain.txt"};
    const auto make = [&](bool folder) {
        QDir(m_downloads).removeRecursively();
        if (!folder) {
            TestFiles::write(tagged, "tagged file");
            giveAttributes(tagged, false);
            return;
        }
        TestFiles::write(tagged + "/notes.txt", "notes");
        TestFiles::write(tagged + "/sub/plan.txt", "plan");
        TestFiles::write(tagged + "/plain.txt", "plain");
        for (const QString &name : names) {
            if (name != "/plain.txt")
                giveAttributes(tagged + name, !name.endsWith(".txt"));
        }
    };
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file");
        const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
        if (!trash.mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        make(folder);
        const QByteArray inherited = aclValue(999, 6);
        ASSERT_EQ(::setxattr(QFile::encodeName(FileRemover::trashPath()).constData(), "system.posix_acl_default", inherited.constData(),
                      size_t(inherited.size()), 0),
            0);
        const QStringList items = folder ? names : QStringList{""};
        std::vector<Carried> before;
        for (const QString &name : items) {
            before.push_back(carriedBy(tagged + name));
            ASSERT_EQ(before.back().attributes.size(), name == "/plain.txt" ? 0 : folder && !name.endsWith(".txt") ? 4 : 3);
        }
        QString trashed;
        ASSERT_TRUE(FileRemover::instance().moveScannedToTrash(tagged, ScannedIdentity::of(tagged), &trashed));
        EXPECT_FALSE(QFileInfo::exists(tagged));
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].toStdString());
            EXPECT_EQ(carriedBy(trashed + items[i]), before[size_t(i)]);
        }
    }

    const QString log = TestEnvironment::root() + "/console.log";
    ConsoleLog::redirectTo(log);
    const ScopedMount bare(ScopedMount::Kind::Ramfs, FileRemover::trashPath());
    ASSERT_TRUE(bare.mounted());
    make(false);
    QString trashed;
    QString why;
    ASSERT_TRUE(FileRemover::instance().moveScannedToTrash(tagged, ScannedIdentity::of(tagged), &trashed, &why));
    EXPECT_EQ(TestFiles::read(trashed), "tagged file");
    EXPECT_EQ(carriedBy(trashed).owner, 1001u);
    // The item's line says it too.
    EXPECT_TRUE(why.startsWith("the other disk did not keep ")) << why.toStdString();
    EXPECT_TRUE(why.contains("user.tag (")) << why.toStdString();
    const QString said = QString::fromUtf8(TestFiles::read(log));
    EXPECT_TRUE(said.contains("Tagged was copied to another disk without what that disk did not keep: ")) << said.toStdString();
    EXPECT_TRUE(said.contains("user.tag (")) << said.toStdString();
    EXPECT_TRUE(said.contains("system.posix_acl_access (")) << said.toStdString();
}

// A pipe and a socket, alone or inside a folder, move to a Trash on another
// disk as mv moves them: made anew there with their mode. The copy and its
// name are flushed to the Trash's disk while the original is still there,
// so a power cut never loses both.
TEST_F(CrossDeviceMoveTest, PipesAndSocketsMoveAndTheCopyIsOnItsDiskBeforeTheOriginalGoes)
{
    const auto makeSpecial = [](const QString &path, mode_t type) {
        ASSERT_EQ(::mknod(QFile::encodeName(path).constData(), type | 0640, 0), 0) << path.toStdString();
    };
    struct Case
    {
        const char *name;
        QString item;
        std::function<void()> make;
        QStringList specials; // below the item; "" is the item itself
    };
    const QString project = m_downloads + "/Project";
    const QString pipe = m_downloads + "/build.fifo";
    const QList<Case> cases = {
        {"a folder holding a pipe and a socket", project,
            [&] {
                TestFiles::write(project + "/notes.txt", "notes");
                makeSpecial(project + "/pipe", S_IFIFO);
                QDir().mkpath(project + "/run");
                makeSpecial(project + "/run/daemon.sock", S_IFSOCK);
            },
            {"/pipe", "/run/daemon.sock"}},
        {"a pipe by itself", pipe, [&] { makeSpecial(pipe, S_IFIFO); }, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!trashOnADiskOfItsOwn())
            GTEST_SKIP() << "no file system can be mounted here";
        c.make();
        std::map<QString, mode_t> modes;
        for (const QString &special : c.specials) {
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(c.item + special).constData(), &st), 0);
            modes[special] = st.st_mode;
        }
        const QString target = FileRemover::trashPath() + "/" + QFileInfo(c.item).fileName();
        bool originalThere = false;
        bool copyNamed = false;
        QString trashed;
        QString why;
        {
            const StepTrigger flushed(Step::Flushed, 1, [&] {
                originalThere = !hiddenIn(m_downloads).isEmpty();
                struct stat st;
                copyNamed = ::lstat(QFile::encodeName(target + c.specials.first()).constData(), &st) == 0;
            });
            ASSERT_TRUE(FileRemover::instance().moveScannedToTrash(c.item, ScannedIdentity::of(c.item), &trashed, &why))
                << why.toStdString();
            EXPECT_EQ(StepTrigger::reached(), 1);
        }
        EXPECT_TRUE(originalThere);
        EXPECT_TRUE(copyNamed);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_EQ(trashed, target);
        EXPECT_TRUE(crossDeviceMoveEntriesOf(m_downloads).isEmpty()) << crossDeviceMoveEntriesOf(m_downloads).join(' ').toStdString();
        for (const QString &special : c.specials) {
            SCOPED_TRACE(special.toStdString());
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(target + special).constData(), &st), 0);
            EXPECT_EQ(st.st_mode, modes[special]);
        }
        if (c.item == project) {
            EXPECT_EQ(TestFiles::read(target + "/notes.txt"), "notes");
        }
    }
}

namespace {

// Runs an action right before each flush a move makes, on the thread that
// flushes, with what it flushes and the folder it is asked for; the hook goes
// with the object.
class FlushWatch
{
public:
    explicit FlushWatch(std::function<void(const struct stat &folder, CrossDeviceMove::Flushed what)> action)
    {
        s_action = std::move(action);
        CrossDeviceMove::setFlushHook(&FlushWatch::flushing);
    }
    ~FlushWatch()
    {
        CrossDeviceMove::setFlushHook(nullptr);
        s_action = nullptr;
    }
    FlushWatch(const FlushWatch &) = delete;
    FlushWatch &operator=(const FlushWatch &) = delete;

private:
    static void flushing(int fd, CrossDeviceMove::Flushed what)
    {
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        s_action(st, what);
    }
    static inline std::function<void(const struct stat &, CrossDeviceMove::Flushed)> s_action;
};

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file and folder of an item, the item too: what holds data or names.
QStringList filesAndFoldersOf(const QString &item)
{
    QStringList found{item};
    QDirIterator it(item, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isFile() || QFileInfo(path).isDir())
            found << path;
    }
    found.sort();
    return found;
}

void makeTree(const QString &folder, int files)
{
    for (int i = 0; i < files; ++i)
        TestFiles::write(folder + QStringLiteral("/part %1/clip %2.mov").arg(i % 3).arg(i), QByteArray(4096 + i, 'c'));
}

} // namespace

// A move to a Trash on another disk forces the copy onto that disk in one
// pass once every file and folder of it is there, before it gets its name,
// then the Trash folder with that name, all while the original is still
// there: two flushes, however many files.
TEST_F(CrossDeviceMoveTest, TheWholeCopyIsOnItsDiskBeforeTheOriginalGoes)
{
    const QString project = m_downloads + "/Project";
    struct Case
    {
        const char *name;
        QString item;
        std::function<void()> make;
    };
    const std::vector<Case> cases{
        {"a file", m_item, [&] { TestFiles::write(m_item, m_video); }},
        {"a folder tree with a link and a pipe", project,
            [&] {
                makeTree(project, 7);
                QDir().mkpath(project + "/empty");
                ASSERT_EQ(::symlink("part 0", QFile::encodeName(project + "/link").constData()), 0);
                ASSERT_EQ(::mkfifo(QFile::encodeName(project + "/part 1/pipe").constData(), 0600), 0);
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!trashOnADiskOfItsOwn())
            GTEST_SKIP() << "no file system can be mounted here";
        c.make();
        const QStringList items = filesAndFoldersOf(c.item);
        const QString target = FileRemover::trashPath() + "/" + QFileInfo(c.item).fileName();
        struct Flush
        {
            CrossDeviceMove::Flushed what;
            ino_t folder;
            bool originalThere;
            bool named;
            qsizetype copied; // files and folders under the copy's private name
        };
        std::vector<Flush> flushes;
        QString trashed;
        {
            const FlushWatch watch([&](const struct stat &st, CrossDeviceMove::Flushed what) {
                const QString copy = hiddenIn(FileRemover::trashPath());
                flushes.push_back({what, st.st_ino, !hiddenIn(m_downloads).isEmpty(), QFileInfo::exists(target),
                    copy.isEmpty() ? 0 : filesAndFoldersOf(copy).size()});
            });
            ASSERT_TRUE(FileRemover::instance().moveScannedToTrash(c.item, ScannedIdentity::of(c.item), &trashed));
        }
        ASSERT_EQ(trashed, target);
        EXPECT_FALSE(QFileInfo::exists(c.item));
        ASSERT_EQ(flushes.size(), 2u);
        EXPECT_EQ(flushes[0].what, CrossDeviceMove::Flushed::Disk);
        EXPECT_EQ(flushes[0].folder, inodeOf(FileRemover::trashPath()));
        EXPECT_TRUE(flushes[0].originalThere);
        EXPECT_FALSE(flushes[0].named);
        EXPECT_EQ(flushes[0].copied, items.size());
        EXPECT_EQ(flushes[1].what, CrossDeviceMove::Flushed::Folder);
        EXPECT_EQ(flushes[1].folder, inodeOf(FileRemover::trashPath()));
        EXPECT_TRUE(flushes[1].originalThere);
        EXPECT_TRUE(flushes[1].named);
        EXPECT_EQ(filesAndFoldersOf(target).size(), items.size());
    }
}

// A Stop while a move waits for the Trash's disk (a flush held, as on a disk
// holding much that other programs wrote) is answered within a second,
// without waiting for that flush. While the copy is flushed, the copy goes
// and the item stays whole under its name with what it carries; once the
// copy has its name, the item is in the Trash and its original goes once
// that name is on the disk.
TEST_F(CrossDeviceMoveTest, AStopWhileTheCopyIsFlushedIsAnsweredAtOnce)
{
    const QString project = m_downloads + "/Project";
    constexpr int kFiles = 40;
    struct Case
    {
        const char *name;
        QString item;
        CrossDeviceMove::Flushed at;
    };
    const std::vector<Case> cases{
        {"a file, while its copy is flushed", m_item, CrossDeviceMove::Flushed::Disk},
        {"a folder, while its copy is flushed", project, CrossDeviceMove::Flushed::Disk},
        {"a folder, once its copy has its name", project, CrossDeviceMove::Flushed::Folder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!trashOnADiskOfItsOwn())
            GTEST_SKIP() << "no file system can be mounted here";
        if (c.item == project) {
            makeTree(project, kFiles);
            giveAttributes(project + "/part 1", true);
            giveAttributes(project + "/part 2/clip 5.mov", false);
        } else {
            TestFiles::write(m_item, m_video);
            giveAttributes(m_item, false);
        }
        const QStringList items = filesAndFoldersOf(c.item);
        std::map<QString, Carried> before;
        std::map<QString, QByteArray> contents;
        for (const QString &path : items) {
            before[path.mid(c.item.size())] = carriedBy(path);
            if (QFileInfo(path).isFile())
                contents[path.mid(c.item.size())] = TestFiles::read(path);
        }
        std::atomic<bool> stop{false};
        std::atomic<bool> flushHeld{true};
        std::atomic<bool> flushLeft{false};
        const FileRemover::StopScope scope(&stop);
        QElapsedTimer sinceStop;
        QString why;
        bool moved = false;
        bool originalStillThere = false;
        {
            const FlushWatch watch([&](const struct stat &, CrossDeviceMove::Flushed what) {
                if (what != c.at || stop)
                    return;
                sinceStop.start();
                stop = true;
                while (flushHeld)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                flushLeft = true;
            });
            moved = FileRemover::instance().moveScannedToTrash(c.item, ScannedIdentity::of(c.item), nullptr, &why);
            ASSERT_TRUE(stop);
            EXPECT_LT(sinceStop.elapsed(), 1000);
            originalStillThere = !hiddenIn(m_downloads).isEmpty() || QFileInfo::exists(c.item);
            flushHeld = false;
            while (!flushLeft)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(MoveLeftovers::waitUntilDone(60000));
        const bool inTrash = c.at == CrossDeviceMove::Flushed::Folder;
        // Answered while the flush was held: the original was not touched yet.
        EXPECT_TRUE(originalStillThere);
        EXPECT_EQ(moved, inTrash);
        EXPECT_EQ(why, inTrash ? QString() : QStringLiteral("it was stopped"));
        const QString place = inTrash ? FileRemover::trashPath() + "/" + QFileInfo(c.item).fileName() : c.item;
        EXPECT_EQ(QFileInfo::exists(c.item), !inTrash);
        if (!inTrash) {
            EXPECT_TRUE(crossDeviceMoveEntriesOf(FileRemover::trashPath()).isEmpty()) << crossDeviceMoveEntriesOf(FileRemover::trashPath()).join(' ').toStdString();
        }
        const QStringList now = filesAndFoldersOf(place);
        EXPECT_EQ(now.size(), items.size());
        for (const QString &path : now) {
            SCOPED_TRACE(path.toStdString());
            const QString relative = path.mid(place.size());
            EXPECT_EQ(carriedBy(path), before[relative]);
            if (contents.count(relative)) {
                EXPECT_EQ(TestFiles::read(path), contents[relative]);
            }
        }
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(crossDeviceMoveEntriesOf(PrivateNames::folder()).isEmpty());
    }
}
