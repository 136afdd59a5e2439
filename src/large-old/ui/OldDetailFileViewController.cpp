/*
 * Shows the records of one group and lets the user check, open or ignore them. setGroup() sorts
 * the group, rebuildCells() passes its records to the list, and enter() chooses between the list
 * and the empty notice. The records are shared with the engine, so a check made here changes the
 * scan's own data; the pane then refreshes its rows and buttons and tells its owner through a
 * call-back. At most one path bar is kept, inside the hovered line, so the hover is ended before
 * the list is refilled or scrolled.
 */
#include "large-old/ui/OldDetailFileViewController.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include "large-old/OldFileScan.h"
#include "large-old/ui/OldFileCell.h"
#include "large-old/ui/OldFileList.h"
#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int headerHeight = 36;

OldFileScan &engine()
{
    return *OldFileScan::shareOldFileScan();
}

ImageButton *textButton(QWidget *parent, const char *title, const char *name)
{
    ImageButton *button = FileListParts::textButton(parent, title);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, so m_okImage has to stay declared
// ahead of the image and the two labels that take it as their parent.
OldDetailFileViewController::OldDetailFileViewController(QWidget *parent)
    : QWidget(parent)
    , m_ascData(std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending))
    , m_dropList(nullptr)
    , m_dropButton(new ImageButton(this))
    , m_list(new OldFileList(this))
    , m_allCheckButton(textButton(this, "Select All", "oldFileSelectAll"))
    , m_allDecheckButton(textButton(this, "Deselect All", "oldFileSelectNone"))
    , m_halfSelectButton(textButton(this, "Select All", "oldFileSelectHalf"))
    , m_okImage(new QWidget(this))
    , m_okImageView2(new ImageView(m_okImage))
    , m_okTitleView(ToolScreenStyle::makeLabel(m_okImage))
    , m_okDetailView(ToolScreenStyle::makeLabel(m_okImage))
    , m_contextMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("oldFilePane"));
    ToolScreenStyle::fillBackground(this, Qt::white);

    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &OldDetailFileViewController::tableClipBoundsChanged);
    connect(m_list, &OldFileList::hoverChanged, this, &OldDetailFileViewController::hoverChanged);
    // The list reports only the row, so the new state is the opposite of the record's. The box of
    // a hovered line passes its new state itself, see hoverChanged().
    connect(m_list, &OldFileList::checkToggled, this, [this](int row) {
        if (const CustomFileInfoPtr file = fileAt(row))
            onCheck(row, !file->isCheck());
    });
    m_list->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list->viewport(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A click below the last line gives an invalid index whose row is -1. The menu then comes
        // back empty and is not opened.
        QMenu *menu = contextMenuForRow(m_list->indexAt(pos).row());
        if (!menu->isEmpty())
            menu->popup(m_list->viewport()->mapToGlobal(pos));
    });

    connect(m_allCheckButton, &QAbstractButton::clicked, this, &OldDetailFileViewController::onCheckAll);
    // A click on the partly-selected button checks the whole group, as Select All does; it does
    // not clear the selection.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &OldDetailFileViewController::onCheckAll);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &OldDetailFileViewController::onDecheckAll);

    m_okImage->setObjectName(QStringLiteral("oldFileEmpty"));
    m_okTitleView->setObjectName(QStringLiteral("oldFileEmptyText"));
    for (QLabel *label : {m_okTitleView, m_okDetailView}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    m_okImage->hide();

    // m_dropList is null up to this point, and enter() and layoutParts() use it without a test, so
    // neither may run earlier.
    m_dropList = FileListParts::sortDropList(this, m_dropButton, m_ascData.get(), this, 150);
    m_dropList->setObjectName(QStringLiteral("oldSortDropList"));
    enter();
}

OldDetailFileViewController::~OldDetailFileViewController() = default;

