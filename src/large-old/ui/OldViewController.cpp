/*
 * Runs the large and old files tool as a stack of four pages: start, results, cleaning and done.
 * Scans and removals run on a worker through the shared engine, and their outcome returns to the
 * main thread, where a run number drops what belongs to an earlier run. The engine holds the
 * files, sizes and checks, and the pages read them from there. m_uiMode tells the stage of the
 * work and page() the page on show, and the two are set separately. A removal reaches the done
 * page only after both the cleaning screen and the worker have reported.
 */
#include "large-old/ui/OldViewController.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "large-old/OldFileScan.h"
#include "large-old/ui/OldCleanViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/UserBehavior.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ScreenBar.h"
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

OldFileScan &engine()
{
    return *OldFileScan::shareOldFileScan();
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

// The same number goes to setIndex, to the posted notifications and into the removal's result, so
// they must agree.
constexpr qint64 toolIndex = 3;
const QString kSavePathsKey = QStringLiteral("LargeSavePaths");
// OldFilesAutomation writes this key as a literal of its own, so the two must change together.
const QString kWarningHiddenKey = QStringLiteral("OldWarningHidden");

ImageButton *makeButton(QWidget *parent, const char *title, bool primary, const char *objectName)
{
    return ScreenBar::button(parent, title, primary, objectName, 24);
}

} // namespace

OldViewController::OldViewController(QObject *parent)
    : ToolBaseViewController(parent)
{
    setIndex(toolIndex);
}

OldViewController::~OldViewController()
{
    // The observers capture this; a notification posted later would otherwise call into a
    // destroyed screen.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The engine outlives the screen, but nothing is left to show its scan:
    // end it, so its worker does not run on into the application's end.
    if (m_scanRunning)
        engine().stop();
}

QWidget *OldViewController::loadView()
{
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("oldPage"));
    ToolScreenStyle::fillBackground(m_pages, QColor(53, 53, 59));

    // Saved folders win. With none saved, Downloads is offered only if the setting is on;
    // otherwise the list starts empty and onScan asks for a folder.
    const QStringList saved = UserDefaults::standard().value(kSavePathsKey).toStringList();
    if (!saved.isEmpty())
        m_files = saved;
    else if (SettingModel::shareSettingModel().selectFile())
        m_files << QDir(FileManagerAddation::homePath()).filePath(QStringLiteral("Downloads")); // not written back

    // Each builder appends its page to the stack, and page() reads the stack's index as a Page, so
    // the order of these calls must match the values of the enum.
    buildStartPage();
    buildResultsPage();
    buildCleaningPage();
    buildDonePage();
    // showPage looks at the cleaning panel and its two hosts, so it can run only after the last
    // builder.
    showPage(StartFace);
    updateFile(!m_files.isEmpty());

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("One_scan_finish"), [this](const Notification &) { enterDetailView(); });
    // The results are drawn again only while they show, because both ways onto that page,
    // enterDetailViewForScan and onDone, reload them anyway. The total on the start page is
    // refreshed in either case.
    center.addObserver(this, QStringLiteral("CleanDataFromOneScan"), [this](const Notification &) {
        if (m_uiMode == ResultsPage && page() == ResultsFace)
            m_detailVC->reload();
        m_selectVC->updateSize(engine().allSize(), localized("  files"));
    });
    // A result can be there before the view is. enterDetailView calls view() itself, so it waits
    // until loadView has returned, and the guard covers a screen deleted in the meantime.
    if (hasAlreadySanned())
        Dispatch::mainAsync([guard = QPointer<OldViewController>(this)] {
            if (guard)
                guard->enterDetailView();
        });
    return m_pages;
}

