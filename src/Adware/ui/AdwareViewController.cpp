/*
 * Runs the adware tool as three stacked pages (start, results, removal) over one shared engine
 * that holds the findings. A scan or a removal starts on the main thread, works on the global
 * queue and comes back to the main thread through a guarded pointer, so the screen may be gone by
 * then. The start page ends a scan with a summary, from which the panel opens the results page. A
 * removal has two ends, the cleaning screen's and the worker's, and the report is finished once
 * both have come. m_stop decides how the summary describes the scan, and m_uiMode tells the
 * one-click scan's notification what it interrupts.
 */
#include "Adware/ui/AdwareViewController.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "Adware/AdwareScanner.h"
#include "Adware/ui/AdwareReportSource.h"
#include "Adware/ui/AdwareShowVC.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return SecurityStyle::localized(key);
}

AdwareScanner &engine()
{
    return *AdwareScanner::shareInstance();
}

// The one number every call-back of this screen names.
constexpr qint64 kIndex = 1;

} // namespace

AdwareViewController::AdwareViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

// The notification handlers capture this, so they are removed before the members they use go away.
// The results controller may never have been made; deleting the null pointer then does nothing.
AdwareViewController::~AdwareViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    delete m_detailVC;
}

// Defined here and not in the header because QPointer casts from QObject, which needs the complete
// AdwareShowVC; the header has just a forward declaration. The same holds for cleanReportVC().
AdwareShowVC *AdwareViewController::detailVC() const
{
    return m_detailVC;
}

CleanReportVC *AdwareViewController::cleanReportVC() const
{
    return m_cleanReportVC;
}

// Without a delegate nothing counts as running, so scans and removals are not held back.
bool AdwareViewController::isDoingMemory() const
{
    return delegate() && delegate()->isDoingMemory();
}

QWidget *AdwareViewController::loadView()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("AdwareViewController"));
    ToolScreenStyle::fillBackground(m_page, QColor(30, 30, 34));
    m_pages = new QStackedLayout(m_page);
    // Without home-folder access the list stays empty and Scan asks for a folder.
    if (SettingModel::shareSettingModel().selectFile())
        m_files.append(FileManagerAddation::homePath() + QStringLiteral("/Downloads"));
    // The pages come before the observers and before updateFile(): the handlers use the panel and
    // the buttons, several of them without a null check. m_files is filled first because the start
    // page hands its address to the panel.
    buildStartPage();
    buildDetailPage();
    buildCleanPage();
    showPage(m_parentView);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, AdwareScanner::progressNotification(), [this](const Notification &note) { pathScanFinish(note.object.toString()); });
    updateFile(!m_files.isEmpty());
    // enterDetailView() calls view() itself, so it waits for the event loop, when this function
    // has returned the page.
    if (hasAlreadySanned())
        QTimer::singleShot(0, this, [this] { enterDetailView(); });
    center.addObserver(this, QStringLiteral("One_scan_finish"), [this](const Notification &) { enterDetailView(); });
    center.addObserver(this, QStringLiteral("CleanDataFromOneScan"), [this](const Notification &) { updateDataFormOneScan(); });
    return m_page;
}

