/*
 * Shows the engine's duplicate groups and lets the user check or ignore copies. searchData filters
 * and sorts the engine's groups into m_showData, reloadGroups hands that list to the group list,
 * and selectGroup sets m_selectIndex, from which the preview, size, copies and rule highlight
 * follow. The steps must run in that order, since a row means nothing until the list it counts in
 * is in place. Checks are written straight onto the shared group and copy objects; the views are
 * then refreshed and the delegate is told. A Smart selection may run on a worker, and
 * m_selectByStop and m_selectByRun decide whether its answer still counts.
 */
#include "duplicates/ui/DuplicateDetailNewVC.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCopyList.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailDelegate.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicatePreviewView.h"
#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/MenuText.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/DerivedCopyWork.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/MySplitView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "public/ui/SelectByBusyBar.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int kindBarHeight = 36;
constexpr int previewWidth = 230;
constexpr int ruleBarHeight = 36;
constexpr int sortWidth = 150;
const QString kIgnoreKey = QStringLiteral("DuplicateIgnoreList");

// The kind bar's fixed order after "All".
const int kKindOrder[] = {FileArray::Picture, FileArray::Music, FileArray::Movie, FileArray::Archive, FileArray::Document,
    FileArray::Folder, FileArray::Application, FileArray::Other};

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

// The kind buttons' image pair stem; folders and applications share one.
QString kindImageStem(int kind)
{
    switch (kind) {
    case FileArray::Picture:
        return QStringLiteral("duplicate-photo");
    case FileArray::Document:
        return QStringLiteral("duplicate-docs");
    case FileArray::Archive:
        return QStringLiteral("duplicate-archiver");
    case FileArray::Movie:
        return QStringLiteral("duplicate-movie");
    case FileArray::Music:
        return QStringLiteral("duplicate-music");
    case FileArray::Folder:
    case FileArray::Application:
        return QStringLiteral("duplicate-app");
    case FileArray::Other:
        return QStringLiteral("duplicate-other");
    // kindAll comes here, so the "All" button gets its image without a case of its own.
    default:
        return QStringLiteral("duplicate-all-files");
    }
}

QPushButton *flatButton(QWidget *parent, const QString &title)
{
    auto *button = new QPushButton(MenuText::label(title), parent);
    button->setFlat(true);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(110, 110, 122); border: none; padding: 2px 6px; }"
                                         "QPushButton:checked { color: %1; }")
                              .arg(ToolScreenStyle::linkColor().name()));
    // Measured after the style sheet is set, because its padding is part of the size hint.
    button->setFixedSize(button->sizeHint());
    return button;
}

// Fills a printf-style format by plain text replacement: "%ld" with 3 gives "3".
QString withCount(const QString &format, qint64 n)
{
    QString text = format;
    text.replace(QLatin1String("%ld"), QString::number(n));
    return text;
}

} // namespace

