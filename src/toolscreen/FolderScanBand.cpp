/*
 * Builds two overlapping groups inside the band, one with SCAN and its halo and one with the
 * progress bar and STOP, and passes the button clicks on as signals. Nothing is positioned in the
 * constructor, so layoutParts() has to run once the band has a size and again whenever that
 * changes. Switching between the groups is left to the owner, through the accessors.
 */
#include "toolscreen/FolderScanBand.h"

#include "public/ui/ImageButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenStyle.h"

FolderScanBand::FolderScanBand(QWidget *band)
    : QObject(band)
    , m_band(band)
{
    m_scanView = new QWidget(band);
    m_scanView->setObjectName(QStringLiteral("scanView"));
    m_scanButton = ToolPageParts::titledButton(m_scanView, ToolScreenStyle::localized("SCAN"), true);
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    connect(m_scanButton, &QAbstractButton::clicked, this, &FolderScanBand::scanClicked);
    m_scanImageView = new QWidget(m_scanView);
    m_scanImageView->setObjectName(QStringLiteral("scanImageView"));
    // The halo is created after the button and so starts out above it; letting the mouse through
    // keeps SCAN clickable, whatever the stacking.
    m_scanImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_scanImageView->setStyleSheet(QStringLiteral("background: rgba(74, 220, 191, 60); border-radius: 18px;"));

    m_progressParentView = new QWidget(band);
    m_progressParentView->setObjectName(QStringLiteral("scanProgressParentView"));
    m_progressView = new ProgereeParentView(m_progressParentView);
    m_stopButton = ToolPageParts::titledButton(m_progressParentView, ToolScreenStyle::localized("STOP"));
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &FolderScanBand::stopClicked);
    // Both groups cover the same area, so only SCAN's is shown at the start.
    m_progressParentView->hide();
}

void FolderScanBand::layoutParts()
{
    const QRect area = m_band->rect();
    m_scanView->setGeometry(area);
    m_scanButton->move((area.width() - m_scanButton->width()) / 2, (area.height() - m_scanButton->height()) / 2);
    // The pulse is a halo behind the button: over it, it would pale the title.
    m_scanImageView->setGeometry(m_scanButton->geometry().adjusted(-3, -3, 3, 3));
    m_scanImageView->stackUnder(m_scanButton);
    m_progressParentView->setGeometry(area);
    const int stopWidth = m_stopButton->width();
    // In a band 400 wide with an 80-wide STOP, the bar runs from 10 to 290 and STOP starts at 310.
    // qMax keeps the width from going negative in a narrow band.
    m_progressView->setGeometry(10, (area.height() - 6) / 2, qMax(0, area.width() - stopWidth - 40), 6);
    m_stopButton->move(area.width() - stopWidth - 10, (area.height() - m_stopButton->height()) / 2);
}

void FolderScanBand::setHasEntries(bool hasEntries)
{
    OpacityEffect::setOpacity(m_scanView, hasEntries ? 1.0 : 0.5);
    m_scanButton->setEnabled(hasEntries);
    m_scanImageView->setVisible(hasEntries);
}

// Values outside 0 to 1 are clamped, so the caller need not limit its alpha.
void FolderScanBand::setPulse(qreal alpha)
{
    OpacityEffect::setOpacity(m_scanImageView, qBound(0.0, alpha, 1.0));
}
