/*
 * Runs the junk page through its round: choosing the home folder, scanning, showing the results,
 * opening the category list, removing, showing the report and starting again. The engine works on
 * a background thread, and its results come back to the main thread, where widgets are touched.
 * m_uiMode holds which screen is up, and m_isAniming makes many of the handlers ignore clicks
 * while views slide. A removal ends once both the report screen and the engine have finished, in
 * either order. The page has to be built before the progress view, which lives inside it.
 */
#include "ScanCode/ui/SystemClearViewController.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/JunkBottomBar.h"
#include "ScanCode/ui/JunkPageParts.h"
#include "ScanCode/ui/JunkTopStrip.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/HomeFolderGrant.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/UninstallHomeViewController.h"
#include "shell/UserBehavior.h"
#include "toolscreen/GuideViewController.h"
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

// One engine serves the main thread, the scan worker and the removal worker; the workers fetch the
// same shared object themselves.
KypCleanManager &engine()
{
    return *KypCleanManager::shareKypCLean();
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

// Room kept under the content for the main page's buttons. layoutPage takes it off the page height
// and centres the row in it.
constexpr int buttonRowHeight = 84;
constexpr int scanBarWidth = JunkPageParts::progressBarWidth;
constexpr int grantFadeDuration = 2000;

} // namespace

SystemClearViewController::SystemClearViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

// The observer callbacks capture this directly, so they have to be gone before the object is.
SystemClearViewController::~SystemClearViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// This is the distance of the page slides: a view that is off to one side sits at plus or minus
// this x. It is 0 until the page has been made.
int SystemClearViewController::pageWidth() const
{
    return m_page ? m_page->width() : 0;
}

// Without an app to ask, no memory work is assumed, so scans and removals are not held back.
bool SystemClearViewController::isDoingMemory() const
{
    return app() && app()->isDoingMemory();
}

// Loading

QWidget *SystemClearViewController::loadView()
{
    m_uiMode = MainPage;
    buildPage();
    buildBottomBar();
    buildTopStrip();

    // Has to come after buildPage, which makes the parent it is put in.
    m_scanProgressVC = new ScanProgressViewController(m_scanProgressListParent);
    m_scanProgressVC->setDelegate(this);
    m_scanProgressListParent->hide();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Once the home folder has been chosen, the list shows at once. Otherwise the grant panel
    // takes its place, and the page also listens for a grant made elsewhere.
    if (SettingModel::shareSettingModel().selectFile()) {
        m_scanProgressListParent->show();
        m_fileSelectView->hide();
    } else {
        m_fileSelectView->show();
        m_homeFolderVC = new UninstallHomeViewController(m_fileSelectView);
        m_homeFolderVC->setDelegate(this);
        center.addObserver(this, QStringLiteral("fileSelectNotfication"), [this](const Notification &note) {
            // The notification carries its sender. This page fades its own list in after a grant,
            // so its own post is skipped; fileSelect would switch the views at once and spoil the
            // fade.
            if (note.object.value<QObject *>() != this)
                fileSelect();
        });
    }
    buildGuide();
    layoutPage();

    // A one-click scan fills the same engine without this page's worker, so its results are taken
    // over through these two notifications.
    center.addObserver(this, QStringLiteral("One_scan_finish"), [this](const Notification &) { enterDetailView(); });
    center.addObserver(this, QStringLiteral("CleanDataFromOneScan"), [this](const Notification &) { updateDataFormOneScan(); });
    return m_page;
}

void SystemClearViewController::viewDidLoad()
{
    // Not from loadView: showing the results asks for the view again.
    if (hasAlreadySanned())
        enterDetailView();
}

void SystemClearViewController::buildGuide()
{
    // With no guide wanted, m_guideVC stays null and the other guide methods return early or do
    // nothing.
    if (!GuideViewController::wanted())
        return;
    m_guideVC = new GuideViewController(m_page);
    m_guideVC->setDelegate(this);
    m_guideButton = m_guideVC->addCoverButton();
    connect(m_guideButton, &QAbstractButton::clicked, this, &SystemClearViewController::onGuideButton);
    pointGuide();
}

void SystemClearViewController::pointGuide()
{
    // The volume step points at what the scan looks through, or at the
    // grant panel's button while the home folder is still to be chosen.
    if (!m_guideVC)
        return;
    // isHidden looks at the view's own flag, so it answers correctly while the page is still being
    // built and not yet on screen; isVisible would be false then.
    const bool granting = m_homeFolderVC && !m_fileSelectView->isHidden();
    m_guideVC->setTargets(granting ? m_homeFolderVC->proceedButton() : m_scanProgressVC->moduleChoice(), m_scanButton);
}

// The fading way out, against exitGuideNoAnimi, which takes the guide away at once.
void SystemClearViewController::exitGuide()
{
    if (!m_guideVC)
        return;
    m_guideVC->fadeAway(this);
}

void SystemClearViewController::exitGuideNoAnimi()
{
    if (m_guideButton)
        m_guideButton->hide();
    // Deleting null does nothing, so this may be called when there is no guide.
    delete m_guideVC.data();
}

