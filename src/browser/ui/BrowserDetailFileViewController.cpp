/*
 * Shows the items of one privacy group as a tree, under a header with a check button, a foldable
 * help tip and a sort drop-down. The module name picks the data and the actions offered, so it
 * must be set before update or enter; these fetch the rows from the engine and pass them through
 * showItems to the model and the layout. Checks are changed in the engine or the model, after
 * which the header button and the delegate's size are refreshed. Sorting works on copies in the
 * background and hands the new order to the engine on the main thread, where the rows are then
 * fetched again.
 */
#include "browser/ui/BrowserDetailFileViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "browser/BroswerManager.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserScreenText.h"
#include "browser/ui/PrivacyItemModel.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ModelRowDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Holds the opposite of its name: true is stored when the tip is folded away, so every reader
// negates it.
const QString kTipShowKey = QStringLiteral("BrowserTipShow");
// The warning orange, darkened to read at 4.5:1 on the tip's white.
const QColor kWarningOnWhite(176, 92, 0);
constexpr int headerHeight = 35;
constexpr int tipHeight = 160;

QString localized(const char *key)
{
    return BrowserScreenText::localized(key);
}

QFont face(const char *name, qreal size)
{
    return BrowserScreenText::face(name, size);
}

BroswerManager &engine()
{
    return BroswerManager::shareBroswerManager();
}

// Which actions a group's items offer: 0 none, 1 Finder, 2 Finder and Viewer.
int actionsOf(const QString &module)
{
    // The numbers are compared as levels: hover and menuFor offer the second action only from 2
    // up. A group not named here falls to 2 and its paths are treated as files, so a new group of
    // web addresses must be added to the last line.
    if (module == QLatin1String("Cookie") || module == QLatin1String("Malicious Cookie"))
        return 0;
    // Visits and top sites are web addresses, not files: they open, never reveal.
    return module == QLatin1String("Topsite") || module == QLatin1String("History") ? 1 : 2;
}

} // namespace

