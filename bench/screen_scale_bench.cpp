// Drives the real screens offscreen on generated data at a hundred thousand
// items and checks that they stay responsive:
//
//   duplicates: 100,000 groups from DETAIL to the first painted page, and the
//               screen's memory per group; REMOVE's cleaning list of 100,000
//               paths, its time and memory per path;
//   system junk: a clean of 300,000 files through its screen against `rm -rf`
//               of the same tree and against the same clean without the screen;
//   photos:     the cleaning list of 100,000 photos to its first painted page;
//   large and old: a group of 100,000 files to its first painted page.
//
//   QT_QPA_PLATFORM=offscreen screen_scale_bench [junk files]
//
// Ends with one line per check and "screen scale: N of M checks met"; the exit
// status is 0 only when all are met. Run by hand, never in CI.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "duplicates/DupFileInfo.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/FileArray.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/OldType.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldFileList.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/UserDefaults.h"
#include "public/HomeFolderGrant.h"
#include "support/BenchFiles.h"
#include "support/BenchHome.h"
#include "support/BenchMemory.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"
#include "toolscreen/CleanSpinnerList.h"
#include "vc/AppDelegate.h"

namespace {

// Carries each measurement from the benches to the closing lines of main. Every bench builds its
// data, starts a timer, triggers one action on a screen or engine, then runs the event loop until
// a paint or a finish notification arrives, and passes the figure to record. That appends a Check
// to g_checks with the verdict already decided and the numbers already turned into text, so main
// only prints and counts. The duplicates and junk benches work on screens of the one AppDelegate,
// while the other two build their widgets themselves.
struct Check
{
    QString name;
    QString value;
    QString goal;
    bool met;
};

// Filled in the order the benches run and read once, at the end of main.
QList<Check> g_checks;

void record(const QString &name, double value, double goal, const QString &unit)
{
    const auto text = [&unit](double v) { return QString::number(v, 'f', v < 10 ? 2 : 0) + unit; };
    g_checks.append({name, text(value), QStringLiteral("at most ") + text(goal), value <= goal});
}

// The format must hold exactly one %s, which takes the whole text. The flush makes progress
// visible during long steps even when the output goes to a pipe.
void say(const char *format, const QString &text)
{
    std::printf(format, qPrintable(text));
    std::fflush(stdout);
}

// The clamp turns a negative reading into 0. Callers use only the difference between two calls, so
// each needs a baseline taken just before the step it measures.
qint64 residentBytes()
{
    return std::max<qint64>(0, BenchMemory::statusKb("VmRSS:")) * 1024;
}

// Qt events are processed while it waits, which is what lets paints and queued notifications
// happen at all. The result is false when the condition still does not hold after ms milliseconds.
bool waitUntil(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // The counter has to live as long as paints are to be counted; Qt drops the filter when this
    // object is destroyed.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints and the measured time
        // includes that work.
        return false;
    }
};

// ---- Duplicates -----------------------------------------------------------------

FileArrayList makeGroups(const QString &home, int count)
{
    FileArrayList groups;
    groups.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto group = FileArray::create();
        for (int copy = 0; copy < 2; ++copy) {
            // Both copies of a group get the same size and differ only in their copy folder. For i
            // = 205 they are set5/copy0/picture-205.png and set5/copy1/picture-205.png, each given
            // as 1205 bytes. Only the objects are made here, not files on the disk.
            const DupFileInfoPtr info = DupFileInfo::create(
                QStringLiteral("%1/Pictures/set%2/copy%3/picture-%4.png").arg(home).arg(i % 100).arg(copy).arg(i), 1000 + i);
            info->setArray(group);
            group->addObject(info);
        }
        group->setKind(FileArray::Picture);
        groups.append(group);
    }
    return groups;
}

