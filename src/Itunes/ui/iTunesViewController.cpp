/*
 * Runs the iTunes junk tool as three stacked pages: start, detail and clean. loadView() builds
 * them and showPage() switches between them. A scan goes from onScan() to a worker and comes back
 * through scanFinish() to showSummary(). A clean goes from onClean() to a worker and ends in
 * endClean() once both the report view and the worker have finished. The workers call only the
 * shared scanner, and their results return to the main thread behind a QPointer guard. The figures
 * stay in the scanner, so labels read them afresh whenever they are updated.
 */
#include "Itunes/ui/iTunesViewController.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/iTunesCleanProgressViewController.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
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
#include "toolscreen/PageAnimator.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolPageParts.h"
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

// The scan, the clean and the labels all go through this one shared scanner, so what one step
// leaves in it is what the next step reads.
ItunesScanner &engine()
{
    return *ItunesScanner::shareInstance();
}

const QString kSummaryDes = QStringLiteral("  iTunes junk files");

ImageButton *primaryButton(QWidget *parent, const char *title)
{
    return SecurityStyle::primaryButton(parent, title);
}

ImageButton *secondaryButton(QWidget *parent, const char *title)
{
    return SecurityStyle::secondaryButton(parent, title);
}

// Hands back two things: the strip itself and, through layout, the row its buttons go into. The
// strip owns that row, so callers must not delete it.
QWidget *bar(QWidget *parent, QHBoxLayout **layout)
{
    auto *view = new QWidget(parent);
    view->setFixedHeight(64);
    ToolScreenStyle::fillBackground(view, QColor(40, 40, 46));
    *layout = new QHBoxLayout(view);
    (*layout)->setContentsMargins(20, 0, 20, 0);
    return view;
}

} // namespace

iTunesViewController::iTunesViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

iTunesViewController::~iTunesViewController()
{
    // The observer added in loadView() captures a bare this, so it has to go before the object
    // does. The QPointer below is null if the pane is already gone, and deleting null does
    // nothing.
    NotificationCenter::defaultCenter().removeObserver(this);
    delete m_detailVC;
}

// Defined here because QPointer casts down from QObject, which needs the complete class; the
// header only declares the name. The same holds for cleanReportVC().
iTunesShowVC *iTunesViewController::detailVC() const
{
    return m_detailVC;
}

CleanReportVC *iTunesViewController::cleanReportVC() const
{
    return m_cleanReportVC;
}

// Without a delegate nothing can be asked, and the answer is false, so scans and cleans go ahead.
bool iTunesViewController::isDoingMemory() const
{
    return delegate() && delegate()->isDoingMemory();
}

QWidget *iTunesViewController::loadView()
{
    m_page = new QWidget;
    ToolScreenStyle::fillBackground(m_page, QColor(30, 30, 34));
    // The stack must exist before the build functions, which add their pages to it. Their order
    // gives the indexes start 0, detail 1 and clean 2, and showPage() takes its slide direction
    // from these.
    m_pages = new QStackedLayout(m_page);
    buildStartPage();
    buildDetailPage();
    buildCleanPage();
    showPage(m_parentView);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("itunePathScanModuleFinsh"), [this](const Notification &note) {
        const QString path = note.object.toString();
        QPointer<iTunesViewController> guard(this);
        // The path is copied into a task for the main thread, where widgets may be touched. By the
        // time it runs the controller may have been destroyed, hence the guard.
        Dispatch::mainAsync([guard, path] {
            if (guard && guard->m_selectFileVC->pathLabel()) {
                guard->m_selectFileVC->pathLabel()->show();
                guard->m_selectFileVC->pathLabel()->setText(path);
            }
        });
    });
    return m_page;
}

