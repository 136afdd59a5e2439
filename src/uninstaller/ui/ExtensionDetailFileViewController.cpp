/*
 * Builds and runs a pane that lists a kind's items and their files, with check boxes, a sort menu,
 * a help tip and a path bar on the hovered line. loadView builds the widgets once and the other
 * entry points lean on it; updateView and loadData then hand m_showData, the pane's own ordered
 * copy of m_data, to the list. Sort choices change the shared m_ascData first and then sort and
 * reload, because the comparison reads it. Check changes go into the item or file object, after
 * which the lines are refreshed and the delegate is told. Frames are set by hand in layoutData,
 * except while the tip animation is moving them.
 */
#include "uninstaller/ui/ExtensionDetailFileViewController.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/UserDefaults.h"
#include "platform/ui/MenuText.h"
#include "platform/ui/Workspace.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/ExtensionFileList.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/FileRowHover.h"

namespace {

// Milliseconds, for opening and for closing the tip alike.
constexpr int tipDuration = 250;

// Sort menu positions: the keys, a separator, then the two directions.
constexpr int sortNameItem = 0;
constexpr int sortSizeItem = 1;
constexpr int sortDateItem = 2;
// The directions start at 4 because the separator also takes a place in m_sortItems, at 3. These
// numbers index that list directly, so they must change together with the titles in buildSortMenu.
constexpr int sortAscendItem = 4;
constexpr int sortDescendItem = 5;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// Shared by the root and the list's palette and viewport, so that no seam shows between the list
// and the pane around it.
const QColor paneColor(60, 60, 67);

} // namespace

ExtensionDetailFileViewController::ExtensionDetailFileViewController(QObject *parent)
    : RightBaseVC(parent)
{ }

// The animation is stopped before the widgets go, since each of its steps sets the geometry of the
// scroll view and the tip, which are deleted along with m_root.
ExtensionDetailFileViewController::~ExtensionDetailFileViewController()
{
    if (m_tipAnimation)
        m_tipAnimation->stop();
    delete m_root;
}

// Builds the pane on the first call and returns the same widget afterwards, so other methods may
// call it freely. The name, the descriptions and m_data are read during that first call and have
// to be set before it. A later change of m_data reaches the list through loadData.
QWidget *ExtensionDetailFileViewController::loadView()
{
    if (m_root)
        return m_root;
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("ExtensionDetailFileViewController"));
    ToolScreenStyle::fillBackground(m_root, paneColor);
    // The filter on the root and the one on m_dataShowView below are what drive layoutData:
    // neither has a layout manager for its children.
    m_root->installEventFilter(this);

    m_dataShowView = new QWidget(m_root);
    m_dataShowView->setObjectName(QStringLiteral("dataShowView"));
    m_dataShowView->installEventFilter(this);
    buildTop();
    buildTip();
    buildOutline();

    m_noDataView = new QWidget(m_root);
    m_noDataView->setObjectName(QStringLiteral("noDataView"));
    auto *empty = new QVBoxLayout(m_noDataView);
    empty->addStretch();
    m_noDataText = ToolScreenStyle::makeLabel(m_noDataView);
    m_noDataText->setObjectName(QStringLiteral("noDataText"));
    ToolScreenStyle::label(m_noDataText, localized("No unneeded item to be removed"), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue Light", 15), ToolScreenStyle::titleColor());
    m_noDataText->setAlignment(Qt::AlignCenter);
    m_noDataText->setWordWrap(true);
    empty->addWidget(m_noDataText);
    empty->addStretch();

    // The tip stays closed once the user closed it, in every pane and run.
    m_tipShown = !UserDefaults::standard().boolForKey(tipKey());
    // Only the button's mark is set here; the tip itself gets its frame and visibility from
    // layoutData at the end.
    m_helpTipButton->setChecked(m_tipShown);

    // A new pane starts sorted by size, larger first.
    m_ascData = std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending);
    m_currentRow = -1;
    SettingModel::shareSettingModel().setSource(m_ascData);

    // Sorting works on m_showData, so m_data keeps the order it was given. A negative
    // compareWithSort puts the first item ahead; equal items count as neither before the other,
    // which a sort comparison requires.
    m_showData = m_data;
    ItemSort::sort(m_showData, [this](const AppItemPtr &a, const AppItemPtr &b) { return a->compareWithSort(*b, *m_ascData) < 0; });
    showEmptyState(m_showData.isEmpty());
    m_scrollView->setEnable(true);
    setView(m_root);
    layoutData();
    return m_root;
}

