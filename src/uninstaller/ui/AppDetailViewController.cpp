/*
 * Shows the items of one kind as a list beside a files pane for the selected item, and keeps the
 * two in step. searchUninstallData() filters and sorts the engine's items into m_currentData,
 * tableViewReloadData() builds a widget for each entry, and selecting a row swaps in a new files
 * pane. A row number is a position in m_currentData, so a change to that list must be followed by
 * a rebuild before row numbers are used again. Smaller changes, such as checks, sizes and shading,
 * go through redrawRow(). Sort choices and check changes are passed on to the delegate.
 */
#include "uninstaller/ui/AppDetailViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "platform/NotificationCenter.h"
#include "platform/ui/MenuText.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/UnistallViewController.h"

namespace {

const QString ignoreListKey = QStringLiteral("UninstallerIgnoreList");

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

SearchApplications &engine()
{
    return *SearchApplications::shareSearchApplications();
}

// Keeps the divider between the list's least width and half the pane.
class LimitedSplitter : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    // The base class lays out the panes first, since limit() works on the sizes that come out of
    // that.
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        limit();
    }
    void childEvent(QChildEvent *event) override { QSplitter::childEvent(event); }

public:
    // Clamps the list's width and gives the rest, less the handle, to the files pane. At 900 wide
    // with the list at 500, half is 450 and the sizes become 450 and 449. Below 444 wide, half is
    // less than the least list width, so low drops to half and the two bounds never cross. A
    // divider already in range is left alone.
    void limit()
    {
        if (count() < 2 || width() <= 0)
            return;
        const int half = width() / 2;
        const int low = qMin(AppDetailViewController::minimumListWidth, half);
        const QList<int> now = sizes();
        const int left = qBound(low, now.value(0), half);
        if (left != now.value(0))
            setSizes({left, width() - left - handleWidth()});
    }
};

} // namespace

AppDetailViewController::AppDetailViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppDetailViewController"));
    // The widgets come before the observer, because sizesArrived() looks for rows under
    // m_tableView, which build() creates.
    build();
    NotificationCenter::defaultCenter().addObserver(this, SearchApplications::sizeUpdateNotification(),
        [this](const Notification &note) { sizesArrived(note.object.value<AppItemList>()); });
}