void AdwareViewController::buildStartPage()
{
    m_parentView = new QWidget(m_page);
    // The dark page of the other folder tools, not a white field around the panel.
    ToolScreenStyle::fillBackground(m_parentView, QColor(44, 44, 50));
    auto *layout = new QVBoxLayout(m_parentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_selectFileVC = new SelectFilleViewController(m_parentView);
    m_selectFileVC->setSupportFile(false);
    m_selectFileVC->setTitleStr(localized("Adware Cleanup"));
    m_selectFileVC->setDetailStr(localized("Root out Malicious software."));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("malware-icon")));
    m_selectFileVC->setAdware(true);
    m_selectFileVC->setScanTexts(localized("Analyzing you files..."), localized("Scan Completed"),
        localized("Review detailed scan to see the particular items Moravel offers to remove"));
    m_selectFileVC->setNoSupportDrag(true);
    m_selectFileVC->setDelegate(this);
    // The panel gets the address of m_files and not a copy. onScan() reads the same list to decide
    // whether there is anything to scan.
    m_selectFileVC->setDatas(&m_files);
    layout->addWidget(m_selectFileVC, 1);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = SecurityStyle::bar(m_parentView, &buttons);
    m_newRestartButton = SecurityStyle::secondaryButton(bottom, "RESTART");
    connect(m_newRestartButton, &QAbstractButton::clicked, this, &AdwareViewController::onNewRestart);
    buttons->addWidget(m_newRestartButton);
    buttons->addStretch(1);
    m_scanButton = SecurityStyle::primaryButton(bottom, "Scan");
    connect(m_scanButton, &QAbstractButton::clicked, this, &AdwareViewController::onScan);
    buttons->addWidget(m_scanButton);
    // The bar and Stop share one parent, so showing or hiding that parent switches both when a
    // scan starts and ends.
    m_scanProgressParentView = new QWidget(bottom);
    auto *progressLayout = new QHBoxLayout(m_scanProgressParentView);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_scanProgressView = new ProgereeParentView(m_scanProgressParentView);
    m_scanProgressView->setFixedSize(340, 6);
    progressLayout->addWidget(m_scanProgressView);
    m_stopButton = SecurityStyle::secondaryButton(m_scanProgressParentView, "Stop");
    connect(m_stopButton, &QAbstractButton::clicked, this, &AdwareViewController::onStop);
    progressLayout->addWidget(m_stopButton);
    buttons->addWidget(m_scanProgressParentView);
    m_removeButton = SecurityStyle::primaryButton(bottom, "Remove");
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { onClean(true); });
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    layout->addWidget(bottom);

    // Before the first scan Scan is the one button in the bar. Scan, Remove, RESTART and the
    // progress group share this row, and the handlers swap them by visibility.
    m_scanProgressParentView->hide();
    m_removeButton->hide();
    m_newRestartButton->hide();
    m_pages->addWidget(m_parentView);
}

void AdwareViewController::buildDetailPage()
{
    m_detailParentView = new QWidget(m_page);
    auto *layout = new QVBoxLayout(m_detailParentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout *top = nullptr;
    QWidget *topView = SecurityStyle::bar(m_detailParentView, &top, 48);
    m_backButton = ToolScreenStyle::makeImageButton(topView, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    m_backButton->setFixedSize(30, 30);
    connect(m_backButton, &QAbstractButton::clicked, this, &AdwareViewController::onBack);
    top->addWidget(m_backButton);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_detailTopTitle = ToolScreenStyle::makeLabel(topView);
    ToolScreenStyle::label(m_detailTopTitle, localized("ADWARE CLEANUP"), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), ToolScreenStyle::titleColor());
    m_detailTopDes = ToolScreenStyle::makeLabel(topView);
    titles->addWidget(m_detailTopTitle);
    titles->addWidget(m_detailTopDes);
    top->addLayout(titles, 1);
    layout->addWidget(topView);

    // Stays empty until makeDetailVC() puts the results view into it.
    m_detailHost = new QWidget(m_detailParentView);
    new QVBoxLayout(m_detailHost);
    m_detailHost->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detailHost, 1);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = SecurityStyle::bar(m_detailParentView, &buttons);
    m_restartButton = SecurityStyle::secondaryButton(bottom, "RESTART");
    connect(m_restartButton, &QAbstractButton::clicked, this, &AdwareViewController::onRestart);
    buttons->addWidget(m_restartButton);
    buttons->addStretch(1);
    m_removeButtonOnDetail = SecurityStyle::primaryButton(bottom, "Remove");
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &AdwareViewController::onCleanOnDetail);
    buttons->addWidget(m_removeButtonOnDetail);
    buttons->addStretch(1);
    buttons->addSpacing(120);
    layout->addWidget(bottom);
    m_pages->addWidget(m_detailParentView);
}

