/*
 * Hands one InfoWC a series of photo records and reads its labels back after each updateImage: a
 * table of property maps, then a record whose file does not exist, then no record. The table cases
 * share one file, so the sizes must come from the map given to setExif, not from the 40 x 30
 * picture on disk. The window is reused, so text left from one case shows up where the next
 * expects something else.
 */
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "photos/PhotoFixture.h"
#include "photos/ui/InfoWC.h"

using namespace PhotoFixture;

// The camera labels from the image properties as read: what is missing
// reads "-- --", an empty ISO list too, and quarter turns swap the sizes.
TEST(InfoWC, FillsTheLabelsFromTheProperties)
{
    const QString file = write("info/shot.jpg", flat(40, 30, 128));
    const QString M = InfoWC::kMissing;
    struct Case
    {
        QVariantMap exif;
        QStringList expected; // dimension, maker, model, focal length, exposure, ISO
    };
    const QVariantMap fullTiff{{"Make", "Acme"}, {"Model", "Snap 5"}};
    // Exposure is shown with two decimals, so 0.004 reads "0.00"; of several ISO values the first,
    // 400, is shown. Orientations 6 and 8 swap 4000 x 3000, while 3, a half turn, does not.
    const Case cases[] = {
        {{}, {M, M, M, M, M, M}},
        {{{"PixelWidth", 4000}, {"PixelHeight", 3000}, {"Orientation", 6}}, {"3000 x 4000", M, M, M, M, M}},
        {{{"PixelWidth", 4000}, {"PixelHeight", 3000}, {"Orientation", 3}}, {"4000 x 3000", M, M, M, M, M}},
        {{{"PixelWidth", 4000}, {"PixelHeight", 3000}, {"Orientation", 8}, {"{TIFF}", fullTiff}},
            {"3000 x 4000", "Acme", "Snap 5", M, M, M}},
        {{{"{Exif}", QVariantMap{{"FocalLength", 35.5}, {"ExposureTime", 0.004}, {"ISOSpeedRatings", QVariantList{400, 800}}}}},
            {M, M, M, "35.5", "0.00", "400"}},
        {{{"{Exif}", QVariantMap{{"ExposureTime", 0.25}, {"ISOSpeedRatings", QVariantList{}}}}}, {M, M, M, M, "0.25", M}},
    };
    InfoWC info;
    for (const Case &c : cases) {
        const CustomerImagePtr photo = CustomerImage::create(file);
        photo->setName("shot.jpg");
        photo->setExif(c.exif);
        info.updateImage(photo);
        const QStringList shown{info.dimensionText()->text(), info.makerText()->text(), info.modelText()->text(), info.lenText()->text(),
            info.exposureText()->text(), info.ISOText()->text()};
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(info.nameText()->text(), "shot");
        EXPECT_EQ(info.typeText()->text(), "JPG");
        EXPECT_EQ(info.pathText()->text(), path("info"));
        // The test never shows the window, so isVisible could not tell the two views apart;
        // isHidden reads each view's own state.
        EXPECT_FALSE(info.infoView()->isHidden());
        EXPECT_TRUE(info.noImageView()->isHidden());
    }
    // A file gone: size 0, no dates.
    const CustomerImagePtr gone = CustomerImage::create(path("info/gone.jpg"));
    gone->setName("gone.jpg");
    gone->setExif({});
    info.updateImage(gone);
    EXPECT_TRUE(info.createText()->text().isEmpty());
    EXPECT_TRUE(info.modifyText()->text().isEmpty());
    EXPECT_EQ(info.sizeText()->text(), "0  KB");
    // No photo: only the no-photo view.
    info.updateImage(nullptr);
    EXPECT_TRUE(info.infoView()->isHidden());
    EXPECT_FALSE(info.noImageView()->isHidden());
}