void ExtensionDetailFileViewController::buildTop()
{
    m_topView = new QWidget(m_dataShowView);
    m_topView->setObjectName(QStringLiteral("topView"));
    ToolScreenStyle::fillBackground(m_topView, QColor(52, 52, 58));
    auto *layout = new QHBoxLayout(m_topView);
    layout->setContentsMargins(16, 0, 12, 0);
    layout->setSpacing(6);

    // Two header views; only one shows, by how much of the kind is checked.
    const auto selectView = [this](QLabel **text, const char *title, const char *name) {
        // The container is returned so that the whole view can be shown or hidden, while its label
        // is handed back through `text`.
        auto *view = new QWidget(m_topView);
        view->setObjectName(QString::fromLatin1(name));
        auto *viewLayout = new QHBoxLayout(view);
        viewLayout->setContentsMargins(0, 0, 0, 0);
        *text = ToolScreenStyle::makeLabel(view);
        ToolScreenStyle::label(
            *text, localized(title), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
        viewLayout->addWidget(*text);
        return view;
    };
    m_allCheckButton = selectView(&m_selectAllText, "Select All", "allCheckButton");
    m_allDecheckButton = selectView(&m_deselectAllText, "Deselect All", "allDecheckButton");
    layout->addWidget(m_allCheckButton);
    layout->addWidget(m_allDecheckButton);
    layout->addStretch(1);

    buildSortMenu();
    layout->addWidget(m_sortText);
    layout->addWidget(m_sortMenuImage);

    m_helpTipButton = new ImageButton(m_topView);
    m_helpTipButton->setObjectName(QStringLiteral("helpTipButton"));
    // Being checkable, the button changes its own state before clicked is sent; onTip relies on
    // that.
    m_helpTipButton->setCheckable(true);
    m_helpTipButton->setFixedSize(20, 20);
    m_helpTipButton->setCursor(Qt::PointingHandCursor);
    m_helpTipButton->setToolTip(localized("Help"));
    m_helpTipButton->setImage(NamedImage::pixmap(QStringLiteral("helptips-icon")));
    m_helpTipButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("helptips-icon-click")));
    connect(m_helpTipButton, &QAbstractButton::clicked, this, &ExtensionDetailFileViewController::onTip);
    layout->addSpacing(6);
    layout->addWidget(m_helpTipButton);
}