void iTunesViewController::buildStartPage()
{
    m_parentView = new QWidget(m_page);
    // The dark page of the other folder tools, not a white field around the panel.
    ToolScreenStyle::fillBackground(m_parentView, QColor(44, 44, 50));
    auto *layout = new QVBoxLayout(m_parentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_selectFileVC = new SelectFilleViewController(m_parentView);
    m_selectFileVC->setSupportFile(false);
    m_selectFileVC->setTitleStr(localized("iTunes Junk"));
    m_selectFileVC->setDetailStr(localized("Clean unwanted iOS Device Backups, Applications, Software Updates, and Fractured Downloads."));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("itunesclean-icon")));
    m_selectFileVC->setDelegate(this);
    m_selectFileVC->setNoSupportDrag(true);
    m_selectFileVC->setScanTexts(localized("Analyzing you files..."), localized("Scan Completed"),
        localized("Review detailed scan to see the particular items Moravel offers to remove"));
    // The scan looks where the devices keep their files: no folders to choose.
    m_selectFileVC->setFolderChoice(false);
    layout->addWidget(m_selectFileVC, 1);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = bar(m_parentView, &buttons);
    // SCAN, the progress group and REMOVE share the middle of this row between two stretches. Only
    // their visibility decides which is seen, so code that shows one has to hide the others.
    m_newRestartButton = secondaryButton(bottom, "RESTART");
    connect(m_newRestartButton, &QAbstractButton::clicked, this, &iTunesViewController::onNewRestart);
    buttons->addWidget(m_newRestartButton);
    buttons->addStretch(1);
    m_scanImageView = makeGlow(bottom);
    m_scanButton = primaryButton(bottom, "SCAN");
    connect(m_scanButton, &QAbstractButton::clicked, this, &iTunesViewController::onScan);
    buttons->addWidget(m_scanButton);
    m_scanProgressParentView = new QWidget(bottom);
    auto *progressLayout = new QHBoxLayout(m_scanProgressParentView);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_scanProgressView = new ProgereeParentView(m_scanProgressParentView);
    m_scanProgressView->setFixedSize(340, 6);
    progressLayout->addWidget(m_scanProgressView);
    // STOP sits inside the progress group, so showing or hiding m_scanProgressParentView handles
    // the bar and its button together.
    m_stopButton = secondaryButton(m_scanProgressParentView, "STOP");
    connect(m_stopButton, &QAbstractButton::clicked, this, &iTunesViewController::onStop);
    progressLayout->addWidget(m_stopButton);
    buttons->addWidget(m_scanProgressParentView);
    m_removeButton = primaryButton(bottom, "REMOVE");
    // Passing false makes handleDone() return to the start page after the clean; the detail page's
    // button passes true through reallyClean().
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { onClean(false); });
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    layout->addWidget(bottom);

    m_scanProgressParentView->hide();
    m_removeButton->hide();
    m_newRestartButton->hide();
    m_pages->addWidget(m_parentView);
}

void iTunesViewController::buildDetailPage()
{
    m_detailParentView = new QWidget(m_page);
    auto *layout = new QVBoxLayout(m_detailParentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout *top = nullptr;
    QWidget *topView = bar(m_detailParentView, &top);
    topView->setFixedHeight(48);
    m_backButton = ToolScreenStyle::makeImageButton(topView, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    m_backButton->setFixedSize(30, 30);
    connect(m_backButton, &QAbstractButton::clicked, this, &iTunesViewController::onBack);
    top->addWidget(m_backButton);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_detailTopTitle = ToolScreenStyle::makeLabel(topView);
    ToolScreenStyle::label(
        m_detailTopTitle, localized("ITUNES JUNK"), LabelStyle::ShadowsTitle, face("Helvetica Neue", 14), ToolScreenStyle::titleColor());
    m_detailTopDes = ToolScreenStyle::makeLabel(topView);
    titles->addWidget(m_detailTopTitle);
    titles->addWidget(m_detailTopDes);
    top->addLayout(titles, 1);
    layout->addWidget(topView);

    // Stays empty until makeDetailPage() puts a list pane into it, since there is nothing to list
    // before a scan.
    m_detailHost = new QWidget(m_detailParentView);
    new QVBoxLayout(m_detailHost);
    m_detailHost->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detailHost, 1);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = bar(m_detailParentView, &buttons);
    m_restartButton = secondaryButton(bottom, "RESTART");
    connect(m_restartButton, &QAbstractButton::clicked, this, &iTunesViewController::onRestart);
    buttons->addWidget(m_restartButton);
    buttons->addStretch(1);
    m_secondCleanImage = makeGlow(bottom);
    m_removeButtonOnDetail = primaryButton(bottom, "REMOVE");
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &iTunesViewController::onCleanOnDetail);
    buttons->addWidget(m_removeButtonOnDetail);
    buttons->addStretch(1);
    layout->addWidget(bottom);
    m_pages->addWidget(m_detailParentView);
}

