/*
 * Puts the journal of private names out of use in several ways and checks that the lock, removals,
 * moves to the Trash and rewrites all give the matching reason, and that the user's files keep
 * their bytes. Each case clears the journal, writes ordinary files, spoils the journal and only
 * then tries the acts. What spoils it by a mount or by another owner lives in optionals in an
 * inner block, so it is destroyed before the files are read back. Both tests end by clearing the
 * journal's folder and taking the lock again.
 */
#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>

#include "platform/AppPaths.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/JournalLock.h"
#include "platform/PrivateNames.h"
#include "platform/ScannedIdentity.h"
#include "support/LeftPrivateNames.h"
#include "support/OtherJournalOwner.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using State = JournalLock::State;

// The data folder on a read-only disk (a small tmpfs, remounted read-only),
// with or without the journal's folder made before.
void readOnlyData(std::optional<ScopedMount> &mount, bool withJournal)
{
    const QString data = AppPaths::dataPath();
    mount.emplace(ScopedMount::Kind::Tmpfs, data);
    // A skip raised in here would leave only this function, so it returns quietly and the test
    // itself asks mounted() and skips.
    if (!mount->mounted())
        return;
    if (withJournal) {
        // The folder has to be made while the disk can still be written: after the remount below
        // mkpath would fail. A failed ASSERT leaves only this function, not the test.
        ASSERT_TRUE(QDir().mkpath(PrivateNames::folder()));
    }
    // MS_REMOUNT changes the flags of the mount already there, so the source and the type are
    // ignored and may be null.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(data).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
}

} // namespace

// Only a lock another process holds means another Moravel. Any other reason
// the journal cannot be used (a read-only disk, a link or a file where its
// folder goes) says so: the state, the system's error, and the same reason
// on the line of every act that must be written down first (a removal, a
// move to the Trash, a rewrite), while the items stay as they were.
TEST(JournalLock, SaysWhyTheJournalCannotBeUsedAndEveryActFailsWithThatReason)
{
    struct Case
    {
        const char *name;
        // Fills the optionals of the caller, so that the mount or the other owner outlives the
        // call and lasts as long as the caller's block.
        std::function<void(std::optional<ScopedMount> &, std::optional<OtherJournalOwner> &)> spoil;
        State state;
        // Any one of these is accepted: a link in the folder's place may be reported as ENOTDIR or
        // as ELOOP.
        std::vector<int> errors;
        QString reason;
    };
    const QString journal = PrivateNames::folder();
    const Case cases[] = {
        {"another Moravel holds the lock",
            [](auto &, auto &owner) {
                owner.emplace();
                // Without this check a lock that was never taken would show up only as a puzzling
                // state further down.
                ASSERT_TRUE(owner->holds());
            },
            State::OwnedElsewhere, {EWOULDBLOCK}, "another Moravel is at work on the same files"},
        {"a read-only data folder holding the journal", [](auto &mount, auto &) { readOnlyData(mount, true); }, State::Unavailable, {EROFS},
            "Moravel's data folder is on a read-only disk"},
        {"a read-only data folder without it", [](auto &mount, auto &) { readOnlyData(mount, false); }, State::Unavailable, {EROFS},
            "Moravel's data folder is on a read-only disk"},
        {"a link in the journal's place",
            [&journal](auto &, auto &) {
                // The link leads to a real folder, so the refusal comes from the link itself and
                // not from a missing target.
                ASSERT_TRUE(QDir().mkpath(TestEnvironment::root() + "/elsewhere"));
                ASSERT_TRUE(QFile::link(TestEnvironment::root() + "/elsewhere", journal));
            },
            State::Unavailable, {ENOTDIR, ELOOP}, "a link or a file stands where Moravel keeps its records"},
        {"a file in the journal's place", [&journal](auto &, auto &) { TestFiles::write(journal, "not a folder"); }, State::Unavailable,
            {ENOTDIR}, "a link or a file stands where Moravel keeps its records"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One call takes away a folder, the next a link or a plain file, so together they free the
        // name whatever stood there.
        QDir(journal).removeRecursively();
        QFile::remove(journal);
        const QString folder = TestEnvironment::home() + "/Library/Caches/com.example.app";
        const QString item = folder + "/data.bin";
        const QString settings = folder + "/settings.conf";
        TestFiles::write(item, "the user's bytes");
        TestFiles::write(settings, "old");
        {
            // Destroyed at the end of the block, the owner first and then the mount, before the
            // checks and the tidying that follow it.
            std::optional<ScopedMount> mount;
            std::optional<OtherJournalOwner> owner;
            c.spoil(mount, owner);
            // Only the read-only cases fill the mount, so the optional is tested before it is
            // used. The skip ends the whole test: if the second case cannot mount, the link and
            // file cases after it do not run either.
            if (mount && !mount->mounted())
                GTEST_SKIP() << "no file system can be mounted here";

            const JournalLock::Status status = JournalLock::take(0);
            EXPECT_EQ(status.state, c.state);
            EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), status.error), c.errors.end()) << status.error;
            // The text is made from the error number alone, so each error a case accepts must lead
            // to that case's one reason.
            EXPECT_EQ(JournalLock::reason(status.error), c.reason);

            QString why;
            // The identity is taken at the moment of the call, so the refusal cannot come from an
            // item that changed since it was looked at.
            EXPECT_FALSE(FileRemover::instance().removeScanned(item, ScannedIdentity::of(item), &why));
            EXPECT_EQ(why, c.reason);
            // Emptied before the next act, or the text left by the last refusal would satisfy the
            // next check by itself.
            why.clear();
            EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(item, ScannedIdentity::of(item), nullptr, &why));
            EXPECT_EQ(why, c.reason);
            ScannedIdentity read;
            // Reading has to work even now, as only the replacing needs the journal. It also fills
            // the identity that replace() compares with.
            ASSERT_TRUE(FileRewrite::read(settings, &read).ok);
            why.clear();
            EXPECT_FALSE(FileRewrite::replace(settings, read, "new", &why));
            EXPECT_EQ(why, c.reason);
        }
        EXPECT_EQ(TestFiles::read(item), "the user's bytes");
        EXPECT_EQ(TestFiles::read(settings), "old");
        EXPECT_TRUE(LeftPrivateNames::under(folder).isEmpty());
        // Takes away the link or the file of the last two cases; a journal that is a folder is
        // left to the start of the next round.
        QFile::remove(journal);
    }
    // Put right, the journal is this process's again.
    QDir(journal).removeRecursively();
    EXPECT_EQ(JournalLock::take(0).state, State::Held);
}

