#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/RemovalStep.h"
#include "platform/UserDefaults.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "shell/UnfinishedWork.h"
#include "support/HeldStep.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/KypNoticeWindowController.h"
#include "vc/ShellFixture.h"

namespace {

QString trashWatcherEndToEndHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

void bundle(const QString &path, const QString &bundleID, const QString &executable)
{
    QDir().mkpath(path + "/Contents/MacOS");
    ASSERT_TRUE(PlistCodec::writeFile(
        path + "/Contents/Info.plist", QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleExecutable", executable}}, false));
    TestFiles::write(path + "/Contents/MacOS/" + executable, QByteArray(4000, 'x'));
}

void agent(const QString &fileName, const QString &label, const QString &program)
{
    ASSERT_TRUE(PlistCodec::writeFile(
        trashWatcherEndToEndHome("Library/LaunchAgents/" + fileName), QVariantMap{{"Label", label}, {"Program", program}}, false));
}

KypNoticeWindowController *visibleNotice()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *notice = qobject_cast<KypNoticeWindowController *>(widget); notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

class TrashWatcherEndToEnd : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        systemRoot = TestEnvironment::root() + "/system";
        QDir().mkpath(systemRoot + "/Applications");
        QDir().mkpath(systemRoot + "/Library");
        SystemRoot::setOverride(systemRoot);
    }

    void TearDown() override
    {
        KestruneInstaller::shareKestrune()->uninstall();
        ShellTest::TearDown();
        SystemRoot::setOverride(QString());
    }

    // Starts Moravel with the watcher on and throws Writer.app into the
    // Trash: its notice offers the leftovers.
    KypNoticeWindowController *throwAwayWriter()
    {
        launch(true);
        if (!KestruneInstaller::shareKestrune()->isInstalled())
            return nullptr;
        // Made elsewhere and moved in at once, as the file manager does.
        bundle(trashWatcherEndToEndHome("Desktop/Writer.app"), "com.inkwell.Writer", "Writer");
        if (!QDir().rename(trashWatcherEndToEndHome("Desktop/Writer.app"), FileRemover::trashPath() + "/Writer.app"))
            return nullptr;
        return QTest::qWaitFor([] { return visibleNotice() != nullptr; }, 10000) ? visibleNotice() : nullptr;
    }

    QString systemRoot;
};

} // namespace

// With "Kestrune" on, start-up starts the watcher; an application with
// leftovers thrown into the Trash brings up the notice, and "Clean" removes
// exactly what it offered and reports what left the disk.
TEST_F(TrashWatcherEndToEnd, AnApplicationThrownAwayLeavesNothingBehindButWhatIsNotItsOwn)
{
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    QDir().mkpath(FileRemover::trashPath());
    QDir().mkpath(trashWatcherEndToEndHome("Library/LaunchAgents"));

    // Another application of the same vendor stays installed, and one program
    // the thrown-away one's agent starts belongs to a third application.
    bundle(systemRoot + "/Applications/Reader.app", "com.inkwell.Reader", "Reader");
    bundle(trashWatcherEndToEndHome("Applications/Sync.app"), "com.syncco.Sync", "sync");
    agent("com.inkwell.updater.plist", "com.inkwell.updater", systemRoot + "/Applications/Reader.app/Contents/MacOS/Reader");
    agent(
        "com.inkwell.Writer.sync.plist", "com.inkwell.Writer.sync", trashWatcherEndToEndHome("Applications/Sync.app/Contents/MacOS/sync"));
    const QStringList leftovers
        = {trashWatcherEndToEndHome("Library/Application Support/Writer"), trashWatcherEndToEndHome("Library/Caches/com.inkwell.Writer"),
            trashWatcherEndToEndHome("Library/Preferences/com.inkwell.Writer.plist"),
            trashWatcherEndToEndHome("Library/LaunchAgents/com.inkwell.Writer.sync.plist")};
    TestFiles::write(leftovers[0] + "/documents.db", QByteArray(5000, 'd'));
    TestFiles::write(leftovers[1] + "/cache", QByteArray(3000, 'c'));
    TestFiles::write(leftovers[2], QByteArray(700, 'p'));
    const QStringList kept = {trashWatcherEndToEndHome("Library/Caches/com.other.App/cache"),
        trashWatcherEndToEndHome("Documents/Writer notes.txt"), trashWatcherEndToEndHome("Library/LaunchAgents/com.inkwell.updater.plist"),
        trashWatcherEndToEndHome("Applications/Sync.app/Contents/MacOS/sync"),
        systemRoot + "/Applications/Reader.app/Contents/MacOS/Reader"};
    TestFiles::write(kept[0]);
    TestFiles::write(kept[1]);
    qint64 onDisk = 0;
    for (const QString &path : leftovers) {
        JunkFolderWalk::Entry entry;
        ASSERT_TRUE(JunkFolderWalk::entryAt(path, &entry)) << path.toStdString();
        onDisk += entry.isDir ? JunkFolderWalk::directorySize(path) : entry.size;
    }

    KypNoticeWindowController *notice = throwAwayWriter();
    ASSERT_NE(notice, nullptr) << "no notice came";
    KestruneInstaller *watcher = KestruneInstaller::shareKestrune();
    ASSERT_EQ(notice->array().size(), 1);
    EXPECT_EQ(notice->array()[0]->name(), "Writer");
    EXPECT_EQ(notice->size(), onDisk);
    EXPECT_TRUE(notice->infoText()->text().contains(CommonFunction::getSizeString(onDisk)));

    QTest::mouseClick(notice->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([notice] { return notice->reportShown(); }, 10000));
    EXPECT_EQ(notice->size(), onDisk) << "the report tells what left the disk";
    for (const QString &path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(FileRemover::trashPath() + "/Writer.app"));
    EXPECT_EQ(UserDefaults::standard().integerForKey("cleanCount"), 1);
    // The watcher closes the report by itself a little later.
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleNotice() == nullptr; }, 10000));
    EXPECT_FALSE(watcher->isCleaning());
}