DuplicateDetailNewVC::DuplicateDetailNewVC(QWidget *parent)
    : QWidget(parent)
    , m_ascData(std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending))
{
    setObjectName(QStringLiteral("DuplicateDetailNewVC"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(246, 246, 248));
    setPalette(background);

    m_kindBar = new QWidget(this);
    m_kindBar->setObjectName(QStringLiteral("kindBar"));
    m_typeTextLabel = ToolScreenStyle::makeLabel(m_kindBar);
    m_typeTextLabel->setText(localized("Type") + QLatin1String(" :"));
    m_typeTextLabel->setFixedSize(m_typeTextLabel->sizeHint());
    QList<int> kinds{kindAll};
    for (int kind : kKindOrder)
        kinds << kind;
    for (int kind : kinds) {
        QPushButton *button = flatButton(m_kindBar, kindTitle(kind));
        button->setObjectName(QStringLiteral("kind%1").arg(kind));
        // handleTypeButton adds "-click" or "-normal" to this stem each time the filter changes.
        button->setProperty("imageStem", kindImageStem(kind));
        button->setIconSize(QSize(16, 16));
        button->setIcon(NamedImage::pixmap(kindImageStem(kind) + QStringLiteral("-normal")));
        // flatButton fixed the size for the title alone; the icon needs more width, so it is
        // measured again.
        button->setFixedSize(button->sizeHint());
        connect(button, &QPushButton::clicked, this, [this, kind] {
            SoundPlayer::player().playLittleButtonSound();
            setModule(kind);
        });
        m_kindButtons.append({kind, button});
    }

    m_split = new MySplitView(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("splitView"));
    m_split->setChildrenCollapsible(false);
    m_groupList = new DuplicateGroupList(m_split);
    m_groupList->setObjectName(QStringLiteral("groupList"));
    m_groupList->setMinimumWidth(splitMin);
    m_groupList->setCountText([this](int row) { return countText(row); });
    connect(m_groupList, &DuplicateGroupList::currentRowChanged, this, [this](int row) {
        // Row changes made by reloadGroups and selectGroup themselves are passed over. Otherwise
        // selectGroup would be entered again in the middle of a reload, with m_selectIndex and the
        // list out of step.
        if (!m_reloading)
            selectGroup(row);
    });

    m_copiesPane = new LayoutView(m_split, [this] { layoutCopiesPane(); });
    m_copiesPane->setObjectName(QStringLiteral("copiesPane"));
    m_copiesPane->setMinimumWidth(splitMin);
    m_split->addWidget(m_groupList);
    m_split->addWidget(m_copiesPane);
    m_split->setStretchFactor(0, 2);
    m_split->setStretchFactor(1, 3);
    connect(m_split, &QSplitter::splitterMoved, this, [this] { refreshCountLabels(); });

    m_copiesList = new DuplicateCopyList(m_copiesPane);
    m_copiesList->setObjectName(QStringLiteral("copiesList"));
    m_copiesList->setMinimumWidth(splitMin);
    // Set on the viewport, not the list, so the position comes in the viewport coordinates that
    // indexAt and mapToGlobal are given below.
    m_copiesList->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_copiesList->viewport(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A click below the last copy has no index and gives row -1; the menu then comes back
        // empty and is not popped up.
        QMenu *menu = contextMenuForRow(m_copiesList->indexAt(pos).row());
        if (!menu->isEmpty())
            menu->popup(m_copiesList->viewport()->mapToGlobal(pos));
    });
    // The row left is closed before the new one opens, because both share the single m_pathVC and
    // m_currentRow.
    connect(m_copiesList, &DuplicateCopyList::hoverChanged, this, [this](DuplicateCopyRow *previous, DuplicateCopyRow *current) {
        if (previous)
            enterCell(previous, false);
        if (!current)
            return;
        // The row number is read when the click arrives, not when the connection is made.
        connect(current, &DuplicateCopyRow::checkClicked, this, [this](DuplicateCopyRow *r) { onCheck(r->row()); });
        connect(current, &DuplicateCopyRow::finderClicked, this, [this](DuplicateCopyRow *r) { onFinder(r->row()); });
        connect(current, &DuplicateCopyRow::ignoreClicked, this, [this](DuplicateCopyRow *r) { onIgnore(r->row()); });
        connect(current, &DuplicateCopyRow::hovered, this, &DuplicateDetailNewVC::enterCell);
        enterCell(current, true);
    });
    connect(m_copiesList, &DuplicateCopyList::checkToggled, this, [this](int row) { onCheck(row); });
    m_contextMenu = new QMenu(this);

    m_selectByText = ToolScreenStyle::makeLabel(this);
    m_selectByText->setText(localized("Select By :"));
    m_selectByText->setFixedSize(m_selectByText->sizeHint());
    const QList<QPair<qint64, const char *>> rules{
        {FileArray::Smart, "Smart"}, {FileArray::Newest, "Newest"}, {FileArray::Oldest, "Oldest"}, {FileArray::None, "None"}};
    for (const auto &[rule, title] : rules) {
        QPushButton *button = flatButton(this, localized(title));
        button->setObjectName(QString::fromLatin1(title));
        // showRuleHighlight compares this with the group's select type, and highlightedRule
        // returns it.
        button->setProperty("rule", rule);
        // The rule is captured with an initializer because C++17 does not let a lambda capture a
        // structured binding by name.
        connect(button, &QPushButton::clicked, this, [this, rule = rule] { selectCurrent(rule); });
        m_ruleButtons.append(button);
    }
    m_selectByBusy = new SelectByBusyBar(this);
    connect(m_selectByBusy, &SelectByBusyBar::stopClicked, this, &DuplicateDetailNewVC::stopSelectBy);

    m_preview = new DuplicatePreviewView(this);
    m_sizeText = ToolScreenStyle::makeLabel(this);
    m_sizeText->setObjectName(QStringLiteral("sizeText"));
    m_sizeText->setAlignment(Qt::AlignCenter);
    m_noItemText = ToolScreenStyle::makeLabel(this);
    m_noItemText->setObjectName(QStringLiteral("noItemText"));
    m_noItemText->setAlignment(Qt::AlignCenter);
    m_noItemText->setText(localized("No unneeded item to be removed"));
    m_noItemText->hide();

    // Covers the browser while the sort drop-down is unfolded; a click folds it.
    m_dropButton = new ImageButton(this);
    m_dropButton->setObjectName(QStringLiteral("dropButton"));
    m_dropButton->hide();
    connect(m_dropButton, &QAbstractButton::clicked, this, [this] { m_dropList->setNoDrop(true); });
    m_dropList = new DropListViewController(this);
    m_dropList->setObjectName(QStringLiteral("duplicateSortDropList"));
    // The drop-down works on the same DataSource that searchData later installs as the shared
    // choice, so a change made there is what the next sort uses.
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->setToolTip(localized("Sort"));
    m_dropList->resize(sortWidth, DropListViewController::foldedHeight);
    setSortRowsShown(false);
}