void OldViewController::buildStartPage()
{
    auto *start = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(start);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_selectVC = new SelectFilleViewController(start);
    m_selectVC->setDelegate(this);
    m_selectVC->setSaveKey(kSavePathsKey);
    m_selectVC->setTitleStr(localized("LARGE & OLD"));
    m_selectVC->setDetailStr(localized("Quickly find and delete old files which remain unopened for a long period by time frame."));
    m_selectVC->setIcon(NamedImage::pixmap(QStringLiteral("old-icon")));
    // The panel gets a pointer to the list, not a copy, so m_files must stay the same object for
    // as long as the panel lives.
    m_selectVC->setDatas(&m_files);
    layout->addWidget(m_selectVC, 1);

    // The scan controls sit in the panel's band: SCAN, or the bar and STOP.
    m_scanControls = m_selectVC->scanView();
    auto *band = new QHBoxLayout(m_scanControls);
    band->setContentsMargins(12, 4, 12, 4);
    band->setSpacing(12);
    m_scanButton = makeButton(m_scanControls, "SCAN", true, "oldScanButton");
    connect(m_scanButton, &QAbstractButton::clicked, this, &OldViewController::onScan);
    m_progressView = new ProgereeParentView(m_scanControls);
    m_progressView->setObjectName(QStringLiteral("oldScanProgress"));
    m_progressView->setFixedHeight(8);
    m_progressView->hide();
    m_stopButton = makeButton(m_scanControls, "STOP", false, "oldStopButton");
    connect(m_stopButton, &QAbstractButton::clicked, this, &OldViewController::onStop);
    m_stopButton->hide();
    m_scanDetail = ToolScreenStyle::makeLabel(m_scanControls);
    m_scanDetail->setObjectName(QStringLiteral("oldScanDetail"));
    ToolScreenStyle::label(m_scanDetail, localized("Analyzing you files..."), LabelStyle::KernString2, face("Helvetica Neue", 12),
        ToolScreenStyle::titleColor());
    // The stretches at both ends have factor 0: they share the spare width around SCAN while the
    // bar is hidden. Once the bar shows, its factor 1 gives it that width instead.
    band->addStretch();
    band->addWidget(m_scanButton);
    band->addWidget(m_scanDetail);
    band->addWidget(m_progressView, 1);
    band->addWidget(m_stopButton);
    band->addStretch();

    QWidget *bar = ScreenBar::make(start);
    m_restartButton = makeButton(bar, "RESTART", false, "oldRestartButton");
    connect(m_restartButton, &QAbstractButton::clicked, this, &OldViewController::onNewRestart);
    bar->layout()->addWidget(m_restartButton);
    // What a finished scan says beside RESTART: done, and where to look.
    m_completeBox = new QWidget(bar);
    auto *complete = new QVBoxLayout(m_completeBox);
    complete->setContentsMargins(0, 0, 0, 0);
    complete->setSpacing(0);
    m_okTitleText = ToolScreenStyle::makeLabel(m_completeBox);
    m_okTitleText->setObjectName(QStringLiteral("oldOkTitleText"));
    ToolScreenStyle::label(m_okTitleText, localized("Scan Completed"), LabelStyle::KernString2, face("Helvetica Neue Medium", 13),
        ToolScreenStyle::titleColor());
    m_detailText = ToolScreenStyle::makeLabel(m_completeBox);
    m_detailText->setObjectName(QStringLiteral("oldDetailText"));
    m_detailText->setWordWrap(true);
    ToolScreenStyle::label(m_detailText, localized("Review detailed scan to see the particular items Moravel offers to remove"),
        LabelStyle::KernString2, face("Helvetica Neue Light", 11), ToolScreenStyle::secondaryColor());
    complete->addWidget(m_okTitleText);
    complete->addWidget(m_detailText);
    // The stretch argument needs the box layout's own addWidget, so ScreenBar::make must keep
    // giving its bars a QHBoxLayout.
    static_cast<QHBoxLayout *>(bar->layout())->addWidget(m_completeBox, 1);
    m_restartBar = bar;
    // Sets the first state, with no bar and no texts; it needs the button, the bar and the labels
    // made above.
    setRestartShown(false);
    setScanTexts(false, false);
    layout->addWidget(bar);
    m_pages->addWidget(start);
}