// Builds two levels of side-by-side views. On the page, m_noCleanView and m_cleanView trade places
// for a removal; inside m_noCleanView, m_reportParentView and the category list trade places for
// the details. A view put in the wrong parent would slide away with the wrong screen.
void SystemClearViewController::buildPage()
{
    // The three LayoutViews share one callback, so whichever of them calls it, the whole page is
    // laid out again.
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_noCleanView = new LayoutView(m_page, [this] { layoutPage(); });
    m_reportParentView = new LayoutView(m_noCleanView, [this] { layoutPage(); });
    m_scanProgressListParent = new QWidget(m_reportParentView);
    m_fileSelectView = new QWidget(m_reportParentView);
    m_detailParentView = new QWidget(m_noCleanView);
    m_detailParentView->hide();
    m_cleanView = new QWidget(m_page);
    m_cleanView->hide();

    // The main page's buttons sit under its content and leave with it.
    m_scanButtonView = JunkPageParts::makeButtonGroup(
        m_reportParentView, &m_scanButton, &m_scanButtonText, &m_animiImage, localized("SCAN"), QStringLiteral("s-icon-click"));
    connect(m_scanButton, &QAbstractButton::clicked, this, &SystemClearViewController::onScan);

    m_progressParentView = new QWidget(m_reportParentView);
    ToolScreenStyle::fillBackground(m_progressParentView, QColor(38, 38, 44));
    m_progressView = new ProgereeParentView(m_progressParentView);
    m_progressParentView->hide();
    m_stopButton = JunkPageParts::makeTitledButton(m_reportParentView, localized("STOP"));
    connect(m_stopButton, &QAbstractButton::clicked, this, &SystemClearViewController::onStop);
    m_stopButton->hide();

    m_cleanButtonView = JunkPageParts::makeButtonGroup(m_reportParentView, &m_cleanButton, &m_cleanButtonText, &m_clearButtonImage,
        localized("REMOVE"), QStringLiteral("bottom-button-trash"));
    // True tells onClear that the main page is in front, so there is no category list to put away
    // behind the cleaning screen.
    connect(m_cleanButton, &QAbstractButton::clicked, this, [this] { onClear(true); });
    m_cleanButtonView->hide();

    m_restartButton = JunkPageParts::makeRestartButton(m_reportParentView, localized("RESTART"));
    connect(m_restartButton, &QAbstractButton::clicked, this, &SystemClearViewController::onRestart);
    m_restartButton->hide();

    m_detailButtonView = new QWidget(m_reportParentView);
    m_detailButton = JunkPageParts::makeDetailButton(m_detailButtonView, localized("Detailed Results"));
    connect(m_detailButton, &QAbstractButton::clicked, this, &SystemClearViewController::onDetail);
    m_detailButton->hide();

    m_showLogView = new QWidget(m_reportParentView);
    m_showLogButton = JunkPageParts::makeTitledButton(m_showLogView, localized("SHOW LOG"));
    connect(m_showLogButton, &QAbstractButton::clicked, this, &SystemClearViewController::onShowLog);
    m_showLogView->hide();
}

// The bar makes its own widgets. This keeps pointers to them, because the scan, list and removal
// steps show and hide them one by one, and connects its three buttons.
void SystemClearViewController::buildBottomBar()
{
    auto *bar = new JunkBottomBar;
    m_firstBottomView = bar->firstView;
    m_cleanProgressView = bar->cleanProgressView;
    m_cleanProView = bar->cleanProView;
    m_cleanStopButton = bar->cleanStopButton;
    m_detailBottomView = bar->detailView;
    m_cleanDetailButtonView = bar->cleanDetailButtonView;
    m_cleanDetailButton = bar->cleanDetailButton;
    m_cleanButtonText2 = bar->cleanButtonText;
    m_detailClearButtonImage = bar->detailClearButtonImage;
    m_cleanBottom = bar->cleanBottom;
    m_continueButton = bar->continueButton;
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &SystemClearViewController::onCleanStop);
    connect(m_cleanDetailButton, &QAbstractButton::clicked, this, &SystemClearViewController::onCleanOnDetail);
    connect(m_continueButton, &QAbstractButton::clicked, this, &SystemClearViewController::onDone);
    m_bottomBar = bar;
    m_bottomView = adoptView(JunkPageParts::makeArea(bar));
}

// The strip belongs to the category list: it starts hidden, appears when the list has slid in and
// goes when the list leaves.
void SystemClearViewController::buildTopStrip()
{
    auto *strip = new JunkTopStrip;
    m_topView = strip;
    m_backButton = strip->backButton;
    connect(m_backButton, &QAbstractButton::clicked, this, &SystemClearViewController::onBack);
    m_toptitleText = strip->titleText;
    m_topdesText = strip->descriptionText;
    m_topView->hide();
    m_topArea = adoptView(JunkPageParts::makeArea(m_topView));

    m_newTopView = adoptView(new QWidget);
    auto *titleBar = new QHBoxLayout(m_newTopView);
    titleBar->setContentsMargins(0, 0, 0, 0);
    m_wcTopView = new QWidget(m_newTopView);
    m_wcTopView->hide();
    titleBar->addWidget(m_wcTopView);
    m_backHomeButton = ToolScreenStyle::makeImageButton(m_newTopView, QStringLiteral("leftbutton-home-normal"), QString());
    m_backHomeButton->setFixedSize(22, 22);
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &SystemClearViewController::onBackHome);
    m_backHomeButton->hide();
    titleBar->addWidget(m_backHomeButton);
}