// Builds the label, the arrow and the button covering both, and the menu with its two groups of
// choices. The button is in no layout: layoutData and applySelectViews place it over the label and
// the arrow.
void ExtensionDetailFileViewController::buildSortMenu()
{
    m_sortText = ToolScreenStyle::makeLabel(m_topView);
    m_sortText->setObjectName(QStringLiteral("sortText"));
    m_sortMenuImage = new ImageView(m_topView);
    m_sortMenuImage->setFixedSize(16, 16);
    m_sortMenuImage->setImageNamed(QStringLiteral("sortby-normal"));
    m_sortMenuImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button lies over the label and the arrow.
    m_sortPopupButton = new ImageButton(m_topView);
    m_sortPopupButton->setObjectName(QStringLiteral("sortPopupButton"));
    m_sortPopupButton->setCursor(Qt::PointingHandCursor);
    m_sortPopupButton->setToolTip(localized("Sort"));
    m_sortMenu = new QMenu(m_sortPopupButton);
    const char *const titles[] = {"Sort By Name", "Sort By Size", "Sort By Date", nullptr, "Ascending", "Descending"};
    // A null title stands for the separator. It is appended to m_sortItems as well, so list
    // positions equal menu positions: "Sort By Date" is 2, the separator 3 and "Ascending" 4.
    for (const char *title : titles) {
        if (!title) {
            m_sortItems.append(m_sortMenu->addSeparator());
            continue;
        }
        QAction *item = m_sortMenu->addAction(MenuText::label(QString::fromLatin1(title)));
        item->setCheckable(true);
        m_sortItems.append(item);
    }
    CommonFunctionUi::localMenu(m_sortMenu);
    // These marks match the Size and Ascending source that loadView creates. They are set
    // directly, not through the sort slots, because those reload a list that buildOutline has yet
    // to create.
    m_sortItems[sortSizeItem]->setChecked(true);
    m_sortItems[sortAscendItem]->setChecked(true);
    connect(m_sortItems[sortNameItem], &QAction::triggered, this, &ExtensionDetailFileViewController::onSortByName);
    connect(m_sortItems[sortSizeItem], &QAction::triggered, this, &ExtensionDetailFileViewController::onSortBySize);
    connect(m_sortItems[sortDateItem], &QAction::triggered, this, &ExtensionDetailFileViewController::onSortByDate);
    connect(m_sortItems[sortAscendItem], &QAction::triggered, this, &ExtensionDetailFileViewController::onAscending);
    connect(m_sortItems[sortDescendItem], &QAction::triggered, this, &ExtensionDetailFileViewController::onDescending);
    connect(m_sortMenu, &QMenu::aboutToShow, this, [this] { m_sortMenuImage->setImageNamed(QStringLiteral("sortby-click")); });
    connect(m_sortMenu, &QMenu::aboutToHide, this, [this] { m_sortMenuImage->setImageNamed(QStringLiteral("sortby-normal")); });
    // popup returns at once and the choice arrives later through triggered. The point (0, height)
    // in the button puts the menu's top left corner at the button's lower left one.
    connect(m_sortPopupButton, &QAbstractButton::clicked, this,
        [this] { m_sortMenu->popup(m_sortPopupButton->mapToGlobal(QPoint(0, m_sortPopupButton->height()))); });
    // The order a fresh pane has: by size.
    ToolScreenStyle::label(
        m_sortText, localized("Sort By Size"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
}

// Fills the tip with the name, the description and the removal notice as they stand now. The
// labels are written once, so the texts must be in place before loadView first runs.
void ExtensionDetailFileViewController::buildTip()
{
    m_tipView = new QWidget(m_dataShowView);
    m_tipView->setObjectName(QStringLiteral("tipView"));
    ToolScreenStyle::fillBackground(m_tipView, QColor(70, 70, 78));
    auto *layout = new QVBoxLayout(m_tipView);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(6);
    m_moduleNameText = ToolScreenStyle::makeLabel(m_tipView);
    m_moduleNameText->setObjectName(QStringLiteral("moduleNameText"));
    ToolScreenStyle::label(m_moduleNameText, m_name, LabelStyle::ShadowsTitle, face("Helvetica Neue", 14), ToolScreenStyle::titleColor());
    layout->addWidget(m_moduleNameText);
    m_moduleInfoText = ToolScreenStyle::makeLabel(m_tipView);
    m_moduleInfoText->setObjectName(QStringLiteral("moduleInfoText"));
    ToolScreenStyle::label(m_moduleInfoText, m_dest, LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    m_moduleInfoText->setWordWrap(true);
    layout->addWidget(m_moduleInfoText);
    auto *notice = new QWidget(m_tipView);
    auto *noticeLayout = new QHBoxLayout(notice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    m_removeNoticeImage = new ImageView(notice);
    m_removeNoticeImage->setFixedSize(16, 16);
    m_removeNoticeImage->setImageNamed(QStringLiteral("introduce-warning-icon"));
    noticeLayout->addWidget(m_removeNoticeImage, 0, Qt::AlignTop);
    m_removeNoticeInfo = ToolScreenStyle::makeLabel(notice);
    m_removeNoticeInfo->setObjectName(QStringLiteral("removeNoticeInfo"));
    ToolScreenStyle::label(
        m_removeNoticeInfo, m_dest2, LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    m_removeNoticeInfo->setWordWrap(true);
    noticeLayout->addWidget(m_removeNoticeInfo, 1);
    layout->addWidget(notice);
    layout->addStretch(1);
}

// Creates the list inside its frame, connects its hover and check signals and prepares the context
// menu. hoverChanged does the wiring of the buttons in the hovered cell.
void ExtensionDetailFileViewController::buildOutline()
{
    m_scrollView = new DisableScrollView(m_dataShowView);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The outline scrolls itself and paints only the lines in view; the
    // scroll view is its frame.
    m_tableView = new ExtensionFileList;
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Base, paneColor);
    palette.setColor(QPalette::Window, paneColor);
    palette.setColor(QPalette::Text, ToolScreenStyle::textColor());
    palette.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    m_tableView->setPalette(palette);
    ToolScreenStyle::fillBackground(m_tableView->viewport(), paneColor);
    // setWidget takes ownership of the list, which was made without a parent.
    m_scrollView->setWidget(m_tableView);
    connect(m_tableView, &ExtensionFileList::hoverChanged, this,
        [this](CustomTableCellView *, CustomTableCellView *current) { hoverChanged(current); });
    // The new state is derived from the one now shown: Unchecked turns on, while both Checked and
    // PartiallyChecked turn off. An item with 2 of 3 files checked and shown as partial is
    // therefore cleared first, and a second toggle checks it whole.
    connect(m_tableView, &ExtensionFileList::checkToggled, this,
        [this](int line) { onCheck(line, m_tableView->lineData(line, Qt::CheckStateRole).toInt() == Qt::Unchecked); });

    m_contextMenu = new QMenu(m_tableView);
    m_contextMenu->addAction(MenuText::label(QStringLiteral("Finder")), this, &ExtensionDetailFileViewController::onFinderOnRight);
    m_contextMenu->addAction(MenuText::label(QStringLiteral("Viewer")), this, &ExtensionDetailFileViewController::onViewerOnRight);
    CommonFunctionUi::localMenu(m_contextMenu);
    // The view takes its viewport's menu requests (positions in the viewport);
    // the hovered line's cell leaves its own to the viewport.
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The line is remembered because the menu's actions run later and carry no position. A
        // point below the last line gives an invalid index, so row() is -1 and no menu opens.
        m_clickedLine = m_tableView->indexAt(pos).row();
        if (m_clickedLine >= 0)
            m_contextMenu->popup(m_tableView->viewport()->mapToGlobal(pos));
    });
}

// Geometry

bool ExtensionDetailFileViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it still goes on to the base class and the widget, so normal
    // resize handling is kept.
    if (event->type() == QEvent::Resize && (watched == m_root || watched == m_dataShowView))
        layoutData();
    return RightBaseVC::eventFilter(watched, event);
}

// Computes both frames for an open or closed tip without applying them, so that layoutData and
// showTip agree on the end positions. Closed, the tip has height 0 and the scroll view starts
// right at topHeight; open, the scroll view is moved down and shortened by tipHeight. In a pane
// too short for both, qMax stops its height at 0 instead of letting it go negative.
void ExtensionDetailFileViewController::tipFrames(bool shown, QRect *scroll, QRect *tip) const
{
    const int width = m_dataShowView->width();
    const int height = m_dataShowView->height();
    const int tipRoom = shown ? tipHeight : 0;
    *tip = QRect(0, topHeight, width, tipRoom);
    *scroll = QRect(0, topHeight + tipRoom, width, qMax(0, height - topHeight - tipRoom));
}

// Puts the parts of the pane in place for the current size and tip state. It may be called at any
// time: before loadView it does nothing, and with nothing changed it sets the same frames again.
void ExtensionDetailFileViewController::layoutData()
{
    if (!m_root)
        return;
    const QRect all = m_root->rect();
    if (m_dataShowView->geometry() != all) {
        m_dataShowView->setGeometry(all);
        return; // its resize lays out the rest
    }
    m_noDataView->setGeometry(all);
    m_topView->setGeometry(0, 0, all.width(), topHeight);
    // The union also covers the gap between the two. A label at x 100 with width 60 and an arrow
    // at x 166 with width 16 give a button from 100 to 182, so 82 wide.
    m_sortPopupButton->setGeometry(m_sortText->geometry().united(m_sortMenuImage->geometry()));
    // During the animation its own steps set these two frames, and setting them here would make
    // the tip jump. The finished handler calls this method again, which also picks up a resize
    // that came in between.
    if (m_tipAnimating)
        return;
    QRect scroll;
    QRect tip;
    tipFrames(m_tipShown, &scroll, &tip);
    m_scrollView->setGeometry(scroll);
    m_tipView->setGeometry(tip);
    m_tipView->setVisible(m_tipShown);
}

void ExtensionDetailFileViewController::showEmptyState(bool empty)
{
    m_noDataView->setVisible(empty);
    m_dataShowView->setVisible(!empty);
    m_tableView->setVisible(!empty);
    m_topView->setVisible(!empty);
}

// Showing the kind

void ExtensionDetailFileViewController::updateView()
{
    // Must come first, since everything below uses widgets that loadView creates.
    loadView();
    showTip(m_tipShown, false);
    const bool empty = m_showData.isEmpty();
    if (empty) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
    } else {
        applySelectViews();
    }
    showEmptyState(empty);
    if (!empty) {
        // The reload replaces the lines, so a remembered row number would no longer name the same
        // line.
        m_currentRow = -1;
        tableViewReloadData();
    }
}

