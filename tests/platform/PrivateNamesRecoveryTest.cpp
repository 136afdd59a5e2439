#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/JournalLock.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/ForkedChild.h"
#include "support/LeftByAKill.h"
#include "support/LeftPrivateNames.h"
#include "support/OtherJournalOwner.h"
#include "support/ProgramSave.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList privateNamesRecoveryEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The journal's records (what the "kept" folder holds is not one any more,
// nor what was said of a waiting one).
QStringList records()
{
    QStringList entries = privateNamesRecoveryEntriesOf(PrivateNames::folder());
    entries.removeAll(QStringLiteral("kept"));
    entries.removeIf([](const QString &name) { return name.endsWith(".told"); });
    return entries;
}

// A removal of `item` killed (SIGKILL) once it has its private name, as a
// crash would leave it: the item hidden in its folder, its record written.
void killWhileHidden(const QString &item)
{
    const ScannedIdentity scanned = ScannedIdentity::of(item);
    const int status = ForkedChild::run([&] {
        const StepTrigger trigger(Step::Hidden, 1, ForkedChild::killSelf);
        return int(FileRemover::instance().removeScanned(item, scanned));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_FALSE(QFileInfo::exists(item));
    ASSERT_EQ(LeftPrivateNames::under(QFileInfo(item).path()).size(), 1);
}

void rename(const QString &from, const QString &to)
{
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0) << from.toStdString();
}

class PrivateNamesRecoveryTest : public ::testing::Test
{
protected:
    QString m_home = TestEnvironment::home();
};

} // namespace

