/*
 * Runs the startup page: it lists the shared engine's items, switches or removes single ones, and
 * switches off the checked ones with a report at the end. tableViewReloadData copies the engine's
 * list into m_shown, and rows, counts and actions then work by row number on that copy. Work that
 * rewrites items starts with setIsDoing(true) and ends with removalReturned(), and the row actions
 * refuse while isDoing() holds. A switch-off runs from onDisable through the slide to the cleaning
 * screen, the writing and the report, until cleanFinish slides the page back.
 */
#include "startup/ui/StartupViewController.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/LeftTableRowView.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/NamedImage.h"
#include "public/ui/RightOverlayScroller.h"
#include "public/ui/UninstallHomeViewController.h"
#include "shell/UserBehavior.h"
#include "startup/StartupFunction.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupReportRow.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// The texts keep the engine's "%ld" placeholder in every language.
QString withCount(const char *key, qint64 n)
{
    // Only the first placeholder is replaced: "%ld items" with 3 becomes "3 items". A text without
    // one comes back unchanged.
    QString text = localized(key);
    const qsizetype at = text.indexOf(QLatin1String("%ld"));
    if (at >= 0)
        text.replace(at, 3, QString::number(n));
    return text;
}

constexpr int topStripHeight = 56;
constexpr int headHeight = 26;
constexpr int actionRowHeight = 96;
constexpr int reportRowsShown = 4;
constexpr int grantFadeDuration = 2000;
// This spelling is the name the folder's bookmark is stored under. Another spelling would no
// longer find what has been saved.
const QString kDesktopKey = QStringLiteral("DestopPathKey");
const QString kStartupUpdate = QStringLiteral("startupUpdate");

ImageButton *makeCheckBox(QWidget *parent)
{
    ImageButton *box = ToolScreenStyle::makeImageButton(parent, QStringLiteral("unselect"), QStringLiteral("select-click"));
    box->setFixedSize(18, 18);
    return box;
}

// A pill button with its title laid over it, as one view to show and dim.
QWidget *makeButtonGroup(QWidget *parent, ImageButton **button, QLabel **text, const QString &title, bool primary)
{
    auto *group = new QWidget(parent);
    *button = primary ? ToolScreenStyle::makePrimaryButton(group) : ToolScreenStyle::makeSecondaryButton(group);
    group->setFixedSize((*button)->size());
    *text = ToolScreenStyle::makeLabel(group);
    ToolScreenStyle::label(
        *text, title, LabelStyle::KernStringWithCenter, face("Helvetica Neue", primary ? 14 : 12), ToolScreenStyle::titleColor());
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setGeometry(0, 0, group->width(), group->height());
    return group;
}

} // namespace

StartupViewController::StartupViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

StartupViewController::~StartupViewController()
{
    // The observers registered in loadView capture this, so they have to go before the object
    // does. A later post would otherwise call into a destroyed page.
    NotificationCenter::defaultCenter().removeObserver(this);
}

StartupFunction &StartupViewController::engine()
{
    return *StartupFunction::shareStartupFunction();
}

// Loading

QWidget *StartupViewController::loadView()
{
    // The restore page switches items back on: show its changes at once.
    NotificationCenter::defaultCenter().addObserver(this, kStartupUpdate, [this](const Notification &note) {
        // Before access is granted the page shows no list.
        if (note.object.value<QObject *>() == this || !m_page || !m_fileSelectView->isHidden())
            return;
        tableViewReloadData();
    });
    // The order of these steps matters. The list and done pages are made as children of
    // m_noCleanView, and setDisableButtonStatus needs the button that buildListPage creates.
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_noCleanView = new QWidget(m_page);
    m_cleanParentView = new QWidget(m_page);
    m_cleanParentView->hide();
    m_fileSelectView = new QWidget(m_page);
    buildTopView();
    buildListPage();
    buildDonePage();

    setDisableButtonStatus(false);

    if (SettingModel::shareSettingModel().selectFile()) {
        fileSelect();
    } else {
        // Without folder access the request view stands in place of the list, and no scan starts
        // from here.
        m_fileSelectView->show();
        m_contentView->hide();
        m_homeFolderVC = new UninstallHomeViewController(m_fileSelectView);
        m_homeFolderVC->setDelegate(this);
        // Access granted on another page arrives here: this page drops its own request and scans.
        // Its own post is ignored, because selectFileFinish does the scan and the fade in that
        // case.
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("fileSelectNotfication"), [this](const Notification &note) {
            if (note.object.value<QObject *>() == this)
                return;
            fileSelect();
            startScan();
        });
    }
    // Nothing is shown as found before the first scan ends.
    m_noServerView->hide();
    updateWheelScrolling();
    m_currentRow = -1;
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &StartupViewController::tableClipBoundsChanged);
    m_firstView->show();
    m_doneView->hide();
    layoutPage();
    return m_page;
}

