#pragma once

#include <QString>
#include <functional>

// Writes the preview a camera embedded in a raw file, with LibRaw.
class RowFunction
{
public:
    using Writer = std::function<bool(const QString &rawPath, const QString &outPath)>;

    // The installed writer (tests count calls), else LibRaw: a fresh object
    // each time, open_file with a 250 MiB buffer limit, unpack_thumb (JPEG
    // and RGB previews only), dcraw_thumb_writer. True only when all three
    // succeed.
    static bool saveRow(const QString &path, const QString &outPath);
    // The LibRaw write itself.
    static bool saveRowWithLibRaw(const QString &path, const QString &outPath);
    // An empty writer puts LibRaw back.
    static void setWriter(Writer writer);
};