DuplicateDetailNewVC::~DuplicateDetailNewVC()
{
    // Raises the stop flag of a Smart still at work, so it need not finish for a browser that is
    // going away.
    forgetSelectBy();
}

QString DuplicateDetailNewVC::kindTitle(int kind)
{
    // The three titles given here are this page's own; the other kinds take theirs from
    // DuplicateFile.
    if (kind == kindAll)
        return localized("All");
    if (kind == FileArray::Folder)
        return localized("Folder");
    if (kind == FileArray::Other)
        return localized("Other");
    return DuplicateFile::moduleStr(kind);
}

// ---- Data ---------------------------------------------------------------

void DuplicateDetailNewVC::enter()
{
    // A Smart begun on the earlier data is dropped first. m_module must be reset before searchData
    // and handleTypeButton, as both read it.
    forgetSelectBy();
    m_selectByBusy->clear();
    m_module = kindAll;
    searchData();
    handleTypeButton();
    reloadGroups();
    selectGroup(m_showData.isEmpty() ? -1 : 0);
}

void DuplicateDetailNewVC::reload()
{
    // Kept as a pointer, because m_selectIndex counts in the old list and searchData replaces that
    // list.
    const FileArrayPtr current = currentGroup();
    searchData();
    bool kindStillShown = false;
    for (QPushButton *button : shownKindButtons())
        kindStillShown = kindStillShown || button == kindButton(m_module);
    if (!kindStillShown) {
        m_module = kindAll;
        searchData();
    }
    handleTypeButton();
    reloadGroups();
    const int row = int(m_showData.indexOf(current));
    // When the current group is gone, its row number is kept, so the group that moved up takes its
    // place. If row 4 of 5 was the last and vanished, qMin(4, 3) selects row 3. With no earlier
    // selection, -1 becomes row 0, and an empty list gives -1.
    selectGroup(row >= 0 ? row : (m_showData.isEmpty() ? -1 : qMin<int>(qMax(m_selectIndex, 0), int(m_showData.size()) - 1)));
}

void DuplicateDetailNewVC::searchData()
{
    // m_selectIndex is left alone here, so until the next selectGroup it may point at another
    // group or past the end. Callers that want to keep the current group must fetch it before this
    // call.
    m_showData.clear();
    const FileArrayList groups = DuplicateFile::shareDuplicateFile()->data();
    for (const FileArrayPtr &group : groups) {
        if (m_module == kindAll || group->kind() == m_module)
            m_showData.append(group);
    }
    // The groups compare by the shared choice: this browser's.
    SettingModel::shareSettingModel().setSource(m_ascData);
    ItemSort::sort(m_showData, &FileArray::compareWithSort);
}

void DuplicateDetailNewVC::ascDataUpdate()
{
    // Sorting moves rows, so the group itself is remembered: row 0 of 5 is found again at row 4
    // when the order is reversed. With no current group, or one the engine no longer has, indexOf
    // gives -1 and selectGroup clears the panes.
    const FileArrayPtr current = currentGroup();
    searchData();
    reloadGroups();
    // The copies list keeps showing the same group, now at its sorted row.
    selectGroup(int(m_showData.indexOf(current)));
}

void DuplicateDetailNewVC::setSortRowsShown(bool shown)
{
    for (DropListViewController::Table table : {DropListViewController::TypeTable, DropListViewController::AscTable}) {
        for (int row = 0; row < m_dropList->numberOfRows(table); ++row) {
            // A row may have no widget, and is then skipped.
            if (QWidget *widget = m_dropList->rowWidget(table, row))
                widget->setVisible(shown);
        }
    }
}

