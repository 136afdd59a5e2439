#pragma once

class ImageButton;
class QWidget;

// The dark strip along the foot of a tool's pages and the pill buttons in it.
class ScreenBar
{
public:
    static constexpr int height = 64;

    // The strip, with a horizontal layout for its controls.
    static QWidget *make(QWidget *parent);
    // A filled (primary) or outlined pill titled with the English key in the
    // interface language. Longer translations widen the pill, `padding` past
    // what the title needs, rather than spill out of it.
    static ImageButton *button(QWidget *parent, const char *title, bool primary, const char *objectName, int padding);
};