// The tool-screen contract

bool SystemClearViewController::hasScanData()
{
    // The category list and the cleaning screen count as having data without asking the progress
    // view. The same answer is given while there is no progress view yet.
    if (m_uiMode != MainPage || !m_scanProgressVC)
        return true;
    return m_scanProgressVC->hasScan();
}

// Scan

void SystemClearViewController::onScan()
{
    SoundPlayer::player().playClikSelectSound();
    count("system_scan");
    reallyScane(false);
}

// Starts a scan unless a slide is running, memory work is going on or the home folder is still to
// be chosen. It then sets the page to its scanning state and hands the engine's work to a
// background thread, whose end comes back through handleWorkerEnd and handleScanFinish.
void SystemClearViewController::reallyScane(bool)
{
    view();
    if (m_isAniming)
        return;
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (!SettingModel::shareSettingModel().selectFile()) {
        // Nothing has been started yet at this point. If the home folder is chosen, fadeInList
        // calls this method again; if the panel is dismissed, the page stays as it was.
        openPanel(true);
        return;
    }
    setIsDoing(true, Work::Scan);
    if (app())
        app()->startRotateAnimi(index());

    m_progressView->setSpeed(0.01f);
    // The bar aims just short of full, since the length of the scan is not known. handleWorkerEnd
    // sends it the rest of the way.
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();
    PageAnimator::setOpacity(m_stopButton, 1.0);
    PageAnimator::setOpacity(m_cleanButtonView, 1.0);

    startScanUI();
    m_scanProgressVC->startScan();

    // Clears the Stop of an earlier scan. It has to be done before the worker is queued, which
    // reads the flag.
    m_stopScan->store(false);
    if (app())
        app()->addScanningModule();
    // The flag keeps a second observer from being added; handleScanFinish removes the observer and
    // clears it.
    if (!m_observesPath) {
        m_observesPath = true;
        NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("PathUpdate"), [this](const Notification &note) { pathUpdate(note.object.toString()); });
    }
    m_scanProgressVC->setPath(localized("Initialize the engine..."));

    // The worker holds its own share of the flag, so it can still read it if the page goes away
    // during the scan.
    const std::shared_ptr<std::atomic<bool>> stop = m_stopScan;
    QPointer<SystemClearViewController> guard(this);
    // Called on the main thread before the worker is queued, so it comes before any Stop click of
    // this scan, which also arrives on the main thread.
    engine().askDiskScan();
    Dispatch::async([stop, guard] {
        KypCleanManager *junk = KypCleanManager::shareKypCLean();
        junk->initDiscPath();
        // A Stop during initDiscPath skips the scan altogether, and done is then false.
        const bool done = !stop->load() && junk->scanDiskFile();
        Dispatch::mainAsync([guard, done] {
            // The page may have been deleted during the scan. The guard is tested on the main
            // thread, where nothing can delete the page between the test and the call.
            if (guard)
                guard->handleWorkerEnd(done);
        });
    });
}

// Puts the page into its scanning state: the start and result buttons go, the bar and STOP come.
// enterDetailView uses it too, so that handleScanFinish starts from the same state for a one-click
// scan.
void SystemClearViewController::startScanUI()
{
    m_scanButton->hide();
    m_scanButtonView->hide();
    m_cleanButton->hide();
    m_cleanButtonView->hide();
    m_animiImage->hide();
    m_restartButton->hide();
    if (app())
        app()->setWindowZoomDisable();
    m_backHomeButton->hide();
    m_progressParentView->show();
    m_stopButton->show();
    layoutPage();
}

void SystemClearViewController::pathUpdate(const QString &path)
{
    // Reports may come from any thread; the label is the main thread's.
    QPointer<SystemClearViewController> guard(this);
    Dispatch::mainAsync([guard, path] {
        // A report queued before the scan ended can arrive after it. m_observesPath is false by
        // then, and the late path is dropped.
        if (guard && guard->m_observesPath)
            guard->m_scanProgressVC->setPath(path);
    });
}

// Lets the bar run to its end before the results show. The scan's outcome is fixed here, but
// handleScanFinish comes after the delay.
void SystemClearViewController::handleWorkerEnd(bool done)
{
    // Read as the worker returns: a Stop while the bar runs out ends nothing.
    m_scanStopped = m_stopScan->load();
    // The bar is read here, on the main thread, where it is drawn.
    m_progressView->setSpeed(0.1f);
    m_progressView->setProgress(1.0f);
    const double current = m_progressView->currentProgress();
    // The further the bar still has to go, the longer the wait, plus a tenth of a second. At 0.97
    // it is about 130 ms, at 0.4 about 700 ms.
    const int delay = qMax(0, int((1.0 - current + 0.1) * 1000.0));
    QPointer<SystemClearViewController> guard(this);
    Dispatch::after(delay, [guard, done] {
        if (!guard)
            return;
        // Pairs with addScanningModule in reallyScane. It is done here and not in
        // handleScanFinish, because a one-click scan passes through that method without having
        // been added by this page.
        if (guard->app())
            guard->app()->reduceScanningModule();
        NotificationCenter::defaultCenter().post(QStringLiteral("Scan_finish_forOne"), 0);
        guard->handleScanFinish(done, true);
    });
}