void OldViewController::buildResultsPage()
{
    auto *results = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_detailVC = new OldDetailViewController(results);
    // A changed check alters only the line and REMOVE on this page, while an ignored file alters
    // the total that the start page shows.
    m_detailVC->setCheckChanged([this] { setSelectSizeString(); });
    m_detailVC->setIgnored([this] { updateWithIgnore(); });
    layout->addWidget(m_detailVC, 1);

    QWidget *bar = ScreenBar::make(results);
    auto *line = static_cast<QHBoxLayout *>(bar->layout());
    m_backButton = makeButton(bar, "BACK", false, "oldBackButton");
    connect(m_backButton, &QAbstractButton::clicked, this, &OldViewController::onBack);
    line->addWidget(m_backButton);
    m_selectSizeText = ToolScreenStyle::makeLabel(bar);
    m_selectSizeText->setObjectName(QStringLiteral("oldSelectSizeText"));
    m_selectSizeText->setWordWrap(true);
    line->addWidget(m_selectSizeText, 1);
    m_removeSettingButton = new QToolButton(bar);
    m_removeSettingButton->setObjectName(QStringLiteral("removeSettingButton"));
    m_removeSettingButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_removeSettingButton->setPopupMode(QToolButton::InstantPopup);
    m_removeSettingButton->setIconSize(QSize(16, 16));
    m_removeSettingButton->setAutoRaise(true);
    m_removeSettingButton->setCursor(Qt::PointingHandCursor);
    // The whole look, hovered and open too: a style sheet that sets only the
    // text colour leaves the desktop's light hover panel under a light text.
    m_removeSettingButton->setStyleSheet(
        QStringLiteral("QToolButton { color: rgb(239, 239, 239); background: transparent; border: 1px solid transparent;"
                       " border-radius: 4px; padding: 2px 6px; }"
                       "QToolButton:hover, QToolButton:pressed, QToolButton:open { background: rgb(74, 74, 84);"
                       " border-color: rgb(96, 96, 108); }"));
    m_removeSettingMenu = new QMenu(m_removeSettingButton);
    m_removeSettingMenu->setObjectName(QStringLiteral("removeSettingMenu"));
    // An action group is exclusive by default, so checking one mode unchecks the other.
    auto *modes = new QActionGroup(m_removeSettingMenu);
    m_trashAction = m_removeSettingMenu->addAction(localized("Move to Trash"), this, &OldViewController::onRemoveTrash);
    m_immediateAction = m_removeSettingMenu->addAction(localized("Remove Immediately"), this, &OldViewController::onRemoveImmeddiate);
    for (QAction *action : {m_trashAction, m_immediateAction}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    m_removeSettingButton->setMenu(m_removeSettingMenu);
    // Shows the saved mode without writing it back. The button and both checkable actions must
    // exist by now.
    showRemoveMode(UserDefaults::standard().boolForKey(OldFileScan::kRemoveImmediateKey));
    line->addWidget(m_removeSettingButton);
    m_removeButton = makeButton(bar, "REMOVE", true, "oldRemoveButton");
    connect(m_removeButton, &QAbstractButton::clicked, this, &OldViewController::onCleanOnDetail);
    line->addWidget(m_removeButton);
    layout->addWidget(bar);
    m_pages->addWidget(results);
}

void OldViewController::buildCleaningPage()
{
    auto *cleaning = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(cleaning);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(20, 10, 20, 6);
    heading->setSpacing(12);
    m_cleanTitle = ToolScreenStyle::makeLabel(cleaning);
    m_cleanTitle->setObjectName(QStringLiteral("oldCleanTitle"));
    ToolScreenStyle::label(
        m_cleanTitle, localized("LARGE & OLD"), LabelStyle::KernString2, face("Helvetica Neue Medium", 15), ToolScreenStyle::titleColor());
    m_cleanDetail = ToolScreenStyle::makeLabel(cleaning);
    m_cleanDetail->setObjectName(QStringLiteral("oldCleanDetail"));
    ToolScreenStyle::label(m_cleanDetail, localized("Unneeded Old Files Removal"), LabelStyle::KernString2,
        face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());
    heading->addWidget(m_cleanTitle);
    heading->addWidget(m_cleanDetail, 1);
    layout->addLayout(heading);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // The cleaning panel's column; the panel moves to whichever removal page shows.
    m_cleanPanelColumn = new QWidget(cleaning);
    m_cleanPanelColumn->setFixedWidth(340);
    auto *column = new QVBoxLayout(m_cleanPanelColumn);
    column->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_cleanPanelColumn);
    // Stays empty until reallyClean puts the report of its run into the layout.
    m_cleanHost = new QWidget(cleaning);
    auto *hostLayout = new QVBoxLayout(m_cleanHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_cleanHost, 1);
    layout->addLayout(middle, 1);
    QWidget *bar = ScreenBar::make(cleaning);
    auto *line = static_cast<QHBoxLayout *>(bar->layout());
    m_cleanProgress = new ProgereeParentView(bar);
    m_cleanProgress->setFixedHeight(8);
    line->addWidget(m_cleanProgress, 1);
    m_cleanStopButton = makeButton(bar, "STOP", false, "oldCleanStopButton");
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &OldViewController::onCleanStop);
    line->addWidget(m_cleanStopButton);
    m_doneButton = makeButton(bar, "Hide Log", true, "oldHideLogButton");
    // Hide Log comes into view only in showDone, so the done page cannot be opened from here
    // before its summary is filled.
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { showPage(DoneFace, true); });
    m_doneButton->hide();
    line->addWidget(m_doneButton);
    layout->addWidget(bar);
    m_pages->addWidget(cleaning);

    // The one cleaning panel starts in this column, and showPage moves it between the two hosts.
    // What it shows therefore carries over from the cleaning page to the done page.
    m_cleanProgressVC = new OldCleanViewController(m_cleanPanelColumn);
    column->addWidget(m_cleanProgressVC);
    m_cleanProgressVC->setBackFromRemove([this] { onDone(); });
}

