/*
 * Runs the duplicates tool over three pages in one view: choosing folders and scanning, looking
 * through the results, and removing. Going back sets m_uiMode to 0, onDetail to 1 and onClean to
 * 2, while showPage and slidePage swap the widgets. Scan and removal run on a worker through the
 * shared engine and come back to the main thread by a guarded callback, after which the pages read
 * their totals from the engine. The removal summary waits for two events that may come in either
 * order: the engine's return and the end of the list on screen.
 */
#include "duplicates/ui/DuplicateViewController.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/MenuText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/UserBehavior.h"
#include "toolscreen/FolderScanBand.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageSlider.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

const QString kSaveKey = QStringLiteral("DuplicateSavePaths");
const QString kImmediateKey = QStringLiteral("REMOVE_IMMEDIATE2");
// Set from the confirmation sheet's suppress choice; onCleanOnDetail then removes without asking.
const QString kWarningKey = QStringLiteral("DuplicateWarningHidden");
constexpr int headHeight = 64;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

// One engine serves this page and the one-click scan alike, which is why enterDetailView can show
// totals of a scan not started here.
DuplicateFile &engine()
{
    return *DuplicateFile::shareDuplicateFile();
}

} // namespace

DuplicateViewController::DuplicateViewController(QObject *parent)
    : ToolBaseViewController(parent)
{
    setIndex(kIndex);
}

DuplicateViewController::~DuplicateViewController()
{
    // The handlers added in loadView hold a bare this, so they must go before the object does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- Loading --------------------------------------------------------------

QWidget *DuplicateViewController::loadView()
{
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_page->setObjectName(QStringLiteral("DuplicateViewController"));
    ToolScreenStyle::fillBackground(m_page, QColor(44, 44, 50));
    m_slider = new PageSlider(this, [this] { layoutPage(); });
    buildStartPage();
    buildResultsPage();
    buildCleanPage();
    // All three pages have to exist by now, since showPage goes through each of them.
    showPage(m_startPage);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, QStringLiteral("duplicatePathScanModuleFinsh"), [this](const Notification &note) { pathScanFinish(note.object.toString()); });
    center.addObserver(this, QStringLiteral("One_scan_finish"), [this](const Notification &) { enterDetailView(); });
    center.addObserver(this, QStringLiteral("CleanDataFromOneScan"), [this](const Notification &) { updateDataFormOneScan(); });

    // enterDetailView asks for view(), so it is put off until this function has returned the page.
    if (hasAlreadySanned())
        QTimer::singleShot(0, this, [this] { enterDetailView(); });
    return m_page;
}

void DuplicateViewController::buildStartPage()
{
    m_startPage = new QWidget(m_page);
    m_startPage->setObjectName(QStringLiteral("parentView"));
    m_selectFileVC = new SelectFilleViewController(m_startPage);
    m_selectFileVC->setSupportFile(false);
    m_selectFileVC->setTitleStr(localized("DUPLICATES"));
    m_selectFileVC->setDetailStr(localized("Find duplicate files quickly and accurately. Delete them to save a lot of disk space."));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("duplicates-icon")));
    m_selectFileVC->setDelegate(this);
    m_selectFileVC->setSaveKey(kSaveKey);

    const QStringList saved = UserDefaults::standard().stringArrayForKey(kSaveKey);
    // A saved list wins. The default folders come in only when nothing is saved and the setting
    // allows it; otherwise the list stays empty and onScan asks for a folder first.
    if (!saved.isEmpty()) {
        m_files = saved;
    } else if (SettingModel::shareSettingModel().selectFile()) {
        // Defaults for a first start; stored only once the user changes the list.
        const QString home = FileManagerAddation::homePath();
        for (const char *folder : {"Pictures", "Movies", "Music", "Downloads"})
            m_files << home + QLatin1Char('/') + QString::fromLatin1(folder);
    }
    // The panel gets a pointer to the list itself, the same one onScan reads, so m_files must live
    // as long as the panel uses it.
    m_selectFileVC->setDatas(&m_files);

    m_band = new FolderScanBand(m_selectFileVC->scanView());
    connect(m_band, &FolderScanBand::scanClicked, this, &DuplicateViewController::onScan);
    connect(m_band, &FolderScanBand::stopClicked, this, &DuplicateViewController::onStop);

    m_newRestartButton = ToolPageParts::titledButton(m_startPage, localized("RESTART"));
    m_newRestartButton->setObjectName(QStringLiteral("newRestartButton"));
    connect(m_newRestartButton, &QAbstractButton::clicked, this, &DuplicateViewController::onNewRestart);
    m_newRestartButton->hide();

    // Has to follow the making of m_band, without which updateFile returns at once.
    updateFile(!m_files.isEmpty());
}

