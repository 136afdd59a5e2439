#include "memory/ui/MemoryCleanViewController.h"

#include <QFileInfo>
#include <QLabel>

#include "memory/Function.h"
#include "memory/ui/MemoryColorVC.h"
#include "memory/ui/MemoryShowView.h"
#include "platform/Dispatch.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "vc/ToolScreenDelegate.h"
#include "vc/systemjunk/JunkScreenStyle.h"
#include "vc/systemjunk/LayoutView.h"
#include "vc/systemjunk/PageAnimator.h"

namespace {

QString localized(const char *key)
{
    return JunkScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return JunkScreenStyle::face(QString::fromLatin1(name), size);
}

const QString kLoginKey = QStringLiteral("Login");
const char *const kIdleStatus = "OPTIMIZE MEMORY TO SPEED UP YOUR SYSTEM";
constexpr int tickMs = 100;
constexpr int barWidth = 300;

} // namespace

MemoryCleanViewController::MemoryCleanViewController(QObject *parent, RunLoopClock &clock)
    : ToolBaseViewController(parent)
    , m_clock(clock)
{ }

MemoryCleanViewController::~MemoryCleanViewController()
{
    m_clock.cancel(m_timer);
    m_clock.cancel(m_cleanTimer);
    m_clock.cancel(m_holdTimer);
}

double MemoryCleanViewController::freePages()
{
    // A refused reading counts as nothing free.
    return Function::shareMemoryFunction().memoryData().value_or(MemoryData()).free();
}

