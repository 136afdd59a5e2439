/*
 * Runs the memory screen on the main thread and hands the slow free to a worker. A 100 ms tick
 * pulses the Optimize image and refreshes the figures, and a press of Optimize freezes both. The
 * worker's result hops back to the main thread, lets the progress bar finish and ends in
 * complete(), which measures again, shows the outcome and clears the busy flag. The views exist
 * only after view() has run loadView(), and a timer id of 0 means that timer is not pending.
 */
#include "memory/ui/MemoryCleanViewController.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "memory/Function.h"
#include "memory/ui/MemoryColorVC.h"
#include "memory/ui/MemoryShowView.h"
#include "platform/Dispatch.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenDelegate.h"

namespace {

const QString loginKey = QStringLiteral("Login");
// These three are lookup keys that setDetail() passes through localized(), so changing even one
// letter makes a different key.
const QString idleDetail = QStringLiteral("OPTIMIZE MEMORY TO SPEED UP YOUR SYSTEM");
const QString optimizedDetail = QStringLiteral("MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER");
const QString bestDetail = QStringLiteral("MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
// The number the completion notification names this tool by.
constexpr int notificationTool = 8;
// Compared with m_cleanCount before a free starts: counts 0, 1 and 2 let the helper run, 3 does
// not.
constexpr int freeLimit = 3;
constexpr int limitResetMs = 600 * 1000;
// How long after an outcome the refresh stays paused and the detail line keeps its text.
constexpr int holdMs = 10 * 1000;
constexpr int stopTimerMs = 25 * 1000;

QString localized(const QString &key)
{
    return LanguageSetting::localizedString(key);
}

// Builds one styled run of rich text, and callers join several to mix fonts in a single label. The
// text is escaped, so a translation holding < or & shows as written. Colour and text go in through
// one arg() call, so a %1 inside the text is not taken for a placeholder.
QString span(const QString &text, const QString &face, qreal size, const QColor &color)
{
    const QFont font = FontMapping::font(face, size);
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; font-weight:%3; color:%4;\">%5</span>")
        .arg(font.family())
        .arg(size)
        .arg(int(font.weight()))
        .arg(color.name(), text.toHtmlEscaped());
}

// Labels wrap and are centred unless the caller sets another alignment afterwards. The one grey
// value fills all three colour channels, so 255 gives white.
QLabel *makeLabel(QWidget *parent, const char *name, qreal size, int grey)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(grey, grey, grey));
    label->setPalette(palette);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An empty alternate name leaves the button with its normal image only, as the home button does.
ImageButton *makeButton(QWidget *parent, const char *name, const QString &image, const QString &alternate)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    if (!alternate.isEmpty())
        button->setAlternateImage(NamedImage::pixmap(alternate));
    return button;
}

} // namespace

// The clock is held by reference and must outlive this object, whose destructor still cancels
// timers through it. The default reader asks the shared Function, and setReader() can replace it.
MemoryCleanViewController::MemoryCleanViewController(QObject *parent, RunLoopClock &clock)
    : ToolBaseViewController(parent)
    , m_clock(clock)
    , m_reader([] { return Function::shareMemoryFunction().memoryData(); })
{ }

MemoryCleanViewController::~MemoryCleanViewController()
{
    *m_alive = false;
    // The callbacks of these timers capture this, so none may fire once the object is gone. The
    // worker's hop back is no timer and is stopped by the expired m_alive instead.
    for (RunLoopClock::TimerId id : {m_timer, m_stopTimer, m_cleanTimer, m_holdTimer, m_completeTimer})
        m_clock.cancel(id);
}