void DuplicateDetailNewVC::dropUp()
{
    // The rows must be visible before the list unfolds. The button is raised over the whole
    // browser and the drop-down over the button; the other way round, the button would cover the
    // choices and take their clicks.
    setSortRowsShown(true);
    m_dropButton->setGeometry(rect());
    m_dropButton->show();
    m_dropButton->raise();
    m_dropList->raise();
}

void DuplicateDetailNewVC::noDropDown()
{
    // The cover goes at once so the browser takes clicks again, while the rows stay until the
    // folding time has passed.
    m_dropButton->hide();
    // The folded drop-down shows its header only: the choices go once it has closed.
    QPointer<DuplicateDetailNewVC> guard(this);
    QTimer::singleShot(DropListViewController::foldDuration, this, [guard] {
        // The user may have unfolded the list again during the delay; hiding the rows then would
        // empty an open drop-down.
        if (guard && !guard->m_dropList->drop())
            guard->setSortRowsShown(false);
    });
}

void DuplicateDetailNewVC::setModule(int kind)
{
    m_dropList->setNoDrop(true);
    // Set first, since searchData filters by it and handleTypeButton highlights it. A kind without
    // groups is allowed and leaves an empty list with no current group. A Smart at work goes on,
    // as its callback holds its own groups.
    m_module = kind;
    searchData();
    handleTypeButton();
    reloadGroups();
    selectGroup(m_showData.isEmpty() ? -1 : 0);
}

void DuplicateDetailNewVC::handleTypeButton()
{
    // Collected from all the engine's groups, not from m_showData: the filtered list holds one
    // kind only, and the other buttons would vanish as soon as a filter was chosen.
    QSet<int> present;
    for (const FileArrayPtr &group : DuplicateFile::shareDuplicateFile()->data())
        present.insert(group->kind());
    int x = m_typeTextLabel->width() + 15;
    for (const auto &[kind, button] : std::as_const(m_kindButtons)) {
        const bool shown = kind == kindAll || present.contains(kind);
        button->setVisible(shown);
        // A click toggles a checkable button by itself, so clicking the current kind would uncheck
        // it; this sets it back from m_module.
        button->setChecked(kind == m_module);
        const QString image
            = button->property("imageStem").toString() + (kind == m_module ? QStringLiteral("-click") : QStringLiteral("-normal"));
        button->setProperty("imageName", image);
        button->setIcon(NamedImage::pixmap(image));
        if (!shown)
            continue;
        // Only shown buttons take up room, so the bar closes its gaps. With a label 40 wide the
        // first button stands at x 55; if that button is 50 wide, the next stands at 55 + 50 + 11
        // = 116. A button 24 high gets y 6 in the 36 high bar.
        button->move(x, (kindBarHeight - button->height()) / 2);
        x += button->width() + kindGap;
    }
}

QList<QPushButton *> DuplicateDetailNewVC::shownKindButtons() const
{
    QList<QPushButton *> shown;
    for (const auto &[kind, button] : m_kindButtons) {
        // isHidden tells the button's own state; isVisible would be false for every button while
        // the browser itself is not on screen.
        if (!button->isHidden())
            shown.append(button);
    }
    std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return shown;
}

QPushButton *DuplicateDetailNewVC::kindButton(int kind) const
{
    for (const auto &[k, button] : m_kindButtons) {
        if (k == kind)
            return button;
    }
    return nullptr;
}

// ---- Group list -----------------------------------------------------------

void DuplicateDetailNewVC::reloadGroups()
{
    // setGroups may move the list's own current row, and the flag keeps that from reaching
    // selectGroup. Callers follow up with selectGroup, because m_selectIndex still counts in the
    // earlier list.
    m_reloading = true;
    m_groupList->setGroups(m_showData);
    m_reloading = false;
    m_noItemText->setVisible(m_showData.isEmpty());
    layoutParts();
}

QString DuplicateDetailNewVC::countText(int row) const
{
    // A row outside the list yields a null group and so an empty text.
    const FileArrayPtr group = m_showData.value(row);
    if (!group)
        return QString();
    // A removal may be changing the group: the engine reads it under its lock.
    const auto [checked, copies] = DuplicateFile::shareDuplicateFile()->checkedAndCount(group);
    // Two checked copies out of five read "2  |  5"; with none checked it is just "5".
    if (checked > 0)
        return withCount(QStringLiteral("%ld"), checked) + QStringLiteral("  |  ") + withCount(QStringLiteral("%ld"), copies);
    return withCount(QStringLiteral("%ld"), copies);
}

