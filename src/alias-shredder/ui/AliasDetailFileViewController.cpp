/*
 * Lists the aliases of one category, a cell for each entry, and lets the user check, reveal, sort
 * and re-point them. The entries belong to AliasHelper and are reached by reference through
 * entries(), so checks, sorting and fixes change the engine's own list. m_cells mirrors that list
 * by row, and rebuildCells has to run after its length or order changed. Changes of the checks
 * reach the delegate through changed, and a successful fix through fixWithUpdate.
 */
#include "alias-shredder/ui/AliasDetailFileViewController.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasDetailFileDelegate.h"
#include "alias-shredder/ui/AliasFileCell.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/RevealMenu.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Room above the scroll view for the select buttons and the sort list.
constexpr int headerHeight = 36;

} // namespace

AliasDetailFileViewController::AliasDetailFileViewController(int category, QWidget *parent)
    : QWidget(parent)
    , m_index(category)
    , m_ascData(std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending))
    , m_dropList(nullptr)
    , m_scrollView(new DisableScrollView(this))
    , m_tableView(new QWidget)
    , m_allCheckButton(FileListParts::textButton(this, "Select All"))
    , m_allDecheckButton(FileListParts::textButton(this, "Deselect All"))
    , m_dropButton(new ImageButton(this))
    , m_okImage(new QWidget(this))
    , m_okImageView2(new ImageView(m_okImage))
    , m_okTitleView(ToolScreenStyle::makeLabel(m_okImage))
    , m_okDetailView(ToolScreenStyle::makeLabel(m_okImage))
{
    setObjectName(QStringLiteral("AliasDetailFileViewController"));
    ToolScreenStyle::fillBackground(this, Qt::white);

    FileListParts::setUpScroll(m_scrollView, m_tableView);
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &AliasDetailFileViewController::tableClipBoundsChanged);

    connect(m_allCheckButton, &QAbstractButton::clicked, this, &AliasDetailFileViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &AliasDetailFileViewController::onAllDecheck);

    for (QLabel *label : {m_okTitleView, m_okDetailView}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    m_okImage->hide();

    // Made here and not among the initialisers, as it takes the drop button and the sort data
    // created there. It gets a bare pointer to the sort data, which m_ascData keeps alive.
    m_dropList = FileListParts::sortDropList(this, m_dropButton, m_ascData.get(), this, 140);
}

// Category 0 is the list of broken aliases, any other index the valid ones. The reference is to
// the engine's list itself, even from this const method.
AliasObjList &AliasDetailFileViewController::entries() const
{
    return AliasHelper::shareAliasHelper()->alias(m_index == 0);
}

// For use after the engine's list changed: enter alone shows or hides the parts but does not
// refill the cells.
void AliasDetailFileViewController::update()
{
    m_currentRow = -1;
    rebuildCells();
    enter();
}

void AliasDetailFileViewController::enter()
{
    // -1 means no row under the pointer. m_cells.value(-1) gives null, so the hover code needs no
    // check of its own.
    m_currentRow = -1;
    const bool any = !entries().isEmpty();
    m_scrollView->setVisible(any);
    m_okImage->setVisible(!any);
    m_dropList->setVisible(any);
    if (any) {
        setAllButtons();
        m_dropList->setNoDrop(false);
    } else {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        FileListParts::showEmpty(m_okTitleView, m_okDetailView, m_okImageView2, AliasHelper::shareAliasHelper()->bFinish());
    }
    layoutParts();
}

