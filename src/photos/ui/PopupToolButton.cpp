/*
 * Widens a text-only button by twice the style's menu-indicator width, in the hint and the minimum
 * alike, so a layout does not squeeze the arrow's room away.
 */
#include "photos/ui/PopupToolButton.h"

#include <QStyle>

PopupToolButton::PopupToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

int PopupToolButton::arrowRoom() const
{
    return 2 * style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
}

QSize PopupToolButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(arrowRoom(), 0);
}

QSize PopupToolButton::minimumSizeHint() const
{
    return sizeHint();
}