void DuplicateViewController::buildResultsPage()
{
    m_resultsPage = new QWidget(m_page);
    m_resultsPage->setObjectName(QStringLiteral("secondView"));
    m_detailTopView = new QWidget(m_resultsPage);
    m_dupBackButton = ToolPageParts::titledButton(m_detailTopView, localized("Back"));
    m_dupBackButton->setObjectName(QStringLiteral("dupBackButton"));
    connect(m_dupBackButton, &QAbstractButton::clicked, this, &DuplicateViewController::onBack);
    m_detailTopTitle = ToolPageParts::titleLabel(m_detailTopView, localized("DUPLICATES"), 18, ToolScreenStyle::titleColor());
    m_detailTopDes = ToolPageParts::titleLabel(m_detailTopView, QString(), 12, ToolScreenStyle::textColor());
    m_detailTopDes->setObjectName(QStringLiteral("detailTopDes"));
    m_detailTopDes->setWordWrap(true);
    m_detailTopDes->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_selectTypeButton = ToolPageParts::titledButton(m_detailTopView, localized("Select"));
    m_selectTypeButton->setObjectName(QStringLiteral("selectTypeButton"));
    m_selectMenu = new QMenu(m_page);
    const QList<QPair<qint64, const char *>> rules{
        {FileArray::None, "None"}, {FileArray::Smart, "Smart"}, {FileArray::Oldest, "Oldest"}, {FileArray::Newest, "Newest"}};
    for (const auto &[rule, title] : rules) {
        QAction *action = m_selectMenu->addAction(MenuText::label(localized(title)));
        // Each action keeps its own copy of the rule, because the binding refers into a local list
        // that is gone when the menu is used.
        connect(action, &QAction::triggered, this, [this, rule = rule] { onSelectBy(rule); });
    }
    connect(m_selectTypeButton, &QAbstractButton::clicked, this,
        [this] { m_selectMenu->popup(m_selectTypeButton->mapToGlobal(QPoint(0, m_selectTypeButton->height()))); });

    m_removeSettingButton = ToolScreenStyle::makeSecondaryButton(m_detailTopView);
    m_removeSettingButton->setObjectName(QStringLiteral("removeSettingButton"));
    m_removeTypeText = ToolScreenStyle::makeLabel(m_removeSettingButton);
    m_removeTypeText->setObjectName(QStringLiteral("removeTypeText"));
    m_removeTypeText->setAlignment(Qt::AlignCenter);
    // Inside a button a label would draw with the button's text role, the
    // desktop's dark ink; it draws with the window text its mode sets.
    m_removeTypeText->setForegroundRole(QPalette::WindowText);
    // The label lies over the button, so clicks have to pass through it or the menu would not
    // open.
    m_removeTypeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_removeSettingMenu = new QMenu(m_page);
    m_trashAction = m_removeSettingMenu->addAction(MenuText::label(localized("Move to Trash")));
    m_immediateAction = m_removeSettingMenu->addAction(MenuText::label(localized("Remove Immediately")));
    m_trashAction->setCheckable(true);
    m_immediateAction->setCheckable(true);
    connect(m_trashAction, &QAction::triggered, this, &DuplicateViewController::onRemoveTrash);
    connect(m_immediateAction, &QAction::triggered, this, &DuplicateViewController::onRemoveImmeddiate);
    connect(m_removeSettingButton, &QAbstractButton::clicked, this,
        [this] { m_removeSettingMenu->popup(m_removeSettingButton->mapToGlobal(QPoint(0, m_removeSettingButton->height()))); });
    // Needs the label, the button and both actions, so it comes after them. The layout it asks for
    // returns early, as the cleaning page is not built yet.
    applyRemoveMode(UserDefaults::standard().boolForKey(kImmediateKey));

    m_removeButtonOnDetail = ToolPageParts::titledButton(m_detailTopView, localized("REMOVE"), true);
    m_removeButtonOnDetail->setObjectName(QStringLiteral("removeButtonOnDetail"));
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &DuplicateViewController::onCleanOnDetail);

    // Only a container for now: onDetail makes the view inside it at the first opening.
    m_detailParentView = new QWidget(m_resultsPage);
    m_detailParentView->setObjectName(QStringLiteral("detailParentView"));
    m_resultsPage->hide();
}

void DuplicateViewController::buildCleanPage()
{
    m_cleanPage = new QWidget(m_page);
    m_cleanPage->setObjectName(QStringLiteral("cleanPage"));
    m_cleanTitle = ToolPageParts::titleLabel(m_cleanPage, localized("DUPLICATES"), 18, ToolScreenStyle::titleColor());
    m_cleanDetail = ToolPageParts::titleLabel(m_cleanPage, localized("Unneeded Duplicate Files Removal"), 12, ToolScreenStyle::textColor());
    m_cleanProgressView = new ProgereeParentView(m_cleanPage);
    // This region and the list parent below share one rectangle and slide against each other. The
    // first takes the report, the second the progress and summary view; onClean fills both.
    m_cleanParentView = new QWidget(m_cleanPage);
    m_cleanParentView->setObjectName(QStringLiteral("cleanParentView"));
    m_cleanProgressListParent = new QWidget(m_cleanPage);
    m_cleanProgressListParent->setObjectName(QStringLiteral("cleanProgressListParent"));
    m_cleanStopButton = ToolPageParts::titledButton(m_cleanPage, localized("STOP"));
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &DuplicateViewController::onCleanStop);
    m_showLogButton = ToolPageParts::titledButton(m_cleanPage, localized("Show Log"));
    connect(m_showLogButton, &QAbstractButton::clicked, this, &DuplicateViewController::onShowLog);
    m_hideLogButton = ToolPageParts::titledButton(m_cleanPage, localized("Hide Log"));
    connect(m_hideLogButton, &QAbstractButton::clicked, this, &DuplicateViewController::onHideLog);
    m_doneButton = ToolPageParts::titledButton(m_cleanPage, localized("Done"), true);
    connect(m_doneButton, &QAbstractButton::clicked, this, &DuplicateViewController::onDone);
    m_cleanRestartButton = ToolPageParts::titledButton(m_cleanPage, localized("RESTART"));
    connect(m_cleanRestartButton, &QAbstractButton::clicked, this, &DuplicateViewController::onNewRestart);
    m_cleanPage->hide();
}