void StartupViewController::buildTopView()
{
    // The strip is made without a parent and handed to adoptView. getTopView gives out what
    // adoptView returned, not m_topView itself.
    m_topView = new LayoutView(nullptr, [this] { layoutTopView(); });
    m_topView->setFixedHeight(topStripHeight);
    ToolScreenStyle::fillBackground(m_topView, QColor(45, 45, 51));
    m_titleText = ToolScreenStyle::makeLabel(m_topView);
    ToolScreenStyle::label(m_titleText, localized("STARTUP OPTIMIZER"), LabelStyle::ShadowsTitle, face("Helvetica Neue Light", 15),
        ToolScreenStyle::titleColor());
    m_titleText2 = ToolScreenStyle::makeLabel(m_topView);
    m_detailTopDes = ToolScreenStyle::makeLabel(m_topView);
    m_detailTopDes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = m_detailTopDes->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
    m_detailTopDes->setPalette(palette);
    m_topArea = adoptView(m_topView);
    m_wcTopView = adoptView(new QWidget);
}

void StartupViewController::buildListPage()
{
    m_firstView = new LayoutView(m_noCleanView, [this] { layoutListPage(); });

    m_contentView = new QWidget(m_firstView);
    const QFont headFont = face("Helvetica Neue", 11);
    for (auto [label, text] : {std::pair{&m_nameString, "Name"}, {&m_developerString, "Developer"}, {&m_typeString, "Type"}}) {
        *label = ToolScreenStyle::makeLabel(m_contentView);
        ToolScreenStyle::label(*label, localized(text), LabelStyle::KernString2, headFont, ToolScreenStyle::secondaryColor());
    }
    m_scrollView = new DisableScrollView(m_contentView);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBar(new RightOverlayScroller(m_scrollView));
    // layoutListPage sets the table's height from the number of rows. With a resizable widget the
    // scroll area would impose a size of its own.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_tableView = new QWidget(m_scrollView);
    m_scrollView->setWidget(m_tableView);
    // The scroll view paints its content white unless told otherwise.
    m_tableView->setAutoFillBackground(false);

    m_noServerView = new QWidget(m_firstView);
    m_noServerText = ToolScreenStyle::makeLabel(m_noServerView);
    ToolScreenStyle::label(m_noServerText, localized("No item to be optimized"), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue Light", 18), ToolScreenStyle::titleColor());
    m_noServerText->setAlignment(Qt::AlignCenter);

    m_buttonView = makeButtonGroup(m_firstView, &m_disableButton, &m_optimationText, localized("REMOVE"), true);
    // The glow beside the title while the button can act.
    m_disableImageView = new ImageView(m_buttonView);
    // The picture lies over the button, so it must let clicks through to it.
    m_disableImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_disableImageView->setImageNamed(QStringLiteral("bottom-button-trash"));
    // Picture and title are centred as one block: 16 for the picture, 8 between, then the text. In
    // a group 200 wide with a text of 76, x is (200 - 24 - 76) / 2 = 50, the title starts at 74,
    // and 50 stay free on the right as well. The title must be set before this, since its width is
    // measured only here.
    const int textWidth = m_optimationText->sizeHint().width();
    const int x = (m_buttonView->width() - 16 - 8 - textWidth) / 2;
    m_disableImageView->setGeometry(x, (m_buttonView->height() - 16) / 2, 16, 16);
    m_optimationText->setGeometry(x + 24, 0, textWidth, m_buttonView->height());
    connect(m_disableButton, &QAbstractButton::clicked, this, &StartupViewController::onDisable);

    m_cleanDesktopCheck = makeCheckBox(m_firstView);
    connect(m_cleanDesktopCheck, &QAbstractButton::clicked, this, &StartupViewController::onCheckDesktop);
    m_topdeskLabel = ToolScreenStyle::makeLabel(m_firstView);
    m_serverLabel = ToolScreenStyle::makeLabel(m_firstView);
    for (auto [label, text] :
        {std::pair{m_topdeskLabel, "Clean desktop can startup speed up"}, {m_serverLabel, "Disable server can speed up startup"}}) {
        ToolScreenStyle::label(
            label, localized(text), LabelStyle::ShadowsTitle, face("Helvetica Neue Light", 12), ToolScreenStyle::textColor());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    m_restoreButton = makeButtonGroup(m_firstView, &m_restoreControl, &m_restoreButtonText, localized("Restore"), false);
    connect(m_restoreControl, &QAbstractButton::clicked, this, &StartupViewController::onRestore);
}

void StartupViewController::buildDonePage()
{
    // Two views share this page and take turns: setReportData changes from m_dataShowView to
    // m_reportView, and onReportDone changes back.
    m_doneView = new LayoutView(m_noCleanView, [this] { layoutDonePage(); });

    // What the page shows before the report is ready.
    m_dataShowView = new QWidget(m_doneView);
    m_doneText = ToolScreenStyle::makeSecondaryButton(m_dataShowView);
    ToolScreenStyle::secondaryTitle(m_doneText, localized("Continue"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue", 12));
    connect(m_doneText, &QAbstractButton::clicked, this, &StartupViewController::onRemoveButton);
    m_removeBackButton = new ImageButton(m_dataShowView);
    m_removeBackButton->setCursor(Qt::PointingHandCursor);
    ToolScreenStyle::button(m_removeBackButton, localized("Detail"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue Light", 12),
        ToolScreenStyle::accentColor());
    // The size hint depends on the title, so the size is fixed only after the title is set.
    m_removeBackButton->setFixedSize(m_removeBackButton->sizeHint());
    connect(m_removeBackButton, &QAbstractButton::clicked, this, &StartupViewController::onRemoveButton);

    m_reportView = new QWidget(m_doneView);
    m_reportView->hide();
    m_reportSizeText = ToolScreenStyle::makeLabel(m_reportView);
    m_topLineView = ToolScreenStyle::makeLine(m_reportView, ToolScreenStyle::lineColor());
    m_scrollView2 = new DisableScrollView(m_reportView);
    m_scrollView2->setFrameShape(QFrame::NoFrame);
    m_scrollView2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView2->setVerticalScrollBar(new RightOverlayScroller(m_scrollView2));
    m_scrollView2->setWidgetResizable(false);
    m_scrollView2->viewport()->setAutoFillBackground(false);
    m_reportTableView = new QWidget(m_scrollView2);
    m_scrollView2->setWidget(m_reportTableView);
    // The scroll view paints its content white unless told otherwise.
    m_reportTableView->setAutoFillBackground(false);
    m_reportButtonView = new QWidget(m_reportView);
    m_reportDoneButton = ToolScreenStyle::makePrimaryButton(m_reportButtonView);
    ToolScreenStyle::button(m_reportDoneButton, localized("Done"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue", 14),
        ToolScreenStyle::titleColor());
    m_reportButtonView->setFixedSize(m_reportDoneButton->size());
    connect(m_reportDoneButton, &QAbstractButton::clicked, this, &StartupViewController::onReportDone);
}

// The tool-screen contract

QWidget *StartupViewController::getTopView()
{
    // The strip is made in loadView, so the page's view is asked for first. Read earlier,
    // m_topArea would not be filled yet.
    view();
    return m_topArea;
}

QWidget *StartupViewController::getWCTopView()
{
    view();
    return m_wcTopView;
}

void StartupViewController::start()
{
    view();
    if (SettingModel::shareSettingModel().selectFile()) {
        // The scan runs off the main thread, and its result is shown back on it. The page may be
        // gone by then, so the tasks hold a QPointer instead of this, and it is tested before the
        // page is touched. The scan itself goes through the shared engine and needs no page.
        QPointer<StartupViewController> guard(this);
        Dispatch::async([guard] {
            StartupFunction::shareStartupFunction()->scanObjects();
            Dispatch::mainAsync([guard] {
                // A switch-off in progress keeps the list it started from.
                if (!guard || guard->m_cleanReportVC)
                    return;
                guard->tableViewReloadData();
                guard->m_restoreButton->setHidden(guard->m_shown.isEmpty());
            });
        });
    }
    // This runs at once, before the scan has come back. reloadRows resets the hovered row again
    // when the result arrives.
    m_currentRow = -1;
}

void StartupViewController::startScan()
{
    // Unlike start(), this scans on the calling thread and returns with the list filled.
    // selectFileFinish relies on that when it reads m_shown straight afterwards.
    engine().scanObjects();
    tableViewReloadData();
    m_restoreButton->setHidden(m_shown.isEmpty());
    // The shell shows a size beside the row; an item count is none.
    if (delegate())
        delegate()->stopRotateAnimi(index());
}

// The list

void StartupViewController::tableViewReloadData()
{
    // Taken first, because the steps below read m_shown for the row count, the texts and the empty
    // state. The list is a copy but its entries are pointers, so a check mark set through it
    // reaches the engine's item too.
    m_shown = engine().data();
    updateWheelScrolling();
    setShowView();
    reloadRows();
    ToolScreenStyle::label(m_titleText2, withCount("%ld Startup items can optimize", m_shown.size()), LabelStyle::KernString2,
        face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());
    setSelectSizeString();
    layoutTopView();
}

void StartupViewController::updateWheelScrolling()
{
    // Only whole rows count as fitting. A height of 300 holds 300 / 48 = 6 rows, so six items
    // leave scrolling off and a seventh turns it on.
    const int fit = m_scrollView->height() / StartupItemCell::rowHeight;
    m_scrollView->setEnable(fit < m_shown.size());
}

void StartupViewController::setShowView()
{
    const bool empty = m_shown.isEmpty();
    m_noServerView->setVisible(empty);
    m_contentView->setVisible(!empty);
}

void StartupViewController::reloadRows()
{
    // Row numbers may stand for other items after a reload, so the old hovered row means nothing
    // any more.
    m_currentRow = -1;
    // A row may go while its own button is still reporting the click.
    while (m_cells.size() > m_shown.size()) {
        StartupItemCell *cell = m_cells.takeLast();
        cell->hide();
        cell->deleteLater();
    }
    // Cells are kept and filled again, and only the shortfall is created. The connections are made
    // once per cell and ask for row() at the moment of the click, so they stay right when setItem
    // gives the cell another row.
    while (m_cells.size() < m_shown.size()) {
        auto *cell = new StartupItemCell(m_tableView);
        cell->setDelegate(this);
        cell->setTableView(m_tableView);
        cell->switchButton()->setDelegate(this);
        connect(cell, &StartupItemCell::checkClicked, this, [this](StartupItemCell *c) { onCheck(c->row(), c->isChecked()); });
        connect(cell, &StartupItemCell::finderClicked, this, [this](StartupItemCell *c) { onFinder(c->row()); });
        connect(cell, &StartupItemCell::removeClicked, this, [this](StartupItemCell *c) { onRemove(c->row()); });
        cell->show();
        m_cells.append(cell);
    }
    for (qsizetype row = 0; row < m_shown.size(); ++row) {
        StartupItemCell *cell = m_cells.at(row);
        cell->setItem(m_shown.at(row), row);
        cell->setButtonsVisible(false);
        // Which row is last depends on the new length of the list, so reused cells need this set
        // again as well.
        cell->rowView()->setLast(row == m_shown.size() - 1);
        cell->myAddTrackingArea();
    }
    // New cells have no position yet, and the table's height has to follow the number of cells.
    layoutListPage();
}

void StartupViewController::setSelectSizeString()
{
    if (!CommonFunction::osVersionAfter10_8_2())
        m_detailTopDes->move(m_detailTopDes->x(), 5);
    // The runs without a face of their own show in the label's, near the
    // highlighted figure's size, as on the junk page.
    m_detailTopDes->setFont(face("Helvetica Neue Light", 13));
    // Checked items come first: with three checked the line reads "3   startup items can be
    // optimized". With none checked it tells how many are switched off, so one such item gives "1
    // startup item was turned off". Zero takes the singular text too.
    qint64 n = engine().checkItemCount();
    const char *key = nullptr;
    if (n >= 1) {
        key = n < 2 ? "%ld   startup item can be optimized" : "%ld   startup items can be optimized";
    } else {
        n = engine().disableObjs().size();
        key = n < 2 ? "%ld    startup item was turned off" : "%ld    startup items were turned off";
    }
    const AttributedText styled = StringAddition::getAttrStr2(withCount(key, n), QString::number(n), QString(),
        AttributedText::Color{239 / 255.0, 239 / 255.0, 239 / 255.0, 1},
        AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 12, 300});
    ToolScreenStyle::setAttributedText(m_detailTopDes, styled);
    m_detailTopDes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void StartupViewController::setDisableButtonStatus(bool enabled)
{
    // Opacity, glow and the enabled state change together, so a dimmed button is also one that
    // cannot be clicked.
    PageAnimator::setOpacity(m_buttonView, enabled ? 1.0 : 0.5);
    m_disableImageView->setVisible(enabled);
    m_disableButton->setEnabled(enabled);
}

bool StartupViewController::anyChecked() const
{
    for (const StartObjectPtr &item : m_shown) {
        if (item->isCheck())
            return true;
    }
    return false;
}

StartObjectPtr StartupViewController::itemAt(qint64 row) const
{
    // Row numbers come from controls and can be -1 or past the end of the list. Such a row gives
    // null, which callers have to test for.
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

StartupItemCell *StartupViewController::cellAt(qint64 row) const
{
    return row >= 0 && row < m_cells.size() ? m_cells.at(row) : nullptr;
}

CleanReportVC *StartupViewController::cleanReportVC() const
{
    return m_cleanReportVC;
}

StartupReportRow *StartupViewController::reportRowAt(int row) const
{
    // value() gives a null pointer for a row outside the list, where at() would assert.
    return m_reportRows.value(row);
}

// Row actions

void StartupViewController::onSwitch(NSSwitch *control)
{
    // The switch knows only its row number. A row without an item ends here, before any work is
    // recorded.
    const StartObjectPtr item = itemAt(control->index());
    if (!item)
        return;
    // One rewrite at a time: a switch while a removal is under way goes back.
    if (isDoing()) {
        control->setState(!item->disable());
        return;
    }
    // A switch rewrites the item's files as a clean does: it holds the work's
    // record, and what a program's save made Moravel keep beside it is told
    // as it ends, not at the end of some later clean.
    setIsDoing(true);
    // The second argument is the wanted disabled state, not the enabled one. A switch turned on
    // has state() true and passes false, just as onDisable passes true to switch its items off.
    const bool switched = engine().setObjEnable(item, !control->state());
    removalReturned();
    // A switch whose file could not be written goes back.
    if (!switched)
        control->setState(!item->disable());
    setSelectSizeString();
    postUpdate();
}

void StartupViewController::postUpdate()
{
    // The sender travels with the notification, so a page that both posts and observes can tell
    // its own post and skip it.
    NotificationCenter::defaultCenter().post(kStartupUpdate, QVariant::fromValue<QObject *>(this));
}

void StartupViewController::onCheck(qint64 row, bool checked)
{
    const StartObjectPtr item = itemAt(row);
    if (!item)
        return;
    // The item holds the lasting check state, which anyChecked and onDisable read, and the cell
    // only shows it. The cell is set as well, so the two agree even when the call did not start
    // with a click on the box.
    item->setIsCheck(checked);
    if (StartupItemCell *cell = cellAt(row))
        cell->setChecked(checked);
    refreshActionButton(m_desktopOn);
    setSelectSizeString();
}

void StartupViewController::onFinder(qint64 row)
{
    if (const StartObjectPtr item = itemAt(row))
        Workspace::revealPath(item->path());
    // The pointer is still over the row after the click, so the buttons are put away here without
    // waiting for exitCell.
    hideButtonsOf(row);
}

void StartupViewController::onRemove(qint64 row)
{
    const StartObjectPtr item = itemAt(row);
    // One removal at a time: a switch-off under way keeps its own record.
    if (!item || isDoing())
        return;
    // What could not be removed stays listed; the console log says why.
    setIsDoing(true);
    const bool removed = engine().removeItem(item);
    removalReturned();
    // A failed removal leaves before the engine's list is touched and before other pages are told.
    if (!removed)
        return;
    // The engine's list is fetched again, shortened and handed back. The reload then takes m_shown
    // from it, so the page and the engine agree before the notification goes out.
    StartObjectList data = engine().data();
    data.removeAll(item);
    engine().setData(data);
    tableViewReloadData();
    postUpdate();
}

void StartupViewController::onRemoveServers()
{
    if (isDoing())
        return;
    StartObjectList removed;
    setIsDoing(true);
    // Successful removals are only collected here, and the engine's list is changed once after the
    // loop. Items that are unchecked or could not be removed stay in it, and other pages get one
    // notification for the whole batch.
    for (const StartObjectPtr &item : std::as_const(m_shown)) {
        if (item->isCheck() && engine().removeItem(item))
            removed.append(item);
    }
    removalReturned();
    StartObjectList data = engine().data();
    for (const StartObjectPtr &item : std::as_const(removed))
        data.removeAll(item);
    engine().setData(data);
    tableViewReloadData();
    setDisableButtonStatus(false);
    postUpdate();
}

// Hover

void StartupViewController::enterCell(CustomTableCellView *cell)
{
    auto *row = qobject_cast<StartupItemCell *>(cell);
    if (!row)
        return;
    row->setButtonsVisible(true);
    // The row the pointer was on before may not have reported its exit, so its buttons are hidden
    // here. The comparison keeps a second entry into the same row from hiding the buttons just
    // shown.
    if (m_currentRow != -1 && m_currentRow != row->row())
        hideButtonsOf(m_currentRow);
    m_currentRow = row->row();
}

void StartupViewController::exitCell(CustomTableCellView *cell)
{
    if (auto *row = qobject_cast<StartupItemCell *>(cell))
        row->setButtonsVisible(false);
    m_currentRow = -1;
}

void StartupViewController::tableClipBoundsChanged()
{
    // Scrolling moves the rows under a resting pointer, so the hovered row may no longer be
    // beneath it. With no row hovered there is nothing to put away.
    if (m_currentRow == -1)
        return;
    hideButtonsOf(m_currentRow);
    m_currentRow = -1;
}

void StartupViewController::hideButtonsOf(qint64 row)
{
    if (StartupItemCell *cell = cellAt(row))
        cell->setButtonsVisible(false);
}

// Switch-off

void StartupViewController::onDisable()
{
    // A second start is refused while a slide or the grant fade runs, and for as long as the
    // cleaning screen exists.
    if (m_isAniming || m_cleanReportVC)
        return;
    UserBehavior::VtqUserAddBehaviorCountByKey2(QStringLiteral("startup_disable"));
    // The record of the work opens before the slide and closes in the slide's callback once the
    // switches are written. Row switches and removals are turned away in between.
    setIsDoing(true);
    m_wcTopView->hide();
    m_firstView->hide();
    m_topView->hide();
    m_dataShowView->show();
    m_reportView->hide();
    m_doneView->show();

    // The choice is fixed now and goes into the callback by value, so what is written later is
    // what was checked at the click. It can be empty: the desktop box alone also enables the
    // button, and the report then counts zero.
    StartObjectList chosen;
    for (const StartObjectPtr &item : std::as_const(m_shown)) {
        if (item->isCheck())
            chosen.append(item);
    }
    setDisableButtonStatus(false);
    m_detailTopDes->clear();

    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    engine().createCleanData(chosen);
    m_cleanReportVC->setDatas(engine().cleanData());
    m_cleanReportVC->setDelegate(this);

    // The cleaning screen waits one page width to the right, and both views then move left
    // together. At a width of 800 the list goes from 0 to -800 and the screen from 800 to 0.
    const int width = m_page->width();
    m_cleanParentView->setGeometry(width, 0, width, m_page->height());
    m_cleanReportVC->setGeometry(0, 0, width, m_page->height());
    m_cleanParentView->show();
    m_cleanReportVC->show();

    m_isAniming = true;
    PageAnimator::slide(m_noCleanView, -width);
    PageAnimator::slide(m_cleanParentView, 0, [this, chosen] {
        m_isAniming = false;
        m_noCleanView->hide();
        if (!chosen.isEmpty())
            engine().setObjsEnable(chosen, true);
        // Every switch is written: the work ends now, the slides after it.
        removalReturned();
        // The report names what really went off; a failed write kept its item on.
        StartObjectList off;
        for (const StartObjectPtr &item : chosen) {
            if (item->disable())
                off.append(item);
        }
        // The report and the list are filled while m_noCleanView is hidden, so both are ready when
        // cleanFinish slides it back in.
        setReportData(off);
        m_currentRow = -1;
        tableViewReloadData();
        postUpdate();
        // The cleaning screen may have reported its end during the slide. m_isAniming is false by
        // now, so the postponed cleanFinish goes through.
        if (m_cleanFinishPending)
            cleanFinish();
    });
}

void StartupViewController::cleanFinish()
{
    // An empty list ends the cleaning screen before it has slid in.
    m_cleanFinishPending = m_isAniming;
    if (m_cleanFinishPending)
        return;
    // The width is read again, as the page may have been resized since onDisable. The hidden view
    // is shown and put back at the left edge, so that its slide starts just outside the page.
    const int width = m_page->width();
    m_noCleanView->show();
    m_noCleanView->move(-width, 0);
    m_isAniming = true;
    PageAnimator::slide(m_noCleanView, 0);
    // Both slides start together, and only this one carries the closing steps, so they run once.
    PageAnimator::slide(m_cleanParentView, width, [this] {
        m_isAniming = false;
        m_cleanParentView->hide();
        if (m_cleanReportVC) {
            m_cleanReportVC->hide();
            m_cleanReportVC->deleteLater();
        }
        // Clearing the pointer lets onDisable start again and lets a scan that ends later reload
        // the list.
        m_cleanReportVC = nullptr;
        if (delegate())
            delegate()->stopRotateAnimi(index());
    });
}

void StartupViewController::setReportData(const StartObjectList &items)
{
    m_removeObjs = items;
    // These rows have no buttons that could still be reporting a click, so they are deleted at
    // once, unlike the list's cells.
    qDeleteAll(m_reportRows);
    m_reportRows.clear();
    for (const StartObjectPtr &item : items) {
        auto *row = new StartupReportRow(m_reportTableView);
        row->setItem(item);
        row->show();
        m_reportRows.append(row);
    }

    AttributedText::Attributes countStyle;
    countStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    countStyle.color = AttributedText::Color{65 / 255.0, 154 / 255.0, 244 / 255.0, 1};
    countStyle.kern = 2;
    countStyle.alignment = AttributedText::Alignment::Left;
    // The figure and the caption are two runs with their own styles: three items give "3 items" at
    // size 28, followed by "   optimized" at 14. Zero and one both use the singular.
    AttributedText text(withCount(items.size() > 1 ? "%ld items" : "%ld item", items.size()), countStyle);
    AttributedText::Attributes labelStyle;
    labelStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    // Body text on the dark page: the grey that reads there at 4.5:1.
    const QColor caption = ToolScreenStyle::textColor();
    labelStyle.color = AttributedText::Color{caption.redF(), caption.greenF(), caption.blueF(), 1};
    labelStyle.kern = 2;
    labelStyle.alignment = AttributedText::Alignment::Left;
    text.append(localized("   optimized"), labelStyle);
    ToolScreenStyle::setAttributedText(m_reportSizeText, text);

    // Four rows fit the table at its full height, so scrolling starts with the fifth item.
    m_scrollView2->setEnable(items.size() > reportRowsShown);
    m_dataShowView->hide();
    m_reportView->show();
    // The new rows have no position yet, and the table's height and the Done button's place depend
    // on their number.
    layoutDonePage();
}

void StartupViewController::onReportDone()
{
    m_wcTopView->show();
    m_reportView->hide();
    m_dataShowView->show();
    m_topView->show();
    setSelectSizeString();
    m_doneView->hide();
    m_firstView->show();
    // onDisable left the button switched off. It comes back if the desktop box is still on or a
    // listed item is still checked.
    refreshActionButton(m_desktopOn);
}

void StartupViewController::onRestore()
{
    if (ToolScreenDelegate *screens = delegate())
        screens->storeSetting();
}

// The desktop box

void StartupViewController::onCheckDesktop()
{
    // Without a chosen desktop folder or home access, the click opens the folder panel instead of
    // turning the box. The box stays off even after a good choice, and the next click turns it on.
    if (!m_chooseDesktop && !SettingModel::shareSettingModel().selectFile()) {
        showAddFile();
        return;
    }
    m_desktopOn = !m_desktopOn;
    refreshActionButton(m_desktopOn);
    setSelectSizeString();
}

void StartupViewController::refreshActionButton(bool desktopOn)
{
    m_cleanDesktopCheck->setImage(NamedImage::pixmap(desktopOn ? QStringLiteral("select") : QStringLiteral("unselect")));
    // Either reason is enough: the desktop box or one checked item.
    setDisableButtonStatus(desktopOn || anyChecked());
}

void StartupViewController::showAddFile()
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    QWidget *parent = delegate() ? delegate()->dialogParent() : nullptr;
    const QStringList chosen = OpenPanel::run(parent ? parent : m_page->window(), options);
    const QString desktop = QDir::cleanPath(FileManagerAddation::homePath() + QStringLiteral("/Desktop"));
    // A cancelled panel gives an empty list, so nothing changes. A folder that does not pass the
    // path test against the desktop, or for which no bookmark can be made, is passed over without
    // touching the stored setting.
    for (const QString &path : chosen) {
        const QString folder = QDir::cleanPath(path);
        if (!CommonFunction::isSubPath(desktop, folder))
            continue;
        const QByteArray bookmark = Bookmark::create(folder);
        if (bookmark.isEmpty())
            continue;
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setValue(kDesktopKey, bookmark);
        defaults.synchronize();
        m_chooseDesktop = true;
        m_desktopOn = false;
        refreshActionButton(false);
        setSelectSizeString();
    }
}

// Grant

void StartupViewController::selectFileSuccess()
{
    // The flag is set before the post, so an observer that asks selectFile() while handling it
    // already gets true.
    SettingModel::shareSettingModel().setSelectFile(true);
    NotificationCenter::defaultCenter().post(QStringLiteral("fileSelectNotfication"), QVariant::fromValue<QObject *>(this));
}

void StartupViewController::selectFileFinish()
{
    startScan();
    m_contentView->setVisible(!m_shown.isEmpty());
    // The scan has just filled the list, and it is made transparent before the fades so that it
    // does not flash up at full strength.
    PageAnimator::setOpacity(m_contentView, 0.0);
    m_isAniming = true;
    // Both fades last equally long, so only the second has closing steps. Until they hide the
    // request view, m_isAniming holds onDisable back and a startupUpdate from another page does
    // not redraw the list.
    PageAnimator::fade(m_fileSelectView, 0.0, {}, grantFadeDuration);
    PageAnimator::fade(
        m_contentView, 1.0,
        [this] {
            m_fileSelectView->hide();
            m_isAniming = false;
        },
        grantFadeDuration);
}

void StartupViewController::fileSelect()
{
    m_contentView->show();
    // The list appears at once here, with no fade. Opacity is set as well as visibility, because a
    // shown view at opacity 0 would still be invisible.
    PageAnimator::setOpacity(m_contentView, 1.0);
    m_fileSelectView->hide();
}

// Layout

void StartupViewController::layoutPage()
{
    // The page's layout callback can come before loadView has stored the page.
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    // A view parked beside the page has to move with the page's width. If the page grows from 800
    // to 1000, a screen left at 800 would show a strip of 200, so it goes to 1000, and one on the
    // left goes to -1000. A view at 0 stays there.
    const auto place = [w, h](QWidget *view) {
        const int x = view->x() == 0 ? 0 : (view->x() > 0 ? w : -w);
        view->setGeometry(x, 0, w, h);
    };
    place(m_noCleanView);
    place(m_cleanParentView);
    if (m_cleanReportVC)
        m_cleanReportVC->setGeometry(0, 0, w, h);
    m_fileSelectView->setGeometry(0, 0, w, h);
    if (m_homeFolderVC)
        m_homeFolderVC->setGeometry(0, 0, w, h);
    m_firstView->setGeometry(0, 0, w, h);
    m_doneView->setGeometry(0, 0, w, h);
    // Hidden views hear of their new size only when shown.
    layoutListPage();
    layoutDonePage();
}

void StartupViewController::layoutListPage()
{
    const int w = m_firstView->width();
    const int h = m_firstView->height();
    // The action row keeps its 96 at the bottom and the list takes the rest: a height of 500
    // leaves 404. On a page lower than 96 the list shrinks to 0.
    const int listHeight = qMax(0, h - actionRowHeight);
    m_contentView->setGeometry(0, 0, w, listHeight);
    m_noServerView->setGeometry(0, 0, w, listHeight);
    m_noServerText->setGeometry(20, 0, qMax(0, w - 40), listHeight);

    // The heads use the cells' own column functions with the same width, so they stand exactly
    // above the texts.
    m_nameString->setGeometry(StartupItemCell::nameX(), 0, 160, headHeight);
    m_developerString->setGeometry(StartupItemCell::companyX(w), 0, 160, headHeight);
    m_typeString->setGeometry(StartupItemCell::typeX(w), 0, 120, headHeight);
    m_scrollView->setGeometry(0, headHeight, w, qMax(0, listHeight - headHeight));
    m_tableView->setGeometry(0, 0, w, int(m_cells.size()) * StartupItemCell::rowHeight);
    for (qsizetype row = 0; row < m_cells.size(); ++row)
        m_cells.at(row)->setGeometry(0, int(row) * StartupItemCell::rowHeight, w, StartupItemCell::rowHeight);
    // This reads the scroll view's height, so it has to follow the placing above. With a list
    // height of 404 the scroll view gets 378, and seven rows fit.
    updateWheelScrolling();

    // The action row: the desktop box and the hint on the left, the action
    // button in the middle, restore on the right.
    const int centreY = listHeight + actionRowHeight / 2;
    m_buttonView->move((w - m_buttonView->width()) / 2, centreY - m_buttonView->height() / 2);
    // Both texts on the left end at the same x, short of the button. At a width of 800 with a
    // button of 180, the button starts at 310 and leftWidth is 238: the desktop text runs from 50
    // to 288 and the hint from 24 to 288.
    const int leftWidth = qMax(0, m_buttonView->x() - 24 - 20 - 28);
    // The box and its text are both centred 22 above the middle of the action row.
    m_cleanDesktopCheck->move(24, centreY - 22 - m_cleanDesktopCheck->height() / 2);
    m_topdeskLabel->setGeometry(24 + 26, centreY - 40, leftWidth, 36);
    m_serverLabel->setGeometry(24, centreY + 2, leftWidth + 26, 36);
    m_restoreButton->move(w - 24 - m_restoreButton->width(), centreY - m_restoreButton->height() / 2);
}

void StartupViewController::layoutDonePage()
{
    const int w = m_doneView->width();
    const int h = m_doneView->height();
    m_dataShowView->setGeometry(0, 0, w, h);
    m_doneText->move((w - m_doneText->width()) / 2, h / 2 - m_doneText->height());
    m_removeBackButton->move((w - m_removeBackButton->width()) / 2, h / 2 + 12);

    const int margin = 60;
    const int contentWidth = qMax(0, w - 2 * margin);
    m_reportView->setGeometry(0, 0, w, h);
    m_reportSizeText->setGeometry(margin, 36, contentWidth, 48);
    m_topLineView->setGeometry(margin, 96, contentWidth, 1);
    // The table grows with the report up to four rows. Two rows give 84, while ten give 168 with a
    // content height of 420 to scroll through, and the Done button follows 14 below the table.
    const int tableHeight = int(qMin<qsizetype>(m_reportRows.size(), reportRowsShown)) * StartupReportRow::rowHeight;
    m_scrollView2->setGeometry(margin, 97, contentWidth, tableHeight);
    m_reportTableView->setGeometry(0, 0, contentWidth, int(m_reportRows.size()) * StartupReportRow::rowHeight);
    for (int row = 0; row < m_reportRows.size(); ++row)
        m_reportRows.at(row)->setGeometry(0, row * StartupReportRow::rowHeight, contentWidth, StartupReportRow::rowHeight);
    m_reportButtonView->move((w - m_reportButtonView->width()) / 2, 97 + tableHeight + 14);
}

void StartupViewController::layoutTopView()
{
    const int w = m_topView->width();
    const int h = m_topView->height();
    const int titleWidth = 220;
    m_titleText->setGeometry(24, 6, titleWidth, h / 2 - 2);
    m_titleText2->setGeometry(24, h / 2, titleWidth, h / 2 - 6);
    // The count takes what the titles leave and ends 24 before the right edge. At a width of 800
    // it starts at 256 and is 520 wide, so it ends at 776.
    m_detailTopDes->setGeometry(24 + titleWidth + 12, 0, qMax(0, w - titleWidth - 24 - 12 - 24), h);
}