AppDetailViewController::~AppDetailViewController()
{
    // The observer's callback holds a bare this, so it has to be taken off before the object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AppDetailViewController::build()
{
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto *splitter = new LimitedSplitter(Qt::Horizontal, this);
    m_splitView = splitter;
    m_splitView->setChildrenCollapsible(false);
    m_splitView->setHandleWidth(1);
    // Dragging the handle does not resize the splitter, so resizeEvent() alone would not hold the
    // limits.
    connect(m_splitView, &QSplitter::splitterMoved, this, [splitter] { splitter->limit(); });

    m_listSide = new QWidget(m_splitView);
    m_listSide->setMinimumWidth(minimumListWidth);
    auto *list = new QVBoxLayout(m_listSide);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto *bar = new QWidget(m_listSide);
    bar->setFixedHeight(30);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 8, 0);
    barLayout->addStretch();
    m_sortText = ToolScreenStyle::makeLabel(bar);
    m_sortText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // On the dark strip: the desktop's own text colour may be black.
    QPalette caption = m_sortText->palette();
    caption.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    m_sortText->setPalette(caption);
    barLayout->addWidget(m_sortText);
    m_sortButton = new ImageButton(bar);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortButton->setImage(NamedImage::pixmap(QStringLiteral("sortby-normal")));
    m_sortButton->setFixedSize(18, 18);
    m_sortButton->setCursor(Qt::PointingHandCursor);
    m_sortButton->setToolTip(localized("Sort"));
    barLayout->addWidget(m_sortButton);
    m_sortMenu = new QMenu(m_sortButton);
    // The position in m_keyActions doubles as the sort key: tickSortMenu() compares it with
    // m_ascData->type(), so these titles must stay in the order of DataSource's numbers.
    for (const char *title : {"Size", "Name", "Selection"}) {
        QAction *item = m_sortMenu->addAction(MenuText::label(localized(title)));
        item->setCheckable(true);
        m_keyActions.append(item);
    }
    // Index 3 is the date key other lists have; this list does not offer it.
    m_sortMenu->addSeparator();
    // The same rule holds for the direction, where the position is compared with m_ascData->asc().
    for (const char *title : {"Ascending", "Descending"}) {
        QAction *item = m_sortMenu->addAction(MenuText::label(localized(title)));
        item->setCheckable(true);
        m_directionActions.append(item);
    }
    connect(m_keyActions[0], &QAction::triggered, this, &AppDetailViewController::onSizeSort);
    connect(m_keyActions[1], &QAction::triggered, this, &AppDetailViewController::onNameSort);
    connect(m_keyActions[2], &QAction::triggered, this, &AppDetailViewController::onSelectionSort);
    connect(m_directionActions[0], &QAction::triggered, this, &AppDetailViewController::onAscendSort);
    connect(m_directionActions[1], &QAction::triggered, this, &AppDetailViewController::onDescendSort);
    connect(m_sortMenu, &QMenu::aboutToShow, this, [this] { m_sortButton->setImage(NamedImage::pixmap(QStringLiteral("sortby-click"))); });
    connect(m_sortMenu, &QMenu::aboutToHide, this, [this] { m_sortButton->setImage(NamedImage::pixmap(QStringLiteral("sortby-normal"))); });
    connect(m_sortButton, &QAbstractButton::clicked, this,
        [this] { m_sortMenu->popup(m_sortButton->mapToGlobal(QPoint(0, m_sortButton->height()))); });
    list->addWidget(bar);

    m_scrollView = new DisableScrollView(m_listSide);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget() below gives it to the scroll view, which then owns it.
    m_tableView = new QWidget;
    ToolScreenStyle::fillBackground(m_tableView, QColor(53, 53, 59));
    m_tableLayout = new QVBoxLayout(m_tableView);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(0);
    // This stretch stays the last entry of the layout. It pushes the rows to the top, and
    // tableViewReloadData() counts on it when it clears the layout down to one entry.
    m_tableLayout->addStretch();
    m_scrollView->setWidget(m_tableView);
    list->addWidget(m_scrollView, 1);

    m_detailParentView = new QWidget(m_splitView);
    auto *detail = new QVBoxLayout(m_detailParentView);
    detail->setContentsMargins(0, 0, 0, 0);
    m_detailFileVC = new AppDetailFileViewController(m_detailParentView);
    m_detailFileVC->setDelegate(this);
    detail->addWidget(m_detailFileVC);
    // limit() takes the first size as the list's, so the list side has to go in before the detail
    // side.
    m_splitView->addWidget(m_listSide);
    m_splitView->addWidget(m_detailParentView);
    m_splitView->setStretchFactor(1, 1);
    m_splitView->setSizes({300, 600});
    root->addWidget(m_splitView);

    // Shares the page with m_splitView: searchData() shows one of them and hides the other.
    m_okView = new QWidget(this);
    auto *ok = new QVBoxLayout(m_okView);
    m_applicationText = ToolScreenStyle::makeLabel(m_okView);
    ToolScreenStyle::label(m_applicationText, localized("No unneeded item to be removed"), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue Light", 15), ToolScreenStyle::titleColor());
    m_applicationText->setAlignment(Qt::AlignCenter);
    ok->addWidget(m_applicationText);
    m_okView->hide();
    root->addWidget(m_okView);
}

// Filter and redraw

void AppDetailViewController::searchUninstallData(const QString &text)
{
    // Only m_currentData is refilled here; the row widgets still show the old list until the
    // caller runs tableViewReloadData(). A kind outside 0 to 3 leaves source empty and so gives an
    // empty list.
    AppItemList source;
    switch (m_currentIndex) {
    case 0:
        source = engine().allApplicationsForUninstall();
        break;
    case 1:
        source = engine().allWidgets();
        break;
    case 2:
        source = engine().allPlugins();
        break;
    case 3:
        source = engine().allPreferences();
        break;
    default:
        break;
    }
    // m_currentData is a list of its own that points at the engine's items, so filtering drops
    // entries here and not in the engine. The text "saf" keeps "Safari", as case does not count,
    // and an empty text keeps every item.
    m_currentData.clear();
    for (const AppItemPtr &item : std::as_const(source)) {
        if (text.isEmpty() || item->name().contains(text, Qt::CaseInsensitive))
            m_currentData.append(item);
    }
    // A search may come before the first reloadData(), so the sort choice is made here when there
    // is none yet.
    if (!m_ascData)
        m_ascData = std::make_shared<DataSource>(DataSource::Name, DataSource::Ascending);
    SettingModel::shareSettingModel().setSource(m_ascData);
    const std::shared_ptr<DataSource> choice = m_ascData;
    // Only a negative result puts a before b. Equal items are then not before each other in either
    // direction, as a sort needs.
    ItemSort::sort(m_currentData, [choice](const AppItemPtr &a, const AppItemPtr &b) { return a->compareWithSort(*b, *choice) < 0; });
}

// Needs m_ascData, which reloadData() and searchUninstallData() create. The entries are checkable
// actions without a group, so picking one toggles that one and leaves the rest as they were.
// Setting every tick from the stored choice puts this right: picking the ticked "Name" again
// unticks it, and the loop ticks it once more.
void AppDetailViewController::tickSortMenu()
{
    for (int i = 0; i < m_keyActions.size(); ++i)
        m_keyActions[i]->setChecked(i == m_ascData->type());
    for (int i = 0; i < m_directionActions.size(); ++i)
        m_directionActions[i]->setChecked(i == m_ascData->asc());
    // The number must be a valid index into m_keyActions. A type of 3 would tick none of the three
    // keys, and the caption would fall back to entry 2.
    const int key = int(qBound(qint64(0), m_ascData->type(), qint64(2)));
    m_sortText->setText(m_keyActions[key]->text());
}

// An existing sort choice is reset in place, not replaced, so a caller who took ascData() earlier
// sees the reset too.
void AppDetailViewController::reloadData()
{
    if (!m_ascData)
        m_ascData = std::make_shared<DataSource>();
    m_ascData->setType(DataSource::Name);
    m_ascData->setAsc(DataSource::Ascending);
    tickSortMenu();
    searchData(QString());
    tableViewReloadData();
}

// Keeps the present sort choice, unlike the form without a text.
void AppDetailViewController::reloadData(const QString &text)
{
    searchData(text);
    tableViewReloadData();
}

// Moves the selection to the first match, or to none. The rows are built before selectAppItem(0)
// because that call repaints row widgets, which have to match the new list by then. With no match,
// the files pane loses its item and the notice takes the splitter's place.
void AppDetailViewController::searchData(const QString &text)
{
    searchUninstallData(text);
    tableViewReloadData();
    if (!m_currentData.isEmpty()) {
        selectAppItem(0);
        m_splitView->show();
        m_okView->hide();
    } else {
        m_selectedRow = -1;
        if (m_detailFileVC)
            m_detailFileVC->setAppItem(nullptr);
        m_splitView->hide();
        m_okView->show();
    }
}

// The kind is stored first, because searchUninstallData() picks its list by it and showFilesPane()
// hands it to the new pane. The filter starts over empty.
void AppDetailViewController::switchType(int kind)
{
    m_currentIndex = kind;
    searchUninstallData(QString());
    // Cleared before the rows are built: the old number belongs to the old list and would shade an
    // unrelated row of the new one.
    m_selectedRow = -1;
    tableViewReloadData();
    // The files pane shows the first row, as after a search: an empty pane
    // would read "no unneeded files" while rows of this kind stay checked.
    if (!m_currentData.isEmpty()) {
        selectAppItem(0);
    } else if (m_detailFileVC) {
        // With no row to select, no new pane is made, so the present one is emptied and told the
        // kind.
        m_detailFileVC->setAppItem(nullptr);
        m_detailFileVC->switchType(kind);
    }
}

// Rebuilds the whole list from m_currentData. The old rows are deleted on the spot, so pointers
// taken earlier from rows() or checkBoxOf() are dead after this call. The layout position, the
// "row" property and the index of both buttons all get the same i, which is how a click or a
// redraw finds its item.
void AppDetailViewController::tableViewReloadData()
{
    // takeAt() hands over the layout entry but does not delete its widget, so both are deleted
    // here. The entry that remains is the stretch.
    while (m_tableLayout->count() > 1) {
        QLayoutItem *entry = m_tableLayout->takeAt(0);
        delete entry->widget();
        delete entry;
    }
    // Integer division counts the whole rows that fit. A height of 500 gives 500 / 48 = 10, so 10
    // items pass false and 11 pass true.
    m_scrollView->setEnable(m_currentData.size() > m_scrollView->height() / rowHeight);
    for (int i = 0; i < m_currentData.size(); ++i) {
        const AppItemPtr &item = m_currentData.at(i);
        auto *row = new QWidget(m_tableView);
        row->setObjectName(QStringLiteral("appRow"));
        row->setProperty("row", i);
        row->setFixedHeight(rowHeight);
        // Without this the Window colour set below would not be filled in, and the selected row
        // would look like the others.
        row->setAutoFillBackground(true);
        row->installEventFilter(this);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(8);
        auto *box = new IndexButton(row);
        box->setObjectName(QStringLiteral("check"));
        box->setFixedSize(16, 16);
        box->setIndex(i);
        drawCheck(box, item->isSelected());
        connect(box, &QAbstractButton::clicked, this, [this, box] { onCheck(box->index()); });
        layout->addWidget(box);
        auto *icon = new ImageView(row);
        icon->setFixedSize(32, 32);
        icon->setImage(AppDetailFileViewController::iconOf(item->image(), item->path(), 32));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *name = ToolScreenStyle::makeLabel(row);
        name->setObjectName(QStringLiteral("name"));
        name->setMinimumWidth(0);
        ToolScreenStyle::label(name, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(202, 202, 202));
        ToolScreenStyle::elideOnResize(name, item->name());
        texts->addWidget(name);
        QLabel *kind = ToolScreenStyle::makeLabel(row);
        kind->setObjectName(QStringLiteral("kind"));
        ToolScreenStyle::label(kind, localized(item->isSystemApp() ? "Apple App" : "Non Apple App"), LabelStyle::ShadowsTitle2,
            face("Helvetica Neue", 10), ToolScreenStyle::secondaryColor());
        texts->addWidget(kind);
        layout->addLayout(texts, 1);
        QLabel *size = ToolScreenStyle::makeLabel(row);
        size->setObjectName(QStringLiteral("size"));
        ToolScreenStyle::label(size, item->isSizeLoading() ? QStringLiteral("...") : CommonFunction::getSizeString(item->size()),
            LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11), QColor(202, 202, 202));
        layout->addWidget(size);
        // The ignore button stays hidden, as the list has always had it.
        auto *ignore = new IndexButton(row);
        ignore->setObjectName(QStringLiteral("ignore"));
        ignore->setIndex(i);
        ignore->setImage(NamedImage::pixmap(QStringLiteral("list-ignore")));
        ignore->setFixedSize(24, 24);
        connect(ignore, &QAbstractButton::clicked, this, [this, ignore] { handleIgnore(ignore->index()); });
        ignore->hide();
        layout->addWidget(ignore);
        QPalette palette = row->palette();
        palette.setColor(QPalette::Window, i == m_selectedRow ? QColor(38, 38, 44) : QColor(53, 53, 59));
        row->setPalette(palette);
        // Inserting at i, rather than appending, keeps the stretch behind the rows.
        m_tableLayout->insertWidget(i, row);
    }
}

