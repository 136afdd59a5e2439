#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include "Adware/AdwareScanner.h"
#include "Adware/AdwareTestHome.h"
#include "duplicates/DuplicateFile.h"
#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "one-click/OneScanDelay.h"
#include "one-click/ui/OneScanResultRow.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifier.h"
#include "public/ui/ImageButton.h"
#include "startup/StartupFunction.h"
#include "startup/StartupTestHome.h"
#include "support/DiskSnapshot.h"
#include "support/LaunchState.h"
#include "support/TestEnvironment.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainWindow.h"

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

void oneClickEndToEndMakeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

class SilentNotifier : public UserNotifier
{
public:
    void deliver(const QString &, const QString &) override { }
};

} // namespace

// The application delegate over a home with junk caches, an adware launch
// agent, a large old file, a duplicate pair and two login items: one Scan,
// a few ticks in the tools' results, one Clean. The disk is the proof.
TEST(OneClickEndToEnd, ScanAndCleanEverythingCheckedInOnePass)
{
    LaunchState::reset();
    SilentNotifier notifier;
    UserNotifier::setInstance(&notifier);

    oneClickEndToEndMakeFile(home("Library/Caches/com.example.app/cache.db"), QByteArray(600'000, 'c'));
    oneClickEndToEndMakeFile(home("Library/Logs/app.log"), QByteArray(40'000, 'l'));
    oneClickEndToEndMakeFile(home("Documents/keep.txt"), "mine");
    LargeOldFixture::file("Downloads/installer.dmg", 90'000'000, 800 * 86400);
    LargeOldFixture::file("Downloads/recent.iso", 40'000'000, 400 * 86400);
    const QByteArray photo = randomBytes(300'000);
    oneClickEndToEndMakeFile(home("Documents/trip.jpg"), photo);
    oneClickEndToEndMakeFile(home("Documents/trip copy.jpg"), photo);

    // Adware: a launch agent of a family on the definition list.
    const QString agent = AdwareTestHome::writeAgent(home("Library/LaunchAgents/com.nimbus.agent.plist"), "com.nimbus.agent");
    const QString definitions = home("adware.plist");
    AdwareTestHome::writeDefinitions(definitions, {AdwareTestHome::record("Nimbus", {{"launch", QVariantList{"com\\.nimbus\\..*"}}})});
    AdwareTestHome::TestInventory inventory;
    AdwareScanner::shareInstance()->setInventory(&inventory);
    AdwareScanner::shareInstance()->setDefinitionPath(definitions);

    // Two login items: Notes will be switched off, Player stays.
    const QString notes = StartupTestHome::app("Notes", "com.example.notes");
    const QString player = StartupTestHome::app("Player", "com.example.player");
    StartupTestHome::writeLoginItems({StartupTestHome::loginEntry("Notes", notes), StartupTestHome::loginEntry("Player", player)});

    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
    delegate->backScanView();
    auto *page = qobject_cast<OneScanVC *>(delegate->scanVC());
    ASSERT_NE(page, nullptr);
    page->setDelay(OneScanDelay::instant());
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->scanButton()->isVisible(); }, 5000));

    QTest::mouseClick(page->scanButton(), Qt::LeftButton, Qt::NoModifier, page->scanButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isScanRunning() && page->resultView()->isVisible(); }, 60000))
        << "the scan never ended";
    // Junk and adware come checked; the old files, the copies and the login items wait for the user.
    EXPECT_EQ(page->showDatas(), QList<int>({0, 1}));

    // In the tools' results: the 800-day-old installer, one copy and the Notes login item.
    for (const FileArrayPtr &group : DuplicateFile::shareDuplicateFile()->data())
        for (const DupFileInfoPtr &copy : group->array())
            copy->setIsCheck(copy->path().endsWith("trip copy.jpg"));
    for (const OldTypePtr &age : OldFileScan::shareOldFileScan()->data())
        for (const OldSizeFileInfoPtr &bucket : age->data())
            for (const CustomFileInfoPtr &file : bucket->data())
                file->setIsCheck(file->path().endsWith("installer.dmg"));
    for (const StartObjectPtr &item : StartupFunction::shareStartupFunction()->enableObjs())
        item->setIsCheck(item->name() == "Notes");
    page->updateTable();
    ASSERT_EQ(page->showDatas(), QList<int>({0, 1, 2, 3, 4}));

    const qint64 agentSize = QFileInfo(agent).size();
    const DiskSnapshot disk(TestEnvironment::home());
    QTest::mouseClick(page->cleanButton(), Qt::LeftButton, Qt::NoModifier, page->cleanButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->cleaning() && !page->cleanView()->isVisible(); }, 60000)) << "the clean never ended";
    // The total is what left the home: the caches, the log, the agent, the installer and the copy.
    EXPECT_EQ(page->cleanSize(), disk.goneBytes()) << disk.gone().join(", ").toStdString();
    EXPECT_EQ(disk.goneBytes(), 600'000 + 40'000 + agentSize + 90'000'000 + 300'000);

    EXPECT_FALSE(QFileInfo::exists(home("Library/Caches/com.example.app")));
    EXPECT_FALSE(QFileInfo::exists(home("Library/Logs/app.log")));
    EXPECT_FALSE(QFileInfo::exists(agent));
    EXPECT_FALSE(QFileInfo::exists(home("Downloads/installer.dmg")));
    EXPECT_TRUE(QFileInfo::exists(home("Downloads/recent.iso")));
    EXPECT_TRUE(QFileInfo::exists(home("Documents/trip.jpg")));
    EXPECT_FALSE(QFileInfo::exists(home("Documents/trip copy.jpg")));
    EXPECT_TRUE(QFileInfo::exists(home("Documents/keep.txt")));
    // Notes is off: out of the login items, kept as a record to switch on again.
    QStringList names;
    for (const QVariant &entry : StartupTestHome::loginItems())
        names << entry.toMap().value("Name").toString();
    EXPECT_EQ(names, QStringList({"Player"}));
    EXPECT_EQ(StartupTestHome::records().size(), 1);
    EXPECT_TRUE(page->totalSize()->text().contains("SAVED"));

    delegate.reset();
    Dispatch::globalQueue()->waitForDone(10000);
    AdwareScanner::shareInstance()->setInventory(nullptr);
    UserNotifier::setInstance(nullptr);
}
