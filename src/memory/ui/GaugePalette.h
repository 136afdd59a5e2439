#pragma once

#include <QColor>
#include <QList>

// The five colours of the memory gauges and the memory screen's legend:
// blue (free; wired), orange (used; active), dark orange (inactive),
// red (compressed), pink (not drawn).
class GaugePalette
{
public:
    static QList<QColor> colors();
};
