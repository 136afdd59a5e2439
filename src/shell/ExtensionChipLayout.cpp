/*
 * Derives each chip's place from the one before it, while the caller's contentHeight is carried
 * through the calls and grows in place.
 */
#include "shell/ExtensionChipLayout.h"

ExtensionChipLayout::Placement ExtensionChipLayout::next(
    const std::optional<Placement> &previous, int width, int chipHeight, int &contentHeight)
{
    Placement p;
    p.width = width;
    if (!previous) {
        p.x = firstX;
        p.y = firstBottom - chipHeight;
        return p;
    }
    p.x = previous->x + previous->width + gap;
    // After a chip at x 200 that is 50 wide, the next starts at 260 and fits if at most 50 wide.
    if (p.x + width > rightLimit) {
        p.x = firstX;
        p.y = previous->y + rowStep;
        // With 18 pt chips the rows start at 2, 30, 58 and 86; the fourth ends at 104, so 83 grows
        // to 111.
        if (p.y + chipHeight > contentHeight)
            contentHeight += rowStep;
    } else {
        p.y = previous->y;
    }
    return p;
}

QList<ExtensionChipLayout::Placement> ExtensionChipLayout::layout(
    const QList<int> &widths, int chipHeight, int &contentHeight, const std::optional<Placement> &previous)
{
    QList<Placement> placements;
    std::optional<Placement> last = previous;
    for (int width : widths) {
        last = next(last, width, chipHeight, contentHeight);
        placements.append(*last);
    }
    return placements;
}