void AdwareViewController::buildCleanPage()
{
    m_cleanPage = new QWidget(m_page);
    auto *layout = new QVBoxLayout(m_cleanPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolPageParts::removalHeading(
        m_cleanPage, localized("Adware Cleanup"), localized("Unneeded Old Files Removal"), QStringLiteral("old-background")));
    // The cleaning screen goes in here and the report in the widget below, sharing the height 2 to
    // 3. When endClean() hides this one, the layout gives its share to the report.
    m_cleanParentView = new QWidget(m_cleanPage);
    new QVBoxLayout(m_cleanParentView);
    m_cleanParentView->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cleanParentView, 2);
    m_cleanListProgressParent = new QWidget(m_cleanPage);
    new QVBoxLayout(m_cleanListProgressParent);
    m_cleanListProgressParent->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cleanListProgressParent, 3);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = SecurityStyle::bar(m_cleanPage, &buttons);
    m_cleanRestartButton = SecurityStyle::secondaryButton(bottom, "RESTART");
    connect(m_cleanRestartButton, &QAbstractButton::clicked, this, &AdwareViewController::onNewRestart);
    buttons->addWidget(m_cleanRestartButton);
    buttons->addStretch(1);
    m_cleanProgressView = new ProgereeParentView(bottom);
    m_cleanProgressView->setFixedSize(340, 6);
    buttons->addWidget(m_cleanProgressView);
    m_cleanStopButton = SecurityStyle::secondaryButton(bottom, "Stop");
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &AdwareViewController::onCleanStop);
    buttons->addWidget(m_cleanStopButton);
    buttons->addStretch(1);
    layout->addWidget(bottom);
    m_pages->addWidget(m_cleanPage);
}

void AdwareViewController::showPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
}

// Null until loadView() has made the stack, so callers can compare the result with a page before
// the view exists.
QWidget *AdwareViewController::currentPage() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

// Contract

void AdwareViewController::start()
{
    view();
    // A second start() without an exit() between keeps the running timer, so the delegate still
    // gets one tick per 100 ms.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (delegate())
                delegate()->updateanimiAlpha();
        });
        m_timer->start(100);
    }
    if (currentPage() == m_parentView)
        m_selectFileVC->startAnimi();
}

// Also works when the view was never loaded or start() never ran. The timer pointer is cleared so
// that the next start() makes a new one.
void AdwareViewController::exit()
{
    if (m_selectFileVC)
        m_selectFileVC->stopAnimi();
    delete m_timer;
    m_timer = nullptr;
}

bool AdwareViewController::hasScanData()
{
    return m_uiMode != StartView || !m_selectFileVC || m_selectFileVC->hasScan();
}

// Dropped paths are ignored during work, before the view exists, and while the results or the
// removal page is in front.
void AdwareViewController::addFiles(const QStringList &paths)
{
    if (isDoing() || !m_selectFileVC)
        return;
    if (currentPage() == m_parentView)
        m_selectFileVC->addFileFromDrag(paths);
}

void AdwareViewController::updateFile(bool hasEntries)
{
    // In buildStartPage() the panel gets its delegate and its list before the Scan button is made,
    // so a call from the panel in that stretch finds no button. loadView() calls this again once
    // the pages are complete.
    if (!m_scanButton)
        return;
    m_scanButton->setEnabled(hasEntries);
    OpacityEffect::setOpacity(m_scanButton, hasEntries ? 1.0 : 0.5);
}

// Scan

void AdwareViewController::onScan()
{
    view();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (isDoing())
        return;
    m_stop = false;
    ConsoleLog::log(QStringLiteral("onScan"));
    SoundPlayer::player().playClikSelectSound();
    setIsDoing(true, Work::Scan);
    // With an empty list the press opens the chooser and ends there, even if a folder was picked;
    // scanning takes another press. The busy state covers the time the chooser call runs.
    if (m_files.isEmpty()) {
        m_selectFileVC->addFile();
        // A cancelled chooser leaves the screen free for the next try.
        setIsDoing(false);
        return;
    }
    if (delegate())
        delegate()->startRotateAnimi(kIndex);
    scanUI();
    // The bar does not measure the scan: it creeps towards 97% and stays short of the end until
    // scanFinish() sends it to 100%.
    m_scanProgressView->setSpeed(0.0025f);
    m_scanProgressView->setProgress(0.97f);
    m_scanProgressView->startAnimi();
    if (delegate())
        delegate()->addScanningModule();
    QPointer<AdwareViewController> guard(this);
    // Called here and not in the worker, so it comes before startScan() and before a Stop that is
    // pressed while the worker is still queued.
    engine().askScan();
    // The worker touches the shared engine and not this object. The guard is tested on the main
    // thread, where the controller lives, so closing the screen during a scan drops the result
    // step.
    Dispatch::async([guard] {
        ConsoleLog::log(QStringLiteral("startScan"));
        engine().startScan();
        Dispatch::mainAsync([guard] {
            if (guard)
                guard->scanFinish();
        });
    });
}

