#include "Itunes/ui/OutlineRightVC.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Itunes/ItunesScanner.h"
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

const QString kTipKey = QStringLiteral("iTunesTipShow");
const QString kIgnoreListKey = QStringLiteral("iTunesIgnoreList");
constexpr int groupHeight = 38;
constexpr int memberHeight = 44;
constexpr int tailWidth = 250;
constexpr int dropWidth = 140;
// The platform's default length of a view animation.
constexpr int tipDuration = 250;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

qint64 shownSize(const ScaneOuputObjectPtr &item)
{
    return item->hasSubObjects() ? ItunesScanner::allSizeWithObj(item->subObjects()) : item->fileSize();
}

ImageButton *rowButton(QWidget *parent, const QString &image, const char *tip)
{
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
        if (m_tree)
            m_viewport->removeEventFilter(this);
        for (const Row &row : std::as_const(m_rows))
            row.tail->removeEventFilter(this);
        m_rows.clear();
        m_tree = nullptr;
        m_viewport = nullptr;
    }
    delete m_root;
}

QWidget *OutlineRightVC::loadView()
{
    if (m_root)
        return m_root;
    m_root = new QWidget;
    ToolScreenStyle::fillBackground(m_root, Qt::white);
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
    connect(m_tipAnimation, &QVariantAnimation::finished, this, [this] {
        m_animi = false;
        if (m_tipPanel && m_tipPanel->height() == 0)
            m_tipPanel->hide();
    });

    m_tree = new QTreeWidget(m_dataShowView);
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    // Rows name files on disk: a click checks or hovers, it never edits.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setIconSize(QSize(28, 28));
    m_tree->setMouseTracking(true);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_tree->header()->resizeSection(1, tailWidth);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        if (m_filling || column != 0)
            return;
        if (ScaneOuputObjectPtr item = itemOf(row))
            onCheckItem(item);
    });
    connect(m_tree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *row) { enterCell(row); });
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, this, &OutlineRightVC::tableClipBoundsChanged);
    m_viewport = m_tree->viewport();
    m_viewport->installEventFilter(this);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QTreeWidgetItem *row = m_tree->itemAt(at))
            menuFor(row)->popup(m_tree->viewport()->mapToGlobal(at));
    });
    dataLayout->addWidget(m_tree, 1);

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
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->setToolTip(localized("Sort"));
    m_dropList->resize(dropWidth, DropListViewController::foldedHeight);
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
    } else if (event->type() == QEvent::Enter) {
        for (const Row &row : std::as_const(m_rows)) {
            if (watched == row.tail) {
                enterCell(row.row);
                break;
            }
        }
    }
    return RightBaseVC::eventFilter(watched, event);
}

void OutlineRightVC::layoutDropList()
{
    if (!m_dropList || !m_root)
        return;
    m_dropList->move(m_root->width() - 12 - dropWidth, (headerHeight - DropListViewController::foldedHeight) / 2);
    m_dropCover->setGeometry(m_root->rect());
}

ScaneOuputObjectList OutlineRightVC::data() const
{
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
    m_tipPanel->show();
    m_tipAnimation->setStartValue(m_tipPanel->height());
    m_tipAnimation->setEndValue(target);
    m_tipAnimation->start();
}

