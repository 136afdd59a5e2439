#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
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

    launch(true);
    KestruneInstaller *watcher = KestruneInstaller::shareKestrune();
    ASSERT_TRUE(watcher->isInstalled());
    // Made elsewhere and moved in at once, as the file manager does.
    bundle(trashWatcherEndToEndHome("Desktop/Writer.app"), "com.inkwell.Writer", "Writer");
    ASSERT_TRUE(QDir().rename(trashWatcherEndToEndHome("Desktop/Writer.app"), FileRemover::trashPath() + "/Writer.app"));

    ASSERT_TRUE(QTest::qWaitFor([] { return visibleNotice() != nullptr; }, 10000));
    KypNoticeWindowController *notice = visibleNotice();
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
