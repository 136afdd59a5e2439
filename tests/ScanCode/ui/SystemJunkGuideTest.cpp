#include <QTest>

#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "support/GuideArrows.h"
#include "support/Settle.h"
#include "support/TextFit.h"
#include "toolscreen/GuideViewController.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"

namespace {

class SystemJunkGuideTest : public JunkScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// At the first start, in each language and at the smallest and a larger
// window, the volume step points at the categories the scan looks through
// and the scan step at SCAN, each arrow turned towards its control.
TEST_P(SystemJunkGuideTest, EachArrowPointsAtItsControl)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    keepGuide = true;
    launch();
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    QWidget *categories = screen()->scanProgressVC()->moduleChoice();
    EXPECT_EQ(guide->target(0), categories);
    EXPECT_EQ(guide->target(1), screen()->scanButton());
    MainWindow *window = delegate->window();
    for (const QSize size : {window->minimumSize(), window->minimumSize() + QSize(200, 160)}) {
        window->resize(size);
        ASSERT_TRUE(Settle::untilStill(window));
        const QString where = QStringLiteral("junk guide at %1 x %2, %3").arg(size.width()).arg(size.height()).arg(language);
        GuideArrows::expectPointsAt(guide, 0, categories, where);
        GuideArrows::expectPointsAt(guide, 1, screen()->scanButton(), where);
        EXPECT_FALSE(guide->oneLabel()->geometry().intersects(guide->twoLabel()->geometry())) << where.toStdString();
        TextFit::expectFits(window, where);
    }
    window->resize(window->minimumSize());
    ASSERT_TRUE(Settle::untilStill(window));
    saveScreenshot("guide-systemjunk-arrows-" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemJunkGuideTest, ::testing::Values("en", "ja", "zh-Hans"));
