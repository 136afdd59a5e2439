/*
 * Builds a two-sided page, with rows of categories on the left and one file pane at a time on the
 * right, and keeps it in step with the shared clean manager. Rows live in m_keys and are drawn by
 * cells of the same index, while panes are kept by category number, so a row must be turned into
 * its module before its pane is found. A check goes to the manager first; the row, the buttons and
 * the owner are then refreshed from what the manager reports. A reload must fill m_keys and set
 * m_currentIndex before the table is rebuilt, and hide the old panes before the new one is shown.
 */
#include "ScanCode/ui/SystemDetailViewController.h"

#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/ModuleCell.h"
#include "ScanCode/ui/SystemDetailDelegate.h"
#include "ScanCode/ui/SystemDetailFileViewController.h"
#include "public/SoundPlayer.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/RightOverlayScroller.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Height of the strip above the list that holds the check buttons; the scrolled rows start right
// below it.
constexpr int barHeight = 35;
// A floor for the starting width, not a fixed one: if the names need 310, the list opens at 310
// instead of 280.
constexpr int initialListWidth = 280;

KypCleanManager &engine()
{
    return *KypCleanManager::shareKypCLean();
}

} // namespace

SystemDetailViewController::SystemDetailViewController(QWidget *parent)
    : QWidget(parent)
{
    m_viewControllers.reserve(10);
    m_splitView = new QSplitter(Qt::Horizontal, this);
    // Without this a drag could fold the list away entirely, past its minimum width.
    m_splitView->setChildrenCollapsible(false);
    m_splitView->setHandleWidth(1);
    m_splitView->setStyleSheet(QStringLiteral("QSplitter::handle { background: rgb(36, 36, 41); }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitView);

    m_listSide = new LayoutView(m_splitView, [this] { layoutList(); });
    ToolScreenStyle::fillBackground(m_listSide, QColor(44, 44, 50));
    m_listSide->setMinimumWidth(minimumListWidth);
    // The picture shows the present state and the press does the opposite: the "unselect" image
    // stands while nothing is checked, and pressing it checks everything. The three buttons share
    // one spot, so just one should be visible at a time.
    m_allCheckButton = ToolScreenStyle::makeImageButton(m_listSide, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(m_listSide, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(m_listSide, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
        button->setFixedSize(18, 18);
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &SystemDetailViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &SystemDetailViewController::onAllDecheck);
    // Partly checked: the next press checks everything, as a category box does.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &SystemDetailViewController::onAllCheck);

    m_scrollView = new DisableScrollView(m_listSide);
    m_scrollView->setEnable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt deletes the bar that is replaced here, so a pointer to the earlier one must not be kept.
    m_scrollView->setVerticalScrollBar(new RightOverlayScroller(m_scrollView));
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_tableView = new LayoutView(m_scrollView, [this] { layoutList(); });
    m_scrollView->setWidget(m_tableView);
    // The scroll view paints its content white unless told otherwise.
    m_tableView->setAutoFillBackground(false);

    m_fileInfo = new LayoutView(m_splitView, [this] { layoutPanes(); });
    m_splitView->addWidget(m_listSide);
    m_splitView->addWidget(m_fileInfo);
    // Width gained when the page grows goes to the file side; the list keeps its own.
    m_splitView->setStretchFactor(1, 1);
    // The list starts wide enough for every category's name in this language;
    // the divider's bound (half the page) still holds.
    m_splitView->setSizes({qMax(initialListWidth, ModuleCell::widthForNames()), 600});
    // The divider stays between the list's minimum and half the page.
    connect(m_splitView, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitView->sizes();
        const int half = m_splitView->width() / 2;
        // The total is kept while the excess moves right: at a page width of 1000, sizes 700 and
        // 299 become 500 and 499.
        if (sizes.size() == 2 && sizes[0] > half)
            m_splitView->setSizes({half, sizes[0] + sizes[1] - half});
    });
}

SystemDetailViewController::~SystemDetailViewController() = default;

// Opens the page on a given category, falling back to the first row when that category has no row.
// The pane's scroll view stays hidden until showScrollView is called.
void SystemDetailViewController::reload(int category)
{
    m_keys.clear();
    reloadData();
    m_currentIndex = 0;
    for (qsizetype row = 0; row < m_keys.size(); ++row) {
        if (m_keys.at(row).module() == category) {
            m_currentIndex = row;
            break;
        }
    }
    // Needs m_currentIndex already settled, because the rebuild marks the selected cell from it.
    reloadTable();
    back();
    if (!m_keys.isEmpty()) {
        SystemDetailFileViewController *pane = getVC(m_keys.at(m_currentIndex).module());
        showPane(pane);
        pane->setScrollViewHidden(true);
        pane->update();
    }
    m_updateReport = false;
    setCheckButton();
    if (engine().totleIssueNoCheckAllModule() == 0) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
    }
    m_scrollView->verticalScrollBar()->setValue(0);
}

void SystemDetailViewController::reload()
{
    m_currentIndex = 0;
    m_keys.clear();
    reloadData();
    if (m_keys.isEmpty())
        return;
    reloadTable();
    back();
    SystemDetailFileViewController *pane = getVC(m_keys.first().module());
    showPane(pane);
    pane->update();
    m_updateReport = false;
    setCheckButton();
    // Has to follow setCheckButton, which decides the visibility of all three buttons and would
    // bring one of them back.
    if (engine().totleIssueNoCheckAllModule() == 0) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_halfSelectButton->hide();
    }
    m_scrollView->verticalScrollBar()->setValue(0);
}

void SystemDetailViewController::showScrollView()
{
    if (SystemDetailFileViewController *pane = shownPane())
        pane->setScrollViewHidden(false);
}

// Hides the panes without discarding them or changing m_currentIndex, so shownPane gives null
// until a pane is shown again.
void SystemDetailViewController::back()
{
    for (SystemDetailFileViewController *pane : std::as_const(m_viewControllers)) {
        if (pane->view())
            pane->view()->hide();
    }
}

void SystemDetailViewController::restart()
{
    for (SystemDetailFileViewController *pane : std::as_const(m_viewControllers))
        pane->resetUI();
}

SystemDetailFileViewController *SystemDetailViewController::getVC(int module)
{
    // The reference is the hash slot itself: a new category gets a null entry that the assignment
    // below fills. Nothing may insert into the hash while it is in use, as that can move the slot.
    SystemDetailFileViewController *&pane = m_viewControllers[module];
    if (!pane) {
        pane = new SystemDetailFileViewController(this);
        pane->setModule(module);
        pane->setDelegate(this);
    }
    return pane;
}

SystemDetailFileViewController *SystemDetailViewController::shownPane() const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_keys.size())
        return nullptr;
    // Looks up with value(), which adds no empty entry for a category whose pane was never made.
    SystemDetailFileViewController *pane = m_viewControllers.value(m_keys.at(m_currentIndex).module());
    // Visibility is asked relative to m_fileInfo, so the answer stays right while the whole page
    // is hidden.
    return pane && pane->view() && pane->view()->isVisibleTo(m_fileInfo) ? pane : nullptr;
}