void OldViewController::buildDonePage()
{
    auto *done = new QWidget(m_pages);
    auto *outer = new QVBoxLayout(done);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_donePanelHost = new QWidget(done);
    // The tool's faint clock beside the summary.
    m_largeImage = new ImageView(m_donePanelHost);
    m_largeImage->setObjectName(QStringLiteral("oldLargeImage"));
    m_largeImage->setImageNamed(QStringLiteral("old-background"));
    m_largeImage->setFixedSize(280, 180);
    m_largeImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The image is not in the host's layout, so nothing but eventFilter places it, at each resize
    // of the host.
    m_donePanelHost->installEventFilter(this);
    auto *host = new QVBoxLayout(m_donePanelHost);
    host->setContentsMargins(40, 0, 40, 0);
    outer->addWidget(m_donePanelHost, 1);
    QWidget *bar = ScreenBar::make(done);
    auto *line = static_cast<QHBoxLayout *>(bar->layout());
    m_doneRestartButton = makeButton(bar, "RESTART", false, "oldDoneRestartButton");
    connect(m_doneRestartButton, &QAbstractButton::clicked, this, &OldViewController::onNewRestart);
    line->addWidget(m_doneRestartButton);
    line->addStretch();
    m_showLogButton = makeButton(bar, "Show Log", false, "oldShowLogButton");
    connect(m_showLogButton, &QAbstractButton::clicked, this, &OldViewController::onShowLog);
    line->addWidget(m_showLogButton);
    outer->addWidget(bar);
    m_pages->addWidget(done);
}

QLabel *OldViewController::completeSizeText() const
{
    return m_cleanProgressVC->cleanSizeText();
}

QLabel *OldViewController::completeText() const
{
    return m_cleanProgressVC->titleText();
}

OldViewController::Page OldViewController::page() const
{
    // Before loadView there is no stack, and callers then get the start page.
    return m_pages ? Page(m_pages->currentIndex()) : StartFace;
}

bool OldViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_donePanelHost && event->type() == QEvent::Resize) {
        // Keeps 20 pixels free on the right and 10 below. In a host of 900 by 500 the 280 by 180
        // image goes to x = 900 - 280 - 20 = 600 and y = 500 - 180 - 10 = 310.
        const QSize size = m_largeImage->size();
        // In the free corner under the summary, clear of its texts and list.
        m_largeImage->move(m_donePanelHost->width() - size.width() - 20, m_donePanelHost->height() - size.height() - 10);
        // The cleaning panel joins the host later and would lie above the image. The image lets
        // mouse events through, so on top it does not block the panel.
        m_largeImage->raise();
    }
    // The event is only watched, never swallowed, so the host still handles its own resize.
    return ToolBaseViewController::eventFilter(watched, event);
}

// The bar also holds the texts of a finished scan, so those need both this call and setScanTexts
// to be seen.
void OldViewController::setRestartShown(bool shown)
{
    m_restartButton->setVisible(shown);
    m_restartBar->setVisible(shown);
}

void OldViewController::start()
{
    // animi() reads the cleaning panel, which loadView creates.
    view();
    animi();
    // start() may be called again while the screen runs; the test keeps it to one timer, ticking
    // ten times a second.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &OldViewController::animi);
        m_timer->start();
    }
    // The folder rows take the panel's width once it has been laid out.
    QPointer<OldViewController> guard(this);
    // The conditions are tested when the call runs, not when it is queued, because a scan may have
    // begun or another page may have opened in between.
    QTimer::singleShot(0, this, [guard] {
        if (guard && !guard->isDoing() && guard->page() == StartFace && !guard->m_selectVC->hasScan())
            guard->m_selectVC->reloadData();
    });
}

// Ends only the pulsing; a scan or removal under way goes on. The pointer must be cleared, since
// start() and isPulsing() read it to tell whether the timer runs.
void OldViewController::exit()
{
    delete m_timer;
    m_timer = nullptr;
}

bool OldViewController::isPulsing() const
{
    return m_timer != nullptr;
}

void OldViewController::animi()
{
    if (!app())
        return;
    app()->updateanimiAlpha();
    // The panel's image breathes while files are being removed.
    const qreal alpha = m_cleanProgressVC->isCleaning() ? qBound(0.0, qreal(app()->animiAlpha()), 1.0) : 1.0;
    // Set on each tick, also when nothing is being removed: the first tick after a removal puts
    // the image back to full opacity instead of leaving it at its last dim value.
    OpacityEffect::setOpacity(m_cleanProgressVC->imageView(), alpha);
}

