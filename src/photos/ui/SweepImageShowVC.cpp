/*
 * Runs the browser of photo groups: it takes the groups from the scanner, sorts them, joins their
 * shown photos into one flat list for the grid, and shows the same data as two lists in table
 * mode. searchImages() is the central refresh that a finished scan and the sort and match menus go
 * through; it updates only the mode on screen. Check marks live in the photos, so both modes read
 * the same state, and each change of checks must be followed by refreshing the rows or the grid
 * and telling the delegate. loadView() runs once, at the first scanner or the first show.
 */
#include "photos/ui/SweepImageShowVC.h"

#include "photos/ui/SweepRowList.h"
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/SweepBrowserBuilder.h"
#include "photos/ui/SweepBrowserClean.h"
#include "photos/ui/SweepBrowserSelectBy.h"
#include "photos/ui/SweepBrowserStyle.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "photos/ui/SweepSettingVC.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "public/ui/SelectByBusyBar.h"

namespace {
const QString kPushRecommend = QStringLiteral("PUSH_RECOMMENT");
} // namespace

SweepImageShowVC::SweepImageShowVC(QWidget *parent)
    : QWidget(parent)
{
    SweepBrowserBuilder::build(*this);
}

SweepImageShowVC::~SweepImageShowVC()
{
    // Done first, while the rule button that forget() may enable again still exists.
    SweepBrowserSelectBy::forget(*this);
    NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_infoWC) {
        // Both delegates are cut before close(), so that closing the window cannot call back into
        // a browser that is being destroyed.
        m_infoWC->setCustomeDelegate(nullptr);
        m_infoWC->setDelegate(nullptr);
        m_infoWC->close();
    }
}

// ---- Loading ------------------------------------------------------------

void SweepImageShowVC::setScanner(SweepImageScanner *scanner)
{
    // The pointer is stored before loadView(), which reads the photo order from it. Once the view
    // is loaded, a new scanner only replaces the pointer: the lists keep the old groups until the
    // next searchImages().
    m_scanner = scanner;
    if (!m_loaded)
        loadView();
}

void SweepImageShowVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A host that set no scanner gets the shared one at the first show. Later shows change
    // nothing.
    if (!m_loaded)
        setScanner(m_scanner ? m_scanner : SweepImageScanner::shareInstance());
}

