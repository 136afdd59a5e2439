/*
 * Builds and lays out one list row, and sends its button clicks to the panel with the row's
 * number. The panel reuses rows: setEntry() points a cell at another entry, and setMode() switches
 * it between editing and scanning. Both the path text and its elision depend on the width, so
 * layoutParts() runs after a new entry as well as after a resize. The reveal button and the
 * spinner take the same place, and the two modes keep them apart.
 */
#include "public/ui/SelectFilleCell.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/SelectFilleViewController.h"
#include "public/ui/ViewTag.h"

SelectFilleCell::SelectFilleCell(SelectFilleViewController *panel, QWidget *parent)
    : CustomTableCellView(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("cell"));
    setDelegate(panel);

    m_icon = new ImageView(this);
    ViewTag::set(m_icon, IconTag);

    m_firstMark = new ImageView(this);
    m_firstMark->setImageNamed(QStringLiteral("fileselect-first"));
    ViewTag::set(m_firstMark, FirstMarkTag);

    m_pathText = new QLabel(this);
    m_pathText->setObjectName(QStringLiteral("pathText"));
    // Left to guess, QLabel would render a folder name that looks like markup as rich text.
    m_pathText->setTextFormat(Qt::PlainText);
    QPalette palette = m_pathText->palette();
    palette.setColor(QPalette::WindowText, QColor(60, 60, 68));
    m_pathText->setPalette(palette);

    m_removeButton = new ImageButton(this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setImage(NamedImage::pixmap(QStringLiteral("set－cookie－del－nomal")));
    m_removeButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("set－cookie－del－click")));
    ViewTag::set(m_removeButton, RemoveTag);
    // m_row is read at the click, not when connecting, so a cell that was given another entry
    // reports its present row.
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { m_panel->onClean(m_row); });

    m_revealButton = new ImageButton(this);
    m_revealButton->setObjectName(QStringLiteral("revealButton"));
    m_revealButton->setImage(NamedImage::pixmap(QStringLiteral("fileselect-reveal")));
    m_revealButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("fileselect-reveal-click")));
    m_revealButton->setToolTip(LanguageSetting::localizedString(QStringLiteral("Show in Finder")));
    m_revealButton->hide();
    ViewTag::set(m_revealButton, RevealTag);
    connect(m_revealButton, &QAbstractButton::clicked, this, [this] { m_panel->onFinder(m_row); });

    m_spinner = new ImageAnimiView(this);
    ViewTag::set(m_spinner, SpinnerTag);
    m_scanningMark = new ImageView(this);
    m_scanningMark->setImageNamed(QStringLiteral("fileselect-scanning"));
    ViewTag::set(m_scanningMark, ScanningMarkTag);
    setMode(0);
}

void SelectFilleCell::setEntry(int row, const QString &path)
{
    m_row = row;
    m_path = path;
    m_icon->setImage(CommonFunctionUi::imageForPath(path).pixmap(QSize(24, 24), devicePixelRatio()));
    m_firstMark->setVisible(row == 0);
    // A chosen folder that is not there (a home without a Desktop) keeps its
    // row, says so, and is dimmed.
    m_missing = !QFileInfo::exists(path);
    const QString shown = CommonFunction::switchStandboxPath(path);
    m_pathText->setToolTip(
        m_missing ? shown + QLatin1Char('\n') + LanguageSetting::localizedString(QStringLiteral("This folder does not exist.")) : shown);
    QPalette palette = m_pathText->palette();
    palette.setColor(QPalette::WindowText, m_missing ? QColor(150, 72, 72) : QColor(60, 60, 68));
    m_pathText->setPalette(palette);
    // A new path does not resize the cell, so no resize event would elide it; the text is set
    // here.
    layoutParts();
}

void SelectFilleCell::setMode(int mode)
{
    // Only 1 means scanning; any other value is treated as editing. The panel passes its own mode
    // here each time it rebuilds the rows.
    const bool scanning = mode == 1;
    if (scanning)
        myRemoveTrackingArea();
    else
        myAddTrackingArea();
    m_removeButton->setEnabled(!scanning);
    m_scanningMark->setVisible(scanning);
    m_spinner->setVisible(scanning);
    if (scanning) {
        // The spinner is drawn where this button sits, so a button left from hovering has to go
        // when a scan starts.
        m_revealButton->hide();
        m_spinner->startAnimi();
    } else {
        m_spinner->stopAnimi();
    }
}

void SelectFilleCell::setRevealShown(bool shown)
{
    m_revealButton->setVisible(shown);
}

void SelectFilleCell::resizeEvent(QResizeEvent *event)
{
    CustomTableCellView::resizeEvent(event);
    layoutParts();
}

void SelectFilleCell::layoutParts()
{
    const int h = height();
    m_firstMark->setGeometry(4, (h - 8) / 2, 8, 8);
    m_icon->setGeometry(16, (h - 24) / 2, 24, 24);
    m_scanningMark->setGeometry(30, h / 2 + 2, 12, 12);
    // The right-hand parts are placed back from this edge. In a cell 560 wide it is 548: remove
    // spans 528 to 548, reveal 500 to 520 and the spinner 498 to 522.
    const int right = width() - 12;
    m_removeButton->setGeometry(right - 20, (h - 20) / 2, 20, 20);
    m_spinner->setGeometry(right - 50, (h - 24) / 2, 24, 24);
    m_revealButton->setGeometry(right - 48, (h - 20) / 2, 20, 20);
    // The text starts at 50 and ends 56 before the right edge, which leaves 8 to the reveal
    // button. At width 560 that is 548 - 56 - 50 = 442, ending at 492.
    const int textWidth = right - 56 - 50;
    m_pathText->setGeometry(50, 0, textWidth, h);
    const QString path = CommonFunction::switchStandboxPath(m_path);
    const QString mark = m_missing ? LanguageSetting::localizedString(QStringLiteral("(missing)")) : QString();
    if (mark.isEmpty()) {
        m_pathText->setText(m_pathText->fontMetrics().elidedText(path, Qt::ElideMiddle, textWidth));
    } else {
        // The mark always shows; the path gives way.
        const int markWidth = m_pathText->fontMetrics().horizontalAdvance(QLatin1Char(' ') + mark);
        // With 442 to fill and a mark 60 wide including its space, the path is elided to 382. The
        // lower bound of 0 covers a cell narrower than the mark.
        m_pathText->setText(
            m_pathText->fontMetrics().elidedText(path, Qt::ElideMiddle, qMax(0, textWidth - markWidth)) + QLatin1Char(' ') + mark);
    }
}

void SelectFilleCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background picture is stretched to the whole cell, whatever its own size.
    painter.drawPixmap(rect(), NamedImage::pixmap(QStringLiteral("list-right")));
}
