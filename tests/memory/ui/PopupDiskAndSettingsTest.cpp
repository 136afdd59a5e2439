/*
 * Drives the memory popup's ContentViewController through its named child widgets and checks what
 * the person would see: the junk estimate and clean, the memory threshold panel and the settings
 * menu. The tests share one fixture, which supplies the junk engine, a hand-moved clock and fixed
 * memory figures. Disk work runs in the background in real time and is awaited, while the
 * 300-second gap between estimates passes when a test advances the clock. Junk files and stored
 * settings that the popup should start with have to be in place before make(), because building
 * the popup reads them and starts an estimate.
 */
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ScanCode/KypCleanManager.h"
#include "memory/ui/ContentViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/WebHost.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TrackView.h"
#include "support/HelperFolder.h"
#include "support/ManualClock.h"
#include "support/NoMailAlert.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"

namespace {

// 16384 MB of memory in pages of 4 KB, a quarter of it free.
MemoryData sixteenGigabytes()
{
    // One MB is 256 pages of 4 KB, so the four multipliers 64 + 128 + 32 + 32 = 256 add up to
    // 16384 MB, and the free part is 64 / 256 of it.
    MemoryData data;
    data.setFree(16384.0 * 64);
    data.setActive(16384.0 * 128);
    data.setInactive(16384.0 * 32);
    data.setWired(16384.0 * 32);
    return data;
}

void makeFile(const QString &path, qint64 size)
{
    TestFiles::write(path, QByteArray(size, 'j'));
}

// The popup content on a hand-moved clock with a silent junk engine of its
// own over the test home, reading a stand-in memory of 16 GB.
class PopupDiskTest : public ::testing::Test
{
protected:
    void SetUp() override { helpers.isolateProcesses(); }

    // Disk work still running uses the engine and reports back to the popup, so it is waited for
    // before the popup goes. The pointer is null when a test has already reset the popup itself.
    void TearDown() override
    {
        if (content)
            waitForDisk();
        content.reset();
    }

    // Kept out of SetUp so that a test can first write junk or stored settings. The popup is
    // handed the fixture's clock and a pointer to its engine, and it is already busy with the
    // first estimate when this returns.
    void make()
    {
        content = std::make_unique<ContentViewController>(
            nullptr, clock, &engine, [] { return std::optional<MemoryData>(sixteenGigabytes()); });
    }

