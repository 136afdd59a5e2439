/*
 * Turns shares into pie angles: two shares of 0.5 sweep 358 degrees, giving -124 to -303, then
 * -304 to -483 past the one-degree gap.
 */
#include "public/PieSectors.h"

#include <algorithm>

QList<PieSectors::Sector> PieSectors::compute(const QList<float> &shares)
{
    QList<Sector> sectors;
    const float sweep = shares.size() == 1 ? 360.0f : 360.0f - float(shares.size());
    float start = kStartDegrees;
    for (int i = 0; i < shares.size(); ++i) {
        const float end = start - shares.at(i) * sweep;
        sectors.append({start, end, std::min(i, kColorCount - 1)});
        start = end - 1.0f;
    }
    return sectors;
}
