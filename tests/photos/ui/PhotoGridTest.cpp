#include <QMenu>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "PhotoBrowserFixture.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/ui/Workspace.h"

// The grid's corners: the check corner toggles one photo and keeps the
// selection; the folder corner reveals and changes nothing; a plain click
// selects the tile alone and sends its status line.
TEST_F(PhotoBrowserTest, GridCornersAndPlainClicks)
{
    scanGroups({3, 2});
    openBrowser();
    ImageBrowserView *grid = browser->grid();
    ASSERT_EQ(browser->showImage().size(), 5);

    clickGrid(tileCentre(1));
    EXPECT_EQ(grid->selectionIndexes(), QList<int>{1});
    EXPECT_EQ(checks(), QList<bool>({false, false, false, false, false}));
    ASSERT_FALSE(statusTexts.isEmpty());
    EXPECT_TRUE(statusTexts.last().startsWith(browser->showImage().at(1)->path() + "   |   64 x 48   |   "));
    EXPECT_EQ(statusImages.last(), browser->showImage().at(1));
    EXPECT_FALSE(grid->inCheck());

    hasCheckCalls.clear();
    clickGrid(tileCheck(3));
    EXPECT_EQ(checks(), QList<bool>({false, false, false, true, false}));
    EXPECT_EQ(grid->selectionIndexes(), QList<int>{1});
    EXPECT_TRUE(grid->inCheck());
    EXPECT_EQ(hasCheckCalls, QList<bool>{true});
    clickGrid(tileCheck(3));
    EXPECT_EQ(checks(), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(hasCheckCalls.last(), false);

    QStringList revealed;
    ImageBrowserView::setRevealer([&revealed](const QString &path) { revealed << path; });
    clickGrid(tileFinder(4));
    EXPECT_EQ(revealed, QStringList{browser->showImage().at(4)->path()});
    EXPECT_EQ(grid->selectionIndexes(), QList<int>{1});
    EXPECT_EQ(checks(), QList<bool>({false, false, false, false, false}));
}

// Shift ranges run from the anchor in either direction and check all when
// any is unchecked, else uncheck all; the first shift-click after a click on
// empty space only sets the anchor.
TEST_F(PhotoBrowserTest, ShiftRangesFromTheAnchor)
{
    scanGroups({4, 4});
    openBrowser();
    ImageBrowserView *grid = browser->grid();
    const QPoint empty(grid->viewport()->width() - 5, grid->viewport()->height() - 5);
    ASSERT_EQ(grid->indexAtPoint(empty), -1);

    struct Case
    {
        int from, to;
    };
    for (const Case c : {Case{3, 7}, Case{7, 3}}) {
        for (const CustomerImagePtr &p : browser->showImage())
            p->setIsCheck(false);
        browser->showImage().at(5)->setIsCheck(true);
        clickGrid(empty);
        EXPECT_EQ(grid->anchor(), -1);
        clickGrid(tileCentre(c.from));
        clickGrid(tileCentre(c.to), Qt::ShiftModifier);
        EXPECT_TRUE(grid->inCheck());
        EXPECT_EQ(checks(), QList<bool>({false, false, false, true, true, true, true, true})) << c.from << "->" << c.to;
        EXPECT_EQ(grid->anchor(), c.from);
        clickGrid(tileCentre(c.to), Qt::ShiftModifier);
        EXPECT_EQ(checks(), QList<bool>(8, false)) << c.from << "->" << c.to;
    }

    // After empty space, the first shift-click makes the anchor only.
    clickGrid(empty);
    clickGrid(tileCentre(2), Qt::ShiftModifier);
    EXPECT_EQ(grid->anchor(), 2);
    EXPECT_EQ(grid->selectionIndexes(), QList<int>{2});
    EXPECT_EQ(checks(), QList<bool>(8, false));

    // Shift down shows the anchor alone; up clears the selection.
    clickGrid(tileCentre(6));
    shiftKey(true);
    EXPECT_EQ(grid->selectionIndexes(), QList<int>{6});
    shiftKey(false);
    EXPECT_TRUE(grid->selectionIndexes().isEmpty());
}

// A drag over empty space toggles what it covers and leaves no selection.
TEST_F(PhotoBrowserTest, RubberBandTogglesWhatItCovers)
{
    scanGroups({3});
    openBrowser();
    ImageBrowserView *grid = browser->grid();
    const QRect first = grid->itemFrameAtIndex(0);
    const QRect last = grid->itemFrameAtIndex(2);
    // From the gap left of the first tile to the gap right of the third.
    const QPoint from = grid->viewportPointOf(QPoint(first.left() - 4, first.top() + 5));
    const QPoint to = grid->viewportPointOf(QPoint(last.right() + 4, last.bottom() - 5));
    ASSERT_EQ(grid->indexAtPoint(from), -1);
    ASSERT_EQ(grid->indexAtPoint(to), -1);

    browser->showImage().at(1)->setIsCheck(true);
    dragGrid(from, to);
    EXPECT_EQ(checks(), QList<bool>({true, true, true}));
    EXPECT_TRUE(grid->selectionIndexes().isEmpty());
    dragGrid(from, to);
    EXPECT_EQ(checks(), QList<bool>({false, false, false}));
    EXPECT_TRUE(grid->selectionIndexes().isEmpty());
    // A click on empty space without a drag changes nothing.
    dragGrid(from, from);
    EXPECT_EQ(checks(), QList<bool>({false, false, false}));
}

// The photo menu shows over a tile only; a double click opens the photo
// unless the click toggled a check.
TEST_F(PhotoBrowserTest, MenuOverTilesAndDoubleClickOpens)
{
    scanGroups({2});
    openBrowser();
    ImageBrowserView *grid = browser->grid();
    EXPECT_EQ(grid->menuForPoint(tileCentre(0)), browser->photoMenu());
    EXPECT_EQ(grid->menuForPoint(QPoint(grid->viewport()->width() - 3, grid->viewport()->height() - 3)), nullptr);
    EXPECT_EQ(grid->menuForPoint(QPoint(5, 5)), nullptr); // the header

    QList<QUrl> opened;
    Workspace::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tileCentre(1));
    process(10);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(browser->showImage().at(1)->imagePath())});
    opened.clear();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tileCheck(0));
    process(10);
    EXPECT_TRUE(opened.isEmpty());
}

