/*
 * Runs the result pane of one junk category: a header with check buttons and a sort drop-down, a
 * folding description, a tree of items and a label for the empty case. The scanner's list for
 * index() is the source; reloadRows sorts it into m_shown and fills the model from that. Checks
 * are written to the items themselves and then repainted through refreshChecks, or by a refill
 * when all are set at once. At most one row carries the hover widgets, which are taken down before
 * a refill or on a scroll. Changes of checks and ignored items end with a call to the owning
 * iTunesShowVC.
 */
#include "Itunes/ui/OutlineRightVC.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/ItunesItemModel.h"
#include "Itunes/ui/ItunesRowDelegate.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuText.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Stored as true when the description is folded, the reverse of what the key suggests: tipShown
// negates it on reading and onTip on writing.
const QString kTipKey = QStringLiteral("iTunesTipShow");
const QString kIgnoreListKey = QStringLiteral("iTunesIgnoreList");
// The size column has this fixed width, and the hover tail takes its width from that column, so a
// change here alters both.
constexpr int tailWidth = 250;
constexpr int dropWidth = 140;
// The platform's default length of a view animation.
constexpr int tipDuration = 250;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

ImageButton *rowButton(QWidget *parent, const QString &image, const char *tip)
{
    // The pressed image's name is derived from the normal one: "list-info" goes with
    // "list-info-click".
    ImageButton *button = ToolScreenStyle::makeImageButton(parent, image, image + QStringLiteral("-click"));
    button->setFixedSize(20, 20);
    button->setToolTip(localized(tip));
    return button;
}

} // namespace

OutlineRightVC::OutlineRightVC(QObject *parent)
    : RightBaseVC(parent)
{ }

OutlineRightVC::~OutlineRightVC()
{
    // The pane's widgets go before this object does; the filters go first, so
    // their destruction never calls back into a half-destroyed pane.
    if (m_root) {
        m_root->removeEventFilter(this);
        if (m_tree) {
            m_viewport->removeEventFilter(this);
            m_tree->disconnect(this);
            m_tree->verticalScrollBar()->disconnect(this);
        }
        // The hover record is only emptied here; its tail is a child of the viewport and goes with
        // m_root below.
        m_hover = Hover();
        m_rowDelegate = nullptr;
        m_tree = nullptr;
        m_viewport = nullptr;
    }
    // Takes the tree, its delegate and the menu along as children. The model and the tip animation
    // are children of this object, so they are destroyed later, after the tree that reads the
    // model.
    delete m_root;
}

