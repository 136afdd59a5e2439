/*
 * Maps slider positions to sizes through five straight pieces that meet at their ends. The inverse
 * is cut at the matching sizes, so a piece changed in one direction must change in the other.
 */
#include "shell/DuplicateSizeSetting.h"

#include <algorithm>

const QString DuplicateSizeSetting::manualKey = QStringLiteral("DuplicateSizeManual");
const QString DuplicateSizeSetting::sizeKey = QStringLiteral("DuplicateSize");

float DuplicateSizeSetting::vForSlide(float s)
{
    if (s <= 2.0f)
        return 50.0f * s;
    if (s <= 3.0f)
        return 100.0f + 400.0f * (s - 2.0f);
    if (s <= 4.0f)
        return 500.0f + 500.0f * (s - 3.0f);
    if (s <= 5.0f)
        return 1000.0f + 24000.0f * (s - 4.0f);
    // Position 5 gives 25000 here too, and 12 gives largestSize.
    return 25000.0f * (s - 4.0f);
}

float DuplicateSizeSetting::sForValue(float v)
{
    if (v <= 100.0f)
        return v / 50.0f;
    if (v <= 500.0f)
        return 2.0f + (v - 100.0f) / 400.0f;
    if (v <= 1000.0f)
        return 3.0f + (v - 500.0f) / 500.0f;
    if (v <= 25000.0f)
        return 4.0f + (v - 1000.0f) / 24000.0f;
    return 4.0f + v / 25000.0f;
}

QString DuplicateSizeSetting::getSizeString(float kb)
{
    const long whole = long(kb);
    if (kb < 1000.0f)
        return QStringLiteral("%1KB").arg(whole);
    return QStringLiteral("%1MB").arg(whole / 1000);
}

float DuplicateSizeSetting::addStep(float kb)
{
    if (kb >= largestSize)
        return kb;
    // 995 becomes 1000, not 1005, so the megabyte steps start from an even 1000.
    if (kb < 1000.0f)
        return std::min(kb + 10.0f, 1000.0f);
    return kb + 1000.0f;
}

float DuplicateSizeSetting::reduceStep(float kb)
{
    if (kb <= 1000.0f)
        return std::max(kb - 10.0f, 0.0f);
    // 1500 drops to 990, while 1900 and 2000 both land on 1000.
    if (kb < 1900.0f)
        return 990.0f;
    return std::max(kb - 1000.0f, 1000.0f);
}
