/*
 * Drives the one-click page from the welcome view through the scan and its results to the clean
 * and its summary. Scan and clean each run in an OneScanWorker off the main thread and report back
 * through blocks that check that the page still exists and that their scan or clean number is
 * current. While m_scanning or m_cleaning is set, a new scan, a clean and a reset are refused. The
 * switches read at the scan's start hold until the reset, so the table, the clean and the badges
 * speak of the same modules.
 */
#include "one-click/ui/OneScanVC.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include "one-click/OneScanDelay.h"
#include "one-click/OneScanEngines.h"
#include "one-click/OneScanResults.h"
#include "one-click/OneScanWorker.h"
#include "one-click/OneScanWorkerListener.h"
#include "one-click/ui/OneScanResultRow.h"
#include "one-click/ui/ScanProgressView.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/AlertPanel.h"
#include "public/AttributedText.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "shell/ToolCatalog.h"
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

constexpr int kIconSize = 96;
// Notices that carry a path as their object. The page listens to them only from onScan to endScan.
const QStringList kPathNotices
    = {QStringLiteral("PathUpdate"), QStringLiteral("duplicatePathScanModuleFinsh"), QStringLiteral("oldPathScanModuleFinsh")};

// The title is applied before the width is measured, because the size hint depends on it. A hint
// of 150 asks for at least 174, unless the button is already wider.
ImageButton *makeButton(QWidget *parent, const char *title, bool primary, const char *objectName)
{
    ImageButton *button = primary ? ToolScreenStyle::makePrimaryButton(parent) : ToolScreenStyle::makeSecondaryButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    StyleTable::apply(
        button, localized(title), StyleTable::label(LabelStyle::ButtonTitle).withFont(face("Helvetica Neue", primary ? 14 : 12)));
    // Longer translations widen the pill rather than spill out of it.
    button->setMinimumWidth(qMax(button->width(), button->sizeHint().width() + 24));
    return button;
}