void DuplicateDetailNewVC::refreshCountLabels()
{
    m_groupList->refreshCounts();
}

FileArrayPtr DuplicateDetailNewVC::currentGroup() const
{
    // value() returns a null pointer for -1 or a row past the end, so callers need only test the
    // group and not the index.
    return m_showData.value(m_selectIndex);
}

void DuplicateDetailNewVC::selectGroup(int row)
{
    // With no valid row the dependent views are emptied too. reloadCopies and showRuleHighlight
    // run after the index is reset, so they see no group: the copies list empties and the rule
    // buttons are disabled.
    if (row < 0 || row >= m_showData.size()) {
        m_selectIndex = -1;
        m_currentRow = -1;
        m_preview->clear();
        m_sizeText->clear();
        reloadCopies();
        showRuleHighlight();
        return;
    }
    // Must be set before the calls below, which all read the group through currentGroup().
    m_selectIndex = row;
    m_currentRow = -1;
    // A click in the list has already moved its row; only a selection made by code has to move it,
    // and the flag stops the resulting signal from coming back here.
    if (m_groupList->currentRow() != row) {
        m_reloading = true;
        m_groupList->setCurrentRow(row);
        m_reloading = false;
    }
    refreshPreView();
    const FileArrayPtr group = currentGroup();
    // The first copy stands for the whole group, as it does in the preview. Without a first copy
    // the label is blank.
    m_sizeText->setText(group->objectAtIndex(0) ? CommonFunction::getSizeString(group->objectAtIndex(0)->fileSize()) : QString());
    reloadCopies();
    showRuleHighlight();
}

void DuplicateDetailNewVC::refreshPreView()
{
    // back() clears the preview but keeps the selection, so this call alone can bring the preview
    // back.
    const FileArrayPtr group = currentGroup();
    if (!group || !group->objectAtIndex(0))
        return;
    ConsoleLog::log(QStringLiteral("qlpre start"));
    m_preview->setPreviewItem(group->objectAtIndex(0)->path());
    ConsoleLog::log(QStringLiteral("qlpre end"));
}

void DuplicateDetailNewVC::back()
{
    // The filter, the listed groups and the current group stay as they are; only the Smart run,
    // its message and the preview go.
    forgetSelectBy();
    m_selectByBusy->clear();
    m_preview->clear();
}

void DuplicateDetailNewVC::resetUI()
{
    forgetSelectBy();
    m_selectByBusy->clear();
    m_dropList->setNoDrop(false);
    // Emptied here without asking the engine, so nothing is listed even if the engine still holds
    // groups. enter() fills the browser again.
    m_showData.clear();
    m_module = kindAll;
    reloadGroups();
    selectGroup(-1);
}

// ---- Copies list ------------------------------------------------------------

void DuplicateDetailNewVC::reloadCopies()
{
    m_currentRow = -1;
    // The path bar is a child of a row's holder, and the rows are about to get new contents.
    // m_pathVC is a QPointer: it turns null when the bar is deleted, here or along with its
    // parent, so deleting it again does nothing.
    delete m_pathVC;
    const FileArrayPtr group = currentGroup();
    m_copiesList->setCopies(group ? group->array() : DupFileInfoList());
}

DuplicateCopyRow *DuplicateDetailNewVC::hoveredCopyRow() const
{
    return m_copiesList->hoveredRow();
}

void DuplicateDetailNewVC::enterCell(DuplicateCopyRow *row, bool enter)
{
    if (!enter) {
        row->setButtonsVisible(false);
        delete m_pathVC;
        // Reset only if it still stands for this row, so a late leave does not wipe the number of
        // a row entered since.
        if (m_currentRow == row->row())
            m_currentRow = -1;
        return;
    }
    // If another row is still open, it is closed first so that two rows never show their buttons
    // together. The nested call passes false and returns early, so it goes one level deep.
    if (DuplicateCopyRow *previous = hoveredCopyRow(); previous && previous != row && previous->row() == m_currentRow)
        enterCell(previous, false);
    delete m_pathVC;
    row->setButtonsVisible(true);
    QWidget *holder = row->pathHolder();
    m_pathVC = new PathControl(QRect(0, 0, holder->width(), holder->height()), holder);
    m_pathVC->setBackdrop(GradientTextField::Backdrop::LightList);
    m_pathVC->setDelegate(this);
    m_pathVC->setIndex(row->row());
    // The home folder's part is left out, as in the row's own look: the copies
    // differ below it, and the narrow pane shows the whole chain from there.
    if (row->copy())
        m_pathVC->setPath(row->copy()->path(), FileManagerAddation::homePath());
    m_pathVC->show();
    m_currentRow = row->row();
}

