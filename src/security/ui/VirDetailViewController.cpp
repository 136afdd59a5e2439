/*
 * Shows the virus engine's findings as a checkable, sortable list, or a message when there are
 * none. The engine owns the findings: rows are filled from its virs, and clicks look the row
 * number up in that same list, so list and engine must keep the same order. Check changes are
 * written to the findings, then reported through one callback. A new sort order is written back to
 * the engine before the rows are filled again. After the engine's list changes elsewhere, reload
 * or update must run to bring the rows back in step.
 */
#include "security/ui/VirDetailViewController.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/StyleTable.h"
#include "security/VirtualScan.h"
#include "security/ui/VirFindingList.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

VirtualScan &engine()
{
    return VirtualScan::shareVirtualScan();
}

ImageButton *textButton(QWidget *parent, const QString &title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, title, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(ToolScreenStyle::linkColor()));
    // The size is fixed from the hint, so the title and style have to be applied first; a title
    // changed later would keep the old width.
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

VirDetailViewController::VirDetailViewController(QWidget *parent)
    : QWidget(parent)
    , m_ascData(std::make_shared<DataSource>())
{
    setObjectName(QStringLiteral("VirDetailViewController"));
    ToolScreenStyle::fillBackground(this, Qt::white);

    m_list = new VirFindingList(this);
    ToolScreenStyle::fillBackground(m_list->viewport(), Qt::white);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &VirDetailViewController::tableClipBoundsChanged);
    connect(m_list, &VirFindingList::entered, this, &VirDetailViewController::enterCell);
    connect(m_list, &VirFindingList::exited, this, &VirDetailViewController::exitCell);
    connect(m_list, &VirFindingList::checkClicked, this, &VirDetailViewController::onCheck);
    connect(m_list, &VirFindingList::finderClicked, this, &VirDetailViewController::onFinder);
    connect(m_list, &VirFindingList::infoClicked, this, &VirDetailViewController::onViewer);
    m_contextMenu = new QMenu(this);
    // The list asks for the menu when it needs one, so the entries are built for the row clicked
    // at that moment.
    m_list->setMenuForRow([this](int row) { return contextMenuForRow(row); });

    m_allCheckButton = textButton(this, SecurityStyle::localized("Select All"));
    m_allDecheckButton = textButton(this, SecurityStyle::localized("Deselect All"));
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &VirDetailViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &VirDetailViewController::onAllDecheck);

    m_okImage = new QWidget(this);
    auto *okLayout = new QVBoxLayout(m_okImage);
    okLayout->addStretch(1);
    auto *okIcon = new ImageView(m_okImage);
    okIcon->setImageNamed(QStringLiteral("complete-icon"));
    okIcon->setFixedSize(64, 64);
    okLayout->addWidget(okIcon, 0, Qt::AlignHCenter);
    m_okTitleView = SecurityStyle::label(m_okImage, QString(), 18, ToolScreenStyle::listTextColor(), true);
    m_okDetailView = SecurityStyle::label(m_okImage, QString(), 12, ToolScreenStyle::listSecondaryColor(), true);
    m_okDetailView->setWordWrap(true);
    okLayout->addWidget(m_okTitleView);
    okLayout->addWidget(m_okDetailView);
    okLayout->addStretch(1);
    m_okImage->hide();

    // Covers the pane while the sort control is unfolded; a click folds it.
    m_dropButton = new ImageButton(this);
    m_dropButton->hide();
    // Reads m_dropList at click time, which is why this can be connected before the control is
    // created below.
    connect(m_dropButton, &QAbstractButton::clicked, this, [this] { m_dropList->setNoDrop(true); });
    m_dropList = new DropListViewController(this);
    // The control gets the very object that ascDataUpdate reads. Replacing m_ascData later would
    // need another setDataSource call, or the two would part.
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setIsDate(false);
    m_dropList->setIsVir(true);
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->resize(140, DropListViewController::foldedHeight);
    m_dropList->raise();
    setSortRowsShown(false);
}