// ---- Layout ---------------------------------------------------------------

void DuplicateViewController::showPage(QWidget *page)
{
    // Set before anything else, because a slide still under way checks it at its end to decide
    // whether its old page may be hidden.
    m_shownPage = page;
    for (QWidget *each : {m_startPage, m_resultsPage, m_cleanPage})
        each->setVisible(each == page);
    layoutPage();
}

// The wanted page starts one page width to the side and both pages move together: at a width of
// 800 from the right, it goes from 800 to 0 while the old one goes from 0 to -800. m_shownPage
// changes at the start of the slide, not at its end.
void DuplicateViewController::slidePage(QWidget *page, bool fromRight, bool animate)
{
    QWidget *from = nullptr;
    for (QWidget *each : {m_startPage, m_resultsPage, m_cleanPage}) {
        if (each != page && each->isVisible())
            from = each;
    }
    // Pages in a hidden window are not visible either, so there from stays null and the switch is
    // made at once.
    if (!animate || !from || page->isVisible()) {
        showPage(page);
        return;
    }
    m_shownPage = page;
    const int w = m_page->width();
    page->setGeometry(fromRight ? w : -w, 0, w, m_page->height());
    page->show();
    page->raise();
    m_slider->slide(from, fromRight ? -w : w, [this, from] {
        // Another page may have been asked for meanwhile.
        if (from != m_shownPage)
            from->hide();
    });
    m_slider->slide(page, 0);
}

bool DuplicateViewController::isAniming() const
{
    return m_slider && m_slider->isSliding();
}

void DuplicateViewController::layoutPage()
{
    // Parts call for a layout while the page is still being built.
    if (!m_page || !m_startPage || !m_resultsPage || !m_cleanPage)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    // Moving regions stay where the slide has them.
    const bool sliding = isAniming();
    for (QWidget *each : {m_startPage, m_resultsPage, m_cleanPage}) {
        if (sliding)
            each->resize(w, h);
        else
            each->setGeometry(0, 0, w, h);
    }

    // Start page: the panel centred, the band's controls inside it.
    const int panelWidth = qMin(760, w - 40);
    // The height of 10 is provisional. With the width set, frameRect() is read back and its height
    // is used to centre the panel.
    m_selectFileVC->setGeometry((w - panelWidth) / 2, 0, panelWidth, 10);
    QRect panel = m_selectFileVC->frameRect();
    // On a page 700 high a panel of 400 starts at 120. The 60 held back leaves room underneath for
    // the restart button, and a low window still keeps 10 at the top.
    panel.moveTop(qMax(10, (h - 60 - panel.height()) / 2));
    m_selectFileVC->setGeometry(panel);
    layoutStartBand();
    // Follows the panel's lower edge, but never goes lower than 46 above the page's foot.
    m_newRestartButton->move((w - m_newRestartButton->width()) / 2, qMin(h - 46, panel.bottom() + 12));

    // Results page.
    // The buttons and the title share the top row; the figure has the row
    // under them to the right edge, so a narrow window still shows it whole.
    m_detailTopView->setGeometry(0, 0, w, headHeight);
    constexpr int topRow = 38;
    // A button 28 high lands at 6 in the 38 pixel row; one taller than the row is held at 0.
    const auto rowY = [](const QWidget *control) { return qMax(0, (topRow - control->height()) / 2 + 1); };
    m_dupBackButton->move(12, rowY(m_dupBackButton));
    // Buttons are placed from the right edge inwards, each 8 pixels from the last, so a wider mode
    // button pushes Select left and the title takes what remains.
    int right = w - 12;
    m_removeButtonOnDetail->move(right - m_removeButtonOnDetail->width(), rowY(m_removeButtonOnDetail));
    right = m_removeButtonOnDetail->x() - 8;
    m_removeSettingButton->move(right - m_removeSettingButton->width(), rowY(m_removeSettingButton));
    // The pill's round ends are no room for the text.
    const int end = m_removeSettingButton->height() / 2;
    m_removeTypeText->setGeometry(m_removeSettingButton->rect().adjusted(end, 0, -end, 0));
    right = m_removeSettingButton->x() - 8;
    m_selectTypeButton->move(right - m_selectTypeButton->width(), rowY(m_selectTypeButton));
    const int textX = m_dupBackButton->x() + m_dupBackButton->width() + 14;
    m_detailTopTitle->setGeometry(textX, 4, qMax(0, m_selectTypeButton->x() - 10 - textX), topRow - 6);
    m_detailTopDes->setGeometry(textX, topRow, qMax(0, w - 12 - textX), headHeight - topRow - 2);
    setSelectSizeString();
    m_detailParentView->setGeometry(0, headHeight, w, qMax(0, h - headHeight));
    // The detail view exists only after its first opening, and the two views of the cleaning page
    // only after the first removal, hence the tests here and below.
    if (m_detailVC)
        m_detailVC->setGeometry(m_detailParentView->rect());

    // Cleaning page.
    m_cleanTitle->setGeometry(24, 8, w - 48, 28);
    m_cleanDetail->setGeometry(24, 36, w - 48, 22);
    m_cleanProgressView->setGeometry(24, headHeight, w - 48, 6);
    // On a page 600 high the body runs from 74 to 540, and the button row starts at 552.
    const QRect body(0, headHeight + 10, w, qMax(0, h - headHeight - 70));
    for (QWidget *region : {m_cleanParentView, m_cleanProgressListParent}) {
        if (sliding)
            region->resize(body.size());
        else
            region->setGeometry(body);
    }
    if (m_cleanReportVC)
        m_cleanReportVC->setGeometry(m_cleanParentView->rect());
    if (m_cleanProgressVC)
        m_cleanProgressVC->setGeometry(m_cleanProgressListParent->rect());
    const int buttonY = h - 48;
    m_cleanStopButton->move((w - m_cleanStopButton->width()) / 2, buttonY);
    // Log, Done and Restart are centred as one row; the 24 is its two gaps of 12. Hidden buttons
    // count as well, so the row does not shift when one is hidden.
    int x = (w - m_showLogButton->width() - m_doneButton->width() - m_cleanRestartButton->width() - 24) / 2;
    for (ImageButton *button : {m_showLogButton, m_doneButton, m_cleanRestartButton}) {
        button->move(x, buttonY + (36 - button->height()) / 2);
        x += button->width() + 12;
    }
    // At most one of the two log buttons is shown at a time, so they share a place.
    m_hideLogButton->move(m_showLogButton->pos());
}