BrowserDetailFileViewController::BrowserDetailFileViewController(QWidget *parent)
    : BrowserBaseViewController(parent)
{
    setObjectName(QStringLiteral("browserFilePane"));
    ToolScreenStyle::fillBackground(this, QColor(242, 242, 246));

    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(10, 0, 10, 0);
    // The three check buttons stand side by side in the layout, but setCheckButtons shows one at a
    // time, so they look like one button with three states.
    m_allCheckButton = FileListParts::checkButton(m_header, "unselect", "browserFileAllCheck", "Check All");
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &BrowserDetailFileViewController::onAllCheck);
    m_allDecheckButton = FileListParts::checkButton(m_header, "select", "browserFileAllDecheck", "Uncheck All");
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &BrowserDetailFileViewController::onAllDecheck);
    m_halfSelectButton = FileListParts::checkButton(m_header, "select-unselect", "browserFileHalfSelect", "Uncheck All");
    // A click on the mixed mark clears the checks, just as the checked mark does; checking
    // everything from a partial selection therefore takes two clicks.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &BrowserDetailFileViewController::onAllDecheck);
    header->addWidget(m_allCheckButton);
    header->addWidget(m_allDecheckButton);
    header->addWidget(m_halfSelectButton);
    header->addStretch();
    m_helpTipButton = ToolScreenStyle::makeImageButton(m_header, QStringLiteral("helptips-icon"), QString());
    m_helpTipButton->setObjectName(QStringLiteral("browserHelpTipButton"));
    m_helpTipButton->setFixedSize(20, 20);
    m_helpTipButton->setToolTip(localized("Help"));
    connect(m_helpTipButton, &QAbstractButton::clicked, this, [this] { onTip(!m_tipShown); });
    header->addWidget(m_helpTipButton);
    // Room for the folded drop-down, which lies over the header.
    header->addSpacing(150);

    m_tipView = new QWidget(this);
    m_tipView->setObjectName(QStringLiteral("browserTipView"));
    ToolScreenStyle::fillBackground(m_tipView, QColor(250, 250, 252));
    auto *tip = new QVBoxLayout(m_tipView);
    tip->setContentsMargins(14, 8, 14, 8);
    m_moduleNameText = ToolScreenStyle::makeLabel(m_tipView);
    tip->addWidget(m_moduleNameText);
    m_moduleInfoText = ToolScreenStyle::makeLabel(m_tipView);
    m_moduleInfoText->setWordWrap(true);
    m_moduleInfoText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tip->addWidget(m_moduleInfoText, 1);
    auto *notice = new QHBoxLayout;
    QLabel *noticeImage = ToolScreenStyle::makeLabel(m_tipView);
    noticeImage->setPixmap(NamedImage::pixmap(QStringLiteral("introduce-warning-icon")));
    notice->addWidget(noticeImage);
    m_removeNoticeInfo = ToolScreenStyle::makeLabel(m_tipView);
    ToolScreenStyle::label(m_removeNoticeInfo, localized("If necessary, please use selective clean"), LabelStyle::KernString2,
        face("Helvetica Neue", 11), kWarningOnWhite);
    notice->addWidget(m_removeNoticeInfo, 1);
    tip->addLayout(notice);

    m_model = new PrivacyItemModel(groupRowHeight, itemRowHeight, this);
    m_model->setFonts(face("Helvetica Neue Medium", 13), face("Helvetica Neue", 12));
    connect(m_model, &PrivacyItemModel::checkClicked, this, &BrowserDetailFileViewController::checksChanged);
    connect(m_model, &PrivacyItemModel::longListChecked, this, [this] { m_outline->viewport()->update(); });
    m_outline = new QTreeView(this);
    m_outline->setObjectName(QStringLiteral("browserOutline"));
    m_outline->setHeaderHidden(true);
    m_outline->setItemDelegate(new ModelRowDelegate(m_outline));
    m_outline->setModel(m_model);
    // Rows are not laid out one by one: a history may hold a hundred thousand visits.
    m_outline->setUniformRowHeights(true);
    m_outline->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setMouseTracking(true);
    m_outline->setSelectionMode(QAbstractItemView::NoSelection);
    m_outline->setFocusPolicy(Qt::NoFocus);
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_viewport = m_outline->viewport();
    m_viewport->installEventFilter(this);
    connect(m_outline, &QAbstractItemView::entered, this, [this](const QModelIndex &row) { hover(row); });
    connect(m_outline, &QWidget::customContextMenuRequested, this, &BrowserDetailFileViewController::contextMenu);
    // The hover buttons are placed by pixel position, so after a scroll they would sit beside a
    // different row. They stay hidden until the pointer enters a row again.
    connect(m_outline->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hover({}); });

    // A child of the viewport, not of the outline, so that its position uses the same coordinates
    // as visualRect in hover.
    m_hoverButtons = new QWidget(m_outline->viewport());
    auto *buttons = new QHBoxLayout(m_hoverButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    m_finderButton
        = ToolScreenStyle::makeImageButton(m_hoverButtons, QStringLiteral("fileselect-reveal"), QStringLiteral("fileselect-reveal-click"));
    m_finderButton->setObjectName(QStringLiteral("browserFinderButton"));
    m_finderButton->setProperty("tag", 200);
    m_finderButton->setFixedSize(22, 22);
    m_finderButton->setToolTip(localized("Show in Finder"));
    connect(m_finderButton, &QAbstractButton::clicked, this, [this] {
        // The item is looked up before hover({}) clears m_hovered; the other way round there would
        // be no item to act on.
        onFinder(itemOf(m_hovered));
        hover({});
    });
    buttons->addWidget(m_finderButton);
    m_viewerButton = ToolScreenStyle::makeImageButton(m_hoverButtons, QStringLiteral("notice-icon-1"), QStringLiteral("notice-icon-2"));
    m_viewerButton->setObjectName(QStringLiteral("browserViewerButton"));
    m_viewerButton->setProperty("tag", 201);
    m_viewerButton->setFixedSize(22, 22);
    m_viewerButton->setToolTip(localized("Viewer"));
    connect(m_viewerButton, &QAbstractButton::clicked, this, [this] {
        onViewer(itemOf(m_hovered));
        hover({});
    });
    buttons->addWidget(m_viewerButton);
    m_hoverButtons->hide();

    m_okImage = new QWidget(this);
    m_okImage->setObjectName(QStringLiteral("browserOkImage"));
    auto *ok = new QVBoxLayout(m_okImage);
    ok->addStretch();
    QLabel *okIcon = ToolScreenStyle::makeLabel(m_okImage);
    okIcon->setPixmap(NamedImage::pixmap(QStringLiteral("complete-icon")));
    okIcon->setAlignment(Qt::AlignCenter);
    ok->addWidget(okIcon);
    m_okTitleView = ToolScreenStyle::makeLabel(m_okImage);
    m_okTitleView->setWordWrap(true);
    ok->addWidget(m_okTitleView);
    m_okDetailView = ToolScreenStyle::makeLabel(m_okImage);
    m_okDetailView->setWordWrap(true);
    ok->addWidget(m_okDetailView);
    ok->addStretch();
    m_okImage->hide();

    m_menu = new QMenu(this);
    m_dropList = new DropListViewController(this);
    m_dropList->setObjectName(QStringLiteral("browserSortDropList"));
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->resize(140, DropListViewController::foldedHeight);
    m_dropList->setToolTip(localized("Sort"));
    m_dropList->setChoicesShown(false);

    // Sets only the flag; the tip is placed from it at the next layoutView.
    m_tipShown = !UserDefaults::standard().boolForKey(kTipShowKey);
}

