/*
 * Shows one junk category's found items as painted rows and applies checks, sorting and ignoring
 * straight to the engine's own result list. Views are built once in the constructor; update() then
 * reloads the model and enter() fills the category's texts and picks either the list or the
 * "nothing found" pane. Pointer moves reach eventFilter(), which passes the row to hoverRow();
 * that lays a single live cell over the painted row and enterCell() adds its path bar. Changes go
 * to the engine first, then to the model and buttons, and last to the delegate. Reordering or
 * removing items needs reloadData(), since the model holds its own list.
 */
#include "ScanCode/ui/SystemDetailFileViewController.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/FileItemCell.h"
#include "ScanCode/ui/FileItemDelegate.h"
#include "ScanCode/ui/FileItemModel.h"
#include "ScanCode/ui/SystemDetailFileDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "public/ui/RightOverlayScroller.h"
#include "public/ui/TagView2.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// Stores the opposite of what the key's text suggests: true means the tip was closed. Readers and
// writers therefore both negate it.
const QString kTipShowKey = QStringLiteral("SystemTipShow");
// Serves twice: as the settings key of the ignored paths, and, with "Update" appended, as the name
// of the notification posted when that list grows.
const QString kIgnoreListKey = QStringLiteral("SystemIgnoreList");

// Pixel heights stacked from the top by layoutView(): the header, then the bar with the check and
// sort controls, then the tip when it is open, then the list.
constexpr int headerHeight = 70;
constexpr int barHeight = 35;
constexpr int tipShownHeight = 100;
constexpr int tipAnimationDuration = 250;

// Sort menu positions (from 0): keys, a separator, then the directions.
constexpr int sortSizeItem = 0;
constexpr int sortNameItem = 1;
constexpr int sortSelectionItem = 2;
// Starts at 4 because the separator takes position 3 in m_sortItems.
constexpr int sortAscendItem = 4;
constexpr int sortDescendItem = 5;

} // namespace

SystemDetailFileViewController::SystemDetailFileViewController(QObject *parent)
    : DetailBaseViewController(parent)
{
    // No category is read while the views are built. The name, advice and rows come later through
    // enter() and reloadData().
    setView(buildView());
}