QList<QWidget *> AppDetailViewController::rows() const
{
    return m_tableView->findChildren<QWidget *>(QStringLiteral("appRow"), Qt::FindDirectChildrenOnly);
}

// Finds the part by the object name that tableViewReloadData() gave it, as the lookups below do.
// The names have to match in both places, or the result is null.
IndexButton *AppDetailViewController::checkBoxOf(QWidget *row)
{
    return row->findChild<IndexButton *>(QStringLiteral("check"));
}

IndexButton *AppDetailViewController::ignoreButtonOf(QWidget *row)
{
    return row->findChild<IndexButton *>(QStringLiteral("ignore"));
}

QLabel *AppDetailViewController::nameOf(QWidget *row)
{
    return row->findChild<QLabel *>(QStringLiteral("name"));
}

QLabel *AppDetailViewController::sizeOf(QWidget *row)
{
    return row->findChild<QLabel *>(QStringLiteral("size"));
}

QLabel *AppDetailViewController::kindOf(QWidget *row)
{
    return row->findChild<QLabel *>(QStringLiteral("kind"));
}

void AppDetailViewController::setScrollViewHidden(bool hidden)
{
    if (m_detailFileVC)
        m_detailFileVC->setScrollViewHidden(hidden);
}

// A state other than All or Some is drawn as unchecked. The button gets the state as well as the
// picture, so the two agree.
void AppDetailViewController::drawCheck(IndexButton *box, qint64 state)
{
    const QString image = state == AppItem::All ? QStringLiteral("select")
        : state == AppItem::Some                ? QStringLiteral("select-unselect")
                                                : QStringLiteral("unselect");
    box->setImage(NamedImage::pixmap(image));
    box->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    box->setSelect(state);
}