VirDetailViewController::~VirDetailViewController() = default;

// Starts a fresh round: clears the changed flag that refreshFlag reports, then fills the rows and
// picks the view. update does the same but leaves the flag as it was.
void VirDetailViewController::reload()
{
    m_flag = false;
    m_currentRow = -1;
    fillRows();
    enter();
}

void VirDetailViewController::update()
{
    fillRows();
    enter();
}

// Chooses between list and empty message by whether the engine has findings. The message covers
// the whole pane, so both check buttons and the sort control are hidden with the list.
void VirDetailViewController::enter()
{
    m_currentRow = -1;
    const bool any = !engine().virs().isEmpty();
    m_list->setVisible(any);
    m_dropList->setVisible(any);
    m_okImage->setVisible(!any);
    if (any) {
        setAllButtons();
        m_dropList->setNoDrop(false);
    } else {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_okTitleView->setText(SecurityStyle::localized("Security"));
        m_okDetailView->setText(SecurityStyle::localized("There are no viruses to found"));
    }
    layoutParts();
}

// Shows one of the two buttons, which share the same spot. A single check is enough for Deselect
// All: with 1 of 10 findings checked it is shown, and Select All returns when the count is back to
// 0.
void VirDetailViewController::setAllButtons()
{
    const bool anyChecked = engine().selectCount() > 0;
    m_allDecheckButton->setVisible(anyChecked);
    m_allCheckButton->setVisible(!anyChecked);
}

void VirDetailViewController::fillRows()
{
    m_list->setFindings(engine().virs());
    layoutParts();
}

void VirDetailViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void VirDetailViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rows made while the page was hidden get the list's real width now.
    layoutParts();
}

// Places everything by hand from the current size. The 140 wide sort control at w - 150 keeps 10
// pixels free on the right: in a 600 wide pane it spans 450 to 590. A pane lower than the header
// gives the list height 0 instead of a negative one.
void VirDetailViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_allCheckButton->move(16, 24);
    m_allDecheckButton->move(16, 24);
    m_dropList->move(w - 150, 24);
    m_dropButton->setGeometry(rect());
    m_list->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    m_okImage->setGeometry(0, 0, w, h);
    m_dropList->raise();
}

// Hiding takes effect only if this row is still the highlighted one. If row 4 is lit and a late
// exit for row 3 arrives, row 4 stays lit.
void VirDetailViewController::setHoverShown(int row, bool shown)
{
    if (shown)
        m_list->setHoverRow(row);
    else if (m_list->hoverRow() == row)
        m_list->setHoverRow(-1);
}

void VirDetailViewController::enterCell(int row)
{
    if (m_currentRow >= 0 && m_currentRow != row)
        setHoverShown(int(m_currentRow), false);
    setHoverShown(row, true);
    m_currentRow = row;
}

void VirDetailViewController::exitCell(int row)
{
    setHoverShown(row, false);
    m_currentRow = -1;
}

// Scrolling moves other rows under the pointer, so the highlight is dropped until the next enter.
// With no current row this passes -1, which changes nothing.
void VirDetailViewController::tableClipBoundsChanged()
{
    setHoverShown(int(m_currentRow), false);
    m_currentRow = -1;
}

// The flag is set before the callback runs, so a receiver that asks refreshFlag already sees true.
// The callback is optional.
void VirDetailViewController::changed()
{
    m_flag = true;
    if (m_updateModue)
        m_updateModue();
}

void VirDetailViewController::onCheck(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    // The list is a local copy but holds pointers, so the flip reaches the engine's own finding.
    // setAllButtons has to come after it, since it reads the engine's count of checked findings.
    const ScaneOuputObjectPtr &finding = virs.at(row);
    finding->setIsCheck(!finding->isCheck());
    m_list->refreshRow(row);
    setAllButtons();
    changed();
}