// Puts the cleaning panel into the host that the page needs, then switches the stack, with a slide
// if asked. The switch itself is immediate, so page() gives the new page while the slide still
// runs.
void OldViewController::showPage(Page page, bool animated)
{
    // The cleaning panel stands beside the log, and alone on the done page.
    QWidget *panelHost = page == DoneFace ? m_donePanelHost : m_cleanPanelColumn;
    if (m_cleanProgressVC->parentWidget() != panelHost) {
        m_cleanProgressVC->setParent(panelHost);
        panelHost->layout()->addWidget(m_cleanProgressVC);
        // setParent hides a widget, so the panel must be shown again after each move.
        m_cleanProgressVC->show();
    }
    // Read before the switch, because the direction of the slide depends on the page that was
    // left.
    const int from = m_pages->currentIndex();
    m_pages->setCurrentIndex(page);
    if (!animated || from == page)
        return;
    // The new page slides in by one page width, from the side it lies on.
    QWidget *incoming = m_pages->currentWidget();
    // The stack lays the page out once it shows; that must not end the slide early.
    QCoreApplication::sendPostedEvents(m_pages, QEvent::LayoutRequest);
    m_pages->layout()->activate();
    const int width = m_pages->width();
    // With a width of 800, going from start to results begins at x = 800 and moves left to 0;
    // going back begins at -800 and moves right.
    incoming->move(page > from ? width : -width, 0);
    PageAnimator::slide(incoming, 0);
}

// The tool-screen contract

bool OldViewController::hasScanData()
{
    // A screen never shown may hold the one-click scan's result.
    if (!alreadyLoadView() || !m_selectVC)
        return true;
    // The results and removal modes both follow a finished scan, so only the start mode has to ask
    // the panel.
    return m_uiMode != StartPage || m_selectVC->hasScan();
}

void OldViewController::addFiles(const QStringList &paths)
{
    view();
    // Folders handed over while busy, while a result shows or on the results page are not taken.
    if (isDoing() || m_uiMode != StartPage || page() != StartFace || m_selectVC->hasScan())
        return;
    m_selectVC->addPaths(paths);
}

void OldViewController::enterDetailView()
{
    // Lands on the start page with the scan's total and RESTART, not on the results page, which
    // enterDetailViewForScan opens. It takes over a result that another scan has put into the
    // engine.
    view();
    if (m_uiMode == StartPage && app()) {
        app()->stopRotateAnimi(index(), engine().allSize());
        setIsDoing(false);
    }
    if (m_uiMode == Removal)
        m_hasCleanLog = false;
    // The tests above need the mode that is being left, so it changes only here.
    m_uiMode = StartPage;
    m_detailVC->back();
    m_progressView->hide();
    m_stopButton->hide();
    m_scanButton->show();
    setScanTexts(false, true);
    showPage(StartFace);
    setRestartShown(true);
    m_selectVC->endScan(engine().allSize(), localized("  files"));
}

void OldViewController::updateFile(bool hasEntries)
{
    // SCAN stays enabled for an empty list too, because onScan then asks for a folder instead of
    // scanning.
    m_scanButton->setEnabled(true);
    Q_UNUSED(hasEntries);
}

// Scan

