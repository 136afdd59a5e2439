/*
 * Checks that a picture is judged by the size its header declares before a decoder gets to work on
 * it. Small hand-built files claim huge dimensions, and the pixel count, the decode gate, the grey
 * histogram and the face detector all have to turn them down, with the file named on stderr. An
 * ordinary small picture passes through most of the same calls and is decoded. The last test also
 * runs a similar-photos scan over the refused files beside two ordinary photos, which still have
 * to group.
 */
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include "photos/HistogramSimilarity.h"
#include "photos/PhotoFixture.h"
#include "platform/FaceDetector.h"
#include "platform/PictureHeader.h"
#include "support/HostileInputs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString pictureHeaderHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// Most significant byte first, as PNG stores its integers: 30,000 (0x7530) becomes 00 00 75 30.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

using HostileInputs::pngChunk;

// A PNG of a few dozen bytes whose header declares `width` x `height` grey pixels.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The length is passed explicitly because the literal holds zero bytes, at the first of which
    // a plain C string would end.
    const QByteArray header = be32(width) + be32(height) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", {});
}

// A JPEG whose frame header declares `width` x `height` pixels, with no picture data.
QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray frame("\xff\xc0\x00\x0b\x08", 5);
    // Height goes before width in a JPEG frame header, each high byte first, so 30,000 is written
    // as 0x75 0x30. Swapping the pairs would go unnoticed by a square picture.
    frame += char(height >> 8);
    frame += char(height & 0xff);
    frame += char(width >> 8);
    frame += char(width & 0xff);
    frame += QByteArray("\x01\x01\x11\x00", 4);
    return QByteArray("\xff\xd8", 2) + frame + QByteArray("\xff\xd9", 2);
}

} // namespace

TEST(PictureHeaderTest, APictureDeclaringNineHundredMegapixelsIsNeverDecoded)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"huge.png", pngDeclaring(30000, 30000)},
        {"huge.jpg", jpegDeclaring(30000, 30000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pictureHeaderHome(QString("Pictures/") + c.name);
        TestFiles::write(path, c.bytes);
        EXPECT_EQ(PictureHeader::pixelCount(path), qint64(30000) * 30000);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PictureHeader::allowsDecode(path));
        // Starting from -1 shows that a refusal writes the width: the 0 expected below cannot be
        // left over from here.
        int width = -1;
        int height = -1;
        EXPECT_TRUE(HistogramSimilarity::buildGreyHistogram(path, &width, &height).empty());
        EXPECT_EQ(width, 0);
        const FaceDetector::Result faces = FaceDetector::instance().detect(path);
        EXPECT_EQ(faces.width, 0.0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.name), std::string::npos) << log;
    }
}

TEST(PictureHeaderTest, AnOrdinaryPictureIsDecodedAndARawPreviewIsJudgedBySize)
{
    const QString path = pictureHeaderHome("Pictures/small.png");
    QDir().mkpath(pictureHeaderHome("Pictures"));
    // OpenCV takes rows before columns, so this picture is 30 wide and 40 high: 1,200 pixels, and
    // a reported width of 30.
    cv::Mat grey(40, 30, CV_8UC1, cv::Scalar(120));
    ASSERT_TRUE(cv::imwrite(QFile::encodeName(path).toStdString(), grey));
    EXPECT_EQ(PictureHeader::pixelCount(path), 1200);
    EXPECT_TRUE(PictureHeader::allowsDecode(path));
    int width = 0;
    EXPECT_FALSE(HistogramSimilarity::buildGreyHistogram(path, &width).empty());
    EXPECT_EQ(width, 30);
    // A header that cannot tell is not decoded at all.
    TestFiles::write(pictureHeaderHome("Pictures/unknown.bin"), "not a picture");
    EXPECT_EQ(PictureHeader::pixelCount(pictureHeaderHome("Pictures/unknown.bin")), 0);
    EXPECT_FALSE(PictureHeader::allowsDecode(pictureHeaderHome("Pictures/unknown.bin")));
    // Here the caller supplies the dimensions and the name serves for the message; no raw.cr2 is
    // written. 100,000,000 pixels still pass, and one more column (100,010,000) is refused.
    EXPECT_TRUE(PictureHeader::allowsDecode("raw.cr2", 10000, 10000));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PictureHeader::allowsDecode("raw.cr2", 10001, 10000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("raw.cr2"), std::string::npos);
}

// A Radiance picture named .jpg declares its size only to the decoder, which
// would hold 10,000 x 10,000 floats (1.2 GB); a PNG of as many 16-bit RGBA
// pixels would take 800 MB. Neither is decoded, and the similar-photos scan
// goes on with the others.
TEST(PictureHeaderTest, APictureWhoseDecodedSizeIsUnknownOrTooLargeIsNeverDecoded)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        // Text expected on stderr, which tells the two refusals apart. The PNG has no more pixels
        // than the raw size accepted above, so its bytes decide: 10,000 x 10,000 x 8 =
        // 800,000,000, over 536,870,912.
        const char *why;
    } cases[] = {
        {"radiance.jpg", HostileInputs::radiancePicture(10000, 10000), "its size cannot be read before decoding"},
        {"deep.png", HostileInputs::deepPng(10000, 10000), "more than 536870912"},
    };
    QStringList hostile;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pictureHeaderHome(QString("Pictures/scan/") + c.name);
        TestFiles::write(path, c.bytes);
        testing::internal::CaptureStderr();
        // Refused from the header; nothing below decodes otherwise.
        ASSERT_FALSE(PictureHeader::allowsDecode(path));
        EXPECT_TRUE(PictureHeader::decode(path, cv::IMREAD_COLOR).empty());
        EXPECT_TRUE(HistogramSimilarity::buildGreyHistogram(path).empty());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.name), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
        hostile << path;
    }
    // One picture is written twice, so the two photos are sure to be alike and a missing group can
    // only come from the scan.
    const cv::Mat picture = PhotoFixture::scene(120, 90, 7);
    const QString first = PhotoFixture::write("Pictures/scan/one.jpg", picture);
    const QString second = PhotoFixture::write("Pictures/scan/two.jpg", picture);
    PhotoFixture::answer(hostile + QStringList{first, second});
    ASSERT_TRUE(PhotoFixture::scan({pictureHeaderHome("Pictures/scan")}, 0));
    const QList<QStringList> groups = PhotoFixture::groupNames();
    ASSERT_EQ(groups.size(), 1);
    QStringList names = groups.first();
    // The order inside a group is not part of what is tested, so the names are sorted before the
    // comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{"one.jpg", "two.jpg"}));
    MetadataQuery::setFactory(nullptr);
}