void VirDetailViewController::onAllCheck()
{
    SoundPlayer::player().playLittleButtonSound();
    for (const ScaneOuputObjectPtr &finding : engine().virs())
        finding->setIsCheck(true);
    m_list->refreshAll();
    // The buttons are switched directly, without asking for the count. This relies on the list not
    // being empty, as enter hides both buttons otherwise.
    m_allCheckButton->hide();
    m_allDecheckButton->show();
    changed();
}

void VirDetailViewController::onAllDecheck()
{
    SoundPlayer::player().playLittleButtonSound();
    for (const ScaneOuputObjectPtr &finding : engine().virs())
        finding->setIsCheck(false);
    m_list->refreshAll();
    m_allDecheckButton->hide();
    m_allCheckButton->show();
    changed();
}

void VirDetailViewController::onFinder(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    Workspace::revealPath(virs.at(row)->path());
    setHoverShown(row, false);
}

void VirDetailViewController::onViewer(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    FileInfoWindow::showInfo(virs.at(row)->path(), window());
    setHoverShown(row, false);
}

// Reuses one menu, cleared on each call. The actions carry no row, so it is remembered in
// m_rightRow; a row out of range becomes -1 and gives a menu without entries.
QMenu *VirDetailViewController::contextMenuForRow(int row)
{
    m_contextMenu->clear();
    m_rightRow = row >= 0 && row < engine().virs().size() ? row : -1;
    if (m_rightRow < 0)
        return m_contextMenu;
    m_contextMenu->addAction(SecurityStyle::localized("Show in Finder"), this, &VirDetailViewController::onFinderOnRight);
    m_contextMenu->addAction(SecurityStyle::localized("Viewer"), this, &VirDetailViewController::onViewerOnRight);
    return m_contextMenu;
}

void VirDetailViewController::onFinderOnRight()
{
    onFinder(m_rightRow);
}

void VirDetailViewController::onViewerOnRight()
{
    onViewer(m_rightRow);
}

void VirDetailViewController::ascDataUpdate()
{
    SettingModel::shareSettingModel().setSource(m_ascData);
    // Kept in the engine's list: the next removal and report walk this order.
    ScaneOuputObjectList virs = engine().virs();
    // A copy, so that every comparison of this sort uses the same settings.
    const DataSource source = *m_ascData;
    ItemSort::sort(
        virs, [&source](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) { return a->compareWithVirSort(*b, source) < 0; });
    engine().setVirs(virs);
    // Row numbers now stand for other findings, so the remembered one is void. Check flags
    // survive, as the findings themselves are only reordered.
    m_currentRow = -1;
    fillRows();
}

void VirDetailViewController::setSortRowsShown(bool shown)
{
    for (DropListViewController::Table table : {DropListViewController::TypeTable, DropListViewController::AscTable}) {
        for (int row = 0; row < m_dropList->numberOfRows(table); ++row) {
            if (QWidget *widget = m_dropList->rowWidget(table, row))
                widget->setVisible(shown);
        }
    }
}

// The order of raising matters: the covering button goes above the list and the check buttons,
// then the sort control above that button, so its own rows can still be clicked.
void VirDetailViewController::dropUp()
{
    setSortRowsShown(true);
    m_dropButton->show();
    m_dropButton->raise();
    m_dropList->raise();
}

// The cover goes at once, but the sort rows stay visible until the fold has run its time. If the
// control was unfolded again meanwhile, drop() is true and the rows are left shown.
void VirDetailViewController::noDropDown()
{
    m_dropButton->hide();
    QPointer<VirDetailViewController> guard(this);
    QTimer::singleShot(DropListViewController::foldDuration, this, [guard] {
        if (guard && !guard->m_dropList->drop())
            guard->setSortRowsShown(false);
    });
}

// Counts the rows on display, which can differ from the engine's findings until the next fillRows.
int VirDetailViewController::rowCount() const
{
    return m_list->count();
}