void DuplicateViewController::layoutStartBand()
{
    m_band->layoutParts();
}

// ---- Pulse ----------------------------------------------------------------

void DuplicateViewController::start()
{
    // One pulse straight away, since the timer's first comes after 100 ms. The timer is made only
    // when there is none, so repeated calls do not stack up; exit deletes it and nulls the pointer
    // to let the next start make another.
    animi();
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &DuplicateViewController::animi);
        m_timer->start();
    }
    if (m_selectFileVC)
        m_selectFileVC->startAnimi();
    if (m_detailVC && m_uiMode == 1)
        m_detailVC->refreshPreView();
}

void DuplicateViewController::exit()
{
    if (m_selectFileVC)
        m_selectFileVC->stopAnimi();
    delete m_timer;
    m_timer = nullptr;
}

void DuplicateViewController::animi()
{
    if (!delegate() || !m_band)
        return;
    // The delegate keeps the alpha: it is updated first and then read, so the band shows the new
    // value.
    delegate()->updateanimiAlpha();
    m_band->setPulse(delegate()->animiAlpha());
}

// ---- Start page -------------------------------------------------------------

void DuplicateViewController::updateFile(bool hasEntries)
{
    // Also reached from buildStartPage. Past this test, a change of folders resets the page only
    // in mode 0, with no work running and a result on show.
    if (!m_band)
        return;
    // The list changed under a finished scan's result: its figure and
    // Detail spoke of folders no longer asked for, so the page starts over.
    if (m_uiMode == 0 && !isDoing() && m_selectFileVC && m_selectFileVC->hasScan())
        onNewRestart();
    m_band->setHasEntries(hasEntries);
    layoutPage();
}

// Also true in the other two modes and before the panel exists, not just when the panel holds a
// scan.
bool DuplicateViewController::hasScanData()
{
    return m_uiMode != 0 || !m_selectFileVC || m_selectFileVC->hasScan();
}

void DuplicateViewController::addFiles(const QStringList &paths)
{
    // The view is asked for first, as the members used below are made in loadView. A drop is then
    // ignored during work, away from the start page and over a finished scan.
    view();
    if (isDoing() || !m_startPage->isVisible() || m_selectFileVC->hasScan())
        return;
    m_selectFileVC->addFileFromDrag(paths);
}

void DuplicateViewController::startScanUI()
{
    // Two different scan views are meant here: the band's own, holding the scan control, is
    // hidden, while the panel's, in which the band was built, has to be visible for the progress
    // to show.
    m_band->scanView()->hide();
    m_newRestartButton->hide();
    m_band->progressParentView()->show();
    m_selectFileVC->scanView()->show();
}

// The refusals come before any state is set: a running memory task brings an alert, and an empty
// list brings the folder chooser. Past them the page counts as busy until finishScan.
void DuplicateViewController::onScan()
{
    count("duplicate_scan");
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    SoundPlayer::player().playClikSelectSound();
    if (m_files.isEmpty()) {
        m_selectFileVC->addFile();
        return;
    }
    setIsDoing(true, Work::Scan);
    if (delegate()) {
        delegate()->startRotateAnimi(kIndex);
        delegate()->setWindowZoomDisable();
    }
    m_selectFileVC->startScan();
    // Only the home folder itself in the list slows the bar; a folder inside it does not match.
    m_scanSpeed = m_files.contains(FileManagerAddation::homePath()) ? 0.0007f : 0.004f;
    startScanUI();
    m_band->progressView()->setSpeed(m_scanSpeed);
    // The bar moves at a set speed, not by work done. It aims at 0.97 so that it cannot look
    // finished before scanReturned sets 1.0.
    m_band->progressView()->setProgress(0.97f);
    m_band->progressView()->startAnimi();
    if (delegate())
        delegate()->addScanningModule();

    // The worker gets its own copy, since the panel may change m_files on the main thread.
    const QStringList folders = m_files;
    // Runs here and not on the worker, so it is sure to come before a click on Stop can call
    // stopList.
    engine().askScan();
    // The page may be gone when the scan returns. The worker touches only the engine and its copy
    // of the folders; the guard is tested on the main thread, where the page lives.
    QPointer<DuplicateViewController> guard(this);
    Dispatch::async([guard, folders] {
        engine().listDupFile_new(CommonFunction::removePathForDuplicate(folders));
        Dispatch::mainAsync([guard] {
            if (guard)
                guard->scanReturned();
        });
    });
}