QWidget *MemoryCleanViewController::loadView()
{
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    JunkScreenStyle::fillBackground(m_page, QColor(53, 53, 59));
    m_titleText = JunkScreenStyle::makeLabel(m_page);
    JunkScreenStyle::label(m_titleText, localized("Memory Optimization"), LabelStyle::ShadowsTitle, face("Helvetica Neue Light", 18),
        JunkScreenStyle::titleColor());
    m_reportDatil2 = JunkScreenStyle::makeLabel(m_page);
    JunkScreenStyle::label(m_reportDatil2, localized("Optimize memory to speed up your system."), LabelStyle::KernString2,
        face("Helvetica Neue Light", 12), JunkScreenStyle::secondaryColor());
    m_freeSize = JunkScreenStyle::makeLabel(m_page);
    m_memoryShowView = new MemoryShowView(m_page);
    m_memoryColorParentView = new QWidget(m_page);
    m_colorVC = new MemoryColorVC(m_memoryColorParentView);

    m_freeSizeText = JunkScreenStyle::makeLabel(m_page);
    m_freeSizeText->setAlignment(Qt::AlignCenter);
    m_okImage = new ImageView(m_page);
    m_okImage->setImageNamed(QStringLiteral("complete-icon"));
    m_okImage->hide();
    m_detailText = JunkScreenStyle::makeLabel(m_page);
    m_detailText->setAlignment(Qt::AlignCenter);
    m_detailText->setWordWrap(true);
    setStatus(kIdleStatus);

    m_optimiationTextView = new QWidget(m_page);
    m_cleanButton = JunkScreenStyle::makePrimaryButton(m_optimiationTextView);
    m_optimiationTextView->setFixedSize(m_cleanButton->size());
    m_cleanImage = new ImageView(m_optimiationTextView);
    m_cleanImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cleanImage->setImageNamed(QStringLiteral("s-icon-click"));
    m_optimationText = JunkScreenStyle::makeLabel(m_optimiationTextView);
    JunkScreenStyle::label(m_optimationText, localized("Optimize"), LabelStyle::KernStringWithCenter, face("Helvetica Neue", 14),
        JunkScreenStyle::titleColor());
    const int textWidth = m_optimationText->sizeHint().width();
    const int x = (m_optimiationTextView->width() - 18 - 8 - textWidth) / 2;
    m_cleanImage->setGeometry(x, (m_optimiationTextView->height() - 18) / 2, 18, 18);
    m_optimationText->setGeometry(x + 26, 0, textWidth, m_optimiationTextView->height());
    connect(m_cleanButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onClean);

    m_progressParentView = new QWidget(m_page);
    JunkScreenStyle::fillBackground(m_progressParentView, QColor(38, 38, 44));
    m_progressView = new ProgereeParentView(m_progressParentView);
    m_stopButton = JunkScreenStyle::makeSecondaryButton(m_progressParentView);
    JunkScreenStyle::button(
        m_stopButton, localized("Stop"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue", 12), JunkScreenStyle::titleColor());
    connect(m_stopButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onStop);
    m_progressParentView->hide();

    m_autoButton = JunkScreenStyle::makeImageButton(m_page, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_autoButton->setFixedSize(18, 18);
    connect(m_autoButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onAutoRelease);
    m_autoReleaseLabel = JunkScreenStyle::makeLabel(m_page);
    m_autoReleaseLabel->setWordWrap(true);
    AttributedText::Attributes head;
    head.font = AttributedText::Font{QStringLiteral("Lucida Grande"), 13, 400};
    head.color = AttributedText::Color{202 / 255.0, 202 / 255.0, 202 / 255.0, 1};
    head.alignment = AttributedText::Alignment::Left;
    AttributedText text(localized("Smart Auto Optimize"), head);
    AttributedText::Attributes tail = head;
    tail.font = AttributedText::Font{QStringLiteral("Lucida Grande"), 11, 400};
    tail.color = AttributedText::Color{166 / 255.0, 166 / 255.0, 166 / 255.0, 1};
    text.append(localized("  (Improve the performance of your Mac by auto-recovering RAM.)"), tail);
    JunkScreenStyle::setAttributedText(m_autoReleaseLabel, text);

    m_backHomeButton = JunkScreenStyle::makeImageButton(m_page, QStringLiteral("leftbutton-home-normal"), QString());
    m_backHomeButton->setFixedSize(22, 22);
    m_backHomeButton->hide();
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &MemoryCleanViewController::onBackHome);

    showData();
    showAutoImage(UserDefaults::standard().boolForKey(kLoginKey));
    layoutPage();
    return m_page;
}

// Entering and leaving

void MemoryCleanViewController::start()
{
    view();
    showData();
    m_count = 0;
    m_addCount = true;
    m_backHomeButton->setVisible(comeHome());
    if (!m_timer)
        m_timer = m_clock.repeat(tickMs, [this] { animi(); });
}

void MemoryCleanViewController::exit()
{
    if (m_backHomeButton) {
        PageAnimator::setOpacity(m_backHomeButton, 1.0);
        m_backHomeButton->hide();
    }
    m_clock.cancel(m_timer);
    m_timer = 0;
}

void MemoryCleanViewController::animi()
{
    if (isDoing())
        return;
    if (delegate()) {
        delegate()->updateanimiAlpha();
        PageAnimator::setOpacity(m_cleanImage, delegate()->animiAlpha());
    }
    if (!m_addCount)
        return;
    // The figures refresh every eleventh tick.
    if (m_count++ >= 10) {
        m_count = 0;
        showData();
    }
}

void MemoryCleanViewController::showData()
{
    const MemoryData reading = Function::shareMemoryFunction().memoryData().value_or(MemoryData());
    m_memoryShowView->setData(reading);
    m_colorVC->setData(reading);
    AttributedText::Attributes number;
    number.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 30, 200};
    number.color = AttributedText::Color{0, 156 / 255.0, 1, 1};
    number.alignment = AttributedText::Alignment::Left;
    AttributedText text(CommonFunction::getMemorySizeString4(reading.free()), number);
    AttributedText::Attributes unit;
    unit.font = AttributedText::Font{QStringLiteral("Helvetica Neue light"), 14, 300};
    unit.color = AttributedText::Color{156 / 255.0, 156 / 255.0, 156 / 255.0, 1};
    text.append(
        QLatin1Char(' ') + StringAddition::stringWithFormat(localized("%@ Free"), {CommonFunction::getMemorySizeString8(reading.free())}),
        unit);
    JunkScreenStyle::setAttributedText(m_freeSize, text);
}

// Freeing

void MemoryCleanViewController::onClean()
{
    SoundPlayer::player().playClikSelectSound();
    if (delegate() && delegate()->isDoingWork()) {
        showScanAlert();
        return;
    }
    if (isDoing())
        return;
    const bool allowed = m_cleanCount < maxFrees;
    // A new free ends the last one's hold: its end must not refresh mid-free.
    m_clock.cancel(m_holdTimer);
    m_holdTimer = 0;
    setIsDoing(true);
    if (delegate())
        delegate()->startRotateAnimi(index());
    m_addCount = false;

    m_progressParentView->show();
    m_progressView->setSpeed(0.004f);
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();
    m_cleanImage->hide();
    m_cleanButton->hide();
    m_optimiationTextView->hide();
    m_freeSizeText->show();
    m_okImage->hide();
    setStatus(kIdleStatus);
    JunkScreenStyle::label(
        m_freeSizeText, localized("OPTIMIZE"), LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 22), QColor(84, 193, 255));
    layoutPage();

    m_freeBefore = freePages();
    QPointer<MemoryCleanViewController> guard(this);
    Dispatch::async([guard, allowed] {
        // A helper started elsewhere is not joined by a second one.
        const bool ran = allowed && !CommonFunction::hasMemoryCleaning();
        if (ran)
            Function::shareMemoryFunction().clearMemory();
        Dispatch::mainAsync([guard, allowed, ran] {
            if (guard)
                guard->helperEnded(allowed, ran);
        });
    });
}

void MemoryCleanViewController::helperEnded(bool allowed, bool ran)
{
    m_progressView->setSpeed(0.1f);
    m_progressView->setProgress(1.0f);
    const int delay = qMax(0, int((1.0 - m_progressView->currentProgress() + 0.1) * 1000.0));
    QPointer<MemoryCleanViewController> guard(this);
    m_clock.once(delay, [guard, allowed, ran] {
        if (guard)
            guard->completeFree(allowed, ran);
    });
}