QMenu *DuplicateDetailNewVC::contextMenuForRow(int row)
{
    m_contextMenu->clear();
    const FileArrayPtr group = currentGroup();
    // With three copies, row 2 is accepted and row 3 becomes -1. The actions read m_rightRow when
    // triggered, so they act on the row of the latest request.
    m_rightRow = group && row >= 0 && row < group->count() ? row : -1;
    if (m_rightRow < 0)
        return m_contextMenu;
    QAction *finder = m_contextMenu->addAction(MenuText::label(localized("Finder")), this, [this] { onFinder(m_rightRow); });
    finder->setShortcut(QKeySequence(QStringLiteral("F")));
    QAction *viewer = m_contextMenu->addAction(MenuText::label(localized("Viewer")), this, [this] { onViewer(m_rightRow); });
    viewer->setShortcut(QKeySequence(QStringLiteral("V")));
    return m_contextMenu;
}

void DuplicateDetailNewVC::onCheck(int row)
{
    const FileArrayPtr group = currentGroup();
    if (!group || row < 0 || row >= group->count())
        return;
    const DupFileInfoPtr copy = group->objectAtIndex(row);
    DuplicateCopyRow *copyRow = hoveredCopyRow();
    // On the hovered row the check box has already changed when this runs, so its state is copied
    // to the copy. For a toggle on any other row there is no live box to read, and the stored
    // check is inverted.
    copy->setIsCheck(copyRow && copyRow->row() == row ? copyRow->isChecked() : !copy->isCheck());
    m_copiesList->refreshChecks();
    // No rule button carries ByHand, so the highlight refresh that follows unchecks them all. Set
    // later, the old rule would stay highlighted.
    group->setSelectType(FileArray::ByHand);
    showRuleHighlight();
    refreshCountLabels();
    tellChecks();
}

void DuplicateDetailNewVC::onFinder(int row)
{
    const FileArrayPtr group = currentGroup();
    if (group && row >= 0 && row < group->count())
        Workspace::revealPath(group->objectAtIndex(row)->path());
    if (DuplicateCopyRow *hovered = hoveredCopyRow(); hovered && hovered->row() == m_currentRow)
        enterCell(hovered, false);
}

void DuplicateDetailNewVC::onViewer(int row)
{
    // A menu action runs some time after the menu was built, so the row is checked against the
    // group that is current now.
    const FileArrayPtr group = currentGroup();
    if (group && row >= 0 && row < group->count())
        FileInfoWindow::showInfo(group->objectAtIndex(row)->path(), window());
}

void DuplicateDetailNewVC::selectCurrent(qint64 rule)
{
    const FileArrayPtr group = currentGroup();
    if (!group)
        return;
    // Smart takes its own path because it may need a worker; the other rules are applied at once.
    if (rule == FileArray::Smart) {
        selectSmart({group});
        return;
    }
    // Without this, the answer of a Smart still at work would arrive later and replace the ticks
    // set by this rule.
    forgetSelectBy();
    m_selectByBusy->clear();
    group->setSelectWithType(rule);
    selectionChanged();
}

void DuplicateDetailNewVC::selectListed(qint64 rule)
{
    if (rule == FileArray::Smart) {
        selectSmart(m_showData);
        return;
    }
    forgetSelectBy();
    m_selectByBusy->clear();
    // Only the listed groups are touched: under a Music filter, groups of other kinds keep their
    // checks.
    for (const FileArrayPtr &group : std::as_const(m_showData))
        group->setSelectWithType(rule);
    selectionChanged();
}

void DuplicateDetailNewVC::selectionChanged()
{
    // Called once the checks are written: each step reads them back from the groups, and the
    // delegate is told last.
    reloadCopies();
    showRuleHighlight();
    refreshCountLabels();
    tellChecks();
}