// Zoom runs from 0.4 to 0.7 in steps of 0.02 and only in grid mode.
TEST_F(PhotoBrowserTest, ZoomStepsAndStops)
{
    scanGroups({2});
    openBrowser();
    EXPECT_DOUBLE_EQ(browser->grid()->zoomValue(), 0.5);
    browser->onZoomIn();
    EXPECT_NEAR(browser->grid()->zoomValue(), 0.52, 1e-9);
    for (int i = 0; i < 20; ++i)
        browser->onZoomIn();
    EXPECT_NEAR(browser->grid()->zoomValue(), 0.7, 1e-9);
    for (int i = 0; i < 30; ++i)
        browser->onZoomOut();
    EXPECT_NEAR(browser->grid()->zoomValue(), 0.4, 1e-9);
    browser->setZoom(0.6);
    EXPECT_NEAR(browser->grid()->zoomValue(), 0.6, 1e-9);
    browser->onTable();
    EXPECT_FALSE(browser->zoomControls()->isVisible());
    browser->onZoomIn();
    EXPECT_NEAR(browser->grid()->zoomValue(), 0.6, 1e-9);
}

// The status line: path, upright pixel size, size and creation date; a
// photo without sizes reads 0 x 0 and a gone file leaves the date out.
TEST(PhotoStatusLine, JoinsTheFourParts)
{
    const CustomerImagePtr turned = CustomerImage::create("/nowhere/turned.jpg");
    turned->setExif({{"PixelWidth", 4000}, {"PixelHeight", 3000}, {"Orientation", 7}});
    EXPECT_EQ(SweepImageShowVC::statusText(turned), "/nowhere/turned.jpg   |   3000 x 4000   |   0  KB");
    const CustomerImagePtr bare = CustomerImage::create("/nowhere/bare.jpg");
    bare->setExif({});
    EXPECT_EQ(SweepImageShowVC::statusText(bare), "/nowhere/bare.jpg   |   0 x 0   |   0  KB");
}
