/*
 * Returns the gauge colours in the order their users index them.
 */
#include "memory/ui/GaugePalette.h"

QList<QColor> GaugePalette::colors()
{
    return {QColor(33, 152, 236), QColor(251, 155, 51), QColor(254, 120, 1), QColor(221, 55, 55), QColor(223, 110, 206)};
}
