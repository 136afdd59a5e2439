/*
 * Runs the two-category results page on top of the shared engine, holding no entries of its own. A
 * category row or button changes checks through AliasHelper; the rows, the shown pane and the two
 * bottom buttons are then re-read from it, so they agree with the lists. Panes are made on first
 * use and kept, and m_currentIndex picks the one on show. Each path that can change checks or
 * entries ends in setCheckButton, which also informs the delegate.
 */
#include "alias-shredder/ui/AliasDetailViewController.h"

#include <QPainter>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasDetailDelegate.h"
#include "alias-shredder/ui/AliasDetailFileViewController.h"
#include "alias-shredder/ui/AliasModuleCell.h"
#include "public/SoundPlayer.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

ImageButton *allButton(QWidget *parent, const char *title)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    StyleTable::apply(button, ToolScreenStyle::localized(title),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12)));
    return button;
}

} // namespace

// Cells are appended in category order, so a cell's place in m_cells is also its category and its
// position in the left column.
AliasDetailViewController::AliasDetailViewController(QWidget *parent)
    : QWidget(parent)
    , m_fileInfo(new QWidget(this))
    , m_allCheckButton(allButton(this, "Select All"))
    , m_allDecheckButton(allButton(this, "Deselect All"))
{
    setObjectName(QStringLiteral("AliasDetailViewController"));
    m_allCheckButton->setObjectName(QStringLiteral("allCheckButton"));
    m_allDecheckButton->setObjectName(QStringLiteral("allDecheckButton"));
    for (int category = 0; category < 2; ++category) {
        auto *cell = new AliasModuleCell(category, this);
        // Clicking the selected row again makes no sound but still goes through selectCategory, so
        // its pane is refilled.
        connect(cell, &AliasModuleCell::clicked, this, [this](int row) {
            if (row != m_currentIndex)
                SoundPlayer::player().playListSelectSound();
            selectCategory(row);
        });
        connect(cell->checkBox(), &QAbstractButton::clicked, this, [this, category] { onCheck(category); });
        m_cells.append(cell);
    }
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &AliasDetailViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &AliasDetailViewController::onAllDecheck);
}

// Makes the pane on first request as a child of m_fileInfo, which therefore deletes it, and
// returns the same one afterwards. It starts hidden; selectCategory sizes and shows it.
AliasDetailFileViewController *AliasDetailViewController::getVC(int category)
{
    if (AliasDetailFileViewController *pane = m_panes.value(category))
        return pane;
    auto *pane = new AliasDetailFileViewController(category, m_fileInfo);
    pane->setDelegate(this);
    pane->hide();
    m_panes.insert(category, pane);
    return pane;
}

void AliasDetailViewController::reload()
{
    m_currentIndex = 0;
    // With m_currentIndex already back at 0, selectCategory takes pane 0 as the previous one and
    // would leave a visible pane 1 alone, so all panes are hidden first.
    for (AliasDetailFileViewController *pane : std::as_const(m_panes))
        pane->hide();
    selectCategory(0);
    // The list stays hidden until showScrollView is called.
    if (AliasDetailFileViewController *pane = shownPane())
        pane->setScrollViewHidden(true);
    setCheckButton();
    // Must follow setCheckButton: with both lists empty nothing is checked, so that call has just
    // shown Select All.
    const AliasHelper *engine = AliasHelper::shareAliasHelper();
    if (engine->breakAliasCount() + engine->aliasCount() == 0) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
    }
}

void AliasDetailViewController::selectCategory(int category)
{
    if (category < 0 || category > 1)
        return;
    // Looked up before m_currentIndex changes, or the pane being left could no longer be found. It
    // is null when that category never had a pane.
    AliasDetailFileViewController *previous = m_panes.value(m_currentIndex);
    m_currentIndex = category;
    AliasDetailFileViewController *pane = getVC(category);
    pane->setIndex(category);
    // A pane made just now has not been through layoutParts, so it gets its size here.
    pane->setGeometry(m_fileInfo->rect());
    pane->show();
    // This is the pane's own refill from the engine, not merely a repaint.
    pane->update();
    // Selecting the current category gives previous == pane, which must stay visible;
    // fixWithUpdate relies on this to refill in place.
    if (previous && previous != pane)
        previous->hide();
    redrawCells();
}