void SweepImageShowVC::loadView()
{
    // Set before any other work, so that a show event or setScanner() arriving meanwhile cannot
    // load twice. A second pass would connect the menu items again, and each choice would then run
    // its handler twice.
    m_loaded = true;
    if (!m_scanner)
        m_scanner = SweepImageScanner::shareInstance();
    m_noContent->setText(SweepBrowserStyle::localized("No unneeded item to be removed"));
    m_level = slimilarValue();
    // One localized text is split in two: its first letter is drawn at 40px and the rest at 25px.
    // Both parts are escaped because the label receives HTML.
    m_sheetTitle->setText(QStringLiteral("<span style=\"font-family:'Helvetica Neue'; font-weight:200; color:%1;\">"
                                         "<span style=\"font-size:40px;\">%2</span><span style=\"font-size:25px;\">%3</span></span>")
                              .arg(SweepBrowserStyle::grey(69), SweepBrowserStyle::localized("Cleanup completed").left(1).toHtmlEscaped(),
                                  SweepBrowserStyle::localized("Cleanup completed").mid(1).toHtmlEscaped()));
    m_continueButton->setText(SweepBrowserStyle::localized("Continue"));
    m_continueButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-size: 19px; padding: 4px 16px; }").arg(SweepBrowserStyle::grey(67)));
    m_homeButton->setStyleSheet(m_continueButton->styleSheet());

    // Sort menu: by count, ascending.
    const QList<QAction *> sortItems = m_sortMenu->actions();
    // The keys sit at 1 to 3 and the directions at 5 and 6, with index 4 passed over.
    // setGroupSort() and setGroupDesc() count on the same places, so a change to the menu's titles
    // must be carried into all three.
    sortItems.at(0)->setEnabled(false);
    connect(sortItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onSortCount);
    connect(sortItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onSortSize);
    connect(sortItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onSortDate);
    connect(sortItems.at(5), &QAction::triggered, this, &SweepImageShowVC::onAscending);
    connect(sortItems.at(6), &QAction::triggered, this, &SweepImageShowVC::onDscending);
    // Two calls, because key and direction are separate choices in one menu: each call clears only
    // its own range and leaves the other's check mark alone.
    SweepBrowserStyle::checkMenu(m_sortMenu, {1, 2, 3}, sortItems.at(1));
    SweepBrowserStyle::checkMenu(m_sortMenu, {5, 6}, sortItems.at(5));
    m_sortButton->setText(sortItems.at(1)->text());
    const QList<QAction *> removeItems = m_removeMenu->actions();
    removeItems.at(0)->setEnabled(false);
    connect(removeItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onRemoveTrash);
    connect(removeItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onRemoveImmeddiate);
    for (QAction *action : m_photoMenu->actions())
        action->setEnabled(true);

    setSelectCountText();
    readRemoveMode();
    connect(m_removeMenu, &QMenu::aboutToShow, this, [] { ConsoleLog::log(QStringLiteral("menuWillOpen")); });
    connect(m_fileSortMenu, &QMenu::aboutToShow, this, [] { ConsoleLog::log(QStringLiteral("menuWillOpen")); });
    // The address of m_observer identifies this registration, and the destructor removes it by the
    // same address. Without that removal the captured `this` would outlive the browser.
    NotificationCenter::defaultCenter().addObserver(
        &m_observer, CustomerImage::kLoadFinish, [this](const Notification &note) { loadFinish(note.object.value<CustomerImagePtr>()); });
    // Only the presence of the key counts; its value is not read.
    if (UserDefaults::standard().contains(kPushRecommend))
        m_recommend->hide();
    // Loading takes the same path as a finished scan, so a browser opened on ready results also
    // gets its function bar, its groups and the notification.
    scanFinish();
    // Titles of the light bar's buttons read at 4.5:1 on it.
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 13px; }").arg(SweepBrowserStyle::grey(99)));
    m_smartButton->setStyleSheet(m_backButton->styleSheet());
    m_cleanButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 4px 18px; }").arg(SweepBrowserStyle::grey(99)));

    const QList<QAction *> fileItems = m_fileSortMenu->actions();
    fileItems.at(0)->setEnabled(false);
    connect(fileItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onFileSortName);
    connect(fileItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onFileSortSize);
    connect(fileItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onFileSortDate);
    connect(fileItems.at(5), &QAction::triggered, this, &SweepImageShowVC::onFIleAscending);
    connect(fileItems.at(6), &QAction::triggered, this, &SweepImageShowVC::onFIleDescending);
    // The scanner's key is clamped so that 1 + key stays on a key item: a value of 5 becomes 2 and
    // picks item 3, while -1 becomes 0 and picks item 1.
    const int fileSort = std::clamp(m_scanner->sort(), 0, 2);
    SweepBrowserStyle::checkMenu(m_fileSortMenu, {1, 2, 3}, fileItems.at(1 + fileSort));
    SweepBrowserStyle::checkMenu(m_fileSortMenu, {5, 6}, fileItems.at(m_scanner->desc() ? 6 : 5));
    m_fileSortButton->setText(fileItems.at(1 + fileSort)->text());
    const QList<QAction *> matchItems = m_matchMenu->actions();
    connect(matchItems.at(0), &QAction::triggered, this, &SweepImageShowVC::onHigh);
    connect(matchItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onMiddle);
    connect(matchItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onLow);
    // The level the settings chose, in the settings' own words; the menu refines it.
    const UserDefaults &defaults = UserDefaults::standard();
    // With nothing stored, the text is that of level 1, which agrees with slimilarValue(): it
    // gives 0.08 both for a missing key and for a stored 1.
    const bool stored = defaults.contains(SweepCommonFunction::kSimilarKey);
    m_matchButton->setText(SweepSettingVC::hisType(stored ? defaults.integerForKey(SweepCommonFunction::kSimilarKey) : 1));
    const QList<QAction *> ruleItems = m_ruleMenu->actions();
    connect(ruleItems.at(0), &QAction::triggered, this, &SweepImageShowVC::onAutoSelect);
    connect(ruleItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onNewestSelect);
    connect(ruleItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onOldestSelect);
    connect(ruleItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onNoneSelect);

    // The grid is the starting mode. Buttons, flag and containers have to agree, as onBrowser()
    // and onTable() change them together and return early when the flag already says their mode is
    // on.
    m_tableButton->setChecked(false);
    m_gridButton->setChecked(true);
    m_smartButton->hide();
    setZoom(m_izoom);
    m_gridMode = true;
    m_tableContainer->hide();
    m_gridContainer->show();
    if (!m_scanner->isScanning()) {
        m_progressArea->hide();
        m_functionBar->show();
    }
    // Filled again once the mode is set, because searchImages() chooses between grid and lists by
    // m_gridMode.
    searchImages();
}