// Brings the check, size and shading of one row up to date without a rebuild; name and kind stay
// as built. Rows are matched by their "row" property, so -1, the value for no selection, matches
// none and does nothing. Callers can therefore pass the previous selection without testing it.
void AppDetailViewController::redrawRow(qint64 row)
{
    for (QWidget *view : rows()) {
        if (view->property("row").toLongLong() != row || row >= m_currentData.size())
            continue;
        const AppItemPtr &item = m_currentData.at(row);
        drawCheck(checkBoxOf(view), item->isSelected());
        sizeOf(view)->setText(item->isSizeLoading() ? QStringLiteral("...") : CommonFunction::getSizeString(item->size()));
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, row == m_selectedRow ? QColor(38, 38, 44) : QColor(53, 53, 59));
        view->setPalette(palette);
    }
}

// Selection

bool AppDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a child that leaves it unhandled, such as a plain label, travels up to the row
    // and is seen here too. The check button takes its own left press, so that goes to onCheck()
    // instead. The event is not swallowed: the base class decides the result.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *row = qobject_cast<QWidget *>(watched);
        if (row && row->objectName() == QLatin1String("appRow") && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            selectRow(row->property("row").toLongLong());
    }
    return QWidget::eventFilter(watched, event);
}

// Answers a click: it plays a sound and swaps the pane at once. m_selectedRow changes before the
// two redraws because redrawRow() shades by it, so the previous row turns plain and the new one
// dark.
void AppDetailViewController::selectRow(qint64 row)
{
    if (row < 0 || row >= m_currentData.size())
        return;
    SoundPlayer::player().playListSelectSound();
    const qint64 previous = m_selectedRow;
    m_selectedRow = row;
    showFilesPane(m_currentData.at(row), false);
    redrawRow(previous);
    redrawRow(row);
}