ModuleCell *SystemDetailViewController::cellForModule(int module) const
{
    for (ModuleCell *cell : m_cells) {
        if (cell->module() == module)
            return cell;
    }
    return nullptr;
}

void SystemDetailViewController::showPane(SystemDetailFileViewController *pane)
{
    QWidget *view = pane->view();
    // Changing the parent hides a widget in Qt, which is one reason show() must come after this.
    if (view->parentWidget() != m_fileInfo)
        view->setParent(m_fileInfo);
    PageAnimator::setOpacity(view, 1.0);
    // The vertical position is left as it is; only the left edge and the size are fitted to the
    // right side.
    view->setGeometry(0, view->y(), m_fileInfo->width(), m_fileInfo->height());
    view->show();
    view->raise();
}

void SystemDetailViewController::selectRow(qint64 row)
{
    const qint64 previous = m_currentIndex;
    redrawRow(previous);
    redrawRow(row);
    if (row < 0 || row >= m_keys.size())
        return;
    SoundPlayer::player().playListSelectSound();
    // Must be read before m_currentIndex changes, since shownPane finds the pane through that
    // index.
    SystemDetailFileViewController *old = shownPane();
    m_currentIndex = row;
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setSelected(i == m_currentIndex);
    SystemDetailFileViewController *pane = getVC(m_keys.at(row).module());
    showPane(pane);
    pane->update();
    // The old view goes only after the new one is up, so the right side is never left empty in
    // between. When both are the same pane, hiding it would blank the selection.
    if (old && old != pane)
        old->view()->hide();
}