void SweepImageShowVC::scanFinish()
{
    // A new scan's groups are not those a Select By at work judged.
    SweepBrowserSelectBy::forget(*this);
    // forget() leaves the bar as it is, so a "working" message has to be cleared separately.
    m_selectByBusy->clear();
    m_matchButton->setEnabled(true);
    m_progressArea->hide();
    m_functionBar->show();
    SweepImageScanner *scanner = m_scanner;
    // The task holds the scanner and not this browser, so it does not depend on the browser still
    // being there. The scanner has to outlive it.
    Dispatch::async([scanner] {
        const QString text = LanguageSetting::localizedString(QStringLiteral("Found %@ of similar photos"))
                                 .replace(QLatin1String("%@"), SweepCommonFunction::sizeToString2(scanner->size()));
        CommonFunction::sendNotification(text);
    });
    searchImages();
}

double SweepImageShowVC::slimilarValue()
{
    const QVariant stored = UserDefaults::standard().value(SweepCommonFunction::kSimilarKey);
    // A missing key needs its own test: toInt() turns an invalid value into 0, which would pick
    // 0.18 and not the middle 0.08. The scale runs downwards, with setting 0 giving the largest
    // value and setting 2 the smallest.
    if (!stored.isValid())
        return 0.08;
    switch (stored.toInt()) {
    case 0:
        return 0.18;
    case 2:
        return 0.04;
    default:
        return 0.08;
    }
}

void SweepImageShowVC::reloadData()
{
    searchImages();
}

void SweepImageShowVC::setZoom(double zoom)
{
    m_grid->setZoomValue(zoom);
    // The slider shows what the grid shows.
    const QSignalBlocker quiet(m_zoomSlider);
    // The slider counts in thousandths, so a grid zoom of 0.35 becomes 350. The value is read back
    // from the grid and not taken from the argument, and the blocker keeps the slider from
    // reporting the change as a move by the user.
    m_zoomSlider->setValue(int(std::lround(m_grid->zoomValue() * 1000)));
}

// ---- Refresh ------------------------------------------------------------

void SweepImageShowVC::searchImages()
{
    if (!m_scanner)
        return;
    // This is the browser's own list, so the sort below leaves the scanner's order alone. The
    // groups and photos in it are shared with the scanner, so flags set on them are seen there
    // too.
    m_showGroup = m_scanner->imageArrays();
    // The display filter admits every photo, whatever the matching level.
    for (const ImageArrayPtr &group : std::as_const(m_showGroup)) {
        for (const CustomerImagePtr &photo : group->images())
            photo->setIsShow(true);
    }
    // Sorting has to come before the flat list is built. groupStart() finds a group's first tile
    // by adding up the groups ahead of it, which holds only while both lists follow the same
    // order.
    sortData();
    m_showImage.clear();
    for (const ImageArrayPtr &group : std::as_const(m_showGroup)) {
        for (const CustomerImagePtr &photo : group->images()) {
            if (photo->isShow())
                m_showImage.append(photo);
        }
    }
    reloadGroupRows();
    if (m_gridMode) {
        m_grid->reloadData();
    } else if (m_showGroup.isEmpty()) {
        reloadPhotoRows();
        clearPreview();
    } else {
        // In table mode a refresh keeps the preview on its photo, provided both the photo and its
        // group are still listed. The group may have moved, so its row is looked up again.
        const CustomerImagePtr previewed = m_preview ? m_preview->previewItem() : nullptr;
        if (previewed && m_showImage.contains(previewed) && m_showGroup.contains(previewed->array())) {
            // While this is set, groupSelectionChanged() does not jump to the group's first photo
            // and photoSelectionChanged() does not load a preview.
            m_oneShot = true;
            const int groupRow = int(m_showGroup.indexOf(previewed->array()));
            m_groupList->setCurrentRow(groupRow);
            m_groupList->scrollToRow(groupRow);
            // groupSelectionChanged() reloads the photo rows itself. When the row is already the
            // selected one that call is left out, yet the photos may stand in a new order, so the
            // rows are reloaded directly.
            if (m_selectRow != groupRow)
                groupSelectionChanged(groupRow);
            else
                reloadPhotoRows();
            // Set again because a photo selection change during the reload above may have used it
            // up.
            m_oneShot = true;
            const int photoRow = showIndexForArray(previewed->array(), previewed);
            m_photoTable->setCurrentRow(photoRow);
            // Written directly too, so that the remembered row is right even when the table
            // reports no change.
            m_photoRow = photoRow;
            // Cleared in case nothing used it; otherwise the user's next choice of a photo would
            // bring no preview.
            m_oneShot = false;
        } else {
            // The list may have become shorter since the row was chosen: row 4 with three groups
            // left falls back to 0.
            if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
                m_selectRow = 0;
            m_groupList->setCurrentRow(m_selectRow);
            reloadPhotoRows();
        }
    }
    setSelectCountText();
    m_imageArea->setVisible(!m_showGroup.isEmpty());
    m_noContent->setVisible(m_showGroup.isEmpty());
}

