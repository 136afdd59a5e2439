/*
 * Gives one reused view three files in turn, comparing the size of the image it holds with the
 * expected one, then clears it with a null item.
 */
#include <gtest/gtest.h>

#include "photos/PhotoFixture.h"
#include "photos/ui/CustomerPreviewView.h"

using namespace PhotoFixture;

// The preview reads the photo upright: a quarter-turn orientation swaps its
// sides; an unreadable file leaves the view empty.
TEST(CustomerPreviewView, ReadsThePhotoUpright)
{
    const QString plainShot = write("preview/plain.jpg", gradient(80, 40));
    const QString turned = write("preview/turned.jpg", gradient(80, 40));
    // Both files hold the same 80 x 40 pixels, so only this tag can account for 40 x 80.
    setExif(turned, {{"Exif.Image.Orientation", "6"}});
    const QString broken = path("preview/broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    CustomerPreviewView view;
    view.resize(200, 200);
    struct Case
    {
        QString file;
        QSize size;
    };
    // The broken file comes last, so its empty size also shows that the previous photo's image was
    // dropped.
    for (const Case &c : {Case{plainShot, {80, 40}}, Case{turned, {40, 80}}, Case{broken, QSize(0, 0)}}) {
        view.setPreviewItem(CustomerImage::create(c.file));
        EXPECT_EQ(view.image().size(), c.size) << qPrintable(c.file);
        EXPECT_EQ(view.previewItem()->path(), c.file);
    }
    view.setPreviewItem(nullptr);
    EXPECT_TRUE(view.image().isNull());
}