void OldViewController::onScan()
{
    count("old_scan");
    if (app() && app()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    // With no folder there is nothing to scan: this click only opens the choice of one and leaves
    // the screen idle.
    if (m_files.isEmpty()) {
        m_selectVC->addFile();
        return;
    }
    setIsDoing(true, Work::Scan);
    if (app())
        app()->startRotateAnimi(index());
    // The worker gets this list by value, so later changes to m_files do not reach a scan that is
    // already running.
    const QStringList paths = CommonFunction::removePathForDuplicate(m_files);
    m_scanButton->hide();
    setRestartShown(false);
    m_progressView->show();
    m_stopButton->show();
    setScanTexts(true, false);
    m_selectVC->startScan();
    // A scan of the whole home takes minutes; the bar creeps accordingly.
    const bool wholeHome = m_files.contains(FileManagerAddation::homePath());
    m_progressView->setSpeed(wholeHome ? 0.0002f : 0.0025f);
    // The bar aims at 0.97 because the real end is unknown; the rest is left for the moment the
    // worker returns.
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();
    // scanFinished takes this back with reduceScanningModule.
    if (app())
        app()->addScanningModule();
    // Marks this run. If scan 1 reports after scan 2 has begun, it finds the number 2 and drops
    // out.
    const quint64 scan = ++m_scanNumber;
    m_scanRunning = true;
    QPointer<OldViewController> guard(this);
    // Runs on the main thread before the worker is queued, so it always comes before a Stop meant
    // for this scan.
    engine().askScan();
    // The worker touches only the engine. The screen is reached again on the main thread, where
    // the guard tells whether it still exists.
    Dispatch::async([guard, paths, scan] {
        engine().scanOldFile_New(paths);
        Dispatch::mainAsync([guard, scan] {
            if (!guard || scan != guard->m_scanNumber)
                return;
            guard->m_progressView->setSpeed(0.1f);
            guard->m_progressView->setProgress(1.0f);
            // Gives the bar time to fill: the missing share counts as that part of a second, plus
            // 0.3 seconds. At 0.5 the wait is (1.0 - 0.5 + 0.3) * 1000 = 800 ms, and at 1.0 it is
            // 300 ms.
            const int wait = int((1.0 - guard->m_progressView->currentProgress() + 0.3) * 1000);
            Dispatch::after(wait, [guard, scan] {
                if (guard)
                    guard->scanFinished(scan);
            });
        });
    });
}

// Only tells the engine to end. The page changes when the worker returns and takes the usual way
// to scanFinished, which then shows what was found so far.
void OldViewController::onStop()
{
    // The walk hears the Stop first: counting writes a file.
    engine().stop();
    count("old_scan_stop");
}

void OldViewController::scanFinished(quint64 scan)
{
    // Tested again because the wait for the bar lies between the worker's return and this call: a
    // newer scan may have started, or enterDetailView may have ended the work.
    if (scan != m_scanNumber || !isDoing())
        return;
    m_scanRunning = false;
    const qint64 size = engine().allSize();
    if (app())
        app()->stopRotateAnimi(index(), size);
    setIsDoing(false);
    m_progressView->hide();
    m_stopButton->hide();
    m_scanButton->show();
    setScanTexts(false, true);
    m_selectVC->endScan(size, localized("  files"));
    setRestartShown(true);
    if (app())
        app()->reduceScanningModule();
    // bFinish() is true for a scan that was stopped, as setScanTexts reads it too, so only a scan
    // that ran to its end sends the notification.
    if (!engine().bFinish()) {
        CommonFunction::sendNotification(
            StringAddition::stringWithFormat(localized("%@ files can be cleaned"), {CommonFunction::getSizeString(size)}),
            localized("Old Files"));
    }
    // Posted last, when the screen is idle and shows its total, because a listener may go straight
    // on to a removal, as OldFilesAutomation does.
    NotificationCenter::defaultCenter().post(QStringLiteral("Scan_finish_forOne"), toolIndex);
}

// Serves the RESTART buttons of both the start page and the done page, so it resets the panel, the
// results and the engine's data whichever of the two shows.
void OldViewController::onNewRestart()
{
    m_detailVC->back();
    m_scanButton->show();
    setScanTexts(false, false);
    m_selectVC->onRestart();
    m_detailVC->resetUI();
    if (app())
        app()->resetCell(index());
    engine().createEmptyData();
    setRestartShown(false);
    m_hasCleanLog = false;
    NotificationCenter::defaultCenter().post(QStringLiteral("ModuleRestart"), toolIndex);
    showPage(StartFace);
}

// Results

void OldViewController::enterDetailViewForScan()
{
    count("old_detail");
    m_uiMode = ResultsPage;
    setRestartShown(false);
    // Reloaded at each entry, because checks can be set in the engine from outside this page, as
    // OldFilesAutomation does just before it calls this.
    m_detailVC->reload();
    setSelectSizeString();
    showPage(ResultsFace, true);
    m_detailVC->showScrollView();
}

// Keeps the scan's result and its checks; only the mode and the page change, so the results can be
// opened again without a new scan.
void OldViewController::onBack()
{
    m_uiMode = StartPage;
    m_detailVC->back();
    setRestartShown(true);
    showPage(StartFace, true);
    m_selectVC->endScan(engine().allSize(), localized("  files"));
}

void OldViewController::updateWithIgnore()
{
    // The results page stays on show; this only brings the total on the start page behind it up to
    // date.
    m_selectVC->endScan(engine().allSize(), localized("  files"));
}

void OldViewController::setSelectSizeString()
{
    // With something checked the line gives the checked size, otherwise the size of all files
    // found.
    const qint64 checked = engine().allCheckSize();
    const QString text = checked > 0
        ? StringAddition::stringWithFormat(localized("%@   unneeded files can be removed safe"), {CommonFunction::getSizeString(checked)})
        : StringAddition::stringWithFormat(localized("%@   files were found"), {CommonFunction::getSizeString(engine().allSize())});
    ToolScreenStyle::label(m_selectSizeText, text, LabelStyle::KernString2, face("Helvetica Neue Light", 12), QColor(239, 239, 239));
    // The count is asked too because checked files may be empty: one checked file of 0 bytes gives
    // a size of 0 but a count of 1, and REMOVE must still work.
    m_removeButton->setEnabled(checked > 0 || engine().allCheckCount() > 0);
}

// Removal

void OldViewController::setRemoveImmediately(bool immediately)
{
    // Saved at once, because onCleanOnDetail reads the preference, not the menu, to word its
    // warning.
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, immediately);
    UserDefaults::standard().synchronize();
    showRemoveMode(immediately);
}