// Puts the start page into its scanning state. The one-click path in enterDetailView() uses it
// too, without a scan of its own, and hides the progress group again afterwards.
void AdwareViewController::scanUI()
{
    if (delegate())
        delegate()->setWindowZoomDisable();
    m_scanProgressParentView->show();
    m_selectFileVC->startScan();
    m_scanButton->hide();
    m_removeButton->hide();
    m_newRestartButton->hide();
}

void AdwareViewController::pathScanFinish(const QString &path)
{
    QLabel *label = m_selectFileVC ? m_selectFileVC->pathLabel() : nullptr;
    if (!label)
        return;
    // Paths can still arrive between Stop and the end of the scan; they blank the label so that
    // the screen does not seem to go on scanning.
    if (m_stop) {
        label->setText(QString());
        return;
    }
    label->show();
    label->setText(path);
}

// Ends nothing on screen by itself. startScan() returns once the engine has stopped, and
// scanFinish() then runs as for a full scan, with m_stop already set for the summary.
void AdwareViewController::onStop()
{
    m_stop = true;
    SoundPlayer::player().playClikSelectSound();
    engine().stopScan();
}

void AdwareViewController::scanFinish()
{
    m_scanProgressView->setSpeed(0.1f);
    m_scanProgressView->setProgress(1.0f);
    // Gives the bar time to run to its end before the summary replaces it: the part still missing,
    // in seconds, plus 0.3. A bar at 0.5 waits 800 ms, a full one 300 ms.
    const int delay = int((1.0 - m_scanProgressView->currentProgress() + 0.3) * 1000.0);
    QPointer<AdwareViewController> guard(this);
    Dispatch::after(delay, [guard] {
        if (!guard)
            return;
        const qint64 size = engine().size();
        if (guard->delegate())
            guard->delegate()->stopRotateAnimi(kIndex, size);
        guard->setIsDoing(false);
        guard->m_scanProgressParentView->hide();
        // A scan the user stopped sends no notification; its partial result shows in the summary
        // alone.
        if (!guard->m_stop) {
            CommonFunction::sendNotification(
                StringAddition::stringWithFormat(localized("%@ adware files can be cleaned"), {CommonFunction::getSizeString(size)}),
                localized("Adware"));
        }
        guard->showSummary();
        guard->m_newRestartButton->show();
        guard->m_removeButton->show();
        guard->allHasCheck(engine().selectCount() > 0);
        if (guard->delegate()) {
            // Balances the addScanningModule() call made in onScan().
            guard->delegate()->reduceScanningModule();
            guard->delegate()->setWindowZoomEnable();
        }
        NotificationCenter::defaultCenter().post(QStringLiteral("Scan_finish_forOne"), kIndex);
        guard->setIsDoing(false);
    });
}

// The texts are set on each call because m_stop may have changed since the last one, and before
// endScan() so that the panel has them when it shows the result. The size is read from the engine
// anew, so this also refreshes the summary after an ignore or a removal.
void AdwareViewController::showSummary()
{
    // What a stopped scan found shows, and never as a completed scan.
    m_selectFileVC->setScanTexts(localized("Analyzing you files..."), localized(m_stop ? "Scan Stopped" : "Scan Completed"),
        localized("Review detailed scan to see the particular items Moravel offers to remove"));
    m_selectFileVC->endScan(engine().size(), localized("  adware files"));
}

// Results

void AdwareViewController::makeDetailVC()
{
    // deleteLater() lets a call still running inside the old controller return before it dies. The
    // new one has no selection yet; both callers follow with selectRow(0), which changes nothing
    // if no group was found.
    if (m_detailVC)
        m_detailVC->deleteLater();
    m_detailVC = new AdwareShowVC(this);
    m_detailVC->setDelegate(this);
    m_detailHost->layout()->addWidget(m_detailVC->view());
}

