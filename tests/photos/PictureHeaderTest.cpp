#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include "photos/HistogramSimilarity.h"
#include "platform/FaceDetector.h"
#include "platform/PictureHeader.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The CRC-32 a PNG chunk ends with.
quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    return be32(quint32(data.size())) + body + be32(crc32Of(body));
}

// A PNG of a few dozen bytes whose header declares `width` x `height` grey pixels.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    const QByteArray header = be32(width) + be32(height) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", {});
}

// A JPEG whose frame header declares `width` x `height` pixels, with no picture data.
QByteArray jpegDeclaring(quint16 width, quint16 height)
{
    QByteArray frame("\xff\xc0\x00\x0b\x08", 5);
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
        const QString path = home(QString("Pictures/") + c.name);
        TestFiles::write(path, c.bytes);
        EXPECT_EQ(PictureHeader::pixelCount(path), qint64(30000) * 30000);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(PictureHeader::allowsDecode(path));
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
    const QString path = home("Pictures/small.png");
    QDir().mkpath(home("Pictures"));
    cv::Mat grey(40, 30, CV_8UC1, cv::Scalar(120));
    ASSERT_TRUE(cv::imwrite(QFile::encodeName(path).toStdString(), grey));
    EXPECT_EQ(PictureHeader::pixelCount(path), 1200);
    EXPECT_TRUE(PictureHeader::allowsDecode(path));
    int width = 0;
    EXPECT_FALSE(HistogramSimilarity::buildGreyHistogram(path, &width).empty());
    EXPECT_EQ(width, 30);
    // A header that cannot tell leaves the judgement to the decoder.
    TestFiles::write(home("Pictures/unknown.bin"), "not a picture");
    EXPECT_EQ(PictureHeader::pixelCount(home("Pictures/unknown.bin")), 0);
    EXPECT_TRUE(PictureHeader::allowsDecode(home("Pictures/unknown.bin")));
    EXPECT_TRUE(PictureHeader::allowsDecode("raw.cr2", 10000, 10000));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PictureHeader::allowsDecode("raw.cr2", 10001, 10000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("raw.cr2"), std::string::npos);
}