BrowserDetailFileViewController::~BrowserDetailFileViewController() = default;

void BrowserDetailFileViewController::update()
{
    setCurrentRow(-1);
    ToolScreenStyle::label(m_moduleNameText, LanguageSetting::localizedString(module()), LabelStyle::KernString, face("Helvetica Neue", 14),
        ToolScreenStyle::listTextColor());
    ToolScreenStyle::label(
        m_moduleInfoText, dest(), LabelStyle::KernString2, face("Helvetica Neue Light", 12), ToolScreenStyle::listSecondaryColor());
    // showTip applies the stored choice without writing it back, which onTip would do.
    showTip(!UserDefaults::standard().boolForKey(kTipShowKey));
    enter();
}

void BrowserDetailFileViewController::enter()
{
    showItems(engine().createData(module()));
}

void BrowserDetailFileViewController::showItems(const ScaneOuputObjectList &rows)
{
    m_showData = rows;
    // reloadData reads m_showData, so the new rows must be stored first.
    reloadData();
    setCurrentRow(-1);
    const bool any = !m_showData.isEmpty();
    m_outline->setVisible(any);
    m_okImage->setVisible(!any);
    if (any) {
        setCheckButtons();
    } else {
        // The buttons are hidden directly because setCheckButtons shows one of them for each
        // status from 0 to 2, and an empty list has nothing to check.
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_halfSelectButton->hide();
        ToolScreenStyle::label(m_okTitleView, localized("No unneeded item to be removed"), LabelStyle::KernStringWithCenter,
            face("Helvetica Neue", 14), ToolScreenStyle::listTextColor());
        ToolScreenStyle::label(m_okDetailView, localized("There are no unneeded Files to removed"), LabelStyle::KernStringWithCenter,
            face("Helvetica Neue Light", 12), ToolScreenStyle::listSecondaryColor());
    }
    layoutView();
}

void BrowserDetailFileViewController::updateWithCheck()
{
    setCurrentRow(-1);
    // Only checks changed: the rows stay, and no list is looked through again.
    m_model->refreshChecks();
    // With an empty list the three buttons stay hidden, as showItems left them.
    if (!m_showData.isEmpty())
        setCheckButtons();
}

void BrowserDetailFileViewController::resetUI()
{
    // Puts the choice back to size, ascending, and passes it to the drop-down. Unlike sortBy, this
    // does not call ascDataUpdate.
    m_ascData->setType(DataSource::Size);
    m_ascData->setAsc(DataSource::Ascending);
    m_dropList->setDataSource(m_ascData.get());
}