SystemDetailFileViewController::~SystemDetailFileViewController()
{
    // Drops any registration under this object, so the notification center cannot call back into a
    // destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QWidget *SystemDetailFileViewController::buildView()
{
    // The call-back runs layoutView(), which returns early while m_view is still null, as it is
    // during this constructor call. After the assignment layoutView() touches nearly every child
    // view, so nothing may trigger it until they all exist.
    m_view = new LayoutView(nullptr, [this] { layoutView(); });
    ToolScreenStyle::fillBackground(m_view, QColor(53, 53, 59));

    m_header = new QWidget(m_view);
    m_moduleNameText = ToolScreenStyle::makeLabel(m_header);
    m_removeNoticeInfo = ToolScreenStyle::makeLabel(m_header);
    m_helpTipButton = ToolScreenStyle::makeImageButton(m_header, QStringLiteral("helptips-icon"), QString());
    m_helpTipButton->setFixedSize(20, 20);
    m_helpTipButton->setToolTip(ToolScreenStyle::localized("Help"));
    connect(m_helpTipButton, &QAbstractButton::clicked, this, [this] { onTip(!m_tipOpen); });

    m_dataShowView = new QWidget(m_view);
    m_barView = new QWidget(m_dataShowView);
    m_allCheckButton = ToolScreenStyle::makeImageButton(m_barView, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(m_barView, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(m_barView, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    // The three boxes share one spot in layoutView(). setButtonsFromStatus() and setAllChecked()
    // show one of them at a time, so they look like a single three-state box.
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
        button->setFixedSize(18, 18);
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &SystemDetailFileViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &SystemDetailFileViewController::onAllDecheck);
    // A partly checked category checks every item, as the category box does.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &SystemDetailFileViewController::onAllCheck);

    m_sortText = ToolScreenStyle::makeLabel(m_barView);
    m_sortText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sortMenuImage = new ImageView(m_barView);
    m_sortMenuImage->setImageNamed(QStringLiteral("sortby-normal"));
    // The image lies within the sort button's area. Letting the mouse through keeps a click on the
    // icon a click on the button.
    m_sortMenuImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sortButton = new ImageButton(m_barView);
    m_sortButton->setCursor(Qt::PointingHandCursor);
    m_sortButton->setToolTip(ToolScreenStyle::localized("Sort"));
    m_sortMenu = new QMenu(m_sortButton);
    const char *const sortTitles[] = {"Size", "Name", "Selection", nullptr, "Ascending", "Descending"};
    for (const char *title : sortTitles) {
        if (!title) {
            // The separator is stored too, so that list positions match the sort item constants;
            // without it "Ascending" would sit at 3 instead of 4.
            m_sortItems.append(m_sortMenu->addSeparator());
            continue;
        }
        QAction *item = m_sortMenu->addAction(ToolScreenStyle::localized(title));
        item->setCheckable(true);
        m_sortItems.append(item);
    }
    connect(m_sortItems[sortSizeItem], &QAction::triggered, this, &SystemDetailFileViewController::onSizeSort);
    connect(m_sortItems[sortNameItem], &QAction::triggered, this, &SystemDetailFileViewController::onNameSort);
    connect(m_sortItems[sortSelectionItem], &QAction::triggered, this, &SystemDetailFileViewController::onSelectionSort);
    connect(m_sortItems[sortAscendItem], &QAction::triggered, this, &SystemDetailFileViewController::onAscendSort);
    connect(m_sortItems[sortDescendItem], &QAction::triggered, this, &SystemDetailFileViewController::onDescendSort);
    connect(m_sortMenu, &QMenu::aboutToShow, this, [this] { m_sortMenuImage->setImageNamed(QStringLiteral("sortby-click")); });
    connect(m_sortMenu, &QMenu::aboutToHide, this, [this] { m_sortMenuImage->setImageNamed(QStringLiteral("sortby-normal")); });
    connect(m_sortButton, &QAbstractButton::clicked, this, [this] {
        // Lines up the menu's right edge with the button's, just below it. With a button 60 wide
        // and a menu 130 wide, x is 60 - 130 = -70, so the menu spans -70 to 60 in button
        // coordinates.
        m_sortMenu->popup(
            m_sortButton->mapToGlobal(QPoint(m_sortButton->width() - m_sortMenu->sizeHint().width(), m_sortButton->height())));
    });

    m_tipView = new QWidget(m_dataShowView);
    ToolScreenStyle::fillBackground(m_tipView, QColor(63, 63, 71));
    m_moduleInfoText = ToolScreenStyle::makeLabel(m_tipView);
    m_moduleInfoText->setWordWrap(true);
    m_moduleInfoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_listView = new QListView(m_dataShowView);
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to come before the valueChanged connection further down: setting a new bar deletes the
    // old one, along with any connection made to it.
    m_listView->setVerticalScrollBar(new RightOverlayScroller(m_listView));
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the view measure one row and reuse the size, which matters with very long lists. Rows
    // must therefore all keep the same height.
    m_listView->setUniformItemSizes(true);
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a mouse button is held, and eventFilter()
    // would not see a plain hover.
    m_listView->setMouseTracking(true);
    m_listView->viewport()->setAutoFillBackground(false);
    m_listView->setAutoFillBackground(false);
    m_listView->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_model = new FileItemModel(this);
    m_listView->setModel(m_model);
    m_rowPainter = new FileItemDelegate(m_listView);
    m_listView->setItemDelegate(m_rowPainter);
    m_viewport = m_listView->viewport();
    m_viewport->installEventFilter(this);

    // The one widget row: it follows the pointer from row to row.
    m_hoverCell = new FileItemCell(m_listView->viewport());
    m_hoverCell->setDelegate(this);
    m_hoverCell->setTableView(m_listView->viewport());
    m_hoverCell->myAddTrackingArea();
    m_hoverCell->hide();
    connect(m_hoverCell, &FileItemCell::checkClicked, this, [this](FileItemCell *c) { onCheck(c->row(), c->isChecked()); });
    connect(m_hoverCell, &FileItemCell::finderClicked, this, [this](FileItemCell *c) { onFinder(c->row()); });
    connect(m_hoverCell, &FileItemCell::viewerClicked, this, [this](FileItemCell *c) { onViewer(c->row()); });
    connect(m_hoverCell, &FileItemCell::ignoreClicked, this, [this](FileItemCell *c) { onIgnore(c->row()); });

    m_contextMenu = new QMenu(m_view);
    // A right click outside the rows gives row -1, for which contextMenuForRow() returns an
    // emptied menu, and nothing pops up. The position is relative to the widget clicked, so the
    // hover cell and the viewport each pass themselves for the mapping.
    const auto popMenu = [this](QWidget *from, const QPoint &pos, qint64 row) {
        QMenu *menu = contextMenuForRow(row);
        if (!menu->isEmpty())
            menu->popup(from->mapToGlobal(pos));
    };
    m_listView->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listView->viewport(), &QWidget::customContextMenuRequested, this,
        [this, popMenu](const QPoint &pos) { popMenu(m_listView->viewport(), pos, m_listView->indexAt(pos).row()); });
    m_hoverCell->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_hoverCell, &QWidget::customContextMenuRequested, this,
        [this, popMenu](const QPoint &pos) { popMenu(m_hoverCell, pos, m_hoverCell->row()); });
    connect(m_listView->verticalScrollBar(), &QScrollBar::valueChanged, this, &SystemDetailFileViewController::tableClipBoundsChanged);

    m_okImage = new QWidget(m_view);
    m_okImageView2 = new ImageView(m_okImage);
    m_okTitleView = ToolScreenStyle::makeLabel(m_okImage);
    m_okDetailView = ToolScreenStyle::makeLabel(m_okImage);
    m_okDetailView->setWordWrap(true);
    m_okImage->hide();

    // Lays the page out at once through layoutView(), so it must stay after the creation of every
    // view that method moves.
    showTip(!UserDefaults::standard().boolForKey(kTipShowKey), false);
    setCurrentRow(-1);
    // The starting sort, by size and ascending, agrees with the menu marks and label set by
    // resetUI(). Change both together.
    m_ascData = std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending);
    resetUI();
    return m_view;
}

