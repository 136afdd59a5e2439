/*
 * Fills and lays out a single result line from three children: a name, a share bar and a size.
 * setRow stores the category and writes the texts and the bar, while resizeEvent gives the
 * children their places and shortens the name to the room it gets. Either may come first, so both
 * of them shorten the name.
 */
#include "ScanCode/ui/ScanResultRow.h"

#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "public/CommonFunction.h"
#include "public/ui/KindView.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

ScanResultRow::ScanResultRow(QWidget *parent)
    : QWidget(parent)
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_sizeText(ToolScreenStyle::makeLabel(this))
    , m_shareBar(new KindView(this))
{
    setFixedHeight(rowHeight);
    ViewTag::set(m_sizeText, 100);
    m_shareBar->setColor(ToolScreenStyle::shareColor());
}

void ScanResultRow::setRow(int module, qint64 size, float degree)
{
    m_module = module;
    ToolScreenStyle::label(m_nameText, KypCleanManager::convertModule(module), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), ToolScreenStyle::textColor());
    // Before the first layout the label may have no width to shorten the name to; resizeEvent does
    // it then from m_module.
    if (m_nameText->width() > 0)
        ToolScreenStyle::elide(m_nameText, KypCleanManager::convertModule(module));
    ToolScreenStyle::label(m_sizeText, CommonFunction::getSizeString(size), LabelStyle::KernStringWithRight2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), ToolScreenStyle::textColor());
    m_shareBar->setCurrentProgress(degree);
    m_shareBar->setColor(ToolScreenStyle::shareColor());
}

void ScanResultRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // Every row gives its name the room of the longest scanned category's
    // name, so the bars line up in every language, but no more than half.
    int longest = 0;
    for (int module = 0; module < KypCleanManager::kScannedModules; ++module)
        longest = qMax(longest, m_nameText->fontMetrics().horizontalAdvance(KypCleanManager::convertModule(module)));
    // At 600 wide with a longest name of 180, the name gets 210, the bar starts at 220 and is 274
    // wide. At 400 wide the half limit cuts the name to 200.
    const int nameWidth = qMin(qMax(210, longest + 4), w / 2);
    const int sizeWidth = 90;
    m_nameText->setGeometry(0, 0, nameWidth, height());
    ToolScreenStyle::elide(m_nameText, KypCleanManager::convertModule(m_module));
    m_sizeText->setGeometry(w - sizeWidth, 0, sizeWidth, height());
    const int barX = nameWidth + 10;
    m_shareBar->setGeometry(barX, (height() - 6) / 2, qMax(0, w - sizeWidth - 16 - barX), 6);
}
