/*
 * Drives the sweep settings page through its own widgets and checks it against three UserDefaults
 * keys: SWEEP_MODE, SWEEP_TIME and SWEEP_SLIMIAR. Values travel both ways: stored ones are shown
 * by a page built after they are written, and clicks or slider moves are followed back into the
 * store. That store is shared, so the tests that expect a key to be absent depend on starting
 * without it. The last test opens the whole settings window in three languages and checks that the
 * page is reached and its texts fit.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "photos/ui/SweepSettingVC.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"

namespace {

UserDefaults &defaults()
{
    return UserDefaults::standard();
}

// The checked state of the two boxes and the enabled state of the two sliders. In each state used
// below a slider is enabled exactly when its own box is checked.
struct PageState
{
    bool time;
    bool similar;
    bool timeSlider;
    bool similarSlider;
};

void expectState(const SweepSettingVC &page, const PageState &state, const char *where)
{
    // The checks sit in one shared helper, so the trace is what tells which call a failure came
    // from.
    SCOPED_TRACE(where);
    EXPECT_EQ(page.timeCheck()->isChecked(), state.time);
    EXPECT_EQ(page.simliarCheck()->isChecked(), state.similar);
    EXPECT_EQ(page.timeSlider()->isEnabled(), state.timeSlider);
    EXPECT_EQ(page.slimliarSlider()->isEnabled(), state.similarSlider);
}

void click(QAbstractButton *button)
{
    // Sends a press and a release at the centre of the button, so the page reacts through its
    // normal event handling and not through a direct setChecked().
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

} // namespace

TEST(SweepSettingPage, WithoutKeysThePageShowsTheDefaults)
{
    SweepSettingVC page;
    expectState(page, {false, true, false, true}, "no keys");
    // The slider holds an index into a list of steps, not a number of seconds: index 3 reads "10
    // seconds and less".
    EXPECT_EQ(page.timeSlider()->value(), 3);
    EXPECT_EQ(page.timeText()->text(), "10 seconds and less");
    EXPECT_EQ(page.slimliarSlider()->value(), 1);
    EXPECT_EQ(page.sliarText()->text(), "Medium");
    // The maximum is the last valid index: 13 is "6 hours and less" and 2 is "High".
    EXPECT_EQ(page.timeSlider()->maximum(), 13);
    EXPECT_EQ(page.slimliarSlider()->maximum(), 2);
    // Showing the page writes nothing.
    EXPECT_FALSE(defaults().contains("SWEEP_MODE"));
    EXPECT_FALSE(defaults().contains("SWEEP_TIME"));
    EXPECT_FALSE(defaults().contains("SWEEP_SLIMIAR"));
}

TEST(SweepSettingPage, StoredValuesAreShown)
{
    // Modes 0 and 1 both show similarity alone, 2 shows time alone and 3 shows both.
    const struct
    {
        qint64 mode;
        PageState state;
    } modes[] = {
        {0, {false, true, false, true}},
        {1, {false, true, false, true}},
        {2, {true, false, true, false}},
        {3, {true, true, true, true}},
    };
    for (const auto &m : modes) {
        defaults().setValue("SWEEP_MODE", m.mode);
        // A new page for each mode, built after the key is written, so that it starts from the
        // stored value.
        SweepSettingVC page;
        expectState(page, m.state, qPrintable(QString("mode %1").arg(m.mode)));
    }
    defaults().setValue("SWEEP_TIME", 5);
    defaults().setValue("SWEEP_SLIMIAR", 2);
    SweepSettingVC page;
    EXPECT_EQ(page.timeSlider()->value(), 5);
    EXPECT_EQ(page.timeText()->text(), "1 minute and less");
    EXPECT_EQ(page.slimliarSlider()->value(), 2);
    EXPECT_EQ(page.sliarText()->text(), "High");
    EXPECT_EQ(SweepSettingVC::hisType(0), "Low");
    // An index outside 0 to 2 falls back to "Medium", the text of the default index 1.
    EXPECT_EQ(SweepSettingVC::hisType(7), "Medium");
}

TEST(SweepSettingPage, TheBoxesStoreTheModeAndOneAlwaysStaysOn)
{
    SweepSettingVC page;
    // click() aims at the centre of a box, so the page gets a size and is shown before the first
    // click.
    page.resize(640, 300);
    page.show();
    // Unchecking the only box on is refused and stores nothing.
    click(page.simliarCheck());
    expectState(page, {false, true, false, true}, "refused");
    EXPECT_FALSE(defaults().contains("SWEEP_MODE"));

    click(page.timeCheck());
    expectState(page, {true, true, true, true}, "both");
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 3);
    click(page.simliarCheck());
    expectState(page, {true, false, true, false}, "time only");
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 2);
    // Time is now the one box left on, so this shows that the refusal protects either box, and
    // that the stored 2 survives it.
    click(page.timeCheck());
    expectState(page, {true, false, true, false}, "refused again");
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 2);
    click(page.simliarCheck());
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 3);
    click(page.timeCheck());
    expectState(page, {false, true, false, true}, "similarity only");
    // Similarity alone is written as 0, although a stored 1 would show the same boxes.
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 0);
}

TEST(SweepSettingPage, TheSlidersStoreTheirIndexAtOnce)
{
    // Mode 3 checks both boxes, which leaves both sliders enabled.
    defaults().setValue("SWEEP_MODE", 3);
    SweepSettingVC page;
    const struct
    {
        int index;
        const char *text;
    } times[] = {{0, "0 second"}, {4, "30 seconds and less"}, {6, "2 minutes and less"}, {10, "1 hour and less"}, {13, "6 hours and less"}};
    for (const auto &t : times) {
        // QSlider signals a change only when the value differs. The page starts at index 3, which
        // is not in the list, so each step, the first to 0 included, is a real change.
        page.timeSlider()->setValue(t.index);
        EXPECT_EQ(page.timeText()->text(), t.text);
        EXPECT_EQ(defaults().integerForKey("SWEEP_TIME"), t.index);
    }
    page.slimliarSlider()->setValue(0);
    EXPECT_EQ(page.sliarText()->text(), "Low");
    EXPECT_EQ(defaults().integerForKey("SWEEP_SLIMIAR"), 0);
}

TEST(SweepSettingPage, ResetGoesBackToSimilarityTenSecondsAndMedium)
{
    // Each stored value differs from its default, so the reset has to change all three: 3 to 0, 9
    // to 3 and 2 to 1.
    defaults().setValue("SWEEP_MODE", 3);
    defaults().setValue("SWEEP_TIME", 9);
    defaults().setValue("SWEEP_SLIMIAR", 2);
    SweepSettingVC page;
    page.show();
    click(page.resetButton());
    expectState(page, {false, true, false, true}, "reset");
    EXPECT_EQ(defaults().integerForKey("SWEEP_MODE"), 0);
    EXPECT_EQ(defaults().integerForKey("SWEEP_TIME"), 3);
    EXPECT_EQ(defaults().integerForKey("SWEEP_SLIMIAR"), 1);
    EXPECT_EQ(page.timeSlider()->value(), 3);
    EXPECT_EQ(page.timeText()->text(), "10 seconds and less");
    EXPECT_EQ(page.sliarText()->text(), "Medium");
}

TEST(SweepSettingPage, TheSettingsWindowShowsItAndItsTextsFitInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        // Drops what the previous language left behind. The language is then set before the window
        // is built, so its texts are made in that language.
        defaults().clear();
        defaults().setValue("LanguageSetting", code);
        defaults().setValue("SWEEP_MODE", 3);
        // Made before the window, so the window's first painting already falls within its
        // lifetime.
        PainterWarnings painter;
        SettingsWindowController window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.tabButton(SettingsWindowController::Sweep), Qt::LeftButton);
        // Changing tabs is animated, so both the new current page and the end of the animation are
        // awaited, for up to 3000 ms, before anything is measured.
        ASSERT_TRUE(
            QTest::qWaitFor([&window] { return window.currentPage() == SettingsWindowController::Sweep && !window.isAnimating(); }, 3000));
        ASSERT_TRUE(Settle::untilStill(&window));
        auto *page = window.pageView(SettingsWindowController::Sweep)->findChild<SweepSettingVC *>();
        // Stops here on a null page, because the next line uses the pointer.
        ASSERT_NE(page, nullptr) << code;
        EXPECT_TRUE(page->isVisible());
        TextFit::expectFits(&window, QStringLiteral("similar-photo settings, %1").arg(QString::fromLatin1(code)));
        Screenshot::save(&window, QStringLiteral("photos-settings-%1.png").arg(QString::fromLatin1(code)), Screenshot::Taken::Now);
        painter.expectNone("similar-photo settings");
    }
}