void ExtensionDetailFileViewController::applySelectViews()
{
    // Only a result of 0 counts as nothing checked and offers "Select All". Anything else, a
    // partly checked list included, offers "Deselect All", so exactly one of the two views shows.
    const bool none = SearchApplications::selectType(m_showData) == 0;
    m_allCheckButton->setVisible(none);
    m_allDecheckButton->setVisible(!none);
    m_sortPopupButton->setGeometry(m_sortText->geometry().united(m_sortMenuImage->geometry()));
}

// Takes over a changed m_data without sorting again. Items still present keep their place and new
// ones go to the end in m_data's order: with C, A, B shown and A, C, D in m_data the result is C,
// A, D. New items move to their sorted place at the next sort. The switch to the empty notice is
// left to updateView.
void ExtensionDetailFileViewController::loadData()
{
    loadView();
    // Removed items are gone from the engine's list; the order stays the pane's.
    AppItemList kept;
    for (const AppItemPtr &item : std::as_const(m_showData)) {
        if (m_data.contains(item))
            kept.append(item);
    }
    for (const AppItemPtr &item : std::as_const(m_data)) {
        if (!kept.contains(item))
            kept.append(item);
    }
    m_showData = kept;
    applySelectViews();
    m_currentRow = -1;
    tableViewReloadData();
}