// Turns the scanning state into the result state, for this page's own scan and for a one-click
// scan. With `notify` false no system notice is sent; with `done` false the page goes back to its
// start state at the end.
void SystemClearViewController::handleScanFinish(bool done, bool notify)
{
    setIsDoing(false);
    NotificationCenter::defaultCenter().post(QStringLiteral("systemScanFinishNotfication"));
    // Everything found, checked or not; the app and the notice both get this figure. The sum of
    // the checked items is worked out apart, in setSelectSizeString.
    const qint64 total = engine().totleSizeWithoutCheckAllModule();
    m_detailButton->show();
    if (app())
        app()->stopRotateAnimi(index(), total);
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("PathUpdate"));
    m_observesPath = false;

    const QString found = CommonFunction::getSizeString(total);
    if (notify && !m_scanStopped) // the notice is titled "Scan Completed"
        CommonFunction::sendNotification(StringAddition::stringWithFormat(localized("%@ junk files can be cleaned"), {found}));

    // One category with a check status other than 0 is enough to make REMOVE available.
    bool any = false;
    for (const ScaneOuputObjectList &items : std::as_const(engine().discData()))
        any = any || KypCleanManager::checkStatus(items) != 0;

    m_clearButtonImage->show();
    m_cleanButton->show();
    m_cleanButtonView->show();
    allHasCheck(any);
    m_restartButton->show();
    m_progressParentView->hide();
    m_scanProgressVC->endScan(m_scanStopped);
    m_stopButton->hide();
    m_scanButton->hide();
    m_scanButtonView->hide();
    layoutPage();

    // Either a Stop came before the scan began or scanDiskFile returned false. The result state
    // set above is then undone by onRestart, which also empties the engine's data.
    if (!done) {
        onRestart();
    } else {
        m_isAniming = false;
        if (app())
            app()->setWindowZoomEnable();
    }
}

// Asks for the stop and changes nothing on the page; that happens when the worker returns.
void SystemClearViewController::onStop()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playClikSelectSound();
    // Both are needed: the flag is what the worker reads before it begins scanDiskFile, and the
    // engine is told for a scan already running.
    m_stopScan->store(true);
    engine().stopDiskScan();
    count("system_scan_stop");
}

// Check summary

void SystemClearViewController::allHasCheck(bool any)
{
    setSelectSizeString();
    // The link still opens the list where items are checked again, so it
    // dims only as far as it still reads at 4.5:1.
    PageAnimator::setOpacity(m_detailButtonView, any ? 1.0 : 0.8);
    PageAnimator::setOpacity(m_cleanButtonView, any ? 1.0 : 0.5);
    PageAnimator::setOpacity(m_cleanDetailButtonView, any ? 1.0 : 0.5);
    m_cleanDetailButton->setEnabled(any);
    m_cleanButton->setEnabled(any);
    m_detailClearButtonImage->setVisible(any);
    m_clearButtonImage->setVisible(any);
}

void SystemClearViewController::setSelectSizeString()
{
    const qint64 checked = engine().totleSizeAllModule();
    if (!CommonFunction::osVersionAfter10_8_2())
        m_topdesText->move(m_topdesText->x(), 5);
    // The runs without a face of their own show in the label's, as small as
    // the highlighted figure (a styled text's plain runs are 12-point text).
    m_topdesText->setFont(face("Helvetica Neue Light", 13));
    // With nothing checked, the line gives the size of everything found instead. If 5000 bytes
    // were found and 3000 are checked, it speaks of 3000 that can be removed; with 0 checked, of
    // 5000 found.
    const bool none = checked < 1;
    const qint64 value = none ? engine().totleSizeWithoutCheckAllModule() : checked;
    const QString size = CommonFunction::getSizeString(value);
    const QString text = StringAddition::stringWithFormat(
        none ? localized("%@   junk files were found") : localized("%@   unneeded files can be removed safe"), {size});
    // The size is passed apart from the sentence so that it can be picked out in its own colour
    // and font wherever the translation puts it.
    const AttributedText styled
        = StringAddition::getAttrStr2(text, size, QString(), AttributedText::Color{239 / 255.0, 239 / 255.0, 239 / 255.0, 1},
            AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 12, 300});
    ToolScreenStyle::setAttributedText(m_topdesText, styled);
    m_topdesText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Category list

void SystemClearViewController::onDetail()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    onDetailAnimi(0);
}

// Opens the list at the chosen category, where onDetail opens it at category 0.
void SystemClearViewController::onSelectModule(int module)
{
    SoundPlayer::player().playLittleButtonSound();
    onDetailAnimi(module);
}

// A scan needs at least one chosen category, so SCAN is disabled and dimmed without one.
void SystemClearViewController::scanSelect(bool anySelected)
{
    m_scanButton->setEnabled(anySelected);
    if (!anySelected)
        m_animiImage->hide();
    PageAnimator::setOpacity(m_scanButtonView, anySelected ? 1.0 : 0.5);
}