void AliasDetailFileViewController::setScrollViewHidden(bool hidden)
{
    // Affects the scroll bar alone; the list itself stays visible.
    m_scrollView->setVerticalScrollBarPolicy(hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void AliasDetailFileViewController::rebuildCells()
{
    const AliasObjList &list = entries();
    // Cells are reused: with 5 cells and 3 entries the last two are deleted and the first three
    // refilled below.
    while (m_cells.size() > list.size())
        delete m_cells.takeLast();
    while (m_cells.size() < list.size()) {
        auto *cell = new AliasFileCell(m_tableView);
        cell->setDelegate(this);
        cell->setTableView(m_tableView);
        cell->myAddTrackingArea();
        // The row is asked from the cell at the time of the click, because setEntry may have given
        // a reused cell another row since.
        connect(cell->checkBox(), &QAbstractButton::clicked, this, [this, cell](bool on) { onCheck(cell->row(), on); });
        connect(cell->finderButton(), &QAbstractButton::clicked, this, [this, cell] { onFinder(cell->row()); });
        connect(cell->viewerButton(), &QAbstractButton::clicked, this, [this, cell] { onViewer(cell->row()); });
        connect(cell->fixButton(), &QAbstractButton::clicked, this, [this, cell] { onFix(cell->row()); });
        cell->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(cell, &QWidget::customContextMenuRequested, this, [this, cell](const QPoint &at) {
            // Taken before the menu opens, so its actions depend on a number and not on the cell,
            // which a rebuild could delete meanwhile.
            const int row = cell->row();
            RevealMenu::exec(
                cell, cell->mapToGlobal(at), [this, row] { onFinder(row); }, [this, row] { onViewer(row); });
        });
        cell->show();
        m_cells.append(cell);
    }
    for (int row = 0; row < list.size(); ++row)
        m_cells.at(row)->setEntry(list.at(row), row);
    layoutParts();
}

void AliasDetailFileViewController::setAllButtons()
{
    // One checked entry is enough to offer Deselect All; Select All shows only when none is
    // checked. The two share one place in the header.
    bool some = false;
    for (const AliasObjPtr &entry : std::as_const(entries()))
        some = some || entry->isCheck();
    m_allCheckButton->setVisible(!some);
    m_allDecheckButton->setVisible(some);
}

void AliasDetailFileViewController::changed()
{
    // The check states must be set before this runs, since the buttons are worked out from the
    // entries.
    setAllButtons();
    if (m_delegate)
        m_delegate->updateModueSize(m_index);
}

void AliasDetailFileViewController::onCheck(int row, bool checked)
{
    SoundPlayer::player().playLittleButtonSound();
    const AliasObjList &list = entries();
    // Guards both the list and the cell of that row. An unchanged length and order make a full
    // rebuild needless here.
    if (row < 0 || row >= list.size())
        return;
    list.at(row)->setIsCheck(checked);
    m_cells.at(row)->setEntry(list.at(row), row);
    changed();
}

void AliasDetailFileViewController::setAll(bool check)
{
    SoundPlayer::player().playLittleButtonSound();
    for (const AliasObjPtr &entry : std::as_const(entries()))
        entry->setIsCheck(check);
    m_currentRow = -1;
    // No cell is added or removed by this; the rebuild refills each one so that it shows its new
    // check.
    rebuildCells();
    changed();
}

void AliasDetailFileViewController::onAllCheck()
{
    setAll(true);
}

void AliasDetailFileViewController::onAllDecheck()
{
    setAll(false);
}

void AliasDetailFileViewController::onFinder(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    // value gives null for a row out of range, so a row that has gone since the menu opened does
    // nothing.
    if (AliasFileCell *cell = m_cells.value(row)) {
        Workspace::revealPath(cell->entry()->path());
        cell->setHoverShown(false, false);
    }
}

void AliasDetailFileViewController::onViewer(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    if (AliasFileCell *cell = m_cells.value(row)) {
        FileInfoWindow::showInfo(cell->entry()->path(), window());
        cell->setHoverShown(false, false);
    }
}

void AliasDetailFileViewController::onFix(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    // Just the broken category can be re-pointed, and the row must still have a cell before the
    // panel is opened.
    if (m_index != 0 || !m_cells.value(row))
        return;
    OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.prompt = ToolScreenStyle::localized("Fix Alias...");
    options.directory = FileManagerAddation::homePath();
    const QStringList chosen = OpenPanel::run(window(), options);
    // An empty choice ends it here, with the alias untouched.
    if (chosen.isEmpty())
        return;
    fixRow(row, chosen.first());
}

// Needs a pane of category 0, which onFix checks: in the other one the entry would be appended to
// the list it is taken from. A false result leaves both lists as they were.
bool AliasDetailFileViewController::fixRow(int row, const QString &target)
{
    AliasHelper *engine = AliasHelper::shareAliasHelper();
    AliasObjList &list = entries();
    if (row < 0 || row >= list.size())
        return false;
    // Held by value, because removeAt below would invalidate a reference into the list.
    const AliasObjPtr entry = list.at(row);
    const AliasHelper::FixOutcome outcome = engine->fixAlias(*entry, target);
    if (outcome != AliasHelper::FixOutcome::Fixed) {
        showFixRefusal(entry->name(), outcome);
        return false;
    }
    // Cleared so that the entry does not arrive in the valid list already checked for cleaning.
    entry->setIsCheck(false);
    engine->alias(false).append(entry);
    list.removeAt(row);
    // Told once both lists are final. m_cells still has a cell for the removed row, so update or
    // rebuildCells has to follow before cells are used by row again.
    if (m_delegate)
        m_delegate->fixWithUpdate();
    return true;
}

QString AliasDetailFileViewController::fixRefusalText(const QString &name, AliasHelper::FixOutcome outcome)
{
    const char *text = nullptr;
    switch (outcome) {
    case AliasHelper::FixOutcome::TargetMissing:
        text = "The chosen item is no longer there, so \"%@\" was left as it is.";
        break;
    case AliasHelper::FixOutcome::Changed:
        text = "\"%@\" was changed or replaced after the scan, so Moravel left it as it is. Scan again to see it as it is now.";
        break;
    case AliasHelper::FixOutcome::NotOurAlias:
        text = "\"%@\" is no longer a Moravel alias, so Moravel left it as it is.";
        break;
    case AliasHelper::FixOutcome::WriteFailed:
        text = "\"%@\" cannot be written, so it was left as it is.";
        break;
    case AliasHelper::FixOutcome::Fixed:
        // Fixed is no refusal. Returning here also means text is set for each outcome listed that
        // reaches the lookup below.
        return QString();
    }
    // The name goes in after the lookup, since the text with %@ is the key. For an alias called
    // Notes, WriteFailed gives: "Notes" cannot be written, so it was left as it is.
    return ToolScreenStyle::localized(text).replace(QLatin1String("%@"), name);
}

void AliasDetailFileViewController::showFixRefusal(const QString &name, AliasHelper::FixOutcome outcome)
{
    AlertRequest request;
    request.messageText = ToolScreenStyle::localized("The alias was not fixed");
    request.informativeText = fixRefusalText(name, outcome);
    request.buttons = {ToolScreenStyle::localized("OK")};
    request.windowSize = AlertPanel::sheetSize();
    // The sheet has one button and nothing depends on the answer, hence the empty callback.
    AlertPanel::runSheet(window(), request, [](const AlertResult &) {});
}

void AliasDetailFileViewController::enterCell(CustomTableCellView *view)
{
    auto *cell = qobject_cast<AliasFileCell *>(view);
    if (!cell)
        return;
    // The former cell may not have had its exit call yet; hiding its buttons here keeps them to
    // one row at a time.
    if (AliasFileCell *previous = m_cells.value(m_currentRow); previous && previous != cell)
        previous->setHoverShown(false, false);
    // Re-pointing is offered for broken aliases only.
    cell->setHoverShown(true, m_index == 0);
    m_currentRow = cell->row();
}

void AliasDetailFileViewController::exitCell(CustomTableCellView *view)
{
    if (auto *cell = qobject_cast<AliasFileCell *>(view))
        cell->setHoverShown(false, false);
    m_currentRow = -1;
}

void AliasDetailFileViewController::tableClipBoundsChanged()
{
    // Scrolling moves the cells under a resting pointer, so the remembered row may no longer be
    // the one beneath it.
    if (AliasFileCell *cell = m_cells.value(m_currentRow))
        cell->setHoverShown(false, false);
    m_currentRow = -1;
}

void AliasDetailFileViewController::ascDataUpdate()
{
    // Set before the sort, because compareWithSort is handed no order: it gets only the other
    // entry.
    SettingModel::shareSettingModel().setSource(m_ascData);
    // Kept in the engine's list: the order holds until the next sort or scan.
    ItemSort::sort(entries(), [](const AliasObjPtr &a, const AliasObjPtr &b) { return a->compareWithSort(*b) < 0; });
    m_currentRow = -1;
    // The same cells now stand for other entries, so each is refilled in the new order.
    rebuildCells();
}

void AliasDetailFileViewController::dropUp()
{
    m_dropList->setChoicesShown(true);
    m_dropButton->show();
    // The button covers the whole pane, so the list must be raised after it; in the reverse order
    // the button would lie over the choices.
    m_dropButton->raise();
    m_dropList->raise();
}

void AliasDetailFileViewController::noDropDown()
{
    // Takes away the cover over the pane, so that the rows can be clicked again.
    m_dropButton->hide();
    // The folded control shows its header only: the choices go once it has closed.
    m_dropList->hideChoicesOnceFolded();
}

void AliasDetailFileViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// Also called after a rebuild or a switch to the empty view, not just on resizing, since the
// table's height follows the number of cells.
void AliasDetailFileViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_allCheckButton->move(16, (headerHeight - m_allCheckButton->height()) / 2);
    m_allDecheckButton->move(16, (headerHeight - m_allDecheckButton->height()) / 2);
    m_dropList->move(w - 150, 7);
    m_dropButton->setGeometry(rect());
    m_scrollView->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    // Read after the scroll view has its geometry. The viewport is narrower than the view when a
    // scroll bar takes up room.
    const int rowWidth = m_scrollView->viewport()->width();
    m_tableView->resize(rowWidth, AliasFileCell::rowHeight * int(m_cells.size()));
    for (int row = 0; row < m_cells.size(); ++row)
        m_cells.at(row)->setGeometry(0, row * AliasFileCell::rowHeight, rowWidth, AliasFileCell::rowHeight);
    // Covers the pane, header included; the image and texts are its children, so their positions
    // count from its corner. At 400 by 500 the image sits at 168, 160, the title at y 234 and the
    // detail at y 268.
    m_okImage->setGeometry(0, 0, w, h);
    m_okImageView2->setGeometry((w - 64) / 2, h / 2 - 90, 64, 64);
    m_okTitleView->setGeometry(20, h / 2 - 16, qMax(0, w - 40), 30);
    m_okDetailView->setGeometry(20, h / 2 + 18, qMax(0, w - 40), 40);
}
