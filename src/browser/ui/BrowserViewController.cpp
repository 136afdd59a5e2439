/*
 * Takes the privacy tool from granting access to the home folder through scan, results, clean and
 * log, on three stacked pages with one set of bar buttons. The scan and the clean run in the
 * shared engine off the main thread and come back to it, where a guarded pointer and a running
 * number drop a result that is no longer wanted. The isDoing, m_cleanRunning and m_isAniming flags
 * turn away presses that would overlap running work or a moving page. A clean ends on the page
 * once both the engine has returned and the report screen has finished, in whichever order that
 * happens. Counts are read from the engine when needed, so the pages share its one selection.
 */
#include "browser/ui/BrowserViewController.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "browser/BroswerManager.h"
#include "browser/FaviconLoader.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserScreenText.h"
#include "platform/BrowserProcesses.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/ReadBudget.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/AttributedText.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/HomeFolderGrant.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "public/ui/WuzSheet.h"
#include "shell/UserBehavior.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ScreenBar.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr qint64 toolIndex = 2;
// Posted when the home folder has been granted, with the posting controller as its object, so a
// receiver can tell its own grant from one made elsewhere.
const QString fileSelectNote = QStringLiteral("fileSelectNotfication");

QString localized(const char *key)
{
    return BrowserScreenText::localized(key);
}

QFont face(const char *name, qreal size)
{
    return BrowserScreenText::face(name, size);
}

BroswerManager &engine()
{
    return BroswerManager::shareBroswerManager();
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

ImageButton *makeButton(QWidget *parent, const char *title, bool primary, const char *objectName)
{
    return ScreenBar::button(parent, title, primary, objectName, 36);
}

ProgereeParentView *makeProgress(QWidget *parent, const char *objectName)
{
    auto *progress = new ProgereeParentView(parent);
    progress->setObjectName(QString::fromLatin1(objectName));
    progress->setFixedHeight(8);
    progress->setMinimumWidth(160);
    return progress;
}

} // namespace

BrowserViewController::BrowserViewController(QObject *parent)
    : ToolBaseViewController(parent)
{
    setIndex(toolIndex);
}

BrowserViewController::~BrowserViewController()
{
    // The observer added in loadView captures a bare this, so it has to be gone before this object
    // is.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Its scan's icons are no longer wanted.
    FaviconLoader::loader().endLookups();
    // The engine is shared rather than owned, so the callback that loadView put into it is taken
    // out again here.
    engine().setAddCleanTotle({});
    // The sheet is made without a parent in askBrowsersToQuit, so no widget deletes it. It is
    // still null when no question was ever asked.
    delete m_sheet;
}

// Builds the pages before it looks at the access setting, because both branches below work on
// views that buildHomePage creates. The guide comes last and is laid over the finished pages.
QWidget *BrowserViewController::loadView()
{
    m_root = new LayoutView(nullptr, [this] { layoutRoot(); });
    m_root->setObjectName(QStringLiteral("BrowserViewController"));
    ToolScreenStyle::fillBackground(m_root, QColor(53, 53, 59));
    m_pages = new QStackedWidget(m_root);
    buildHomePage();
    buildResultsPage();
    buildLogPage();
    m_pages->setCurrentIndex(HomeFace);

    // The bytes of removed caches and sessions count into the application's total.
    QPointer<BrowserViewController> guard(this);
    engine().setAddCleanTotle([guard](qint64 bytes) {
        if (guard && guard->delegate())
            guard->delegate()->addCleanTotle(bytes);
    });

    // With access already granted the scan area shows at once. Otherwise the home page opens on
    // the grant view, which reports to this object as its delegate, and the scan area stays hidden
    // until fileSelect or grantFade shows it.
    if (SettingModel::shareSettingModel().selectFile()) {
        fileSelect();
    } else {
        m_homeFolderVC = new UninstallHomeViewController(m_fileSelectView);
        m_fileSelectView->layout()->addWidget(m_homeFolderVC);
        m_homeFolderVC->setDelegate(this);
        m_scanProgressListParent->hide();
        // A grant made elsewhere opens this page as well. One made here is skipped, since it is
        // followed by grantFade, and fileSelect would hide the grant view before that fade could
        // run.
        NotificationCenter::defaultCenter().addObserver(this, fileSelectNote, [this](const Notification &note) {
            if (note.object.value<QObject *>() != this && m_fileSelectView->isVisible())
                fileSelect();
        });
    }
    buildGuide();
    return m_root;
}