void benchDuplicates(AppDelegate &delegate, const QString &home)
{
    constexpr int groups = 100000;
    DuplicateFile *engine = DuplicateFile::shareDuplicateFile();
    // The groups go straight into the shared engine, so no duplicate scan is run or timed.
    engine->setData(makeGroups(home, groups));
    delegate.toDetailView(2);
    auto *page = qobject_cast<DuplicateViewController *>(delegate.getVC(2));
    if (!page) {
        std::fprintf(stderr, "the duplicates screen is not there\n");
        return;
    }
    QTest::qWait(300);

    // Read after the page has had 300 ms to settle, so that opening it does not count towards the
    // memory per group.
    const qint64 before = residentBytes();
    BenchTimer timer;
    page->onDetail();
    DuplicateDetailNewVC *browser = page->detailVC();
    // Stays at -1 when there is no detail screen or no paint within two minutes. The record call
    // then turns it into 1e9, which misses the goal.
    double shown = -1;
    if (browser) {
        // The list can be reached only once onDetail has returned, so paints count from here,
        // while the timer has been running since before that call.
        PaintCounter painted(browser->groupList()->viewport());
        if (waitUntil([&painted] { return painted.paints > 0; }, 120000))
            shown = timer.ms();
    }
    QTest::qWait(500);
    const qint64 grown = residentBytes() - before;
    say("duplicates: %s\n",
        QStringLiteral("%1 groups listed, first page painted after %2 ms, screen grew %3 bytes")
            .arg(browser ? browser->groupList()->count() : 0)
            .arg(shown, 0, 'f', 1)
            .arg(grown));
    record(QStringLiteral("duplicates detail first page"), shown < 0 ? 1e9 : shown / 1000.0, 1.0, QStringLiteral(" s"));
    // Shrinking memory counts as 0. The goal of 1024 bytes per group allows 102,400,000 bytes of
    // growth over the 100,000 groups.
    record(QStringLiteral("duplicates detail memory per group"), double(qMax<qint64>(0, grown)) / groups, 1024, QStringLiteral(" B"));

    // REMOVE's cleaning list: one copy of every group.
    for (const FileArrayPtr &group : engine->data())
        group->objectAtIndex(1)->setIsCheck(true);
    DuplicateCleanProgressViewController panel;
    panel.resize(700, 500);
    panel.show();
    QTest::qWait(100);
    // Baseline and paint counter both come after the empty panel has been shown and given time to
    // paint, so neither the panel itself nor its first empty paint is taken for the filled list.
    const qint64 listBefore = residentBytes();
    PaintCounter listPainted(panel.list()->viewport());
    timer.restart();
    panel.startClean();
    double listShown = -1;
    if (waitUntil([&listPainted] { return listPainted.paints > 0; }, 120000))
        listShown = timer.ms();
    const qint64 listGrown = residentBytes() - listBefore;
    say("duplicates remove: %s\n",
        QStringLiteral("%1 paths listed, first page painted after %2 ms, screen grew %3 bytes")
            .arg(panel.list()->numberOfRows())
            .arg(listShown, 0, 'f', 1)
            .arg(listGrown));
    record(QStringLiteral("duplicates remove list"), listShown < 0 ? 1e9 : listShown / 1000.0, 1.0, QStringLiteral(" s"));
    record(QStringLiteral("duplicates remove memory per path"), double(qMax<qint64>(0, listGrown)) / groups, 300, QStringLiteral(" B"));
    panel.hide();
    // Leaves the detail screen and lets events run before the next bench starts its own timing.
    page->onBack();
    QTest::qWait(600);
}

