/*
 * Shows a tab-like item made of three child widgets. setString() must come first, since it creates
 * them and stores the images; setSelected() and the hover handlers then swap the background image
 * and label style.
 */
#include "public/ui/TrackingView.h"

#include <QLabel>

#include "public/ui/ImageView.h"
#include "public/ui/TextFieldAddation.h"

TrackingView::TrackingView(QWidget *parent)
    : QWidget(parent)
{
    m_hover.install();
}

void TrackingView::setString(const QString &label, const QPixmap &enterImage, const QPixmap &selectImage, const QPixmap &icon)
{
    // The three children are created together and once, so this one pointer stands for all of
    // them; later calls only refresh their content. The label is made after the background it
    // overlaps, and so lies above it.
    if (!m_bkImage) {
        m_bkImage = new ImageView(this);
        m_bkImage->setGeometry(0, 3, 125, 25);
        m_iconImage = new ImageView(this);
        m_iconImage->setGeometry(43, 30, 35, 35);
        m_labelText = new QLabel(this);
        m_labelText->setGeometry(0, 0, 125, 24);
        m_labelText->setAttribute(Qt::WA_TranslucentBackground);
        m_labelText->setAlignment(Qt::AlignVCenter);
    }
    m_titleStr = label;
    m_selectImage = selectImage;
    m_enterImage = enterImage;
    // This is the unselected style whatever m_selected holds; setSelected() brings the selected
    // look.
    TextFieldAddation::setShadowsTitleCentre8(m_labelText, m_titleStr);
    m_iconImage->setImage(icon);
}

void TrackingView::setSelected(bool selected)
{
    m_selected = selected;
    if (!m_bkImage)
        return;
    if (selected) {
        m_bkImage->setImage(m_selectImage);
        TextFieldAddation::setShadowsTitleCentre7(m_labelText, m_titleStr);
    } else {
        TextFieldAddation::setShadowsTitleCentre8(m_labelText, m_titleStr);
        m_bkImage->setImage(QPixmap());
    }
}

void TrackingView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_hover.enter() && !m_selected && m_bkImage)
        m_bkImage->setImage(m_enterImage);
}

void TrackingView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hover.leave() && !m_selected && m_bkImage)
        m_bkImage->setImage(QPixmap());
}
