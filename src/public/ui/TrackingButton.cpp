/*
 * Switches a button's image and title style between selected, unselected, hovered and disabled.
 * setSelected() applies the full look from the stored images and title; the hover handlers change
 * just the image, and leave a selected button alone. The setters for title, images and colour only
 * store, so call setSelected() after them.
 */
#include "public/ui/TrackingButton.h"

#include <QEvent>
#include <QPalette>

#include "public/ui/ButtonAddation.h"

TrackingButton::TrackingButton(QWidget *parent)
    : ImageButton(parent)
{
    m_hover.install();
}

void TrackingButton::setSelected(bool selected)
{
    m_selected = selected;
    if (selected) {
        setImage(m_selectImage);
        ButtonAddation::setShadowsTitle(this, m_titleStr);
    } else {
        ButtonAddation::setShadowsTitleWithCentre(this, m_titleStr);
        // Set after the title style so that this colour is the one that stays.
        if (m_unselectedTitleColor.isValid()) {
            QPalette colours = palette();
            colours.setColor(QPalette::ButtonText, m_unselectedTitleColor);
            setPalette(colours);
        }
        setImage(QPixmap());
    }
    // Runs last because the disabled style must replace either style chosen above.
    if (!isEnabled())
        ButtonAddation::setShadowsTitleWithDisable(this, m_titleStr);
}

void TrackingButton::enterEvent(QEnterEvent *event)
{
    ImageButton::enterEvent(event);
    if (m_hover.enter() && !m_selected)
        setImage(m_enterImage);
}

void TrackingButton::leaveEvent(QEvent *event)
{
    ImageButton::leaveEvent(event);
    if (m_hover.leave() && !m_selected)
        setImage(QPixmap());
}

void TrackingButton::changeEvent(QEvent *event)
{
    // Qt sends EnabledChange after the state has changed, so isEnabled() below gives the new
    // state.
    ImageButton::changeEvent(event);
    // Disabling restyles the title; enabling leaves it until the next setSelected.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        ButtonAddation::setShadowsTitleWithDisable(this, m_titleStr);
}