QWidget *OutlineRightVC::loadView()
{
    // Built once: a second call hands back the same widget, so filters and connections are not set
    // up twice.
    if (m_root)
        return m_root;
    m_root = new QWidget;
    ToolScreenStyle::fillBackground(m_root, Qt::white);
    // The drop-down and its cover are in no layout, so the root's resize events are what keep them
    // in place.
    m_root->installEventFilter(this);
    auto *layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(12, 0, 12, 6);
    layout->setSpacing(0);

    m_dataShowView = new QWidget(m_root);
    auto *dataLayout = new QVBoxLayout(m_dataShowView);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    layout->addWidget(m_dataShowView, 1);

    auto *header = new QWidget(m_dataShowView);
    header->setFixedHeight(headerHeight);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    // Each button's image shows the present state, not what a click does: the one that checks
    // everything is drawn unselected, and the one that unchecks everything is drawn selected.
    // setCheckButton shows one of the three at a time, or none.
    m_allCheckButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton}) {
        button->setFixedSize(16, 16);
        headerLayout->addWidget(button);
    }
    connect(m_allCheckButton, &QAbstractButton::clicked, this, [this] { onCheckAll(true); });
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, [this] { onCheckAll(false); });
    // The partial state checks everything, as the check-all button does.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, [this] { onCheckAll(true); });
    m_headerText = ToolScreenStyle::makeLabel(header);
    ToolScreenStyle::label(m_headerText, ItunesScanner::moduleName(int(index())), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), ToolScreenStyle::listTextColor());
    headerLayout->addWidget(m_headerText, 1);
    m_tipButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("helptips-icon"), QString());
    m_tipButton->setFixedSize(18, 18);
    m_tipButton->setToolTip(localized("Help"));
    connect(m_tipButton, &QAbstractButton::clicked, this, [this] { onTip(!tipShown()); });
    headerLayout->addWidget(m_tipButton);
    // Room for the sort drop-down, which lies over the pane.
    headerLayout->addSpacing(dropWidth + 10);
    dataLayout->addWidget(header);

    m_tipPanel = new QWidget(m_dataShowView);
    m_tipPanel->setFixedHeight(tipHeight);
    ToolScreenStyle::fillBackground(m_tipPanel, QColor(246, 246, 248));
    auto *tipLayout = new QVBoxLayout(m_tipPanel);
    tipLayout->setContentsMargins(12, 8, 12, 8);
    const int module = int(index());
    auto addText = [&](const QString &text, const QColor &color, qreal size) {
        QLabel *label = ToolScreenStyle::makeLabel(m_tipPanel);
        ToolScreenStyle::label(
            label, text, LabelStyle::ShadowsTitle2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), size), color);
        label->setWordWrap(true);
        tipLayout->addWidget(label);
        return label;
    };
    addText(ItunesScanner::moduleName(module), ToolScreenStyle::listTextColor(), 14);
    addText(ItunesScanner::moduleNameDest(module), ToolScreenStyle::listSecondaryColor(), 12);
    auto *notice = new QWidget(m_tipPanel);
    auto *noticeLayout = new QHBoxLayout(notice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    m_warningIcon = ToolScreenStyle::makeLabel(notice);
    m_warningIcon->setFixedSize(16, 16);
    // Without an icon the label keeps its 16 pixels, so the advice starts at the same indent in
    // either case.
    if (showsWarningIcon()) {
        m_warningIcon->setPixmap(
            NamedImage::pixmap(QStringLiteral("introduce-warning-icon")).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    noticeLayout->addWidget(m_warningIcon, 0, Qt::AlignTop);
    QLabel *advice = ToolScreenStyle::makeLabel(notice);
    ToolScreenStyle::label(advice, ItunesScanner::moduleNameDest2(module), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::listSecondaryColor());
    advice->setWordWrap(true);
    noticeLayout->addWidget(advice, 1);
    tipLayout->addWidget(notice);
    tipLayout->addStretch(1);
    dataLayout->addWidget(m_tipPanel);

    m_tipAnimation = new QVariantAnimation(this);
    m_tipAnimation->setDuration(tipDuration);
    m_tipAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_tipAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &height) {
        if (m_tipPanel)
            m_tipPanel->setFixedHeight(height.toInt());
    });
    // Reached only when the animation runs to its end; a stopped one does not report, which is why
    // showTip clears m_animi itself after stop(). A panel that has shrunk to nothing is hidden
    // here.
    connect(m_tipAnimation, &QVariantAnimation::finished, this, [this] {
        m_animi = false;
        if (m_tipPanel && m_tipPanel->height() == 0)
            m_tipPanel->hide();
    });

    m_model = new ItunesItemModel(this);
    m_model->setFlat(isFlat());
    m_model->setIconOf([this](const ScaneOuputObjectPtr &item) { return iconOf(item); });
    connect(m_model, &ItunesItemModel::checkClicked, this, &OutlineRightVC::onCheckItem);
    m_tree = new QTreeView(m_dataShowView);
    m_rowDelegate = new ItunesRowDelegate(m_tree);
    m_tree->setItemDelegate(m_rowDelegate);
    m_tree->setModel(m_model);
    m_model->setFont(m_tree->font());
    m_tree->setHeaderHidden(true);
    // Holds because the delegate gives each row the same height. The tree can then measure one row
    // instead of all, and rows of differing height would be laid out wrongly.
    m_tree->setUniformRowHeights(true);
    m_tree->setRootIsDecorated(false);
    // The user cannot fold a group, so the groups stay as open as expandAll in reloadRows left
    // them.
    m_tree->setItemsExpandable(false);
    // Rows name files on disk: a click checks or hovers, it never edits.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setIconSize(QSize(28, 28));
    // Without tracking, the view would send entered() only while a mouse button is held, and rows
    // would get no hover on a plain move.
    m_tree->setMouseTracking(true);
    // Names that share a beginning (backup dates, archive names) differ at
    // their end: a cut keeps both ends, and the tip holds the whole name.
    m_tree->setTextElideMode(Qt::ElideMiddle);
    // A stretched last section would take up the free width and override the fixed width given to
    // the size column below.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(ItunesItemModel::NameColumn, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(ItunesItemModel::SizeColumn, QHeaderView::Fixed);
    m_tree->header()->resizeSection(ItunesItemModel::SizeColumn, tailWidth);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QAbstractItemView::entered, this, [this](const QModelIndex &row) { enterCell(row); });
    // Scrolling moves the rows under a resting pointer, so it ends the hover.
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, this, &OutlineRightVC::tableClipBoundsChanged);
    m_viewport = m_tree->viewport();
    // Leave events arrive at the viewport, not at the tree around it; eventFilter uses them to end
    // the hover.
    m_viewport->installEventFilter(this);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex row = m_tree->indexAt(at);
        if (row.isValid())
            menuFor(row)->popup(m_tree->viewport()->mapToGlobal(at));
    });
    dataLayout->addWidget(m_tree, 1);

    // menuFor finds these actions by position: 0 reveals, 1 shows the info, 2 ignores. An action
    // put in before them must be matched there.
    m_menu = new QMenu(m_tree);
    m_menu->addAction(MenuText::label(localized("Show in Finder")), this, &OutlineRightVC::onFinderOnRight);
    m_menu->addAction(MenuText::label(localized("Viewer")), this, &OutlineRightVC::onViewerOnRight);
    m_menu->addAction(MenuText::label(localized("Ignore this item")), this, &OutlineRightVC::onAddIgnoreOnRight);

    m_noItemText = ToolScreenStyle::makeLabel(m_root);
    ToolScreenStyle::label(m_noItemText, localized("No unneeded item to be removed"), LabelStyle::ShadowsTitleCentre,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), ToolScreenStyle::listSecondaryColor());
    m_noItemText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noItemText, 1);

    // A fresh pane sorts by size, larger first.
    if (!m_ascData)
        m_ascData = std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending);
    // Covers the pane while the drop-down is unfolded; a click folds it.
    m_dropCover = new ImageButton(m_root);
    m_dropCover->hide();
    connect(m_dropCover, &QAbstractButton::clicked, this, [this] { m_dropList->setNoDrop(true); });
    m_dropList = new DropListViewController(m_root);
    // The drop-down gets a plain pointer to the very object that reloadRows sorts by; the pane
    // keeps the ownership through m_ascData.
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->setToolTip(localized("Sort"));
    m_dropList->resize(dropWidth, DropListViewController::foldedHeight);
    // The drop-down starts folded, so its choices are hidden until dropUp shows them.
    setSortRowsShown(false);

    setView(m_root);
    if (!tipShown())
        showTip(false, false);
    update();
    return m_root;
}

