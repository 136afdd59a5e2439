#pragma once

#include <QString>
#include <QVariantMap>

// Properties of the first image in a file: "PixelWidth", "PixelHeight",
// "Orientation" (when recorded), and the groups "{TIFF}" ("DateTime",
// "Orientation", "Make", "Model") and "{Exif}" ("DateTimeOriginal",
// "DateTimeDigitized", "FocalLength" and "ExposureTime" as numbers,
// "ISOSpeedRatings") with what the file records. Nothing (an empty map)
// when the path is not a readable image.
class ImageAddation
{
public:
    static QVariantMap exif(const QString &path);
};