void DuplicateViewController::scanReturned()
{
    m_band->progressView()->setSpeed(0.1f);
    m_band->progressView()->setProgress(1.0f);
    const float progress = m_band->progressView()->currentProgress();
    // Gives the bar time to fill before the page changes: from 0.97 the wait is about 330 ms, from
    // 0.4 about 900 ms.
    const int delay = int((1.0f - progress + 0.3f) * 1000);
    QTimer::singleShot(qMax(0, delay), this, &DuplicateViewController::finishScan);
}

void DuplicateViewController::finishScan()
{
    const qint64 total = engine().allFileSizeWithoutCheck();
    if (delegate())
        delegate()->stopRotateAnimi(kIndex, total);
    m_band->progressParentView()->hide();
    setIsDoing(false);
    // Switches the remove button off for now; onDetail sets it again from the engine's count of
    // checked files.
    allHasCheck(false);
    m_selectFileVC->endScan(total, localized("  duplicate files"));
    // A stopped scan compared only part of the files: say so beside the total.
    m_selectFileVC->setResultNote(engine().bFinish() ? localized("Scan Stopped") : QString());
    m_newRestartButton->show();
    // Undoes addScanningModule and setWindowZoomDisable from onScan, so every scan, stopped or
    // not, has to end here once.
    if (delegate()) {
        delegate()->reduceScanningModule();
        delegate()->setWindowZoomEnable();
    }
    // Despite its name, bFinish() reads true for a stopped scan, as the note above shows. Only a
    // scan that ran to its end sends the notification.
    if (!engine().bFinish()) {
        CommonFunction::sendNotification(
            ToolPageParts::sizeFormat("%@ duplicate files can be cleaned", total), QStringLiteral("Duplicate Files"));
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("Scan_finish_forOne"), QVariant::fromValue<qint64>(kToolId));
}

void DuplicateViewController::onStop()
{
    // The walk hears the Stop first: counting writes a file.
    engine().stopList();
    count("duplicate_scan_stop");
    SoundPlayer::player().playClikSelectSound();
}

void DuplicateViewController::onAddFile()
{
    m_selectFileVC->addFile();
}

void DuplicateViewController::onRemoveFile()
{
    m_selectFileVC->onAllClean();
}

void DuplicateViewController::pathScanFinish(const QString &path)
{
    // Paths that arrive when no work is running are dropped, so a late one cannot bring the label
    // back over the result.
    if (!m_selectFileVC || !isDoing())
        return;
    QLabel *label = m_selectFileVC->pathLabel();
    label->show();
    ToolScreenStyle::elide(label, path);
}

// Ends on the start page with the result shown, whatever the name says. An open page is closed
// first: from mode 2, handleDone sets 1 and onBackAnimi then sets 0, so the later test for mode 1
// does not fire again.
void DuplicateViewController::enterDetailView()
{
    view();
    if (m_uiMode == 0) {
        // Together with hiding the progress just below, this leaves the band as after a scan of
        // our own, with neither scan control nor progress showing.
        startScanUI();
        if (delegate())
            delegate()->stopRotateAnimi(kIndex, engine().allFileSizeWithoutCheck());
        m_band->progressParentView()->hide();
        setIsDoing(false);
        allHasCheck(false);
    }
    if (m_uiMode == 2) {
        handleDone(false);
        onBackAnimi(false);
    }
    if (m_uiMode == 1)
        onBackAnimi(false);
    showPage(m_startPage);
    m_newRestartButton->show();
    m_selectFileVC->endScan(engine().allFileSizeWithoutCheck(), localized("  duplicate files"));
    // The one-click scan's results, stopped as it was.
    m_selectFileVC->setResultNote(engine().bFinish() ? localized("Scan Stopped") : QString());
}

void DuplicateViewController::updateDataFormOneScan()
{
    // Refreshes figures in place and leaves the user on the page that is open.
    if (m_detailVC)
        m_detailVC->reload();
    if (m_selectFileVC)
        m_selectFileVC->endScan(engine().allFileSizeWithoutCheck(), localized("  duplicate files"));
}

// ---- Results page -----------------------------------------------------------

void DuplicateViewController::enterDetailViewForScan()
{
    onDetail();
}