// The grant view and the scan area fill the same space with equal stretch; one of them is hidden
// except during the cross-fade in grantFade. The bar gets the buttons and progress bars of all
// states at once, and setHomeBar decides which of them show.
void BrowserViewController::buildHomePage()
{
    auto *home = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(home);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_fileSelectView = new QWidget(home);
    m_fileSelectView->setObjectName(QStringLiteral("browserFileSelectView"));
    auto *select = new QVBoxLayout(m_fileSelectView);
    select->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fileSelectView, 1);
    m_scanProgressListParent = new QWidget(home);
    auto *list = new QVBoxLayout(m_scanProgressListParent);
    list->setContentsMargins(0, 0, 0, 0);
    m_scanProgressVC = new BrowserScanProgressViewController(m_scanProgressListParent);
    m_scanProgressVC->setSelectModule([this](int group) { onSelectModule(group); });
    list->addWidget(m_scanProgressVC);
    layout->addWidget(m_scanProgressListParent, 1);

    // The selection line in a strip of its own above the buttons.
    auto *strip = new QWidget(home);
    strip->setFixedHeight(26);
    ToolScreenStyle::fillBackground(strip, QColor(45, 45, 51));
    auto *stripLine = new QHBoxLayout(strip);
    stripLine->setContentsMargins(16, 0, 16, 0);
    m_selectSizeText = ToolScreenStyle::makeLabel(strip);
    m_selectSizeText->setObjectName(QStringLiteral("browserSelectSizeText"));
    stripLine->addWidget(m_selectSizeText, 1);
    layout->addWidget(strip);
    QWidget *bar = ScreenBar::make(home);
    // The cast holds only as long as ScreenBar::make gives its bar a QHBoxLayout; static_cast
    // checks nothing at run time. The other two pages rely on the same thing.
    auto *line = static_cast<QHBoxLayout *>(bar->layout());
    m_restartButton = makeButton(bar, "RESTART", false, "browserRestartButton");
    connect(m_restartButton, &QAbstractButton::clicked, this, &BrowserViewController::onRestart);
    line->addWidget(m_restartButton);
    line->addStretch(1);
    m_scanButton = makeButton(bar, "SCAN", true, "browserScanButton");
    connect(m_scanButton, &QAbstractButton::clicked, this, &BrowserViewController::onScan);
    line->addWidget(m_scanButton);
    m_scanProgress = makeProgress(bar, "browserScanProgress");
    line->addWidget(m_scanProgress, 2);
    m_stopButton = makeButton(bar, "STOP", false, "browserStopButton");
    connect(m_stopButton, &QAbstractButton::clicked, this, &BrowserViewController::onStop);
    line->addWidget(m_stopButton);
    m_cleanProgress = makeProgress(bar, "browserCleanProgress");
    line->addWidget(m_cleanProgress, 2);
    m_homeCleanStop = makeButton(bar, "STOP", false, "browserHomeCleanStop");
    connect(m_homeCleanStop, &QAbstractButton::clicked, this, &BrowserViewController::onStopClean);
    line->addWidget(m_homeCleanStop);
    m_showLogButton = makeButton(bar, "SHOW LOG", false, "browserShowLogButton");
    connect(m_showLogButton, &QAbstractButton::clicked, this, &BrowserViewController::onShowLog);
    line->addWidget(m_showLogButton);
    m_detailButton = makeButton(bar, "Detailed Results", false, "browserDetailButton");
    connect(m_detailButton, &QAbstractButton::clicked, this, &BrowserViewController::onDetail);
    line->addWidget(m_detailButton);
    m_removeButton = makeButton(bar, "REMOVE", true, "browserRemoveButton");
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { onClean(true); });
    line->addWidget(m_removeButton);
    layout->addWidget(bar);
    m_pages->addWidget(home);
    // All false is the idle set, so the page opens with SCAN alone in its bar.
    setHomeBar(false, false, false, false);
}

