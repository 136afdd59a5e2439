#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "memory/Function.h"
#include "memory/KernelCounters.h"
#include "memory/ui/ContentViewController.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "public/ui/TrackView.h"
#include "support/HelperFolder.h"
#include "support/LaunchState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "vc/AppDelegate.h"
#include "vc/JoStatusItemPopup.h"

namespace {

void statusPopupEndToEndMakeFile(const QString &path, qint64 size)
{
    TestFiles::write(path, QByteArray(size, 'j'));
}

int lines(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// A memory reading in the kernel's words, free memory in kB.
QByteArray meminfo(int freeKb)
{
    return "MemTotal: 8000000 kB\nMemFree: " + QByteArray::number(freeKb) + " kB\nActive: 3000000 kB\nInactive: 1000000 kB\nZswap: 0 kB\n";
}

// A stand-in helper that leaves `freeKb` free, as the kernel would show it
// after a free, and ends with `status`.
QByteArray freeingHelper(const QString &meminfoPath, const QString &runs, int freeKb, int status)
{
    return "echo run >> \"" + runs.toUtf8() + "\"\nprintf '" + meminfo(freeKb).replace("\n", "\\n") + "' > \"" + meminfoPath.toUtf8()
        + "\"\nexit " + QByteArray::number(status);
}

} // namespace

// The real application delegate over a home with junk caches and a folder
// of stand-in memory helpers: after the grant the popup exists and refreshes,
// FREE UP runs the light helper, CLEAN in the popup removes the junk from
// the disk and nothing else, and the memory screen frees and reports what it
// measured.
TEST(StatusPopupEndToEnd, ThePopupFreesMemoryAndCleansTheDiskJunk)
{
    LaunchState::reset();
    HelperFolder helpers;
    helpers.isolateProcesses();
    const QString lightRuns = helpers.path() + "/light-runs";
    const QString fullRuns = helpers.path() + "/full-runs";

    // Known readings: the counters come from a folder laid out like /proc.
    const QString proc = TestEnvironment::root() + "/popup-proc";
    const QString meminfoPath = proc + "/meminfo";
    TestFiles::write(meminfoPath, meminfo(1'000'000));
    for (const char *name : {"stat", "net/dev"}) {
        QFile real(QStringLiteral("/proc/") + name);
        ASSERT_TRUE(real.open(QIODevice::ReadOnly));
        TestFiles::write(proc + "/" + name, real.readAll());
    }
    KernelCounters::setProcRoot(proc);
    // The light free gains 200,000 kB (50,000 pages), the full one then
    // 400,000 kB (100,000 pages), each with the caches dropped.
    helpers.add("purgelite", freeingHelper(meminfoPath, lightRuns, 1'200'000, Function::droppedCachesStatus));
    helpers.add("Purgewell", freeingHelper(meminfoPath, fullRuns, 1'600'000, Function::droppedCachesStatus));

    const QString home = TestEnvironment::home();
    const QStringList junk = {"Library/Caches/com.example.app/cache.db", "Library/Caches/com.example.app/blobs/b1", "Library/Logs/app.log"};
    statusPopupEndToEndMakeFile(home + "/" + junk[0], 600'000);
    statusPopupEndToEndMakeFile(home + "/" + junk[1], 250'000);
    statusPopupEndToEndMakeFile(home + "/" + junk[2], 40'000);
    const QStringList kept = {"Documents/report.txt", "Library/Preferences/app.plist", "Pictures/holiday.jpg"};
    for (const QString &relative : kept)
        statusPopupEndToEndMakeFile(home + "/" + relative, 1'000);

    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(home));
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    QCoreApplication::processEvents();

    // The grant made the status item and its content, which refreshes by itself.
    ASSERT_NE(delegate->statusItemPopup(), nullptr);
    auto *content = qobject_cast<ContentViewController *>(delegate->statusItemPopup()->content());
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->timerRunning());
    ASSERT_TRUE(QTest::qWaitFor([content] { return !content->downloadText().isEmpty(); }, 5000));
    EXPECT_FALSE(content->memoryText().isEmpty());
    EXPECT_FALSE(delegate->statusItemPopup()->readoutImage().isNull());
    delegate->statusItemPopup()->showPopover();
    EXPECT_TRUE(delegate->statusItemPopup()->isActive());

    // The estimate of the silent engine.
    ASSERT_TRUE(QTest::qWaitFor([content] { return !content->isDiskBusy(); }, 30000));
    auto label = [content](const char *name) { return content->findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(label("diskSizeLabel3"), "CAN BE SAVED");
    EXPECT_FALSE(label("diskSizeText").isEmpty());

    // FREE UP runs the light helper once and completes.
    content->mouseEnter(content->findChild<TrackView *>("tackView"));
    QTest::mouseClick(content->findChild<ImageButton *>("freeButton"), Qt::LeftButton);
    EXPECT_TRUE(content->isWorking());
    ASSERT_TRUE(QTest::qWaitFor([content] { return !content->isWorking(); }, 30000));
    EXPECT_EQ(lines(lightRuns), 1);
    EXPECT_DOUBLE_EQ(content->freeValue(), 50'000);

    // CLEAN removes the junk from the disk, and nothing else.
    content->mouseEnter(content->findChild<TrackView *>("trackView2"));
    auto *clean = content->findChild<ImageButton *>("cleanButton");
    ASSERT_TRUE(clean->isVisibleTo(content));
    QTest::mouseClick(clean, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([content] { return !content->isDiskBusy(); }, 30000));
    EXPECT_EQ(label("diskSizeLabel3"), "SAVED");
    for (const QString &relative : junk)
        EXPECT_FALSE(QFileInfo::exists(home + "/" + relative)) << relative.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/Library/Caches/com.example.app"));
    for (const QString &relative : kept)
        EXPECT_TRUE(QFileInfo::exists(home + "/" + relative)) << relative.toStdString();

    // The memory screen, through its accessor, frees with the full helper and reports what it measured.
    delegate->onMemory();
    auto *screen = dynamic_cast<MemoryCleanViewController *>(delegate->memoryVC());
    ASSERT_NE(screen, nullptr);
    screen->onClean();
    EXPECT_TRUE(delegate->isDoingMemory());
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isDoing(); }, 60000));
    EXPECT_EQ(lines(fullRuns), 1);
    auto screenLabel = [screen](const char *name) { return screen->view()->findChild<QLabel *>(QString::fromLatin1(name)); };
    EXPECT_EQ(screenLabel("detailText")->text(), "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER");
    EXPECT_TRUE(screenLabel("freeSizeText")->isVisibleTo(screen->view()));
    EXPECT_EQ(screenLabel("freeSizeText")->text(), CommonFunction::getMemorySizeString(100'000));
    EXPECT_EQ(screen->lastResult(), 100'000);

    // An ordinary user's free: the dirty pages are written, the caches stay. Free
    // memory rose meanwhile all the same, but Moravel freed none of it.
    helpers.add("Purgewell", freeingHelper(meminfoPath, fullRuns, 2'100'000, Function::syncedOnlyStatus));
    screen->onClean();
    ASSERT_TRUE(QTest::qWaitFor([screen] { return !screen->isDoing(); }, 60000));
    EXPECT_EQ(lines(fullRuns), 2);
    EXPECT_EQ(screenLabel("detailText")->text(), "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    EXPECT_FALSE(screenLabel("freeSizeText")->isVisibleTo(screen->view()));
    EXPECT_TRUE(screenLabel("okImage")->isVisibleTo(screen->view()));
    EXPECT_EQ(screen->lastResult(), 0);
    delegate.reset();
    KernelCounters::setProcRoot(QString());
}