void DuplicateViewController::onDetail()
{
    // A click during a slide is ignored, so two slides never compete for the same pages.
    if (isDoing() || isAniming())
        return;
    SoundPlayer::player().playLittleButtonSound();
    count("duplicate_detail");
    m_uiMode = 1;
    // Made at the first opening and kept, so later visits reuse it.
    if (!m_detailVC) {
        m_detailVC = new DuplicateDetailNewVC(m_detailParentView);
        m_detailVC->setDelegate(this);
    }
    m_detailVC->show();
    slidePage(m_resultsPage, true, true);
    m_detailVC->enter();
    // Checks live in the engine, so the button follows its count and not what was shown last.
    allHasCheck(engine().allFileCountWithCheck() > 0);
}

void DuplicateViewController::onBack()
{
    if (isAniming())
        return;
    SoundPlayer::player().playLittleButtonSound();
    onBackAnimi(true);
}

void DuplicateViewController::onBackAnimi(bool animate)
{
    m_uiMode = 0;
    // There may be no detail view yet, as mode 0 can be set again without the results having been
    // opened.
    if (m_detailVC)
        m_detailVC->back();
    slidePage(m_startPage, false, animate);
}

void DuplicateViewController::setSelectSizeString()
{
    if (!m_detailTopDes)
        return;
    const qint64 checked = engine().allFileSizeWithCheck();
    // One label with two meanings: the size to be removed once something is checked, otherwise the
    // size found. The test is on bytes, so a checked total of 0 shows the found size.
    const QString text = checked < 1 ? ToolPageParts::sizeFormat("%@   duplicate files were found", engine().allFileSizeWithoutCheck())
                                     : ToolPageParts::sizeFormat("%@   unneeded files can be removed safe", checked);
    m_detailTopDes->setText(text);
}

void DuplicateViewController::allHasCheck(bool hasCheck)
{
    if (m_removeButtonOnDetail) {
        m_removeButtonOnDetail->setEnabled(hasCheck);
        OpacityEffect::setOpacity(m_removeButtonOnDetail, hasCheck ? 1.0 : 0.5);
    }
    // The figure depends on the checks too, so a caller that changed them needs only this one
    // call.
    setSelectSizeString();
}

void DuplicateViewController::updateWithIgnore()
{
    // The engine's total is shown in two places, the results header and the start panel, and both
    // have to follow.
    setSelectSizeString();
    if (m_selectFileVC)
        m_selectFileVC->updateSize(engine().allFileSizeWithoutCheck(), localized("  duplicate files"));
}

void DuplicateViewController::onSelectBy(qint64 rule)
{
    switch (rule) {
    case FileArray::None:
        count("duplicate_none");
        break;
    case FileArray::Smart:
        count("duplicate_smart");
        break;
    case FileArray::Oldest:
        count("duplicate_oldest");
        break;
    // Newest is the one menu rule without a case of its own. The switch only counts the choice;
    // the detail view applies it.
    default:
        count("duplicate_newest");
        break;
    }
    if (m_detailVC)
        m_detailVC->selectListed(rule);
}

void DuplicateViewController::applyRemoveMode(bool immediately)
{
    // The actions are not in an exclusive group, and a click on a ticked one takes its tick away.
    // Setting both by hand restores exactly one tick. This method only shows the mode; storing it
    // is left to the callers.
    m_trashAction->setChecked(!immediately);
    m_immediateAction->setChecked(immediately);
    m_removeTypeText->setText(immediately ? localized("Remove Immediately") : localized("Move to Trash"));
    m_removeTypeText->setFont(face("Helvetica Neue", 12));
    QPalette palette = m_removeTypeText->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::titleColor());
    m_removeTypeText->setPalette(palette);
    // The text, a little air, and the pill's round ends on either side.
    const int needed = m_removeTypeText->fontMetrics().horizontalAdvance(m_removeTypeText->text()) + 12 + m_removeSettingButton->height();
    // A text 130 wide in a pill 28 high asks for 170; short texts keep the minimum of 120.
    ToolScreenStyle::setSecondaryWidth(m_removeSettingButton, qMax(120, needed));
    m_removeSettingButton->setToolTip(QString());
    if (m_page)
        layoutPage();
}

void DuplicateViewController::onRemoveTrash()
{
    // Stored before it is shown, and read back from the settings when the confirmation is put
    // together.
    UserDefaults::standard().setBool(kImmediateKey, false);
    applyRemoveMode(false);
}

void DuplicateViewController::onRemoveImmeddiate()
{
    UserDefaults::standard().setBool(kImmediateKey, true);
    applyRemoveMode(true);
}

void DuplicateViewController::onCleanOnDetail()
{
    if (isDoing())
        return;
    count("duplicate_clean");
    // With the warning switched off there is no question at all: removal starts from this click.
    if (UserDefaults::standard().boolForKey(kWarningKey)) {
        reallyClean();
        return;
    }
    // The sheet counts what will go: in a group checked in full one copy stays.
    AlertRequest request
        = ToolPageParts::removeConfirmation(engine().removableCountWithCheck(), UserDefaults::standard().boolForKey(kImmediateKey));
    QPointer<DuplicateViewController> guard(this);
    // The answer comes through a callback, by which time the page may be gone, hence the guard.
    // Button 0 is the one that goes ahead.
    AlertPanel::runSheet(m_page->window(), request, [guard](const AlertResult &result) {
        if (!guard)
            return;
        if (result.suppressed)
            UserDefaults::standard().setBool(kWarningKey, true);
        if (result.buttonIndex == 0)
            guard->reallyClean();
    });
}