void DuplicateDetailNewVC::selectSmart(const FileArrayList &groups)
{
    forgetSelectBy();
    m_selectByBusy->clear();
    // paths and copies run parallel to groups, so index g means the same group in all three and in
    // the outcome. copies also keeps the list as it was at the start, for the comparison at the
    // end.
    QList<QStringList> paths;
    QList<QList<DupFileInfoPtr>> copies;
    for (const FileArrayPtr &group : groups) {
        copies << group->array();
        QStringList groupPaths;
        for (const DupFileInfoPtr &copy : copies.last())
            groupPaths << copy->path();
        paths << groupPaths;
    }
    // When no worker is needed the rule is applied right here, and neither the busy bar nor the
    // run number is used.
    if (!DerivedCopyWork::needsWorker(paths)) {
        for (const FileArrayPtr &group : groups)
            group->setSelectWithType(FileArray::Smart);
        selectionChanged();
        return;
    }
    const quint64 run = ++m_selectByRun;
    m_selectByStop = DerivedCopyWork::start(paths, this, [this, run, groups, copies](const DerivedCopyWork::Outcome &outcome) {
        // If this run is number 6 and forgetSelectBy has since moved the counter to 7, the answer
        // is out of date and is dropped without touching the views.
        if (run != m_selectByRun)
            return;
        // Reset before any refresh below, because showRuleHighlight keeps the rule buttons
        // disabled while this pointer is set.
        m_selectByStop.reset();
        // A stop through stopSelectBy does not get here, since it changes the run number and shows
        // the message itself. This is for a run that reports itself stopped while still the
        // current one.
        if (outcome.stopped) {
            m_selectByBusy->showStopped();
            layoutParts();
            showRuleHighlight();
            return;
        }
        m_selectByBusy->clear();
        // A group that lost or gained copies meanwhile keeps its ticks.
        for (qsizetype g = 0; g < groups.size(); ++g) {
            // The lists must hold the same copies in the same order: the outcome was worked out
            // from the paths in that order, and ticks applied to a changed list could land on the
            // wrong copies.
            if (groups.at(g)->array() == copies.at(g))
                groups.at(g)->setSmartChecks(outcome.derived.at(g));
        }
        selectionChanged();
    });
    m_selectByBusy->showWorking();
    layoutParts();
    // The groups keep their old select type until the answer comes, so the button just clicked
    // goes back to showing the old rule for now, and all the rules are disabled.
    showRuleHighlight();
}

void DuplicateDetailNewVC::stopSelectBy()
{
    // With nothing at work there is nothing to stop, and no "stopped" message appears.
    if (!m_selectByStop)
        return;
    forgetSelectBy();
    m_selectByBusy->showStopped();
    layoutParts();
    showRuleHighlight();
}

void DuplicateDetailNewVC::forgetSelectBy()
{
    // The flag asks the worker to end, but its answer may already be on the way; the new run
    // number makes that answer be ignored. The number also rises when nothing is running, which
    // does no harm because it is only compared for equality.
    if (m_selectByStop)
        m_selectByStop->store(true);
    m_selectByStop.reset();
    ++m_selectByRun;
}

qint64 DuplicateDetailNewVC::highlightedRule() const
{
    // Read from the buttons, so it tells what the last showRuleHighlight displayed.
    for (QPushButton *button : m_ruleButtons) {
        if (button->isChecked())
            return button->property("rule").toLongLong();
    }
    return FileArray::ByHand;
}

void DuplicateDetailNewVC::showRuleHighlight()
{
    const FileArrayPtr group = currentGroup();
    for (QPushButton *button : std::as_const(m_ruleButtons)) {
        // No second rule while Smart works on the groups.
        button->setEnabled(bool(group) && !m_selectByStop);
        // Also undoes Qt's own toggle when the rule already in force is clicked again.
        button->setChecked(group && group->selectType() == button->property("rule").toLongLong());
    }
}

void DuplicateDetailNewVC::tellChecks()
{
    if (!m_delegate)
        return;
    // Counted over the whole engine, not the listed groups: a checked picture still counts while
    // the Music filter hides it.
    m_delegate->allHasCheck(DuplicateFile::shareDuplicateFile()->allFileCountWithCheck() > 0);
}

// ---- Ignore -------------------------------------------------------------------