// The folder a hidden item waits in cannot be reached at the next start: it
// was renamed, replaced by a link or by another folder, or its disk is not
// mounted yet; or the name cannot be given back there. The record stays and the start says which item waits and
// where; a later start, with the folder back, gives the item its name.
TEST_F(PrivateNamesRecoveryTest, ARecordWaitsUntilItsFolderIsBack)
{
    const QString holder = TestEnvironment::root() + "/usb-disk";
    const ScopedMount disk(ScopedMount::Kind::Tmpfs, holder);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString usb = m_home + "/Media/USB";
    std::optional<ScopedMount> plugged;
    const auto plugIn = [&] { plugged.emplace(ScopedMount::Kind::Bind, usb, holder); };
    const auto unplug = [&] { plugged.reset(); };

    const QString app = m_home + "/Library/Caches/com.example.app";
    // The folder seen again read-only: the name cannot be given back there.
    std::optional<ScopedMount> readOnly;
    const auto lock = [&] {
        readOnly.emplace(ScopedMount::Kind::Bind, app, app);
        ASSERT_EQ(::mount(nullptr, QFile::encodeName(app).constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    };
    struct Case
    {
        const char *name;
        QString item;
        std::function<void()> away;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"the folder renamed", app + "/data.bin", [&] { rename(app, app + "-moved"); }, [&] { rename(app + "-moved", app); }},
        {"the folder replaced by a link", app + "/data.bin",
            [&] {
                rename(app, app + "-real");
                ASSERT_TRUE(QFile::link(app + "-real", app));
            },
            [&] {
                ASSERT_TRUE(QFile::remove(app));
                rename(app + "-real", app);
            }},
        {"a folder above replaced by a link", app + "/data.bin",
            [&] {
                rename(m_home + "/Library", m_home + "/Library-real");
                ASSERT_TRUE(QFile::link(m_home + "/Library-real", m_home + "/Library"));
            },
            [&] {
                ASSERT_TRUE(QFile::remove(m_home + "/Library"));
                rename(m_home + "/Library-real", m_home + "/Library");
            }},
        {"another folder made in its place", app + "/data.bin",
            [&] {
                rename(app, app + "-moved");
                ASSERT_TRUE(QDir().mkpath(app));
            },
            [&] {
                ASSERT_TRUE(QDir(app).removeRecursively());
                rename(app + "-moved", app);
            }},
        {"the folder read-only", app + "/data.bin", lock, [&] { readOnly.reset(); }},
        {"the disk not mounted, in a folder on it", usb + "/Photos/IMG_0001.jpg", unplug, plugIn},
        {"the disk not mounted, at its top", usb + "/IMG_0002.jpg", unplug, plugIn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plugIn();
        ASSERT_TRUE(plugged->mounted());
        TestFiles::write(c.item, "the user's bytes");
        killWhileHidden(c.item);
        const QStringList left = LeftPrivateNames::under(QFileInfo(c.item).path());
        ASSERT_EQ(left.size(), 1);
        ASSERT_EQ(records().size(), 1);

        c.away();
        const PrivateNames::Recovery early = PrivateNames::recoverAll();
        ASSERT_EQ(early.waiting.size(), 1);
        EXPECT_EQ(early.waiting.first(), std::make_pair(c.item, QFileInfo(left.first()).fileName()));
        ASSERT_EQ(early.lines.size(), 1);
        EXPECT_TRUE(early.lines.first().contains(c.item)) << early.lines.first().toStdString();
        EXPECT_EQ(records().size(), 1) << "the record is kept for a later start";

        c.back();
        const PrivateNames::Recovery later = PrivateNames::recoverAll();
        EXPECT_TRUE(later.waiting.isEmpty());
        EXPECT_EQ(later.lines.size(), 1);
        EXPECT_EQ(TestFiles::read(c.item), "the user's bytes");
        EXPECT_TRUE(LeftPrivateNames::under(QFileInfo(c.item).path()).isEmpty());
        EXPECT_TRUE(records().isEmpty());
        QFile::remove(c.item);
    }
}

// A record that waits is named in the start's notice once, and again only
// when what is said of it changes; the console log says it at every start.
// Its folder renamed within its parent is found by its device and inode, and
// the item named where it is now; what was said goes with the record.
TEST_F(PrivateNamesRecoveryTest, AWaitingRecordIsToldOnceAndAgainOnlyWhenItChanges)
{
    const QString caches = m_home + "/Library/Caches";
    const QString app = caches + "/Project";
    const QString item = app + "/a.txt";
    TestFiles::write(item, "the user's bytes");
    killWhileHidden(item);
    const QString hidden = QFileInfo(LeftPrivateNames::under(app).first()).fileName();
    const auto start = [](QString *console) {
        testing::internal::CaptureStderr();
        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        *console = QString::fromStdString(testing::internal::GetCapturedStderr());
        return recovery;
    };
    QString console;

    rename(app, caches + "/Project-2024");
    const QString now = caches + "/Project-2024/" + hidden;
    PrivateNames::Recovery recovery = start(&console);
    ASSERT_EQ(recovery.lines.size(), 1);
    EXPECT_TRUE(recovery.lines.first().contains(now)) << recovery.lines.first().toStdString();
    EXPECT_EQ(recovery.waiting, (QList<std::pair<QString, QString>>{{item, hidden}}));
    EXPECT_EQ(recovery.renamed, (QList<std::pair<QString, QString>>{{item, now}}));
    EXPECT_TRUE(console.contains(now));

    // The next start: quiet in the notice, said in the log.
    recovery = start(&console);
    EXPECT_TRUE(recovery.lines.isEmpty());
    EXPECT_TRUE(recovery.waiting.isEmpty());
    EXPECT_TRUE(recovery.renamed.isEmpty());
    EXPECT_TRUE(console.contains(now)) << console.toStdString();

    // Renamed again, and then out of its parent's sight: each is news once.
    rename(caches + "/Project-2024", caches + "/Project-old");
    recovery = start(&console);
    ASSERT_EQ(recovery.renamed.size(), 1);
    EXPECT_EQ(recovery.renamed.first().second, caches + "/Project-old/" + hidden);
    EXPECT_TRUE(start(&console).lines.isEmpty());
    rename(caches + "/Project-old", m_home + "/Project-old");
    recovery = start(&console);
    EXPECT_EQ(recovery.waiting.size(), 1);
    EXPECT_TRUE(recovery.renamed.isEmpty());
    EXPECT_TRUE(start(&console).lines.isEmpty());

    // Back where it was: put back, and nothing of what was said stays.
    rename(m_home + "/Project-old", app);
    recovery = start(&console);
    ASSERT_EQ(recovery.lines.size(), 1);
    EXPECT_TRUE(recovery.lines.first().startsWith("Put back")) << recovery.lines.first().toStdString();
    EXPECT_EQ(TestFiles::read(item), "the user's bytes");
    EXPECT_TRUE(privateNamesRecoveryEntriesOf(PrivateNames::folder()).isEmpty())
        << privateNamesRecoveryEntriesOf(PrivateNames::folder()).join(", ").toStdString();
}

// A record goes without a word only where the item is provably gone: its
// folder is the recorded one and holds no such private name (the act ended,
// or the kill came before the item was hidden). A record of an older
// version, which knows only the disk, is read too.
TEST_F(PrivateNamesRecoveryTest, ARecordGoesWhenItsItemIsProvablyGone)
{
    const QString folder = m_home + "/Library/Caches/com.example.app";
    const QString item = folder + "/data.bin";
    // Hidden, then removed by hand: nothing is left to put back.
    TestFiles::write(item, "x");
    killWhileHidden(item);
    ASSERT_TRUE(QFile::remove(LeftPrivateNames::under(folder).first()));
    PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    EXPECT_TRUE(recovery.lines.isEmpty());
    EXPECT_TRUE(records().isEmpty());

    // An older record: the same lines without the folder's own identity.
    TestFiles::write(item, "old");
    killWhileHidden(item);
    const QStringList names = records();
    ASSERT_EQ(names.size(), 1);
    const QString path = PrivateNames::folder() + "/" + names.first();
    QList<QByteArray> lines = TestFiles::read(path).split('\n');
    ASSERT_EQ(lines.size(), 7);
    lines.removeAt(5);
    ASSERT_TRUE(QFile::remove(path));
    TestFiles::write(path, lines.join('\n'));
    recovery = PrivateNames::recoverAll();
    EXPECT_EQ(recovery.lines.size(), 1);
    EXPECT_EQ(TestFiles::read(item), "old");
    EXPECT_TRUE(records().isEmpty());
}

// A rewrite cut short leaves the user's file and Moravel's new one, one of
// them under a private name, and a record saying which is which. Whatever
// holds the name at the next start, the user's file is never removed: it
// gets its name back from Moravel's new file, or keeps it, or (when the
// program that owns it saved or changed a file under the name meanwhile)
// gets "name 2" while the program's file stays. Moravel's new file goes.
TEST_F(PrivateNamesRecoveryTest, ARewriteCutShortKeepsTheUsersFileWhateverHoldsTheName)
{
    const QString folder = m_home + "/.config/autostart";
    const QString entry = folder + "/app.desktop";
    const QString second = folder + "/app.desktop 2";
    const QByteArray users = "[Desktop Entry]\nExec=app\nX-GNOME-Autostart-enabled=true\n";
    const QByteArray moravels = "[Desktop Entry]\nExec=app\nHidden=true\n";
    const QByteArray programs = "[Desktop Entry]\nExec=app --made-again\n";
    struct Case
    {
        const char *name;
        bool exchanged;
        std::function<void()> program;
        QByteArray underTheName;
        QString usersAt;
    };
    const QList<Case> cases = {
        {"before the exchange", false, [] {}, users, entry},
        {"after the exchange", true, [] {}, users, entry},
        {"after the exchange, the name removed", true, [&] { ASSERT_TRUE(QFile::remove(entry)); }, users, entry},
        {"after the exchange, the name made again", true,
            [&] {
                ASSERT_TRUE(QFile::remove(entry));
                TestFiles::write(entry, programs);
            },
            programs, second},
        {"after the exchange, Moravel's new file written to", true,
            [&] {
                QFile file(entry);
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("X-Changed-By=program\n");
            },
            moravels + "X-Changed-By=program\n", second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        TestFiles::write(entry, users);
        const QString hidden = LeftByAKill::rewriteCutShort(entry, moravels, c.exchanged);
        EXPECT_EQ(TestFiles::read(hidden), c.exchanged ? users : moravels);
        c.program();

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_EQ(TestFiles::read(entry), c.underTheName);
        EXPECT_EQ(TestFiles::read(c.usersAt), users);
        EXPECT_EQ(privateNamesRecoveryEntriesOf(folder).size(), c.usersAt == entry ? 1 : 2)
            << privateNamesRecoveryEntriesOf(folder).join(' ').toStdString();
        EXPECT_TRUE(records().isEmpty());
        ASSERT_EQ(recovery.lines.size(), 1);
        EXPECT_TRUE(recovery.lines.first().startsWith("Dropped the unfinished rewrite of " + entry))
            << recovery.lines.first().toStdString();
        EXPECT_EQ(recovery.rewritesDropped, (QList<std::pair<QString, QString>>{{entry, c.usersAt}}));
        EXPECT_TRUE(recovery.waiting.isEmpty());
    }

    // Its folder renamed: the record waits, naming the file as waiting (it
    // may be the user's), and a later start with the folder back keeps it.
    QDir(folder).removeRecursively();
    TestFiles::write(entry, users);
    const QString hidden = LeftByAKill::rewriteCutShort(entry, moravels, true);
    rename(folder, folder + "-moved");
    PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    ASSERT_EQ(recovery.waiting.size(), 1);
    EXPECT_EQ(recovery.waiting.first(), std::make_pair(entry, QFileInfo(hidden).fileName()));
    EXPECT_EQ(records().size(), 1);
    rename(folder + "-moved", folder);
    recovery = PrivateNames::recoverAll();
    EXPECT_EQ(TestFiles::read(entry), users);
    EXPECT_EQ(privateNamesRecoveryEntriesOf(folder), QStringList{"app.desktop"});
    EXPECT_TRUE(records().isEmpty());
}

// A record that cannot be read (cut short, garbled, empty) is never acted
// on and never deleted: it goes into the journal's "kept" folder as it is,
// and the start names it. Its item stays as it was, under its private name.
TEST_F(PrivateNamesRecoveryTest, ARecordThatCannotBeReadIsKeptAsideAndNamed)
{
    const QString folder = m_home + "/Library/Caches/com.example.app";
    struct Case
    {
        const char *name;
        std::function<QByteArray(const QByteArray &)> spoil;
    };
    const Case cases[] = {
        {"cut in the middle", [](const QByteArray &text) { return text.left(text.size() / 2); }},
        {"cut before its last line break", [](const QByteArray &text) { return text.chopped(1); }},
        {"empty", [](const QByteArray &) { return QByteArray(); }},
        {"garbled", [](const QByteArray &text) { return QByteArray(text).replace('2', 'z'); }},
        {"another private name",
            [](const QByteArray &text) { return QByteArray(text).replace("2e6d6f726176656c2d", "2e6d6f726176656c2d61"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(PrivateNames::folder()).removeRecursively();
        QDir(folder).removeRecursively();
        const QString item = folder + "/data.bin";
        TestFiles::write(item, "x");
        killWhileHidden(item);
        const QString hidden = LeftPrivateNames::under(folder).first();
        ASSERT_EQ(records().size(), 1);
        const QString name = records().first();
        const QString path = PrivateNames::folder() + "/" + name;
        const QByteArray spoilt = c.spoil(TestFiles::read(path));
        ASSERT_TRUE(QFile::remove(path));
        TestFiles::write(path, spoilt);

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        const QString kept = PrivateNames::folder() + "/kept/" + name;
        EXPECT_EQ(recovery.keptAside, QStringList{kept});
        ASSERT_EQ(recovery.lines.size(), 1);
        EXPECT_TRUE(recovery.lines.first().contains(kept)) << recovery.lines.first().toStdString();
        EXPECT_EQ(TestFiles::read(kept), spoilt);
        EXPECT_TRUE(records().isEmpty());
        EXPECT_EQ(TestFiles::read(hidden), "x") << "nothing is done on a record that cannot be read";
        EXPECT_FALSE(QFileInfo::exists(item));
        // Said once; the kept record is not read again.
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
    }
}

// A move into a Trash on another disk killed once the copy has the user's
// name, the original still there under a private name: the start finishes
// the move (the original goes) and says the item is in the Trash, never in
// both places. Killed before that instant, the half-made copy goes and the
// item is back under its name.
TEST_F(PrivateNamesRecoveryTest, AMoveCutShortOnceItsCopyIsNamedIsFinished)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString item = m_home + "/Downloads/Holiday-video.mov";
    const QByteArray video(3 * 1024 * 1024 + 7, 'v');
    for (const Step step : {Step::Copied, Step::Named}) {
        SCOPED_TRACE(step == Step::Named ? "named" : "copied");
        for (const QString &name : privateNamesRecoveryEntriesOf(FileRemover::trashPath()))
            QFile::remove(FileRemover::trashPath() + "/" + name);
        TestFiles::write(item, video);
        const ScannedIdentity scanned = ScannedIdentity::of(item);
        const int status = ForkedChild::run([&] {
            const StepTrigger trigger(step, 1, ForkedChild::killSelf);
            return int(FileRemover::instance().moveScannedToTrash(item, scanned));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_TRUE(records().isEmpty());
        EXPECT_TRUE(recovery.waiting.isEmpty());
        EXPECT_TRUE(recovery.inBothPlaces.isEmpty());
        EXPECT_TRUE(recovery.lines.filter("both places").isEmpty()) << recovery.lines.join('\n').toStdString();
        if (step == Step::Named) {
            const QString copy = FileRemover::trashPath() + "/Holiday-video.mov";
            EXPECT_EQ(TestFiles::read(copy), video);
            EXPECT_FALSE(QFileInfo::exists(item));
            ASSERT_EQ(recovery.movesFinished.size(), 1);
            EXPECT_EQ(recovery.movesFinished.first(), std::make_pair(item, copy));
            EXPECT_EQ(recovery.lines.filter("Finished moving").size(), 1) << recovery.lines.join('\n').toStdString();
        } else {
            EXPECT_EQ(TestFiles::read(item), video);
            EXPECT_TRUE(recovery.movesFinished.isEmpty());
            EXPECT_TRUE(privateNamesRecoveryEntriesOf(FileRemover::trashPath()).isEmpty());
        }
        EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty());
        QFile::remove(item);
    }
}

// While another Moravel owns the journal, this process puts nothing back and
// hides nothing: its start finds the records untouched, and a removal fails
// before the item is renamed. Once that owner is gone, the next start puts
// the item back.
TEST_F(PrivateNamesRecoveryTest, WhileAnotherMoravelOwnsTheJournalNothingIsPutBackOrHidden)
{
    const QString folder = m_home + "/Library/Caches/com.example.app";
    const QString item = folder + "/data.bin";
    TestFiles::write(item, "being cleaned");
    killWhileHidden(item);
    const QString other = folder + "/other.bin";
    TestFiles::write(other, "keep");
    {
        const OtherJournalOwner owner;
        ASSERT_TRUE(owner.holds());
        EXPECT_FALSE(JournalLock::hold());
        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_TRUE(recovery.ownedElsewhere);
        EXPECT_TRUE(recovery.lines.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(item));
        EXPECT_EQ(records().size(), 1);

        QString why;
        EXPECT_FALSE(FileRemover::instance().removeScanned(other, ScannedIdentity::of(other), &why));
        EXPECT_EQ(why, QStringLiteral("another Moravel is at work on the same files"));
        EXPECT_EQ(TestFiles::read(other), "keep");
        EXPECT_EQ(LeftPrivateNames::under(folder).size(), 1);
    }
    EXPECT_EQ(PrivateNames::recover().size(), 1);
    EXPECT_EQ(TestFiles::read(item), "being cleaned");
    EXPECT_TRUE(LeftPrivateNames::under(folder).isEmpty());
}

// The lock goes with the process that took it, however it ends, and no
// program it starts inherits it: a helper still running after its Moravel
// ended leaves the journal to the next.
TEST_F(PrivateNamesRecoveryTest, TheLockGoesWithItsProcessAndNotToWhatItStarts)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int status = ForkedChild::run([&] {
        if (!JournalLock::hold())
            return 10;
        pid_t helper = 0;
        char sleepName[] = "sleep";
        char seconds[] = "30";
        char *arguments[] = {sleepName, seconds, nullptr};
        if (::posix_spawnp(&helper, "sleep", nullptr, nullptr, arguments, environ) != 0)
            return 11;
        return ::write(pipeFds[1], &helper, sizeof helper) == ssize_t(sizeof helper) ? 0 : 12;
    });
    pid_t helper = 0;
    const bool told = ::read(pipeFds[0], &helper, sizeof helper) == ssize_t(sizeof helper);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(told);
    EXPECT_EQ(::kill(helper, 0), 0) << "the helper still runs";
    EXPECT_TRUE(JournalLock::hold());
    ::kill(helper, SIGKILL);
    ::waitpid(helper, nullptr, 0);
}

namespace {

using Style = ProgramSave::Style;

// Where a rewrite is killed (SIGKILL): its new file made beside the user's;
// the two exchanged; or, the rewrite undone, between the undo's exchange and
// its judging what came out of the name (where a program's save made at
// that instant is only then put back).
enum class Kill { NewFileMade, Exchanged, BetweenTheUndosExchanges };

const char *killName(Kill kill)
{
    return kill == Kill::NewFileMade ? "killed once the new file was made"
        : kill == Kill::Exchanged    ? "killed once the names were exchanged"
                                     : "killed between the undo's two exchanges";
}

class RewriteRecoveryTest : public PrivateNamesRecoveryTest
{
protected:
    void SetUp() override
    {
        QDir(m_folder).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        TestFiles::write(m_file, m_old);
    }

    // A rewrite of the file to Moravel's bytes, killed at `kill`. The program
    // saves in `style` after the kill, or (between the undo's exchanges) at
    // the instant before the undo's exchange, while the new file has the name.
    void killRewrite(Kill kill, Style style)
    {
        ScannedIdentity read;
        ASSERT_EQ(FileRewrite::read(m_file, &read).bytes, m_old);
        const int status = ForkedChild::run([&] {
            if (kill != Kill::BetweenTheUndosExchanges) {
                const StepTrigger trigger(kill == Kill::NewFileMade ? Step::Copied : Step::Swapped, 1, ForkedChild::killSelf);
                return int(FileRewrite::replace(m_file, read, m_new));
            }
            const StepTrigger trigger(Step::Undoing, 1, [&] {
                ProgramSave::save(style, m_file, m_save);
                RemovalStep::setHook([](Step step) {
                    if (step == Step::Unswapped)
                        ForkedChild::killSelf();
                });
            });
            const int folder = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QString why;
            FileRewrite::replaceEntry(
                folder, QFile::encodeName(QFileInfo(m_file).fileName()), read, FileRewrite::fileOf(m_new),
                [](int, const QByteArray &) { return QStringLiteral("the caller said no"); }, &why);
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        if (kill != Kill::BetweenTheUndosExchanges)
            ProgramSave::save(style, m_file, m_save);
    }

    QMap<QString, QByteArray> folderNow() const
    {
        QMap<QString, QByteArray> now;
        for (const QString &name : privateNamesRecoveryEntriesOf(m_folder))
            now.insert(name, TestFiles::read(m_folder + "/" + name));
        return now;
    }

    void expectNothingLeft() const
    {
        EXPECT_TRUE(LeftPrivateNames::under(m_folder).isEmpty()) << LeftPrivateNames::under(m_folder).join(' ').toStdString();
        EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    }

    const QString m_folder = m_home + "/.config/example";
    const QString m_file = m_folder + "/settings.conf";
    // All as long, so a save in place keeps the size.
    const QByteArray m_old = "the settings as the user left them.";
    const QByteArray m_new = "the settings Moravel wrote for them";
    const QByteArray m_save = "the settings the program saved, too";
};

} // namespace

// A rewrite killed at each instant a name changes, and a program saving its
// file in each way a program saves or changes it: the next start leaves the
// newest save under the name, takes away nothing a program wrote, nor a
// mode or attribute it set (the user's file read stays, under its name or
// kept beside the save as "name 2" after the whole name; a backup a program
// made of Moravel's new file stays as the program named it), and takes away
// Moravel's own new file only where it is provably as made. A link alone is
// no write: the user's file gets its name back and Moravel's new bytes stay
// under the link's name, which the start names. (Between the undo's two
// exchanges, the same bytes written with the time set back cannot be told:
// Moravel's own exchange moves the change time too.)
TEST_F(RewriteRecoveryTest, TheNameHoldsTheNewestSaveAndNothingAProgramWroteIsGone)
{
    ASSERT_EQ(m_new.size(), m_old.size());
    ASSERT_EQ(m_save.size(), m_old.size());
    const QString name = "settings.conf";
    const QString second = "settings.conf 2";
    const QString backup = "settings.conf~";
    struct Case
    {
        Kill kill;
        Style style;
        QMap<QString, QByteArray> entries;
    };
    const QList<Case> cases = {
        {Kill::NewFileMade, Style::None, {{name, m_old}}},
        {Kill::NewFileMade, Style::Over, {{name, m_save}}},
        {Kill::NewFileMade, Style::Backup, {{name, m_save}, {backup, m_old}}},
        {Kill::NewFileMade, Style::InPlace, {{name, m_save}}},
        {Kill::Exchanged, Style::None, {{name, m_old}}},
        {Kill::Exchanged, Style::Over, {{name, m_save}, {second, m_old}}},
        {Kill::Exchanged, Style::Backup, {{name, m_save}, {second, m_old}, {backup, m_new}}},
        {Kill::Exchanged, Style::InPlace, {{name, m_save}, {second, m_old}}},
        {Kill::BetweenTheUndosExchanges, Style::None, {{name, m_old}}},
        {Kill::BetweenTheUndosExchanges, Style::Over, {{name, m_save}, {second, m_old}}},
        {Kill::BetweenTheUndosExchanges, Style::Backup, {{name, m_save}, {second, m_old}, {backup, m_new}}},
        {Kill::BetweenTheUndosExchanges, Style::InPlace, {{name, m_save}, {second, m_old}}},
        {Kill::NewFileMade, Style::Mode, {{name, m_old}}},
        {Kill::NewFileMade, Style::Attribute, {{name, m_old}}},
        {Kill::NewFileMade, Style::SameBytes, {{name, m_old}}},
        {Kill::NewFileMade, Style::Link, {{name, m_old}, {backup, m_old}}},
        {Kill::Exchanged, Style::Mode, {{name, m_new}, {second, m_old}}},
        {Kill::Exchanged, Style::Attribute, {{name, m_new}, {second, m_old}}},
        {Kill::Exchanged, Style::SameBytes, {{name, m_new}, {second, m_old}}},
        {Kill::Exchanged, Style::Link, {{name, m_old}, {backup, m_new}}},
        {Kill::BetweenTheUndosExchanges, Style::Mode, {{name, m_new}, {second, m_old}}},
        {Kill::BetweenTheUndosExchanges, Style::Attribute, {{name, m_new}, {second, m_old}}},
        {Kill::BetweenTheUndosExchanges, Style::Link, {{name, m_old}, {backup, m_new}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(killName(c.kill)) + ", " + ProgramSave::name(c.style));
        SetUp();
        killRewrite(c.kill, c.style);

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_EQ(folderNow(), c.entries) << recovery.lines.join('\n').toStdString();
        expectNothingLeft();
        ASSERT_EQ(recovery.rewritesDropped.size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_EQ(recovery.rewritesDropped.first().first, m_file);
        EXPECT_EQ(recovery.rewritesDropped.first().second, m_folder + "/" + (c.entries.contains(second) ? second : name));
        EXPECT_TRUE(recovery.newVersionsKept.isEmpty());
        using Pairs = QList<std::pair<QString, QString>>;
        const bool linked = c.style == Style::Link && c.kill != Kill::NewFileMade;
        const Pairs expectedLinked = linked ? Pairs{{m_file, m_folder + "/" + backup}} : Pairs{};
        EXPECT_EQ(recovery.newVersionsLinked, expectedLinked);
        if (c.style == Style::Mode) {
            EXPECT_FALSE(QFileInfo(m_folder + "/" + name).permissions() & QFileDevice::ReadOther) << "the program's mode";
        }
        EXPECT_TRUE(recovery.waiting.isEmpty());
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
    }
}

// A rewrite's record of an older version holds no digest of the new file,
// or no change time, mode, owner and attributes of it, so nothing proves
// the new file unchanged: it is never taken away but stays beside the
// user's file, which keeps its name, and the start says where it is.
TEST_F(RewriteRecoveryTest, ARecordOfAnOlderVersionKeepsTheNewFileInSight)
{
    const QString second = m_folder + "/settings.conf 2";
    for (const int linesLeft : {7, 8})
        for (const Kill kill : {Kill::NewFileMade, Kill::Exchanged}) {
            SCOPED_TRACE(std::string(killName(kill)) + (linesLeft == 7 ? ", no digest" : ", no attributes"));
            SetUp();
            killRewrite(kill, Style::None);
            const QStringList names = records();
            ASSERT_EQ(names.size(), 1);
            const QString path = PrivateNames::folder() + "/" + names.first();
            QList<QByteArray> lines = TestFiles::read(path).split('\n');
            ASSERT_EQ(lines.size(), 10) << "nine lines, the last the digest and the attributes";
            lines.erase(lines.begin() + linesLeft, lines.end() - 1);
            ASSERT_TRUE(QFile::remove(path));
            TestFiles::write(path, lines.join('\n'));

            const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
            EXPECT_EQ(TestFiles::read(m_file), m_old);
            EXPECT_EQ(TestFiles::read(second), m_new);
            EXPECT_EQ(privateNamesRecoveryEntriesOf(m_folder).size(), 2);
            expectNothingLeft();
            EXPECT_EQ(recovery.newVersionsKept, (QList<std::pair<QString, QString>>{{m_file, second}}));
            EXPECT_EQ(recovery.lines.filter(second).size(), 1) << recovery.lines.join('\n').toStdString();
            EXPECT_TRUE(recovery.keptAside.isEmpty());
        }
}