void BrowserViewController::buildResultsPage()
{
    auto *results = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tabs = new QWidget(results);
    tabs->setFixedHeight(40);
    ToolScreenStyle::fillBackground(tabs, QColor(45, 45, 51));
    auto *line = new QHBoxLayout(tabs);
    line->setContentsMargins(12, 0, 12, 0);
    m_backButton = ToolScreenStyle::makeImageButton(tabs, QStringLiteral("leftbutton-home-normal"), QString());
    m_backButton->setObjectName(QStringLiteral("browserBackButton"));
    m_backButton->setFixedSize(22, 22);
    m_backButton->setToolTip(localized("Back"));
    connect(m_backButton, &QAbstractButton::clicked, this, &BrowserViewController::onBack);
    line->addWidget(m_backButton);
    line->addStretch();
    // The position in this array is the browser number used everywhere else: the index into
    // m_tabs, the value a tab passes to onBrowserTab and the one handed to setBrowserType.
    // Reordering the titles would make tabs open another browser's results.
    static const char *const titles[] = {"Safari", "Chrom", "Firefox"};
    for (int browser = 0; browser < 3; ++browser) {
        auto *tab = new TrackingButton(tabs);
        tab->setObjectName(QStringLiteral("browserTab%1").arg(browser));
        tab->setTitleStr(localized(titles[browser]));
        tab->setSelectImage(NamedImage::pixmap(QStringLiteral("browser-type-click-button")));
        tab->setEnterImage(NamedImage::pixmap(QStringLiteral("browser-type-light-button")));
        tab->setUnselectedTitleColor(ToolScreenStyle::secondaryColor());
        tab->setSelected(false);
        tab->setCursor(Qt::PointingHandCursor);
        // A tab is as wide as its translated title plus 28, but at least 90: a title 40 wide gives
        // 68 and so 90, one 80 wide gives 108.
        tab->setFixedSize(qMax(90, tab->fontMetrics().horizontalAdvance(localized(titles[browser])) + 28), 28);
        connect(tab, &QAbstractButton::clicked, this, [this, browser] { onBrowserTab(browser); });
        m_tabs[browser] = tab;
        line->addWidget(tab);
    }
    line->addStretch();
    // As wide as the back button at the other end, so that the two stretches keep the tabs near
    // the middle of the strip.
    line->addSpacing(22);
    layout->addWidget(tabs);
    m_detailParentView = new QWidget(results);
    auto *detail = new QVBoxLayout(m_detailParentView);
    detail->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detailParentView, 1);
    QWidget *bar = ScreenBar::make(results);
    auto *barLine = static_cast<QHBoxLayout *>(bar->layout());
    m_selectSizeText2 = ToolScreenStyle::makeLabel(bar);
    m_selectSizeText2->setObjectName(QStringLiteral("browserSelectSizeText2"));
    m_selectSizeText2->setWordWrap(true);
    barLine->addWidget(m_selectSizeText2, 1);
    m_removeButtonOnDetail = makeButton(bar, "REMOVE", true, "browserRemoveButtonOnDetail");
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &BrowserViewController::onCleanOnDetail);
    barLine->addWidget(m_removeButtonOnDetail);
    layout->addWidget(bar);
    m_pages->addWidget(results);
}

void BrowserViewController::buildLogPage()
{
    auto *log = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(log);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Left empty here; startClean puts a new report into its layout for each clean.
    m_cleanParentView = new QWidget(log);
    auto *host = new QVBoxLayout(m_cleanParentView);
    host->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cleanParentView, 1);
    QWidget *bar = ScreenBar::make(log);
    auto *line = static_cast<QHBoxLayout *>(bar->layout());
    m_logCleanProgress = makeProgress(bar, "browserLogCleanProgress");
    line->addWidget(m_logCleanProgress, 1);
    m_cleanStopButton = makeButton(bar, "STOP", false, "browserCleanStopButton");
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &BrowserViewController::onStopClean);
    line->addWidget(m_cleanStopButton);
    line->addStretch();
    m_continueButton = makeButton(bar, "HIDE LOG", true, "browserHideLogButton");
    connect(m_continueButton, &QAbstractButton::clicked, this, &BrowserViewController::onDone);
    m_continueButton->hide();
    line->addWidget(m_continueButton);
    layout->addWidget(bar);
    m_pages->addWidget(log);
}

// When no guide is wanted m_guideVC and m_guideButton are left alone, which is why the code that
// uses them tests them first.
void BrowserViewController::buildGuide()
{
    if (!GuideViewController::wanted())
        return;
    m_guideVC = new GuideViewController(m_root);
    m_guideVC->setUninstall(true);
    m_guideVC->setDelegate(this);
    m_guideButton = m_guideVC->addCoverButton();
    connect(m_guideButton, &QAbstractButton::clicked, this, &BrowserViewController::onGuideButton);
    // The root may already have its size, and then no resize would follow to place the new guide,
    // so the layout is run by hand.
    layoutRoot();
}

void BrowserViewController::exitGuide()
{
    if (m_guideVC)
        m_guideVC->fadeAway(this);
}

void BrowserViewController::exitGuideNoAnimi()
{
    view();
    if (m_guideButton)
        m_guideButton->hide();
    // The guarded pointer turns null with the deletion, so a later layoutRoot passes over the
    // guide.
    delete m_guideVC.data();
}

void BrowserViewController::layoutRoot()
{
    if (!m_root)
        return;
    const QRect all(0, 0, m_root->width(), m_root->height());
    m_pages->setGeometry(all);
    if (m_guideVC) {
        m_guideVC->setGeometry(all);
        // Raised on every layout, so the guide stays above the pages it covers.
        m_guideVC->raise();
        if (m_guideButton)
            m_guideButton->setGeometry(all);
    }
}

// The stack's index is used as the Page value, so loadView has to add the pages in the order of
// the enum. Before the view is built there is no stack, and the home page is reported.
BrowserViewController::Page BrowserViewController::page() const
{
    return m_pages ? Page(m_pages->currentIndex()) : HomeFace;
}

TrackingButton *BrowserViewController::browserTab(int browser) const
{
    return browser >= 0 && browser < 3 ? m_tabs[browser] : nullptr;
}