// Slides the category list in from the right while the main page leaves to the left. The list's
// controller is made at the first opening and used again later, so reload has to bring it up to
// date each time.
void SystemClearViewController::onDetailAnimi(int module)
{
    count("system_detail");
    m_uiMode = CategoryList;
    if (!m_detailVC) {
        m_detailVC = new SystemDetailViewController(m_detailParentView);
        m_detailVC->setDelegate(this);
    }
    const int width = pageWidth();
    m_detailParentView->setGeometry(0, 0, m_noCleanView->width(), m_noCleanView->height());
    m_detailParentView->show();
    m_detailVC->show();
    m_restartButton->hide();
    m_detailVC->setGeometry(0, 0, m_detailParentView->width(), m_detailParentView->height());
    m_detailVC->reload(module);

    m_detailBottomView->show();
    PageAnimator::setOpacity(m_backButton, 1.0);
    m_firstBottomView->hide();
    m_showLogView->hide();
    // The back button stays transparent during the slide, and the end of the slide makes it
    // visible together with the top strip.
    PageAnimator::setOpacity(m_backButton, 0.0);
    m_isAniming = true;
    if (app())
        app()->setWindowZoomDisable();
    // Starts one page width to the right, after the geometry has been set; setting the geometry
    // later would put it back at 0.
    m_detailVC->move(width, 0);

    PageAnimator::fade(m_detailBottomView, 1.0);
    PageAnimator::slide(m_reportParentView, -width);
    // The ending hangs on this one of the two slides, so it runs once. The main page is hidden
    // there and not earlier, or it would vanish while still in sight.
    PageAnimator::slide(m_detailVC, 0, [this] {
        m_reportParentView->hide();
        m_isAniming = false;
        if (app())
            app()->setWindowZoomEnable();
        PageAnimator::setOpacity(m_backButton, 1.0);
        m_topView->show();
        m_wcTopView->show();
        m_backButton->show();
        m_detailVC->showScrollView();
    });
}

void SystemClearViewController::onBack()
{
    SoundPlayer::player().playLittleButtonSound();
    backAnimi(true);
}

// Returns from the category list to the main page. `animated` chooses between the slide and an
// immediate change, which enterDetailView needs because it fills the page right afterwards.
void SystemClearViewController::backAnimi(bool animated)
{
    // Without a detail controller the list has not been opened, so there is nothing to go back
    // from.
    if (m_isAniming || !m_detailVC)
        return;
    m_uiMode = MainPage;
    m_scanProgressVC->deselectAll();
    m_restartButton->show();
    // The sizes on the main page are rebuilt if the list reports a change.
    if (m_detailVC->refreshFlag())
        m_scanProgressVC->updateCleanData();
    m_reportParentView->show();
    // In clean mode the main page shows a removal's outcome, and the first bottom view stays away.
    if (!m_scanProgressVC->cleanMode())
        m_firstBottomView->show();
    m_detailBottomView->hide();
    // The category list hid the log's button; the clean's report is still there.
    if (m_hasCleanLog)
        m_showLogView->show();
    m_isAniming = true;
    const int width = pageWidth();

    // Shared by both ways back: the slide runs it at its end, the immediate change calls it
    // directly. It clears m_isAniming, so both have to reach it.
    const auto finish = [this] {
        m_isAniming = false;
        m_backHomeButton->hide();
        m_detailVC->back();
        m_detailParentView->hide();
        layoutPage();
    };
    if (animated) {
        m_topView->hide();
        m_wcTopView->hide();
        m_backButton->hide();
        PageAnimator::slide(m_detailVC, width);
        PageAnimator::slide(m_reportParentView, 0, finish);
        return;
    }
    m_reportParentView->move(0, 0);
    m_detailVC->move(width, 0);
    PageAnimator::setOpacity(m_backButton, 1.0);
    m_topView->hide();
    m_wcTopView->hide();
    m_backButton->hide();
    finish();
}

void SystemClearViewController::onBackHome()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    if (app())
        app()->backHome();
    m_backHomeButton->hide();
}

void SystemClearViewController::updateWithIgnore()
{
    m_scanProgressVC->updateWithIgnore();
}

// Restart

void SystemClearViewController::onRestart()
{
    if (m_isAniming)
        return;
    m_uiMode = MainPage;
    SoundPlayer::player().playLittleButtonSound();
    if (app())
        app()->resetCell(index());

    m_restartButton->hide();
    m_scanButton->show();
    m_scanButtonView->show();
    m_animiImage->show();
    m_firstBottomView->show();
    m_showLogView->hide();
    // Without this, a later return from the category list would bring back the button for a report
    // of the previous round.
    m_hasCleanLog = false;

    m_scanProgressVC->updateData();

    m_stopButton->hide();
    m_cleanButton->hide();
    m_cleanButtonView->hide();
    m_clearButtonImage->hide();
    m_detailButton->hide();
    m_showLogView->hide();
    m_cleanBottom->hide();

    if (m_detailVC)
        m_detailVC->restart();
    engine().createEmptyData();

    // If the removal's report is in front, it has to slide away for the start page to be seen.
    // True keeps SHOW LOG and RESTART from appearing.
    if (m_cleanView->isVisible())
        onDone2(true);
    layoutPage();
    NotificationCenter::defaultCenter().post(QStringLiteral("ModuleRestart"), 0);
}

// Remove