void ExtensionDetailFileViewController::tableViewReloadData()
{
    m_scrollView->setEnable(true);
    m_tableView->setItems(m_showData);
}

bool ExtensionDetailFileViewController::isItemExpandable(const AppItemPtr &item)
{
    return ExtensionFileList::isItemExpandable(item);
}

QString ExtensionDetailFileViewController::checkImageOf(const AppItemPtr &item)
{
    return ExtensionFileList::checkImageOf(item);
}

QString ExtensionDetailFileViewController::pathOf(int line) const
{
    return m_tableView->lineData(line, ExtensionFileList::PathRole).toString();
}

// Gives -1 as long as the list has not been built, so it can be asked before loadView.
int ExtensionDetailFileViewController::lineOf(const AppItemPtr &item) const
{
    return m_tableView ? m_tableView->lineOf(item) : -1;
}

int ExtensionDetailFileViewController::lineOf(const SubAppFileObjPtr &row) const
{
    return m_tableView ? m_tableView->lineOf(row) : -1;
}

// More than a lookup: it scrolls to the line and moves the hover there, because the cell comes
// from the list's hovered line. A line out of range, or a list not built yet, gives null.
CustomTableCellView *ExtensionDetailFileViewController::cellOf(int line) const
{
    if (!m_tableView || line < 0 || line >= m_tableView->count())
        return nullptr;
    // A scroll ends the hover: scroll first.
    m_tableView->scrollTo(m_tableView->model()->index(line, 0));
    m_tableView->hoverRow(line);
    return m_tableView->hoveredCell();
}

// Found by object name, as are the two buttons below. The names have to match those given where
// the cell is made, for hoverChanged connects to the results without a null check.
ImageButton *ExtensionDetailFileViewController::checkBoxOf(CustomTableCellView *cell)
{
    return cell->findChild<ImageButton *>(QStringLiteral("check"));
}

ImageButton *ExtensionDetailFileViewController::finderButtonOf(CustomTableCellView *cell)
{
    return cell->findChild<ImageButton *>(QStringLiteral("finder"));
}

ImageButton *ExtensionDetailFileViewController::viewerButtonOf(CustomTableCellView *cell)
{
    return cell->findChild<ImageButton *>(QStringLiteral("viewer"));
}

// Check marks

void ExtensionDetailFileViewController::onCheck(int line, bool on)
{
    // No item for the line means that it is not in the list, and nothing is changed or told.
    const AppItemPtr item = m_tableView->itemAt(line);
    if (!item)
        return;
    // A line with a file row changes that file alone. Without one the line is the item's own, and
    // the state is set on the item as a whole.
    if (const SubAppFileObjPtr row = m_tableView->rowAt(line))
        row->setIsCheck(on);
    else
        item->setItemEnable(on);
    // The item and all its rows show the new state.
    m_tableView->refreshLines();
    // Comes last, so that the delegate works out its size from the new check state.
    tell();
}

