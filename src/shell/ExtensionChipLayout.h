#pragma once

#include <QList>
#include <optional>

// Where the extension chips of an ignore list go: left to right in rows 28 pt
// apart, 10 pt between chips, a row ending before x 310, the first row 20 pt
// below the top edge (measured to the chip's bottom). The content area starts
// 83 pt high and grows by one row at a time, keeping every chip at its
// distance from the top. Coordinates are the content area's, y downwards.
class ExtensionChipLayout
{
public:
    static constexpr int baseHeight = 83;
    static constexpr int firstX = 10;
    static constexpr int gap = 10;
    static constexpr int rowStep = 28;
    static constexpr int rightLimit = 310;
    static constexpr int firstBottom = 20;

    struct Placement
    {
        int x = 0;
        int y = 0; // top edge
        int width = 0;
        bool operator==(const Placement &) const = default;
    };

    // The chip after `previous` (none: the first), growing contentHeight when
    // it starts a row below the content.
    static Placement next(const std::optional<Placement> &previous, int width, int chipHeight, int &contentHeight);
    // Every chip in order after `previous`.
    static QList<Placement> layout(
        const QList<int> &widths, int chipHeight, int &contentHeight, const std::optional<Placement> &previous = std::nullopt);
};
