/*
 * Tests the walk through the chosen folders: what is counted, announced and tested, in which
 * order, and how a stop ends it. Announcements and the finish are queued and reach the fixture
 * only when the main thread drains, so the tests drain before they look at them. Two tests scan on
 * a worker thread, with the stop requested on the main one. askScan clears an earlier stop, while
 * startSearchVirus obeys one that is already set. The last test covers the texts for the scan
 * types.
 */
#include <QElapsedTimer>
#include <sys/stat.h>
#include <thread>

#include "VirusScanFixture.h"
#include "platform/UserDefaults.h"

class VirusWalk : public VirusScanFixture
{
protected:
    void SetUp() override
    {
        VirusScanFixture::SetUp();
        // One name for each kind: the first counts as Malware, Exploit.Java as Spyware and
        // Trojan.Flash as Virus.
        useRecord({{"OSX.Malware.Agent", "MALW", 0}, {"Exploit.Java", "EXPL", 0}, {"Trojan.Flash", "TROJ", 0}}, {});
    }
};

TEST_F(VirusWalk, TestsOnlyRegularFilesInsideTheFolders)
{
    const QString root = home() + "/chosen";
    const QString outside = home() + "/outside";
    TestFiles::write(root + "/a/infected", "TROJzz");
    // The files outside would match too, so following a link would show as an extra finding.
    TestFiles::write(outside + "/infected", "TROJzz");
    TestFiles::write(outside + "/deep/infected", "TROJzz");
    ASSERT_TRUE(QFile::link(root + "/a/infected", root + "/link-to-file"));
    ASSERT_TRUE(QFile::link(outside + "/infected", root + "/link-out"));
    ASSERT_TRUE(QFile::link(outside, root + "/linked-folder"));
    // Opening a pipe to read waits for a writer, so a walk that tested it would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/a/pipe").constData(), 0600), 0);

    scan.startSearchVirus({root});
    drain();

    EXPECT_EQ(findingPaths(), QStringList({root + "/a/infected"}));
    // a, a/infected, a/pipe and the three links: counted, announced, the links never followed.
    EXPECT_EQ(scan.scanCount(), 6);
    QStringList expected
        = {root + "/a", root + "/a/infected", root + "/a/pipe", root + "/link-to-file", root + "/link-out", root + "/linked-folder"};
    // The order of entries within a folder is not checked here, so both lists are sorted.
    expected.sort();
    announced.sort();
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(postedCount("VirScanFInish"), 1);
}

TEST_F(VirusWalk, PseudoFileSystemsStayOut)
{
    // Whole path parts count, and only from the root: /dev/zero is out, /device stays in though it
    // begins with the same letters, and so does /home/u/proc.
    struct Case
    {
        const char *path;
        bool outside;
    } cases[] = {{"/proc", true}, {"/proc/1/mem", true}, {"/sys/kernel", true}, {"/dev/zero", true}, {"/dev", true}, {"/device", false},
        {"/procs", false}, {"/home/u/proc", false}, {"/system", false}, {"/", false}};
    for (const Case &c : cases)
        EXPECT_EQ(VirtualScan::isOutsideDiskPath(c.path), c.outside) << c.path;
}

TEST_F(VirusWalk, FindingsSortedMalwareThenSpywareThenVirus)
{
    const QString root = home() + "/mixed";
    TestFiles::write(root + "/1", "TROJzz");
    TestFiles::write(root + "/2", "EXPLzz");
    TestFiles::write(root + "/sub/3", "MALWzz");
    TestFiles::write(root + "/sub/4", "TROJzz");
    TestFiles::write(root + "/5", "clean file");
    scan.startSearchVirus({root});

    QStringList kinds;
    for (const ScaneOuputObjectPtr &finding : scan.virs())
        kinds.append(VirtualScan::typeNameWithName(finding->name()));
    EXPECT_EQ(kinds, QStringList({"Malware", "Spyware", "Virus", "Virus"}));
    EXPECT_GE(scan.scanTime(), 0.0);

    // The last of the four is one of the two Virus findings. Unchecking it leaves three selected,
    // and the report then counts one of each kind, since it takes only checked findings.
    scan.virs()[3]->setIsCheck(false);
    EXPECT_EQ(scan.selectCount(), 3);
    scan.loadReport();
    EXPECT_EQ(scan.malwareCount(), 1);
    EXPECT_EQ(scan.exploitCount(), 1);
    EXPECT_EQ(scan.virusesCount(), 1);
}

TEST_F(VirusWalk, LastRootIsWalkedFirst)
{
    TestFiles::write(home() + "/r1/f", "x");
    TestFiles::write(home() + "/r2/f", "x");
    scan.startSearchVirus({home() + "/r1", home() + "/r2"});
    drain();
    // Not sorted, as the order is the point: the roots are taken from the end of the list.
    EXPECT_EQ(announced, QStringList({home() + "/r2/f", home() + "/r1/f"}));
}