// Builds the page and the separate top bar, wires the buttons and leaves the idle state showing.
// The progress row, tick image and home button start hidden. Child widgets belong to their Qt
// parents, so the raw pointers kept here do not own them.
QWidget *MemoryCleanViewController::loadView()
{
    auto *page = new QWidget;
    // Set before the first showData() below, which returns at once while m_page is null.
    m_page = page;
    page->setObjectName(QStringLiteral("memoryCleanPage"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    page->setPalette(palette);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 24, 40, 20);
    layout->setSpacing(10);

    m_titleText = makeLabel(page, "titleText", 20, 230);
    m_titleText->setText(localized(QStringLiteral("Memory Optimization")));
    layout->addWidget(m_titleText);
    m_reportDatil2 = makeLabel(page, "reportDatil2", 13, 166);
    m_reportDatil2->setText(localized(QStringLiteral("Optimize memory to speed up your system.")));
    layout->addWidget(m_reportDatil2);

    // The free figure, then the bar and its legend.
    auto *column = new QVBoxLayout;
    m_freeSize = makeLabel(page, "freeSize", 14, 156);
    m_freeSize->setTextFormat(Qt::RichText);
    m_freeSize->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_freeSize);
    m_memoryShowView = new MemoryShowView(page);
    m_memoryShowView->setObjectName(QStringLiteral("memoryShowView"));
    m_memoryShowView->setFixedHeight(16);
    column->addWidget(m_memoryShowView);
    m_colorVC = new MemoryColorVC(page);
    column->addWidget(m_colorVC);
    layout->addLayout(column);

    m_detailText = makeLabel(page, "detailText", 14, 186);
    layout->addWidget(m_detailText);
    m_freeSizeText = makeLabel(page, "freeSizeText", 18, 255);
    // Room for its line before it has text, so the page does not jump.
    m_freeSizeText->setMinimumHeight(m_freeSizeText->fontMetrics().height() + 4);
    layout->addWidget(m_freeSizeText);
    m_okImage = new QLabel(page);
    m_okImage->setObjectName(QStringLiteral("okImage"));
    m_okImage->setPixmap(NamedImage::pixmap(QStringLiteral("check-ok")).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_okImage->setAlignment(Qt::AlignCenter);
    m_okImage->hide();
    layout->addWidget(m_okImage);

    // The Optimize button over its pulsing image.
    auto *buttonCell = new QGridLayout;
    // Image and button share grid cell 0,0. The image is created first, so the button stacks above
    // it and receives the clicks.
    m_cleanImage = new QLabel(page);
    m_cleanImage->setObjectName(QStringLiteral("cleanImage"));
    m_cleanImage->setPixmap(
        NamedImage::pixmap(QStringLiteral("drag-pulse")).scaled(200, 56, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_cleanImage->setAlignment(Qt::AlignCenter);
    buttonCell->addWidget(m_cleanImage, 0, 0, Qt::AlignCenter);
    m_cleanButton = makeButton(page, "cleanButton", QStringLiteral("bottom-button-primary"), QStringLiteral("bottom-button-primary-click"));
    StyleTable::apply(m_cleanButton, localized(QStringLiteral("Optimize")),
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 15)));
    // The width follows the translated title but has a floor: a hint of 120 gives 160, a hint of
    // 150 gives 174.
    m_cleanButton->setFixedSize(qMax(160, m_cleanButton->sizeHint().width() + 24), 40);
    connect(m_cleanButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onClean);
    buttonCell->addWidget(m_cleanButton, 0, 0, Qt::AlignCenter);
    layout->addLayout(buttonCell);

    m_progressParentView = new QWidget(page);
    m_progressParentView->setObjectName(QStringLiteral("progressParentView"));
    auto *progressRow = new QHBoxLayout(m_progressParentView);
    progressRow->setContentsMargins(0, 0, 0, 0);
    m_progressView = new ProgereeParentView(m_progressParentView);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_progressView->setFixedHeight(8);
    progressRow->addWidget(m_progressView, 1);
    m_stopButton = makeButton(
        m_progressParentView, "stopButton", QStringLiteral("bottom-button-secondary"), QStringLiteral("bottom-button-secondary-click"));
    StyleTable::apply(m_stopButton, localized(QStringLiteral("Stop")),
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 13)));
    m_stopButton->setFixedSize(qMax(90, m_stopButton->sizeHint().width() + 20), 30);
    connect(m_stopButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onStop);
    progressRow->addWidget(m_stopButton);
    m_progressParentView->hide();
    layout->addWidget(m_progressParentView);
    layout->addStretch(1);

    auto *autoRow = new QHBoxLayout;
    autoRow->setSpacing(8);
    m_autoButton = makeButton(page, "autoButton", QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_autoButton->setFixedSize(16, 16);
    connect(m_autoButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onAutoRelease);
    autoRow->addWidget(m_autoButton, 0, Qt::AlignTop);
    m_autoReleaseLabel = makeLabel(page, "autoReleaseLabel", 13, 202);
    m_autoReleaseLabel->setTextFormat(Qt::RichText);
    m_autoReleaseLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_autoReleaseLabel->setText(
        span(localized(QStringLiteral("Smart Auto Optimize")), QStringLiteral("Lucida Grande"), 13, QColor(202, 202, 202))
        + span(localized(QStringLiteral("  (Improve the performance of your Mac by auto-recovering RAM.)")),
            QStringLiteral("Lucida Grande"), 11, QColor(166, 166, 166)));
    autoRow->addWidget(m_autoReleaseLabel, 1);
    layout->addLayout(autoRow);

    // The top bar is a widget of its own, outside the page layout, and getTopView() hands it out.
    m_topView = adoptView(new QWidget);
    m_topView->setObjectName(QStringLiteral("memoryTopView"));
    auto *top = new QHBoxLayout(m_topView);
    top->setContentsMargins(0, 0, 0, 0);
    m_backHomeButton = makeButton(m_topView, "backHomeButton", QStringLiteral("leftbutton-home-normal"), QString());
    m_backHomeButton->setFixedSize(22, 22);
    m_backHomeButton->hide();
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onBackHome);
    top->addWidget(m_backHomeButton);
    top->addStretch(1);

    setDetail(idleDetail, 186);
    // Fills the bar, legend and free figure at once, so the page has numbers before start() sets
    // the tick going.
    showData(false);
    showIdleButtons(true);
    const bool login = UserDefaults::standard().boolForKey(loginKey);
    m_autoButton->setImage(NamedImage::pixmap(login ? QStringLiteral("select") : QStringLiteral("unselect")));
    return page;
}