// A journal that cannot be written (a read-only disk, a full one) makes
// every removal fail with the reason on its line; the console log says why
// too, once, not once per item.
TEST(JournalLock, AJournalThatCannotBeWrittenSaysWhyOnceInTheConsoleLog)
{
    struct Case
    {
        const char *name;
        std::function<void(std::optional<ScopedMount> &)> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"a read-only data folder", [](auto &mount) { readOnlyData(mount, true); }, "Moravel's data folder is on a read-only disk"},
        {"a full data disk",
            [](auto &mount) {
                mount.emplace(ScopedMount::Kind::Tmpfs, AppPaths::dataPath());
                if (!mount->mounted())
                    return;
                // Made before the filling, as a full disk may have no room left for a folder.
                ASSERT_TRUE(QDir().mkpath(PrivateNames::folder()));
                QFile filler(AppPaths::dataPath() + "/filler");
                ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
                const QByteArray block(1024 * 1024, 'x');
                // The flush sends each block on to the disk, since write() alone can succeed into
                // QFile's own buffer. The loop ends with the first block that does not fit, and
                // the filler stays on the mount after it is closed.
                while (filler.write(block) == block.size() && filler.flush()) { }
            },
            "the disk of Moravel's data folder is full"},
    };
    const QString folder = TestEnvironment::home() + "/Library/Caches/com.example.app";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(PrivateNames::folder()).removeRecursively();
        // A journal that worked until now.
        const QString settings = folder + "/settings.conf";
        TestFiles::write(settings, "old");
        ScannedIdentity read;
        ASSERT_TRUE(FileRewrite::read(settings, &read).ok);
        // This rewrite must succeed, so that the refusals below come from a journal that broke
        // while in use and not from one that never worked.
        ASSERT_TRUE(FileRewrite::replace(settings, read, "new"));
        QStringList items;
        // Three items, so that a message written for each item would be counted three times and
        // not once.
        for (const char *name : {"a.bin", "b.bin", "c.bin"}) {
            items << folder + "/" + name;
            TestFiles::write(items.last(), "the user's bytes");
        }
        {
            std::optional<ScopedMount> mount;
            c.spoil(mount);
            // Both cases fill the mount, so it is used without a test for an empty optional.
            if (!mount->mounted())
                GTEST_SKIP() << "no file system can be mounted here";
            // Begun only after the skip above, so that a skipped run leaves no capture open. The
            // checks in the loop are EXPECTs, which let the run reach the end of the capture.
            testing::internal::CaptureStderr();
            for (const QString &item : items) {
                QString why;
                EXPECT_FALSE(FileRemover::instance().removeScanned(item, ScannedIdentity::of(item), &why));
                EXPECT_EQ(why, c.reason);
            }
            const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
            // The match stops after the reason and its colon, leaving the rest of the line open.
            // The second case expects a line of its own although the first has already logged one,
            // so "once" does not mean once per process.
            EXPECT_EQ(log.count("Cannot write down private names in " + PrivateNames::folder() + " (" + c.reason + ": "), 1)
                << log.toStdString();
        }
        for (const QString &item : items)
            EXPECT_EQ(TestFiles::read(item), "the user's bytes");
        EXPECT_TRUE(LeftPrivateNames::under(folder).isEmpty());
    }
    QDir(PrivateNames::folder()).removeRecursively();
    EXPECT_EQ(JournalLock::take(0).state, State::Held);
}