    static QString home() { return TestEnvironment::home(); }
    // Writes 600,000 + 250,000 + 40,000 = 890,000 bytes of junk in two places, plus two small
    // files elsewhere in the home that a clean has to leave alone.
    void makeJunk()
    {
        makeFile(home() + "/Library/Caches/com.example.app/cache.db", 600'000);
        makeFile(home() + "/Library/Caches/com.example.app/blobs/b1", 250'000);
        makeFile(home() + "/Library/Logs/app.log", 40'000);
        for (const char *relative : kept)
            makeFile(home() + "/" + relative, 1'000);
    }

    // What a clean elsewhere takes: all of the junk, or only its caches.
    static void removeJunk(bool cachesOnly = false)
    {
        // With cachesOnly the log of 40,000 bytes stays, so a later measure still finds something,
        // but far less than before. A failed assertion here ends this helper and marks the test
        // failed; it does not leave the calling test.
        ASSERT_TRUE(QDir(home() + "/Library/Caches/com.example.app").removeRecursively());
        if (!cachesOnly) {
            ASSERT_TRUE(QFile::remove(home() + "/Library/Logs/app.log"));
        }
    }
    // The junk on disk now, measured by an engine of its own.
    static qint64 freshMeasure()
    {
        // Using a separate engine keeps the popup's own totals untouched and gives a figure to
        // compare them with. A scan that reports failure gives -1, which no caller's lower bound
        // accepts.
        KypCleanManager fresh(true);
        fresh.initDiscPath();
        return fresh.scanDiskFile() ? fresh.totleSizeWithoutCheckAllModule() : -1;
    }

    // Waits in real time, up to 20 seconds, and runs the event loop meanwhile, which lets results
    // queued for the main thread arrive. The manual clock does not move here. False means the work
    // did not end in time.
    bool waitForDisk()
    {
        return QTest::qWaitFor([this] { return !content->isDiskBusy(); }, 20000);
    }
    // Finds a widget by object name and type together, so the name in a test must match the
    // popup's widget exactly, odd spellings included.
    template <typename T> T *child(const char *name) const { return content->findChild<T *>(QString::fromLatin1(name)); }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    // Asks whether the widget would show if the popup were shown. That is why many tests can check
    // visibility without ever calling show() on the popup.
    bool shown(const char *name) const { return child<QWidget>(name)->isVisibleTo(content.get()); }

    // Paths relative to the home, outside Library/Caches and Library/Logs. The clean test checks
    // that both files survive.
    static constexpr const char *kept[] = {"Documents/report.txt", "Library/Preferences/app.plist"};
    HelperFolder helpers;
    ManualClock clock;
    KypCleanManager engine{true};
    // Declared last, so it is destroyed before the engine and clock it was built with, even if
    // TearDown did not get to reset it.
    std::unique_ptr<ContentViewController> content;
};

} // namespace

// Walks through three estimates: an empty home, junk that appeared during the wait, and the same
// junk gone again. Each result has to schedule the next look, whether or not anything was found.
TEST_F(PopupDiskTest, NothingFoundSaysSoOffersNoCleanAndLooksAgainIn300Seconds)
{
    make();
    // Estimating: spinner and strip, no CLEAN offer.
    EXPECT_TRUE(content->isDiskBusy());
    EXPECT_TRUE(shown("animiView"));
    EXPECT_TRUE(child<ImageAnimiView>("animiView")->isAnimating());
    EXPECT_TRUE(shown("diskProgreeeView"));
    // Hovering over the disk area normally brings up CLEAN. During an estimate there is no figure
    // to act on yet, so the pointer must not bring it up.
    content->mouseEnter(child<TrackView>("trackView2"));
    EXPECT_FALSE(shown("cleanButton"));

    ASSERT_TRUE(waitForDisk());
    EXPECT_EQ(text("diskSizeText"), "No junk files found");
    EXPECT_TRUE(text("diskSizeLabel3").isEmpty());
    EXPECT_FALSE(shown("cleanButton"));
    EXPECT_FALSE(shown("animiView"));
    EXPECT_FALSE(shown("diskProgreeeView"));
    // The same hover after an empty result: the estimate is over, but with nothing to clean the
    // button still stays away.
    content->mouseEnter(child<TrackView>("trackView2"));
    EXPECT_FALSE(shown("cleanButton"));
    content->mouseExit(child<TrackView>("trackView2"));

    EXPECT_TRUE(content->nextEstimateScheduled());
    // One millisecond short of 300 seconds nothing may start. The single millisecond after the
    // junk is written completes 299,999 + 1 = 300,000 and starts the estimate.
    clock.advance(299'999);
    EXPECT_FALSE(content->isDiskBusy());
    // Junk that appears meanwhile is found by the next estimate.
    makeJunk();
    clock.advance(1);
    EXPECT_TRUE(content->isDiskBusy());
    ASSERT_TRUE(waitForDisk());
    EXPECT_EQ(text("diskSizeLabel3"), "CAN BE SAVED");
    // Junk found is looked at again too: what goes meanwhile is not offered for long.
    EXPECT_TRUE(content->nextEstimateScheduled());
    removeJunk();
    // The interval counts afresh from the estimate that just ended, so a full 300,000 ms is needed
    // again.
    clock.advance(300'000);
    EXPECT_TRUE(content->isDiskBusy());
    ASSERT_TRUE(waitForDisk());
    EXPECT_EQ(text("diskSizeText"), "No junk files found");
}

TEST_F(PopupDiskTest, CleanRemovesTheEstimatedJunkAndNothingElse)
{
    makeJunk();
    make();
    ASSERT_TRUE(waitForDisk());
    // This is the engine the popup itself scans with, so the total is the very figure behind its
    // labels. The check below is a lower bound of 890,000 bytes because the engine may count more
    // than the files written here.
    const qint64 found = engine.totleSizeWithoutCheckAllModule();
    ASSERT_GE(found, 600'000 + 250'000 + 40'000);
    // The figure is spread over two labels: the first holds the getSizeString4 part, the second a
    // space followed by the getSizeString5 part. Later checks join the two texts to compare the
    // whole figure.
    EXPECT_EQ(text("diskSizeText"), CommonFunction::getSizeString4(found));
    EXPECT_EQ(text("diskSizeLabel2"), " " + CommonFunction::getSizeString5(found));
    EXPECT_EQ(text("diskSizeLabel3"), "CAN BE SAVED");
    // Shown after the estimate; then it follows the pointer.
    EXPECT_TRUE(shown("cleanButton"));
    content->mouseExit(child<TrackView>("trackView2"));
    EXPECT_FALSE(shown("cleanButton"));
    content->mouseEnter(child<TrackView>("trackView2"));
    ASSERT_TRUE(shown("cleanButton"));

    QTest::mouseClick(child<ImageButton>("cleanButton"), Qt::LeftButton);
    // The click takes effect before control returns: the popup is busy, the offer is gone and the
    // old figure is cleared, so the person does not read a stale size during the clean.
    EXPECT_TRUE(content->isDiskBusy());
    EXPECT_FALSE(shown("cleanButton"));
    EXPECT_TRUE(shown("animiView"));
    EXPECT_TRUE(text("diskSizeText").isEmpty());
    // A second press meanwhile starts nothing.
    content->onCleanDisk();
    ASSERT_TRUE(waitForDisk());

    EXPECT_EQ(text("diskSizeLabel3"), "SAVED");
    // The amount saved equals the estimate taken before the clean. The engine's total is not read
    // again here, since found was stored before the files went.
    EXPECT_EQ(
        text("diskSizeText") + text("diskSizeLabel2"), CommonFunction::getSizeString4(found) + " " + CommonFunction::getSizeString5(found));
    EXPECT_FALSE(QFileInfo::exists(home() + "/Library/Caches/com.example.app"));
    EXPECT_FALSE(QFileInfo::exists(home() + "/Library/Logs/app.log"));
    for (const char *relative : kept)
        EXPECT_TRUE(QFileInfo::exists(home() + "/" + relative)) << relative;
    // The application's own cache folder goes entirely, but the Caches folder that held it has to
    // remain.
    EXPECT_TRUE(QFileInfo::exists(home() + "/Library/Caches"));
    // No CLEAN offer until the next estimate, which comes 300 s later, not at once.
    content->mouseEnter(child<TrackView>("trackView2"));
    EXPECT_FALSE(shown("cleanButton"));
    EXPECT_TRUE(content->nextEstimateScheduled());
    // 299,000 + 1,000 ms make up the 300 seconds, counted from the end of the clean.
    clock.advance(299'000);
    EXPECT_FALSE(content->isDiskBusy());
    clock.advance(1'000);
    EXPECT_TRUE(content->isDiskBusy());
    ASSERT_TRUE(waitForDisk());
    EXPECT_EQ(text("diskSizeText"), "No junk files found");
}

// A clean in the main window (or the one-click page) takes junk the popup
// had counted: what it offers next is a fresh measure, whether the clean
// ended while the popup showed its figure or while it was still measuring,
// and its CLEAN then saves what it offered. Every clean posts the one notice.
TEST_F(PopupDiskTest, AfterACleanElsewhereTheOfferIsAFreshMeasureAndCleanSavesIt)
{
    // Both rounds share one home and one engine. Each round writes the junk anew and builds a new
    // popup, so the second does not depend on what the first left behind.
    for (const bool duringEstimate : {false, true}) {
        SCOPED_TRACE(duringEstimate ? "during an estimate" : "after an estimate");
        makeJunk();
        make();
        if (duringEstimate) {
            // The estimate has counted everything; its figure waits for the main thread.
            ASSERT_TRUE(Dispatch::globalQueue()->waitForDone(20000));
            // Waiting on the queue does not run the event loop, so the finished count has not
            // reached the popup and it still reports busy. This is the narrow moment in which an
            // outdated figure could otherwise be shown.
            ASSERT_TRUE(content->isDiskBusy());
        } else {
            ASSERT_TRUE(waitForDisk());
            ASSERT_EQ(text("diskSizeLabel3"), "CAN BE SAVED");
        }
        removeJunk(true);
        CleanFinishedNotice::post();
        // In the first round the notice itself must turn an idle popup busy. In the second it was
        // busy already, so there the proof is the figure read after the wait, not this line.
        EXPECT_TRUE(content->isDiskBusy());
        EXPECT_FALSE(shown("cleanButton"));
        ASSERT_TRUE(waitForDisk());
        const qint64 there = freshMeasure();
        // Before the removal the total was at least 890,000 bytes; now only the log of 40,000
        // remains. The bounds keep the two apart, so a popup still showing the old figure cannot
        // match the comparison below.
        ASSERT_GE(there, 40'000);
        ASSERT_LT(there, 600'000);
        EXPECT_EQ(text("diskSizeText") + text("diskSizeLabel2"),
            CommonFunction::getSizeString4(there) + " " + CommonFunction::getSizeString5(there));
        EXPECT_EQ(text("diskSizeLabel3"), "CAN BE SAVED");

        content->mouseEnter(child<TrackView>("trackView2"));
        ASSERT_TRUE(shown("cleanButton"));
        QTest::mouseClick(child<ImageButton>("cleanButton"), Qt::LeftButton);
        ASSERT_TRUE(waitForDisk());
        EXPECT_EQ(text("diskSizeLabel3"), "SAVED");
        // The clean must report the fresh amount, not the larger one counted before the other
        // clean took the caches.
        EXPECT_EQ(text("diskSizeText") + text("diskSizeLabel2"),
            CommonFunction::getSizeString4(there) + " " + CommonFunction::getSizeString5(there));
        EXPECT_FALSE(QFileInfo::exists(home() + "/Library/Logs/app.log"));
        // Drops this round's popup before the next round writes its junk, so that no earlier popup
        // is left to react to the next notice.
        content.reset();
    }
}

// Tested twice: first by calling the popup's enter and exit handlers directly, then by sending
// real events to the area, which also proves that the area passes them on to the popup.
TEST_F(PopupDiskTest, FreeUpIsOfferedOverTheMemoryArea)
{
    make();
    auto *tack = child<TrackView>("tackView");
    EXPECT_FALSE(shown("freeButton"));
    content->mouseEnter(tack);
    EXPECT_TRUE(shown("freeButton"));
    content->mouseExit(tack);
    EXPECT_FALSE(shown("freeButton"));
    // The pointer really crossing the area.
    content->show();
    // The three points are the local, scene and global positions. sendEvent delivers at once, so
    // the button can be checked on the next line without running the event loop.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(tack, &enter);
    EXPECT_TRUE(shown("freeButton"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tack, &leave);
    EXPECT_FALSE(shown("freeButton"));
}

TEST_F(PopupDiskTest, TheSliderRunsFrom100To40PercentOfTheMemoryAndStoresOnClosing)
{
    // 40 percent of 16384 MB is 6553.6, and the expected top of 6500 is that value cut down to
    // whole hundreds. Memory data with nothing filled in gives 0.
    EXPECT_EQ(ContentViewController::maxAutoFor(sixteenGigabytes()), 6500);
    EXPECT_EQ(ContentViewController::maxAutoFor(MemoryData()), 0);
    // A stored threshold below 100 reads as 100.
    UserDefaults::standard().setInteger("AUTOVALUE", 50);
    // The slider takes its range and start value while the popup is built, so the low threshold
    // had to be stored first. The stored 50 itself is not rewritten by this, as a later check
    // shows.
    make();
    auto *slider = child<QSlider>("memorySlider");
    EXPECT_EQ(slider->minimum(), 100);
    EXPECT_EQ(slider->maximum(), 6500);
    EXPECT_EQ(content->lowValue(), 100);
    EXPECT_EQ(ContentViewController::autoValue(), 100);
    EXPECT_EQ(text("autoVauleLabel"), "100 M");

    content->show();
    QTest::mouseClick(child<QWidget>("autoButton"), Qt::LeftButton);
    EXPECT_TRUE(content->showSetting());
    // During the slide both views are visible, and the main one hides when the animation ends. The
    // animation runs in real time, so it is awaited and not advanced with the manual clock.
    EXPECT_TRUE(content->animi());
    EXPECT_TRUE(shown("settingView"));
    EXPECT_TRUE(shown("showInfoView"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content->animi(); }, 3000));
    EXPECT_EQ(child<QWidget>("settingView")->y(), 0);
    EXPECT_FALSE(shown("showInfoView"));

    // 2000 lies inside the range of 100 to 6500, so the slider takes it unchanged; the value in
    // use and the label follow at once.
    slider->setValue(2000);
    EXPECT_EQ(content->lowValue(), 2000);
    EXPECT_EQ(text("autoVauleLabel"), "2000 M");
    // Nothing is stored while the panel is open.
    EXPECT_EQ(UserDefaults::standard().integerForKey("AUTOVALUE"), 50);
    QTest::mouseClick(child<QWidget>("doneButton"), Qt::LeftButton);
    // The state flips and the value is stored as soon as the button is pressed, before the panel
    // has finished sliding away.
    EXPECT_FALSE(content->showSetting());
    EXPECT_EQ(UserDefaults::standard().integerForKey("AUTOVALUE"), 2000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content->animi(); }, 3000));
    EXPECT_FALSE(shown("settingView"));
    EXPECT_TRUE(shown("showInfoView"));
    EXPECT_EQ(child<QWidget>("showInfoView")->y(), 0);
}

TEST_F(PopupDiskTest, TheAutoSwitchIsOnWhenAbsentAndFlipsTheStoredKey)
{
    make();
    auto *check = child<ImageButton>("checkImage");
    auto *slider = child<QSlider>("memorySlider");
    EXPECT_TRUE(ContentViewController::autoSetting());
    // The check image is the visible state of the switch, compared by pixels: "select" stands for
    // on and "select-click" for off.
    EXPECT_EQ(check->image().toImage(), NamedImage::pixmap("select").toImage());
    EXPECT_TRUE(slider->isEnabled());

    content->show();
    content->showSettingView();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content->animi(); }, 3000));
    QTest::mouseClick(check, Qt::LeftButton);
    // Reading an absent key as a plain boolean also gives false, so the test first makes sure that
    // the key was really written.
    EXPECT_TRUE(UserDefaults::standard().contains("AUTO"));
    EXPECT_FALSE(UserDefaults::standard().boolForKey("AUTO"));
    EXPECT_EQ(check->image().toImage(), NamedImage::pixmap("select-click").toImage());
    EXPECT_FALSE(slider->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("AUTO"));
    EXPECT_TRUE(slider->isEnabled());
}

// Feedback from the popup's menu where nothing answers a mail link: the
// person is told so, in the interface language, with the address to write to.
class PopupNoMailProgram : public PopupDiskTest, public ::testing::WithParamInterface<const char *>
{
};

// Runs once per language. The language is stored before the popup is built, so that its menu and
// the alert come up in it.
TEST_P(PopupNoMailProgram, FeedbackGivesTheAddressToWriteTo)
{
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    QList<QUrl> asked;
    // Returning false plays the part of a system with nothing to open the link. The opener is
    // shared by the whole program and refers to a local list, so it must be cleared before this
    // test returns.
    Workspace::setOpener([&asked](const QUrl &url) {
        asked.append(url);
        return false;
    });
    make();
    content->show();
    QAction *feedback = content->settingMenu()->findChild<QAction *>("feedbackMenuItem");
    ASSERT_NE(feedback, nullptr);
    feedback->trigger();
    Workspace::setOpener(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QUrl("mailto:" + WebHost::supportAddress() + "?subject=Pendrat"));
    NoMailAlert::expectAddressShown(QStringLiteral("popup feedback, %1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupNoMailProgram, ::testing::Values("en", "ja", "zh-Hans"));

TEST_F(PopupDiskTest, TheSettingsMenuReachesTheWindowsMailStoreAndSwitches)
{
    QList<QUrl> opened;
    // Here the links count as opened, so no alert gets in the way, and the list keeps them in the
    // order they were asked for.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    make();
    QMenu *menu = content->settingMenu();
    ASSERT_NE(menu, nullptr);
    auto action = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    for (const char *name :
        {"settingMenuItem", "runAppMenuItem", "feedbackMenuItem", "reviewMenuItem", "quitSettingItem", "launchSettingItem", "quitMenuItem"})
        ASSERT_NE(action(name), nullptr) << name;

    int settings = 0, mainWindow = 0, quits = 0;
    QObject::connect(content.get(), &ContentViewController::settingWindowRequested, [&] { ++settings; });
    QObject::connect(content.get(), &ContentViewController::openMainWindowRequested, [&] { ++mainWindow; });
    QObject::connect(content.get(), &ContentViewController::quitRequested, [&] { ++quits; });
    action("settingMenuItem")->trigger();
    action("runAppMenuItem")->trigger();
    QTest::mouseClick(child<QWidget>("mainWindowButton"), Qt::LeftButton);
    action("quitMenuItem")->trigger();
    EXPECT_EQ(settings, 1);
    // Two ways lead to the main window, the menu item and the button in the popup, and both raise
    // the same signal.
    EXPECT_EQ(mainWindow, 2);
    EXPECT_EQ(quits, 1);

    action("feedbackMenuItem")->trigger();
    action("reviewMenuItem")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("mailto:" + WebHost::supportAddress() + "?subject=Pendrat"));
    EXPECT_EQ(opened[1], WebHost::url("/"));
    Workspace::setOpener(nullptr);

    // "launchAssistant" absent: unchecked; choosing it stores NO and checks it.
    UserDefaults &defaults = UserDefaults::standard();
    // This item is the reverse of its key: checked means "launchAssistant" is stored as NO,
    // unchecked means YES or absent.
    EXPECT_FALSE(action("quitSettingItem")->isChecked());
    action("quitSettingItem")->trigger();
    EXPECT_TRUE(defaults.contains("launchAssistant"));
    EXPECT_FALSE(defaults.boolForKey("launchAssistant"));
    EXPECT_TRUE(action("quitSettingItem")->isChecked());
    action("quitSettingItem")->trigger();
    EXPECT_TRUE(defaults.boolForKey("launchAssistant"));
    EXPECT_FALSE(action("quitSettingItem")->isChecked());

    // "Login" absent counts as NO; the start-at-login helper is missing here, so that switch only logs.
    EXPECT_FALSE(action("launchSettingItem")->isChecked());
    action("launchSettingItem")->trigger();
    EXPECT_TRUE(defaults.boolForKey("Login"));
    EXPECT_TRUE(action("launchSettingItem")->isChecked());
    action("launchSettingItem")->trigger();
    EXPECT_FALSE(defaults.boolForKey("Login"));
    EXPECT_FALSE(action("launchSettingItem")->isChecked());

    // The button's image follows its menu.
    auto *button = child<QToolButton>("settingButton");
    // Icons have no comparison of their own, so both are drawn at 22 by 22 and compared by pixels.
    // The names contain wide dashes outside Latin-1 and have to be read as UTF-8.
    const auto looksLike = [button](const char *name) {
        return button->icon().pixmap(22, 22).toImage() == NamedImage::icon(QString::fromUtf8(name)).pixmap(22, 22).toImage();
    };
    EXPECT_TRUE(looksLike("helper－set－normal"));
    // The open and close handlers are called directly, so the image change is tested without a
    // menu on the screen.
    content->menuWillOpen();
    EXPECT_TRUE(looksLike("helper－set－click"));
    content->menuDidClose();
    EXPECT_TRUE(looksLike("helper－set－normal"));
}

TEST_F(PopupDiskTest, TheMenuItemsStartAsStored)
{
    // Both keys hold the opposite of what an absent key means, so each item must come up checked:
    // the first because its meaning is reversed, the second because it is not.
    UserDefaults::standard().setBool("launchAssistant", false);
    UserDefaults::standard().setBool("Login", true);
    make();
    EXPECT_TRUE(content->settingMenu()->findChild<QAction *>("quitSettingItem")->isChecked());
    EXPECT_TRUE(content->settingMenu()->findChild<QAction *>("launchSettingItem")->isChecked());
}

class PopupDiskLanguageTest : public PopupDiskTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The language goes in before the base set-up and well before make(), so the whole popup is
    // built in it.
    void SetUp() override
    {
        UserDefaults::standard().setValue("LanguageSetting", GetParam());
        PopupDiskTest::SetUp();
    }
    // Handles pending events first so that layout and painting are up to date, then checks that
    // the texts fit and saves a picture named after the state and the language.
    void shoot(const char *what)
    {
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("popup %1, %2").arg(QString::fromLatin1(what), GetParam());
        TextFit::expectFits(content.get(), where);
        Screenshot::save(content.get(), QStringLiteral("memory-popup-%1-%2.png").arg(what, GetParam()), Screenshot::Taken::Now);
    }
};

TEST_P(PopupDiskLanguageTest, TheDiskAreaAndTheSettingsPanelFitAndPaintCleanly)
{
    // Created before the popup so that it covers the painting of every state below; the last line
    // of the test then expects that nothing was reported.
    PainterWarnings painter;
    makeJunk();
    make();
    content->show();
    shoot("estimating");
    ASSERT_TRUE(waitForDisk());
    shoot("junk-found");
    content->mouseEnter(child<TrackView>("tackView"));
    shoot("hover-free");
    content->mouseExit(child<TrackView>("tackView"));
    content->onCleanDisk();
    ASSERT_TRUE(waitForDisk());
    shoot("cleaned");
    // The clean has just removed the junk, so the estimate started by this step comes back empty
    // and gives the last disk state to picture.
    clock.advance(300'000);
    ASSERT_TRUE(waitForDisk());
    shoot("nothing-found");
    content->showSettingView();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content->animi(); }, 3000));
    shoot("settings");
    // popup() returns at once instead of blocking until the menu closes, so the test can handle
    // the events that show it, check it and hide it again.
    content->settingMenu()->popup(content->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    TextFit::expectFits(content->settingMenu(), QStringLiteral("popup settings menu, %1").arg(GetParam()));
    Screenshot::save(content->settingMenu(), QStringLiteral("memory-popup-menu-%1.png").arg(GetParam()), Screenshot::Taken::Now);
    content->settingMenu()->hide();
    painter.expectNone("popup disk area and settings");
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupDiskLanguageTest, ::testing::Values("en", "ja", "zh-Hans"));
