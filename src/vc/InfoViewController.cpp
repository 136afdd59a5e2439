/*
 * Shows a line of white text in a dark, frameless tool-tip window. The colours come from the
 * palette, and the window fits itself to each new text.
 */
#include "vc/InfoViewController.h"

#include <QLabel>
#include <QVBoxLayout>

#include "public/ui/FontMapping.h"

InfoViewController::InfoViewController(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("infoViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 13));
    layout->addWidget(m_infoLabel);
}

void InfoViewController::setInfoLabelString(const QString &text)
{
    m_infoLabel->setText(text);
    // Resizes at once, because showInfoPopover places the window by its size() soon after setting
    // the text.
    adjustSize();
}
