/*
 * Runs whole scans over small trees and checks which files and folders end up as groups, in what
 * order and of what kind. The fixture's scan asks for a scan, runs it on the calling thread and
 * returns the engine's groups; describe turns them into relative paths, on request with the kind
 * as "#" and a number. Sizes, patterns and extra files decide what may match. Tests of Stop and of
 * notices hook into the file observer, which is called as files are taken, so that an event falls
 * on an exact file. One test holds a scan on a second thread with semaphores.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>
#include <thread>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/AliasFile.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/LatestPathNotice.h"

namespace {

constexpr qint64 kBig = 80000; // above the 70,000-byte floor

class DuplicateScanTest : public DuplicateTestTree
{
protected:
    // Because asking clears an earlier stop, a test about a stop pressed before the scan begins
    // has to call askScan and listDupFile_new itself.
    FileArrayList scan(const QStringList &roots)
    {
        QStringList paths;
        for (const QString &root : roots)
            paths << path(root);
        // As the screens do: the stops are cleared where the scan is asked for.
        m_engine.askScan();
        m_engine.listDupFile_new(paths);
        EXPECT_FALSE(m_engine.isScanning());
        return m_engine.data();
    }
    // Sorts the groups but not the copies inside them, so a comparison still checks which copy
    // comes first.
    static QList<QStringList> sorted(QList<QStringList> groups)
    {
        std::sort(groups.begin(), groups.end());
        return groups;
    }

    DuplicateFile m_engine;
};

} // namespace

TEST_F(DuplicateScanTest, OnlyGroupsFromSeventyThousandBytesAreKept)
{
    // The length is given because the literal holds null bytes, at which the one-argument
    // constructor would end. These 16 bytes are taken off the pattern below, so the files have
    // exactly 69999 and 70000 bytes, one on each side of the limit.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    write("R/small1.png", png + pattern(69999 - 16, 1));
    write("R/small2.png", png + pattern(69999 - 16, 1));
    write("R/big1.png", png + pattern(70000 - 16, 2));
    write("R/big2.png", png + pattern(70000 - 16, 2));

    const FileArrayList groups = scan({"R"});
    ASSERT_EQ(groups.size(), 1);
    QStringList pair = describe(groups).first();
    std::sort(pair.begin(), pair.end());
    EXPECT_EQ(pair, (QStringList{"R/big1.png", "R/big2.png"}));
    EXPECT_EQ(groups.first()->kind(), FileArray::Picture);
    EXPECT_EQ(groups.first()->objectAtIndex(0)->fileSize(), 70000);
    // The hash as hexadecimal text: 16 bytes make 32 characters.
    EXPECT_EQ(groups.first()->objectAtIndex(0)->MD5Key().size(), 32);
    EXPECT_EQ(groups.first()->selectType(), 0);
    EXPECT_EQ(groups.first()->checkCount(), 0);
}

TEST_F(DuplicateScanTest, OnlyIdenticalFilesAreCopies)
{
    // Same size, same three sampled windows, one byte apart outside them.
    QByteArray decoy = pattern(300000, 1);
    // Flipping one bit is sure to change the byte, whatever value the pattern has there. Size and
    // samples still agree, so only a comparison of the full content parts the two.
    decoy[50000] = char(decoy[50000] ^ 1);
    write("R/real.bin", pattern(300000, 1));
    write("R/decoy.bin", decoy);
    // Zero-filled files of different sizes sample alike.
    write("R/zeros1.bin", QByteArray(100000, '\0'));
    // The sizes differ on purpose: samples that agree must not be enough without equal size.
    write("R/zeros2.bin", QByteArray(120000, '\0'));
    // Hard links to one file free no space.
    write("R/linked.bin", pattern(kBig, 2));
    // Both names lead to one inode, so removing one of them would gain nothing.
    hardLink("R/linked.bin", "R/linked-again.bin");
    // A triple of which one differs outside the samples.
    QByteArray odd = pattern(400000, 3);
    // The odd one has to leave the group without breaking it up: the two true copies remain a
    // pair.
    odd[250000] = char(odd[250000] ^ 1);
    write("S/one.bin", pattern(400000, 3));
    write("S/two.bin", odd);
    write("S/three.bin", pattern(400000, 3));

    const QList<QStringList> groups = describe(scan({"R", "S"}));
    ASSERT_EQ(groups.size(), 1);
    QStringList pair = groups.first();
    std::sort(pair.begin(), pair.end());
    EXPECT_EQ(pair, (QStringList{"S/one.bin", "S/three.bin"}));
}

TEST_F(DuplicateScanTest, GroupsAndCopiesFollowTheWalk)
{
    // The last root is walked first.
    write("A/x.bin", kBig, 1);
    write("B/x.bin", kBig, 1);
    write("A/y.bin", kBig + 1, 2);
    write("B/sub/y.bin", kBig + 1, 2);
    // The own files share a pattern but not a size. Without them nothing but the place of y.bin
    // would keep the two roots apart.
    write("B/own.bin", 100, 3);
    write("A/own.bin", 200, 3);
    const QList<QStringList> groups = describe(scan({"A", "B"}));
    ASSERT_EQ(groups.size(), 2);
    for (const QStringList &group : groups)
        EXPECT_TRUE(group.first().startsWith("B/")) << group.join(", ").toStdString();
    // The order of the groups is left open here, while inside each group the copy from B has to
    // come first, since B is walked first.
    EXPECT_EQ(sorted(groups), (QList<QStringList>{{"B/sub/y.bin", "A/y.bin"}, {"B/x.bin", "A/x.bin"}}));
}

TEST_F(DuplicateScanTest, TwoEqualFoldersMakeOneFolderGroup)
{
    // Each file lies below the floor for itself, but the folder counts with its sum, 2 x 40000 =
    // 80000. The file names differ between the folders, so equality rests on content alone.
    write("A/one.bin", 40000, 1);
    write("A/two.bin", 40000, 2);
    write("B/one copy.bin", 40000, 1);
    write("B/two copy.bin", 40000, 2);
    const FileArrayList groups = scan({"A", "B"});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(sorted(describe(groups)), (QList<QStringList>{{"B", "A"}}));
    EXPECT_EQ(groups.first()->kind(), FileArray::Folder);
    EXPECT_EQ(groups.first()->objectAtIndex(0)->fileSize(), 80000);
    // A folder copy has neither a parent object nor a hash, so code that handles copies of mixed
    // kinds has to expect null for both.
    EXPECT_EQ(groups.first()->objectAtIndex(0)->dir(), nullptr);
    EXPECT_TRUE(groups.first()->objectAtIndex(0)->MD5Key().isNull());
}

TEST_F(DuplicateScanTest, AThirdCopyOutsideTheFoldersIsNotReported)
{
    write("R/A/x.bin", 100000, 1);
    write("R/A/y.bin", 100000, 2);
    write("R/B/x.bin", 100000, 1);
    write("R/B/y.bin", 100000, 2);
    // x.bin exists three times. Two of them are covered by the folder pair, and the third alone is
    // no reason to list the file again. The unique file keeps D from being a third equal folder.
    write("R/D/x.bin", 100000, 1);
    write("R/D/unique.bin", 100000, 3);
    const QList<QStringList> groups = describe(scan({"R"}));
    ASSERT_EQ(groups.size(), 1);
    QStringList folders = groups.first();
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (QStringList{"R/A", "R/B"}));
}

TEST_F(DuplicateScanTest, NestedEqualFoldersGiveOnlyTheOuterPair)
{
    write("A/f.bin", kBig, 1);
    // The inner folders are equal too, but removing one outer folder takes its inner one along, so
    // listing both pairs would count the same space twice.
    write("A/S/g.bin", kBig, 2);
    write("B/f.bin", kBig, 1);
    write("B/S/g.bin", kBig, 2);
    EXPECT_EQ(sorted(describe(scan({"A", "B"}))), (QList<QStringList>{{"B", "A"}}));
}

// Here A and B hold no file directly, unlike in the nested case before, and the result stays at
// the level of the subfolders that do. The kind number 5 stands for a folder group.
TEST_F(DuplicateScanTest, FoldersHoldingOnlyEqualSubfoldersGiveTheSubfolderPairs)
{
    write("A/X/p.bin", kBig, 1);
    write("A/Y/q.bin", kBig, 2);
    write("B/X/p.bin", kBig, 1);
    write("B/Y/q.bin", kBig, 2);
    EXPECT_EQ(sorted(describe(scan({"A", "B"}), true)), (QList<QStringList>{{"B/X", "A/X", "#5"}, {"B/Y", "A/Y", "#5"}}));
}

// An item the scan does not compare could differ or be the only one of its kind, so a folder
// holding one must not be offered for removal as a whole. The equal files in it are still reported
// one by one, as kind 7.
TEST_F(DuplicateScanTest, AFolderWithSomethingUncomparedIsNoFolderCopy)
{
    const QStringList extras{"hidden", "link", "empty", "hardlink", "alias"};
    // Each extra gets a folder pair of its own, so the rounds do not disturb each other. The roots
    // are a and then b, so b is walked first and leads each group.
    for (const QString &extra : extras) {
        const QString a = extra + "/A";
        const QString b = extra + "/B";
        write(a + "/x.bin", kBig, 1);
        write(a + "/y.bin", kBig, 2);
        write(b + "/x.bin", kBig, 1);
        write(b + "/y.bin", kBig, 2);
        if (extra == "hidden")
            write(a + "/.git/HEAD", "ref: refs/heads/main\n");
        else if (extra == "link")
            link(a + "/x.bin", a + "/shortcut");
        else if (extra == "empty")
            write(a + "/sub/empty.txt", QByteArray());
        else if (extra == "hardlink") // B is walked first: its file is the one taken
            hardLink(b + "/x.bin", a + "/x again.bin");
        else // the same alias in both: still not compared
            for (const QString &folder : {a, b})
                ASSERT_TRUE(AliasFile::write(path(folder + "/x alias"), path(a + "/x.bin")));

        const FileArrayList groups = scan({a, b});
        EXPECT_EQ(
            sorted(describe(groups, true)), (QList<QStringList>{{b + "/x.bin", a + "/x.bin", "#7"}, {b + "/y.bin", a + "/y.bin", "#7"}}))
            << extra.toStdString();
    }
}

TEST_F(DuplicateScanTest, AnApplicationInTwoRootsIsOneApplicationGroup)
{
    for (const QString root : {"Applications", "Downloads"}) {
        write(root + "/Tool.app/Contents/MacOS/tool", kBig, 1);
        write(root + "/Tool.app/Contents/Info.plist", "<plist/>");
        write(root + "/Tool.app/Contents/Resources/icon.icns", 5000, 2);
    }
    // Only Contents holds files, and it is equal in both bundles. As a bundle has nothing beside
    // it, the group is raised to the whole application, kind 6, with 80000 + 8 + 5000 = 85008
    // bytes.
    const FileArrayList groups = scan({"Applications", "Downloads"});
    EXPECT_EQ(describe(groups, true), (QList<QStringList>{{"Downloads/Tool.app", "Applications/Tool.app", "#6"}}));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first()->objectAtIndex(0)->fileSize(), kBig + 8 + 5000);

    // A bundle holding more than the compared folder is not removed whole.
    write("Applications/Tool.app/Readme.txt", "more");
    EXPECT_EQ(describe(scan({"Applications", "Downloads"}), true),
        (QList<QStringList>{{"Downloads/Tool.app/Contents", "Applications/Tool.app/Contents", "#5"}}));
}

TEST_F(DuplicateScanTest, SkipsWhatIsNoPlainVisibleFile)
{
    // Each item to be skipped has a plain twin of the same content, so taking one by mistake would
    // show up as a pair. The later cases try the skipped text at the start of a folder name and in
    // the middle of a file name.
    write("R/.hidden.bin", kBig, 1);
    write("R/visible.bin", kBig, 1);
    link("R/visible.bin", "R/link.bin");
    write("R/empty1", QByteArray());
    write("R/empty2", QByteArray());
    write("R/com.vantoria.cache/own.bin", kBig, 2);
    write("R/mine.bin", kBig, 2);
    write("R/in.com.vantoria.bin", kBig, 3);
    write("R/other.bin", kBig, 3);
    EXPECT_TRUE(scan({"R"}).isEmpty());
    // A root that is a file is passed over.
    EXPECT_TRUE(scan({"R/visible.bin", "R/other.bin"}).isEmpty());
}

TEST_F(DuplicateScanTest, ARootInsideAnotherIsWalkedOnce)
{
    write("R/sub/x.bin", kBig, 1);
    write("R/other/x.bin", kBig, 1);
    // The two own files have different sizes, which keeps the folders from forming a group and
    // leaves x.bin as the thing to count.
    write("R/other/own.bin", 10, 2);
    write("R/sub/own.bin", 20, 2);
    const QList<QStringList> groups = describe(scan({"R/sub", "R", "R/sub/", "R"}));
    ASSERT_EQ(groups.size(), 1);
    // Both copies lie below R, which is given twice, and one also below R/sub, given twice as
    // well. Walking a root again would list more than two.
    EXPECT_EQ(groups.first().size(), 2);
}

TEST_F(DuplicateScanTest, IgnoredCopiesLeaveTheirGroups)
{
    write("R/a1.bin", kBig, 1);
    write("R/a2.bin", kBig, 1);
    write("R/a3.bin", kBig, 1);
    write("R/b1.bin", kBig + 1, 2);
    write("R/b2.bin", kBig + 1, 2);
    // Three copies minus one leave a pair. Two minus one leave a single file, which is no group
    // any more. The list holds full paths and is read by the scan that follows.
    UserDefaults::standard().setValue("DuplicateIgnoreList", QStringList{path("R/a3.bin"), path("R/b2.bin")});
    const QList<QStringList> groups = describe(scan({"R"}));
    ASSERT_EQ(groups.size(), 1);
    QStringList pair = groups.first();
    std::sort(pair.begin(), pair.end());
    EXPECT_EQ(pair, (QStringList{"R/a1.bin", "R/a2.bin"}));
}

TEST_F(DuplicateScanTest, TheKindFollowsTheFirstCopyLeft)
{
    // Plain text under a sound file's name: the name decides its kind.
    const QByteArray text = QByteArray("plain words\n").repeated(8000);
    write("A/song.mp3", text);
    write("B/notes.txt", text);
    write("C/notes.txt", text);
    // Own files keep the folders apart.
    write("A/own.bin", kBig, 1);
    write("B/own.bin", kBig, 2);
    write("C/own.bin", kBig, 3);

    // Last root first: A, B, C.
    EXPECT_EQ(describe(scan({"C", "B", "A"}), true), (QList<QStringList>{{"A/song.mp3", "B/notes.txt", "C/notes.txt", "#4"}}));
    // With the sound file ignored the next copy moves to the front, and the kind changes from 4 to
    // 1. The kind must therefore be settled after ignored copies are taken out.
    UserDefaults::standard().setValue("DuplicateIgnoreList", QStringList{path("A/song.mp3")});
    EXPECT_EQ(describe(scan({"C", "B", "A"}), true), (QList<QStringList>{{"B/notes.txt", "C/notes.txt", "#1"}}));
}

TEST_F(DuplicateScanTest, EmptyFolderListGivesAnEmptyResult)
{
    // The old group shows that an empty list of folders replaces the earlier result instead of
    // leaving it.
    m_engine.setData({group({"x", "y"})});
    m_engine.listDupFile_new({});
    EXPECT_TRUE(m_engine.data().isEmpty());
}

TEST_F(DuplicateScanTest, OneScanStopKeepsThePreviousResult)
{
    write("A/x.bin", kBig, 1);
    write("B/x.bin", kBig, 1);
    const FileArrayList before = scan({"A", "B"});
    ASSERT_EQ(before.size(), 1);

    // These two would add a group, so an unchanged result proves that nothing of the stopped scan
    // was taken over.
    write("C/y.bin", kBig, 2);
    write("C/z.bin", kBig, 2);
    // Stops on the first file taken. oneScanStop gives the scan up and keeps the old groups,
    // whereas stopList replaces them with what was found so far.
    m_engine.setFileObserver([this](const QString &) { m_engine.oneScanStop(); });
    const FileArrayList after = scan({"A", "B", "C"});
    EXPECT_EQ(after, before);
    EXPECT_FALSE(m_engine.isScanning());
    EXPECT_TRUE(m_engine.bFinish());
}

TEST_F(DuplicateScanTest, AStopBeforeTheWorkerStartsEndsThatScan)
{
    write("A/x.bin", kBig, 1);
    write("B/x.bin", kBig, 1);
    const FileArrayList before = scan({"A", "B"});
    ASSERT_EQ(before.size(), 1);

    // The screen asks, the user presses Stop, then the worker gets to run.
    m_engine.askScan();
    // The stop falls between asking and running. listDupFile_new must not clear it on entry, or a
    // Stop pressed before the worker starts would be lost.
    m_engine.stopList();
    m_engine.listDupFile_new({path("A"), path("B")});
    EXPECT_TRUE(m_engine.data().isEmpty());
    EXPECT_TRUE(m_engine.bFinish());

    m_engine.askScan();
    m_engine.oneScanStop();
    // Puts the groups back that the first stop emptied, so that there is something for oneScanStop
    // to keep.
    m_engine.setData(before);
    m_engine.listDupFile_new({path("A"), path("B")});
    EXPECT_EQ(m_engine.data(), before);
    EXPECT_FALSE(m_engine.isScanning());

    // The next scan asked for runs whole.
    EXPECT_EQ(scan({"A", "B"}).size(), 1);
    EXPECT_FALSE(m_engine.bFinish());
}

TEST_F(DuplicateScanTest, StopListGivesTheFileGroupsFoundSoFar)
{
    write("A/x.bin", kBig, 1);
    write("A/y.bin", kBig, 2);
    write("B/x.bin", kBig, 1);
    write("B/y.bin", kBig, 2);
    write("C/lone.bin", kBig, 3);
    int taken = 0;
    // C, then B, then A: the stop comes with the last file.
    m_engine.setFileObserver([this, &taken](const QString &) {
        // Five files are walked in all, so the walk is complete when the stop arrives. The files
        // are still compared, but the step that joins them into folder groups is left out.
        if (++taken == 5)
            m_engine.stopList();
    });
    const FileArrayList groups = scan({"A", "B", "C"});
    EXPECT_EQ(sorted(describe(groups, true)), (QList<QStringList>{{"B/x.bin", "A/x.bin", "#7"}, {"B/y.bin", "A/y.bin", "#7"}}));
    EXPECT_FALSE(m_engine.isScanning());

    // Without a stop the two folders are one folder group.
    m_engine.setFileObserver(nullptr);
    EXPECT_EQ(describe(scan({"A", "B", "C"}), true), (QList<QStringList>{{"B", "A", "#5"}}));
    EXPECT_FALSE(m_engine.bFinish());
}

TEST_F(DuplicateScanTest, AStopDuringTheWalkEndsTheComparisonOfWhatWasWalked)
{
    write("A/x.bin", kBig, 1);
    write("B/x.bin", kBig, 1);
    write("C/lone.bin", kBig, 3);
    // No grace: the comparison of the walked files ends with the Stop, as
    // it does on a large tree once the grace is over.
    m_engine.setStageGrace(std::chrono::milliseconds(0));
    int taken = 0;
    m_engine.setFileObserver([this, &taken](const QString &) {
        // The third file is the last one, so both copies of x.bin were walked. With no grace they
        // are not compared any more and the result is empty.
        if (++taken == 3)
            m_engine.stopList();
    });
    EXPECT_TRUE(scan({"A", "B", "C"}).isEmpty());
    EXPECT_TRUE(m_engine.bFinish());
    EXPECT_FALSE(m_engine.isScanning());
}

TEST_F(DuplicateScanTest, AScanAskedWhileAStoppedOneEndsRunsWhole)
{
    write("A/x.bin", kBig, 1);
    write("B/x.bin", kBig, 1);
    // The first scan is held on its first file while the user stops it and
    // asks for the next one.
    std::binary_semaphore reached(0);
    std::binary_semaphore released(0);
    std::atomic<bool> held{true};
    const auto holdTheFirstFile = [&](const QString &) {
        // The exchange lets a single call through to the wait; later files pass at once, until
        // `held` is set again.
        if (held.exchange(false)) {
            reached.release();
            released.acquire();
        }
    };
    m_engine.setFileObserver(holdTheFirstFile);
    m_engine.askScan();
    std::thread first([this] { m_engine.listDupFile_new({path("A"), path("B")}); });
    // From here on the scan is known to be running and standing still, so the stop and the new
    // request fall into it for certain.
    reached.acquire();
    m_engine.stopList();
    m_engine.askScan();
    // The new request already counts as not stopped, although the stopped scan is still held.
    EXPECT_FALSE(m_engine.bFinish());
    released.release();
    // Joined before the observer is exchanged, since the worker is still calling it until then.
    first.join();

    m_engine.setFileObserver(nullptr);
    // Runs on the request made while the first scan was held, without another askScan. The stop of
    // the old scan must not have carried over to it.
    m_engine.listDupFile_new({path("A"), path("B")});
    EXPECT_EQ(m_engine.data().size(), 1);
    EXPECT_FALSE(m_engine.bFinish());

    // A Stop after the ask holds for the asked scan, even while the
    // earlier one still runs.
    held = true;
    m_engine.setFileObserver(holdTheFirstFile);
    m_engine.askScan();
    std::thread again([this] { m_engine.listDupFile_new({path("A"), path("B")}); });
    reached.acquire();
    m_engine.askScan();
    m_engine.stopList();
    released.release();
    again.join();
    m_engine.setFileObserver(nullptr);
    // Drops the groups of the earlier scans, so the check below sees only what the stopped scan
    // leaves.
    m_engine.setData({});
    m_engine.listDupFile_new({path("A"), path("B")});
    EXPECT_TRUE(m_engine.data().isEmpty());
    EXPECT_TRUE(m_engine.bFinish());
}

TEST_F(DuplicateScanTest, ASecondScanWhileOneRunsReturnsAtOnce)
{
    write("A/x.bin", kBig, 1);
    write("A/y.bin", kBig, 1);
    bool nested = false;
    m_engine.setFileObserver([this, &nested](const QString &) {
        if (nested)
            return;
        nested = true;
        // Called from inside the running scan, on the same thread. The inner call has to return
        // without waiting, and must neither reset the scanning state nor replace the folders being
        // scanned, so the outer scan still finds its pair.
        m_engine.listDupFile_new({path("elsewhere")});
        EXPECT_TRUE(m_engine.isScanning());
    });
    EXPECT_EQ(describe(scan({"A"})).size(), 1);
}

TEST_F(DuplicateScanTest, PostsTheLatestFileThenTheAnalysis)
{
    write("A/x.bin", kBig, 1);
    write("A/y.bin", 100, 1);
    write("A/.hidden", 100, 1);
    const auto deliver = [] {
        // Notices are queued and not delivered at once, so the test has to run the event loop
        // itself where a main loop would.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    // Waits out the throttle's spacing, so a notice it still holds back
    // comes now and not into the next part.
    const auto settle = [&deliver] {
        QDeadlineTimer spaced(4 * LatestPathNotice::spacing);
        while (!spaced.hasExpired()) {
            deliver();
            QThread::msleep(2);
        }
        deliver();
    };
    // What earlier scans of this process queued goes first.
    settle();
    QObject owner;
    QStringList posted;
    NotificationCenter::defaultCenter().addObserver(
        &owner, "duplicatePathScanModuleFinsh", [&posted](const Notification &note) { posted << note.object.toString(); });

    // A main loop that keeps up sees files taken, never more notices than
    // files and never a backlog (how many depends on the machine's speed:
    // two quick ones come as one), then the analysis.
    QStringList taken;
    // Delivers after each file, as a main loop that keeps up would. Files below the size floor are
    // taken too, the hidden one is not, which makes two.
    m_engine.setFileObserver([&deliver, &taken](const QString &file) {
        taken << file;
        deliver();
    });
    scan({"A"});
    deliver();
    ASSERT_EQ(taken.size(), 2);
    // The index is also the number of file notices before the analysis: at least one, at most one
    // per file taken.
    const qsizetype analysis = posted.indexOf("Analyzing you files...");
    ASSERT_GE(analysis, 1) << posted.join(", ").toStdString();
    EXPECT_LE(analysis, taken.size());
    EXPECT_EQ(posted.first(), taken.first());
    for (const QString &file : posted.mid(0, analysis))
        EXPECT_TRUE(taken.contains(file)) << file.toStdString();
    settle();

    // One that does not gets one notice with the latest file, not a backlog.
    posted.clear();
    taken.clear();
    // Nothing is delivered while this scan runs. The waiting notice is brought up to date instead
    // of being joined by another, so the last file is the one that arrives.
    m_engine.setFileObserver([&taken](const QString &file) { taken << file; });
    scan({"A"});
    deliver();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(posted, (QStringList{taken.last(), "Analyzing you files..."}));

    posted.clear();
    m_engine.setFileObserver([this](const QString &) { m_engine.oneScanStop(); });
    scan({"A"});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The one notice names the file on which the scan was stopped. A scan that was given up does
    // not announce an analysis.
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(posted.contains("Analyzing you files..."));
}
