#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/ui/OutsideImage.h"
#include "support/HostileFiles.h"
#include "support/HostileInputs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// Icons named by other programs: a pipe where the icon should be is refused
// at once (QPixmap(path) waited on it for good), a header declaring a huge
// picture is not decoded, and an ordinary icon loads.
TEST(OutsideImageTest, APipeOrAHugePictureIsRefusedAndAnOrdinaryIconLoads)
{
    const QString pipe = TestEnvironment::home() + "/icons/pipe.png";
    HostileFiles::place(HostileFiles::Pipe, pipe);
    QImage fromPipe(1, 1, QImage::Format_RGB32);
    ASSERT_TRUE(HostileFiles::endsInTime([&] { fromPipe = OutsideImage::image(pipe); }, {pipe}));
    EXPECT_TRUE(fromPipe.isNull());
    HostileFiles::clear(pipe);

    const QString huge = TestEnvironment::home() + "/icons/huge.png";
    TestFiles::write(huge, HostileInputs::deepPng(10000, 10000));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(OutsideImage::image(huge).isNull());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("huge.png"), std::string::npos);

    // A TIFF naming a small picture first and a huge one in a SubIFD.
    const QString lying = TestEnvironment::home() + "/icons/lying.tif";
    TestFiles::write(lying, HostileInputs::lyingTiff(64, 64, 30000, 30000));
    EXPECT_TRUE(OutsideImage::image(lying).isNull());

    QImage small(16, 12, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "PNG"));
    const QString ordinary = TestEnvironment::home() + "/icons/ordinary.png";
    TestFiles::write(ordinary, png);
    EXPECT_EQ(OutsideImage::image(ordinary).size(), QSize(16, 12));
    EXPECT_TRUE(OutsideImage::image(TestEnvironment::home() + "/icons/gone.png").isNull());
}
