#pragma once

#include <QString>

// The minimum size of the files the duplicate finder searches, as the general
// settings page shows and stores it (in KB): the slider's uneven scale, the
// steps of its plus and minus buttons and the size text.
class DuplicateSizeSetting
{
public:
    static const QString manualKey; // "DuplicateSizeManual": the size is set by hand
    static const QString sizeKey; // "DuplicateSize": float, KB
    static constexpr float defaultSize = 100.0f;
    static constexpr float largestSize = 200000.0f;

    // Slider position to size and back: 50 KB a step up to 100 KB, then
    // 500 KB, 1 MB and 25 MB at positions 3, 4 and 5.
    static float vForSlide(float s);
    static float sForValue(float v);
    // "999KB" below 1000 KB, else whole megabytes: "2MB".
    static QString getSizeString(float kb);
    // The size after the plus or minus button.
    static float addStep(float kb);
    static float reduceStep(float kb);
};
