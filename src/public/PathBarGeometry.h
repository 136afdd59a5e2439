#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The arithmetic of the path bar, kept apart from its widgets: components and
// their highlight ranges, the sideways scrolling, the fade mode and the fade
// mask. Widths come in already measured.
class PathBarGeometry
{
public:
    // Which edges of the visible window fade out.
    enum FadeMode { FadeBoth = 0, FadeRight = 1, FadeLeft = 2, FadeNone = 3 };

    struct Span
    {
        double x = 0;
        double width = 0;
        bool operator==(const Span &) const = default;
    };

    // Painted into the fade mask: a fading left edge, a solid middle and a
    // fading right edge; an absent edge does not fade.
    struct FadeMask
    {
        std::optional<Span> left;
        Span middle;
        std::optional<Span> right;
    };

    static constexpr double fadeWidth = 30;
    static constexpr double moveThreshold = 5;
    static constexpr double scrollFactor = 1.2;

    // "/" plus each component after the root: /Users/x/Library gives
    // /Users, /x and /Library.
    static QStringList components(const QString &path);
    // Characters of component k's name (without its "/") in the whole path.
    static std::pair<int, int> highlightRange(const QStringList &components, int k);
    // The path up to and including component k.
    static QString prefix(const QStringList &components, int k);
    // Left edge of each component, the widths being whole points.
    static QList<int> offsets(const QList<int> &widths);
    // Index of the component whose [offset, offset + width) holds x, or -1.
    static int componentAt(const QList<int> &widths, double x);

    // Where the breadcrumb sits at first: a short path centred, a long one
    // showing its middle.
    static double initialX(double barWidth, double contentWidth);
    // A pointer move counts only beyond the threshold; gives the distance.
    static std::optional<double> countedMove(double lastX, double x);
    // New position of the breadcrumb after a counted move of dx.
    static double scrolledX(double x, double contentWidth, double barWidth, double dx);

    static FadeMode fadeMode(double offset, double textWidth, double barWidth);
    static FadeMask fadeMask(FadeMode mode, double offset, double showWidth);
};
