#pragma once

#include <QColor>

class QApplication;

// Colours by grey level, and the four system colours the application answers
// itself: focus rings and selected text white, the selected-text background
// grey 120, disabled control text grey 105.
class ColorAddation
{
public:
    // Grey of level v (0-255), alpha 1.
    static QColor colorWithValue(float v);

    static QColor keyboardFocusIndicatorColor();
    // The dark edge inside the white focus ring, so it shows on light fills.
    static QColor keyboardFocusEdgeColor();
    static QColor disabledControlTextColor();
    static QColor selectedTextBackgroundColor();
    static QColor selectedTextColor();

    // Puts the four colours into the application's palette and its focus rings.
    static void installSystemColors(QApplication &app);
};

// Red, green and blue levels 0-255 and an alpha 0-1, used as it is.
QColor colorWithRGBA(int red, int green, int blue, float alpha);