void iTunesViewController::buildCleanPage()
{
    m_cleanPage = new QWidget(m_page);
    auto *layout = new QVBoxLayout(m_cleanPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolPageParts::removalHeading(
        m_cleanPage, localized("iTunes Junk"), localized("Unneeded Old Files Removal"), QStringLiteral("old-background")));
    m_cleanParentView = new QWidget(m_cleanPage);
    new QVBoxLayout(m_cleanParentView);
    m_cleanParentView->layout()->setContentsMargins(0, 0, 0, 0);
    // The stretches 3 and 2 split the free height between the report and the progress pane: 500
    // free pixels give about 300 and 200. When endClean() hides the report area, the pane gets all
    // of it.
    layout->addWidget(m_cleanParentView, 3);

    m_cleanProgressVC = new iTunesCleanProgressViewController(this);
    // The pane's own button takes the same way out as the Continue button, through handleDone().
    m_cleanProgressVC->setDetailHandler([this] { backFromReomve(); });
    layout->addWidget(m_cleanProgressVC->view(), 2);

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = bar(m_cleanPage, &buttons);
    m_cleanRestartButton = secondaryButton(bottom, "RESTART");
    connect(m_cleanRestartButton, &QAbstractButton::clicked, this, &iTunesViewController::onNewRestart);
    buttons->addWidget(m_cleanRestartButton);
    buttons->addStretch(1);
    // The bar and STOP belong to a running clean, Continue and RESTART to a finished one.
    // onClean() and endClean() swap the two pairs.
    m_cleanProgressView = new ProgereeParentView(bottom);
    m_cleanProgressView->setFixedSize(340, 6);
    buttons->addWidget(m_cleanProgressView);
    m_cleanStopButton = secondaryButton(bottom, "STOP");
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &iTunesViewController::onCleanStop);
    buttons->addWidget(m_cleanStopButton);
    m_doneImage = makeGlow(bottom);
    m_doneButton = primaryButton(bottom, "Continue");
    connect(m_doneButton, &QAbstractButton::clicked, this, &iTunesViewController::onDone);
    buttons->addWidget(m_doneButton);
    buttons->addStretch(1);
    layout->addWidget(bottom);
    m_pages->addWidget(m_cleanPage);
}

QWidget *iTunesViewController::makeGlow(QWidget *parent)
{
    // Lies behind its button, outside any layout; the pulse places it.
    auto *glow = new QWidget(parent);
    // The glow is larger than its button, so without this attribute its rim would take mouse
    // events meant for what lies under it.
    glow->setAttribute(Qt::WA_TransparentForMouseEvents);
    glow->setStyleSheet(QStringLiteral("background: rgba(74, 220, 191, 70); border-radius: 18px;"));
    glow->hide();
    return glow;
}

void iTunesViewController::animi()
{
    if (!delegate())
        return;
    // The shared alpha is advanced first and read afterwards, so this tick already draws the new
    // value. The clamp keeps it within what an opacity may be.
    delegate()->updateanimiAlpha();
    const qreal alpha = qBound(0.0, qreal(delegate()->animiAlpha()), 1.0);
    const QPair<QWidget *, ImageButton *> glows[]
        = {{m_scanImageView, m_scanButton}, {m_secondCleanImage, m_removeButtonOnDetail}, {m_doneImage, m_doneButton}};
    for (const auto &[glow, button] : glows) {
        // Both rectangles are in the coordinates of the bottom bar, so a glow and its button must
        // have the same parent. A button at (20, 14) of size 120 x 36 gets a glow at (17, 11) of
        // size 126 x 42.
        glow->setGeometry(button->geometry().adjusted(-3, -3, 3, 3));
        // A button on a page that is not showing counts as invisible, so its glow goes too. A
        // disabled REMOVE does not pulse either.
        glow->setVisible(button->isVisible() && button->isEnabled());
        glow->lower();
        OpacityEffect::setOpacity(glow, alpha);
    }
}

void iTunesViewController::showPage(QWidget *page)
{
    // Has to be read before setCurrentWidget(), which overwrites it; otherwise from and to would
    // be equal and no page would slide.
    const int from = m_pages->currentIndex();
    const int to = m_pages->indexOf(page);
    m_pages->setCurrentWidget(page);
    const int width = m_page->width();
    // The switch itself is already done here; only the animation is left out when the page stays
    // the same, is not in the stack, or has no visible area to slide across.
    if (from == to || to < 0 || width <= 0 || !m_page->isVisible())
        return;
    // The layout places the page first, so that it does not undo the slide.
    m_pages->activate();
    // With a width of 800, going from index 0 to 1 starts the page at x = 800, and going back from
    // 1 to 0 starts it at x = -800. Both end at 0.
    page->move(to > from ? width : -width, page->y());
    // A count and not a flag: if a second slide starts before the first has ended, the first one's
    // callback must not make isSliding() false.
    ++m_sliding;
    QPointer<iTunesViewController> guard(this);
    PageAnimator::slide(page, 0, [guard] {
        if (guard)
            --guard->m_sliding;
    });
}