TEST_F(VirusWalk, StopEndsTheScanWithOneFinishAndSortedPartialFindings)
{
    const QString root = home() + "/many";
    const int total = 4000;
    // Spreads the files over 40 folders with 100 each. As 40 is even, a folder holds one kind
    // only: d0 has Malware, d1 has Trojans.
    for (int i = 0; i < total; ++i)
        TestFiles::write(root + QString("/d%1/f%2").arg(i % 40).arg(i), i % 2 ? "TROJzz" : "MALWzz");

    // The first announcement reaches the main thread long before the worker
    // gets through thousands of files.
    QObject stopper;
    // Runs inside drain on the main thread while the worker scans, and again for each announcement
    // delivered, so stopScan may be called many times.
    NotificationCenter::defaultCenter().addObserver(&stopper, "VirPathUpdate", [this](const Notification &) { scan.stopScan(); });
    std::atomic<bool> done{false};
    std::thread worker([&] {
        scan.startSearchVirus({root});
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // The stop is requested only when an announcement is delivered here, so the loop has to keep
    // draining. The limit ends the loop alone; join still waits for the worker.
    while (!done && timer.elapsed() < 60000)
        drain();
    worker.join();
    // The finish may have been posted after the last round of the loop.
    drain();

    EXPECT_TRUE(scan.stop());
    // A full walk would count 4000 files and 40 folders, 4040 in all; anything less means it was
    // cut short.
    EXPECT_LT(scan.scanCount(), total + 40);
    EXPECT_EQ(postedCount("VirScanFInish"), 1);
    bool seenVirus = false;
    for (const ScaneOuputObjectPtr &finding : scan.virs()) {
        const bool virus = VirtualScan::typeNameWithName(finding->name()) == "Virus";
        // Once a Virus finding has been seen, a finding of another kind breaks the order, even in
        // a partial list.
        EXPECT_FALSE(seenVirus && !virus) << "a Malware finding after a Virus one";
        seenVirus = seenVirus || virus;
    }
}

TEST_F(VirusWalk, AStopRightAfterTheScanWasAskedForEndsIt)
{
    const QString root = home() + "/chosen";
    TestFiles::write(root + "/infected", "TROJzz");
    // The screen asks on its thread; STOP comes before the worker begins.
    scan.askScan();
    scan.stopScan();
    std::thread worker([&] { scan.startSearchVirus({root}); });
    worker.join();
    drain();
    EXPECT_TRUE(findingPaths().isEmpty());
    // The stop is noticed before the first entry, so nothing is counted, yet the finish is still
    // posted.
    EXPECT_EQ(scan.scanCount(), 0);
    EXPECT_EQ(postedCount("VirScanFInish"), 1);
    // The next scan asked for runs in full.
    scan.askScan();
    scan.startSearchVirus({root});
    drain();
    EXPECT_EQ(findingPaths(), QStringList({root + "/infected"}));
}

TEST_F(VirusWalk, ScanTypeTexts)
{
    EXPECT_EQ(VirtualScan::typeName(0), "Home Scan");
    EXPECT_EQ(VirtualScan::typeName(1), "Custom Scan");
    EXPECT_EQ(VirtualScan::typeDes(0), "Scan your movies,downloads,musics...");
    EXPECT_EQ(VirtualScan::typeDes(1), "Scan specific files and folders");
    // The separators are multi-byte characters, not the ASCII hyphen, so a name typed with a plain
    // hyphen would not be equal.
    EXPECT_EQ(VirtualScan::typeImage(0), QString::fromUtf8("home\xEF\xBC\x8Dscan\xEF\xBC\x8Dicon"));
    EXPECT_EQ(VirtualScan::typeImage(1), QString::fromUtf8("custom\xEF\xBC\x8Dscan\xEF\xBC\x8Dicon"));
    for (int type : {-1, 2})
        EXPECT_TRUE(
            VirtualScan::typeName(type).isEmpty() && VirtualScan::typeDes(type).isEmpty() && VirtualScan::typeImage(type).isEmpty());

    // Both texts of both types are translated.
    const QStringList english{VirtualScan::typeName(0), VirtualScan::typeName(1), VirtualScan::typeDes(0), VirtualScan::typeDes(1)};
    for (const char *code : {"ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        UserDefaults::standard().setValue("LanguageSetting", QString::fromUtf8(code));
        const QStringList texts{VirtualScan::typeName(0), VirtualScan::typeName(1), VirtualScan::typeDes(0), VirtualScan::typeDes(1)};
        for (int i = 0; i < texts.size(); ++i) {
            EXPECT_FALSE(texts.at(i).isEmpty());
            EXPECT_NE(texts.at(i), english.at(i)) << english.at(i).toStdString();
        }
    }
    // The setting outlasts this test, and later ones that compare English texts would get the last
    // language set here.
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}