// Callers set at most one of the four; none set means idle, with SCAN alone. The scanned and done
// states show the same buttons, except that done adds SHOW LOG. Which buttons can be pressed is a
// separate matter that allHasCheck settles.
void BrowserViewController::setHomeBar(bool scanning, bool scanned, bool cleaning, bool done)
{
    const bool idle = !scanning && !scanned && !cleaning && !done;
    m_scanButton->setVisible(idle);
    m_scanProgress->setVisible(scanning);
    m_stopButton->setVisible(scanning);
    m_cleanProgress->setVisible(cleaning);
    m_homeCleanStop->setVisible(cleaning);
    // The label's parent is the whole strip, so its coloured background goes along with the text.
    m_selectSizeText->parentWidget()->setVisible(scanned || done);
    m_detailButton->setVisible(scanned || done);
    m_removeButton->setVisible(scanned || done);
    m_restartButton->setVisible(scanned || done);
    m_showLogButton->setVisible(done);
}

// Access

void BrowserViewController::fileSelect()
{
    m_fileSelectView->hide();
    m_scanProgressListParent->show();
    // grantFade starts this view at opacity 0, so showing it without a fade has to set full
    // opacity as well.
    PageAnimator::setOpacity(m_scanProgressListParent, 1.0);
    // Only an idle scan area gets the idle bar. If a scan has already left results, resetting the
    // bar here would take away the buttons that act on them.
    if (!isDoing() && m_scanProgressVC->state() == BrowserScanProgressViewController::Idle)
        setHomeBar(false, false, false, false);
}

// Cross-fades from the grant view to the scan area in 2000 ms, with m_isAniming set until it ends.
// With scan true, onScan follows another 1000 ms later, so about three seconds lie between the
// grant and the scan.
void BrowserViewController::grantFade(bool scan)
{
    m_isAniming = true;
    m_scanProgressListParent->show();
    PageAnimator::setOpacity(m_scanProgressListParent, 0.0);
    QPointer<BrowserViewController> guard(this);
    PageAnimator::fade(m_fileSelectView, 0.0, {}, 2000);
    PageAnimator::fade(
        m_scanProgressListParent, 1.0,
        [guard, scan] {
            if (!guard)
                return;
            guard->m_fileSelectView->hide();
            guard->m_isAniming = false;
            guard->setHomeBar(false, false, false, false);
            if (scan)
                QTimer::singleShot(1000, guard, [guard] {
                    // Starts again at the top of onScan. The access setting is stored by now, so
                    // this time it goes past the folder panel to the check for running browsers.
                    if (guard)
                        guard->onScan();
                });
        },
        2000);
}

void BrowserViewController::openPanelWithScane(bool scan)
{
    SoundPlayer::player().playLittleButtonSound();
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    const QStringList chosen = OpenPanel::run(m_root ? m_root->window() : nullptr, options);
    // Both paths are cleaned before they are compared, so a trailing slash or a doubled separator
    // does not make the home folder look like another one.
    const QString home = QDir::cleanPath(FileManagerAddation::homePath());
    for (const QString &path : chosen) {
        // The home folder itself only.
        if (QDir::cleanPath(path) != home)
            continue;
        const QString url = HomeFolderGrant::storeBookmark(path);
        if (!url.isEmpty() && delegate())
            delegate()->setUrlStr(url);
        // Posted before the fade begins, so other screens open without waiting for it. This
        // object's own observer ignores the post by its sender.
        NotificationCenter::defaultCenter().post(fileSelectNote, QVariant::fromValue<QObject *>(this));
        // Stored before grantFade, because the scan it may start asks for this setting and would
        // otherwise open the panel again.
        SettingModel::shareSettingModel().setSelectFile(true);
        grantFade(scan);
        return;
    }
}

// Called by the grant view. Unlike the panel that SCAN opens, this way in only reveals the scan
// area and leaves starting a scan to the user.
void BrowserViewController::selectFileFinish()
{
    grantFade(false);
}

void BrowserViewController::selectFileSuccess()
{
    SettingModel::shareSettingModel().setSelectFile(true);
    NotificationCenter::defaultCenter().post(fileSelectNote, QVariant::fromValue<QObject *>(this));
}

// Scan

void BrowserViewController::onScan()
{
    // Counted before the checks, so a press that is turned away below counts too.
    count("privacy_scan");
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    // Never over a clean whose work still changes the lists.
    if (isDoing() || m_cleanRunning)
        return;
    SoundPlayer::player().playClikSelectSound();
    if (!SettingModel::shareSettingModel().selectFile()) {
        openPanelWithScane(true);
        return;
    }
    const QList<RunningApplication> browsers = BrowserProcesses::hasBrowserRun();
    if (browsers.isEmpty()) {
        reallyScan();
        return;
    }
    // Tells sheetDisappear that the question was asked for a scan. A clean value left here would
    // make it start cleaning instead.
    m_pendingClean = NoClean;
    askBrowsersToQuit(browsers, localized("Some application should be closed for complete scan."));
}