QWidget *iTunesViewController::currentPage() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

void iTunesViewController::start()
{
    // Called for its effect: the pulse and startAnimi() below use widgets that have to be built by
    // then.
    view();
    animi();
    // A repeated start() keeps the running timer, so the pulse does not tick twice as fast. exit()
    // sets the pointer back to null, which lets the next start() make a new one.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &iTunesViewController::animi);
        m_timer->start(100);
    }
    m_selectFileVC->startAnimi();
}

void iTunesViewController::exit()
{
    // The view is built on demand, so the tool may be left before this pane was created.
    if (m_selectFileVC)
        m_selectFileVC->stopAnimi();
    delete m_timer;
    m_timer = nullptr;
}

bool iTunesViewController::hasScanData()
{
    // The detail and cleaning modes count as having data by themselves; on the start page it
    // depends on whether the pane still holds a scan.
    return m_uiMode != StartPage || (m_selectFileVC && m_selectFileVC->hasScan());
}

// Scan

void iTunesViewController::onScan()
{
    view();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    SoundPlayer::player().playClikSelectSound();
    setIsDoing(true, Work::Scan);
    if (delegate())
        delegate()->startRotateAnimi(index());
    scanUI();
    m_scanProgressView->setSpeed(0.01f);
    // The bar aims at 97% and gets no figures from the worker. The last stretch is kept for
    // scanFinish(), so a long scan does not look finished early.
    m_scanProgressView->setProgress(0.97f);
    m_scanProgressView->startAnimi();
    if (delegate())
        delegate()->addScanningModule();
    QPointer<iTunesViewController> guard(this);
    m_scanStopped = false;
    // Runs on the main thread before the worker is queued. A click on STOP can be handled only
    // after this function returns, so stopScan() always comes after askScan().
    engine().askScan();
    Dispatch::async([guard] {
        engine().startScan();
        // The guard is tested only back on the main thread, where the controller lives. If the
        // tool has been closed meanwhile, the scan's end is dropped.
        Dispatch::mainAsync([guard] {
            if (guard)
                guard->scanFinish();
        });
    });
}

void iTunesViewController::scanUI()
{
    if (delegate())
        delegate()->setWindowZoomDisable();
    m_scanProgressParentView->show();
    m_selectFileVC->startScan();
    m_scanButton->hide();
    m_removeButton->hide();
    m_newRestartButton->hide();
}

// Only marks the scan as stopped and asks the scanner to end. The screen changes later, when
// startScan() returns and scanFinish() runs as it does for a full scan.
void iTunesViewController::onStop()
{
    m_scanStopped = true;
    SoundPlayer::player().playClikSelectSound();
    engine().stopScan();
}

void iTunesViewController::scanFinish()
{
    m_scanProgressView->setSpeed(0.1f);
    m_scanProgressView->setProgress(1.0f);
    // The summary waits in proportion to what the bar still has to cover, plus 0.3 s. At 0.6 that
    // is (1.0 - 0.6 + 0.3) * 1000, about 700 ms; a full bar waits about 300 ms.
    m_lastScanEndDelay = int((1.0 - m_scanProgressView->currentProgress() + 0.3) * 1000.0);
    QPointer<iTunesViewController> guard(this);
    Dispatch::after(m_lastScanEndDelay, [guard] {
        if (!guard)
            return;
        const qint64 size = engine().size();
        if (guard->delegate())
            guard->delegate()->stopRotateAnimi(guard->index(), size);
        guard->m_scanProgressParentView->hide();
        // A stopped scan sends no notification, since its total covers only what was found up to
        // then.
        if (!guard->m_scanStopped) {
            CommonFunction::sendNotification(
                StringAddition::stringWithFormat(localized("%@ iTunes junk files can be cleaned"), {CommonFunction::getSizeString(size)}),
                QStringLiteral("iTunes Junk"));
        }
        guard->showSummary();
        guard->m_newRestartButton->show();
        // No REMOVE on the summary: backups are checked before anyone saw
        // them listed. The detail page offers it; so does this page again
        // once a clean has ended (handleDone).
        guard->allHasCheck(engine().selectCount() > 0);
        if (guard->delegate()) {
            // Pairs with addScanningModule() in onScan(), as the zoom call pairs with the one in
            // scanUI(). A new way out of a scan must undo both.
            guard->delegate()->reduceScanningModule();
            guard->delegate()->setWindowZoomEnable();
        }
        guard->setIsDoing(false);
    });
}