void OldDetailFileViewController::setGroup(const OldTypePtr &group)
{
    m_group = group;
    if (m_group) {
        // The records compare by the shared choice: this pane's, from now on.
        SettingModel::shareSettingModel().setSource(m_ascData);
        // Has to come after the shared choice is set, and before rebuildCells() reads the files in
        // their new order.
        m_group->sortData();
    }
    m_currentRow = -1;
    rebuildCells();
    enter();
}

// Gives a null record for no group and for a row out of range, so callers can pass -1 or a row
// that has since gone. With three files, rows 0 to 2 give a record and row 3 gives null.
CustomFileInfoPtr OldDetailFileViewController::fileAt(int row) const
{
    return m_group && row >= 0 && row < m_group->files().size() ? m_group->files().at(row) : CustomFileInfoPtr();
}

void OldDetailFileViewController::rebuildCells()
{
    // The path bar is a child of the hovered line, so it is taken down before the list gets new
    // files.
    endHover();
    m_list->setFiles(m_group ? m_group->files() : CustomFileInfoList());
    layoutParts();
}

// Does not call m_checkChanged, so the owner can use it in answer to a check change without
// setting off another.
void OldDetailFileViewController::refreshChecks()
{
    m_list->refreshRows();
    setButtonsFromStatus();
}

// Only switches what is visible; the list must already have been filled by rebuildCells(). Without
// a group, or with an empty one, the notice takes the place of the list, the drop-down and the
// buttons.
void OldDetailFileViewController::enter()
{
    m_currentRow = -1;
    const bool any = m_group && !m_group->files().isEmpty();
    m_list->setVisible(any);
    m_okImage->setVisible(!any);
    m_dropList->setVisible(any);
    if (any) {
        setButtonsFromStatus();
        m_dropList->setNoDrop(false);
    } else {
        // setButtonsFromStatus() returns early for an empty group and would leave the last button
        // showing, so all three are hidden here.
        for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
            button->hide();
        FileListParts::showEmpty(m_okTitleView, m_okDetailView, m_okImageView2, engine().bFinish());
    }
    layoutParts();
}

void OldDetailFileViewController::setButtonsFromStatus()
{
    if (!m_group || m_group->files().isEmpty())
        return;
    // Status 0 means nothing is checked, 1 a part and 2 everything. Each value shows one of the
    // three buttons, which share the same spot.
    const int status = m_group->checkStatus();
    m_allCheckButton->setVisible(status == 0);
    m_allDecheckButton->setVisible(status == 2);
    m_halfSelectButton->setVisible(status == 1);
}

void OldDetailFileViewController::setScrollViewHidden(bool hidden)
{
    m_list->setVerticalScrollBarPolicy(hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void OldDetailFileViewController::resetUI()
{
    m_dropList->setNoDrop(false);
}

// A row without a record is ignored and nobody is told. Nothing is sorted here, so under a sort by
// selection the line keeps its place until the next sort instead of jumping away from the mouse.
void OldDetailFileViewController::onCheck(int row, bool checked)
{
    const CustomFileInfoPtr file = fileAt(row);
    if (!file)
        return;
    file->setIsCheck(checked);
    m_list->refreshRows();
    setButtonsFromStatus();
    if (m_checkChanged)
        m_checkChanged();
}

void OldDetailFileViewController::onCheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    if (!m_group)
        return;
    m_group->setCheck(true);
    refreshChecks();
    if (m_checkChanged)
        m_checkChanged();
}

void OldDetailFileViewController::onDecheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    if (!m_group)
        return;
    m_group->setCheck(false);
    refreshChecks();
    if (m_checkChanged)
        m_checkChanged();
}

void OldDetailFileViewController::onFinder(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    if (const CustomFileInfoPtr file = fileAt(row))
        Workspace::revealPath(file->path());
    // Ended last, because the row came from the hovered line and the path is read through it
    // first.
    endHover();
}

