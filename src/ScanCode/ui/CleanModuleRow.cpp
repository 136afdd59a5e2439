/*
 * Shows one category in the clean table; setModule() sets icon, name and spinner together, so a
 * row can be given another category or state later, and resizeEvent() places the parts.
 */
#include "ScanCode/ui/CleanModuleRow.h"

#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageView.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

CleanModuleRow::CleanModuleRow(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ImageView(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_spinner(new ImageAnimiView(this))
{
    setFixedHeight(rowHeight);
    ViewTag::set(m_spinner, 100);
}

void CleanModuleRow::setModule(int module, bool cleaning)
{
    m_module = module;
    m_icon->setImageNamed(KypCleanManager::convertImageModule(module));
    ToolScreenStyle::label(m_nameText, KypCleanManager::convertModule(module), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), ToolScreenStyle::textColor());
    if (cleaning)
        m_spinner->startAnimi();
    else
        m_spinner->stopAnimi();
    m_spinner->setVisible(cleaning);
}

void CleanModuleRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_icon->setGeometry(0, (height() - 20) / 2, 20, 20);
    // The 60 taken off are 30 on the icon's side and 30 on the spinner's: 300 wide, the name runs
    // from 30 to 270 and the spinner starts at 280.
    m_nameText->setGeometry(30, 0, qMax(0, width() - 60), height());
    m_spinner->setGeometry(width() - 20, (height() - 20) / 2, 20, 20);
}
