#include <gtest/gtest.h>

#include "photos/ui/ImageBrowserCell.h"

// The fit of a picture into a tile: width-bound pictures sit 10 points below
// the top, height-bound ones are centred; origins floor, sizes ceil.
TEST(ImageBrowserGeometry, FitsThePictureIntoTheInsetContainer)
{
    struct Case
    {
        QSizeF natural;
        QRectF area;
        QRectF expected;
    };
    const Case cases[] = {
        {{4000, 3000}, {0, 0, 150, 150}, {0, 10, 150, 113}}, // 150 x 112.5, width-bound
        {{3000, 4000}, {0, 0, 150, 150}, {18, 0, 113, 150}}, // 112.5 wide, centred at 18.75
        {{100, 100}, {5, 7, 150, 150}, {5, 17, 150, 150}}, // equal aspects count as width-bound
        {{300, 100}, {10.5, 20.5, 90, 60}, {10, 30, 90, 30}},
        {{0, 100}, {0, 0, 150, 150}, {}},
        {{100, 0}, {0, 0, 150, 150}, {}},
        {{100, 100}, {0, 0, 150, 0}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ImageBrowserCell::fitInArea(c.natural, c.area), c.expected)
            << c.natural.width() << "x" << c.natural.height() << " in " << c.area.width() << "x" << c.area.height();
    }
    // The container loses 15 points each side and 20 above and below; the
    // tile loses its 20-point name strip first.
    const QRectF tile(100, 200, 180, 210);
    EXPECT_EQ(ImageBrowserCell::imageContainerFrame(tile), QRectF(100, 200, 180, 190));
    EXPECT_EQ(ImageBrowserCell::imageFrame({4000, 3000}, ImageBrowserCell::imageContainerFrame(tile)), QRectF(115, 230, 150, 113));
    EXPECT_TRUE(ImageBrowserCell::imageFrame({4000, 3000}, QRectF(0, 0, 30, 40)).isNull());
    EXPECT_EQ(ImageBrowserCell::selectionFrame(tile), tile);
}

TEST(ImageBrowserGeometry, TheCornersMatchTheMarks)
{
    const QRectF tile(10, 20, 200, 200);
    EXPECT_EQ(ImageBrowserCell::checkArea(tile), QRectF(10, 20, 30, 30));
    EXPECT_EQ(ImageBrowserCell::finderArea(tile), QRectF(190, 29, 12, 10));
    EXPECT_FALSE(ImageBrowserCell::checkArea(tile).intersects(ImageBrowserCell::finderArea(tile)));
}