// view() comes first because m_topView is null until loadView() has run.
QWidget *MemoryCleanViewController::getTopView()
{
    view();
    return m_topView;
}

// Takes a reading straight away and resets the tick count, so the next refresh comes a full cycle
// later. It also lifts any pause left by an earlier free.
void MemoryCleanViewController::start()
{
    view();
    showData(false);
    m_count = 0;
    m_addCount = true;
    m_backHomeButton->setVisible(comeHome());
    // A second start() without an exit() keeps the running timer, as two would double the pulse
    // and refresh rate.
    if (!m_timer)
        m_timer = m_clock.repeat(100, [this] { animi(); });
}

// Stops the tick only. A free under way and its timers go on, so complete() still runs and clears
// the busy flag while the screen is away. Zeroing the id lets the next start() create a new tick.
void MemoryCleanViewController::exit()
{
    if (m_backHomeButton) {
        OpacityEffect::setOpacity(m_backHomeButton, 1.0);
        m_backHomeButton->hide();
    }
    m_clock.cancel(m_timer);
    m_timer = 0;
}

MemoryData MemoryCleanViewController::reading() const
{
    // A refused reading shows 0 everywhere.
    return m_reader ? m_reader().value_or(MemoryData()) : MemoryData();
}

// Takes one reading and gives it to the bar, the legend and the free figure, so the three agree
// with each other. The flag changes nothing.
void MemoryCleanViewController::showData(bool flag)
{
    Q_UNUSED(flag);
    if (!m_page)
        return;
    const MemoryData data = reading();
    m_memoryShowView->setData(data);
    m_colorVC->setData(data);
    // The free amount appears twice, large and then in a compact form put in place of %@ in the
    // translated text.
    m_freeSize->setText(
        span(CommonFunction::getMemorySizeString4(data.free()), QStringLiteral("Helvetica Neue UltraLight"), 30, QColor(0, 156, 255))
        + span(localized(QStringLiteral("%@ Free")).replace(QStringLiteral("%@"), CommonFunction::getMemorySizeString8(data.free())),
            QStringLiteral("Helvetica Neue light"), 14, QColor(159, 159, 159)));
}

void MemoryCleanViewController::setDetail(const QString &key, int grey)
{
    m_detailText->setText(localized(key));
    QPalette palette = m_detailText->palette();
    palette.setColor(QPalette::WindowText, QColor(grey, grey, grey));
    m_detailText->setPalette(palette);
}

void MemoryCleanViewController::showIdleButtons(bool shown)
{
    m_cleanImage->setVisible(shown);
    m_cleanButton->setVisible(shown);
}

