#include <QLabel>
#include <QTest>

#include "UninstallerScreenFixture.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "support/GuideArrows.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "toolscreen/GuideViewController.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"

// A ticked row of the files pane looks ticked, an unticked one empty, and
// neither looks like the box being pressed.
TEST_F(UninstallerScreenTest, FilesPaneBoxesShowATickWhenChecked)
{
    launch();
    scanToList();
    selectApp("Editor.app");
    CustomTableCellView *cell = cellOfPath(editorLeftovers()[1]);
    ASSERT_TRUE(cell);
    IndexButton *box = AppDetailFileViewController::checkBoxOf(cell);
    ASSERT_TRUE(box);
    const auto look = [box] {
        QTest::qWait(20);
        return box->grab().toImage();
    };
    click(box);
    const bool firstState = box->isChecked();
    const QImage first = look();
    click(box);
    ASSERT_NE(box->isChecked(), firstState);
    const QImage second = look();
    EXPECT_NE(first, second) << "checked and unchecked boxes look alike";
    const QImage checked = firstState ? first : second;
    // The checked box is the ticked image, not the pressed one.
    if (!box->isChecked())
        click(box);
    ASSERT_TRUE(box->isChecked());
    EXPECT_FALSE(box->showsAlternate());
    IndexButton ticked;
    ticked.setImage(box->image());
    ticked.setFixedSize(box->size());
    ticked.setAlternateImage(box->alternateImage());
    ticked.setDown(true);
    EXPECT_NE(checked, ticked.grab().toImage()) << "a checked box shows the pressed look";
}

class UninstallerGuide : public UninstallerScreenTest, public ::testing::WithParamInterface<const char *>
{
};

// The first-use guide's arrow sits on the Scan button's side and points at
// it, at the smallest window and at a larger one, in each language.
TEST_P(UninstallerGuide, TheArrowPointsAtTheScanButton)
{
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    keepGuide = true;
    PainterWarnings painter;
    launch();
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isVisible());
    MainWindow *window = delegate->window();
    for (const QSize size : {window->minimumSize(), window->minimumSize() + QSize(200, 160)}) {
        window->resize(size);
        QTest::qWait(50);
        QWidget *scan = screen()->scanBottomButton();
        // One step, about this screen's button, above the switch's line.
        EXPECT_FALSE(guide->twoLabel()->isVisible());
        EXPECT_FALSE(guide->twoImage()->isVisible());
        EXPECT_EQ(guide->oneLabel()->text(), LanguageSetting::localizedString("Click the Scan Button"));
        ASSERT_TRUE(screen()->demoRow()->isVisible());
        GuideArrows::expectPointsAt(guide, 0, scan, "uninstaller guide", screen()->demoRow());
        // The button is in the bar at the bottom: the arrow is above it.
        EXPECT_EQ(guide->oneImage()->imageName(), "guide-step-two");
        TextFit::expectFits(window, "uninstaller guide, " + QString::fromLatin1(GetParam()));
    }
    saveScreenshot("uninstaller-guide-" + QString::fromLatin1(GetParam()) + ".png");
    painter.expectNone("uninstaller guide");
}

INSTANTIATE_TEST_SUITE_P(Languages, UninstallerGuide, ::testing::Values("en", "ja", "zh-Hans"));