void DuplicateViewController::reallyClean()
{
    SoundPlayer::player().playClikSelectSound();
    onClean();
    // Has to come after onClean, which sets the flag to false. handleDone reads it to return to
    // the results page and not to the start page.
    m_cleanOnDetail = true;
}

// ---- Cleaning page ------------------------------------------------------------

void DuplicateViewController::onClean()
{
    SoundPlayer::player().playClikSelectSound();
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    m_uiMode = 2;
    UserDefaults::standard().setValue(QStringLiteral("duplicateLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate()) {
        delegate()->setWindowZoomDisable();
        delegate()->startRotateAnimi(kIndex);
    }
    setIsDoing(true);
    // All marks of the previous run are cleared before the worker starts. m_listEnded and
    // m_resultCame are the two events the summary waits for, and m_counted keeps the total from
    // being added twice.
    m_cleanOnDetail = false;
    m_listEnded = false;
    m_resultCame = false;
    m_counted = false;
    m_summaryOpen = false;
    m_logShown = false;
    m_cleanResult.reset();

    // The report belongs to a single run and is made anew. deleteLater lets a call still inside
    // the old one finish first.
    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    // The data is made first, then handed to the report, and only after that does the worker begin
    // clear().
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().duplicateCleanData());
    m_cleanReportVC->setDelegate(this);

    // Unlike the report this view is kept between runs, so its signal is connected just once.
    if (!m_cleanProgressVC) {
        m_cleanProgressVC = new DuplicateCleanProgressViewController(m_cleanProgressListParent);
        connect(m_cleanProgressVC, &DuplicateCleanProgressViewController::backFromReomve, this, &DuplicateViewController::onDone);
    }
    m_cleanProgressVC->startClean();

    slidePage(m_cleanPage, true, true);
    // The run opens on the report region; the other stays hidden until onDone3 brings it in with
    // the summary.
    m_cleanParentView->show();
    m_cleanReportVC->show();
    m_cleanProgressListParent->hide();
    m_cleanStopButton->show();
    for (ImageButton *button : {m_showLogButton, m_hideLogButton, m_doneButton, m_cleanRestartButton})
        button->hide();
    m_cleanProgressView->show();
    m_cleanProgressView->setSpeed(0.03f);
    // As with the scan, the bar stops short of full until willCleanFinish sends it to 1.0.
    m_cleanProgressView->setProgress(0.97f);
    m_cleanProgressView->startAnimi();
    layoutPage();

    QPointer<DuplicateViewController> guard(this);
    Dispatch::async([guard] {
        const CleanResultPtr result = engine().clear();
        Dispatch::mainAsync([guard, result] {
            if (guard)
                guard->removalEnded(result);
        });
    });
}

void DuplicateViewController::removalEnded(const CleanResultPtr &result)
{
    m_cleanResult = result;
    // The engine's half of the pair closeCleanWhenReady waits for; cleanFinish sets the other.
    m_resultCame = true;
    // The work ends as the engine returns, before the page shows the end.
    removalReturned();
    // Every line is finished: the list need not step through the rest.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    closeCleanWhenReady();
}

void DuplicateViewController::willCleanFinish()
{
    // Only hurries the bar to its end. The page is not closed before cleanFinish and the engine's
    // return.
    m_cleanProgressView->setSpeed(0.3f);
    m_cleanProgressView->setProgress(1.0f);
}

void DuplicateViewController::cleanFinish()
{
    m_listEnded = true;
    closeCleanWhenReady();
}

// Of removalEnded and cleanFinish, the one that comes second gets through. m_summaryOpen then
// keeps further calls from opening the summary again.
void DuplicateViewController::closeCleanWhenReady()
{
    // The summary shows the removal's own total, also after a stop.
    if (!m_listEnded || !m_resultCame || m_summaryOpen)
        return;
    onDone3(false);
}

void DuplicateViewController::hideCleanList()
{
    m_logShown = false;
    m_cleanParentView->hide();
    if (m_cleanReportVC)
        m_cleanReportVC->hide();
}

// Puts the cleaning page into its summary state. It is reached at the end of a run, again from
// Hide Log, and with restart true from onNewRestart, which needs neither the slide nor the
// buttons.
void DuplicateViewController::onDone3(bool restart)
{
    m_summaryOpen = true;
    // The summary slides in from the left and pushes the list out.
    const bool listShown = m_cleanPage->isVisible() && m_cleanParentView->isVisible();
    m_logShown = false;
    if (listShown && !restart) {
        const int w = m_page->width();
        m_cleanProgressListParent->move(-w, m_cleanProgressListParent->y());
        m_slider->slide(m_cleanProgressListParent, 0);
        m_slider->slide(m_cleanParentView, w, [this] {
            // Show Log may be clicked while this slide runs. The list is then wanted again, so it
            // must not be hidden here.
            if (!m_logShown)
                hideCleanList();
        });
    } else {
        hideCleanList();
    }
    m_cleanStopButton->hide();
    m_hideLogButton->hide();
    m_cleanProgressView->hide();
    // Without a result the summary counts nothing as removed.
    const qint64 removed = m_cleanResult ? m_cleanResult->totleSize() : 0;
    m_cleanProgressVC->endClean(removed, m_cleanReportVC && m_cleanReportVC->stop());
    m_cleanProgressListParent->show();
    m_showLogButton->setVisible(!restart);
    m_doneButton->setVisible(!restart);
    m_cleanRestartButton->setVisible(!restart);

    // Hide Log runs this method again in the same run, so adding the total, ending the rotation
    // and playing the sound are held to one time. onClean opens the way for the next run.
    if (!m_counted) {
        m_counted = true;
        if (delegate()) {
            delegate()->addCleanTotle(removed);
            delegate()->stopRotateAnimi(kIndex, engine().allFileSizeWithoutCheck());
            delegate()->setWindowZoomEnable();
        }
        SoundPlayer::player().playRemoveSound();
    }
    // The removal changed the engine's lists, so the results and the start panel are brought up to
    // date before either is shown again.
    if (m_detailVC)
        m_detailVC->reload();
    m_selectFileVC->updateSize(engine().allFileSizeWithoutCheck(), localized("  duplicate files"));
    layoutPage();
}