// The generic cleaning list at 100,000 rows with the marks of a finished clean.
void benchSpinnerList(const QString &home)
{
    constexpr int rows = 100000;
    QStringList paths;
    paths.reserve(rows);
    for (int i = 0; i < rows; ++i)
        paths << QStringLiteral("%1/Pictures/beach-%2.jpg").arg(home).arg(i);
    CleanSpinnerList list;
    list.resize(640, 420);
    list.show();
    QTest::qWait(100);
    PaintCounter painted(list.viewport());
    const BenchTimer timer;
    list.setPaths(paths, false);
    // Rows 0, 1000, 2000 and so on, 100 in all, are marked false with a reason; the others are
    // marked true with no text. The time covers setPaths, all the markRow calls and the wait for a
    // paint.
    for (int row = 0; row < rows; ++row)
        list.markRow(row, row % 1000 != 0, row % 1000 != 0 ? QString() : QStringLiteral("it was changed after the scan"));
    double shown = -1;
    if (waitUntil([&painted] { return painted.paints > 0; }, 120000))
        shown = timer.ms();
    say("clean list: %s\n", QStringLiteral("%1 rows marked and painted after %2 ms").arg(list.numberOfRows()).arg(shown, 0, 'f', 1));
    record(QStringLiteral("clean list of 100000 marked rows"), shown < 0 ? 1e9 : shown / 1000.0, 1.0, QStringLiteral(" s"));
}

// ---- Large and old --------------------------------------------------------------

void benchLargeOld(const QString &home)
{
    constexpr int rows = 100000;
    const OldTypePtr group = OldType::createGroup(QStringLiteral("All Files"), QString());
    group->mutableFiles().reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const CustomFileInfoPtr file = CustomFileInfo::create();
        file->setPath(QStringLiteral("%1/Downloads/set%2/video-%3.mp4").arg(home).arg(i % 100).arg(i));
        file->setSize(5000000 + qint64(i) * 1000);
        // Every third file starts checked, 33,334 of the 100,000, so the list shows both box
        // states.
        file->setIsCheck(i % 3 == 0);
        group->mutableFiles().append(file);
    }
    OldDetailFileViewController pane;
    pane.resize(640, 480);
    pane.show();
    QTest::qWait(100);
    PaintCounter painted(pane.list()->viewport());
    const BenchTimer timer;
    pane.setGroup(group);
    double shown = -1;
    if (waitUntil([&painted] { return painted.paints > 0; }, 120000))
        shown = timer.ms();
    say("large and old: %s\n",
        QStringLiteral("%1 rows listed, first page painted after %2 ms").arg(pane.list()->count()).arg(shown, 0, 'f', 1));
    record(QStringLiteral("large and old list of 100000 rows"), shown < 0 ? 1e9 : shown / 1000.0, 1.0, QStringLiteral(" s"));
}

// ---- System junk ----------------------------------------------------------------

// Application cache folders of 20 files each: the junk scan lists every
// application's folder as one item.
bool buildTree(const QString &caches, int files)
{
    constexpr int perFolder = 20;
    constexpr int foldersPerApp = 100;
    // Rounds up twice, first to folders and then to applications. 300,000 files need 15,000
    // folders and so 150 applications; 2,001 files need 101 folders and so 2 applications.
    const int apps = ((files + perFolder - 1) / perFolder + foldersPerApp - 1) / foldersPerApp;
    if (BenchFiles::buildCaches(caches, apps, foldersPerApp, perFolder, 2000, files) < 0)
        return false;
    ::sync();
    return true;
}

double timeRm(const QString &caches)
{
    return BenchProgram::run(QStringLiteral("rm"), {QStringLiteral("-rf"), caches}).ms;
}

