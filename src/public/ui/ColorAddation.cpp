/*
 * Builds opaque greys and fixed highlight colours and writes them into the application-wide
 * palette.
 */
#include "public/ui/ColorAddation.h"

#include <QApplication>

#include "public/ui/AppStyle.h"

QColor ColorAddation::colorWithValue(float v)
{
    // Scales 0-255 down to 0-1, so level 64 becomes about 0.251.
    return QColor::fromRgbF(v / 255.0f, v / 255.0f, v / 255.0f, 1.0f);
}

QColor ColorAddation::keyboardFocusIndicatorColor()
{
    return Qt::white;
}

QColor ColorAddation::keyboardFocusEdgeColor()
{
    return colorWithValue(64);
}

QColor ColorAddation::disabledControlTextColor()
{
    return colorWithValue(105);
}

QColor ColorAddation::selectedTextBackgroundColor()
{
    return colorWithValue(120);
}

QColor ColorAddation::selectedTextColor()
{
    return Qt::white;
}

void ColorAddation::installSystemColors(QApplication &app)
{
    // Starts from the current palette, so roles not set below keep their colours.
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, selectedTextBackgroundColor());
        palette.setColor(group, QPalette::HighlightedText, selectedTextColor());
    }
    // The loop above covers Active and Inactive only, so the disabled group is set here.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, selectedTextBackgroundColor());
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, selectedTextColor());
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledControlTextColor());
    // The style goes in before the palette, so the colours set last are the ones that stand.
    AppStyle::install(app);
    QApplication::setPalette(palette);
}

QColor colorWithRGBA(int red, int green, int blue, float alpha)
{
    // Only the three levels are divided by 255; an alpha of 0.5 is already half transparent.
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, alpha);
}