void SweepImageShowVC::sortData()
{
    using Compare = bool (*)(const ImageArrayPtr &, const ImageArrayPtr &);
    // An unknown key leaves this null and returns before the sort, which keeps the scanner's
    // order.
    Compare compare = nullptr;
    switch (m_sort) {
    case 0:
        compare = m_desc ? &ImageArray::sortByCount2 : &ImageArray::sortByCount;
        break;
    case 1:
        compare = m_desc ? &ImageArray::sortBySize2 : &ImageArray::sortBySize;
        break;
    case 2:
        compare = m_desc ? &ImageArray::sortByDate2 : &ImageArray::sortByDate;
        break;
    default:
        return;
    }
    // Groups that compare equal stay in the scanner's order. As the list is taken afresh from the
    // scanner before each sort, repeated refreshes do not shuffle them.
    std::stable_sort(m_showGroup.begin(), m_showGroup.end(), compare);
}

void SweepImageShowVC::setSelectCountText()
{
    if (!m_delegate)
        return;
    // Whether something is checked is taken from the scanner's selected size, and without a
    // scanner the answer is no. The empty text and null photo then clear the host's status line,
    // so a text set earlier by selctImageForInfo() goes away with each change of checks.
    m_delegate->allHasCheck(m_scanner && m_scanner->selectSize() != 0);
    m_delegate->setSelectString(QString(), CustomerImagePtr());
}

// ---- Counting -----------------------------------------------------------

qint64 SweepImageShowVC::selectImagesCount() const
{
    return std::count_if(m_showImage.begin(), m_showImage.end(), [](const CustomerImagePtr &p) { return p->isCheck(); });
}

qint64 SweepImageShowVC::selectImageSize() const
{
    qint64 total = 0;
    for (const CustomerImagePtr &photo : m_showImage) {
        JunkFolderWalk::Entry entry;
        // The check is tested first, so unchecked photos cost no file lookup. A checked photo
        // whose entry cannot be read adds nothing to the total.
        if (photo->isCheck() && JunkFolderWalk::entryAt(photo->path(), &entry))
            total += entry.size;
    }
    return total;
}

// ---- Lists --------------------------------------------------------------

ImageArrayPtr SweepImageShowVC::selectedGroup() const
{
    // Null when no valid row is selected, -1 included; callers have to expect that.
    return m_selectRow >= 0 && m_selectRow < m_showGroup.size() ? m_showGroup.at(m_selectRow) : nullptr;
}

// ---- Selection ----------------------------------------------------------

void SweepImageShowVC::selectGroupRow(int row)
{
    m_groupList->setCurrentRow(row);
}

void SweepImageShowVC::selectPhotoRow(int row)
{
    m_photoTable->setCurrentRow(row);
}

void SweepImageShowVC::groupSelectionChanged(int row)
{
    // The old row is kept so that both it and the new one can be refilled at the end.
    const int previous = m_selectRow;
    m_selectRow = row;
    if (m_gridMode) {
        if (row >= 0 && row < m_showGroup.size())
            scrollGridToGroup(row);
    } else if (row < 0 || row >= m_showGroup.size()) {
        // Table mode needs a current group, so an invalid row falls back to the first. Grid mode
        // keeps the invalid row, and selectedGroup() then gives null.
        m_selectRow = 0;
        m_groupList->setCurrentRow(0);
        return;
    } else {
        reloadPhotoRows();
        // The preview follows the group asked for: its first photo, never the
        // photo of the group left.
        if (!m_oneShot && previous != row) {
            if (m_photoTable->count() > 0)
                m_photoTable->setCurrentRow(0);
            else
                clearPreview();
        }
    }
    fillGroupRow(previous);
    fillGroupRow(m_selectRow);
}

void SweepImageShowVC::scrollGridToGroup(int row)
{
    // The group's first tile just below its header, at the top of the view.
    const QRect frame = m_grid->itemFrameAtIndex(groupStart(row));
    const QRect header = m_grid->groupHeaderFrame(row);
    // Without a tile frame the header's own position is used. For an empty group, groupStart()
    // gives the first tile of the next group, and taking the smaller value keeps the view at this
    // group's own header.
    int y = frame.isNull() ? header.y() : std::min(header.y(), frame.y() - ImageBrowserView::kHeaderHeight);
    // The top is held at 0 so that the first group never asks for a negative scroll position.
    m_grid->scrollToPoint(QPoint(0, std::max(0, y)));
}