QLabel *makeCentredLabel(QWidget *parent, const char *objectName)
{
    QLabel *label = ToolScreenStyle::makeLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Hands the worker's reports to the page on the main thread; the page may be
// gone by then, and a report of an earlier scan is dropped.
class OneScanPageListener : public OneScanWorkerListener
{
public:
    // The scan number is fixed here and marks every report, which is how the page tells this
    // scan's reports from those of an earlier one.
    OneScanPageListener(OneScanVC *page, quint64 scan, std::shared_ptr<OneScanWorker> worker)
        : m_page(page)
        , m_scan(scan)
        , m_worker(std::move(worker))
    { }

    void setBar(float speed, float target) override
    {
        onPage([speed, target](OneScanVC *page) { page->setBar(speed, target); });
    }

    void showModule(int module, int afterMilliseconds) override
    {
        // The delayed block takes copies and not the listener itself, which ends with the worker's
        // task and may be gone before the pause is over.
        QPointer<OneScanVC> page = m_page;
        const quint64 scan = m_scan;
        std::weak_ptr<OneScanWorker> worker = m_worker;
        // The worker's own order of modules: a pause may not let an earlier
        // module replace a later one, nor show a scan that already returned.
        const int step = ++m_reportedSteps;
        Dispatch::after(afterMilliseconds, [page, scan, worker, module, step] {
            // This stands before the checks on the page because the worker reads the mark too:
            // when it is set by the time the duplicates scan returns, the worker leaves out its
            // last wait of 4000 ms.
            if (module == OneScanModules::Duplicates)
                if (auto running = worker.lock())
                    running->setFinish();
            // Once stopped, no later module slides in.
            if (!page || scan != page->m_scanNumber || step < page->m_shownStep || page->m_stop)
                return;
            // Starting the dots now would leave them running through the later modules, since the
            // call that ends them has already been made.
            if (module == OneScanModules::Adware && page->m_adwareReturned)
                return;
            // Suppose adware is step 1 with a pause of 1000 ms and large and old is step 2 with
            // none. If the adware scan takes 200 ms, step 2 is shown first and stored here; step 1
            // then arrives, 1 is less than 2, and it is dropped.
            page->m_shownStep = step;
            if (module == OneScanModules::Adware) {
                page->m_pointCount = 0;
                // There is at most one timer. It is a child of the page, and stopDots sets the
                // pointer back to null so that a later scan can make a new one.
                if (!page->m_timer) {
                    page->m_timer = new QTimer(page);
                    QObject::connect(page->m_timer, &QTimer::timeout, page, &OneScanVC::updatePath);
                    page->m_timer->start(400);
                }
            }
            page->startScanAnimi(module);
        });
    }

    void adwareScanReturned() override
    {
        onPage([](OneScanVC *page) {
            page->m_adwareReturned = true;
            page->stopDots();
        });
    }

    void scanReturned() override
    {
        const quint64 scan = m_scan;
        // The number travels on because the page waits once more before it ends the scan, and has
        // to check it again then.
        onPage([scan](OneScanVC *page) { page->scanReturned(scan); });
    }

private:
    // Both checks are made when the block runs, not when it is posted: the page may go away or
    // start another scan while the block waits in the queue.
    void onPage(std::function<void(OneScanVC *)> step)
    {
        QPointer<OneScanVC> page = m_page;
        const quint64 scan = m_scan;
        Dispatch::mainAsync([page, scan, step] {
            if (page && scan == page->m_scanNumber)
                step(page);
        });
    }

    QPointer<OneScanVC> m_page;
    quint64 m_scan;
    // Weak, because the task that runs the scan already owns both the worker and this listener.
    std::weak_ptr<OneScanWorker> m_worker;
    // Only the worker's thread counts its steps.
    int m_reportedSteps = 0;
};

OneScanVC::OneScanVC(OneScanShell shell, std::shared_ptr<OneScanEngines> engines, QWidget *parent)
    : QWidget(parent)
    , m_shell(std::move(shell))
    , m_engines(std::move(engines))
    , m_delay(OneScanDelay::real())
{
    setObjectName(QStringLiteral("oneScanPage"));
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    setMinimumSize(600, 420);
    buildScanView();
    buildResultView();
    // Only an empty frame: onCleaner puts a new report into its layout for each clean.
    m_cleanView = new QWidget(this);
    m_cleanView->setObjectName(QStringLiteral("oneScanCleanView"));
    auto *cleanLayout = new QVBoxLayout(m_cleanView);
    cleanLayout->setContentsMargins(0, 0, 0, 0);
    m_cleanView->hide();
    m_resultView->hide();
    showWelcome();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // These observers live as long as the page, so updateDatas can be called in any state, even
    // before the first scan or in the middle of a clean.
    for (const char *name : {"Scan_finish_forOne", "ModuleRestart", "cleanFinishNotification"})
        center.addObserver(this, QString::fromLatin1(name), [this](const Notification &) { updateTable(); });
}

OneScanVC::~OneScanVC()
{
    // The observers' callbacks hold a plain pointer to the page, so they have to go before it
    // does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The engines outlive the page, but nothing is left to show its scan:
    // end it, so its worker does not run on into the application's end.
    if (m_scanning && m_worker)
        m_worker->requestStop();
}

// Null brings the real delay back. A worker that already exists keeps the delay it was made with.
void OneScanVC::setDelay(std::shared_ptr<OneScanDelay> delay)
{
    m_delay = delay ? std::move(delay) : OneScanDelay::real();
}

// Between a scan's start and the reset these are the switches that scan ran with, whatever the
// settings say by now. Outside that span there is no scan to match, and the present settings
// count.
OneScanModules::Switches OneScanVC::scanSwitches() const
{
    return m_hasScanSwitches ? m_scanSwitches : OneScanModules::switches();
}

// Building

void OneScanVC::buildScanView()
{
    m_scanView = new QWidget(this);
    m_scanView->setObjectName(QStringLiteral("oneScanScanView"));
    auto *column = new QVBoxLayout(m_scanView);
    column->setContentsMargins(40, 30, 40, 30);
    column->setSpacing(10);
    column->addStretch(1);

    m_iconStage = new QWidget(m_scanView);
    m_iconStage->setObjectName(QStringLiteral("oneScanIconStage"));
    // An icon of 96 placed at y = 4 in a stage of 104 leaves 4 pixels free above and below.
    m_iconStage->setFixedHeight(kIconSize + 8);
    // No layout holds the two icons, as they have to slide freely. The filter therefore has to
    // centre the front one whenever the stage changes its width.
    m_iconStage->installEventFilter(this);
    m_imageView = new QLabel(m_iconStage);
    m_imageView2 = new QLabel(m_iconStage);
    for (QLabel *icon : {m_imageView, m_imageView2}) {
        icon->setFixedSize(kIconSize, kIconSize);
        icon->setScaledContents(true);
    }
    column->addWidget(m_iconStage);

    m_titleLabel = makeCentredLabel(m_scanView, "oneScanTitle");
    column->addWidget(m_titleLabel);
    m_desLabel = makeCentredLabel(m_scanView, "oneScanDescription");
    column->addWidget(m_desLabel);
    m_scanModuleLabel = makeCentredLabel(m_scanView, "oneScanModuleLabel");
    column->addWidget(m_scanModuleLabel);

    m_progressBackView = new QWidget(m_scanView);
    m_progressBackView->setObjectName(QStringLiteral("oneScanProgressBack"));
    m_progressBackView->setFixedSize(420, 8);
    ToolScreenStyle::fillBackground(m_progressBackView, QColor(40, 40, 46));
    auto *barLayout = new QHBoxLayout(m_progressBackView);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_progressView = new ScanProgressView(m_progressBackView);
    barLayout->addWidget(m_progressView);
    m_progressBackView->hide();
    column->addWidget(m_progressBackView, 0, Qt::AlignHCenter);

    m_pathLabel = makeCentredLabel(m_scanView, "oneScanPathLabel");
    // A fixed width and a minimum height keep the column from jumping while paths of different
    // lengths come and go.
    m_pathLabel->setFixedWidth(560);
    m_pathLabel->setMinimumHeight(22);
    column->addWidget(m_pathLabel, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // Scan and TOOLS share this line with STOP: onScan swaps them for STOP and onReset brings them
    // back.
    m_scanButton = makeButton(m_scanView, "Scan", true, "oneScanScanButton");
    connect(m_scanButton, &QAbstractButton::clicked, this, &OneScanVC::onScan);
    buttons->addWidget(m_scanButton);
    m_detailButton = makeButton(m_scanView, "TOOLS", false, "oneScanToolsButton");
    connect(m_detailButton, &QAbstractButton::clicked, this, &OneScanVC::onDetal);
    buttons->addWidget(m_detailButton);
    m_stopButton = makeButton(m_scanView, "STOP", false, "oneScanStopButton");
    connect(m_stopButton, &QAbstractButton::clicked, this, &OneScanVC::onStop);
    m_stopButton->hide();
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Comes last because it also clears the caption and path labels, which must exist by then.
    putHomeIcons();
}

void OneScanVC::buildResultView()
{
    m_resultView = new QWidget(this);
    m_resultView->setObjectName(QStringLiteral("oneScanResultView"));
    auto *column = new QVBoxLayout(m_resultView);
    column->setContentsMargins(60, 40, 60, 30);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(20);
    m_reportImageView = new QLabel(m_resultView);
    m_reportImageView->setObjectName(QStringLiteral("oneScanReportImage"));
    m_reportImageView->setFixedSize(80, 80);
    m_reportImageView->setScaledContents(true);
    header->addWidget(m_reportImageView, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_totalSize = ToolScreenStyle::makeLabel(m_resultView);
    m_totalSize->setObjectName(QStringLiteral("oneScanTotalSize"));
    m_totalSize->setMinimumHeight(48);
    texts->addWidget(m_totalSize);
    m_totalCountLabel = ToolScreenStyle::makeLabel(m_resultView);
    m_totalCountLabel->setObjectName(QStringLiteral("oneScanTotalCount"));
    m_totalCountLabel->setWordWrap(true);
    texts->addWidget(m_totalCountLabel);
    // Results of a stopped scan are only part of what is there: they say so.
    m_stoppedLabel = ToolScreenStyle::makeLabel(m_resultView);
    m_stoppedLabel->setObjectName(QStringLiteral("oneScanStoppedNote"));
    m_stoppedLabel->setWordWrap(true);
    // The text is set once; from here on showSummary only shows or hides the label.
    ToolScreenStyle::label(m_stoppedLabel, localized("Scan Stopped"), LabelStyle::KernString2, face("Helvetica Neue Light", 15),
        ToolScreenStyle::titleColor());
    m_stoppedLabel->hide();
    texts->addWidget(m_stoppedLabel);
    header->addLayout(texts, 1);
    column->addLayout(header);

    m_lineView = ToolScreenStyle::makeLine(m_resultView, ToolScreenStyle::lineColor());
    column->addWidget(m_lineView);
    // Starts empty: updateDatas adds result rows as they are needed.
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(0);
    column->addLayout(m_rowLayout);

    m_resultBottom = new QWidget(m_resultView);
    m_resultBottom->setObjectName(QStringLiteral("oneScanResultBottom"));
    auto *bottom = new QHBoxLayout(m_resultBottom);
    bottom->setContentsMargins(0, 18, 0, 0);
    bottom->setSpacing(14);
    // All four buttons of this bar are made here, and updateDatas picks the ones that fit the
    // results. RESTART and Done both lead to onReset.
    m_resetButton = makeButton(m_resultBottom, "RESTART", false, "oneScanRestartButton");
    connect(m_resetButton, &QAbstractButton::clicked, this, &OneScanVC::onReset);
    bottom->addWidget(m_resetButton);
    bottom->addStretch(1);
    m_doneButton = makeButton(m_resultBottom, "Done", true, "oneScanDoneButton");
    connect(m_doneButton, &QAbstractButton::clicked, this, &OneScanVC::onReset);
    bottom->addWidget(m_doneButton);
    m_continueButton = makeButton(m_resultBottom, "Deeply Clean", true, "oneScanContinueButton");
    connect(m_continueButton, &QAbstractButton::clicked, this, &OneScanVC::onContinue);
    bottom->addWidget(m_continueButton);
    m_cleanButton = makeButton(m_resultBottom, "Clean", true, "oneScanCleanButton");
    connect(m_cleanButton, &QAbstractButton::clicked, this, &OneScanVC::onCleaner);
    bottom->addWidget(m_cleanButton);
    column->addWidget(m_resultBottom);
    column->addStretch(1);
}

// onScan clears both labels, so the reset has to call this again.
void OneScanVC::showWelcome()
{
    ToolScreenStyle::label(m_titleLabel, localized("WELCOME TO Moravel"), LabelStyle::KernStringWithCenter2,
        face("Helvetica Neue Light", 26), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_desLabel, localized("The Simple Way To Speed Up Your Mac"), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue Light", 14), ToolScreenStyle::secondaryColor());
}

void OneScanVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

// The three views lie on top of each other without a layout, so each is given the page's size by
// hand. A view that is sliding takes the new size but keeps its position, because a move to 0
// would break into the animation.
void OneScanVC::placePages()
{
    for (QWidget *view : {m_scanView, m_resultView, m_cleanView}) {
        view->resize(size());
        if (!view->property("sliding").toBool())
            view->move(0, 0);
    }
}

// A stage 520 wide puts the front icon at (520 - 96) / 2 = 212. During a slide the animation owns
// the positions and the filter leaves them alone.
bool OneScanVC::eventFilter(QObject *watched, QEvent *event)
{
    // The icon in front stays centred on its stage.
    if (watched == m_iconStage && event->type() == QEvent::Resize && !m_swithchAnimi)
        (m_showTwo ? m_imageView2 : m_imageView)->move((m_iconStage->width() - kIconSize) / 2, 4);
    return QWidget::eventFilter(watched, event);
}

// Scan

void OneScanVC::onScan()
{
    // The refusals come before any state is changed, so a refused click leaves the page as it was.
    // The busy check is last because it opens a sheet.
    if (m_scanning || m_cleaning || refusedAsBusy())
        return;
    m_clean = false;
    m_pathLabel->clear();
    // A stop left over from the scan before would make the page drop module reports and paths of
    // this one.
    m_stop = false;
    m_scanning = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const QString &name : kPathNotices)
        center.addObserver(this, name, [this](const Notification &note) { pathUpdate(note.object.toString()); });
    if (m_shell.setHasScan)
        m_shell.setHasScan(true);
    // True means that work is running, which is not what the name suggests; endScan passes false.
    if (m_shell.setCanEnterModule)
        m_shell.setCanEnterModule(true);
    m_scanButton->hide();
    m_detailButton->hide();
    ToolScreenStyle::label(m_scanModuleLabel, localized("SCANNING JUNK FILES..."), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue", 14), ToolScreenStyle::titleColor());
    m_titleLabel->clear();
    m_desLabel->clear();
    m_progressBackView->show();
    m_progressView->startAnimi();
    m_stopButton->show();
    m_onRest = false;

    // A snapshot, so a switch changed in the settings while the scan runs affects neither the scan
    // nor its results.
    m_scanSwitches = OneScanModules::switches();
    m_hasScanSwitches = true;
    auto worker = std::make_shared<OneScanWorker>(*m_engines, m_delay);
    m_worker = worker;
    // Raising the number makes every report of an earlier scan that is still queued count as
    // outdated.
    const quint64 scan = ++m_scanNumber;
    // The new listener counts its steps from 1 again, so the last scan's value would hold its
    // first modules back.
    m_shownStep = 0;
    m_adwareReturned = false;
    auto listener = std::make_shared<OneScanPageListener>(this, scan, worker);
    const OneScanModules::Switches on = m_scanSwitches;
    std::shared_ptr<OneScanEngines> engines = m_engines;
    // The worker has only a reference to the engines, so the block owns them as well. Worker,
    // listener and engines thus last until runScan returns, even if the page is destroyed first.
    Dispatch::async([worker, listener, engines, on] { worker->runScan(on, *listener); });
}

// Returns true after telling the user why. A shell without toolsBusy counts as idle, and then the
// engines alone decide.
bool OneScanVC::refusedAsBusy()
{
    // A tool's own scan or clean changes the very lists this page would use.
    if (!m_engines->isBusy() && !(m_shell.toolsBusy && m_shell.toolsBusy()))
        return false;
    AlertRequest request;
    request.messageText = localized("Notice");
    request.informativeText = localized("Another tool is scanning or cleaning. Try again when it has finished.");
    request.buttons = {localized("OK")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    AlertPanel::runSheet(window(), request, {});
    return true;
}

// A negative speed changes the target only: after (0.005, 0.6) the call (-1, 0.65) lets the bar go
// on at 0.005 towards 0.65.
void OneScanVC::setBar(float speed, float target)
{
    if (speed >= 0)
        m_progressView->setSpeed(speed);
    m_progressView->setProgress(target);
}

void OneScanVC::startScanAnimi(int module)
{
    // The page is back at its welcome view, where a late report must not bring in a module's icon.
    if (m_onRest) {
        putHomeIcons();
        return;
    }
    ToolScreenStyle::label(m_scanModuleLabel, localized(OneScanModules::caption(module).toLatin1().constData()),
        LabelStyle::KernStringWithCenter, face("Helvetica Neue", 14), ToolScreenStyle::titleColor());
    // Two labels take turns, and m_showTwo tells which one is in front. It starts as false, so the
    // first module slides in on m_imageView2 while m_imageView leaves; the next one goes the other
    // way round.
    QLabel *incoming = m_showTwo ? m_imageView : m_imageView2;
    QLabel *outgoing = m_showTwo ? m_imageView2 : m_imageView;
    incoming->setPixmap(NamedImage::pixmap(OneScanModules::icon(module)));
    // The new icon starts just outside the right edge, and the old one ends at x = -96, just
    // outside the left.
    incoming->move(m_iconStage->width(), 4);
    incoming->show();
    m_showTwo = !m_showTwo;
    // Keeps the resize filter off the icons until the slide has ended.
    m_swithchAnimi = true;
    const int duration = m_delay->pause(400);
    const QPoint inTo((m_iconStage->width() - kIconSize) / 2, 4);
    const QPoint outTo(-kIconSize, 4);
    QPointer<OneScanVC> guard(this);
    const auto done = [guard] {
        if (!guard)
            return;
        guard->m_swithchAnimi = false;
        // A reset during the slide has already placed the home icons, but the animation went on
        // moving the labels, so they are placed again.
        if (guard->m_onRest)
            guard->putHomeIcons();
    };
    if (duration <= 0) {
        incoming->move(inTo);
        outgoing->move(outTo);
        done();
        return;
    }
    auto *group = new QParallelAnimationGroup(this);
    for (auto [view, to] : {std::pair<QWidget *, QPoint>{incoming, inTo}, {outgoing, outTo}}) {
        auto *move = new QPropertyAnimation(view, "pos", group);
        move->setDuration(duration);
        // No start value is set, so the animation begins at the position the label has when it
        // starts.
        move->setEndValue(to);
        move->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(move);
    }
    connect(group, &QAbstractAnimation::finished, this, done);
    // Kept so that onStop can cut the slide short.
    m_iconSlide = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends the slide by way of its normal end, so the finished handler still runs and clears
// m_swithchAnimi.
void OneScanVC::endIconSlide()
{
    if (!m_iconSlide)
        return;
    // Jumps to the slide's end: the icon it brought stands centred.
    m_iconSlide->setCurrentTime(m_iconSlide->duration());
    if (m_iconSlide)
        m_iconSlide->stop();
}

void OneScanVC::putHomeIcons()
{
    m_scanModuleLabel->clear();
    m_imageView->setPixmap(NamedImage::pixmap(QStringLiteral("home-icon")));
    m_imageView2->setPixmap(NamedImage::pixmap(QStringLiteral("home-icon")));
    // Back to the starting state: m_imageView in front and m_imageView2 parked on the left. While
    // the page is being built the stage does not have its final width yet, and the resize filter
    // centres the icon later.
    m_showTwo = false;
    m_imageView->move((m_iconStage->width() - kIconSize) / 2, 4);
    m_imageView2->move(-kIconSize, 4);
    stopDots();
    m_pathLabel->clear();
}

void OneScanVC::updatePath()
{
    static const QString suffixes[] = {QStringLiteral(".  1"), QStringLiteral(".. 1"), QStringLiteral("...1")};
    const QString suffix = m_pointCount >= 0 && m_pointCount <= 2 ? suffixes[m_pointCount] : QStringLiteral(" ");
    // The count runs 0, 1, 2 and back to 0, for one, two and three dots. At 400 ms a tick a full
    // round takes 1.2 seconds.
    m_pointCount = m_pointCount >= 2 ? 0 : m_pointCount + 1;
    const QString text = localized(" Analyzing you files%@").replace(QStringLiteral("%@"), suffix);
    // The "1" keeps the label's width while the dots change; it is never seen.
    AttributedText::Attributes base;
    base.alignment = AttributedText::Alignment::Center;
    base.font = AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 13, 300};
    base.color = AttributedText::Color{0.63, 0.63, 0.69, 1};
    AttributedText attributed(text, base);
    // The first "1" in the whole line is the one made invisible, so the translated text must not
    // contain that digit itself.
    const qsizetype one = text.indexOf(QLatin1Char('1'));
    if (one >= 0) {
        AttributedText::Attributes hidden = base;
        hidden.font = AttributedText::Font{QStringLiteral("Helvetica Neue Thin"), 15, 100};
        hidden.color = AttributedText::Color{0.184314, 0.184314, 0.2, 0};
        attributed.setAttributes(one, 1, hidden);
    }
    ToolScreenStyle::setAttributedText(m_pathLabel, attributed);
}

void OneScanVC::pathUpdate(const QString &path)
{
    // A path that arrives after the Stop would overwrite the line that says the operation is
    // cancelled.
    if (m_stop || !m_scanning)
        return;
    // In the look of the "Analyzing" line it takes turns with, as plain text:
    // a path is a name, never markup.
    ToolScreenStyle::label(
        m_pathLabel, QString(), LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
    // The call above sets the look with an empty text; this one fills in the path, shortened to
    // fit the label.
    ToolScreenStyle::elide(m_pathLabel, path);
}

// Can be called at any time and more than once: without a timer it does nothing. Stop, the scan's
// end and the home icons all go through here.
void OneScanVC::stopDots()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

// Asks for the end but does not bring it about. The worker still goes through its remaining steps,
// skips the modules it can and reports its return, and only endScan then shows the results.
void OneScanVC::onStop()
{
    stopDots();
    // Later modules no longer slide in once m_stop is set, so the icon in motion is put in its
    // final place.
    endIconSlide();
    m_stop = true;
    m_progressView->setSpeed(0.1f);
    if (m_worker)
        m_worker->requestStop();
    m_stopButton->hide();
    // With the dots ended and new paths refused, this line stays until endScan clears it.
    ToolScreenStyle::label(m_pathLabel, localized("Operation is cancelled"), LabelStyle::KernStringWithCenter,
        face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
}

// A bar at 0.65 gives (1 - 0.65 + 0.1) * 1000, about 450 ms; a full bar still gets about 100 ms.
void OneScanVC::scanReturned(quint64 scan)
{
    // The bar runs to its end first, unless the scan was stopped: then the
    // page says so at once.
    const int wait = m_stop ? 0 : int((1.0 - m_progressView->currentProgress() + 0.1) * 1000);
    QPointer<OneScanVC> guard(this);
    Dispatch::after(m_delay->pause(wait), [guard, scan] {
        if (guard)
            guard->endScan(scan);
    });
}

void OneScanVC::endScan(quint64 scan)
{
    // Each scan ends once: an outdated number or a scan that has already ended changes nothing.
    if (scan != m_scanNumber || !m_scanning)
        return;
    stopDots();
    NotificationCenter::defaultCenter().post(QStringLiteral("One_scan_finish"));
    m_progressView->stopAnimi();
    m_pathLabel->clear();
    m_resultView->show();
    m_resetButton->show();
    m_scanView->hide();
    // The table is filled after m_resultView takes the place of the scan view, from the switches
    // kept at the start and not from the present settings.
    updateDatas();
    const OneScanResults results(*m_engines, m_scanSwitches);
    // The notice's title says the scan completed; a stopped one has none.
    if (!m_stop) {
        CommonFunction::sendNotification(StringAddition::stringWithFormat(
            localized("%@ junk files can be cleaned"), {CommonFunction::getSizeString(results.totalSelectSize())}));
    }
    m_progressView->reset();
    if (m_shell.setCanEnterModule)
        m_shell.setCanEnterModule(false);
    showRowBadges();
    // onScan adds these observers anew for each scan, so they are taken off here. The ones from
    // the constructor stay.
    for (const QString &name : kPathNotices)
        NotificationCenter::defaultCenter().removeObserver(this, name);
    // Until this point onScan, onReset and onCleaner still refuse, so nothing set off by the
    // notices above can start new work in a half-finished page.
    m_scanning = false;
    m_stopButton->hide();
    m_progressBackView->hide();
}

// Results

void OneScanVC::updateTable()
{
    updateDatas();
}

void OneScanVC::updateDatas()
{
    const OneScanResults results(*m_engines, scanSwitches());
    m_cleanButton->hide();
    m_doneButton->hide();
    m_continueButton->hide();
    m_resetButton->show();
    // Three cases decide the buttons. With something checked Clean is offered; with results but
    // nothing checked, Deeply Clean; with no results only Done is left, as RESTART would do the
    // same.
    const bool checkedMode = results.canAutoClean();
    // Maps a row number to its module. viewDetail reads the same list, so a click always refers to
    // the latest redraw.
    m_showDatas = results.rows();
    if (checkedMode) {
        m_cleanButton->show();
    } else if (!m_showDatas.isEmpty()) {
        m_continueButton->show();
    } else {
        m_resetButton->hide();
        m_doneButton->show();
    }
    showSummary(results, checkedMode);

    m_lineView->setVisible(!m_showDatas.isEmpty());
    // Row widgets are reused and never removed. After five rows a table of two keeps five widgets
    // and hides rows 2 to 4 below.
    while (m_rows.size() < m_showDatas.size()) {
        auto *row = new OneScanResultRow(int(m_rows.size()), m_resultView);
        connect(row, &OneScanResultRow::detailClicked, this, &OneScanVC::viewDetail);
        m_rowLayout->addWidget(row);
        m_rows << row;
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        OneScanResultRow *view = m_rows[row];
        if (row >= m_showDatas.size()) {
            view->hide();
            continue;
        }
        const int module = m_showDatas[row];
        const int tool = OneScanModules::toolId(module);
        // Without the shell's callbacks the icon and name come straight from the tool catalogue.
        const QString icon = m_shell.imageName ? m_shell.imageName(tool, false) : ToolCatalog::imageName(tool, false);
        const QString name = m_shell.textName ? m_shell.textName(tool) : localized(ToolCatalog::nameKey(tool).toUtf8().constData());
        // m_cleaning switches the rows to their spinners, so it has to be up to date before a
        // redraw.
        view->setData(module, icon, name, results.rowSizeText(module), m_cleaning);
        view->show();
    }
}

void OneScanVC::showSummary(const OneScanResults &results, bool checkedMode)
{
    // Whatever notice rebuilds the rows later, a stopped scan stays stopped.
    const bool stoppedScan = m_stop && !m_clean;
    // The note is needed only beside a size. With nothing checked the headline itself says that
    // the scan was stopped.
    m_stoppedLabel->setVisible(stoppedScan && checkedMode);
    if (checkedMode) {
        ToolScreenStyle::setAttributedText(
            m_totalSize, CommonFunctionUi::sizeToAttriString(results.totalSelectSize(), localized("JUNK FILES")));
        ToolScreenStyle::label(m_totalCountLabel, results.checkedCountText(), LabelStyle::KernString2, face("Helvetica Neue Light", 15),
            ToolScreenStyle::textColor());
        m_reportImageView->setPixmap(NamedImage::pixmap(QStringLiteral("report-icon")));
        return;
    }
    m_reportImageView->setPixmap(NamedImage::pixmap(QStringLiteral("scanover")));
    const OneScanResults::Message message = results.uncheckedMessage();
    if (!message.text.isEmpty()) {
        // The face of the checked-mode sentence in the same place.
        const AttributedText::Font sentence{QStringLiteral("Helvetica Neue Light"), 15, 300};
        AttributedText text = StringAddition::getAttrStr2(
            message.text, message.part1, message.part2, AttributedText::Color{0.941176, 0.941176, 0.941176, 1}, sentence);
        // One font for the whole sentence: its figures stand out by colour
        // only. The rest takes the checked sentence's ink, not the desktop's.
        const QColor ink = ToolScreenStyle::textColor();
        for (const AttributedText::Run &run : text.runs()) {
            AttributedText::Attributes attributes = run.attributes;
            // Fills gaps only: a font or colour that a run already has, such as that of the
            // highlighted parts, is kept.
            if (!attributes.font)
                attributes.font = sentence;
            if (!attributes.color)
                attributes.color = AttributedText::Color{ink.redF(), ink.greenF(), ink.blueF(), 1};
            text.setAttributes(run.start, run.length, attributes);
        }
        ToolScreenStyle::setAttributedText(m_totalCountLabel, text);
    }
    if (m_clean) {
        // endCleanIfReady has already written the size that was freed. A redraw set off by a later
        // notice must keep it, so 0 is written only when the headline shows something else.
        if (!m_totalSize->text().contains(localized("SAVED")))
            ToolScreenStyle::setAttributedText(m_totalSize, CommonFunctionUi::sizeToAttriString(0, localized("SAVED")));
        return;
    }
    AttributedText::Attributes style;
    style.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 37, 200};
    style.color = AttributedText::Color{0, 0.611765, 1, 1};
    style.kern = 2;
    style.alignment = AttributedText::Alignment::Left;
    ToolScreenStyle::setAttributedText(m_totalSize, AttributedText(localized(stoppedScan ? "Scan Stopped" : "SCAN COMPLETED"), style));
}

void OneScanVC::viewDetail(int row)
{
    // The list may have become shorter since the row was made, so the number is checked against
    // the present one.
    if (row < 0 || row >= m_showDatas.size())
        return;
    if (m_shell.toDetailViewWithId)
        m_shell.toDetailViewWithId(OneScanModules::toolId(m_showDatas[row]));
}

void OneScanVC::onContinue()
{
    m_doneButton->show();
    m_continueButton->hide();
    // Worked out before onReset, which drops the scan's switches; afterwards the present settings
    // could lead to another tool.
    const OneScanResults results(*m_engines, scanSwitches());
    if (m_shell.toDetailViewWithId)
        m_shell.toDetailViewWithId(OneScanModules::toolId(results.deeplyCleanModule()));
    onReset();
}

void OneScanVC::onDetal()
{
    if (m_shell.toDetailView)
        m_shell.toDetailView();
}

void OneScanVC::onReset()
{
    if (m_scanning || m_cleaning)
        return;
    // Any module report or slide that is still under way now ends with the home icons.
    m_onRest = true;
    m_detailButton->show();
    putHomeIcons();
    m_cleaned = false;
    // From here on a redraw goes by the present settings again.
    m_hasScanSwitches = false;
    if (m_shell.setHasScan)
        m_shell.setHasScan(false);
    m_scanButton->show();
    showWelcome();
    m_scanView->show();
    m_resultView->hide();
    m_progressView->reset();
    m_progressBackView->hide();
    m_stopButton->hide();
    m_doneButton->hide();
    m_continueButton->hide();
}

// Clean

void OneScanVC::onCleaner()
{
    if (m_cleaning || m_scanning || refusedAsBusy())
        return;
    m_clean = true;
    // Both flags are set before the redraw: this one gives the rows their spinners, and m_clean
    // takes the note about a stopped scan away.
    m_cleaning = true;
    updateDatas();
    if (m_shell.setCanEnterModule)
        m_shell.setCanEnterModule(true);
    m_cleaned = true;
    m_cleanButton->hide();
    m_resetButton->hide();

    if (m_reportVC)
        m_reportVC->deleteLater();
    m_reportVC = new CleanReportVC(m_cleanView);
    m_reportVC->setOnScan(true);
    const OneScanResults results(*m_engines, m_scanSwitches);
    // The list is taken now, while the engines still hold what is checked; the worker starts
    // removing it later.
    m_reportVC->setDatas(results.cleanList(*m_engines));
    m_reportVC->setDelegate(this);
    m_cleanView->layout()->addWidget(m_reportVC);
    // The summary waits for two events, the end of the report screen and the return of the worker.
    // Both marks are cleared before either can happen.
    m_cleanFinishCalled = false;
    m_cleanWorkerDone = false;
    // Reported before the slide, so the shell has its record of unfinished work before anything is
    // removed.
    if (m_shell.cleanWorkChanged)
        m_shell.cleanWorkChanged(true);
    // Lets the worker's return be matched to this clean and ignored if another one has begun
    // since.
    const quint64 clean = ++m_cleanNumber;

    m_cleanView->move(width(), 0);
    m_cleanView->show();
    m_cleanView->raise();
    m_reportVC->show();
    m_reportVC->start();
    QPointer<OneScanVC> guard(this);
    // The report comes in from the right while the results leave to the left. The worker starts
    // only when the slide is over, so the clean does not begin behind a moving page.
    slide(m_cleanView, width(), m_resultView, -width(), [guard, clean] {
        if (!guard)
            return;
        guard->m_resultView->hide();
        guard->startCleanWorker(clean);
    });
}

void OneScanVC::showRowBadges()
{
    // Only the tools that took part have something new to show: after a scan
    // what it found, after a clean what is left.
    if (!m_shell.stopRotateAnimi)
        return;
    const OneScanResults results(*m_engines, m_scanSwitches);
    // Adware is not in this list, so its count is not reported to the shell here.
    for (int module : {OneScanModules::LargeOld, OneScanModules::SystemJunk, OneScanModules::Duplicates, OneScanModules::Startup})
        if (results.isOn(module))
            m_shell.stopRotateAnimi(OneScanModules::screenIndex(module), m_engines->allMeasure(module));
}

void OneScanVC::startCleanWorker(quint64 clean)
{
    // Kept out of m_worker: the destructor stops a scan only, and a clean goes on to its end
    // without the page. The block below owns the worker and the engines for that time.
    auto worker = std::make_shared<OneScanWorker>(*m_engines, m_delay);
    std::shared_ptr<OneScanEngines> engines = m_engines;
    const OneScanModules::Switches on = m_scanSwitches;
    QPointer<OneScanVC> guard(this);
    Dispatch::async([worker, engines, on, guard, clean] {
        const qint64 removed = worker->runClean(on);
        Dispatch::mainAsync([guard, clean, removed] {
            if (!guard || clean != guard->m_cleanNumber)
                return;
            // The result and its mark are stored before the calls below, since one of them may
            // lead to cleanFinish, which needs both.
            guard->m_cleanSize = removed;
            guard->m_cleanWorkerDone = true;
            // Nothing more changes on the disk: the work ends before the slides.
            if (guard->m_shell.cleanWorkChanged)
                guard->m_shell.cleanWorkChanged(false);
            CleanFinishedNotice::post();
            // Every line is finished: the list ends now, and the work with it.
            if (guard->m_reportVC)
                guard->m_reportVC->workEnded();
            // If the report screen has already ended, this call shows the summary; if not,
            // cleanFinish does so later.
            guard->endCleanIfReady();
        });
    });
}

// Called by the report screen, whose delegate the page is, when its own display has run out.
void OneScanVC::cleanFinish()
{
    m_cleanFinishCalled = true;
    endCleanIfReady();
}

// With only startup items checked the cleaning screen ends before the worker
// has even started; the summary waits for both.
void OneScanVC::endCleanIfReady()
{
    if (!m_cleanFinishCalled || !m_cleanWorkerDone || !m_cleaning)
        return;
    // Cleared first, so a second call finds nothing left to do and the redraw below shows sizes
    // instead of spinners.
    m_cleaning = false;
    if (m_shell.setCanEnterModule)
        m_shell.setCanEnterModule(false);
    // Must come before updateDatas: showSummary keeps a headline that already says "SAVED", but
    // would write a size of 0 if it found another one.
    ToolScreenStyle::setAttributedText(m_totalSize, CommonFunctionUi::sizeToAttriString(m_cleanSize, localized("SAVED")));
    updateDatas();
    showRowBadges();
    m_resultView->move(-width(), 0);
    m_resultView->show();
    NotificationCenter::defaultCenter().post(QStringLiteral("CleanDataFromOneScan"));
    QPointer<OneScanVC> guard(this);
    // The reverse of the way in: the results return from the left and the report leaves to the
    // right. The report is visible until the slide ends, so it is deleted only then.
    slide(m_resultView, -width(), m_cleanView, width(), [guard] {
        if (!guard)
            return;
        guard->m_cleanView->hide();
        if (guard->m_reportVC) {
            guard->m_reportVC->hide();
            guard->m_reportVC->deleteLater();
            guard->m_reportVC = nullptr;
        }
    });
}

// Moves one view in to x = 0 and another out, then calls done. Only the incoming view gets a
// starting position; the outgoing one leaves from where it stands.
void OneScanVC::slide(QWidget *incoming, int incomingFrom, QWidget *outgoing, int outgoingTo, std::function<void()> done)
{
    const int duration = m_delay->pause(400);
    incoming->move(incomingFrom, 0);
    if (duration <= 0) {
        incoming->move(0, 0);
        outgoing->move(outgoingTo, 0);
        // Even without an animation done runs only after the caller has returned, so both ways
        // keep the same order of events.
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    // Tells placePages to leave the positions alone if the window is resized during the slide.
    incoming->setProperty("sliding", true);
    outgoing->setProperty("sliding", true);
    auto *group = new QParallelAnimationGroup(this);
    for (auto [view, to] : {std::pair<QWidget *, QPoint>{incoming, QPoint(0, 0)}, {outgoing, QPoint(outgoingTo, 0)}}) {
        auto *move = new QPropertyAnimation(view, "pos", group);
        move->setDuration(duration);
        move->setEndValue(to);
        move->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(move);
    }
    QPointer<QWidget> in(incoming);
    QPointer<QWidget> out(outgoing);
    // The marks are cleared before done, which may start the next step or another slide. The page
    // is the connection's context, so nothing is called once it is gone.
    connect(group, &QAbstractAnimation::finished, this, [in, out, done] {
        if (in)
            in->setProperty("sliding", false);
        if (out)
            out->setProperty("sliding", false);
        done();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
