#pragma once

// One face centre in detector coordinates (origin at the bottom left).
class CusPoint
{
public:
    CusPoint() = default;
    CusPoint(double x, double y)
        : x(x)
        , y(y)
    { }

    // Larger x first: -1 when this goes before other, 1 after, 0 equal x.
    int compareWithSort(const CusPoint &other) const;

    double x = 0.0;
    double y = 0.0;
};