KypCleanManager &SystemDetailFileViewController::engine() const
{
    return *KypCleanManager::shareKypCLean();
}

// Points into the engine's store, so changes made through it are changes to the results
// themselves. Null when the store has no entry for the category. Use the pointer at once and do
// not keep it, as the engine may change its store.
ScaneOuputObjectList *SystemDetailFileViewController::mutableItems() const
{
    CacheScanner::Store &store = engine().discData();
    auto found = store.find(category());
    return found == store.end() ? nullptr : &found.value();
}

// Returns a list by value, so sorting or shortening it leaves the engine alone. The entries are
// still pointers to the shared items, which is why a check made through one list is seen through
// the other.
ScaneOuputObjectList SystemDetailFileViewController::items() const
{
    const ScaneOuputObjectList *list = mutableItems();
    return list ? *list : ScaneOuputObjectList();
}

ScaneOuputObjectPtr SystemDetailFileViewController::itemAt(qint64 row) const
{
    const ScaneOuputObjectList *list = mutableItems();
    // Covers both "no row" (-1) and a row remembered from before the list shrank. With 3 items,
    // rows 0 to 2 are valid and row 3 gives a null pointer, which callers test for.
    if (!list || row < 0 || row >= list->size())
        return {};
    return list->at(row);
}

SystemDetailFileDelegate *SystemDetailFileViewController::fileDelegate() const
{
    // Gives null when no delegate is set or when it does not implement this interface, so callers
    // check before each report.
    return dynamic_cast<SystemDetailFileDelegate *>(delegate());
}

QRect SystemDetailFileViewController::rowRect(qint64 row) const
{
    // The rectangle is in viewport coordinates and depends on the scroll position. It goes stale
    // when the list scrolls or is resized.
    return m_listView->visualRect(m_model->index(int(row)));
}

void SystemDetailFileViewController::update()
{
    endHover();
    reloadData();
    enter();
    // A row that moved in under a resting pointer (after an ignore) shows its
    // hover at once rather than after the next move.
    QWidget *rows = m_listView->viewport();
    // Must come last: reloadData() and enter() both end the hover, and enter() also settles the
    // geometry that indexAt() relies on.
    if (rows->isVisible() && rows->underMouse())
        hoverRow(m_listView->indexAt(rows->mapFromGlobal(QCursor::pos())).row());
}