void OldDetailFileViewController::onViewer(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    if (const CustomFileInfoPtr file = fileAt(row))
        FileInfoWindow::showInfo(file->path(), window());
    endHover();
}

// Works on the row noted when the menu was built, not on the hovered one. fileAt() checks it
// again, as the list may have become shorter while the menu was open.
void OldDetailFileViewController::onFinderOnRight()
{
    if (const CustomFileInfoPtr file = fileAt(m_rightRow))
        Workspace::revealPath(file->path());
}

void OldDetailFileViewController::onViewerOnRight()
{
    if (const CustomFileInfoPtr file = fileAt(m_rightRow))
        FileInfoWindow::showInfo(file->path(), window());
}

QMenu *OldDetailFileViewController::contextMenuForRow(int row)
{
    // One menu serves every right click, so the actions of the last one are removed first;
    // otherwise they would pile up.
    m_contextMenu->clear();
    m_rightRow = fileAt(row) ? row : -1;
    if (m_rightRow < 0)
        return m_contextMenu;
    QAction *finder = m_contextMenu->addAction(ToolScreenStyle::localized("Finder"), this, &OldDetailFileViewController::onFinderOnRight);
    finder->setShortcut(QKeySequence(QStringLiteral("F")));
    QAction *viewer = m_contextMenu->addAction(ToolScreenStyle::localized("Viewer"), this, &OldDetailFileViewController::onViewerOnRight);
    viewer->setShortcut(QKeySequence(QStringLiteral("V")));
    return m_contextMenu;
}

void OldDetailFileViewController::onIgnore(int row)
{
    const CustomFileInfoPtr file = fileAt(row);
    if (!file)
        return;
    // The record itself is captured, not its row: by the time the user answers, a sort or another
    // group may have put a different file on that row.
    IgnoreQuestion::ask(window(), this, [this, file] { addIgnore(file); });
}

void OldDetailFileViewController::addIgnore(const CustomFileInfoPtr &file)
{
    if (!file)
        return;
    // Stored once; the open settings editor hears of a new path only.
    IgnoreListStore().addFromResultPane(OldFileScan::kIgnoreListKey, file->path());
    // A copy of the list, so the age indexes handed to the engine stay valid while ignoreData()
    // works on its data.
    const OldTypeList ages = engine().data();
    for (qsizetype age = 0; age < ages.size(); ++age) {
        for (const OldSizeFileInfoPtr &bucket : ages.at(age)->data()) {
            if (bucket->files().contains(file)) {
                engine().ignoreData(file, int(age));
                // Leaves this age's buckets at once, since ignoreData() may have changed them. The
                // outer loop still goes on to the other ages.
                break;
            }
        }
    }
    // No open list may show it any longer.
    for (const OldTypePtr &group : engine().showData())
        group->mutableFiles().removeAll(file);
    m_currentRow = -1;
    // Runs once the record has left the groups, so the refilled list no longer has it. enter()
    // follows because the ignored file may have been the last one, which calls for the empty
    // notice.
    rebuildCells();
    enter();
    if (m_ignored)
        m_ignored();
}