void AliasDetailViewController::redrawCells()
{
    for (AliasModuleCell *cell : std::as_const(m_cells))
        cell->setCell(cell->category() == m_currentIndex);
}

void AliasDetailViewController::showScrollView()
{
    if (AliasDetailFileViewController *pane = shownPane())
        pane->setScrollViewHidden(false);
}

void AliasDetailViewController::back()
{
    for (AliasDetailFileViewController *pane : std::as_const(m_panes))
        pane->hide();
}

void AliasDetailViewController::onCheck(int category)
{
    SoundPlayer::player().playLittleButtonSound();
    AliasHelper *engine = AliasHelper::shareAliasHelper();
    const bool broken = category == 0;
    // Status 0 means nothing is checked, so the click checks everything. With 3 of 5 checked the
    // status is not 0, and all 5 become unchecked.
    engine->setEnable(engine->checkStatus(broken) == 0, broken);
    m_updateReport = true;
    redrawCells();
    // A category can be checked from its row while the other one is on show; then no pane needs a
    // refill, since selecting it later does that.
    if (category == m_currentIndex && shownPane())
        shownPane()->update();
    setCheckButton();
}

void AliasDetailViewController::setAll(bool check)
{
    SoundPlayer::player().playLittleButtonSound();
    AliasHelper *engine = AliasHelper::shareAliasHelper();
    engine->setEnable(check, true);
    engine->setEnable(check, false);
    m_updateReport = true;
    redrawCells();
    if (AliasDetailFileViewController *pane = shownPane())
        pane->update();
    setCheckButton();
}

void AliasDetailViewController::onAllCheck()
{
    setAll(true);
}

void AliasDetailViewController::onAllDecheck()
{
    setAll(false);
}

// Exactly one of the two buttons is shown: Deselect All as soon as one entry in either category is
// checked, otherwise Select All. Callers that want neither must hide them afterwards.
void AliasDetailViewController::setCheckButton()
{
    const AliasHelper *engine = AliasHelper::shareAliasHelper();
    const bool any = engine->breakAliasCountWithCheck() + engine->aliasCountWithCheck() > 0;
    m_allCheckButton->setVisible(!any);
    m_allDecheckButton->setVisible(any);
    if (m_delegate)
        m_delegate->allHasCheck(any);
}

// Takes over a change made inside a pane. Only the rows and buttons are refreshed; unlike onCheck,
// the pane is not refilled.
void AliasDetailViewController::updateModueSize(int category)
{
    Q_UNUSED(category);
    m_updateReport = true;
    redrawCells();
    setCheckButton();
}

// Refills the current pane, since the entries themselves may have changed, and hides both buttons
// when no entry is left.
void AliasDetailViewController::fixWithUpdate()
{
    selectCategory(m_currentIndex);
    setCheckButton();
    const AliasHelper *engine = AliasHelper::shareAliasHelper();
    if (engine->breakAliasCount() + engine->aliasCount() == 0) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
    }
}

void AliasDetailViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void AliasDetailViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the left column is painted here; the rest is covered by m_fileInfo.
    painter.fillRect(QRect(0, 0, categoryWidth, height()), QColor(45, 45, 51));
}

void AliasDetailViewController::layoutParts()
{
    const int h = height();
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setGeometry(0, i * AliasModuleCell::rowHeight, categoryWidth, AliasModuleCell::rowHeight);
    // Both buttons get the same spot, 16 pixels above the bottom, as only one is visible at a
    // time.
    const int buttonY = h - 16 - m_allCheckButton->height();
    m_allCheckButton->move((categoryWidth - m_allCheckButton->width()) / 2, buttonY);
    m_allDecheckButton->move((categoryWidth - m_allDecheckButton->width()) / 2, buttonY);
    // The pane area takes what the left column leaves: a page 1000 wide gives it 720. The qMax
    // keeps the width from going negative on a narrow page.
    m_fileInfo->setGeometry(categoryWidth, 0, qMax(0, width() - categoryWidth), h);
    for (AliasDetailFileViewController *pane : std::as_const(m_panes))
        pane->setGeometry(m_fileInfo->rect());
}
