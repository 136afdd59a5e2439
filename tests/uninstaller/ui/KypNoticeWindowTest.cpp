/*
 * Drives the notice about applications in the trash from its offer through the cleaning to the
 * report and out of the screen. The watcher presents records in a window that has the watcher as
 * its delegate, while a scripted engine stands behind the watcher and only returns a number.
 * Slides and the delayed report need a running event loop, so tests wait on conditions before they
 * look. The fixture owns both objects and rebuilds them for each language.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ViewTag.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/UninstallApp.h"
#include "uninstaller/ui/KypNoticeWindowController.h"

namespace {

// Removes nothing and reports a set number of bytes.
class ScriptedEngine : public UninstallApp
{
public:
    // Ignores the list it gets, so the amount in the report can be made to differ from the amount
    // offered.
    qint64 removeAppItem(const AppItemList &) override
    {
        ++removals;
        return removed;
    }
    // Atomic, so the count stays correct even if the removal runs on another thread than the test.
    std::atomic<int> removals{0};
    // Has to be set before the click on Clean; otherwise the removal reports zero bytes.
    qint64 removed = 0;
};

// Makes a bundle folder with an empty Contents in the test home's trash. The size is simply the
// number given, so totals can be exact without files of that size.
AppItemPtr record(const QString &name, qint64 size)
{
    const QString bundle = TestEnvironment::home() + "/.Trash/" + name + ".app";
    QDir().mkpath(bundle + "/Contents");
    AppItemPtr item = AppItem::create();
    item->setName(name);
    item->setPath(bundle);
    item->setImage(bundle);
    item->setSize(size);
    return item;
}

// Keeps processing events while it waits, which lets timers and slides advance, and returns false
// if the time runs out.
bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    return QTest::qWaitFor(condition, ms);
}

class KypNoticeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops the language and the clean count left by an earlier test, before a window is built
        // from them.
        UserDefaults::standard().clear();
        fresh();
    }

    // A watcher and its window, made anew (after a change of language).
    void fresh()
    {
        // The window goes before its watcher, because the watcher is its delegate.
        window.reset();
        watcher = std::make_unique<KestruneInstaller>(&engine);
        KestruneInstaller::Timing timing;
        // Far longer than any wait in these tests, so the notice does not leave by itself in the
        // middle of one.
        timing.noticeLife = 600000;
        timing.afterClean = 600000; // the tests close it themselves
        timing.slideOut = 450;
        watcher->setTiming(timing);
        window = std::make_unique<KypNoticeWindowController>();
        window->setDelegate(watcher.get());
        window->setReportDelay(50);
        // Returns the same window each time, so a second notice reuses the one on show. The
        // fixture keeps ownership; the watcher gets a plain pointer.
        watcher->setNoticeFactory([this] { return window.get(); });
    }

    void TearDown() override
    {
        window.reset();
        watcher.reset();
    }

    // Returns once the window has reached its place, so that clicks land on a window at rest. A
    // failed assertion here leaves only this helper, not the calling test.
    void offer(const AppItemList &records, qint64 total)
    {
        watcher->presentNotice(records, total);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(waitFor([this] { return window->pos() == window->shownPosition(); }));
    }

    QList<QWidget *> cells() const { return window->tableView()->widget()->findChildren<QWidget *>("cell"); }

    // Declared first and so destroyed last, since the watcher is given a pointer to it.
    ScriptedEngine engine;
    std::unique_ptr<KestruneInstaller> watcher;
    std::unique_ptr<KypNoticeWindowController> window;
};

} // namespace

TEST_F(KypNoticeWindowTest, OfferAndReportInEachLanguage)
{
    const struct
    {
        const char *code;
        const char *clean;
        const char *title;
        bool screenshot;
    } languages[] = {
        {"en", "Clean", "Clean Complete", true},
        {"ja", "クリーン", "クリーニング完了", true},
        {"zh-Hans", "清理", "清理完成", true},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.code);
        // Set before fresh(), because the window takes its texts when it is built.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(language.code));
        fresh();
        PainterWarnings painter;
        // Less than the 4101000 offered, so a report that merely repeated the offer would fail.
        engine.removed = 3200000;
        // 4100000 and 1000 add up to the total. The long name puts the text-fit check under
        // strain.
        offer({record("Photo Editor Professional Edition", 4100000), record("Notes", 1000)}, 4101000);

        const QString size = CommonFunction::getSizeString(4101000);
        EXPECT_TRUE(window->infoText()->text().contains(size));
        EXPECT_EQ(window->cleanButton()->text(), QString::fromUtf8(language.clean));
        EXPECT_EQ(window->reportOkButton()->text(), "OK");
        EXPECT_EQ(window->state(), KypNoticeWindowController::Offer);
        ASSERT_EQ(cells().size(), 2);
        for (QWidget *cell : cells()) {
            // In the offer the view tagged 100 shows, and the spinner, tagged 103, stays hidden
            // until the cleaning starts.
            EXPECT_TRUE(ViewTag::find(cell, 100)->isVisible());
            EXPECT_FALSE(ViewTag::find(cell, 101)->isVisible());
            EXPECT_FALSE(ViewTag::find(cell, 103)->isVisible());
        }
        TextFit::expectFits(window.get(), QStringLiteral("notice offer, %1").arg(language.code));
        // Cancel on the dark secondary pill, drawn and pressed.
        EXPECT_EQ(TextContrast::expectPillTitlesReadable(
                      window.get(), window.get(), "bottom-button-secondary", QStringLiteral("notice offer, %1").arg(language.code)),
            1);
        if (language.screenshot)
            Screenshot::save(window.get(), QStringLiteral("trash-notice-offer-%1.png").arg(language.code), Screenshot::Taken::Now);

        QTest::mouseClick(window->cleanButton(), Qt::LeftButton);
        // The state and the buttons change within the click itself, so no wait is needed before
        // these checks.
        EXPECT_EQ(window->state(), KypNoticeWindowController::Cleaning);
        EXPECT_FALSE(window->cleanButton()->isVisible());
        EXPECT_FALSE(window->cancelButton()->isVisible());
        for (QWidget *cell : cells()) {
            EXPECT_FALSE(ViewTag::find(cell, 100)->isVisible());
            auto *spinner = qobject_cast<ImageAnimiView *>(ViewTag::find(cell, 103));
            ASSERT_TRUE(spinner);
            EXPECT_TRUE(spinner->isVisible());
            EXPECT_TRUE(spinner->isAnimating());
        }
        ASSERT_TRUE(waitFor([this] { return window->reportShown(); }));
        // The report tells what really went, not what was offered.
        EXPECT_EQ(window->size(), 3200000);
        EXPECT_EQ(window->reportSizeText()->text(), CommonFunction::getSizeString(3200000));
        // The title may be rich text with its spaces made unbreakable, so "Clean Complete" passes
        // as "Clean&nbsp;Complete" too.
        EXPECT_TRUE(window->reportTitle()->text().contains(QString::fromUtf8(language.title))
            || window->reportTitle()->text().contains(QString::fromUtf8(language.title).replace(" ", "&nbsp;")));
        TextFit::expectFits(window.get(), QStringLiteral("notice report, %1").arg(language.code));
        // Light texts on the dark card.
        TextContrast::expectReadable(
            window.get(), window->reportTitle()->parentWidget(), QStringLiteral("notice report, %1").arg(language.code));
        if (language.screenshot)
            Screenshot::save(window.get(), QStringLiteral("trash-notice-report-%1.png").arg(language.code), Screenshot::Taken::Now);
        painter.expectNone("notice");
        // Ends this round's notice before the next one replaces the window and its watcher.
        watcher->coloseWindows();
    }
}

TEST_F(KypNoticeWindowTest, ADoubleCleanRemovesOnceAndCountsOneClean)
{
    offer({record("Notes", 5000)}, 5000);
    // An offer alone does not count as a clean.
    EXPECT_FALSE(UserDefaults::standard().contains("cleanCount"));
    QTest::mouseClick(window->cleanButton(), Qt::LeftButton);
    // Called directly, because the first click has already hidden the button and a second one
    // could not reach it.
    window->onClean();
    ASSERT_TRUE(waitFor([this] { return window->reportShown(); }));
    EXPECT_EQ(engine.removals.load(), 1);
    EXPECT_EQ(UserDefaults::standard().integerForKey("cleanCount"), 1);
}

TEST_F(KypNoticeWindowTest, ANewNoticeDuringTheReportReturnsToTheOffer)
{
    offer({record("Notes", 5000)}, 5000);
    QTest::mouseClick(window->cleanButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return window->reportShown(); }));
    const AppItemList fresh{record("Mail Helper", 9000), record("Clock", 3000)};
    // Goes to the window that still shows the report, which therefore has to give back its offer
    // view, its buttons and the new records.
    offer(fresh, 12000);
    EXPECT_FALSE(window->reportShown());
    EXPECT_EQ(window->state(), KypNoticeWindowController::Offer);
    EXPECT_EQ(window->array(), fresh);
    EXPECT_TRUE(window->cleanButton()->isVisible());
    EXPECT_TRUE(window->cancelButton()->isVisible());
    EXPECT_EQ(cells().size(), 2);
}

TEST_F(KypNoticeWindowTest, AReportOfAnEarlierCleanNeverCoversANewerOffer)
{
    offer({record("Notes", 5000)}, 5000);
    // Stretched from the fixture's 50 so that the second offer comes while the first report is
    // still pending.
    window->setReportDelay(200);
    QTest::mouseClick(window->cleanButton(), Qt::LeftButton);
    offer({record("Clock", 3000)}, 3000);
    // Past the report's delay: the earlier report must not come.
    QTest::qWait(400);
    EXPECT_FALSE(window->reportShown());
    EXPECT_EQ(window->state(), KypNoticeWindowController::Offer);
}

TEST_F(KypNoticeWindowTest, SlidesInAtTheTopRightAndOutToTheRight)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    watcher->presentNotice({record("Notes", 5000)}, 5000);
    // Read before any events run, so the window is still at the start of its slide.
    EXPECT_LT(window->y(), screen.top()) << "starts above the top edge";
    ASSERT_TRUE(waitFor([this] { return window->pos() == window->shownPosition(); }));
    // QRect::right() is the last column inside the rectangle: on a screen 1920 wide starting at 0
    // it is 1919, while the window's x plus width gives 1920.
    EXPECT_EQ(window->x() + window->width(), screen.right() + 1);
    EXPECT_EQ(window->y(), screen.top() + 10);

    const struct
    {
        const char *button;
        bool inReport;
    } dismissals[] = {{"Cancel", false}, {"OK", true}};
    for (const auto &d : dismissals) {
        SCOPED_TRACE(d.button);
        // Offered again in each round, as the dismissal before has hidden the window.
        offer({record("Notes", 5000)}, 5000);
        if (d.inReport) {
            QTest::mouseClick(window->cleanButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([this] { return window->reportShown(); }));
        }
        QTest::mouseClick(d.inReport ? window->reportOkButton() : window->cancelButton(), Qt::LeftButton);
        // The left edge has passed the last column, so the whole window is off the screen.
        ASSERT_TRUE(waitFor([&] { return window->x() > screen.right(); }));
        // The height is unchanged: the window came from above but leaves sideways.
        EXPECT_EQ(window->y(), screen.top() + 10);
        ASSERT_TRUE(waitFor([this] { return !window->isVisible(); }));
        // Both ways out leave the watcher idle.
        EXPECT_FALSE(watcher->isCleaning());
    }
}