void SystemClearViewController::onClear(bool fromMainPage)
{
    m_uiMode = Cleaning;
    SoundPlayer::player().playClikSelectSound();
    count("system_clean");
    if (m_isAniming)
        return;
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    setIsDoing(true);
    // A new clean: its own report, never the previous one.
    m_cleanEnd.start();
    UserDefaults::standard().setValue(QStringLiteral("systemLastCleanDateKey"), QDateTime::currentDateTime());
    if (app())
        app()->startRotateAnimi(index());

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    // A new report view is made for each removal and kept afterwards, because SHOW LOG shows it
    // again.
    m_cleanReportVC = new CleanReportVC(m_cleanView);
    // Builds the list of what is to be removed, which the report view takes in the next line; the
    // order matters.
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().cleanData());
    m_cleanReportVC->setDelegate(this);
    m_cleanReportVC->setAnimPath(true);

    const int width = pageWidth();
    // Placed one page width to the right, from where it slides in as the current page leaves to
    // the left.
    m_cleanView->setGeometry(width, 0, width, m_page->height());
    m_cleanReportVC->setGeometry(0, 0, width, m_page->height());
    m_cleanView->show();
    m_cleanReportVC->show();

    m_restartButton->hide();
    m_cleanButton->hide();
    m_cleanButtonView->hide();
    m_clearButtonImage->hide();
    m_cleanProgressView->show();
    m_cleanStopButton->show();
    m_firstBottomView->show();
    m_detailBottomView->hide();
    PageAnimator::setOpacity(m_firstBottomView, 1.0);
    PageAnimator::setOpacity(m_cleanProgressView, 1.0);

    m_cleanProView->setSpeed(0.02f);
    // As with the scan, the bar stops short of full until the end is known; willCleanFinish
    // completes it.
    m_cleanProView->setProgress(0.97f);
    m_cleanProView->startAnimi();
    if (app())
        app()->setWindowZoomDisable();

    m_isAniming = true;
    PageAnimator::slide(m_noCleanView, -width);
    // The work waits for the end of the slide, so the report screen is in place before the engine
    // starts removing.
    PageAnimator::slide(m_cleanView, 0, [this, fromMainPage] {
        m_isAniming = false;
        m_scanProgressVC->startClean();
        m_noCleanView->hide();
        // The main page was left at minus one page width by the category list's slide. Its place
        // is put right here, out of sight, so that the main page and not the list is found when
        // the report closes.
        if (!fromMainPage) {
            // The category list goes away behind the cleaning screen.
            m_firstBottomView->show();
            m_topView->hide();
            m_wcTopView->hide();
            m_backButton->hide();
            m_backHomeButton->hide();
            m_isAniming = true;
            m_reportParentView->show();
            m_reportParentView->move(0, 0);
            m_detailParentView->move(pageWidth(), 0);
            PageAnimator::setOpacity(m_detailBottomView, 1.0);
            if (m_detailVC)
                PageAnimator::setOpacity(m_detailVC, 1.0);
            PageAnimator::setOpacity(m_backButton, 1.0);
            m_isAniming = false;
            m_detailParentView->hide();
            m_detailParentView->move(0, 0);
            if (m_detailVC)
                m_detailVC->move(0, 0);
        }

        // The number travels with the work, so that storeReport can tell this removal's report
        // from that of another one.
        const quint64 clean = m_cleanEnd.number();
        QPointer<SystemClearViewController> guard(this);
        Dispatch::async([guard, clean] {
            const CleanReport report = KypCleanManager::shareKypCLean()->clearDiskFile();
            Dispatch::mainAsync([guard, clean, report] {
                if (guard)
                    guard->storeReport(clean, report);
            });
        });
    });
}

// Asks the engine to stop and marks the report screen as stopped. The removal still ends in the
// usual way, once the engine has returned its report, and endClean reads the mark for the title.
void SystemClearViewController::onCleanStop()
{
    count("system_clean_stop");
    if (m_isAniming)
        return;
    engine().clearStop();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

// Sends the bar from its 0.97 target to full, faster than during the work.
void SystemClearViewController::willCleanFinish()
{
    m_cleanProView->setSpeed(0.3f);
    m_cleanProView->setProgress(1.0f);
}

// The screen's half of the ending; storeReport brings the engine's half. Whichever comes second
// passes the check in endCleanIfReady.
void SystemClearViewController::cleanFinish()
{
    m_cleanEnd.screenEnded();
    endCleanIfReady();
}

void SystemClearViewController::storeReport(quint64 clean, const CleanReport &report)
{
    // A report that is not taken changes nothing on the page: no work is ended and no list is
    // closed on its account.
    if (!m_cleanEnd.store(clean, report))
        return;
    // The work ends as the engine returns, before the page shows the end.
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(report)}, {QStringLiteral("tool"), 1}});
    // Every line is finished: the list ends now.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    endCleanIfReady();
}

void SystemClearViewController::endCleanIfReady()
{
    // The screen may end before the engine does (a stop, an empty list):
    // the end waits for this clean's own report, in whichever order they come.
    if (!m_cleanEnd.ready())
        return;
    // The screen's end is used up before endClean runs, so that a further call does not end the
    // same removal again.
    m_cleanEnd.clearScreenEnded();
    endClean(*m_cleanEnd.result());
}