// The sheet is made once and used again, so Continue is connected once and one press calls
// onIgnore once. The message and the list of applications differ between a scan and a clean and
// are set on every call.
void BrowserViewController::askBrowsersToQuit(const QList<RunningApplication> &browsers, const QString &why)
{
    if (!m_sheet) {
        m_sheet = new WuzSheet;
        m_sheet->setObjectName(QStringLiteral("browserSheet"));
        QPushButton *goOn = m_sheet->addButton(localized("Continue"));
        goOn->setObjectName(QStringLiteral("browserSheetContinue"));
        connect(goOn, &QPushButton::clicked, this, &BrowserViewController::onIgnore);
    }
    m_sheet->messageText()->setText(why + QLatin1Char('\n') + localized("Please quit the following applications by manually."));
    m_sheet->setApps(browsers);
    m_sheet->setExtendDelegate(this);
    m_sheet->beginOnWindow(m_root->window());
}

void BrowserViewController::onIgnore()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->setMenuItem(true);
    // Starts nothing itself: the scan or clean that was waiting is chosen in sheetDisappear from
    // m_pendingClean.
    m_sheet->endWithReturnCode(0);
}

void BrowserViewController::sheetDisappear()
{
    if (m_pendingClean == NoClean) {
        reallyScan();
        return;
    }
    // The origin is read before m_pendingClean is reset, and the reset comes before the clean
    // starts, so the next question does not inherit this answer.
    const bool fromHome = m_pendingClean == CleanFromHome;
    m_pendingClean = NoClean;
    // A browser still running keeps its cookies; the engine refuses them and says so.
    startClean(fromHome);
}

void BrowserViewController::reallyScan()
{
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    // onScan has already tested this, but the sheet may have been up in between, and other work
    // can have begun meanwhile.
    if (isDoing() || m_cleanRunning)
        return;
    if (delegate()) {
        delegate()->startRotateAnimi(index());
        delegate()->setWindowZoomDisable();
    }
    setIsDoing(true, Work::Scan);
    m_pages->setCurrentIndex(HomeFace);
    setHomeBar(true, false, false, false);
    m_scanProgress->setSpeed(0.06f);
    // The bar heads for 95% and no further while the engine works, since the scan's length is not
    // known. The remaining part is released when scan() has returned.
    m_scanProgress->setProgress(0.95f);
    m_scanProgress->startAnimi();
    m_scanProgressVC->startScan();
    if (delegate())
        delegate()->addScanningModule();
    // The number marks this scan. Callbacks carry it along, and one whose number is no longer the
    // current one is ignored.
    const quint64 scan = ++m_scanNumber;
    QPointer<BrowserViewController> guard(this);
    // Runs on this thread before the work is handed over, so it comes ahead of any Stop pressed
    // during this scan, even one pressed before the worker has begun.
    engine().askScan();
    Dispatch::async([guard, scan] {
        engine().scan();
        // Read as the scan returns: a Stop while the bar runs out cut nothing short.
        const bool stopped = engine().scanStopped();
        Dispatch::mainAsync([guard, scan, stopped] {
            if (!guard || scan != guard->m_scanNumber)
                return;
            guard->m_scanProgress->setSpeed(0.1f);
            guard->m_scanProgress->setProgress(1.0f);
            // Gives the bar time to run out: the part still missing plus a tenth, in milliseconds.
            // At 0.95 that is (0.05 + 0.1) * 1000, about 150 ms; at 0.5 it is about 600 ms. A full
            // bar still waits about 100 ms.
            const int wait = int((1.0 - guard->m_scanProgress->currentProgress() + 0.1) * 1000);
            Dispatch::after(wait, [guard, scan, stopped] {
                if (!guard)
                    return;
                // The counterpart of addScanningModule in reallyScan.
                if (guard->delegate())
                    guard->delegate()->reduceScanningModule();
                NotificationCenter::defaultCenter().post(QStringLiteral("Scan_finish_forOne"));
                guard->handleScanFinish(scan, stopped);
            });
        });
    });
}

// Only asks the engine to stop. The page keeps its scanning look until scan() returns and
// handleScanFinish runs, so a stopped scan ends by the same route as a complete one and shows what
// it had found.
void BrowserViewController::onStop()
{
    // The scan hears the Stop first: counting writes a file.
    if (!m_isAniming)
        engine().stopScan();
    count("privacy_scan_stop");
    if (!m_isAniming)
        SoundPlayer::player().playClikSelectSound();
}

void BrowserViewController::handleScanFinish(quint64 scan, bool stopped)
{
    // Tested again because a delay lies between the scan's return and this call.
    if (scan != m_scanNumber)
        return;
    // Counts what was found whether ticked or not, unlike allDataCount, which allHasCheck uses for
    // the selection.
    const int found = engine().allDataCountWithNOCheck();
    if (delegate())
        delegate()->stopRotateAnimi(index(), found);
    // The notice is titled "Scan Completed".
    if (!stopped)
        CommonFunction::sendNotification(BrowserScreenText::withCount(localized("%ld browser items can be cleaned"), found));
    m_scanProgressVC->endScan(stopped);
    setHomeBar(false, true, false, false);
    allHasCheck();
    // Comes after the results and the bar are in place, so onScan and startClean refuse to begin
    // until the page has settled.
    setIsDoing(false);
    if (delegate())
        delegate()->setWindowZoomEnable();
}