void SweepImageShowVC::photoSelectionChanged(int row)
{
    const int previous = m_photoRow;
    m_photoRow = row;
    fillPhotoRow(previous);
    fillPhotoRow(row);
    // The flag is good for a single change: the rows are repainted but no preview is loaded, and
    // the next change previews again.
    if (m_oneShot) {
        m_oneShot = false;
        return;
    }
    const ImageArrayPtr group = selectedGroup();
    const CustomerImagePtr photo = showImageForArray(group, row);
    // A photo already in the preview is not loaded a second time, and a row without a photo leaves
    // the preview as it is.
    if (!photo || (m_preview && m_preview->path() == photo->path()))
        return;
    previewPhoto(photo);
}

bool SweepImageShowVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_previewArea && event->type() == QEvent::Resize) {
        // The preview keeps a one-pixel margin on each side: an area of 400 by 300 gives it 398 by
        // 298 at (1, 1).
        if (m_preview)
            m_preview->setGeometry(1, 1, m_previewArea->width() - 2, m_previewArea->height() - 2);
        setLineFrame();
    }
    // The resize is only observed here; it is passed on, so the area still handles it.
    return QWidget::eventFilter(watched, event);
}

void SweepImageShowVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The path control is sized by hand to fill its container, so it has to follow each resize.
    if (m_pathVC)
        m_pathVC->setGeometry(0, 0, m_pathContainer->width(), m_pathContainer->height());
    placeSheet();
}

// ---- Checks -------------------------------------------------------------

void SweepImageShowVC::markGroupType(const ImageArrayPtr &group)
{
    // -1 some checked by hand, 4 none; read by the screen's smart selection.
    const CustomerImageList photos = group->images();
    const bool any = std::any_of(photos.begin(), photos.end(), [](const CustomerImagePtr &p) { return p->isCheck(); });
    group->setSelectType(any ? -1 : 4);
}

void SweepImageShowVC::onCheck(int row)
{
    if (row < 0 || row >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(row);
    // Any check in the group makes the click clear it; only a group with none is filled. With 2 of
    // 5 photos checked, the first click clears both and the second checks all five.
    const bool uncheck = groupCheckState(group) != 0;
    for (const CustomerImagePtr &photo : group->images())
        photo->setIsCheck(!uncheck);
    // Done after the photos are set, since the mark is worked out from their present checks.
    markGroupType(group);
    if (m_gridMode) {
        m_grid->viewport()->update();
    } else {
        // The clicked group becomes the current one before its photos are refilled, because the
        // photo rows belong to the selected group.
        if (row != m_selectRow)
            m_groupList->setCurrentRow(row);
        for (int i = 0; i < group->count(); ++i)
            fillPhotoRow(i);
    }
    fillGroupRow(row);
    setSelectCountText();
}

void SweepImageShowVC::onCheckWithTable(int row)
{
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(m_selectRow);
    const CustomerImagePtr photo = showImageForArray(group, row);
    if (!photo)
        return;
    photo->setIsCheck(!photo->isCheck());
    fillPhotoRow(row);
    // The group's row changes as well, since its check state and count come from its photos.
    fillGroupRow(m_selectRow);
    setSelectCountText();
    markGroupType(group);
}

void SweepImageShowVC::selectImages(bool)
{
    // The argument is not used. The caller has already set the checks, and this only brings the
    // group rows, the host and the grid up to date.
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
    setSelectCountText();
    m_grid->viewport()->update();
}

void SweepImageShowVC::setSelectToCustomSelect2(int)
{
    // The toggle reads the grid's selection, so the selection can be emptied only afterwards.
    setSelectToCustomSelect();
    m_grid->setSelectionIndexes({});
}

void SweepImageShowVC::setSelectToCustomSelect()
{
    const QList<int> selected = m_grid->selectionIndexes();
    if (selected.isEmpty())
        return;
    bool allChecked = true;
    // value() gives null for an index outside the list, and && then stops before at() is reached.
    // Such an index counts as unchecked, which makes the outcome "check all". With three tiles
    // selected and one unchecked, all three become checked; a second call unchecks them.
    for (int index : selected)
        allChecked = allChecked && m_showImage.value(index) && m_showImage.at(index)->isCheck();
    for (int index : selected) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            photo->setIsCheck(!allChecked);
    }
    m_grid->viewport()->update();
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
    setSelectCountText();
}

void SweepImageShowVC::selctImageArray(const QList<int> &indexes)
{
    // The same toggle as in setSelectToCustomSelect(), but for indexes handed in, and here an
    // index without a photo is skipped and has no say in the outcome.
    bool anyUnchecked = false;
    for (int index : indexes) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            anyUnchecked = anyUnchecked || !photo->isCheck();
    }
    for (int index : indexes) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            photo->setIsCheck(anyUnchecked);
    }
    selectImages(anyUnchecked);
}