void BrowserDetailFileViewController::setScrollViewHidden(bool hidden)
{
    m_outline->setVerticalScrollBarPolicy(hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void BrowserDetailFileViewController::reloadData()
{
    // Ends the hover before the model gets new rows, since the buttons and m_hovered belong to a
    // row of the old list.
    hover({});
    // Keep the open rows open across a reload; the browsers always open.
    QList<const ScaneOuputObject *> expanded;
    const std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
        const int rows = m_model->rowCount(parent);
        // A day's visits hold nothing to open: a list that starts and ends
        // with leaves is not looked through.
        if (rows == 0
            || (m_model->rowCount(m_model->index(0, 0, parent)) == 0 && m_model->rowCount(m_model->index(rows - 1, 0, parent)) == 0))
            return;
        // Goes down through open rows only. If a browser row is open and holds an open day and a
        // closed one, the open day is remembered and the closed one is not; whatever was open
        // inside a closed row is forgotten.
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            if (m_model->rowCount(index) > 0 && m_outline->isExpanded(index)) {
                // The browser rows are made anew with each list.
                if (parent.isValid())
                    expanded << m_model->itemAt(index).get();
                collect(index);
            }
        }
    };
    collect({});
    m_model->setItems(m_showData);
    // The top rows are opened on each reload, even one the user had closed.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_outline->expand(m_model->index(row, 0));
    // The old list may have been the last holder of these items, so after setItems the pointers
    // serve only as lookup keys and must not be followed here. An item that is not in the new list
    // gives an invalid index and is passed over.
    for (const ScaneOuputObject *item : std::as_const(expanded)) {
        const QModelIndex row = m_model->indexOf(item);
        if (row.isValid())
            m_outline->expand(row);
    }
}

ScaneOuputObjectPtr BrowserDetailFileViewController::itemOf(const QModelIndex &row) const
{
    return m_model->itemAt(row);
}

QModelIndex BrowserDetailFileViewController::rowOf(const ScaneOuputObjectPtr &item) const
{
    return item ? m_model->indexOf(item.get()) : QModelIndex();
}

void BrowserDetailFileViewController::checksChanged()
{
    // The delegate is not owned and may be unset, so each use tests it first.
    if (delegate())
        delegate()->updateModueSize(module());
    setCheckButtons();
}

void BrowserDetailFileViewController::onAllCheck()
{
    setAllChecked(true);
}

void BrowserDetailFileViewController::onAllDecheck()
{
    setAllChecked(false);
}

void BrowserDetailFileViewController::setAllChecked(bool check)
{
    SoundPlayer::player().playLittleButtonSound();
    // The engine changes the checks, one call for each top row. The marks, the header button and
    // the delegate's size depend on the result, so they are refreshed only after the loop.
    for (const ScaneOuputObjectPtr &row : std::as_const(m_showData))
        engine().setItemCheck({}, row, check);
    setCurrentRow(-1);
    m_model->refreshChecks();
    setCheckButtons();
    if (delegate())
        delegate()->updateModueSize(module());
}

void BrowserDetailFileViewController::setCheckButtons()
{
    // Status 0 offers checking everything, 1 shows the mixed mark and 2 offers unchecking
    // everything. Any other value would leave the header without a button.
    const int status = engine().checkStatusOf(m_showData);
    m_allCheckButton->setVisible(status == 0);
    m_halfSelectButton->setVisible(status == 1);
    m_allDecheckButton->setVisible(status == 2);
}

int BrowserDetailFileViewController::shownButton() const
{
    // isVisibleTo answers as if this pane were shown, so the result is right even while the pane
    // itself is hidden. The number matches the status in setCheckButtons, and -1 means no button,
    // as with an empty list.
    if (m_allCheckButton->isVisibleTo(this))
        return 0;
    if (m_halfSelectButton->isVisibleTo(this))
        return 1;
    if (m_allDecheckButton->isVisibleTo(this))
        return 2;
    return -1;
}

// Sorting

void BrowserDetailFileViewController::sortBy(qint64 type, qint64 asc)
{
    // The choice must be in m_ascData before ascDataUpdate, which takes its copy for the sort from
    // there.
    m_ascData->setType(type);
    m_ascData->setAsc(asc);
    m_dropList->setDataSource(m_ascData.get());
    ascDataUpdate();
}

