/*
 * Checks the guide's steps and the popover, first as bare widgets and then over the junk page of a
 * launched shell. The language is written to the user defaults before a widget is built, and the
 * labels are then compared with the texts for that language. The FirstStartTest cases start
 * through showGuide(), which keeps launch() from clicking the guide away, and end the guide by its
 * button, its close mark or a switch of screens. What that leaves behind is read from
 * SettingModel, from a posted notification and from a second start.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "JunkScreenFixture.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/ImageView.h"
#include "support/GuideArrows.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "toolscreen/GuideDelegate.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/PopoverViewController.h"
#include "vc/window/MainWindow.h"

namespace {

// Counts the calls and closes nothing, so the guide stays as it is and the test can read how often
// a click reached its delegate.
struct Dismisser : GuideDelegate
{
    void exitGuide() override { ++exits; }
    int exits = 0;
};

// The expected texts are written out here instead of being looked up through LanguageSetting, so a
// missing translation fails the comparison.
struct Language
{
    const char *code;
    const char *one;
    const char *two;
    // The text once setUninstall(true) leaves one step: it has no number and stands in oneLabel(),
    // not in twoLabel().
    const char *single;
};

const Language kLanguages[] = {
    {"en", "1. Select Volume", "2. Click the Scan Button", "Click the Scan Button"},
    {"ja", "1. ボリュームを選択", "2. スキャンボタンをクリック", "スキャンボタンをクリック"},
    {"zh-Hans", "1. 选择卷", "2. 点击扫描按钮", "点击扫描按钮"},
};

} // namespace

// One guide object goes from two steps to one while it is shown, so setUninstall() has to change
// the first text and hide the second label and image at once.
TEST(GuideViewController, ShowsTwoStepsOrTheUninstallersOneInEachLanguage)
{
    for (const Language &language : kLanguages) {
        SCOPED_TRACE(language.code);
        UserDefaults::standard().setValue("LanguageSetting", language.code);
        // Declared before the guide, so it is destroyed after the guide that was given its
        // address. A new one in each round starts the count at 0 again.
        Dismisser owner;
        GuideViewController guide;
        guide.setDelegate(&owner);
        guide.resize(880, 480);
        guide.show();
        EXPECT_EQ(guide.oneLabel()->text(), QString::fromUtf8(language.one));
        EXPECT_EQ(guide.twoLabel()->text(), QString::fromUtf8(language.two));
        EXPECT_TRUE(guide.twoLabel()->isVisible());
        EXPECT_EQ(guide.oneImage()->imageName(), "guide-step-one");
        TextFit::expectFits(&guide, QStringLiteral("guide, %1").arg(language.code));

        guide.setUninstall(true);
        EXPECT_EQ(guide.oneLabel()->text(), QString::fromUtf8(language.single));
        EXPECT_FALSE(guide.twoLabel()->isVisible());
        EXPECT_FALSE(guide.twoImage()->isVisible());
        TextFit::expectFits(&guide, QStringLiteral("uninstaller's guide, %1").arg(language.code));

        QTest::mouseClick(guide.exitButton(), Qt::LeftButton);
        EXPECT_EQ(owner.exits, 1);
    }
    // Without a delegate the close mark does nothing.
    GuideViewController alone;
    // No expectation follows: that the call returns is the whole check.
    alone.onExit();
}

// toggleUnder() does both jobs: the first call places and shows the popover, the second hides it.
TEST(PopoverViewController, TwoStepsUnderTheButtonAndGoneAtTheSecondClick)
{
    for (const Language &language : kLanguages) {
        SCOPED_TRACE(language.code);
        UserDefaults::standard().setValue("LanguageSetting", language.code);
        QWidget pane;
        pane.resize(400, 300);
        auto *help = new QPushButton(QStringLiteral("?"), &pane);
        help->setGeometry(20, 20, 30, 24);
        pane.show();
        // The position is compared in screen coordinates below, so the pane must first be where
        // the window system puts it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

        PopoverViewController popover(&pane);
        const QString one = LanguageSetting::localizedString("1. Click here");
        EXPECT_EQ(popover.oneLabel()->text(), one);
        EXPECT_EQ(popover.twoLabel()->text(), LanguageSetting::localizedString("2. Find and remove it"));
        // With plain text Qt does not look for markup in a translation.
        EXPECT_EQ(popover.oneLabel()->textFormat(), Qt::PlainText);
        // The label was compared with a looked-up text, which would also match if both were still
        // the English key. For the other languages the text must therefore differ from the key.
        if (QString::fromLatin1(language.code) != "en") {
            EXPECT_NE(one, "1. Click here");
        }

        popover.toggleUnder(help);
        ASSERT_TRUE(popover.isVisible());
        // The middle of the button's lower edge. The button is 30 by 24 at (20, 20), so this is
        // (35, 44) in the pane, and the popover's top belongs 4 pixels lower, at 48.
        const QPoint under = help->mapToGlobal(QPoint(help->width() / 2, help->height()));
        EXPECT_EQ(popover.geometry().top(), under.y() + 4);
        // QRect::center() rounds to a whole pixel when the width is even, hence the tolerance of
        // 1.
        EXPECT_NEAR(popover.geometry().center().x(), under.x(), 1);
        TextFit::expectFits(&popover, QStringLiteral("popover, %1").arg(language.code));
        if (QString::fromLatin1(language.code) != "zh-Hans")
            Screenshot::save(&popover, QStringLiteral("popover-%1.png").arg(language.code), Screenshot::Taken::Now);
        popover.toggleUnder(help);
        EXPECT_FALSE(popover.isVisible());
    }
}

// The guide over the system junk page at the first start.
class FirstStartTest : public JunkScreenTest
{
protected:
    // The language and keepGuide must be set before launch(), which builds the screen and would
    // otherwise click the guide away. A failed ASSERT leaves only this helper, so callers still
    // check guideVC() for null.
    void showGuide(const char *language)
    {
        UserDefaults::standard().setValue("LanguageSetting", language);
        keepGuide = true;
        launch();
        // The smallest window leaves the texts the least room, which makes the later fit checks
        // strict.
        delegate->window()->resize(delegate->window()->minimumSize());
        ASSERT_TRUE(Settle::untilStill(delegate->window()));
    }
};

TEST_F(FirstStartTest, TheGuideCoversTheFirstScreenUntilItsButtonIsClicked)
{
    QList<QVariant> dismissed;
    // Registered before the launch, so the count of one below also covers anything posted during
    // the start. TearDown() removes it together with the fixture's own observers.
    NotificationCenter::defaultCenter().addObserver(
        &observer, "exitGuideNotfication", [&dismissed](const Notification &note) { dismissed.append(note.object); });
    showGuide("en");
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // Holds only if the guide starts at the view's top left corner and has its full size.
    EXPECT_EQ(guide->geometry(), screen()->view()->rect());
    EXPECT_EQ(guide->oneLabel()->text(), "1. Select Volume");
    EXPECT_EQ(guide->twoLabel()->text(), "2. Click the Scan Button");
    TextFit::expectFits(delegate->window(), "guide over the junk page, en");
    saveScreenshot("guide-systemjunk-en.png");

    EXPECT_TRUE(SettingModel::shareSettingModel().firstRun());
    click(screen()->guideButton());
    // The guide may go some time after the click, so its end is waited for. The guide pointer is
    // not used after this.
    ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000));
    EXPECT_FALSE(SettingModel::shareSettingModel().firstRun()) << "a dismissed guide ends the first run";
    ASSERT_EQ(dismissed.size(), 1);
    EXPECT_EQ(dismissed[0].value<QObject *>(), screen());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
}

// The close mark is the guide's own button, while guideButton() comes from the screen. Both ways
// must end with guideVC() null.
TEST_F(FirstStartTest, TheGuideInJapaneseAndItsCloseMark)
{
    showGuide("ja");
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->oneLabel()->text(), "1. ボリュームを選択");
    TextFit::expectFits(delegate->window(), "guide over the junk page, ja");
    saveScreenshot("guide-systemjunk-ja.png");
    click(guide->exitButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000));
}

TEST_F(FirstStartTest, SwitchingBackToTheScreenRemovesTheGuideAtOnce)
{
    showGuide("en");
    ASSERT_NE(screen()->guideVC(), nullptr);
    // Nothing is waited for here: the guide and its button must be gone when switchVC() returns.
    delegate->switchVC(screen());
    EXPECT_EQ(screen()->guideVC(), nullptr);
    EXPECT_EQ(screen()->guideButton(), nullptr);
}

// The guide is for the first start only: once the user went through it, a
// later start (a fresh shell over the same user defaults, as a new process
// has it) shows none; a guide only taken away by the shell comes back.
TEST_F(FirstStartTest, AGuideGoneThroughStaysAwayAtTheNextStart)
{
    struct Case
    {
        const char *name;
        bool dismissed;
        bool guideAtNextStart;
    };
    const Case cases[] = {
        {"dismissed with its button", true, false},
        {"removed by the shell", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaunchState::reset();
        // The settings model is shared by the whole process, so the value an earlier round or test
        // left is overwritten first.
        SettingModel::shareSettingModel().setFirstRun(true);
        showGuide("en");
        ASSERT_NE(screen()->guideVC(), nullptr);
        if (c.dismissed) {
            click(screen()->guideButton());
            ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000));
        } else {
            delegate->switchVC(screen());
            ASSERT_EQ(screen()->guideVC(), nullptr);
        }

        // Quit, and start again as a new process: its settings model is fresh.
        delegate.reset();
        // The model outlives delegate.reset(), so these two values are put back by hand.
        // LaunchState::reset() is not called again here, since what the first start stored must
        // reach the second.
        SettingModel::shareSettingModel().setFirstRun(true);
        SettingModel::shareSettingModel().setShowGuide(false);
        showGuide("en");
        EXPECT_EQ(screen()->guideVC() != nullptr, c.guideAtNextStart);
        // A missing button and a hidden one both count as no guide.
        EXPECT_EQ(screen()->guideButton() != nullptr && screen()->guideButton()->isVisible(), c.guideAtNextStart);
        EXPECT_EQ(GuideViewController::wanted(), c.guideAtNextStart);
        delegate.reset();
    }
}

// Each step of a two-step guide points at its own control, as the page lays
// it out; a step whose control the page does not show is left out and comes
// back with the control.
TEST(GuideViewController, EachStepPointsAtItsControlOrIsLeftOut)
{
    QWidget page;
    page.resize(880, 480);
    auto *list = new QWidget(&page);
    list->setGeometry(100, 120, 680, 160);
    auto *button = new QPushButton(QStringLiteral("SCAN"), &page);
    button->setGeometry(380, 420, 120, 30);
    auto *guide = new GuideViewController(&page);
    guide->setGeometry(page.rect());
    // The first target belongs to step 0 and the second to step 1, the indexes used in the checks
    // below.
    guide->setTargets(list, button);
    page.show();
    QTest::qWait(20);
    GuideArrows::expectPointsAt(guide, 0, list, "list and button");
    GuideArrows::expectPointsAt(guide, 1, button, "list and button");

    // The page moves its controls: the arrows follow.
    list->setGeometry(40, 40, 300, 80);
    // setTargets() is not called again, so the guide has to notice the new places by itself.
    button->move(600, 300);
    GuideArrows::expectPointsAt(guide, 0, list, "moved");
    GuideArrows::expectPointsAt(guide, 1, button, "moved");

    // Hiding one target must take away its label and image only; step 0 goes on pointing at the
    // list.
    button->hide();
    EXPECT_FALSE(guide->twoLabel()->isVisible());
    EXPECT_FALSE(guide->twoImage()->isVisible());
    GuideArrows::expectPointsAt(guide, 0, list, "no button");
    button->show();
    GuideArrows::expectPointsAt(guide, 1, button, "button back");
}