// The silent counterpart of selectRow(), for selections that follow a reload. It fades from the
// old pane if there is one.
void AppDetailViewController::selectAppItem(qint64 row)
{
    if (row < 0 || row >= m_currentData.size())
        return;
    const qint64 previous = m_selectedRow;
    m_selectedRow = row;
    showFilesPane(m_currentData.at(row), m_detailFileVC != nullptr);
    redrawRow(previous);
    redrawRow(row);
}

// Makes a new pane for each selection instead of refilling the old one. Item and kind are set
// before updateView(), and m_detailFileVC already points at the new pane when the old one is
// removed.
void AppDetailViewController::showFilesPane(const AppItemPtr &item, bool fade)
{
    QPointer<AppDetailFileViewController> old = m_detailFileVC;
    auto *pane = new AppDetailFileViewController(m_detailParentView);
    pane->setDelegate(this);
    pane->setItem(item);
    pane->switchType(m_currentIndex);
    m_detailParentView->layout()->addWidget(pane);
    pane->updateView();
    m_detailFileVC = pane;
    if (!old)
        return;
    if (!fade) {
        delete old.data();
        return;
    }
    // The old pane fades out over the new one, which takes the whole room
    // at once: out of the layout, the old one no longer halves it.
    m_detailParentView->layout()->removeWidget(old);
    // The layout runs now, not at the next event, so the new pane already has its full size when
    // the old one copies it.
    m_detailParentView->layout()->activate();
    old->setGeometry(pane->geometry().isValid() ? pane->geometry() : m_detailParentView->rect());
    old->raise();
    old->show();
    // The list takes no clicks until the fade ends, so a row cannot start another swap halfway
    // through.
    m_tableView->setEnabled(false);
    // Weak pointers, since the page and its children may be destroyed before the fade ends.
    QPointer<QWidget> table = m_tableView;
    PageAnimator::fade(old, 0.0, [old, table] {
        if (table)
            table->setEnabled(true);
        if (old)
            old->deleteLater();
    });
}