// Called again whenever the total may have changed: after a scan, an ignore or a clean, and on
// entering the detail page. m_scanStopped lasts until the next scan, so a clean in between does
// not turn a stopped scan into a completed one.
void iTunesViewController::showSummary()
{
    // What a stopped scan found shows, and never as a completed scan.
    m_selectFileVC->setScanTexts(localized("Analyzing you files..."), localized(m_scanStopped ? "Scan Stopped" : "Scan Completed"),
        localized("Review detailed scan to see the particular items Moravel offers to remove"));
    m_selectFileVC->endScan(engine().size(), localized("  iTunes junk files"));
}

// Detail page

void iTunesViewController::makeDetailPage()
{
    // deleteLater() lets the old pane finish a call it may still be in, while m_detailVC points to
    // the new one at once.
    if (m_detailVC)
        m_detailVC->deleteLater();
    m_detailVC = new iTunesShowVC(this);
    m_detailVC->setDelegate(this);
    m_detailHost->layout()->addWidget(m_detailVC->view());
}

void iTunesViewController::enterDetailViewForScan()
{
    // The detail page has its own RESTART. onBack() shows this one again.
    m_newRestartButton->hide();
    m_uiMode = DetailPage;
    makeDetailPage();
    showPage(m_detailParentView);
    showSummary();
}

void iTunesViewController::setSelectSizeString()
{
    qint64 size = engine().selectSize();
    QString format = localized("%@   unneeded files can be removed safe");
    // Falls back to the whole find when nothing is checked. With 5000 bytes found and 2000
    // checked, the line gives 2000 as removable; with none checked, it gives 5000 as found.
    if (size <= 0) {
        size = engine().size();
        format = localized("%@   iTunes junk files were found");
    }
    ToolScreenStyle::label(m_detailTopDes, StringAddition::stringWithFormat(format, {CommonFunction::getSizeString(size)}),
        LabelStyle::ShadowsTitle2, face("Helvetica Neue Thin", 12), QColor(191, 191, 191));
}

// Keeps the REMOVE buttons of both pages in step, so it does not matter from which page the clean
// is started next. It changes their state but not whether they are shown.
void iTunesViewController::allHasCheck(bool any)
{
    setSelectSizeString();
    m_removeButtonOnDetail->setEnabled(any);
    m_removeButton->setEnabled(any);
    // Nothing to remove: the remove buttons stay in place, dimmed.
    OpacityEffect::setOpacity(m_removeButtonOnDetail, any ? 1.0 : 0.5);
    OpacityEffect::setOpacity(m_removeButton, any ? 1.0 : 0.5);
}

void iTunesViewController::updateWithIgnore()
{
    showSummary();
    setSelectSizeString();
}

// Leaves the results and the checks alone: the start page still shows its summary, and the details
// can be entered again without a new scan.
void iTunesViewController::onBack()
{
    m_uiMode = StartPage;
    SoundPlayer::player().playClikSelectSound();
    m_newRestartButton->show();
    showPage(m_parentView);
}

void iTunesViewController::onRestart()
{
    // The detail page's RESTART starts over as the summary's does: the start
    // page slides back in, so the next click lands on SCAN, never on REMOVE.
    SoundPlayer::player().playClikSelectSound();
    onNewRestart();
}

// The way back to an unscanned start page from the summary, the clean page and, through
// onRestart(), the detail page. SCAN must be shown again here because scanUI() hid it.
void iTunesViewController::onNewRestart()
{
    m_newRestartButton->hide();
    m_removeButton->hide();
    m_scanButton->show();
    m_selectFileVC->onRestart();
    m_uiMode = StartPage;
    showPage(m_parentView);
    if (delegate())
        delegate()->resetCell(index());
}

// Clean

void iTunesViewController::reallyClean()
{
    SoundPlayer::player().playClikSelectSound();
    onClean(true);
}