void DuplicateDetailNewVC::onIgnore(int row)
{
    const FileArrayPtr group = currentGroup();
    if (!group || row < 0 || row >= group->count())
        return;
    if (UserDefaults::standard().boolForKey(QStringLiteral("IgnoreWarningHidden"))) {
        addIgnore(row);
        return;
    }
    AlertRequest request;
    request.messageText = localized("A project is added to the ignore list");
    request.informativeText = localized(
        "The results of scan will not show this project. If to manage ignored projects, please navigate to the Preferences panel.");
    // The order matters: the answer is read by index, and 0 is YES.
    request.buttons = {localized("YES"), localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    // The copy is remembered instead of its row, which may shift while the sheet is open.
    const DupFileInfoPtr copy = group->objectAtIndex(row);
    AlertPanel::runSheet(window(), request, [this, group, copy](const AlertResult &result) {
        // Stored whichever button was pressed, so NO together with the tick also hides later
        // warnings; from then on a copy is ignored without asking.
        if (result.suppressed)
            UserDefaults::standard().setBool(QStringLiteral("IgnoreWarningHidden"), true);
        // The group shown may have changed while the sheet was up.
        if (result.buttonIndex == 0 && group == currentGroup())
            addIgnore(int(group->indexOfObject(copy)));
    });
}

void DuplicateDetailNewVC::addIgnore(int row)
{
    const FileArrayPtr group = currentGroup();
    // Checked again because the row may come from the sheet's answer, after the group has changed.
    if (!group || row < 0 || row >= group->count())
        return;
    const DupFileInfoPtr copy = group->objectAtIndex(row);
    // An already listed path posts nothing but still leaves the result.
    IgnoreListStore().addFromResultPane(kIgnoreKey, copy->path());
    DuplicateFile::shareDuplicateFile()->ignoreData(copy, group);
    // m_showData still holds the list from before the ignore, so it is refreshed before the
    // delegate is told; the delegate then finds the browser up to date. The checks are reported
    // last, as the ignored copy may have been the only checked one.
    reload();
    if (m_delegate)
        m_delegate->updateWithIgnore();
    tellChecks();
}

// ---- Layout -------------------------------------------------------------------

void DuplicateDetailNewVC::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void DuplicateDetailNewVC::layoutParts()
{
    const int w = width();
    const int h = height();
    m_kindBar->setGeometry(0, 0, w, kindBarHeight);
    m_typeTextLabel->move(16, (kindBarHeight - m_typeTextLabel->height()) / 2);
    m_dropList->move(w - sortWidth - 10, (kindBarHeight - DropListViewController::foldedHeight) / 2);
    m_dropList->raise();
    // While the drop-down is unfolded, its click cover has to follow the new size.
    if (m_dropButton->isVisible())
        m_dropButton->setGeometry(rect());
    const int listTop = kindBarHeight;
    // A height of 600 leaves 600 - 36 - 36 = 528 for the lists; a height below 72 gives 0 rather
    // than a negative size.
    const int listHeight = qMax(0, h - listTop - ruleBarHeight);
    int x = 10;
    const int ruleY = h - ruleBarHeight + 4;
    m_selectByText->move(x, ruleY + 4);
    x += m_selectByText->width() + 6;
    for (QPushButton *button : std::as_const(m_ruleButtons)) {
        button->move(x, ruleY);
        x += button->width() + 4;
    }
    // Placed after the last rule button, so its position follows the widths of the translated
    // titles.
    m_selectByBusy->move(x + 8, ruleY + (ruleBarHeight - 4 - m_selectByBusy->height()) / 2);
    // At a width of 900 the split gets 670 beside the preview. In a narrow window it keeps 220
    // plus the handle, the least that holds both sides at splitMin.
    m_split->setGeometry(0, listTop, qMax(2 * splitMin + m_split->handleWidth(), w - previewWidth), listHeight);
    m_preview->setGeometry(w - previewWidth, listTop, previewWidth, qMax(0, listHeight - 30));
    // The 30 taken off the preview's height makes room for this line: it starts 2 below the
    // preview and is 24 high.
    m_sizeText->setGeometry(w - previewWidth, listTop + listHeight - 28, previewWidth, 24);
    m_noItemText->setGeometry(0, listTop, w, listHeight);
    m_noItemText->raise();
    refreshCountLabels();
}

void DuplicateDetailNewVC::layoutCopiesPane()
{
    m_copiesList->setGeometry(0, 0, m_copiesPane->width(), m_copiesPane->height());
    // Done after the list is resized, because the path bar fills a holder inside one of its rows.
    // With no hovered copy there is no bar to fit.
    if (m_pathVC && m_pathVC->parentWidget())
        m_pathVC->setGeometry(m_pathVC->parentWidget()->rect());
}