void OldDetailFileViewController::hoverChanged(OldFileCell *previous, OldFileCell *current)
{
    Q_UNUSED(previous)
    // The bar may be the one reporting (goFolder): it goes once that is over.
    if (m_pathVC) {
        m_pathVC->hide();
        m_pathVC->deleteLater();
    }
    // deleteLater() frees the bar only when control is back in the event loop, so the pointer is
    // cleared now to keep pathVC() from returning a bar on its way out.
    m_pathVC = nullptr;
    m_currentRow = -1;
    if (!current || !current->file())
        return;
    // The row is asked for at the moment of the click, not stored with the connection, so it is
    // the one the line has then.
    connect(current->checkBox(), &QAbstractButton::clicked, this, [this, current](bool on) { onCheck(current->row(), on); });
    connect(current->finderButton(), &QAbstractButton::clicked, this, [this, current] { onFinder(current->row()); });
    connect(current->viewerButton(), &QAbstractButton::clicked, this, [this, current] { onViewer(current->row()); });
    connect(current->ignoreButton(), &QAbstractButton::clicked, this, [this, current] { onIgnore(current->row()); });
    QWidget *holder = current->pathHolder();
    // The holder is laid out once the view places the row: its size comes from the row's width.
    const QRect bar = OldFileCell::geometryFor(m_list->viewport()->width()).path;
    m_pathVC = new PathControl(QRect(QPoint(0, 0), bar.size()), holder);
    m_pathVC->setBackdrop(GradientTextField::Backdrop::LightList);
    m_pathVC->setIndex(current->row());
    m_pathVC->setDelegate(this);
    m_pathVC->setObj(QVariant::fromValue(current->file()));
    m_pathVC->setPath(current->file()->path());
    // A child added to a widget that is already visible stays hidden until it is shown explicitly.
    m_pathVC->show();
    m_currentRow = current->row();
}

// If hoverRow(-1) leads to hoverChanged(), the bar is already gone and the block below finds a
// null pointer; if not, the block removes it. deleteLater() is needed because goFolder() gets here
// from a call made by the bar itself.
void OldDetailFileViewController::endHover()
{
    m_list->hoverRow(-1);
    if (m_pathVC) {
        m_pathVC->hide();
        m_pathVC->deleteLater();
    }
    m_pathVC = nullptr;
    m_currentRow = -1;
}

void OldDetailFileViewController::tableClipBoundsChanged()
{
    endHover();
}

void OldDetailFileViewController::goFolder()
{
    endHover();
}

// Sorting changes the order but not the number of records, so enter() is not needed: the list or
// the notice stays as it was.
void OldDetailFileViewController::ascDataUpdate()
{
    SettingModel::shareSettingModel().setSource(m_ascData);
    if (m_group)
        m_group->sortData();
    m_currentRow = -1;
    rebuildCells();
}

void OldDetailFileViewController::dropUp()
{
    m_dropList->setChoicesShown(true);
    m_dropButton->show();
    // The button covers the whole pane, see layoutParts(), so it lies over the list while the
    // choices are open. The drop-down is raised after it; the other way round, the button would
    // cover the choices.
    m_dropButton->raise();
    m_dropList->raise();
}

void OldDetailFileViewController::noDropDown()
{
    m_dropButton->hide();
    // The folded drop-down shows its header only: the choices go once it has closed.
    m_dropList->hideChoicesOnceFolded();
}

// Read from the list and not from the group, so it tells what is really on show.
QStringList OldDetailFileViewController::shownNames() const
{
    QStringList names;
    names.reserve(m_list->count());
    for (int row = 0; row < m_list->count(); ++row)
        names << StringAddition::lastPathComponent(m_list->file(row)->path());
    return names;
}

OldFileCell *OldDetailFileViewController::hoveredRow() const
{
    return m_list->hoveredRow();
}

void OldDetailFileViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void OldDetailFileViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutParts();
}

void OldDetailFileViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton})
        button->move(16, (headerHeight - button->height()) / 2);
    m_dropList->move(w - 160, 7);
    m_dropButton->setGeometry(rect());
    // A pane lower than the header would give a negative height: at 20 pixels, 20 - 36 is -16,
    // which becomes 0.
    m_list->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    m_okImage->setGeometry(0, 0, w, h);
    // The notice is centred around the middle of the pane. At 500 by 400 the image sits at x 218
    // and y 110 to 174, the title at y 184 to 214 and the detail text from y 218.
    m_okImageView2->setGeometry((w - 64) / 2, h / 2 - 90, 64, 64);
    m_okTitleView->setGeometry(20, h / 2 - 16, qMax(0, w - 40), 30);
    m_okDetailView->setGeometry(20, h / 2 + 18, qMax(0, w - 40), 40);
}