// The 100 ms tick. While a free runs it does nothing at all. In the pause after a free the pulse
// goes on but the figures stay, because m_addCount is tested after the opacity is set.
void MemoryCleanViewController::animi()
{
    if (isDoing())
        return;
    if (delegate()) {
        delegate()->updateanimiAlpha();
        // The alpha comes from the delegate and is clamped to 0 to 1 before it is used as an
        // opacity.
        if (m_cleanImage)
            OpacityEffect::setOpacity(m_cleanImage, qBound(0.0, qreal(delegate()->animiAlpha()), 1.0));
    }
    if (!m_addCount)
        return;
    // From 0, ten ticks raise the count to 10 and the eleventh refreshes and returns it to 0,
    // about 1.1 s a cycle.
    if (m_count >= 10) {
        m_count = 0;
        showData(false);
    } else {
        ++m_count;
    }
}

// Starts a free and returns without waiting for it. A press is turned away with an alert when the
// delegate reports work going on, and silently when this screen is already busy. Otherwise the
// busy flag stays set until complete() clears it, and every path from here has to reach complete()
// while the object lives.
void MemoryCleanViewController::onClean()
{
    SoundPlayer::player().playClikSelectSound();
    if (delegate() && delegate()->isDoingWork()) {
        showScanAlert();
        return;
    }
    // One free at a time from this screen.
    if (isDoing())
        return;
    view();
    // Decided before the work starts. A press over the limit still plays the whole progress
    // sequence, but skips the helper and ends with the "best" text.
    const bool allowed = m_cleanCount < freeLimit;
    setIsDoing(true);
    if (delegate())
        delegate()->startRotateAnimi(index());
    // Holds back the periodic refresh until the hold timer or a new start() sets it again.
    m_addCount = false;

    m_progressParentView->show();
    // The length of the free is unknown, so the bar creeps towards 97% and leaves the last part
    // for when the worker returns.
    m_progressView->setSpeed(0.004f);
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();
    showIdleButtons(false);
    m_freeSizeText->show();
    m_okImage->hide();
    // A helper that hangs is ended, so the screen cannot stay busy for good.
    m_stopTimer = m_clock.once(stopTimerMs, [this] {
        // The id is cleared as the timer fires. stopClean() does not finish the screen's work:
        // that still happens when clearMemory() returns on the worker.
        m_stopTimer = 0;
        Function::shareMemoryFunction().stopClean();
    });
    setDetail(idleDetail, 178);
    m_freeSizeText->setText(localized(QStringLiteral("OPTIMIZE")));
    m_freeSizeText->setStyleSheet(QStringLiteral("color: rgb(84, 193, 255);"));

    // Measured before the worker starts and carried along by value, so complete() can compare it
    // with a reading taken afterwards.
    const double freeBefore = reading().free();
    std::weak_ptr<bool> alive = m_alive;
    // The helper call would block the interface, so it runs off the main thread. The worker uses
    // only its captured values, and members are touched again after the hop back.
    Dispatch::async([this, alive, allowed, freeBefore] {
        // Only a helper that dropped caches freed anything; writing dirty
        // pages out (all an ordinary user may do) frees nothing to report.
        bool ran = false;
        // When the limit is reached or a cleaning is already reported, clearMemory() is not called
        // and ran stays false, which leads to the "best" outcome.
        if (allowed && !CommonFunction::hasMemoryCleaning())
            ran = Function::shareMemoryFunction().clearMemory() == Function::Outcome::DroppedCaches;
        Dispatch::mainAsync([this, alive, allowed, ran, freeBefore] {
            // The controller holds the only shared pointer, so expiry means it has been destroyed.
            // Checking on the main thread, before any member is touched, keeps this from being
            // used after that.
            if (alive.expired())
                return;
            m_clock.cancel(m_stopTimer);
            m_stopTimer = 0;
            // A much faster speed for the rest of the way, now that the work is over.
            m_progressView->setSpeed(0.1f);
            m_progressView->setProgress(1.0f);
            // The bar reaches its end before the outcome shows.
            const int wait = int((1.0f - m_progressView->currentProgress() + 0.1f) * 1000);
            // The wait grows with the distance left: at 0.5 it is (1 - 0.5 + 0.1) * 1000 = 600 ms,
            // at the full 1.0 it is 100 ms. qMax turns a negative result into 0.
            m_completeTimer = m_clock.once(qMax(0, wait), [this, allowed, ran, freeBefore] {
                m_completeTimer = 0;
                complete(allowed, ran, freeBefore);
            });
        });
    });
}

