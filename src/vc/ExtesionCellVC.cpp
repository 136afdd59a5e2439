/*
 * Joins a background and a label into one clickable chip. A click flips m_selected and passes it
 * to the background and the label colour before the delegate is told, so the delegate sees the
 * finished state. Both children follow the chip's size through resizeEvent.
 */
#include "vc/ExtesionCellVC.h"

#include <QLabel>
#include <QMouseEvent>

#include "public/ui/TextFieldAddation.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/ExtensionSettingVC.h"
#include "vc/ExtensionView.h"

ExtesionCellVC::ExtesionCellVC(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_background = new ExtensionView(this);
    m_text = new QLabel(this);
    // Both children let the mouse through, so that the release reaches the chip's own handler.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(30, chipHeight);
}

void ExtesionCellVC::setData(const QString &str)
{
    m_str = str;
    showText();
    // The label must hold the new text by now, since its width is measured: 24 wide gives a chip
    // of 54.
    resize(TextFieldAddation::getTextWidth(m_text) + 30, chipHeight);
}

void ExtesionCellVC::showText()
{
    SettingsStyle::setText(m_text, m_str, 11, m_selected ? QColor(255, 255, 255) : QColor(0, 0, 0), Qt::AlignHCenter);
}

void ExtesionCellVC::onSelected()
{
    m_selected = !m_selected;
    m_background->setSelected(m_selected);
    showText();
    if (m_delegate)
        m_delegate->selectCell(this);
}

void ExtesionCellVC::resetCell()
{
    m_selected = false;
    m_background->setSelected(false);
    showText();
}

void ExtesionCellVC::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onSelected();
}

void ExtesionCellVC::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    m_text->setGeometry(rect());
}
