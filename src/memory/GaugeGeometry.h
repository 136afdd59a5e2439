#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>

#include "memory/MemoryData.h"
#include "public/PieSectors.h"

// The geometry of the memory gauges, apart from their widgets, so it can be
// checked without a screen. Coordinates are the views' own, in points.
class GaugeGeometry
{
public:
    // Pie: two slices around the centre, clockwise from -124 degrees, one
    // degree apart, 358 degrees between them.
    static constexpr qreal kPieRadius = 126.0;
    static QList<PieSectors::Sector> pieSlices(float free, float used);

    // One 0.01 s tick of the pie's animation from `old` toward `target`:
    // each value moves 0.001 toward its target and stops on it. False when
    // both already were on target (nothing moved: the animation is over).
    static constexpr float kPieStep = 0.001f;
    static bool pieAnimationStep(float drawData[2], const QList<float> &target, const QList<float> &old);

    // Memory bar: wired, active, inactive and compressed segments, 5 points
    // apart, widths cut to whole points, wired at least 5 points wide.
    // Empty when the four counts add up to 0.
    static QList<QRectF> memoryBarSegments(const MemoryData &data, qreal width, qreal height);

    // Ring: the wedge in use starts at 180 degrees and runs counter-clockwise.
    static constexpr qreal kRingStartDegrees = 180.0;
    static constexpr qreal kRingWidth = 3.0;
    static qreal ringSweepDegrees(float degree) { return degree * 360.0; }

    // Bar graph: one vertical line a value, oldest first from x = 2, in
    // coordinates that grow upwards from the bottom (y = 0). A value of 0 is
    // one point high; one at or above `max` reaches `hight`.
    static QList<QLineF> dataViewLines(const QList<double> &values, float max, float hight, float delta, bool retina);

    // Progress strip: 0, 10, ..., 190, then 0 again.
    static long nextStripOffset(long x) { return x >= 190 ? 0 : x + 10; }
    static constexpr int kStripPatternWidth = 200;

    // A "Retina" screen has a device pixel ratio above 1.9.
    static bool isRetina(qreal devicePixelRatio) { return devicePixelRatio > 1.9; }
};