void AdwareViewController::enterDetailViewForScan()
{
    m_newRestartButton->hide();
    m_uiMode = ResultsView;
    makeDetailVC();
    showPage(m_detailParentView);
    m_detailVC->selectRow(0);
    if (delegate())
        delegate()->setWindowZoomEnable();
    showSummary();
    setSelectSizeString();
}

void AdwareViewController::setSelectSizeString()
{
    // The line names the checked size while something is checked. With 0 bytes checked out of 5 MB
    // found it switches to the other wording and names the 5 MB.
    qint64 size = engine().selectSize();
    QString format = localized("%@   unneeded files can be removed safe");
    if (size < 1) {
        size = engine().size();
        format = localized("%@   adware files were found");
    }
    ToolScreenStyle::label(m_detailTopDes, StringAddition::stringWithFormat(format, {CommonFunction::getSizeString(size)}),
        LabelStyle::ShadowsTitle2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), QColor(239, 239, 239));
}

// Keeps the Remove buttons of the start and the results page in step, since both act on the same
// checks. The size line is rewritten too, because a changed check changes the selected size.
void AdwareViewController::allHasCheck(bool any)
{
    setSelectSizeString();
    m_removeButtonOnDetail->setEnabled(any);
    m_removeButton->setEnabled(any);
    // Nothing to remove: the buttons stay in place, dimmed.
    OpacityEffect::setOpacity(m_removeButtonOnDetail, any ? 1.0 : 0.5);
    OpacityEffect::setOpacity(m_removeButton, any ? 1.0 : 0.5);
}

// An ignored finding can change both the total on the start page and the size line over the
// results, so both are written again.
void AdwareViewController::updateWithIgnore()
{
    showSummary();
    setSelectSizeString();
}

// Leaves the findings and the results controller alone; just the page and the buttons change.
// RESTART is offered here in place of Remove.
void AdwareViewController::onBack()
{
    m_newRestartButton->show();
    m_uiMode = StartView;
    SoundPlayer::player().playLittleButtonSound();
    m_scanProgressParentView->hide();
    showPage(m_parentView);
    m_removeButton->hide();
}

void AdwareViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->backHome();
}

// Offers Scan again for the folders already listed. Unlike onNewRestart() it does not reset the
// panel, the results controller or the engine.
void AdwareViewController::onRestart()
{
    m_uiMode = StartView;
    SoundPlayer::player().playLittleButtonSound();
    m_removeButton->hide();
    m_scanButton->show();
    showPage(m_parentView);
    updateFile(!m_files.isEmpty());
}

void AdwareViewController::onNewRestart()
{
    // deleteLater() acts after this function, so the pointer is cleared at once: a reload asked
    // for in between must not reach the old results.
    if (m_detailVC) {
        m_detailVC->deleteLater();
        m_detailVC = nullptr;
    }
    m_newRestartButton->hide();
    m_removeButton->hide();
    m_scanButton->show();
    m_selectFileVC->onRestart();
    m_uiMode = StartView;
    showPage(m_parentView);
    if (delegate())
        delegate()->resetCell(kIndex);
    // The engine is reset before the notification goes out, so an observer that reads it finds the
    // new state.
    engine().createEmptyData();
    NotificationCenter::defaultCenter().post(QStringLiteral("ModuleRestart"), kIndex);
}

// Removal

void AdwareViewController::onCleanOnDetail()
{
    SoundPlayer::player().playLittleButtonSound();
    onClean(false);
    // Must follow onClean(), which sets the flag to false. handleDone() reads it to return to the
    // results page and not to the start page.
    m_cleanOnDetail = true;
}