// Toggles a whole item and selects its row. From None on both readings, setItemEnable() gets true;
// from Some or All on either, it gets false, so a partly checked item is cleared first and a
// second click checks it in full.
void AppDetailViewController::onCheck(qint64 row)
{
    if (row < 0 || row >= m_currentData.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    const AppItemPtr item = m_currentData.at(row);
    // Nothing checked: check every row; some or all: uncheck every row.
    item->setItemEnable(item->checkStatus() == AppItem::None && item->isSelected() == AppItem::None);
    selectRow(row);
    // The stored state is taken from checkStatus() only after setItemEnable() has run, and before
    // redrawRow(), which draws the stored state. The redraw inside selectRow() came too early to
    // show it.
    item->setIsSelected(item->checkStatus());
    redrawRow(row);
    if (m_detailFileVC && row == m_selectedRow)
        m_detailFileVC->loadData();
    setUninstallButton();
}

// The filter may have left the item out of the list. Its stored state is still updated and the
// button refreshed; only the redraw is skipped.
void AppDetailViewController::updateModueSize(const AppItemPtr &item)
{
    item->setIsSelected(item->checkStatus());
    const qsizetype row = m_currentData.indexOf(item);
    if (row >= 0)
        redrawRow(row);
    setUninstallButton();
}

// The answer comes from the engine, not from m_currentData, so it does not depend on the rows on
// show.
void AppDetailViewController::setUninstallButton()
{
    if (m_delegate)
        m_delegate->allHasCheck(engine().hasCheck());
}

// Sorting

void AppDetailViewController::ascDataUpdate()
{
    // The rows are not sorted again here. The menu is brought up to date and the delegate is told,
    // so without a delegate the list keeps its order.
    tickSortMenu();
    if (m_delegate)
        m_delegate->sortData();
}

void AppDetailViewController::onSizeSort()
{
    m_ascData->setType(DataSource::Size);
    ascDataUpdate();
}

void AppDetailViewController::onNameSort()
{
    m_ascData->setType(DataSource::Name);
    ascDataUpdate();
}

void AppDetailViewController::onSelectionSort()
{
    m_ascData->setType(DataSource::Selection);
    ascDataUpdate();
}

void AppDetailViewController::onAscendSort()
{
    m_ascData->setAsc(DataSource::Ascending);
    ascDataUpdate();
}

void AppDetailViewController::onDescendSort()
{
    m_ascData->setAsc(DataSource::Descending);
    ascDataUpdate();
}

// Ignoring

void AppDetailViewController::handleIgnore(qint64 row)
{
    if (row < 0 || row >= m_currentData.size())
        return;
    // The item, not its row: the list may change while the sheet is open.
    const AppItemPtr item = m_currentData.at(row);
    // The callback holds its own copy of the item pointer, which therefore outlasts the item's
    // removal from m_currentData.
    IgnoreQuestion::ask(window(), this, [this, item] { addIgnore(item); });
}

void AppDetailViewController::addIgnore(const AppItemPtr &item)
{
    // The list may have been filtered or switched before the answer came; an item no longer in it
    // is left alone.
    if (!m_currentData.contains(item))
        return;
    // Written once and told once; the store posts "UninstallerIgnoreListUpdate".
    IgnoreListStore().addFromResultPane(ignoreListKey, item->path());
    engine().ignoreData(item);
    // Both are read before the removal, because the selection is worked out again from the pane's
    // item afterwards.
    const bool shown = m_detailFileVC && m_detailFileVC->item() == item;
    const AppItemPtr shownItem = m_detailFileVC ? m_detailFileVC->item() : nullptr;
    m_currentData.removeAll(item);
    // Removing a row moves the later ones up. With A, B and C listed and C shown at 2, ignoring A
    // puts C at 1. If the shown item is the ignored one, indexOf() gives -1 and the code below
    // picks a new row.
    m_selectedRow = shownItem ? m_currentData.indexOf(shownItem) : -1;
    tableViewReloadData();
    if (shown) {
        // An empty list may only mean that the filter has no matches left, so the page reloads
        // with no filter and in name order.
        if (m_currentData.isEmpty()) {
            if (m_delegate)
                m_delegate->serSearchText();
            reloadData();
        } else {
            selectAppItem(0);
        }
    }
    setUninstallButton();
}

// Sizes

void AppDetailViewController::sizesArrived(const AppItemList &items)
{
    // Items filtered out or of another kind have no row and are skipped. The rows keep their
    // places; only their texts, checks and shading are redrawn.
    for (const AppItemPtr &item : items) {
        const qsizetype row = m_currentData.indexOf(item);
        if (row >= 0)
            redrawRow(row);
    }
}