bool OutlineRightVC::eventFilter(QObject *watched, QEvent *event)
{
    // Only pointers are compared before the event's type is known: the
    // watched widgets may be in the middle of their destruction.
    if (event->type() == QEvent::Resize && watched == m_root) {
        layoutDropList();
    } else if (event->type() == QEvent::Leave && m_viewport && watched == m_viewport) {
        // Leaving the list, not for one of its row parts.
        if (!m_viewport->underMouse())
            leaveHover();
    }
    return RightBaseVC::eventFilter(watched, event);
}

void OutlineRightVC::layoutDropList()
{
    if (!m_dropList || !m_root)
        return;
    // The 12 is the layout's right margin, so the drop-down ends flush with the list: in a pane
    // 700 wide its left edge is at 700 - 12 - 140 = 548. Vertically it is centred in the header,
    // over the room left free beside the tip button.
    m_dropList->move(m_root->width() - 12 - dropWidth, (headerHeight - DropListViewController::foldedHeight) / 2);
    m_dropCover->setGeometry(m_root->rect());
}

ScaneOuputObjectList OutlineRightVC::data() const
{
    // Asks the scanner anew on each call and returns its own order. m_shown is the sorted list of
    // the last refill and may lag behind this one until reloadRows runs.
    return ItunesScanner::shareInstance()->dataWithModule(int(index()));
}