// Both Remove buttons take this same path; withSender changes nothing here. The main thread
// prepares the engine, the report and the cleaning screen, then the worker deletes and
// storeRemoved() receives what it did.
void AdwareViewController::onClean(bool withSender)
{
    Q_UNUSED(withSender);
    view();
    m_uiMode = RemovalView;
    SoundPlayer::player().playClikSelectSound();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    // Nor while the page has yet to show the last clean's end.
    if (isDoing() || m_workerReturned)
        return;
    if (delegate())
        delegate()->setWindowZoomDisable();
    setIsDoing(true);
    // Cut short, the deletion may leave a folder partly removed: the next start names them.
    QStringList folders;
    // Gathered before the worker starts, while the folders still exist. lstat() does not follow
    // links, so a checked link to a folder is left out, as are plain files and paths that are
    // already gone.
    for (const AdwarePtr &group : engine().cleanData()) {
        for (const AdwarePtr &item : group->subObjects()) {
            struct stat seen;
            if (item->isCheck() && ::lstat(FileName::encode(item->path()).constData(), &seen) == 0 && S_ISDIR(seen.st_mode))
                folders << item->path();
        }
    }
    UnfinishedWork::deleting(ToolCatalog::screenTitleKey(int(index())), folders);
    UserDefaults::standard().setValue(QStringLiteral("oldLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate())
        delegate()->startRotateAnimi(kIndex);
    m_cleanOnDetail = false;
    // Each removal gets its own number, which its worker carries back. Both end flags start false,
    // so nothing left from the previous removal can end this one early.
    ++m_cleanNumber;
    m_cleanFinishCalled = false;
    m_workerReturned = false;
    m_removed.clear();

    // Comes before adwareCleanData() is read for the cleaning screen and before the worker runs
    // clearData(), so both work after this preparation.
    engine().createCleanData();
    // The report is made on the first removal and reused, so its old lines are emptied below. The
    // cleaning screen, in contrast, is made new for each removal.
    if (!m_uninstallProgressVC) {
        m_uninstallProgressVC = new UninstallerReportViewController(m_cleanListProgressParent);
        m_uninstallProgressVC->setAdware(true);
        m_uninstallProgressVC->setSource(std::make_shared<AdwareReportSource>(&engine()));
        m_uninstallProgressVC->setDelegate(this);
        m_cleanListProgressParent->layout()->addWidget(m_uninstallProgressVC);
    }
    m_uninstallProgressVC->setDatas({});
    m_uninstallProgressVC->startClean();
    // As with the scan, the bar creeps to 97% and waits there; willCleanFinish() sends it to the
    // end.
    m_cleanProgressView->setSpeed(0.08f);
    m_cleanProgressView->setProgress(0.97f);
    m_cleanProgressView->startAnimi();
    m_cleanProgressView->show();
    m_cleanStopButton->show();
    m_cleanRestartButton->hide();

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    m_cleanReportVC->setDatas(engine().adwareCleanData());
    m_cleanReportVC->setDelegate(this);
    m_cleanParentView->layout()->addWidget(m_cleanReportVC);
    // endClean() hid this parent after the previous removal, so it has to be shown again.
    m_cleanParentView->show();
    showPage(m_cleanPage);

    const quint64 clean = m_cleanNumber;
    QPointer<AdwareViewController> guard(this);
    Dispatch::async([guard, clean] {
        // The findings are turned into plain values on the worker, so the main thread receives a
        // finished list with the stop state and the byte count of the same run.
        QVariantList removed;
        for (const AdwarePtr &finding : engine().clearData())
            removed.append(AdwareReportSource::removedToken(finding));
        // Read as the clean returns: a Stop pressed after it ended cut nothing short.
        const bool stopped = engine().cleanStopped();
        const qint64 saved = engine().cleanedBytes();
        Dispatch::mainAsync([guard, clean, removed, stopped, saved] {
            if (guard)
                guard->storeRemoved(clean, removed, stopped, saved);
        });
    });
}

// Asks the engine to stop and tells the cleaning screen, but does not end the page. The report
// still waits for the worker, which may be in the middle of a deletion.
void AdwareViewController::onCleanStop()
{
    SoundPlayer::player().playClikSelectSound();
    engine().stopClean();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void AdwareViewController::willCleanFinish()
{
    m_cleanProgressView->setSpeed(0.3f);
    m_cleanProgressView->setProgress(1.0f);
}

// The cleaning screen's half of the end. It may come before or after storeRemoved(); whichever is
// second ends the removal.
void AdwareViewController::cleanFinish()
{
    m_cleanFinishCalled = true;
    endCleanIfReady();
}

void AdwareViewController::storeRemoved(quint64 clean, const QVariantList &removed, bool stopped, qint64 saved)
{
    // A result from an earlier removal is dropped whole: if worker 3 reports when the count is at
    // 4, neither the list nor the flags may change.
    if (clean != m_cleanNumber)
        return;
    m_removed = removed;
    m_cleanStopped = stopped;
    // Set before workEnded() below, so that a cleanFinish() called from inside it already finds
    // the worker's half done.
    m_workerReturned = true;
    m_uninstallProgressVC->setDatas(removed);
    m_uninstallProgressVC->setSavedSize(saved);
    // The work ends as the engine returns, before the page shows the end.
    removalReturned();
    // Every line is finished: the list ends now.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    // Covers a cleaning screen that finished earlier. If workEnded() has just led to the end, the
    // flags are clear again and this call does nothing.
    endCleanIfReady();
}

void AdwareViewController::endCleanIfReady()
{
    // After a stop the cleaning screen ends before the worker does: the
    // report waits for both.
    if (!m_cleanFinishCalled || !m_workerReturned)
        return;
    // Cleared before endClean(), so one removal ends once. Clearing m_workerReturned also lets
    // onClean() accept the next removal.
    m_cleanFinishCalled = false;
    m_workerReturned = false;
    endClean();
}

void AdwareViewController::endClean()
{
    m_uninstallProgressVC->endClean(m_cleanStopped);
    if (m_cleanReportVC) {
        // Hidden at once, because deleteLater() removes it later. It is not deleted directly since
        // the call that led here may have come from this very screen.
        m_cleanReportVC->hide();
        m_cleanReportVC->deleteLater();
    }
    m_cleanParentView->hide();
    m_cleanProgressView->hide();
    m_cleanStopButton->hide();
    m_cleanRestartButton->show();
    SoundPlayer::player().playRemoveSound();
    if (delegate()) {
        // Read after the removal, so the delegate gets the size the engine holds now and not the
        // one from before.
        delegate()->stopRotateAnimi(kIndex, engine().size());
        delegate()->setWindowZoomEnable();
    }
    // A results page from before the removal still lists the old findings, so it is reloaded. The
    // mode stays RemovalView until the user leaves the report through handleDone().
    if (m_detailVC)
        m_detailVC->reloadData();
    showSummary();
}

void AdwareViewController::handleDone(bool animate)
{
    Q_UNUSED(animate);
    m_uiMode = ResultsView;
    SoundPlayer::player().playClikSelectSound();
    // The removal used up the checked findings, so Remove starts disabled and dimmed on both
    // pages.
    allHasCheck(false);
    makeDetailVC();
    m_detailVC->selectRow(0);
    // Returns to the page the removal was started from. On the start page Remove and RESTART are
    // shown again next to the summary.
    if (m_cleanOnDetail) {
        m_newRestartButton->hide();
        showPage(m_detailParentView);
    } else {
        m_removeButton->show();
        m_newRestartButton->show();
        showPage(m_parentView);
    }
}

// One-click scan

void AdwareViewController::enterDetailView()
{
    view();
    // The one-click scan's results, stopped as it was.
    m_stop = engine().isCancelled();
    // From the start page the panel is first put into its scanning state, which showSummary() then
    // ends. A removal page is closed as if the user had left its report. From the results page
    // neither is needed, and the lines below just change the page.
    if (m_uiMode == StartView) {
        scanUI();
        if (delegate())
            delegate()->stopRotateAnimi(kIndex, engine().size());
        setIsDoing(false);
        m_scanProgressParentView->hide();
    } else if (m_uiMode == RemovalView) {
        handleDone(false);
    }
    // Overrides the mode, page and buttons handleDone() has just set: whatever was open, the
    // one-click result appears on the start page with RESTART and without Remove.
    m_uiMode = StartView;
    showPage(m_parentView);
    m_removeButton->hide();
    m_newRestartButton->show();
    showSummary();
}

// After the one-click clean the engine holds other findings, so an open results page and the
// summary are both refreshed. The results page is skipped if it was never made or has been dropped
// by a restart.
void AdwareViewController::updateDataFormOneScan()
{
    if (m_detailVC)
        m_detailVC->reloadData();
    showSummary();
}