void DuplicateViewController::onCleanStop()
{
    count("duplicate_clean_stop");
    SoundPlayer::player().playClikSelectSound();
    // Engine and report are told separately: one ends the worker's removal, the other the list on
    // screen. The summary still waits until both have reported back.
    engine().stopClear();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void DuplicateViewController::onShowLog()
{
    if (!m_cleanReportVC)
        return;
    // Set before the slides start, because the end handlers here and in onDone3 read it to see
    // which region is wanted.
    m_logShown = true;
    const int w = m_page->width();
    // The mirror of the slide in onDone3: the list waits one width to the right and comes in while
    // the summary leaves to the left.
    m_cleanParentView->move(w, m_cleanParentView->y());
    m_cleanParentView->show();
    m_cleanReportVC->show();
    m_showLogButton->hide();
    m_hideLogButton->show();
    m_slider->slide(m_cleanProgressListParent, -w, [this] {
        // If Hide Log came during the slide, onDone3 has cleared the mark and the summary stays
        // visible.
        if (m_logShown)
            m_cleanProgressListParent->hide();
    });
    m_slider->slide(m_cleanParentView, 0);
    layoutPage();
}

void DuplicateViewController::onHideLog()
{
    // The summary already exists, so this pass slides it back in and, through m_counted, adds
    // nothing to the totals.
    onDone3(false);
}

bool DuplicateViewController::summaryShown() const
{
    // False while anything slides, so a caller sees the summary only once it rests in place.
    return m_cleanPage && m_cleanPage->isVisible() && m_cleanProgressListParent->isVisible() && m_summaryOpen && !isAniming();
}

void DuplicateViewController::onDone()
{
    handleDone(true);
}

// After a removal started from the results it goes back there with the list reloaded, otherwise to
// the start page. enterDetailView passes false to switch without a slide.
void DuplicateViewController::handleDone(bool animate)
{
    m_uiMode = 1;
    SoundPlayer::player().playClikSelectSound();
    hideCleanList();
    if (m_cleanOnDetail) {
        if (m_detailVC)
            m_detailVC->reload();
        slidePage(m_resultsPage, true, animate);
    } else {
        showPage(m_startPage);
    }
    // A stopped removal may leave checked files behind, so the button follows the engine's count.
    allHasCheck(engine().allFileCountWithCheck() > 0);
}

void DuplicateViewController::onNewRestart()
{
    // Tells whether the log is open over a finished summary. If so, onDone3(true) first puts the
    // cleaning page in order without a slide, so the next run does not begin with the list still
    // showing.
    const bool listShown = m_cleanPage->isVisible() && m_cleanParentView->isVisible();
    if (listShown && m_summaryOpen)
        onDone3(true);
    if (m_detailVC)
        m_detailVC->resetUI();
    m_cleanProgressView->hide();
    showPage(m_startPage);
    m_newRestartButton->hide();
    m_selectFileVC->onRestart();
    m_selectFileVC->reloadData();
    // The opposite of startScanUI: the scan control comes back, ready for a new scan.
    m_band->scanView()->show();
    m_band->scanButton()->show();
    if (delegate())
        delegate()->resetCell(kIndex);
    engine().createEmptyData();
    NotificationCenter::defaultCenter().post(QStringLiteral("ModuleRestart"), QVariant::fromValue<qint64>(kToolId));
    // Has to follow createEmptyData, because the layout also sets the results figure again from
    // the engine's totals.
    layoutPage();
}

CleanReportVC *DuplicateViewController::cleanReportVC() const
{
    return m_cleanReportVC;
}

ImageButton *DuplicateViewController::scanButton() const
{
    // This accessor and those below give null until the start page has made the band.
    return m_band ? m_band->scanButton() : nullptr;
}

QWidget *DuplicateViewController::scanView() const
{
    return m_band ? m_band->scanView() : nullptr;
}

QWidget *DuplicateViewController::scanImageView() const
{
    return m_band ? m_band->scanImageView() : nullptr;
}

ProgereeParentView *DuplicateViewController::scanProgressView() const
{
    return m_band ? m_band->progressView() : nullptr;
}

ImageButton *DuplicateViewController::stopButton() const
{
    return m_band ? m_band->stopButton() : nullptr;
}
