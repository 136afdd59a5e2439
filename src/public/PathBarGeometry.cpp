/*
 * Works out the path bar's positions from strings and measured widths alone, with no state kept
 * between calls. The index functions share one order of components, so an index from componentAt()
 * also fits prefix() and highlightRange(). Pointer moves go through countedMove() first, and the
 * distance it gives drives scrolledX().
 */
#include "public/PathBarGeometry.h"

#include <cmath>

QStringList PathBarGeometry::components(const QString &path)
{
    QStringList result;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        result.append(QLatin1Char('/') + part);
    return result;
}

std::pair<int, int> PathBarGeometry::highlightRange(const QStringList &components, int k)
{
    if (k < 0 || k >= components.size())
        return {0, 0};
    int start = 0;
    for (int i = 0; i < k; ++i)
        start += int(components.at(i).size());
    // Steps over the slash: in /Users, /x, /Library, k = 2 gives start 6 + 2 + 1 = 9 and length 7.
    return {start + 1, int(components.at(k).size()) - 1};
}

QString PathBarGeometry::prefix(const QStringList &components, int k)
{
    // The -1 of componentAt() gives an empty text.
    return components.mid(0, k + 1).join(QString());
}

QList<int> PathBarGeometry::offsets(const QList<int> &widths)
{
    QList<int> result;
    int x = 0;
    for (int w : widths) {
        result.append(x);
        x += w;
    }
    return result;
}

int PathBarGeometry::componentAt(const QList<int> &widths, double x)
{
    double left = 0;
    for (int i = 0; i < widths.size(); ++i) {
        if (x >= left && x < left + widths.at(i))
            return i;
        left += widths.at(i);
    }
    return -1;
}

double PathBarGeometry::initialX(double barWidth, double contentWidth)
{
    return (std::trunc(barWidth) - contentWidth) / 2;
}

std::optional<double> PathBarGeometry::countedMove(double lastX, double x)
{
    const auto dx = float(x - lastX);
    if (dx >= -moveThreshold && dx <= moveThreshold)
        return std::nullopt;
    return dx;
}

double PathBarGeometry::scrolledX(double x, double contentWidth, double barWidth, double dx)
{
    if (barWidth > contentWidth)
        return x;
    if (dx > 0) {
        // Moves left until the right edges meet: bar 100, content 300, x -195 and dx 10 give -207,
        // which is set back to -200.
        if (barWidth <= std::trunc(x + contentWidth))
            x -= scrollFactor * dx;
        if (barWidth > x + contentWidth)
            x = barWidth - contentWidth;
    } else if (x < 0) {
        x -= scrollFactor * dx;
        if (x >= 0)
            x = 0;
    }
    return x;
}

PathBarGeometry::FadeMode PathBarGeometry::fadeMode(double offset, double textWidth, double barWidth)
{
    if (barWidth >= textWidth)
        return FadeNone;
    if (offset == 0)
        return FadeRight;
    // Text 300 in a bar of 100: offset 150 still hides text on the right, offset 200 does not.
    return barWidth >= textWidth - offset ? FadeLeft : FadeBoth;
}

PathBarGeometry::FadeMask PathBarGeometry::fadeMask(FadeMode mode, double offset, double showWidth)
{
    FadeMask mask;
    const double d = offset;
    const double s = showWidth;
    switch (mode) {
    case FadeBoth:
        mask.left = Span{d, fadeWidth};
        // The spans join without a gap: offset 50 and width 200 give 50 to 80, 80 to 220 and 220
        // to 250.
        mask.middle = Span{d + fadeWidth, s - 2 * fadeWidth};
        mask.right = Span{d + s - fadeWidth, fadeWidth};
        break;
    case FadeRight:
        mask.middle = Span{d, s - fadeWidth};
        mask.right = Span{d + s - fadeWidth, fadeWidth};
        break;
    case FadeLeft:
        mask.left = Span{d, fadeWidth};
        mask.middle = Span{d + fadeWidth, s - fadeWidth};
        break;
    case FadeNone:
        mask.middle = Span{d, s};
        break;
    }
    return mask;
}