void OldViewController::showRemoveMode(bool immediately)
{
    // setChecked does not emit triggered, the signal the menu's slots are connected to, so showing
    // a mode never saves it again.
    m_trashAction->setChecked(!immediately);
    m_immediateAction->setChecked(immediately);
    // The hyphens in these names are the fullwidth character U+FF0D; a plain hyphen would ask for
    // a different image.
    m_trashImageName = immediately ? QStringLiteral("remove\uFF0Dtype2\uFF0Dicon") : QStringLiteral("remove\uFF0Dtype\uFF0Dicon");
    m_removeSettingButton->setIcon(NamedImage::icon(m_trashImageName));
    m_removeSettingButton->setText(localized(immediately ? "Remove Immediately" : "Move to Trash"));
}

// Three states are used: (true, false) while scanning, (false, true) once finished, and (false,
// false) for neither text. If both were true, scanning would win.
void OldViewController::setScanTexts(bool scanning, bool finished)
{
    m_scanDetail->setVisible(scanning);
    m_completeBox->setVisible(finished && !scanning);
    // The title is chosen here and not when the page is built, since only now is it known whether
    // the scan was stopped.
    if (finished && !scanning) {
        // A stopped scan found only part: it must not read as completed.
        ToolScreenStyle::label(m_okTitleText, localized(engine().bFinish() ? "Scan Stopped" : "Scan Completed"), LabelStyle::KernString2,
            face("Helvetica Neue Medium", 13), ToolScreenStyle::titleColor());
    }
}