// The settings switch starts and stops the watcher through the delegate.
TEST_F(TrashWatcherEndToEnd, TheSwitchStartsAndStopsTheWatcher)
{
    launch(true);
    KestruneInstaller *watcher = KestruneInstaller::shareKestrune();
    EXPECT_FALSE(watcher->isInstalled()) << "\"Kestrune\" is off";
    delegate->setTrashWatcher(true);
    EXPECT_TRUE(watcher->isInstalled());
    delegate->setTrashWatcher(false);
    EXPECT_FALSE(watcher->isInstalled());
}

// The watcher's clean is a clean like any tool's: from its first removal
// until its removal returns it is in the record of unfinished work and
// among the work a quit waits for, named as the Uninstaller; at the return the record ends and
// the one clean notice goes out (the menu-bar popup measures again), before
// the report shows.
TEST_F(TrashWatcherEndToEnd, TheWatchersCleanIsRecordedUntilItsRemovalReturnsAndThenMakesThePopupMeasure)
{
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    QDir().mkpath(FileRemover::trashPath());
    const QString leftover = trashWatcherEndToEndHome("Library/Caches/com.inkwell.Writer/cache");
    TestFiles::write(leftover, QByteArray(3000, 'c'));
    KypNoticeWindowController *notice = throwAwayWriter();
    ASSERT_NE(notice, nullptr) << "no notice came";
    notice->setReportDelay(1000);

    QObject listener;
    int notices = 0;
    QStringList recordAtNotice{QStringLiteral("not posted")};
    QStringList busyAtNotice{QStringLiteral("not posted")};
    bool reportAtNotice = true;
    NotificationCenter::defaultCenter().addObserver(&listener, CleanFinishedNotice::name(), [&](const Notification &) {
        ++notices;
        recordAtNotice = UnfinishedWork::tools();
        busyAtNotice = delegate->busyTools();
        reportAtNotice = notice->reportShown();
    });
    {
        HeldStep held(RemovalStep::Step::Hidden, 1);
        QTest::mouseClick(notice->cleanButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held.reached(); }, 10000)) << "the removal never began";
        EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Uninstaller"});
        // With the watcher on, a quit only hides Moravel; a quit of the
        // process would ask, naming the work.
        EXPECT_EQ(delegate->busyTools(), QStringList{"Uninstaller"});
        EXPECT_EQ(notices, 0);
        held.release();
        ASSERT_TRUE(QTest::qWaitFor([&notices] { return notices > 0; }, 10000)) << "no clean notice";
    }
    EXPECT_TRUE(recordAtNotice.isEmpty()) << recordAtNotice.join(", ").toStdString();
    EXPECT_TRUE(busyAtNotice.isEmpty()) << busyAtNotice.join(", ").toStdString();
    EXPECT_FALSE(reportAtNotice) << "the clean ends as the removal returns, not with its report";
    EXPECT_FALSE(QFileInfo::exists(leftover));
    ASSERT_TRUE(QTest::qWaitFor([notice] { return notice->reportShown(); }, 10000));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    // The watcher outlives the test: its notice goes before the next one.
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleNotice() == nullptr; }, 10000));
}