void SystemDetailViewController::onCheck(qint64 row)
{
    if (row < 0 || row >= m_cells.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    ModuleCell *cell = m_cells.at(row);
    // A partly checked box goes on, as every box that is not on.
    const bool on = cell->checkState() != Qt::Checked;
    const int module = m_keys.at(row).module();
    // The manager must hold the new state before updateModueSize, which reads the row's figures
    // and the overall status back from it.
    engine().setCheck(module, on);
    updateModueSize(module);
    m_updateReport = true;
    // Only the selected category's pane can be on screen; another pane is refreshed when selectRow
    // shows it.
    if (row == m_currentIndex) {
        if (SystemDetailFileViewController *pane = m_viewControllers.value(module))
            pane->update();
    }
}

void SystemDetailViewController::onAllCheck()
{
    setAllChecked(true);
}

void SystemDetailViewController::onAllDecheck()
{
    setAllChecked(false);
}

// The buttons are set straight from the requested state, not through setCheckButton. The rows are
// recomputed after the manager has changed, and the owner is told last.
void SystemDetailViewController::setAllChecked(bool on)
{
    SoundPlayer::player().playLittleButtonSound();
    m_updateReport = true;
    engine().setAllCheck(on);
    m_allCheckButton->setVisible(!on);
    m_allDecheckButton->setVisible(on);
    m_halfSelectButton->hide();
    updateAllModule();
    reloadTable();
    if (SystemDetailFileViewController *pane = shownPane())
        pane->update();
    if (m_delegate)
        m_delegate->allHasCheck(on);
}

// Shared by onCheck and the panes' own reports, so both ways of changing a check end with the same
// row and button refresh.
void SystemDetailViewController::updateModueSize(int module)
{
    recomputeRow(module);
    m_updateReport = true;
    setCheckButton();
}

void SystemDetailViewController::updateWithIgnore(int module)
{
    updateModueSize(module);
    if (m_delegate)
        m_delegate->updateWithIgnore();
}

void SystemDetailViewController::reloadData()
{
    // Appends to what is there, so callers clear m_keys first or the categories would appear
    // twice.
    m_keys.append(ModuleData::rows(engine()));
}

void SystemDetailViewController::updateAllModule()
{
    // Rows are updated in place and keep their order, so m_currentIndex and the cells still match
    // them.
    for (ModuleData &row : m_keys)
        row.recompute(engine());
    m_updateReport = true;
}

void SystemDetailViewController::recomputeRow(int module)
{
    if (m_keys.isEmpty())
        return;
    qsizetype row = 0;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).module() == module) {
            row = i;
            break;
        }
    }
    // The row is not moved even if its new size is below its neighbour's; the order is settled
    // again at the next reload.
    m_keys[row].recompute(engine());
    redrawRow(row);
}

void SystemDetailViewController::setCheckButton()
{
    // 0 means nothing is checked, 1 some and 2 everything. At 1 the half button shows and the
    // owner still hears true, because something is checked.
    const int status = engine().checkStatus();
    m_allCheckButton->setVisible(status == 0);
    m_allDecheckButton->setVisible(status == 2);
    m_halfSelectButton->setVisible(status == 1);
    if (m_delegate)
        m_delegate->allHasCheck(status != 0);
}

// Reuses cells and only adjusts their number: going from 5 rows to 3 drops the last two, and the
// rest are refilled.
void SystemDetailViewController::reloadTable()
{
    while (m_cells.size() > m_keys.size()) {
        ModuleCell *cell = m_cells.takeLast();
        cell->hide();
        // Deletion waits for the event loop, so a cell is not destroyed while one of its own
        // signals is still being handled.
        cell->deleteLater();
    }
    while (m_cells.size() < m_keys.size()) {
        auto *cell = new ModuleCell(m_tableView);
        // The index is read from the cell at the moment of the click, because a reused cell may
        // have been given another row since it was connected.
        connect(cell, &ModuleCell::checkClicked, this, [this](ModuleCell *c) { onCheck(c->index()); });
        connect(cell, &ModuleCell::clicked, this, [this](ModuleCell *c) {
            if (c->index() != m_currentIndex)
                selectRow(c->index());
        });
        cell->show();
        m_cells.append(cell);
    }
    for (qsizetype row = 0; row < m_keys.size(); ++row) {
        redrawRow(row);
        m_cells.at(row)->setLast(row == m_keys.size() - 1);
        m_cells.at(row)->setSelected(row == m_currentIndex);
    }
    layoutList();
}

void SystemDetailViewController::redrawRow(qint64 row)
{
    // Both lists are tested because they differ in length between reloadData and reloadTable.
    if (row < 0 || row >= m_cells.size() || row >= m_keys.size())
        return;
    const ModuleData &data = m_keys.at(row);
    // The check state is worked out from the manager's current items on each redraw, not taken
    // from the row data.
    const ScaneOuputObjectList items = engine().discData().value(data.module());
    m_cells.at(row)->setCell(data, row, KypCleanManager::checkStatus(items));
    m_cells.at(row)->update();
}

void SystemDetailViewController::layoutList()
{
    const int w = m_listSide->width();
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
        button->move(16, (barHeight - button->height()) / 2);
    m_scrollView->setGeometry(0, barHeight, w, qMax(0, m_listSide->height() - barHeight));
    // Taken after the scroll view has its new geometry, so the rows fit the width just set.
    const int listWidth = m_scrollView->viewport()->width();
    const int listHeight = ModuleCell::rowHeight * int(m_cells.size());
    // The table view has this same method as its layout callback, so it is resized only when the
    // size really differs.
    if (m_tableView->size() != QSize(listWidth, listHeight))
        m_tableView->resize(listWidth, listHeight);
    for (qsizetype row = 0; row < m_cells.size(); ++row)
        m_cells.at(row)->setGeometry(0, int(row) * ModuleCell::rowHeight, listWidth, ModuleCell::rowHeight);
}

void SystemDetailViewController::layoutPanes()
{
    for (SystemDetailFileViewController *pane : std::as_const(m_viewControllers)) {
        // Views not yet placed in the right side are passed over; showPane sizes them when they
        // are first shown.
        if (pane->view() && pane->view()->parentWidget() == m_fileInfo)
            pane->view()->setGeometry(0, pane->view()->y(), m_fileInfo->width(), m_fileInfo->height());
    }
}
