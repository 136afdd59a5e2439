/*
 * Shows one line of scan results: a module's name, a bar for its share and its size. The
 * constructor makes the three children, setRow() fills them and resizeEvent() places them by the
 * row's width.
 */
#include "vc/systemjunk/ScanResultRow.h"

#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "public/CommonFunction.h"
#include "public/ui/KindView.h"
#include "public/ui/ViewTag.h"
#include "vc/systemjunk/JunkScreenStyle.h"

ScanResultRow::ScanResultRow(QWidget *parent)
    : QWidget(parent)
    , m_nameText(JunkScreenStyle::makeLabel(this))
    , m_sizeText(JunkScreenStyle::makeLabel(this))
    , m_shareBar(new KindView(this))
{
    setFixedHeight(rowHeight);
    ViewTag::set(m_sizeText, 100);
    m_shareBar->setColor(JunkScreenStyle::shareColor());
}

void ScanResultRow::setRow(int module, qint64 size, float degree)
{
    m_module = module;
    JunkScreenStyle::label(m_nameText, KypCleanManager::convertModule(module), LabelStyle::KernString2,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), JunkScreenStyle::textColor());
    JunkScreenStyle::label(m_sizeText, CommonFunction::getSizeString(size), LabelStyle::KernStringWithRight2,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), JunkScreenStyle::textColor());
    m_shareBar->setCurrentProgress(degree);
    m_shareBar->setColor(JunkScreenStyle::shareColor());
}

void ScanResultRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // At a width of 500 the name gets 200, the bar runs from 210 to 394 and the size starts at
    // 410. From 525 on the name stays at 210.
    const int nameWidth = qMin(210, w * 2 / 5);
    const int sizeWidth = 90;
    m_nameText->setGeometry(0, 0, nameWidth, height());
    m_sizeText->setGeometry(w - sizeWidth, 0, sizeWidth, height());
    const int barX = nameWidth + 10;
    // In a narrow row the difference turns negative (-56 at a width of 100), so the bar is held at
    // zero width.
    m_shareBar->setGeometry(barX, (height() - 6) / 2, qMax(0, w - sizeWidth - 16 - barX), 6);
}
