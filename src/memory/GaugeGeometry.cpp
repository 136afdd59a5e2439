/*
 * Pure calculations that turn memory figures and value series into slices, rectangles and lines to
 * paint. Nothing is stored here: the pie animation's position lives in the caller's array, which a
 * step updates in place.
 */
#include "memory/GaugeGeometry.h"

#include <algorithm>
#include <cmath>

QList<PieSectors::Sector> GaugeGeometry::pieSlices(float free, float used)
{
    return PieSectors::compute({free, used});
}

bool GaugeGeometry::pieAnimationStep(float drawData[2], const QList<float> &target, const QList<float> &old)
{
    if (target.size() < 2)
        return false;
    if (drawData[0] == target[0] && drawData[1] == target[1])
        return false;
    bool rose = false;
    bool fell = false;
    for (int i = 0; i < 2; ++i) {
        const float goal = target[i];
        const float from = i < old.size() ? old[i] : drawData[i];
        if (drawData[i] == goal)
            continue;
        // At most one value rises and one falls in a tick; if both must rise, the second waits for
        // the first. From 0.5 and 0.5 toward 0.6 and 0.4, the first tick gives 0.501 and 0.499.
        // Clamping to the goal makes the exact comparisons above succeed in the end.
        if (goal > from && !rose) {
            drawData[i] = std::min(goal, drawData[i] + kPieStep);
            rose = true;
        } else if (goal < from && !fell) {
            drawData[i] = std::max(goal, drawData[i] - kPieStep);
            fell = true;
        } else if (goal == from) {
            // No direction to animate in: settle so the animation can end.
            drawData[i] = goal;
        }
    }
    return true;
}

QList<QRectF> GaugeGeometry::memoryBarSegments(const MemoryData &data, qreal width, qreal height)
{
    const double total = data.compressed() + data.active() + data.inactive() + data.wired();
    if (total <= 0)
        return {};
    const int room = int(width) - 15; // three gaps of 5
    auto share = [&](double count) { return int(count / total * room); };
    // For width 215 the room is 200: counts of 1, 49, 25 and 25 give widths 2, 98, 50 and 50.
    // Wired then grows to 5 and active shrinks to 95, so the bar still ends at 215.
    int w1 = share(data.wired());
    int w2 = share(data.active());
    const int w3 = share(data.inactive());
    const int w4 = share(data.compressed());
    if (w1 < 5) {
        // A segment narrower than a gap cannot be seen; active gives way.
        w2 = std::max(0, w2 - (5 - w1));
        w1 = 5;
    }
    const qreal h = std::floor(height);
    const int x2 = w1 + 5;
    const int x3 = x2 + w2 + 5;
    const int x4 = x3 + w3 + 5;
    return {QRectF(0, 0, w1, h), QRectF(x2, 0, w2, h), QRectF(x3, 0, w3, h), QRectF(x4, 0, w4, h)};
}

QList<QLineF> GaugeGeometry::dataViewLines(const QList<double> &values, float max, float hight, float delta, bool retina)
{
    QList<QLineF> lines;
    int x = 2;
    for (double value : values) {
        float ratio = 0;
        if (max > 0)
            ratio = std::min(1.0f, float(value / max));
        else if (value > 0)
            ratio = 1;
        // With hight 50 and delta 2, a value at half of max reaches 2 + 48 * 0.5 = 26.
        const float top = ratio == 0 ? 1.0f : delta + (hight - delta) * ratio;
        lines.append(QLineF(x, 0, x, top));
        x += retina ? 3 : 4;
    }
    return lines;
}