void BrowserDetailFileViewController::ascDataUpdate()
{
    SettingModel::shareSettingModel().setSource(m_ascData);
    // Sorted copies, written back on the main thread: the outline never draws
    // a list while it is reordered.
    QStringList keys;
    // The list's own key goes first and the loop leaves it out, so no list is sorted twice. With
    // module "Cookie" and key "Chrom Cookie" known to the engine, the order is Chrom, Safari,
    // Firefox. "Malicious Cookie" has no browser keys, so only its own key can be sorted.
    if (engine().hasModule(key()))
        keys << key();
    for (const QString &other : allBrowserKeys()) {
        if (other != key())
            keys << other;
    }
    QList<ScaneOuputObjectList> lists;
    for (const QString &name : std::as_const(keys))
        lists << engine().moduleData(name);
    // A copy, because a new choice on the main thread may change m_ascData while the worker is
    // still comparing; an order that changes halfway would break the sort.
    const DataSource source = *m_ascData;
    // Numbers the requests so that only the latest takes effect. If requests 4 and 5 overlap and 4
    // ends last, its number no longer matches and its result is dropped.
    const quint64 sort = ++m_sortNumber;
    // The pane may be deleted while the worker sorts. The pointer then becomes null, and it is
    // tested only on the main thread, where widgets are deleted.
    QPointer<BrowserDetailFileViewController> guard(this);
    Dispatch::async([guard, keys, lists, source, sort]() mutable {
        // The lambda is mutable because it sorts its captured lists in place. The entries still
        // point to the shared items, so the worker reads item fields and reorders only its own
        // copies.
        for (ScaneOuputObjectList &list : lists)
            ItemSort::sort(
                list, [&source](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) { return a->compareWithSort(*b, source) < 0; });
        Dispatch::mainAsync([guard, keys, lists, sort] {
            if (!guard || sort != guard->m_sortNumber)
                return;
            // Keys and lists were filled in the same order, so index i names the list that was
            // read under that key.
            for (qsizetype i = 0; i < keys.size(); ++i)
                engine().setModuleOrder(keys.at(i), lists.at(i));
            guard->setCurrentRow(-1);
            // The rows are built again from the engine, which now has the new order. reloadData is
            // enough here: sorting affects neither the checks nor the choice between the list and
            // the empty message.
            guard->m_showData = engine().createData(guard->module());
            guard->reloadData();
        });
    });
}

void BrowserDetailFileViewController::dropUp()
{
    // The open choices reach down over the tip and the outline, which are siblings, so the
    // drop-down must be on top of them.
    m_dropList->setChoicesShown(true);
    m_dropList->raise();
}

void BrowserDetailFileViewController::noDropDown()
{
    m_dropList->hideChoicesOnceFolded();
}

// Reveal, open and information

void BrowserDetailFileViewController::onFinder(const ScaneOuputObjectPtr &item)
{
    if (!item)
        return;
    SoundPlayer::player().playLittleButtonSound();
    // Cookies and web addresses end in this branch and never reach revealPath, which is meant for
    // the file groups.
    if (actionsOf(module()) <= 1) {
        // Only web addresses go to the browser; a file or another scheme would
        // start whatever program handles it.
        const QUrl url(item->path());
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            Workspace::openUrl(url);
        else
            ConsoleLog::log(QStringLiteral("privacy: a %1 item that is no web address was not opened").arg(module()));
        return;
    }
    Workspace::revealPath(item->path());
}

void BrowserDetailFileViewController::onViewer(const ScaneOuputObjectPtr &item)
{
    if (!item)
        return;
    SoundPlayer::player().playLittleButtonSound();
    FileInfoWindow::showInfo(item->path(), window());
}

QMenu *BrowserDetailFileViewController::menuFor(const QModelIndex &row)
{
    // One menu object is reused for each row, so the entries of the previous row must go first. An
    // empty menu is the answer for no item, a row with children or a group without actions.
    m_menu->clear();
    const ScaneOuputObjectPtr item = itemOf(row);
    if (!item || item->hasSubObjects())
        return m_menu;
    const int actions = actionsOf(module());
    if (actions >= 1) {
        // The action holds the item itself rather than its row, so it still acts on the right one
        // if the list is reloaded or sorted while the menu is open.
        QAction *finder = m_menu->addAction(localized("Finder"), this, [this, item] { onFinder(item); });
        finder->setShortcut(QKeySequence(QStringLiteral("F")));
    }
    if (actions >= 2) {
        QAction *viewer = m_menu->addAction(localized("Viewer"), this, [this, item] { onViewer(item); });
        viewer->setShortcut(QKeySequence(QStringLiteral("V")));
    }
    return m_menu;
}

