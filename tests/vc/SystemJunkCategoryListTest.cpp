/*
 * Scans, opens the category list and checks its order and the pane it opens with.
 */
#include <QLabel>
#include <QTest>

#include "JunkScreenFixture.h"
#include "ScanCode/KypCleanManager.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "vc/systemjunk/FileItemCell.h"
#include "vc/systemjunk/ModuleCell.h"
#include "vc/systemjunk/SystemClearViewController.h"
#include "vc/systemjunk/SystemDetailFileViewController.h"
#include "vc/systemjunk/SystemDetailViewController.h"

TEST_F(JunkScreenTest, CategoryListIsOrderedBySize)
{
    launch();
    scanToResults();
    openCategoryList();
    ASSERT_NE(categoryList(), nullptr);
    // The scan's sizes are 17,000,000 for category 0, 8,250,000 for 2 and 1,470,000 for 1, hence
    // 0, 2, 1 before the empty ones.
    QList<int> order;
    for (ModuleCell *cell : categoryList()->cells())
        order.append(cell->module());
    // Largest first; categories that found nothing follow in store order.
    EXPECT_EQ(order, QList<int>({0, 2, 1, 3, 4, 5, 6, 7}));
    // No category was clicked, so the largest one is the pane shown on opening.
    ASSERT_NE(shownPane(), nullptr);
    EXPECT_EQ(shownPane()->category(), 0);

    FileItemCell *row = shownPane()->cellAt(1);
    ASSERT_NE(row, nullptr);
    // The pointer rests on the second row while events run, so the picture is taken with it there.
    QTest::mouseMove(row, row->rect().center());
    QCoreApplication::processEvents();
    saveScreenshot("systemjunk-category-list.png");
}
