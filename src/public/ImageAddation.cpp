/*
 * Reads an image's size and a fixed choice of Exif tags through Exiv2 into a nested map. Two
 * helpers copy single tags into a group and skip absent ones, and a group joins the result only
 * when it holds something. A 640 by 480 picture without Exif data therefore gives just the two
 * size entries.
 */
#include "public/ImageAddation.h"

#include <exiv2/exiv2.hpp>

#include "platform/ConsoleLog.h"
#include "platform/OutsideFile.h"

namespace {

// Stores the tag as a qlonglong when asNumber is set, otherwise as text with the white space
// around it trimmed. An absent tag leaves no key, so callers can test with contains.
void copyTag(const Exiv2::ExifData &data, const char *key, const char *name, QVariantMap &group, bool asNumber = false)
{
    const auto found = data.findKey(Exiv2::ExifKey(key));
    if (found == data.end())
        return;
    if (asNumber)
        group.insert(QString::fromLatin1(name), qlonglong(found->toLong()));
    else
        group.insert(QString::fromLatin1(name), QString::fromStdString(found->toString()).trimmed());
}

// Rational values (focal length, exposure time) as numbers.
void copyFloat(const Exiv2::ExifData &data, const char *key, const char *name, QVariantMap &group)
{
    const auto found = data.findKey(Exiv2::ExifKey(key));
    // A tag can be present with no components, and then there is nothing to convert. An exposure
    // time of 1/50 is stored as about 0.02.
    if (found != data.end() && found->count() > 0)
        group.insert(QString::fromLatin1(name), double(found->toFloat()));
}

} // namespace

QVariantMap ImageAddation::exif(const QString &path)
{
    // A missing file says nothing; another refusal gets one console line.
    const OutsideFile::Handle file = OutsideFile::open(path);
    if (!file.isOpen())
        return {};
    try {
        auto image = Exiv2::ImageFactory::open(file.libraryPath().toStdString());
        if (!image.get())
            return {};
        // The size and the Exif data are filled in by this call, so it must come before both are
        // read.
        image->readMetadata();
        QVariantMap properties;
        // Both sides must be known, so a caller finds either the two size keys or neither.
        if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            properties.insert(QStringLiteral("PixelWidth"), qlonglong(image->pixelWidth()));
            properties.insert(QStringLiteral("PixelHeight"), qlonglong(image->pixelHeight()));
        }
        const Exiv2::ExifData &data = image->exifData();
        QVariantMap tiff;
        copyTag(data, "Exif.Image.DateTime", "DateTime", tiff);
        copyTag(data, "Exif.Image.Orientation", "Orientation", tiff, true);
        copyTag(data, "Exif.Image.Make", "Make", tiff);
        copyTag(data, "Exif.Image.Model", "Model", tiff);
        if (!tiff.isEmpty())
            properties.insert(QStringLiteral("{TIFF}"), tiff);
        // The orientation is given twice, in its group and at the top level, with the same number.
        if (tiff.contains(QStringLiteral("Orientation")))
            properties.insert(QStringLiteral("Orientation"), tiff.value(QStringLiteral("Orientation")));
        QVariantMap exifGroup;
        copyTag(data, "Exif.Photo.DateTimeOriginal", "DateTimeOriginal", exifGroup);
        copyTag(data, "Exif.Photo.DateTimeDigitized", "DateTimeDigitized", exifGroup);
        copyFloat(data, "Exif.Photo.FocalLength", "FocalLength", exifGroup);
        copyFloat(data, "Exif.Photo.ExposureTime", "ExposureTime", exifGroup);
        copyTag(data, "Exif.Photo.ISOSpeedRatings", "ISOSpeedRatings", exifGroup, true);
        if (!exifGroup.isEmpty())
            properties.insert(QStringLiteral("{Exif}"), exifGroup);
        // The map owns copies of all values, so nothing in it refers to the image, which ends
        // here.
        return properties;
    } catch (const Exiv2::Error &error) {
        Q_UNUSED(error);
        return {};
    } catch (const std::exception &error) {
        ConsoleLog::log(
            QStringLiteral("cannot read image properties of %1: %2").arg(file.displayPath(), QString::fromLocal8Bit(error.what())));
        return {};
    }
}