// Shows the outcome of a removal: the removed size goes to the app's running total and into the
// title, and the page behind the report is set to its cleaned state.
void SystemClearViewController::endClean(const CleanReport &report)
{
    if (app())
        app()->addCleanTotle(report.removeSize());
    SoundPlayer::player().playRemoveSound();
    if (app())
        app()->stopRotateAnimi(index(), engine().totleSizeWithoutCheckAllModule());

    AttributedText::Attributes sizeStyle;
    sizeStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    sizeStyle.color = AttributedText::Color{65 / 255.0, 154 / 255.0, 244 / 255.0, 1};
    sizeStyle.kern = 2;
    sizeStyle.alignment = AttributedText::Alignment::Left;
    const AttributedText sizeText(CommonFunction::getSizeString(report.removeSize()), sizeStyle);
    AttributedText::Attributes labelStyle;
    labelStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    labelStyle.color = AttributedText::Color{202 / 255.0, 202 / 255.0, 202 / 255.0, 1};
    labelStyle.kern = 2;
    labelStyle.alignment = AttributedText::Alignment::Right;
    const AttributedText label(localized("   junk files cleaned"), labelStyle);

    m_cleanButton->show();
    m_cleanButtonView->show();
    m_clearButtonImage->show();
    m_cleanProgressView->hide();
    m_cleanStopButton->hide();
    m_cleanBottom->show();
    // Lets backAnimi bring SHOW LOG back after a visit to the category list.
    m_hasCleanLog = true;

    m_scanProgressVC->endClean(sizeText, label, m_cleanReportVC && m_cleanReportVC->stop());

    m_firstBottomView->hide();
    // Passing false also refreshes the size line and disables both REMOVE buttons, so the removal
    // cannot be started a second time from here.
    allHasCheck(false);
    if (m_detailVC)
        m_detailVC->back();

    if (app())
        app()->setWindowZoomEnable();
    onDone();
}

// Slides the report out to the right and the main page in from the left. After a removal SHOW LOG
// and RESTART are offered; `fromRestart` leaves both out, as the start page has no results to go
// with them.
void SystemClearViewController::onDone2(bool fromRestart)
{
    if (m_isAniming)
        return;
    m_cleanBottom->hide();
    m_noCleanView->show();
    if (fromRestart)
        m_restartButton->hide();
    else
        m_showLogView->show();
    const int width = pageWidth();
    // The page was hidden off to the left; its start position is set again in case the width has
    // changed since.
    m_noCleanView->move(-width, 0);
    m_isAniming = true;
    PageAnimator::slide(m_noCleanView, 0);
    PageAnimator::slide(m_cleanView, width, [this, fromRestart] {
        m_isAniming = false;
        if (m_cleanReportVC)
            m_cleanReportVC->hide();
        m_cleanView->hide();
        if (!fromRestart) {
            m_firstBottomView->hide();
            m_restartButton->show();
        }
        layoutPage();
    });
    // Laying out during the slide does not pull the views to the middle, because layoutPage keeps
    // an off-side view on its side.
    layoutPage();
}

// The reverse of onDone2: the report kept from the last removal slides in again. Before a first
// removal there is none, and nothing happens.
void SystemClearViewController::onShowLog()
{
    if (!m_cleanReportVC)
        return;
    m_cleanView->show();
    m_showLogView->hide();
    m_cleanBottom->show();
    const int width = pageWidth();
    m_cleanReportVC->show();
    m_cleanView->setGeometry(width, 0, width, m_page->height());
    m_isAniming = true;
    PageAnimator::slide(m_noCleanView, -width);
    PageAnimator::slide(m_cleanView, 0, [this] {
        m_isAniming = false;
        // Hidden at the end of the slide; onDone2 shows it again before sliding it back.
        m_noCleanView->hide();
    });
}

// Home-folder grant

void SystemClearViewController::onFIleSelect()
{
    SoundPlayer::player().playLittleButtonSound();
    openPanel(false);
}

// Asks for the home folder and accepts no other choice. `scanAfter` is handed on, so that a scan
// which had to wait for the grant starts by itself.
void SystemClearViewController::openPanel(bool scanAfter)
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    const QStringList chosen = OpenPanel::run(m_page ? m_page->window() : nullptr, options);
    // Both paths are cleaned before they are compared, so "/Users/me/" and "/Users/me" count as
    // the same folder.
    const QString home = QDir::cleanPath(FileManagerAddation::homePath());
    for (const QString &path : chosen) {
        if (QDir::cleanPath(path) != home)
            continue;
        const QString url = HomeFolderGrant::storeBookmark(home);
        if (!url.isEmpty() && app())
            app()->setUrlStr(url);
        // Sent with this page as the sender, which its own observer ignores, as the fade below
        // does the change of views.
        NotificationCenter::defaultCenter().post(QStringLiteral("fileSelectNotfication"), QVariant::fromValue<QObject *>(this));
        SettingModel::shareSettingModel().setSelectFile(true);
        fadeInList(scanAfter);
        return;
    }
}

// Fades from the grant panel to the list over two seconds. m_isAniming stays set meanwhile, so
// SCAN does not start anything halfway through.
void SystemClearViewController::fadeInList(bool scanAfter)
{
    m_isAniming = true;
    m_scanProgressListParent->show();
    PageAnimator::setOpacity(m_scanProgressListParent, 0.0);
    PageAnimator::fade(m_fileSelectView, 0.0, {}, grantFadeDuration);
    PageAnimator::fade(
        m_scanProgressListParent, 1.0,
        [this, scanAfter] {
            m_fileSelectView->hide();
            // Comes after the panel is hidden, because pointGuide looks at that to choose its
            // target.
            pointGuide();
            // Has to be cleared before the scan is started, as reallyScane returns at once while
            // it is set.
            m_isAniming = false;
            if (scanAfter)
                reallyScane(false);
        },
        grantFadeDuration);
}