// Results

void BrowserViewController::onDetail()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    onSelectModule(0);
}

void BrowserViewController::onSelectModule(int group)
{
    Q_UNUSED(group); // the results always open on Chrome
    SoundPlayer::player().playLittleButtonSound();
    count("privacy_detail");
    // Details are built anew for each visit, so nothing of an earlier scan's page remains.
    // Deleting through the guarded pointer is harmless when there was none yet.
    delete m_detailVC.data();
    m_detailVC = new BrowserDetailViewController(m_detailParentView);
    // Ticking items on the detail page comes back through this callback and refreshes the
    // selection line and REMOVE button of both pages.
    m_detailVC->setAllHasCheck([this](bool any) { allHasCheck(any); });
    m_detailParentView->layout()->addWidget(m_detailVC);
    for (TrackingButton *tab : m_tabs)
        tab->setSelected(false);
    // The home page's button stays hidden while the results are open; onBack shows it again.
    m_restartButton->hide();
    m_detailVC->setBrowser(1);
    m_detailVC->reload();
    allHasCheck();
    QPointer<BrowserViewController> guard(this);
    // The list is shown once the page has come to rest. The detail page is tested again then,
    // because another visit may have replaced or deleted it during the slide.
    slideTo(ResultsFace, [guard] {
        if (!guard)
            return;
        if (guard->delegate())
            guard->delegate()->setWindowZoomEnable();
        if (guard->m_detailVC)
            guard->m_detailVC->showScrollView();
    });
}

void BrowserViewController::onBrowserTab(int browser)
{
    // A press on the tab that is already selected does nothing, so the list is not switched to the
    // browser it shows.
    if (!m_detailVC || m_tabs[browser]->selected())
        return;
    SoundPlayer::player().playLittleButtonSound();
    for (int other = 0; other < 3; ++other)
        m_tabs[other]->setSelected(other == browser);
    // The number has to be set first, since switchBrowser takes no argument of its own.
    m_detailVC->setBrowserType(browser);
    m_detailVC->switchBrowser();
}

void BrowserViewController::onBack()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    // Rows and selection line are worked out again only if the detail page's refreshFlag is set;
    // otherwise the home page keeps what it showed.
    if (m_detailVC && m_detailVC->refreshFlag()) {
        m_scanProgressVC->updateCleanData();
        allHasCheck();
    }
    m_restartButton->show();
    QPointer<BrowserViewController> guard(this);
    slideTo(HomeFace, [guard] {
        if (guard && guard->m_detailVC)
            guard->m_detailVC->back();
    });
}

// Switches the stack at once and moves only the arriving page. It comes from the right when its
// index is higher and from the left otherwise: going from home to results in a stack 800 wide, it
// starts at x = 800 and ends at 0. The direction has to be read before setCurrentIndex changes the
// index it is compared with.
void BrowserViewController::slideTo(Page page, std::function<void()> done)
{
    m_isAniming = true;
    const bool forward = page > m_pages->currentIndex();
    m_pages->setCurrentIndex(page);
    QWidget *view = m_pages->currentWidget();
    const int width = m_pages->width();
    view->move(forward ? width : -width, 0);
    QPointer<BrowserViewController> guard(this);
    PageAnimator::slide(view, 0, [guard, done = std::move(done)] {
        if (!guard)
            return;
        // Cleared before done runs, so if done starts another slide, the flag set by that slide is
        // not wiped out here.
        guard->m_isAniming = false;
        if (done)
            done();
    });
}

// Selection line

void BrowserViewController::allHasCheck(bool any)
{
    Q_UNUSED(any); // the engine's counts decide
    const int checked = engine().allDataCount();
    QString format;
    int number = checked;
    // Without a tick the line tells how many items were found, otherwise how many are ticked: 0
    // ticked of 5 gives "5   browser items were found", 1 ticked gives "1   unneeded item can be
    // removed safe". The three blanks belong to the keys and must stay for the lookup.
    if (checked < 1) {
        number = engine().allDataCountWithNOCheck();
        format = localized(number < 2 ? "%ld   browser item was found" : "%ld   browser items were found");
    } else {
        format = localized(checked < 2 ? "%ld   unneeded item can be removed safe" : "%ld   unneeded items can be removed safe");
    }
    const QString text = BrowserScreenText::withCount(format, number);
    for (QLabel *label : {m_selectSizeText, m_selectSizeText2})
        ToolScreenStyle::label(label, text, LabelStyle::KernString2, face("Helvetica Neue Light", 12), QColor(239, 239, 239));
    // Both REMOVE buttons need at least one ticked item and are dimmed to half when there is none.
    // onClean tests the count again for itself.
    const bool enabled = checked >= 1;
    m_detailButton->setEnabled(true);
    m_removeButton->setEnabled(enabled);
    m_removeButtonOnDetail->setEnabled(enabled);
    PageAnimator::setOpacity(m_removeButton, enabled ? 1.0 : 0.5);
    PageAnimator::setOpacity(m_removeButtonOnDetail, enabled ? 1.0 : 0.5);
}