// Each of the three rounds deletes its tree, so an equal one is built before every round, outside
// the timed part.
void benchJunk(AppDelegate &delegate, const QString &home, int files)
{
    const QString caches = home + QStringLiteral("/Library/Caches");
    KypCleanManager *engine = KypCleanManager::shareKypCLean();

    // rm -rf of the tree.
    say("system junk: %s\n", QStringLiteral("building %1 files for rm -rf").arg(files));
    if (!buildTree(caches, files)) {
        std::fprintf(stderr, "could not build the tree\n");
        return;
    }
    const double rm = timeRm(caches);

    // The clean without the screen.
    say("system junk: %s\n", QStringLiteral("building %1 files for the engine alone").arg(files));
    buildTree(caches, files);
    engine->initDiscPath();
    engine->scanDiskFile();
    QCoreApplication::processEvents();
    engine->setAllCheck(true);
    // Starts after the scan and the checking, so the engine's figure covers only making the clean
    // data and clearing it.
    BenchTimer timer;
    engine->createCleanData();
    const CleanReport alone = engine->clearDiskFile();
    const double engineOnly = timer.ms();
    QCoreApplication::processEvents();
    // Removes whatever the clean left behind, so the next build starts without remains of this
    // round.
    QDir(caches).removeRecursively();

    // The clean through the screen, the window shown.
    say("system junk: %s\n", QStringLiteral("building %1 files for the screen").arg(files));
    buildTree(caches, files);
    delegate.toDetailView(0);
    auto *screen = qobject_cast<SystemClearViewController *>(delegate.getVC(0));
    if (!screen) {
        std::fprintf(stderr, "the system junk screen is not there\n");
        return;
    }
    bool scanned = false;
    bool cleaned = false;
    QObject observer;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both observers are registered before onScan, so neither notification can be missed. The
    // names are matched as text and must keep this exact spelling.
    center.addObserver(&observer, QStringLiteral("systemScanFinishNotfication"), [&scanned](const Notification &) { scanned = true; });
    center.addObserver(&observer, QStringLiteral("cleanFinishNotification"), [&cleaned](const Notification &) { cleaned = true; });
    screen->onScan();
    if (!waitUntil([&scanned] { return scanned; }, 600000)) {
        std::fprintf(stderr, "the junk scan did not end\n");
        return;
    }
    QTest::qWait(500);
    timer.restart();
    screen->onClear(true);
    const bool ended = waitUntil([&cleaned] { return cleaned; }, 600000);
    // A clean that does not finish within ten minutes counts as 1e9 ms.
    const double throughScreen = ended ? timer.ms() : 1e9;
    center.removeObserver(&observer);
    QDir(caches).removeRecursively();

    say("system junk: %s\n",
        QStringLiteral("rm -rf %1 ms, engine alone %2 ms (%3 items removed), through the screen %4 ms")
            .arg(rm, 0, 'f', 0)
            .arg(engineOnly, 0, 'f', 0)
            .arg(alone.removeCount())
            .arg(throughScreen, 0, 'f', 0));
    // Ratios make the goals independent of the disk's speed. With rm at 2000 ms, the engine at
    // 2500 ms and the screen at 3500 ms, they are 1.75 and 1.40, and both are met.
    record(QStringLiteral("junk clean through the screen / rm -rf"), throughScreen / rm, 2.0, QStringLiteral(" x"));
    record(QStringLiteral("junk clean through the screen / without it"), throughScreen / engineOnly, 1.5, QStringLiteral(" x"));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    // A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the application and the delegate, so it is destroyed after them.
    const BenchHome bench;
    if (!bench.isValid())
        return 2;
    const QString home = bench.home();

    QApplication app(argc, argv);
    // Sets only the number of junk files; the other benches keep their fixed 100,000 items.
    const int junkFiles = argc > 1 ? std::atoi(argv[1]) : 300000;

    HomeFolderGrant::storeBookmark(home);
    AppDelegate delegate;
    delegate.setTerminator([] {});
    delegate.applicationDidFinishLaunching();
    // Gives background work from the launch up to ten seconds to end, so that it does not run into
    // the first measurements.
    Dispatch::globalQueue()->waitForDone(10000);
    QTest::qWait(200);

    benchDuplicates(delegate, home);
    benchSpinnerList(home);
    benchLargeOld(home);
    benchJunk(delegate, home, junkFiles);

    int met = 0;
    for (const Check &check : std::as_const(g_checks)) {
        std::printf("check %s: %s (goal %s) %s\n", qPrintable(check.name), qPrintable(check.value), qPrintable(check.goal),
            check.met ? "ok" : "SHORT");
        met += check.met ? 1 : 0;
    }
    std::printf("screen scale: %d of %lld checks met\n", met, static_cast<long long>(g_checks.size()));
    std::fflush(stdout);
    return met == g_checks.size() ? 0 : 1;
}