// Records a grant made through the panel inside the page. The change of views is left to
// selectFileFinish.
void SystemClearViewController::selectFileSuccess()
{
    SettingModel::shareSettingModel().setSelectFile(true);
    NotificationCenter::defaultCenter().post(QStringLiteral("fileSelectNotfication"), QVariant::fromValue<QObject *>(this));
}

void SystemClearViewController::selectFileFinish()
{
    fadeInList(false);
}

// For a grant made elsewhere: the views change at once, with no fade. The opacity is set to full
// as well, since a fade may have left it lower.
void SystemClearViewController::fileSelect()
{
    m_scanProgressListParent->show();
    PageAnimator::setOpacity(m_scanProgressListParent, 1.0);
    m_fileSelectView->hide();
    pointGuide();
}

// One-click scan

void SystemClearViewController::enterDetailView()
{
    view();
    m_scanStopped = engine().scanStopped(); // the one-click scan's, whose page sends the notice
    if (m_uiMode == CategoryList) {
        backAnimi(false);
    } else {
        startScanUI();
        handleScanFinish(true, false);
    }
    // Set before the results are shown, which depend on it for saying that the scan was stopped.
    m_scanProgressVC->setScanStopped(m_scanStopped);
    m_scanProgressVC->endScanWithoutScan();
    m_firstBottomView->show();
}

// Reads the engine's data again after a one-click removal, for the main page and for the category
// list if it has been opened.
void SystemClearViewController::updateDataFormOneScan()
{
    m_scanProgressVC->endScanWithoutScan();
    if (m_detailVC)
        m_detailVC->reload();
}

// Layout

void SystemClearViewController::layoutPage()
{
    // Nothing can be placed until the page has been made.
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    // Views that are off to one side stay one page width away.
    const auto place = [](QWidget *view, int width, int height) {
        // The sign of x tells which side a view is on. When the page grows from 800 to 1000, a
        // view at -800 goes to -1000 and one at 0 stays, so no strip of a hidden screen comes into
        // sight.
        const int x = view->x() == 0 ? 0 : (view->x() > 0 ? width : -width);
        view->setGeometry(x, 0, width, height);
    };
    place(m_noCleanView, w, h);
    place(m_cleanView, w, h);
    if (m_cleanReportVC)
        m_cleanReportVC->setGeometry(0, 0, w, h);
    place(m_reportParentView, w, h);
    m_detailParentView->setGeometry(0, 0, w, h);
    if (m_detailVC)
        place(m_detailVC, w, h);

    // A page 600 high leaves 516 for the content. The button row starts there and has its centre
    // at 558; the buttons sit 8 higher, around 550.
    const int contentHeight = qMax(0, h - buttonRowHeight);
    m_scanProgressListParent->setGeometry(0, 0, w, contentHeight);
    if (m_scanProgressVC)
        m_scanProgressVC->setGeometry(0, 0, w, contentHeight);
    m_fileSelectView->setGeometry(0, 0, w, h);
    if (m_homeFolderVC)
        m_homeFolderVC->setGeometry(0, 0, w, h);
    if (m_guideVC) {
        m_guideVC->setGeometry(0, 0, w, h);
        // The guide and its button cover the whole page, so the guide is raised above the other
        // views after they are placed.
        m_guideVC->raise();
        if (m_guideButton)
            m_guideButton->setGeometry(0, 0, w, h);
    }

    // The button row under the content.
    const int rowY = contentHeight;
    const int centreY = rowY + buttonRowHeight / 2;
    m_scanButtonView->move((w - m_scanButtonView->width()) / 2, centreY - m_scanButtonView->height() / 2 - 8);
    m_cleanButtonView->move((w - m_cleanButtonView->width()) / 2, centreY - m_cleanButtonView->height() / 2 - 8);
    // The bar, a gap of 20 and STOP are centred together as one group, so STOP's width shifts the
    // bar to the left.
    const int scanGroupWidth = scanBarWidth + 20 + m_stopButton->width();
    const int barX = (w - scanGroupWidth) / 2;
    m_progressParentView->setGeometry(barX, centreY - 8 - 3, scanBarWidth, 6);
    m_progressView->setGeometry(0, 0, scanBarWidth, 6);
    m_stopButton->move(barX + scanBarWidth + 20, centreY - 8 - m_stopButton->height() / 2);
    m_restartButton->move(40, centreY - 8 - m_restartButton->height() / 2);

    const QSize detailSize = m_detailButton->sizeHint();
    // The link is kept 40 from the right edge by its own size hint, so a longer translation grows
    // to the left.
    m_detailButtonView->setGeometry(
        w - 40 - detailSize.width(), centreY - 8 - detailSize.height() / 2, detailSize.width(), detailSize.height());
    m_detailButton->setGeometry(0, 0, detailSize.width(), detailSize.height());
    // The log button takes its place beside RESTART.
    m_showLogView->setGeometry(m_restartButton->x() + m_restartButton->width() + 14, centreY - 8 - m_showLogButton->height() / 2,
        m_showLogButton->width(), m_showLogButton->height());
    // SCAN moves with its group, which the guide does not watch.
    if (m_guideVC)
        m_guideVC->placeSteps();
}