// Clean

void BrowserViewController::onClean(bool fromHome)
{
    count("privacy_clean");
    SoundPlayer::player().playClikSelectSound();
    if (delegate())
        delegate()->setWindowZoomDisable();
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (isDoing() || m_cleanRunning || m_isAniming || engine().allDataCount() < 1)
        return;
    // A running browser rewrites its stores from memory: ask first, as before a scan.
    const QList<RunningApplication> browsers = BrowserProcesses::hasBrowserRun();
    if (!browsers.isEmpty()) {
        // Keeps which page asked, because startClean runs later from sheetDisappear and shows
        // either the home page or the log accordingly.
        m_pendingClean = fromHome ? CleanFromHome : CleanFromDetail;
        askBrowsersToQuit(browsers, localized("Some application should be closed for complete cleanup."));
        return;
    }
    startClean(fromHome);
}

void BrowserViewController::startClean(bool fromHome)
{
    // Repeats the tests of onClean, since this can also be reached after the sheet has been up,
    // when other work may have begun or the selection may have become empty.
    if (isDoing() || m_cleanRunning || m_isAniming || engine().allDataCount() < 1)
        return;
    // Stored as the clean begins, so one that is stopped halfway is dated as well.
    UserDefaults::standard().setValue(QStringLiteral("browserLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate())
        delegate()->startRotateAnimi(index());
    setIsDoing(true);
    m_scanProgressVC->startClean();
    setHomeBar(false, false, true, false);
    m_cleanProgress->setSpeed(0.1f);
    m_cleanProgress->setProgress(0.95f);
    m_cleanProgress->startAnimi();
    // The log page has a bar of its own that gets the same values, so the clean looks alike from
    // either page.
    m_logCleanProgress->setSpeed(0.1f);
    m_logCleanProgress->setProgress(0.95f);
    m_logCleanProgress->startAnimi();
    m_logCleanProgress->show();
    m_cleanStopButton->show();
    m_continueButton->hide();
    m_totleCount = engine().cookieCount() + engine().historyCount() + engine().topsiteCount() + engine().cacheCount()
        + engine().sessionCount() + engine().riskyCookieCount();
    m_removedCount = 0;

    // Hidden straight away because deleteLater takes effect only back in the event loop; until
    // then a visible old report would share the layout with the new one.
    if (m_cleanReportVC) {
        m_cleanReportVC->hide();
        m_cleanReportVC->deleteLater();
    }
    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    m_cleanParentView->layout()->addWidget(m_cleanReportVC);
    // The list has to be created before cleanData hands it to the report.
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().cleanData());
    m_cleanReportVC->setDelegate(this);
    // All five flags are cleared before the report starts. A leftover m_cleanReturned would let
    // the clean end on the page while the engine still works, and a leftover m_cleanEnded would
    // keep its end from showing at all.
    m_cleanFinishCalled = false;
    m_cleanReturned = false;
    m_cleanEnded = false;
    m_doneShown = false;
    m_cleanStopped = false;
    // Also when the log is not on screen.
    m_cleanReportVC->start();
    if (fromHome) {
        m_pages->setCurrentIndex(HomeFace);
        startCleanWork();
        return;
    }
    QPointer<BrowserViewController> guard(this);
    // The engine starts after the slide. onStopClean ignores presses while a page moves, so no
    // Stop can arrive here before the clean has been started.
    slideTo(LogFace, [guard] {
        if (guard)
            guard->startCleanWork();
    });
}

void BrowserViewController::startCleanWork()
{
    // Set until the engine returns and kept apart from isDoing; onScan and onClean test both, so
    // neither begins while the engine may still be changing its lists.
    m_cleanRunning = true;
    const quint64 clean = ++m_cleanNumber;
    QPointer<BrowserViewController> guard(this);
    Dispatch::async([guard, clean] {
        engine().clean();
        // Read as the clean returns: a Stop pressed after it ended cut nothing short.
        const bool stopped = engine().cleanStop();
        Dispatch::mainAsync([guard, clean, stopped] {
            if (!guard || clean != guard->m_cleanNumber)
                return;
            guard->m_cleanRunning = false;
            guard->m_cleanReturned = true;
            guard->m_cleanStopped = stopped;
            // The work ends as the engine returns, before the page shows the end.
            guard->removalReturned({{QStringLiteral("result"), engine().cleanRemovedCount()}, {QStringLiteral("tool"), toolIndex}});
            // The removed items' memory goes back after, off this thread: a
            // log-out meanwhile cuts nothing short.
            Dispatch::async([] { ReadBudget::giveMemoryBack(); });
            // Every line is finished: the list ends now.
            if (guard->m_cleanReportVC)
                guard->m_cleanReportVC->workEnded();
            // Ends the clean if the report has already finished. If it has not, cleanFinish does
            // so later, and if the end was already handled, m_cleanEnded makes this call do
            // nothing.
            guard->endCleanIfReady();
        });
    });
}

void BrowserViewController::onStopClean()
{
    count("privacy_clean_stop");
    if (m_isAniming)
        return;
    SoundPlayer::player().playClikSelectSound();
    // The engine and the report are both told. The result still waits for both of them in
    // endCleanIfReady, so the removed count includes what was cleaned before the stop.
    engine().stopClean();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void BrowserViewController::willCleanFinish()
{
    // Releases both bars from the 95% they were held at, with a speed of 0.3 in place of 0.1.
    m_cleanProgress->setSpeed(0.3f);
    m_cleanProgress->setProgress(1.0f);
    m_logCleanProgress->setSpeed(0.3f);
    m_logCleanProgress->setProgress(1.0f);
}

void BrowserViewController::cleanFinish()
{
    m_cleanFinishCalled = true;
    endCleanIfReady();
}

// The done panel waits for the cleaning screen and for the engine's clean:
// only then is the number of removed items known.
void BrowserViewController::endCleanIfReady()
{
    // Called from both sides, so the first call usually finds the other half missing and leaves.
    // m_cleanEnded lets the rest run once per clean.
    if (!m_cleanFinishCalled || !m_cleanReturned || m_cleanEnded)
        return;
    m_cleanEnded = true;
    m_removedCount = engine().cleanRemovedCount();
    AttributedText number;
    AttributedText::Attributes numberStyle;
    numberStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    // The parts are fractions of one: 0.2549, 0.6039 and 0.9569 of 255 are about 65, 154 and 244,
    // a light blue. The grey below is about 202 in all three.
    numberStyle.color = AttributedText::Color{0.2549, 0.6039, 0.9569, 1};
    numberStyle.kern = 2;
    numberStyle.alignment = AttributedText::Alignment::Left;
    number.append(BrowserScreenText::itemCount(m_removedCount), numberStyle);
    AttributedText cleaned;
    AttributedText::Attributes cleanedStyle;
    cleanedStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    cleanedStyle.color = AttributedText::Color{0.7922, 0.7922, 0.7922, 1};
    cleanedStyle.kern = 2;
    cleanedStyle.alignment = AttributedText::Alignment::Right;
    // The leading blanks are part of the key as well as the gap after the number; without them
    // another key would be looked up.
    cleaned.append(localized("   cleaned"), cleanedStyle);
    m_scanProgressVC->endClean(number, cleaned, m_cleanStopped);
    m_logCleanProgress->hide();
    m_cleanStopButton->hide();
    onDone2(false);
}

// Brings the home page to its state after a clean, or to idle with restart. It can run more than
// once for the same clean: when the clean ends, and again when HIDE LOG leads back from the log.
void BrowserViewController::onDone2(bool restart)
{
    // Captures a bare this, so the slide's callback tests the guard before it calls this.
    const auto finish = [this, restart] {
        if (delegate())
            delegate()->stopRotateAnimi(index());
        // The clean's own notice went as the engine returned; the done panel
        // coming back from the log tells again.
        if (std::exchange(m_doneShown, true))
            CleanFinishedNotice::post({{QStringLiteral("result"), m_removedCount}, {QStringLiteral("tool"), toolIndex}});
        setHomeBar(false, false, false, !restart);
        if (restart)
            setHomeBar(false, false, false, false);
        if (m_detailVC)
            m_detailVC->back();
        allHasCheck();
        if (delegate())
            delegate()->setWindowZoomEnable();
    };
    // Already at home there is nothing to slide; slideTo would bring the page in from the left
    // over itself.
    if (page() == HomeFace) {
        finish();
        return;
    }
    QPointer<BrowserViewController> guard(this);
    slideTo(HomeFace, [guard, finish] {
        if (guard)
            finish();
    });
}

void BrowserViewController::onShowLog()
{
    if (m_isAniming || !m_cleanReportVC)
        return;
    // SHOW LOG is offered only after a clean has ended, so HIDE LOG takes the place of STOP and
    // the progress bar here. startClean swaps them back.
    m_cleanStopButton->hide();
    m_logCleanProgress->hide();
    m_continueButton->show();
    slideTo(LogFace);
}

void BrowserViewController::onDone()
{
    if (m_isAniming)
        return;
    // Returns through onDone2 rather than slideTo alone, so the bar and the selection line are set
    // again on arrival.
    onDone2(false);
}

void BrowserViewController::onRestart()
{
    if (m_isAniming || isDoing())
        return;
    SoundPlayer::player().playLittleButtonSound();
    // Clears the scan area and offers SCAN again, but does not scan by itself.
    m_scanProgressVC->updateData();
    if (delegate())
        delegate()->resetCell(index());
    if (m_detailVC)
        m_detailVC->restart();
    // From the log the idle bar is set at the end of the slide home, inside onDone2; otherwise it
    // is set directly below.
    if (page() == LogFace) {
        onDone2(true);
        return;
    }
    setHomeBar(false, false, false, false);
}