void OutlineRightVC::layoutTip()
{
    if (!m_tipPanel)
        return;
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
    SettingModel::shareSettingModel().setSource(m_ascData);
    reloadRows();
    const bool empty = m_shown.isEmpty();
    m_dataShowView->setVisible(!empty);
    m_dropList->setVisible(!empty);
    m_noItemText->setVisible(empty);
    layoutDropList();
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

QTreeWidgetItem *OutlineRightVC::makeRow(const ScaneOuputObjectPtr &item, QTreeWidgetItem *parentRow)
{
    auto *row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(m_tree);
    const bool group = item->hasSubObjects();
    row->setText(0, item->name());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setSizeHint(0, QSize(-1, group ? groupHeight : memberHeight));
    QFont font = m_tree->font();
    font.setBold(group);
    row->setFont(0, font);
    decorate(row, item);
    Row parts;
    parts.row = row;
    parts.item = item;
    // Group rows have no hover: no path bar and no row buttons.
    m_tree->setItemWidget(row, 1, makeTail(parts, !group || isFlat()));
    m_rows.append(parts);
    return row;
}

QWidget *OutlineRightVC::makeTail(Row &row, bool hoverable)
{
    auto *tail = new QWidget(m_tree);
    row.tail = tail;
    auto *layout = new QHBoxLayout(tail);
    layout->setContentsMargins(4, 0, 4, 0);
    row.idle = new QWidget(tail);
    auto *idleLayout = new QHBoxLayout(row.idle);
    idleLayout->setContentsMargins(0, 0, 0, 0);
    row.size = ToolScreenStyle::makeLabel(row.idle);
    ToolScreenStyle::label(row.size, CommonFunction::getSizeString(shownSize(row.item)), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::listSecondaryColor());
    row.size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    idleLayout->addWidget(row.size, 1);
    layout->addWidget(row.idle, 1);
    if (!hoverable)
        return tail;

    row.hover = new QWidget(tail);
    auto *hoverLayout = new QHBoxLayout(row.hover);
    hoverLayout->setContentsMargins(0, 0, 0, 0);
    hoverLayout->setSpacing(4);
    row.pathHost = new QWidget(row.hover);
    row.pathHost->setFixedHeight(20);
    auto *hostLayout = new QHBoxLayout(row.pathHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hoverLayout->addWidget(row.pathHost, 1);
    row.finder = rowButton(row.hover, QStringLiteral("list-finder"), "Show in Finder");
    row.viewer = rowButton(row.hover, QStringLiteral("list-info"), "Viewer");
    row.ignore = rowButton(row.hover, QStringLiteral("list-ignore"), "Ignore this item");
    const ScaneOuputObjectPtr item = row.item;
    connect(row.finder, &QAbstractButton::clicked, this, [this, item] { onFinder(item); });
    connect(row.viewer, &QAbstractButton::clicked, this, [this, item] { onViewer(item); });
    connect(row.ignore, &QAbstractButton::clicked, this, [this, item] { onAddIgnore(item); });
    for (ImageButton *button : {row.finder, row.viewer, row.ignore})
        hoverLayout->addWidget(button);
    layout->addWidget(row.hover, 1);
    row.hover->hide();
    tail->installEventFilter(this);
    return tail;
}

void OutlineRightVC::decorate(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item) const
{
    Q_UNUSED(row);
    Q_UNUSED(item);
}

void OutlineRightVC::reloadRows()
{
    if (!m_tree)
        return;
    m_currentRow = -1;
    m_filling = true;
    // The rows' widgets go with the tree: forget them first.
    m_rows.clear();
    m_tree->clear();
    m_shown = data();
    // Only the top level is sorted; a group keeps its members in the engine's order.
    const DataSource source = m_ascData ? *m_ascData : DataSource();
    ItemSort::sort(m_shown, [&source](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) {
        if (source.type() == DataSource::Size) {
            // A group's size is that of the members it still has.
            const qint64 left = shownSize(a);
            const qint64 right = shownSize(b);
            return source.asc() == DataSource::Ascending ? left > right : left < right;
        }
        return a->compareWithSort(*b, source) < 0;
    });
    for (const ScaneOuputObjectPtr &item : std::as_const(m_shown)) {
        QTreeWidgetItem *row = makeRow(item, nullptr);
        if (item->hasSubObjects() && !isFlat()) {
            for (const ScaneOuputObjectPtr &child : item->subObjects())
                makeRow(child, row);
        }
    }
    m_tree->expandAll();
    m_filling = false;
    refreshChecks();
}

void OutlineRightVC::refreshChecks()
{
    if (!m_tree)
        return;
    m_filling = true;
    for (const Row &row : std::as_const(m_rows)) {
        Qt::CheckState state = row.item->isCheck() ? Qt::Checked : Qt::Unchecked;
        if (row.item->hasSubObjects() && !isFlat()) {
            const int status = ItunesScanner::checkStatus(row.item->subObjects());
            state = status == 2 ? Qt::Checked : status == 1 ? Qt::PartiallyChecked : Qt::Unchecked;
        }
        row.row->setCheckState(0, state);
    }
    m_filling = false;
    setCheckButton();
}

void OutlineRightVC::setCheckButton()
{
    const ScaneOuputObjectList items = data();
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
    for (const ScaneOuputObjectPtr &item : data())
        item->setIsCheck(check);
    reloadRows();
    notifyCheck();
}

void OutlineRightVC::notifyCheck()
{
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateCheck();
}

// Sorting

void OutlineRightVC::ascDataUpdate()
{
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
    setSortRowsShown(true);
    m_dropCover->show();
    m_dropCover->raise();
    m_dropList->raise();
}

void OutlineRightVC::noDropDown()
{
    m_dropCover->hide();
    // The folded drop-down shows its header only: the choices go once it has closed.
    QPointer<DropListViewController> dropList(m_dropList);
    QTimer::singleShot(DropListViewController::foldDuration, m_dropList, [this, dropList] {
        if (dropList && !dropList->drop())
            setSortRowsShown(false);
    });
}

// Hover

const OutlineRightVC::Row *OutlineRightVC::rowFor(const QTreeWidgetItem *row) const
{
    for (const Row &parts : m_rows) {
        if (parts.row == row)
            return &parts;
    }
    return nullptr;
}

void OutlineRightVC::setHover(int rowIndex, bool enter)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    const Row &row = m_rows.at(rowIndex);
    if (!row.hover)
        return;
    if (m_pathVC) {
        // The bar may be the one reporting (goFolder): it goes once that is over.
        m_pathVC->hide();
        m_pathVC->deleteLater();
        m_pathVC = nullptr;
    }
    row.idle->setVisible(!enter);
    row.hover->setVisible(enter);
    if (!enter)
        return;
    m_pathVC = new PathControl(QRect(QPoint(), row.pathHost->size()), row.pathHost);
    m_pathVC->setDelegate(this);
    m_pathVC->setIndex(rowIndex);
    m_pathVC->setPath(row.item->path());
    row.pathHost->layout()->addWidget(m_pathVC);
    m_pathVC->show();
}

void OutlineRightVC::enterCell(QTreeWidgetItem *row)
{
    const Row *parts = rowFor(row);
    if (!parts || !parts->hover)
        return;
    const int rowIndex = int(parts - m_rows.constData());
    if (rowIndex == m_currentRow)
        return;
    setHover(m_currentRow, false);
    setHover(rowIndex, true);
    m_currentRow = rowIndex;
}

void OutlineRightVC::exitCell(QTreeWidgetItem *row)
{
    if (const Row *parts = rowFor(row))
        setHover(int(parts - m_rows.constData()), false);
    m_currentRow = -1;
}

void OutlineRightVC::leaveHover()
{
    setHover(m_currentRow, false);
    m_currentRow = -1;
}

void OutlineRightVC::tableClipBoundsChanged()
{
    leaveHover();
}

QTreeWidgetItem *OutlineRightVC::currentRow() const
{
    return m_currentRow >= 0 && m_currentRow < m_rows.size() ? m_rows.at(m_currentRow).row : nullptr;
}

void OutlineRightVC::onFinder(const ScaneOuputObjectPtr &item)
{
    SoundPlayer::player().playLittleButtonSound();
    if (!item || item->path().isEmpty())
        return;
    Workspace::revealPath(item->path());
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

QMenu *OutlineRightVC::menuFor(QTreeWidgetItem *row)
{
    // The item, not the row: "LoadingImageFinish" rebuilds the rows while the menu is open.
    const ScaneOuputObjectPtr item = itemOf(row);
    m_clickedItem = item;
    // Reveal and info are for items; a group row offers only Ignore.
    const bool forItem = item && (isFlat() || !item->hasSubObjects());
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
    SoundPlayer::player().playLittleButtonSound();
    if (const ScaneOuputObjectPtr item = clickedItem(); item && !item->path().isEmpty())
        onViewer(item);
}

void OutlineRightVC::onAddIgnoreOnRight()
{
    const ScaneOuputObjectPtr item = clickedItem();
    if (!item)
        return;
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
    IgnoreQuestion::ask(m_root ? m_root->window() : nullptr, this, [this, item] { addIgnore(item); });
}

void OutlineRightVC::addIgnore(const ScaneOuputObjectPtr &item)
{
    // A device's backup group has no path of its own.
    if (!item || item->path().isEmpty())
        return;
    IgnoreListStore().addFromResultPane(kIgnoreListKey, item->path());
    ItunesScanner::shareInstance()->ignoreData(item, int(index()));
    update();
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateWithIgnore();
}

// Lookups

QTreeWidgetItem *OutlineRightVC::rowOf(const ScaneOuputObjectPtr &item) const
{
    for (const Row &row : m_rows) {
        if (row.item == item)
            return row.row;
    }
    return nullptr;
}

ScaneOuputObjectPtr OutlineRightVC::itemOf(const QTreeWidgetItem *row) const
{
    const Row *parts = rowFor(row);
    return parts ? parts->item : ScaneOuputObjectPtr();
}

ScaneOuputObjectList OutlineRightVC::shownItems() const
{
    return m_shown;
}

PathControl *OutlineRightVC::pathBar() const
{
    return m_pathVC;
}

QLabel *OutlineRightVC::sizeLabel(QTreeWidgetItem *row) const
{
    const Row *parts = rowFor(row);
    return parts ? parts->size : nullptr;
}

ImageButton *OutlineRightVC::finderButton(QTreeWidgetItem *row) const
{
    const Row *parts = rowFor(row);
    return parts ? parts->finder : nullptr;
}

ImageButton *OutlineRightVC::viewerButton(QTreeWidgetItem *row) const
{
    const Row *parts = rowFor(row);
    return parts ? parts->viewer : nullptr;
}

ImageButton *OutlineRightVC::ignoreButton(QTreeWidgetItem *row) const
{
    const Row *parts = rowFor(row);
    return parts ? parts->ignore : nullptr;
}

QList<ImageButton *> OutlineRightVC::ignoreButtons() const
{
    QList<ImageButton *> buttons;
    for (const Row &row : m_rows) {
        if (row.ignore)
            buttons.append(row.ignore);
    }
    return buttons;
}