void iTunesViewController::onClean(bool fromDetail)
{
    m_uiMode = Cleaning;
    SoundPlayer::player().playClikSelectSound();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (delegate())
        delegate()->setWindowZoomDisable();
    setIsDoing(true);
    // Saved as the clean starts, so a clean that is stopped halfway also counts as the last one.
    UserDefaults::standard().setValue(QStringLiteral("oldLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate())
        delegate()->startRotateAnimi(index());
    // A new clean: its own result, never the previous one.
    ++m_cleanNumber;
    m_result.reset();
    m_cleanFinishCalled = false;

    m_cleanProgressVC->startClean();
    m_cleanProgressView->setSpeed(0.08f);
    m_cleanProgressView->setProgress(0.97f);
    m_cleanProgressView->startAnimi();
    m_cleanProgressView->show();
    m_cleanStopButton->show();
    m_doneButton->hide();
    m_cleanRestartButton->hide();

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanParentView);
    // The clean data must be made first: the report view takes its lines from it in the next call,
    // and the worker is queued only after that.
    engine().createCleanData();
    m_cleanReportVC->setDatas(engine().itunesCleanData());
    m_cleanReportVC->setDelegate(this);
    m_cleanParentView->layout()->addWidget(m_cleanReportVC);
    m_cleanParentView->show();
    showPage(m_cleanPage);
    m_cleanOnDetail = fromDetail;

    // The worker carries its clean's number by value. storeResult() compares it with the current
    // one to recognise a result that comes too late.
    const quint64 clean = m_cleanNumber;
    QPointer<iTunesViewController> guard(this);
    Dispatch::async([guard, clean] {
        const CleanResultPtr result = engine().clearData();
        Dispatch::mainAsync([guard, clean, result] {
            if (guard)
                guard->storeResult(clean, result);
        });
    });
}

// Two things run side by side and both need telling: the worker that removes files and the view
// that plays the list. The clean page stays until both have ended.
void iTunesViewController::onCleanStop()
{
    engine().stopClean();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void iTunesViewController::willCleanFinish()
{
    m_cleanProgressView->setSpeed(0.3f);
    m_cleanProgressView->setProgress(1.0f);
}

// One half of the end of a clean, sent by the report view; storeResult() is the other. They may
// come in either order, and the later one leads to endClean().
void iTunesViewController::cleanFinish()
{
    m_cleanFinishCalled = true;
    endCleanIfReady();
}

void iTunesViewController::storeResult(quint64 clean, const CleanResultPtr &result)
{
    // If clean 3 has begun when the worker of clean 2 returns, 2 != 3 and the old result is
    // dropped.
    if (clean != m_cleanNumber)
        return;
    // endCleanIfReady() reads a null m_result as a worker still running. An empty result takes its
    // place here, or the page would wait without end.
    m_result = result ? result : CleanResult::create();
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(m_result)}});
    // Every line is finished: the list ends now, and the work with it.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    // If workEnded() has already led to cleanFinish(), the clean is over and the flag is cleared,
    // so this call does nothing.
    endCleanIfReady();
}

void iTunesViewController::endCleanIfReady()
{
    // After a stop the cleaning screen ends before the worker does: the
    // figures wait for both.
    if (!m_cleanFinishCalled || !m_result)
        return;
    // Cleared before the work, so that a second call for the same clean cannot run endClean()
    // twice. m_result stays for cleanResult().
    m_cleanFinishCalled = false;
    endClean();
}

void iTunesViewController::endClean()
{
    // Shows the size held by the result, not the size that was checked beforehand. The stop state
    // is read here, while the report view still exists.
    m_cleanProgressVC->endClean(m_result->totleSize(), m_cleanReportVC && m_cleanReportVC->stop());
    if (m_cleanReportVC) {
        m_cleanReportVC->hide();
        m_cleanReportVC->deleteLater();
    }
    m_cleanParentView->hide();
    m_cleanProgressView->hide();
    m_cleanStopButton->hide();
    m_doneButton->show();
    m_cleanRestartButton->show();
    SoundPlayer::player().playRemoveSound();
    if (delegate()) {
        // Passes on what is left in the scanner after the clean, not what was removed.
        delegate()->stopRotateAnimi(index(), engine().size());
        delegate()->setWindowZoomEnable();
    }
    if (m_detailVC)
        m_detailVC->reloadData();
    showSummary();
}

void iTunesViewController::handleDone()
{
    m_uiMode = DetailPage;
    SoundPlayer::player().playClikSelectSound();
    // Both REMOVE buttons start out dimmed after a clean and stay so until allHasCheck() reports a
    // checked item.
    allHasCheck(false);
    m_removeButton->show();
    makeDetailPage();
    // Goes back to the page the clean was started from. The start page's RESTART follows, since
    // the detail page has its own.
    if (m_cleanOnDetail) {
        m_newRestartButton->hide();
        showPage(m_detailParentView);
    } else {
        m_newRestartButton->show();
        showPage(m_parentView);
    }
}