void BrowserDetailFileViewController::contextMenu(const QPoint &at)
{
    QMenu *menu = menuFor(m_outline->indexAt(at));
    // popup returns at once and the menu stays open after this call, which works because the menu
    // is a member and not a local object.
    if (!menu->isEmpty())
        menu->popup(m_outline->viewport()->mapToGlobal(at));
}

void BrowserDetailFileViewController::hover(const QModelIndex &row)
{
    const ScaneOuputObjectPtr item = itemOf(row);
    // The one place where a hover ends: callers pass an empty index to hide the buttons. Rows with
    // children and groups without actions end it too, so the buttons appear only beside single
    // items.
    if (!item || item->hasSubObjects() || actionsOf(module()) == 0) {
        m_hovered = QPersistentModelIndex();
        m_hoverButtons->hide();
        setCurrentRow(-1);
        return;
    }
    m_hovered = row;
    // Row numbers start again under each parent, so only a top-level row is recorded; a nested one
    // counts as -1.
    setCurrentRow(row.parent().isValid() ? -1 : row.row());
    // The viewer button must be shown or hidden before adjustSize, as the width depends on it: 22
    // for one button, 22 + 6 + 22 = 50 for both.
    m_viewerButton->setVisible(actionsOf(module()) >= 2);
    m_hoverButtons->adjustSize();
    const QRect rect = m_outline->visualRect(row);
    // Keeps the buttons 10 pixels from the right edge and centred on the row. In a viewport 600
    // wide, two buttons start at 600 - 50 - 10 = 540, a single one at 568.
    m_hoverButtons->move(m_outline->viewport()->width() - m_hoverButtons->width() - 10, rect.center().y() - m_hoverButtons->height() / 2);
    m_hoverButtons->show();
    m_hoverButtons->raise();
}

bool BrowserDetailFileViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A Leave that arrives while the pointer is on the buttons does not count; otherwise they
    // would vanish before they could be clicked.
    if (watched == m_viewport && event->type() == QEvent::Leave && !m_hoverButtons->underMouse())
        hover({});
    // The event is passed on in either case, so the outline's own handling goes on as usual.
    return BrowserBaseViewController::eventFilter(watched, event);
}

// The help tip

void BrowserDetailFileViewController::onTip(bool show)
{
    // Folding the tip away, onTip(false), stores true; the reading side in update and the
    // constructor negates it again.
    UserDefaults::standard().setBool(kTipShowKey, !show);
    UserDefaults::standard().synchronize();
    showTip(show);
}

void BrowserDetailFileViewController::showTip(bool show)
{
    m_tipShown = show;
    m_helpTipButton->setImage(NamedImage::pixmap(show ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
    layoutView();
}

void BrowserDetailFileViewController::resizeEvent(QResizeEvent *event)
{
    // The children below have no layout manager over them, so each size change must place them
    // again by hand.
    BrowserBaseViewController::resizeEvent(event);
    layoutView();
}

void BrowserDetailFileViewController::layoutView()
{
    const int w = width();
    const int h = height();
    m_header->setGeometry(0, 0, w, headerHeight);
    // The tip pushes the list down. At a height of 700 the list starts at 35 + 160 = 195 and is
    // 505 high; with the tip folded it starts at 35 and is 665 high.
    const int tip = m_tipShown ? tipHeight : 0;
    m_tipView->setVisible(m_tipShown);
    m_tipView->setGeometry(0, headerHeight, w, tip);
    // In a pane lower than the header and tip together the difference is negative, so the height
    // stops at 0. The empty message below gets the same rectangle, as showItems shows only one of
    // the two.
    m_outline->setGeometry(0, headerHeight + tip, w, qMax(0, h - headerHeight - tip));
    m_okImage->setGeometry(0, headerHeight + tip, w, qMax(0, h - headerHeight - tip));
    // The 150 matches the room left free at the end of the header. The drop-down is 140 wide, so
    // 10 remain at the right: in a pane 800 wide it covers 650 to 790. Change both values
    // together, or it will lie over the help button.
    m_dropList->move(w - 150, 6);
    m_dropList->raise();
}