void SweepImageShowVC::applyRule(int type)
{
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(m_selectRow);
    const auto refresh = [this, group] {
        // The group may have moved in the list while Smart worked.
        const int row = int(m_showGroup.indexOf(group));
        if (row >= 0)
            fillGroupRow(row);
        // The photo rows are refilled only while this group is still the selected one; otherwise
        // they show another group's photos. If the group is gone, indexOf() gives -1 and no row is
        // touched.
        if (row >= 0 && row == m_selectRow) {
            for (int i = 0; i < group->count(); ++i)
                fillPhotoRow(i);
        }
        m_grid->viewport()->update();
        setSelectCountText();
    };
    if (type == ImageArray::kSelectAuto) {
        // Smart may finish later on a worker, so the refresh is handed along and not called here.
        // The other rules set their checks at once.
        SweepBrowserSelectBy::select(*this, {group}, refresh);
        return;
    }
    // A Smart run still at work is given up before the new rule is applied, or its late outcome
    // would overwrite these checks.
    SweepBrowserSelectBy::forget(*this);
    m_selectByBusy->clear();
    group->setSelectWithType(type);
    refresh();
}

void SweepImageShowVC::onAutoSelect()
{
    applyRule(ImageArray::kSelectAuto);
}

void SweepImageShowVC::onNewestSelect()
{
    applyRule(ImageArray::kSelectNewest);
}

void SweepImageShowVC::onOldestSelect()
{
    // The photo-order label says which rule chose the photos.
    m_fileSortButton->setText(SweepBrowserStyle::localized("Select by Oldest"));
    applyRule(ImageArray::kSelectOldest);
}

void SweepImageShowVC::onNoneSelect()
{
    applyRule(ImageArray::kSelectNone);
}

void SweepImageShowVC::onSmart()
{
    // All groups are judged in one run. Outcomes are matched to groups by index, and select()
    // captures its own copy of the list, so sorting m_showGroup meanwhile does not mix them up.
    SweepBrowserSelectBy::select(*this, m_showGroup, [this] {
        for (int row = 0; row < m_showGroup.size(); ++row)
            fillGroupRow(row);
        if (m_selectRow >= 0 && m_selectRow < m_showGroup.size()) {
            for (int i = 0; i < m_showGroup.at(m_selectRow)->count(); ++i)
                fillPhotoRow(i);
        }
        m_grid->viewport()->update();
        setSelectCountText();
    });
}

void SweepImageShowVC::stopSelectBy()
{
    SweepBrowserSelectBy::stop(*this);
}

// ---- Grid data ----------------------------------------------------------

int SweepImageShowVC::groupStart(int group) const
{
    // With groups of 3, 2 and 4 photos, group 2 starts at 5. An index past the last group gives
    // the total, here 9. The sum equals the place in m_showImage because searchImages() marks all
    // photos as shown.
    int start = 0;
    for (int g = 0; g < group && g < m_showGroup.size(); ++g)
        start += int(m_showGroup.at(g)->count());
    return start;
}

int SweepImageShowVC::groupLength(int group) const
{
    return group >= 0 && group < m_showGroup.size() ? int(m_showGroup.at(group)->count()) : 0;
}

QString SweepImageShowVC::groupHeader(int group) const
{
    const ImageArrayPtr array = m_showGroup.value(group);
    if (!array)
        return QString();
    // The arg() calls fill the lowest place numbers still open, so their order has to follow the
    // text: two greys and the title first, then the checked count, a grey and the total. Titles
    // count from 1, so group 0 reads as number 1.
    return QStringLiteral("<span style=\"font-family:Helvetica; font-size:14px; color:%1;\">%2</span>"
                          "<span style=\"font-family:Helvetica; font-size:12px; color:%3;\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;%4</span>"
                          "<span style=\"font-family:Helvetica; font-size:12px; color:%5;\"> | %6</span>")
        .arg(SweepBrowserStyle::grey(202),
            SweepBrowserStyle::withNumber(SweepBrowserStyle::localized("Group %ld"), group + 1).toHtmlEscaped(),
            SweepBrowserStyle::grey(239))
        .arg(array->selectCount())
        .arg(SweepBrowserStyle::grey(190))
        .arg(array->count());
}

void SweepImageShowVC::cellWasDoubleClicked(int index)
{
    const CustomerImagePtr photo = m_showImage.value(index);
    if (!photo || m_grid->inCheck())
        return;
    Workspace::openUrl(QUrl::fromLocalFile(photo->imagePath()));
}

// ---- Modes and zoom -----------------------------------------------------