void OldViewController::onCleanOnDetail()
{
    count("old_clean");
    // The hidden warning skips the question altogether, in both removal modes.
    if (UserDefaults::standard().boolForKey(kWarningHiddenKey)) {
        reallyClean();
        return;
    }
    const qint64 items = engine().allCheckCount();
    AlertRequest request;
    // The number is put in after translation, so each translated text must keep its %ld. One item
    // takes the first text and five take the second.
    request.messageText
        = localized(items < 2 ? "Are you sure to delete this %ld item permanently?" : "Are you sure to delete these %ld items permanently?")
              .replace(QStringLiteral("%ld"), QString::number(items));
    // Only immediate removal gets this line; for the Trash the extra text stays empty.
    request.informativeText
        = UserDefaults::standard().boolForKey(OldFileScan::kRemoveImmediateKey) ? localized("The operation cannot be undone") : QString();
    request.buttons = {localized("YES"), localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    QPointer<OldViewController> guard(this);
    // The sheet answers later through the callback, by which time the screen may be gone, hence
    // the guard.
    AlertPanel::runSheet(m_pages->window(), request, [guard](const AlertResult &answer) {
        if (!guard)
            return;
        // Handled before the button is looked at, so the choice is kept even when the answer is
        // NO.
        if (answer.suppressed) {
            UserDefaults::standard().setBool(kWarningHiddenKey, true);
            UserDefaults::standard().synchronize();
        }
        // Index 0 is YES, by the order of request.buttons above; changing that order would turn
        // the answers round.
        if (answer.buttonIndex == 0)
            guard->reallyClean();
    });
}

void OldViewController::reallyClean()
{
    m_uiMode = Removal;
    if (app() && app()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    setIsDoing(true);
    UserDefaults::standard().setValue(QStringLiteral("oldLastCleanDateKey"), QDateTime::currentDateTime());
    if (app())
        app()->startRotateAnimi(index());

    // The result of an earlier removal must never be reported for this one.
    m_cleanResult.reset();
    // endCleanIfReady reads this flag, the result and m_hasCleanLog together, so all three must be
    // cleared before the new run can report.
    m_cleanFinishCalled = false;
    m_hasCleanLog = false;
    const quint64 clean = ++m_cleanNumber;
    // deleteLater waits for the event loop, so the old report is hidden first; otherwise it would
    // show beside the new one in the same layout for a moment.
    if (m_cleanReportVC) {
        m_cleanReportVC->hide();
        m_cleanReportVC->deleteLater();
    }
    m_cleanReportVC = new CleanReportVC(m_cleanHost);
    // It shares the page with the cleaning panel: the narrow margins.
    m_cleanReportVC->setOnScan(true);
    m_cleanHost->layout()->addWidget(m_cleanReportVC);
    // Must come before setDatas, because the report takes the list that this call prepares.
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().oldCleanData());
    m_cleanProgressVC->startClean();
    m_cleanReportVC->setDelegate(this);
    m_cleanStopButton->show();
    m_doneButton->hide();
    m_cleanProgress->setSpeed(0.03f);
    m_cleanProgress->setProgress(0.97f);
    m_cleanProgress->startAnimi();
    showPage(CleaningFace, true);
    m_cleanReportVC->show();
    // Also when the window is not on screen (the screen starts on its first show).
    m_cleanReportVC->start();

    QPointer<OldViewController> guard(this);
    // Queued last: the old result is cleared, the number is set and the report has its data before
    // the worker can deliver anything.
    Dispatch::async([guard, clean] {
        CleanResultPtr result = engine().clean();
        Dispatch::mainAsync([guard, clean, result] {
            if (guard)
                guard->storeResult(clean, result);
        });
    });
}

void OldViewController::storeResult(quint64 clean, const CleanResultPtr &result)
{
    // A removal that returns after a newer one has begun must not end the newer one.
    if (clean != m_cleanNumber)
        return;
    // A null result becomes an empty one. endCleanIfReady takes a null m_cleanResult to mean that
    // the worker is still busy, so the done page would otherwise never come.
    m_cleanResult = result ? result : CleanResult::create();
    // The work ends as the engine returns, before the page shows the end;
    // the bytes that left the disk stand for the result.
    removalReturned({{QStringLiteral("result"), m_cleanResult->totleSize()}, {QStringLiteral("tool"), toolIndex}});
    // Every line is finished: the list ends now.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    endCleanIfReady();
}

void OldViewController::willCleanFinish()
{
    // Sends the bar on from its waiting mark of 0.97 to the end, and faster than before.
    m_cleanProgress->setSpeed(0.3f);
    m_cleanProgress->setProgress(1.0f);
}

void OldViewController::cleanFinish()
{
    // Remembered, because the worker may not have delivered yet; storeResult then makes the call
    // that opens the done page.
    m_cleanFinishCalled = true;
    endCleanIfReady();
}

// The done panel waits for both the cleaning screen and the worker: after a
// Stop the screen may end while the worker still removes.
void OldViewController::endCleanIfReady()
{
    // Whichever side reports second gets through. After a Stop, cleanFinish may come first and
    // return here for lack of a result, and storeResult then passes. m_hasCleanLog keeps a further
    // call from opening the page again.
    if (!m_cleanFinishCalled || !m_cleanResult || m_hasCleanLog)
        return;
    showDone(false);
}

void OldViewController::showDone(bool fromRestart)
{
    m_hasCleanLog = true;
    const qint64 removed = m_cleanResult ? m_cleanResult->totleSize() : 0;
    // The panel gets the bytes removed and whether the report was stopped, which onCleanStop has
    // set on it.
    m_cleanProgressVC->endClean(removed, m_cleanReportVC && m_cleanReportVC->stop());
    m_cleanStopButton->hide();
    m_doneButton->show();
    showPage(DoneFace, true);
    if (fromRestart)
        return;
    if (app()) {
        app()->addCleanTotle(removed);
        app()->stopRotateAnimi(index());
    }
}

// Opens no page itself: the engine is told to end its work and the report is marked as stopped,
// and the done page follows once both have reported.
void OldViewController::onCleanStop()
{
    count("old_clean_stop");
    engine().cleanStop();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void OldViewController::onShowLog()
{
    // The report of the last removal stays in its host until reallyClean replaces it. showPage
    // also brings the cleaning panel back beside it.
    if (m_cleanReportVC)
        showPage(CleaningFace, true);
}

// The cleaning panel's way back to the results. They are loaded and summed up again from the
// engine, because the removal may have changed what it holds.
void OldViewController::onDone()
{
    m_uiMode = ResultsPage;
    m_detailVC->reload();
    setSelectSizeString();
    showPage(ResultsFace, true);
    m_detailVC->showScrollView();
}