// Reports a changed check state to the delegate. The cast gives null for no delegate or one of
// another class, and then nothing is sent.
void ExtensionDetailFileViewController::tell()
{
    if (auto *show = qobject_cast<ExtensionShowVC *>(delegate()))
        show->updateModueSize();
}

// Sorting

void ExtensionDetailFileViewController::sortAndReload(QAction *chosen, int from, int to)
{
    // Clears one group of the menu, `to` excluded: a key passes 0 and 3 and clears 0 to 2, a
    // direction passes 4 and 6 and clears 4 and 5. The other group keeps its mark, so key and
    // direction are chosen independently.
    for (int i = from; i < to; ++i)
        m_sortItems[i]->setChecked(false);
    // Needed even when the choice is unchanged: clicking a checked item makes Qt uncheck it before
    // triggered is sent, and the loop clears it too.
    chosen->setChecked(true);
    SettingModel::shareSettingModel().setSource(m_ascData);
    // The comparison reads m_ascData at each call, so the slots have to set its key or direction
    // before they come here.
    ItemSort::sort(m_showData, [this](const AppItemPtr &a, const AppItemPtr &b) { return a->compareWithSort(*b, *m_ascData) < 0; });
    tableViewReloadData();
}

void ExtensionDetailFileViewController::onSortByName()
{
    m_ascData->setType(DataSource::Name);
    ToolScreenStyle::label(
        m_sortText, localized("Sort By Name"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    sortAndReload(m_sortItems[sortNameItem], 0, sortDateItem + 1);
    // The label's new text can change its width, and the button lying over it has to follow.
    layoutData();
}

void ExtensionDetailFileViewController::onSortBySize()
{
    m_ascData->setType(DataSource::Size);
    ToolScreenStyle::label(
        m_sortText, localized("Sort By Size"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    sortAndReload(m_sortItems[sortSizeItem], 0, sortDateItem + 1);
    layoutData();
}

void ExtensionDetailFileViewController::onSortByDate()
{
    // Add-ons carry no date: this orders by check state and keeps the label.
    m_ascData->setType(DataSource::Selection);
    // Needs no layoutData, as the label and so the button's place stay as they were.
    sortAndReload(m_sortItems[sortDateItem], 0, sortDateItem + 1);
}

// Changes the direction only; the key in m_ascData stays, and the list is sorted again by it.
void ExtensionDetailFileViewController::onAscending()
{
    m_ascData->setAsc(DataSource::Ascending);
    sortAndReload(m_sortItems[sortAscendItem], sortAscendItem, sortDescendItem + 1);
}

void ExtensionDetailFileViewController::onDescending()
{
    m_ascData->setAsc(DataSource::Descending);
    sortAndReload(m_sortItems[sortDescendItem], sortAscendItem, sortDescendItem + 1);
}

// Help tip

void ExtensionDetailFileViewController::onTip()
{
    // The button has already toggled itself when this runs, so its state is the one the user asks
    // for.
    const bool show = m_helpTipButton->isChecked();
    // Stored inverted: true means that the tip is closed. Opening the tip stores false, and
    // loadView turns the value round again when it reads it.
    UserDefaults::standard().setBool(tipKey(), !show);
    showTip(show, true);
    UserDefaults::standard().synchronize();
}

// Opens or closes the tip, either at once, as updateView does, or by sliding it, as onTip does.
// The button's mark and image are set in both cases.
void ExtensionDetailFileViewController::showTip(bool show, bool animate)
{
    loadView();
    m_helpTipButton->setChecked(show);
    m_helpTipButton->setImage(NamedImage::pixmap(show ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
    if (animate && m_tipAnimating)
        return;
    // Set before any layout, since layoutData reads it for the frames and the visibility, both
    // here and when the animation ends.
    m_tipShown = show;
    // If an animation is still running, layoutData leaves the two frames alone, and its finished
    // handler then settles them by the m_tipShown just set.
    if (!animate) {
        layoutData();
        return;
    }
    // The slide starts from the frames as they are on screen, not from computed ones.
    QRect scrollFrom = m_scrollView->geometry();
    QRect tipFrom = m_tipView->geometry();
    QRect scrollTo;
    QRect tipTo;
    tipFrames(show, &scrollTo, &tipTo);
    // A closed tip is hidden, so it must be shown before it can grow. When closing, the layoutData
    // call at the end hides it.
    m_tipView->show();
    // Set before the start, so that a resize from the first step on leaves the moving frames
    // alone.
    m_tipAnimating = true;
    auto *animation = new QVariantAnimation(this);
    m_tipAnimation = animation;
    animation->setDuration(tipDuration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Blends each side of the rectangle separately, and `t` already has the easing applied.
    // Halfway, a scroll view going from y 30, height 370 to y 130, height 270 stands at y 80 with
    // height 320: its lower edge stays at 400 while the upper one moves.
    const auto mix = [](const QRect &from, const QRect &to, double t) {
        return QRect(qRound(from.x() + (to.x() - from.x()) * t), qRound(from.y() + (to.y() - from.y()) * t),
            qRound(from.width() + (to.width() - from.width()) * t), qRound(from.height() + (to.height() - from.height()) * t));
    };
    // The rectangles and `mix` are captured by copy because they are locals of showTip, which
    // returns long before the last step.
    connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant &value) {
        const double t = value.toDouble();
        m_scrollView->setGeometry(mix(scrollFrom, scrollTo, t));
        m_tipView->setGeometry(mix(tipFrom, tipTo, t));
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        // Cleared first, or layoutData would return before setting the final frames and hiding a
        // closed tip.
        m_tipAnimating = false;
        layoutData();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Finder and Viewer

void ExtensionDetailFileViewController::onFinder(const QString &path)
{
    SoundPlayer::player().playLittleButtonSound();
    Workspace::revealPath(path);
}

void ExtensionDetailFileViewController::onView(const QString &path)
{
    FileInfoWindow::showInfo(path, m_root ? m_root->window() : nullptr);
}

void ExtensionDetailFileViewController::onFinderOnRight()
{
    SoundPlayer::player().playLittleButtonSound();
    // Looked up again because popup does not block: the list may have been reloaded since the menu
    // opened, and the line may be gone.
    if (m_tableView->itemAt(m_clickedLine))
        Workspace::revealPath(pathOf(m_clickedLine));
}

void ExtensionDetailFileViewController::onViewerOnRight()
{
    SoundPlayer::player().playLittleButtonSound();
    if (m_tableView->itemAt(m_clickedLine))
        FileInfoWindow::showInfo(pathOf(m_clickedLine), m_root ? m_root->window() : nullptr);
}

// Hover

void ExtensionDetailFileViewController::hoverChanged(CustomTableCellView *current)
{
    // The bar may be the one reporting (goFolder): it goes once that is over.
    if (m_pathVC) {
        // Hidden at once so that the old bar does not linger beside the new one, while deletion
        // waits for the event loop.
        m_pathVC->hide();
        m_pathVC->deleteLater();
    }
    m_pathVC = nullptr;
    m_currentRow = -1;
    // Null means that no line is hovered any more; the cleanup above is all that is needed.
    if (!current)
        return;
    // The line is captured by value in the handlers below, while the path is looked up only when a
    // button is clicked.
    const int line = current->property("line").toInt();
    // Here `on` is the box's state after the click, so it is passed on as it is, unlike in the
    // checkToggled handler, which has to derive the new state from the old.
    connect(checkBoxOf(current), &QAbstractButton::clicked, this, [this, line](bool on) { onCheck(line, on); });
    connect(finderButtonOf(current), &QAbstractButton::clicked, this, [this, line] { onFinder(pathOf(line)); });
    connect(viewerButtonOf(current), &QAbstractButton::clicked, this, [this, line] { onView(pathOf(line)); });
    m_pathVC = FileRowHover::showPath(current, this, line, pathOf(line));
    m_currentRow = line;
}

// Only forgets the current row. The bar is left in place, as it may be the caller; hoverChanged
// removes it.
void ExtensionDetailFileViewController::goFolder()
{
    m_currentRow = -1;
}

// Ends the hover when the visible part of the list moves, since the line under the pointer is then
// another one. Needs the list, so loadView must have run.
void ExtensionDetailFileViewController::tableClipBoundsChanged()
{
    m_tableView->hoverRow(-1);
}
