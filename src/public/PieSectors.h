#pragma once

#include <QList>

// The sectors of the report pie chart: shares of 360 degrees (less one degree
// of gap per sector when there are two or more), clockwise from -124 degrees.
class PieSectors
{
public:
    struct Sector
    {
        float startDegrees; // counter-clockwise from three o'clock
        float endDegrees; // below the start: the sector runs clockwise
        int colorIndex; // 0-4; the sixth and later reuse the fifth
    };

    static QList<Sector> compute(const QList<float> &shares);
    static constexpr float kStartDegrees = -124.0f;
    static constexpr int kColorCount = 5;
};
