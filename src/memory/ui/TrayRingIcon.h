#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

// The status item's icon for a square tray slot (about 22 to 32 pixels):
// a dark disc, a faint ring with the share of memory in use drawn strongly
// on it, and the free share in per cent in the middle, so it reads on light
// and dark panels alike. Highlighted (popover open) the disc turns blue.
class TrayRingIcon
{
public:
    // The icon at `side` pixels square (device pixel ratio 1).
    static QImage paint(int side, float usedFraction, bool highlighted);
    // The icon at the sizes trays ask for, each painted at its own size.
    static QIcon icon(float usedFraction, bool highlighted);
    // The free share shown in the middle: "25" for 0.75 in use.
    static QString freePercentText(float usedFraction);
    // The ring's width at that size.
    static qreal ringStroke(int side);
    // A slot this wide can hold the whole readout; square ones get the ring.
    static bool fitsWideReadout(const QSize &slot);
};
