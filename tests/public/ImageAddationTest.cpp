/*
 * Writes small picture files into the test home folder and checks the property map that
 * ImageAddation::exif gives for each. Size and orientation are looked up at the top level of the
 * map, while the other tags sit in nested maps under {TIFF} and {Exif}. Input that is no readable
 * picture must give an empty map.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include "public/ImageAddation.h"
#include "support/TestEnvironment.h"

namespace {

// Qt has to save the picture first, since Exiv2 opens the existing file and rewrites its metadata.
// The save is checked with EXPECT, because ASSERT needs a function that returns void.
QString writeJpegWithExif(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    EXPECT_TRUE(image.save(path, "JPEG"));
    auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    file->readMetadata();
    Exiv2::ExifData data;
    // The cast picks Exif's unsigned short type for the tag; a plain int would be stored as a
    // signed long.
    data["Exif.Image.Orientation"] = uint16_t(6);
    data["Exif.Image.DateTime"] = std::string("2021:07:04 10:11:12");
    data["Exif.Image.Make"] = std::string("Moravel Camera");
    data["Exif.Photo.DateTimeOriginal"] = std::string("2021:07:04 09:00:00");
    file->setExifData(data);
    file->writeMetadata();
    return path;
}

} // namespace

TEST(ImageAddation, ReadsSizeOrientationAndCaptureDateOfAJpeg)
{
    const QString path = writeJpegWithExif(TestEnvironment::home() + QStringLiteral("/photo.jpg"));
    const QVariantMap properties = ImageAddation::exif(path);
    // Orientation 6 asks for a quarter turn on display, yet 64 by 48 must come back unswapped: the
    // map gives the stored size.
    EXPECT_EQ(properties.value(QStringLiteral("PixelWidth")).toLongLong(), 64);
    EXPECT_EQ(properties.value(QStringLiteral("PixelHeight")).toLongLong(), 48);
    EXPECT_EQ(properties.value(QStringLiteral("Orientation")).toLongLong(), 6);
    const QVariantMap tiff = properties.value(QStringLiteral("{TIFF}")).toMap();
    EXPECT_EQ(tiff.value(QStringLiteral("DateTime")).toString(), QStringLiteral("2021:07:04 10:11:12"));
    EXPECT_EQ(tiff.value(QStringLiteral("Make")).toString(), QStringLiteral("Moravel Camera"));
    EXPECT_EQ(properties.value(QStringLiteral("{Exif}")).toMap().value(QStringLiteral("DateTimeOriginal")).toString(),
        QStringLiteral("2021:07:04 09:00:00"));
}

TEST(ImageAddation, AnImageWithoutExifStillHasItsSize)
{
    const QString path = TestEnvironment::home() + QStringLiteral("/plain.png");
    QImage(10, 7, QImage::Format_ARGB32).save(path, "PNG");
    const QVariantMap properties = ImageAddation::exif(path);
    EXPECT_EQ(properties.value(QStringLiteral("PixelWidth")).toLongLong(), 10);
    EXPECT_EQ(properties.value(QStringLiteral("PixelHeight")).toLongLong(), 7);
    // The key must be absent, not present with an empty map.
    EXPECT_FALSE(properties.contains(QStringLiteral("{TIFF}")));
}

TEST(ImageAddation, TextFilesMissingFilesAndFoldersGiveNothing)
{
    const QString text = TestEnvironment::home() + QStringLiteral("/notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    file.close();
    EXPECT_TRUE(ImageAddation::exif(text).isEmpty());
    EXPECT_TRUE(ImageAddation::exif(TestEnvironment::home() + QStringLiteral("/missing.jpg")).isEmpty());
    EXPECT_TRUE(ImageAddation::exif(TestEnvironment::home()).isEmpty());
    EXPECT_TRUE(ImageAddation::exif(QString()).isEmpty());

    // A file named like a photo that holds something else.
    const QString fake = TestEnvironment::home() + QStringLiteral("/fake.jpg");
    QFile fakeFile(fake);
    ASSERT_TRUE(fakeFile.open(QIODevice::WriteOnly));
    // These bytes hold no JPEG marker, so the .jpg suffix alone must not yield properties.
    fakeFile.write(QByteArray(300, 'x'));
    fakeFile.close();
    EXPECT_TRUE(ImageAddation::exif(fake).isEmpty());
}