// Ends each free, whether it ran, failed, was stopped or was over the limit. It counts the try,
// restores the idle buttons, works out the gain, announces it and only then lets go of the busy
// flag.
void MemoryCleanViewController::complete(bool allowed, bool ran, double freeBefore)
{
    // A permitted try counts even if it freed nothing.
    if (allowed)
        ++m_cleanCount;
    m_progressParentView->hide();
    showIdleButtons(true);
    showData(true);
    // Starts when the third try is counted. Later refused presses get here too with the count
    // still at 3, and the pending id keeps them from pushing the 600 s further out.
    if (m_cleanCount >= freeLimit && !m_cleanTimer)
        m_cleanTimer = m_clock.once(limitResetMs, [this] { resetCleanFlag(); });

    // Only a helper that ran, ended normally and dropped caches, and left more
    // memory free, counts as a free.
    const double freeAfter = reading().free();
    // The gain must be above zero: 2000 before and 5000 after give a result of 3000, while 2000
    // and 2000 give 0 and the tick image.
    const bool freed = ran && freeAfter > freeBefore;
    m_lastResult = freed ? qint64(freeAfter - freeBefore) : 0;
    // What the free gained, as measured.
    if (freed)
        m_freeSizeText->setText(CommonFunction::getMemorySizeString(freeAfter - freeBefore));
    m_freeSizeText->setVisible(freed);
    m_okImage->setVisible(!freed);
    setDetail(freed ? optimizedDetail : bestDetail, 178);

    // A hold left from an earlier free is dropped, so the new outcome gets its full 10 s before
    // the detail line goes back to idle and the refresh resumes.
    m_clock.cancel(m_holdTimer);
    m_holdTimer = m_clock.once(holdMs, [this] {
        m_holdTimer = 0;
        m_addCount = true;
        m_count = 0;
        setDetail(idleDetail, 186);
    });
    // Posted for a zero result as well, and while the busy flag is still set.
    NotificationCenter::defaultCenter().post(QStringLiteral("cleanFinishNotification"),
        QVariantMap{{QStringLiteral("result"), m_lastResult}, {QStringLiteral("tool"), notificationTool}});
    if (delegate())
        delegate()->stopRotateAnimi(index());
    // Comes last, since clearing it lets onClean() and the tick act again.
    setIsDoing(false);
}

// Only asks for the helper to end. The buttons and the busy flag change later, when the worker
// returns and complete() runs as it does after an unstopped free.
void MemoryCleanViewController::onStop()
{
    SoundPlayer::player().playClikSelectSound();
    Function::shareMemoryFunction().stopClean();
}

// Hands navigation to the delegate and hides the button, which start() shows again if comeHome()
// says so.
void MemoryCleanViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->backHome();
    if (m_backHomeButton)
        m_backHomeButton->hide();
}

void MemoryCleanViewController::onAutoRelease()
{
    // Read before startAutoRelease(), which may overwrite the stored value the new image is chosen
    // from.
    const bool was = UserDefaults::standard().boolForKey(loginKey);
    startAutoRelease(!was);
    // The image flips even when the helper is missing and nothing switched.
    m_autoButton->setImage(NamedImage::pixmap(was ? QStringLiteral("unselect") : QStringLiteral("select")));
}

// The login item and the stored setting change together. With no helper file on disk it returns
// before touching either, so the setting keeps its old value.
void MemoryCleanViewController::startAutoRelease(bool on)
{
    const QString identifier = LoginItemSwitch::DovreltIdentifier;
    if (!QFile::exists(LoginItemSwitch::helperExecutable(identifier)))
        return;
    LoginItemSwitch::setEnabled(identifier, on);
    UserDefaults::standard().setBool(loginKey, on);
    UserDefaults::standard().synchronize();
}

// Runs when the 600 s are over and allows three more tries. Clearing the id matters as much as the
// count, since complete() starts a new period only when it is 0. The null checks cover a call
// before the page is built.
void MemoryCleanViewController::resetCleanFlag()
{
    m_cleanTimer = 0;
    m_cleanCount = 0;
    if (m_freeSizeText)
        m_freeSizeText->show();
    if (m_okImage)
        m_okImage->hide();
}