void SystemDetailFileViewController::reloadData()
{
    // The hover cell and path bar belong to a row of the old list, so they go before the model
    // gets its new one.
    endHover();
    m_model->setItems(items());
}

void SystemDetailFileViewController::enter()
{
    // Takes the tip's state from the settings again, without animation, so a page being entered
    // appears in its final layout.
    showTip(!UserDefaults::standard().boolForKey(kTipShowKey), false);
    endHover();

    ToolScreenStyle::label(m_moduleNameText, KypCleanManager::convertModule(category()), LabelStyle::KernString2,
        face("Helvetica Neue Light", 19), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_moduleInfoText, KypCleanManager::convertModuleDest(category()), LabelStyle::KernString2,
        face("Helvetica Neue Light", 12), ToolScreenStyle::textColor());
    ToolScreenStyle::label(m_removeNoticeInfo,
        ToolScreenStyle::localized("Regularly clean the operating system to release space of hard drive"), LabelStyle::KernString2,
        face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());

    // With items, the list and its bar show and the box follows the check states. Without any, the
    // whole data area gives way to the message pane.
    if (!items().isEmpty()) {
        m_listView->show();
        m_okImage->hide();
        m_dataShowView->show();
        setButtonsFromStatus();
    } else {
        m_listView->hide();
        m_dataShowView->hide();
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_halfSelectButton->hide();
        m_okImage->show();
        ToolScreenStyle::label(m_okTitleView, ToolScreenStyle::localized("No unneeded item to be removed"),
            LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 18), ToolScreenStyle::titleColor());
        // An empty list has two meanings. Either the category was scanned to its end and nothing
        // was found, or the scan stopped before finishing it, and the text and icon tell them
        // apart.
        if (engine().bScanFinsh(category())) {
            ToolScreenStyle::label(m_okDetailView, ToolScreenStyle::localized("There are no unneeded Files to removed"),
                LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
            m_okImageView2->setImageNamed(QStringLiteral("complete-icon"));
        } else {
            ToolScreenStyle::label(m_okDetailView,
                ToolScreenStyle::localized("Scan was interrupted before this section has been completely"),
                LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
            m_okImageView2->setImageNamed(QStringLiteral("interrupt-icon"));
        }
    }
    layoutView();
}

void SystemDetailFileViewController::resetUI()
{
    // Restores just the label and the menu marks. It neither changes m_ascData nor sorts the list.
    ToolScreenStyle::label(
        m_sortText, ToolScreenStyle::localized("Size"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(169, 169, 169));
    for (QAction *item : std::as_const(m_sortItems))
        item->setChecked(false);
    m_sortItems[sortSizeItem]->setChecked(true);
    m_sortItems[sortAscendItem]->setChecked(true);
    layoutView();
}

void SystemDetailFileViewController::setScrollViewHidden(bool hidden)
{
    // Affects the scroll bar alone; the list itself stays visible.
    m_listView->setVerticalScrollBarPolicy(hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void SystemDetailFileViewController::setButtonsFromStatus()
{
    // The status picks the box: 0 shows the one that checks everything, 2 the one that unchecks
    // everything, and 1 the half box, whose click also checks everything.
    const int status = KypCleanManager::checkStatus(items());
    m_allCheckButton->setVisible(status == 0);
    m_allDecheckButton->setVisible(status == 2);
    m_halfSelectButton->setVisible(status == 1);
}

void SystemDetailFileViewController::onCheck(qint64 row, bool checked)
{
    SoundPlayer::player().playLittleButtonSound();
    const ScaneOuputObjectPtr item = itemAt(row);
    if (!item)
        return;
    // The item is shared with the engine, so this is the change that counts. The steps after it
    // bring the hover cell, the painted row, the box above the list and the delegate in line with
    // it, the delegate last so that it reads the new state.
    item->setIsCheck(checked);
    if (m_hoverCell->row() == row)
        m_hoverCell->setChecked(checked);
    m_model->checksChanged(int(row));
    setButtonsFromStatus();
    if (SystemDetailFileDelegate *owner = fileDelegate())
        owner->updateModueSize(category());
}

void SystemDetailFileViewController::onAllCheck()
{
    setAllChecked(true);
}

void SystemDetailFileViewController::onAllDecheck()
{
    setAllChecked(false);
}

void SystemDetailFileViewController::setAllChecked(bool on)
{
    SoundPlayer::player().playLittleButtonSound();
    engine().setCheck(category(), on);
    setCurrentRow(-1);
    reloadData();
    // Sets the boxes directly instead of reading the status again: after checking everything the
    // uncheck box shows, after unchecking everything the check box, and the half box in neither
    // case.
    m_allCheckButton->setVisible(!on);
    m_allDecheckButton->setVisible(on);
    m_halfSelectButton->hide();
    if (SystemDetailFileDelegate *owner = fileDelegate())
        owner->updateModueSize(category());
}

void SystemDetailFileViewController::onFinder(qint64 row)
{
    SoundPlayer::player().playLittleButtonSound();
    if (const ScaneOuputObjectPtr item = itemAt(row))
        Workspace::revealPath(item->path());
    endHover();
}

void SystemDetailFileViewController::onViewer(qint64 row)
{
    if (const ScaneOuputObjectPtr item = itemAt(row))
        FileInfoWindow::showInfo(item->path(), m_view->window());
    endHover();
}

void SystemDetailFileViewController::onIgnore(qint64 row)
{
    askIgnore(row);
}

void SystemDetailFileViewController::onFinderOnRight()
{
    SoundPlayer::player().playLittleButtonSound();
    // The row was noted by contextMenuForRow() when the menu was requested. itemAt() checks its
    // range again, so a row beyond the end of a shortened list does nothing.
    if (const ScaneOuputObjectPtr item = itemAt(m_rightRow))
        Workspace::revealPath(item->path());
}

void SystemDetailFileViewController::onViewerOnRight()
{
    SoundPlayer::player().playLittleButtonSound();
    if (const ScaneOuputObjectPtr item = itemAt(m_rightRow))
        FileInfoWindow::showInfo(item->path(), m_view->window());
}

void SystemDetailFileViewController::onAddIgnoreOnRight()
{
    askIgnore(m_rightRow);
}

QMenu *SystemDetailFileViewController::contextMenuForRow(qint64 row)
{
    // One menu is reused for every right click, so the previous entries are removed first. Its
    // actions carry no row of their own and read m_rightRow when triggered, which is why that is
    // set before they are added.
    m_contextMenu->clear();
    m_rightRow = row >= 0 && row < numberOfRows() ? row : -1;
    if (m_rightRow < 0)
        return m_contextMenu;
    QAction *finder
        = m_contextMenu->addAction(ToolScreenStyle::localized("Finder"), this, &SystemDetailFileViewController::onFinderOnRight);
    finder->setShortcut(QKeySequence(QStringLiteral("F")));
    QAction *viewer
        = m_contextMenu->addAction(ToolScreenStyle::localized("Viewer"), this, &SystemDetailFileViewController::onViewerOnRight);
    viewer->setShortcut(QKeySequence(QStringLiteral("V")));
    return m_contextMenu;
}

void SystemDetailFileViewController::askIgnore(qint64 row)
{
    const ScaneOuputObjectPtr item = itemAt(row);
    if (!item)
        return;
    m_ignoreIndex = row;
    // The answer names the item asked about, whatever the list holds by then.
    IgnoreQuestion::ask(
        m_view->window(), this, [this, item] { addIgnore(item); }, [this] { m_ignoreIndex = -1; });
}

// Records the path and removes the item from the results. A null item does nothing. An item whose
// path is already recorded is still taken out of the engine's list, and the page and delegate are
// still updated.
void SystemDetailFileViewController::addIgnore(const ScaneOuputObjectPtr &item)
{
    if (!item)
        return;
    UserDefaults &defaults = UserDefaults::standard();
    QStringList ignored = defaults.stringArrayForKey(kIgnoreListKey);
    // Keeps each path from being added twice. The list is saved before the notification is posted,
    // so an observer that reads the settings finds the new path; with no change, nothing is
    // posted.
    if (!ignored.contains(item->path())) {
        ignored.append(item->path());
        defaults.setValue(kIgnoreListKey, ignored);
        defaults.synchronize();
        NotificationCenter::defaultCenter().post(kIgnoreListKey + QStringLiteral("Update"));
    }
    // The engine has to drop the item before update() reloads the rows, and the delegate hears of
    // it last, when both are up to date.
    engine().ignoreData(item, category());
    update();
    if (SystemDetailFileDelegate *owner = fileDelegate())
        owner->updateWithIgnore(category());
}

void SystemDetailFileViewController::onSizeSort()
{
    m_ascData->setType(DataSource::Size);
    ascDataUpdate();
    // Clears positions 0 to 3, the sort keys and the separator, and leaves the direction marks at
    // 4 and 5 as they are.
    markSortItems(m_sortItems[sortSizeItem], 0, 4);
    ToolScreenStyle::label(
        m_sortText, ToolScreenStyle::localized("Size"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(169, 169, 169));
}

void SystemDetailFileViewController::onNameSort()
{
    m_ascData->setType(DataSource::Name);
    ascDataUpdate();
    markSortItems(m_sortItems[sortNameItem], 0, 4);
    ToolScreenStyle::label(
        m_sortText, ToolScreenStyle::localized("Name"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(169, 169, 169));
}

void SystemDetailFileViewController::onSelectionSort()
{
    m_ascData->setType(DataSource::Selection);
    ascDataUpdate();
    markSortItems(m_sortItems[sortSelectionItem], 0, 4);
    ToolScreenStyle::label(
        m_sortText, ToolScreenStyle::localized("Selection"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(169, 169, 169));
}

void SystemDetailFileViewController::onAscendSort()
{
    m_ascData->setAsc(DataSource::Ascending);
    ascDataUpdate();
    // Clears positions 4 and 5 only, so the chosen sort key keeps its mark. The end of the range
    // is exclusive, hence the + 1.
    markSortItems(m_sortItems[sortAscendItem], sortAscendItem, sortDescendItem + 1);
}

void SystemDetailFileViewController::onDescendSort()
{
    m_ascData->setAsc(DataSource::Descending);
    ascDataUpdate();
    markSortItems(m_sortItems[sortDescendItem], sortAscendItem, sortDescendItem + 1);
}

// Makes the checkable actions from "from" up to, but not including, "to" behave as an exclusive
// group. The chosen one is checked last, because clicking an entry that was already checked has
// just toggled it off.
void SystemDetailFileViewController::markSortItems(QAction *chosen, int from, int to)
{
    for (int i = from; i < to && i < m_sortItems.size(); ++i)
        m_sortItems[i]->setChecked(false);
    chosen->setChecked(true);
    layoutView();
}

void SystemDetailFileViewController::ascDataUpdate()
{
    // Published before sorting, because the comparison below is handed two items and no key or
    // direction. This happens even when the category has no list to sort.
    SettingModel::shareSettingModel().setSource(m_ascData);
    // Sorts the engine's list in place, so the order outlasts this page's model. A negative
    // comparison puts the first item ahead. The model keeps the old order until reloadData() runs.
    if (ScaneOuputObjectList *list = mutableItems())
        ItemSort::sort(*list, [](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) { return a->compareWithSort(*b) < 0; });
    setCurrentRow(-1);
    reloadData();
}

void SystemDetailFileViewController::onTip(bool show)
{
    // Saves the choice negated, matching the reads in buildView() and enter(): opening the tip
    // stores false.
    UserDefaults::standard().setBool(kTipShowKey, !show);
    UserDefaults::standard().synchronize();
    showTip(show, true);
}

void SystemDetailFileViewController::showTip(bool show, bool animated)
{
    m_tipOpen = show;
    m_helpTipButton->setImage(NamedImage::pixmap(show ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
    const int target = show ? tipShownHeight : 0;
    // The direct path sets the final height in one step, 100 when shown and 0 when not, and starts
    // no animation.
    if (!animated) {
        m_tipHeight = target;
        layoutView();
        return;
    }
    if (m_animi)
        return;
    m_animi = true;
    auto *animation = new QVariantAnimation(m_view);
    animation->setDuration(tipAnimationDuration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Starts from the present height: 0 to 100 when opening a closed tip, 100 to 0 when closing an
    // open one. Each step lays the page out again, so the list slides along with the tip.
    animation->setStartValue(m_tipHeight);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_tipHeight = value.toInt();
        layoutView();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        m_tipHeight = target;
        m_animi = false;
        layoutView();
    });
    // The animation deletes itself once it stops, so no pointer to it is kept; m_animi alone
    // records that one is running.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Builds the path bar for the hovered cell and makes its row current. It may be reached twice for
// one hover, from the cell's own report and from hoverRow(). The second call stops at the check
// below, since the row is current and has its bar.
void SystemDetailFileViewController::enterCell(CustomTableCellView *view)
{
    auto *cell = qobject_cast<FileItemCell *>(view);
    // The cell reports its own showing under the pointer, once it is hovered already.
    if (!cell || !cell->isVisible() || (currentRow() == cell->row() && m_pathVC))
        return;
    cell->setHovered(true);
    dropPathBar();
    TagView2 *holder = cell->pathHolder();
    // The bar is a child of the cell's holder and fills it. A new one is made for each hovered
    // row, so the previous bar is dropped first.
    m_pathVC = new PathControl(QRect(0, 0, holder->width(), holder->height()), holder);
    m_pathVC->setIndex(cell->row());
    m_pathVC->setDelegate(this);
    if (cell->item())
        m_pathVC->setPath(cell->item()->path());
    m_pathVC->show();
    setCurrentRow(cell->row());
}

void SystemDetailFileViewController::exitCell(CustomTableCellView *view)
{
    auto *cell = qobject_cast<FileItemCell *>(view);
    if (!cell)
        return;
    // An exit counts only for the current row. While hoverRow() moves the cell to a new row, the
    // cell already has the new number but the old row is still current, so a report arriving then
    // is ignored.
    if (cell->row() == currentRow())
        endHover();
}

// Takes away everything a hover puts up: the cell, the gap in the painted rows, the path bar and
// the current row. Calling it with no hover active is harmless, and many methods do so before
// changing the list.
void SystemDetailFileViewController::endHover()
{
    m_hoverCell->setHovered(false);
    m_hoverCell->hide();
    coverRow(-1);
    dropPathBar();
    setCurrentRow(-1);
}

void SystemDetailFileViewController::dropPathBar()
{
    // The bar may be the one reporting (goFolder): it goes once that is over.
    if (m_pathVC) {
        m_pathVC->hide();
        m_pathVC->deleteLater();
    }
    // Cleared by hand because deleteLater() keeps the object alive until control returns to the
    // event loop. Until then the QPointer would still look set, and enterCell() would take the old
    // bar for a live one.
    m_pathVC = nullptr;
}

void SystemDetailFileViewController::goFolder()
{
    endHover();
}

void SystemDetailFileViewController::tableClipBoundsChanged()
{
    // A scroll puts another row under the pointer and makes the cell's rectangle stale. The next
    // pointer move starts a fresh hover.
    endHover();
}

void SystemDetailFileViewController::layoutView()
{
    if (!m_view)
        return;
    const int w = m_view->width();
    const int h = m_view->height();
    m_header->setGeometry(0, 0, w, headerHeight);
    m_moduleNameText->setGeometry(20, 14, qMax(0, w - 80), 28);
    m_removeNoticeInfo->setGeometry(20, 44, qMax(0, w - 40), 18);
    m_helpTipButton->move(w - 20 - m_helpTipButton->width(), 18);

    m_dataShowView->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    const int dataHeight = m_dataShowView->height();
    m_barView->setGeometry(0, 0, w, barHeight);
    // All three go to the same place, so switching between them does not shift the bar.
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
        button->move(16, (barHeight - button->height()) / 2);
    // The sort controls are placed from the right edge inwards. With a width of 500 and text 40
    // wide, the icon is at 464, the text at 464 - 6 - 40 = 418, and the button spans 418 to 480,
    // covering both.
    const int sortTextWidth = qMax(40, m_sortText->sizeHint().width());
    m_sortMenuImage->setGeometry(w - 20 - 16, (barHeight - 16) / 2, 16, 16);
    m_sortText->setGeometry(m_sortMenuImage->x() - 6 - sortTextWidth, 0, sortTextWidth, barHeight);
    m_sortButton->setGeometry(m_sortText->x(), 4, w - 20 - m_sortText->x(), barHeight - 8);

    m_tipView->setGeometry(0, barHeight, w, m_tipHeight);
    m_tipView->setVisible(m_tipHeight > 0);
    // The text height is held at 0 while the tip is under 20 pixels high, as in the first steps of
    // its opening. Fully open, it is 100 - 20 = 80.
    m_moduleInfoText->setGeometry(20, 12, qMax(0, w - 40), qMax(0, m_tipHeight - 20));
    // The list starts at 35 + 0 = 35 with the tip closed and at 35 + 100 = 135 with it open, and
    // takes the height that remains.
    const int listY = barHeight + m_tipHeight;
    m_listView->setGeometry(0, listY, w, qMax(0, dataHeight - listY));
    // Uses the list's geometry, so it has to follow the list's placement above.
    if (m_hoverCell->isVisible())
        m_hoverCell->setGeometry(rowRect(m_hoverCell->row()));

    m_okImage->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    const int okHeight = m_okImage->height();
    // Centers the message block roughly and holds it at the top edge when there is little room.
    // For a height of 400, top is 200 - 110 = 90, which puts the icon at 90, the title at 172 and
    // the detail text at 204.
    const int top = qMax(0, okHeight / 2 - 110);
    m_okImageView2->setGeometry((w - 64) / 2, top, 64, 64);
    m_okTitleView->setGeometry(20, top + 82, qMax(0, w - 40), 28);
    m_okDetailView->setGeometry(30, top + 114, qMax(0, w - 60), 40);
}

void SystemDetailFileViewController::hoverRow(qint64 row)
{
    // A pointer below the last row has no item, which ends the hover instead of leaving the cell
    // on the row it left.
    const ScaneOuputObjectPtr item = m_model->itemAt(int(row));
    if (!item) {
        endHover();
        return;
    }
    // Moves within one row end here, so the cell is not set up again for each of them. Visibility
    // is tested too, because a hidden cell keeps its last row number.
    if (m_hoverCell->isVisible() && m_hoverCell->row() == row)
        return;
    // Item, row and geometry are set before show(), as showing the cell under the pointer can
    // itself lead to enterCell(), which reads them. The call at the end covers the case where the
    // cell made no such report.
    m_hoverCell->setItem(item, row);
    m_hoverCell->setGeometry(rowRect(row));
    coverRow(int(row));
    m_hoverCell->show();
    m_hoverCell->raise();
    enterCell(m_hoverCell);
}

void SystemDetailFileViewController::coverRow(int row)
{
    const int before = m_rowPainter->coveredRow();
    if (before == row)
        return;
    m_rowPainter->setCoveredRow(row);
    // Repaints just the row that was covered and the one that now is. Going from 3 to 5 updates
    // both; going from 3 to -1 updates row 3 only.
    for (int changed : {before, row}) {
        if (changed >= 0)
            m_listView->viewport()->update(rowRect(changed));
    }
}

bool SystemDetailFileViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_viewport)
        return DetailBaseViewController::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        hoverRow(m_listView->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row());
        break;
    case QEvent::MouseButtonRelease: {
        // A box is ticked at once, even before the pointer's row is covered.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = m_listView->indexAt(pos);
        // Acts on a left release inside a painted check box and flips that item's state. The event
        // is then consumed, so the list does not handle the same click as well.
        if (mouse->button() == Qt::LeftButton && index.isValid()
            && FileItemDelegate::checkBoxRect(m_listView->visualRect(index)).contains(pos)) {
            const ScaneOuputObjectPtr item = m_model->itemAt(index.row());
            onCheck(index.row(), item && !item->isCheck());
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        // A list that fits keeps the wheel to itself, as the page around it must not move.
        if (m_listView->verticalScrollBar()->maximum() == 0)
            return true;
        break;
    default:
        break;
    }
    return DetailBaseViewController::eventFilter(watched, event);
}