void SweepImageShowVC::onBrowser()
{
    if (m_gridMode) {
        // A click on a checkable button has already switched it off, so it is switched on again to
        // match the mode that stays.
        m_gridButton->setChecked(true);
        return;
    }
    const CustomerImagePtr previewed = m_preview ? m_preview->previewItem() : nullptr;
    m_tableButton->setChecked(false);
    m_gridButton->setChecked(true);
    m_gridMode = true;
    m_tableContainer->hide();
    m_gridContainer->show();
    // The grid is not refreshed while the table is shown, so it is reloaded before tiles are
    // selected or scrolled to.
    m_grid->reloadData();
    if (previewed && m_showImage.contains(previewed))
        m_grid->setSelectionIndexes({int(m_showImage.indexOf(previewed))});
    m_zoomControls->show();
    // Scrolling comes last, so the selected group ends up at the top whichever tile was selected
    // just before.
    if (m_selectRow >= 0 && m_selectRow < m_showGroup.size())
        scrollGridToGroup(m_selectRow);
}

void SweepImageShowVC::onTable()
{
    if (!m_gridMode) {
        m_tableButton->setChecked(true);
        return;
    }
    m_tableButton->setChecked(true);
    m_gridButton->setChecked(false);
    m_gridMode = false;
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        m_selectRow = 0;
    m_reloading = true;
    m_groupList->setCurrentRow(m_selectRow);
    m_reloading = false;
    m_gridContainer->hide();
    m_tableContainer->show();
    // With its path emptied, the preview matches no photo in photoSelectionChanged(), so the photo
    // chosen next is not passed over as already shown.
    if (m_preview)
        m_preview->setPath(QString());
    reloadPhotoRows();
    m_zoomControls->hide();
    // The photo last selected in the grid decides the group and row in the table. Without one, the
    // group chosen above stands. The group's row is set first, because the photo's row is counted
    // within that group.
    const int last = m_grid->lastSelectedIndex();
    if (const CustomerImagePtr photo = m_showImage.value(last)) {
        const int groupRow = int(m_showGroup.indexOf(photo->array()));
        if (groupRow >= 0) {
            m_groupList->setCurrentRow(groupRow);
            m_photoTable->setCurrentRow(showIndexForArray(photo->array(), photo));
        }
    }
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
}

void SweepImageShowVC::onZoomIn()
{
    if (!m_gridMode)
        return;
    // A step is 20 thousandths: 500 becomes 520 and the grid gets 0.52. At the end of the slider's
    // range the step is cut short.
    m_zoomSlider->setValue(std::min(m_zoomSlider->maximum(), m_zoomSlider->value() + 20));
    m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

void SweepImageShowVC::onZoomOut()
{
    if (!m_gridMode)
        return;
    m_zoomSlider->setValue(std::max(m_zoomSlider->minimum(), m_zoomSlider->value() - 20));
    // Taken from the slider after the step, so the grid gets the bounded value.
    m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

void SweepImageShowVC::onZoom()
{
    if (m_gridMode)
        m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

// ---- Sorting and matching -----------------------------------------------

void SweepImageShowVC::setGroupSort(int key)
{
    m_sort = key;
    // Keys 0 to 2 stand at menu items 1 to 3, so key 2 picks item 3. The key is not checked here
    // and must be in that range.
    QAction *on = m_sortMenu->actions().at(1 + key);
    SweepBrowserStyle::checkMenu(m_sortMenu, {1, 2, 3}, on);
    m_sortButton->setText(on->text());
    searchImages();
}

void SweepImageShowVC::setGroupDesc(bool desc)
{
    m_desc = desc;
    SweepBrowserStyle::checkMenu(m_sortMenu, {5, 6}, m_sortMenu->actions().at(desc ? 6 : 5));
    searchImages();
}

void SweepImageShowVC::setFileSort(int key)
{
    // Unlike the group order, the photo order belongs to the scanner. The key has to be stored
    // before changSort() runs, and changSort() before searchImages(), which takes the photos in
    // the order it finds them in each group.
    m_scanner->setSort(key);
    QAction *on = m_fileSortMenu->actions().at(1 + key);
    SweepBrowserStyle::checkMenu(m_fileSortMenu, {1, 2, 3}, on);
    m_fileSortButton->setText(on->text());
    m_scanner->changSort();
    searchImages();
}

void SweepImageShowVC::setFileDesc(bool desc)
{
    // The same order of calls as in setFileSort(): store, re-sort, then refresh.
    m_scanner->setDesc(desc);
    SweepBrowserStyle::checkMenu(m_fileSortMenu, {5, 6}, m_fileSortMenu->actions().at(desc ? 6 : 5));
    m_scanner->changSort();
    searchImages();
}

void SweepImageShowVC::setMatching(int item, double factor)
{
    m_levelFactor = factor;
    // The match menu's choices begin at index 0, so the item is used as it is, without the 1 + of
    // the sort menus.
    QAction *on = m_matchMenu->actions().at(item);
    m_matchButton->setText(on->text());
    SweepBrowserStyle::checkMenu(m_matchMenu, {0, 1, 2}, on);
    searchImages();
}

void SweepImageShowVC::onSortCount()
{
    setGroupSort(0);
}

void SweepImageShowVC::onSortSize()
{
    setGroupSort(1);
}

void SweepImageShowVC::onSortDate()
{
    setGroupSort(2);
}

void SweepImageShowVC::onAscending()
{
    setGroupDesc(false);
}

void SweepImageShowVC::onDscending()
{
    setGroupDesc(true);
}

void SweepImageShowVC::onFileSortName()
{
    setFileSort(0);
}

void SweepImageShowVC::onFileSortSize()
{
    setFileSort(1);
}

void SweepImageShowVC::onFileSortDate()
{
    setFileSort(2);
}

void SweepImageShowVC::onFIleAscending()
{
    setFileDesc(false);
}

void SweepImageShowVC::onFIleDescending()
{
    setFileDesc(true);
}

void SweepImageShowVC::onHigh()
{
    setMatching(0, 0.2);
}

void SweepImageShowVC::onMiddle()
{
    setMatching(1, 0.5);
}

void SweepImageShowVC::onLow()
{
    setMatching(2, 1.0);
}

// ---- Remove mode --------------------------------------------------------

void SweepImageShowVC::readRemoveMode()
{
    const bool immediate = UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey);
    // Menu and button are both set from the stored setting, so the two cannot disagree.
    QAction *on = m_removeMenu->actions().at(immediate ? 2 : 1);
    SweepBrowserStyle::checkMenu(m_removeMenu, {1, 2}, on);
    m_removeButton->setText(on->text());
}

void SweepImageShowVC::onRemoveTrash()
{
    // The setting is written first and the menu then redrawn from what is stored, so this handler
    // needs no check-mark code of its own.
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, false);
    UserDefaults::standard().synchronize();
    readRemoveMode();
}

void SweepImageShowVC::onRemoveImmeddiate()
{
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, true);
    UserDefaults::standard().synchronize();
    readRemoveMode();
}