void MemoryCleanViewController::completeFree(bool allowed, bool ran)
{
    if (allowed)
        ++m_cleanCount;
    m_progressParentView->hide();
    m_cleanButton->show();
    m_cleanImage->show();
    m_optimiationTextView->show();
    showData();
    if (m_cleanCount >= maxFrees && !m_cleanTimer)
        m_cleanTimer = m_clock.once(freeLimitResetMs, [this] { resetCleanFlag(); });

    // The outcome is what the reading shows, not that a helper ran.
    const double freed = qMax(0.0, freePages() - m_freeBefore);
    const bool optimized = ran && freed > 0;
    m_freeSizeText->setVisible(optimized);
    m_okImage->setVisible(!optimized);
    setStatus(optimized ? "MEMORY IS OPTIMIZED, SYSEM WILL NOW RUN FASTER" : "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED");
    if (optimized) {
        JunkScreenStyle::label(m_freeSizeText, CommonFunction::getMemorySizeString(freed), LabelStyle::KernStringWithCenter,
            face("Helvetica Neue Light", 22), QColor(84, 193, 255));
    }
    QPointer<MemoryCleanViewController> guard(this);
    m_holdTimer = m_clock.once(holdMs, [guard] {
        if (!guard)
            return;
        guard->m_holdTimer = 0;
        guard->m_addCount = true;
        guard->m_count = 0;
        guard->setStatus(kIdleStatus);
    });
    NotificationCenter::defaultCenter().post(QStringLiteral("cleanFinishNotification"),
        QVariantMap{{QStringLiteral("result"), qint64(optimized ? freed : 0)}, {QStringLiteral("tool"), 8}});
    if (delegate())
        delegate()->stopRotateAnimi(index());
    setIsDoing(false);
    layoutPage();
    emit freeEnded();
}

void MemoryCleanViewController::resetCleanFlag()
{
    m_cleanCount = 0;
    m_freeSizeText->show();
    m_okImage->hide();
    m_cleanTimer = 0;
}

void MemoryCleanViewController::onStop()
{
    SoundPlayer::player().playClikSelectSound();
    Function::shareMemoryFunction().stopClean();
}

void MemoryCleanViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->backHome();
    m_backHomeButton->hide();
}

// Auto-free

void MemoryCleanViewController::onAutoRelease()
{
    const bool login = UserDefaults::standard().boolForKey(kLoginKey);
    startAutoRelease(!login);
    showAutoImage(!login);
}

void MemoryCleanViewController::startAutoRelease(bool on)
{
    if (!QFileInfo::exists(LoginItemSwitch::helperExecutable(LoginItemSwitch::DovreltIdentifier)))
        return;
    LoginItemSwitch::setEnabled(LoginItemSwitch::DovreltIdentifier, on);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(kLoginKey, on);
    defaults.synchronize();
}

void MemoryCleanViewController::showAutoImage(bool on)
{
    m_autoButton->setImage(NamedImage::pixmap(on ? QStringLiteral("select") : QStringLiteral("unselect")));
}

void MemoryCleanViewController::setStatus(const char *key)
{
    JunkScreenStyle::label(
        m_detailText, localized(key), LabelStyle::KernStringWithCenter, face("Helvetica Neue Light", 13), QColor(178, 178, 178));
    m_detailText->setAlignment(Qt::AlignCenter);
}

// Layout

void MemoryCleanViewController::layoutPage()
{
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    const int margin = 40;
    const int inner = qMax(0, w - 2 * margin);
    m_backHomeButton->move(w - 22 - 16, 16);
    m_titleText->setGeometry(margin, 24, inner, 28);
    m_reportDatil2->setGeometry(margin, 54, inner, 20);
    m_freeSize->setGeometry(margin, 86, inner, 44);
    m_memoryShowView->setGeometry(margin, 138, inner, 24);
    m_memoryColorParentView->setGeometry(margin, 174, inner, 44);
    m_colorVC->setGeometry(0, 0, inner, 44);

    const int centreY = 250 + (h - 250 - 70) / 2;
    m_freeSizeText->setGeometry(margin, centreY - 70, inner, 36);
    m_okImage->setGeometry((w - 48) / 2, centreY - 76, 48, 48);
    m_detailText->setGeometry(margin, centreY - 26, inner, 40);
    m_optimiationTextView->move((w - m_optimiationTextView->width()) / 2, centreY + 24);
    const int groupWidth = barWidth + 20 + m_stopButton->width();
    m_progressParentView->setGeometry((w - groupWidth) / 2, centreY + 24, groupWidth, m_stopButton->height());
    m_progressView->setGeometry(0, (m_stopButton->height() - 6) / 2, barWidth, 6);
    m_stopButton->move(barWidth + 20, 0);

    m_autoButton->move(margin, h - 48);
    m_autoReleaseLabel->setGeometry(margin + 26, h - 60, qMax(0, inner - 26), 44);
}