// Description panel

bool OutlineRightVC::tipShown() const
{
    return !UserDefaults::standard().boolForKey(kTipKey);
}

void OutlineRightVC::onTip(bool show)
{
    m_tipButton->setImage(NamedImage::pixmap(show ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
    UserDefaults::standard().setBool(kTipKey, !show);
    showTip(show, true);
    UserDefaults::standard().synchronize();
}

void OutlineRightVC::showTip(bool show, bool animated)
{
    // While one animation runs, a further animated request is dropped. A request without animation
    // always goes through and ends the running one.
    if (!m_tipPanel || (animated && m_animi))
        return;
    const int target = show ? tipHeight : 0;
    if (!animated) {
        m_tipAnimation->stop();
        m_animi = false;
        m_tipPanel->setFixedHeight(target);
        m_tipPanel->setVisible(show);
        return;
    }
    m_animi = true;
    // Shown before it grows, since a folded panel was hidden at height 0 and would otherwise open
    // unseen.
    m_tipPanel->show();
    // Starts from the present height, so the same code opens the panel from 0 and folds it from
    // its full height.
    m_tipAnimation->setStartValue(m_tipPanel->height());
    m_tipAnimation->setEndValue(target);
    m_tipAnimation->start();
}

void OutlineRightVC::layoutTip()
{
    if (!m_tipPanel)
        return;
    // The preference has one key for all panes of this class, so a panel folded in one pane is
    // brought in line here when another pane updates. It jumps without animation, as nobody
    // clicked in this pane.
    const bool shown = tipShown();
    showTip(shown, false);
    m_tipButton->setImage(NamedImage::pixmap(shown ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
}

// Rows

void OutlineRightVC::update()
{
    if (!m_root)
        return;
    layoutTip();
    // The setting model is shared, so the pane puts its own sort setting there before it reloads.
    SettingModel::shareSettingModel().setSource(m_ascData);
    reloadRows();
    // Read after reloadRows, which refills m_shown. An empty result hides the list and the
    // drop-down together and leaves only the label.
    const bool empty = m_shown.isEmpty();
    m_dataShowView->setVisible(!empty);
    m_dropList->setVisible(!empty);
    m_noItemText->setVisible(empty);
    layoutDropList();
    // Comes last, so that the drop-down stays above the header it overlaps.
    m_dropList->raise();
}

void OutlineRightVC::reloadData()
{
    reloadRows();
}

void OutlineRightVC::updateWithCheck()
{
    refreshChecks();
}

void OutlineRightVC::makeTail(const ScaneOuputObjectPtr &item)
{
    auto *tail = new QWidget(m_viewport);
    m_hover.tail = tail;
    auto *layout = new QHBoxLayout(tail);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    // An empty holder for the path bar. enterCell builds the bar only after the tail has been laid
    // out, when this holder has its real size.
    m_hover.pathHost = new QWidget(tail);
    m_hover.pathHost->setFixedHeight(20);
    auto *hostLayout = new QHBoxLayout(m_hover.pathHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hover.pathHost, 1);
    m_hover.finder = rowButton(tail, QStringLiteral("list-finder"), "Show in Finder");
    m_hover.viewer = rowButton(tail, QStringLiteral("list-info"), "Viewer");
    m_hover.ignore = rowButton(tail, QStringLiteral("list-ignore"), "Ignore this item");
    // The handlers keep the item, not its row, so a click acts on the item the tail was made for
    // whatever its row number is by then.
    connect(m_hover.finder, &QAbstractButton::clicked, this, [this, item] { onFinder(item); });
    connect(m_hover.viewer, &QAbstractButton::clicked, this, [this, item] { onViewer(item); });
    connect(m_hover.ignore, &QAbstractButton::clicked, this, [this, item] { onAddIgnore(item); });
    for (ImageButton *button : {m_hover.finder, m_hover.viewer, m_hover.ignore})
        layout->addWidget(button);
}

QIcon OutlineRightVC::iconOf(const ScaneOuputObjectPtr &item) const
{
    Q_UNUSED(item);
    // The plain answer is no icon; the model asks here for each item's icon through the function
    // set in loadView.
    return QIcon();
}

void OutlineRightVC::reloadRows()
{
    if (!m_tree)
        return;
    // The tail and the hovered index belong to the old rows. They are taken down while those rows
    // still exist, before setItems resets the model.
    leaveHover();
    m_shown = data();
    // Only the top level is sorted; a group keeps its members in the engine's order.
    const DataSource source = m_ascData ? *m_ascData : DataSource();
    ItemSort::sort(m_shown, [&source](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) {
        if (source.type() == DataSource::Size) {
            // A group's size is that of the members it still has.
            const qint64 left = ItunesItemModel::shownSize(a);
            const qint64 right = ItunesItemModel::shownSize(b);
            // For sizes, Ascending means larger first: of 5 and 9, the test 9 > 5 puts 9 on top.
            // Equal sizes give false both ways, as a sort's comparison must.
            return source.asc() == DataSource::Ascending ? left > right : left < right;
        }
        return a->compareWithSort(*b, source) < 0;
    });
    m_model->setItems(m_shown);
    // A model reset leaves the tree folded, and the user cannot unfold it, so without this the
    // members would stay out of reach. Flat panes have no members to show.
    if (!isFlat())
        m_tree->expandAll();
    setCheckButton();
}

void OutlineRightVC::refreshChecks()
{
    if (!m_tree)
        return;
    // Repaints the boxes without a refill, so the hover, the scroll position and the order of rows
    // survive a click on a box.
    m_model->refreshChecks();
    setCheckButton();
}

void OutlineRightVC::setCheckButton()
{
    const ScaneOuputObjectList items = data();
    // Status 0 offers check-all, 2 offers uncheck-all and 1 shows the partial button. For a pane
    // without items all three are hidden.
    const int status = ItunesScanner::checkStatus(items);
    const bool any = !items.isEmpty();
    m_allCheckButton->setVisible(any && status == 0);
    m_allDecheckButton->setVisible(any && status == 2);
    m_halfSelectButton->setVisible(any && status == 1);
}

void OutlineRightVC::onCheckItem(const ScaneOuputObjectPtr &item)
{
    if (item->hasSubObjects() && !isFlat()) {
        // A partly checked group goes all off, like a fully checked one.
        const bool check = ItunesScanner::checkStatus(item->subObjects()) == 0;
        // With one of three members checked the status is 1, so check is false and the group goes
        // off; with none checked it is 0 and the group goes on. The group's own flag is then set
        // to the same value.
        ItunesScanner::setCheck({item}, check);
        item->setIsCheck(check);
    } else {
        if (isFlat())
            SoundPlayer::player().playLittleButtonSound();
        item->setIsCheck(!item->isCheck());
    }
    refreshChecks();
    notifyCheck();
}

void OutlineRightVC::onCheckAll(bool check)
{
    SoundPlayer::player().playLittleButtonSound();
    ItunesScanner::setCheck(data(), check);
    // Sets the own flag of each top-level item too, groups included, as onCheckItem does for a
    // single group.
    for (const ScaneOuputObjectPtr &item : data())
        item->setIsCheck(check);
    reloadRows();
    notifyCheck();
}

void OutlineRightVC::notifyCheck()
{
    // The cast gives null for no delegate or one of another class, and the pane then works without
    // reporting.
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateCheck();
}

// Sorting

void OutlineRightVC::ascDataUpdate()
{
    // By now the new choice must be stored in m_ascData, as reloadRows reads the order from there.
    SettingModel::shareSettingModel().setSource(m_ascData);
    reloadRows();
}

void OutlineRightVC::setSortRowsShown(bool shown)
{
    for (DropListViewController::Table table : {DropListViewController::TypeTable, DropListViewController::AscTable}) {
        for (int row = 0; row < m_dropList->numberOfRows(table); ++row) {
            if (QWidget *widget = m_dropList->rowWidget(table, row))
                widget->setVisible(shown);
        }
    }
}

void OutlineRightVC::dropUp()
{
    // Runs as the drop-down unfolds, so the choices hidden while it was folded come back first.
    setSortRowsShown(true);
    m_dropCover->show();
    // The order of the two raises matters: the cover goes above the pane and the drop-down above
    // the cover. The other way round, the cover would catch the clicks meant for the choices.
    m_dropCover->raise();
    m_dropList->raise();
}

void OutlineRightVC::noDropDown()
{
    m_dropCover->hide();
    // The folded drop-down shows its header only: the choices go once it has closed.
    QPointer<DropListViewController> dropList(m_dropList);
    // The timer is tied to the drop-down, which the pane's destructor deletes along with m_root,
    // so the captured pane still exists whenever this runs. The drop() test covers a list unfolded
    // again before the delay ends: its choices stay visible.
    QTimer::singleShot(DropListViewController::foldDuration, m_dropList, [this, dropList] {
        if (dropList && !dropList->drop())
            setSortRowsShown(false);
    });
}

// Hover

bool OutlineRightVC::isHoverable(const QModelIndex &row) const
{
    const ScaneOuputObjectPtr item = itemOf(row);
    // Group rows have no hover: no path bar and no row buttons.
    return item && !m_model->isGroup(item);
}

bool OutlineRightVC::isHovered(const QModelIndex &row) const
{
    // The hovered index is kept in the name column, so the row is brought to that column first and
    // either of its cells matches.
    return row.isValid() && m_hover.row.isValid() && row.siblingAtColumn(ItunesItemModel::NameColumn) == m_hover.row;
}

void OutlineRightVC::enterCell(const QModelIndex &row)
{
    const QModelIndex at = row.siblingAtColumn(ItunesItemModel::NameColumn);
    // Moving between the cells of one row keeps its tail instead of building it again. Entering a
    // group row leaves the present hover as it is.
    if (!isHoverable(at) || isHovered(at))
        return;
    leaveHover();
    makeTail(itemOf(at));
    m_hover.row = at;
    // From here the delegate leaves out the size text, which would otherwise be painted beneath
    // the tail.
    m_rowDelegate->setCoveredRow(at);
    m_hover.tail->resize(m_tree->columnWidth(ItunesItemModel::SizeColumn), ItunesRowDelegate::rowHeight);
    // Lays the tail out at once, not on the next turn of the event loop, because the path bar
    // takes the holder's size when it is made. In a 250 wide column that is 250 less 8 for
    // margins, 60 for three buttons and 12 for three gaps: 170.
    m_hover.tail->layout()->activate();
    // The view now owns the tail and keeps it over the size cell.
    m_tree->setIndexWidget(at.siblingAtColumn(ItunesItemModel::SizeColumn), m_hover.tail);
    m_pathVC = new PathControl(QRect(QPoint(), m_hover.pathHost->size()), m_hover.pathHost);
    m_pathVC->setBackdrop(GradientTextField::Backdrop::LightList);
    m_pathVC->setDelegate(this);
    m_pathVC->setIndex(at.row());
    m_pathVC->setPath(itemOf(at)->path());
    m_hover.pathHost->layout()->addWidget(m_pathVC);
    m_pathVC->show();
}

void OutlineRightVC::exitCell(const QModelIndex &row)
{
    if (isHovered(row))
        leaveHover();
}

void OutlineRightVC::leaveHover()
{
    // The tail and row are copied and the members emptied before any widget is touched, so a call
    // that comes back in while the tail is being hidden finds no hover to end.
    QPointer<QWidget> tail = m_hover.tail;
    const QModelIndex at = m_hover.row;
    m_hover = Hover();
    m_pathVC = nullptr;
    if (m_rowDelegate)
        m_rowDelegate->setCoveredRow(QModelIndex());
    if (!tail)
        return;
    tail->hide();
    // Frees the cell in the view. If the row no longer exists there is no cell to free, and the
    // tail is only deleted below.
    if (at.isValid())
        m_tree->setIndexWidget(at.siblingAtColumn(ItunesItemModel::SizeColumn), nullptr);
    // Later: the path bar or a button of the row may be the one reporting.
    tail->deleteLater();
    // Brings back the size text and the wider name of the row that was covered.
    m_viewport->update();
}

void OutlineRightVC::tableClipBoundsChanged()
{
    leaveHover();
}

QModelIndex OutlineRightVC::currentRow() const
{
    return m_hover.row;
}

void OutlineRightVC::onFinder(const ScaneOuputObjectPtr &item)
{
    SoundPlayer::player().playLittleButtonSound();
    if (!item || item->path().isEmpty())
        return;
    Workspace::revealPath(item->path());
    // Comes last because item may be the copy held by a button of the tail that this call takes
    // down.
    leaveHover();
}

void OutlineRightVC::onViewer(const ScaneOuputObjectPtr &item)
{
    if (!item || item->path().isEmpty())
        return;
    FileInfoWindow::showInfo(item->path(), m_root ? m_root->window() : nullptr);
    leaveHover();
}

// Context menu

QMenu *OutlineRightVC::menuFor(const QModelIndex &row)
{
    // The item, not the row: "LoadingImageFinish" rebuilds the rows while the menu is open.
    const ScaneOuputObjectPtr item = itemOf(row);
    m_clickedItem = item;
    // Reveal and info are for items; a group row offers only Ignore.
    const bool forItem = item && !m_model->isGroup(item);
    // The positions follow the order in which loadView added the actions. Ignore is not touched,
    // though addIgnore does nothing for an item without a path.
    const QList<QAction *> actions = m_menu->actions();
    actions.at(0)->setEnabled(forItem);
    actions.at(1)->setEnabled(forItem);
    return m_menu;
}

ScaneOuputObjectPtr OutlineRightVC::clickedItem() const
{
    return m_clickedItem;
}

void OutlineRightVC::onFinderOnRight()
{
    if (const ScaneOuputObjectPtr item = clickedItem(); item && !item->path().isEmpty())
        onFinder(item);
}

void OutlineRightVC::onViewerOnRight()
{
    // Played here because onViewer is silent; onFinder plays the sound itself, so onFinderOnRight
    // does not.
    SoundPlayer::player().playLittleButtonSound();
    if (const ScaneOuputObjectPtr item = clickedItem(); item && !item->path().isEmpty())
        onViewer(item);
}

void OutlineRightVC::onAddIgnoreOnRight()
{
    const ScaneOuputObjectPtr item = clickedItem();
    if (!item)
        return;
    // Only the menu has this choice; the row's own ignore button always asks first.
    if (asksBeforeIgnoreOnRight())
        onAddIgnore(item);
    else
        addIgnore(item);
}

// Ignore

void OutlineRightVC::onAddIgnore(const ScaneOuputObjectPtr &item)
{
    if (!item || item->path().isEmpty())
        return;
    // The handler holds a copy of the item pointer, so it does not depend on the caller's
    // reference, which may belong to a hover button.
    IgnoreQuestion::ask(m_root ? m_root->window() : nullptr, this, [this, item] { addIgnore(item); });
}

void OutlineRightVC::addIgnore(const ScaneOuputObjectPtr &item)
{
    // A device's backup group has no path of its own.
    if (!item || item->path().isEmpty())
        return;
    // The order matters: the path goes into the stored ignore list, then the item is taken from
    // the scanner's results, and only then does update() read those results again. Updating
    // earlier would list the item once more. The owner is told last, when the pane is already up
    // to date.
    IgnoreListStore().addFromResultPane(kIgnoreListKey, item->path());
    ItunesScanner::shareInstance()->ignoreData(item, int(index()));
    update();
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateWithIgnore();
}

// Lookups

QModelIndex OutlineRightVC::rowOf(const ScaneOuputObjectPtr &item) const
{
    return m_model ? m_model->indexOf(item) : QModelIndex();
}

ScaneOuputObjectPtr OutlineRightVC::itemOf(const QModelIndex &row) const
{
    // Works for an index in any column, and gives a null item before loadView has made the model.
    return m_model ? m_model->itemAt(row.siblingAtColumn(ItunesItemModel::NameColumn)) : ScaneOuputObjectPtr();
}

ScaneOuputObjectList OutlineRightVC::shownItems() const
{
    return m_shown;
}

PathControl *OutlineRightVC::pathBar() const
{
    // Null while no row is hovered, because the bar exists only on the hover tail.
    return m_pathVC;
}

QString OutlineRightVC::sizeText(const QModelIndex &row) const
{
    return row.siblingAtColumn(ItunesItemModel::SizeColumn).data().toString();
}

bool OutlineRightVC::sizeShown(const QModelIndex &row) const
{
    // Agrees with the painting, where the covered row is the hovered one.
    return row.isValid() && !isHovered(row);
}

ImageButton *OutlineRightVC::finderButton(const QModelIndex &row) const
{
    // The buttons exist for the hovered row alone, so any other row gives null; viewerButton and
    // ignoreButton follow the same rule.
    return isHovered(row) ? m_hover.finder : nullptr;
}

ImageButton *OutlineRightVC::viewerButton(const QModelIndex &row) const
{
    return isHovered(row) ? m_hover.viewer : nullptr;
}

ImageButton *OutlineRightVC::ignoreButton(const QModelIndex &row) const
{
    return isHovered(row) ? m_hover.ignore : nullptr;
}

QStyleOptionViewItem OutlineRightVC::optionFor(const QModelIndex &row) const
{
    // Rebuilds by hand the option the tree uses for a row's name, so that the delegate measures as
    // it paints. A tree setting that changes the icon size, the cut or the cell's place must be
    // carried over here, or the answers drift from what is on screen.
    QStyleOptionViewItem option;
    option.initFrom(m_tree);
    option.widget = m_tree;
    option.rect = m_tree->visualRect(row.siblingAtColumn(ItunesItemModel::NameColumn));
    option.decorationSize = m_tree->iconSize();
    option.textElideMode = m_tree->textElideMode();
    return option;
}

QRect OutlineRightVC::checkRect(const QModelIndex &row) const
{
    // The result is in viewport coordinates, as the rectangle in the option comes from visualRect.
    return m_rowDelegate->checkRect(optionFor(row), row);
}

QString OutlineRightVC::shownName(const QModelIndex &row) const
{
    return m_rowDelegate->shownName(optionFor(row), row);
}

QString OutlineRightVC::tipFor(const QModelIndex &row) const
{
    return m_rowDelegate->tipFor(optionFor(row), row);
}