// ---- Photo actions ------------------------------------------------------

CustomerImagePtr SweepImageShowVC::actedPhoto() const
{
    // The two modes count differently: a grid index points into the flat list of all groups, while
    // a table row counts within the selected group. Either way the result may be null.
    if (m_gridMode)
        return m_showImage.value(m_grid->lastSelectedIndex());
    const ImageArrayPtr group = selectedGroup();
    return showImageForArray(group, m_photoTable->currentRow());
}

void SweepImageShowVC::closeWindow()
{
    // Only the pointer is dropped and nothing is deleted. The other uses of m_infoWC test it
    // first, so photo changes after this no longer reach the window.
    m_infoWC = nullptr;
}

void SweepImageShowVC::selctImageForInfo(const CustomerImagePtr &photo)
{
    // A null photo leaves both the info window and the host's status text as they were.
    if (!photo)
        return;
    if (m_infoWC)
        m_infoWC->updateImage(photo);
    if (m_delegate)
        m_delegate->setSelectString(statusText(photo), photo);
}

void SweepImageShowVC::onContinue()
{
    m_sheetCover->hide();
}

void SweepImageShowVC::onHome()
{
    m_sheetCover->hide();
    onBack();
}

void SweepImageShowVC::onBack()
{
    if (m_infoWC)
        m_infoWC->close();
    onCancel();
    // The signal comes last: its receiver may take the browser away, so nothing may follow it
    // here. By then the info window is closed and the scan has been told to stop.
    emit backRequested();
}

void SweepImageShowVC::onCancel()
{
    if (m_scanner)
        m_scanner->stopScan();
}

// ---- In-browser clean ---------------------------------------------------

void SweepImageShowVC::setCleanExecutor(Executor executor)
{
    // No browser is passed along, so the executor is not tied to this one.
    SweepBrowserClean::setCleanExecutor(std::move(executor));
}

void SweepImageShowVC::onClean()
{
    // This method and those after it hand the browser itself to SweepBrowserClean, which holds the
    // steps of a clean; changes to those steps belong there.
    SweepBrowserClean::onClean(*this);
}

void SweepImageShowVC::finishClean(const CleanOutcome &outcome)
{
    SweepBrowserClean::finishClean(*this, outcome);
}

void SweepImageShowVC::setInputEnabled(bool enabled)
{
    SweepBrowserClean::setInputEnabled(*this, enabled);
}

void SweepImageShowVC::showCleanReport(const CleanOutcome &outcome)
{
    SweepBrowserClean::showCleanReport(*this, outcome);
}

void SweepImageShowVC::placeSheet()
{
    // Also called from resizeEvent(), so it has to work at any window size and when repeated.
    SweepBrowserClean::placeSheet(*this);
}
