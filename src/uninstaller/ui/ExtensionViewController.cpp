/*
 * Drives the extensions screen through the states Start, Scanning, Results, Removing and Report,
 * with a way back from Report to Results. The engine's scan and removal run in background jobs,
 * which hand over to the main thread before touching the controller or its widgets. Two sibling
 * views share the page: m_noCleanView carries the start page, the results and the report, and
 * m_cleanParentView carries the cleaning screen; they slide past each other when a removal begins
 * and ends. m_cleanEnd joins the engine's result with the cleaning screen's end, and the second of
 * the two to arrive opens the report.
 */
#include "uninstaller/ui/ExtensionViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dispatch.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/WuzSheet.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/ExtensionShowVC.h"

namespace {

constexpr int barHeight = 64;
constexpr int titleHeight = 44;

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// Fetches the shared engine at each call, so the background jobs can use it without touching the
// controller.
SearchApplications &engine()
{
    return *SearchApplications::shareSearchApplicationsForExtesion();
}

ImageButton *primaryButton(QWidget *parent, const char *title, const char *name)
{
    ImageButton *button = ToolScreenStyle::makePrimaryButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    ToolScreenStyle::button(
        button, localized(title), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue", 14), ToolScreenStyle::titleColor());
    return button;
}

// The layout has no margins, so a widget added later through layout()->addWidget fills the host
// and follows its size.
QWidget *fillHost(QWidget *parent, const char *name)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    return host;
}

} // namespace

ExtensionViewController::ExtensionViewController(QObject *parent)
    : ToolBaseViewController(parent)
{
    // This number goes with the delegate calls that start, stop and reset the screen's animation
    // or cell.
    setIndex(10);
}

ExtensionViewController::~ExtensionViewController()
{
    // onClean creates the sheet without a parent, so it is deleted here. It is null if no sheet
    // was ever needed, which delete accepts.
    delete m_sheet;
}

ExtensionShowVC *ExtensionViewController::showVC() const
{
    return m_showVC;
}

UninstallerReportViewController *ExtensionViewController::uninstallProgressVC() const
{
    return m_uninstallProgressVC;
}

CleanReportVC *ExtensionViewController::cleanReportVC() const
{
    return m_cleanReportVC;
}

QWidget *ExtensionViewController::loadView()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("ExtensionViewController"));
    ToolScreenStyle::fillBackground(m_page, QColor(30, 30, 34));
    // The filter is in place before the parts exist, and layoutPage uses them without null checks.
    // The build calls below must therefore not cause a resize event for the page.
    m_page->installEventFilter(this);
    m_noCleanView = new QWidget(m_page);
    m_noCleanView->setObjectName(QStringLiteral("noCleanView"));
    ToolScreenStyle::fillBackground(m_noCleanView, QColor(30, 30, 34));
    buildStart();
    buildResults();
    buildRemoval();
    // Only m_destView and m_firstView stay visible, which together make the start page. The later
    // steps show and hide these ready-made parts.
    m_progressView->hide();
    m_topView->hide();
    m_twoView->hide();
    m_dataShowView->hide();
    m_reportView->hide();
    m_cleanParentView->hide();
    return m_page;
}

void ExtensionViewController::buildStart()
{
    m_destView = new QWidget(m_noCleanView);
    m_destView->setObjectName(QStringLiteral("destView"));
    auto *layout = new QVBoxLayout(m_destView);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    m_iconImage = new ImageView(m_destView);
    m_iconImage->setFixedSize(96, 96);
    m_iconImage->setImageNamed(QStringLiteral("extension-icon"));
    layout->addWidget(m_iconImage, 0, Qt::AlignHCenter);
    const bool ja = CommonFunction::isJa();
    m_titleLabel = ToolScreenStyle::makeLabel(m_destView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    ToolScreenStyle::label(m_titleLabel, localized("Extensions"), LabelStyle::KernStringWithCenter,
        ja ? face("Helvetica Neue UltraLight", 24) : face("Helvetica Neue Light", 24), ToolScreenStyle::titleColor());
    m_titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_titleLabel);
    m_destLabel = ToolScreenStyle::makeLabel(m_destView);
    m_destLabel->setObjectName(QStringLiteral("destLabel"));
    ToolScreenStyle::label(m_destLabel, localized("Manage widgets, plugins, and extensions installed on your Mac."),
        LabelStyle::KernStringWithCenter2, ja ? face("Helvetica Neue UltraLight", 12) : face("Helvetica Neue Light", 13),
        ToolScreenStyle::secondaryColor());
    m_destLabel->setAlignment(Qt::AlignCenter);
    m_destLabel->setWordWrap(true);
    layout->addWidget(m_destLabel);
    layout->addStretch(1);

    m_firstView = new QWidget(m_noCleanView);
    m_firstView->setObjectName(QStringLiteral("firstView"));
    auto *bar = new QHBoxLayout(m_firstView);
    bar->addStretch(1);
    m_scanButton = primaryButton(m_firstView, "SCAN", "scanButton");
    connect(m_scanButton, &QAbstractButton::clicked, this, &ExtensionViewController::onScan);
    bar->addWidget(m_scanButton);
    bar->addStretch(1);
}

void ExtensionViewController::buildResults()
{
    m_topView = new QWidget(m_noCleanView);
    m_topView->setObjectName(QStringLiteral("topView"));
    ToolScreenStyle::fillBackground(m_topView, QColor(40, 40, 46));
    auto *top = new QHBoxLayout(m_topView);
    top->setContentsMargins(20, 0, 20, 0);
    m_titleName = ToolScreenStyle::makeLabel(m_topView);
    m_titleName->setObjectName(QStringLiteral("titleName"));
    top->addWidget(m_titleName);
    top->addStretch(1);

    m_dataShowView = fillHost(m_noCleanView, "dataShowView");

    m_twoView = new QWidget(m_noCleanView);
    m_twoView->setObjectName(QStringLiteral("twoView"));
    ToolScreenStyle::fillBackground(m_twoView, QColor(40, 40, 46));
    auto *bar = new QHBoxLayout(m_twoView);
    bar->setContentsMargins(20, 0, 20, 0);
    m_selectCount = ToolScreenStyle::makeLabel(m_twoView);
    m_selectCount->setObjectName(QStringLiteral("selectCount"));
    // The words around the highlighted amount lie on the dark bar too.
    QPalette countInk = m_selectCount->palette();
    countInk.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    m_selectCount->setPalette(countInk);
    bar->addWidget(m_selectCount, 1);
    m_disableButton = primaryButton(m_twoView, "REMOVE", "disableButton");
    connect(m_disableButton, &QAbstractButton::clicked, this, &ExtensionViewController::onClean);
    bar->addWidget(m_disableButton);

    // Made last inside m_noCleanView, so it stacks above the title bar, the list and the lower
    // bar, and it travels with that view when it slides.
    m_reportView = fillHost(m_noCleanView, "reportView");
}

void ExtensionViewController::buildRemoval()
{
    // Both parts made here are children of the page, not of m_noCleanView, so the cleaning view
    // can slide on its own and the progress bar stays still meanwhile.
    m_cleanParentView = fillHost(m_page, "cleanParentView");
    ToolScreenStyle::fillBackground(m_cleanParentView, QColor(30, 30, 34));

    m_progressView = new QWidget(m_page);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    auto *bar = new QHBoxLayout(m_progressView);
    bar->addStretch(1);
    m_progressParent = new ProgereeParentView(m_progressView);
    m_progressParent->setFixedSize(340, 6);
    bar->addWidget(m_progressParent);
    bar->addStretch(1);
}

bool ExtensionViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed here; the event still goes to the base class.
    if (watched == m_page && event->type() == QEvent::Resize)
        layoutPage();
    return ToolBaseViewController::eventFilter(watched, event);
}

int ExtensionViewController::pageWidth() const
{
    return m_page ? m_page->width() : 0;
}

void ExtensionViewController::layoutPage()
{
    const int width = m_page->width();
    const int height = m_page->height();
    // On an 800 by 600 page content is 536: the title takes 0 to 44, the list the next 492, and
    // the lower bar 536 to 600. The cleaning view also ends at 536, which leaves the progress
    // bar's strip free.
    const int content = height - barHeight;
    // Slides own the x of the two sliding views; the rest follows the page.
    if (!m_animating) {
        // While removing, m_noCleanView is parked one page width to the left and the cleaning view
        // sits at 0. In the other states m_noCleanView is at 0 and the cleaning view waits one
        // width to the right.
        m_noCleanView->setGeometry(m_state == Removing ? -width : 0, 0, width, height);
        m_cleanParentView->setGeometry(m_state == Removing ? 0 : width, 0, width, content);
    }
    m_destView->setGeometry(0, 0, width, content);
    m_firstView->setGeometry(0, content, width, barHeight);
    m_topView->setGeometry(0, 0, width, titleHeight);
    m_dataShowView->setGeometry(0, titleHeight, width, content - titleHeight);
    m_twoView->setGeometry(0, content, width, barHeight);
    m_reportView->setGeometry(0, 0, width, height);
    m_progressView->setGeometry(0, content, width, barHeight);
}

// Summary line

void ExtensionViewController::setUnistallButtonEnable(bool enable)
{
    m_disableButton->setEnabled(enable);
    PageAnimator::setOpacity(m_disableButton, enable ? 1.0 : 0.5);
}

void ExtensionViewController::setSelectText()
{
    QString text;
    QString highlight;
    // With something checked the line gives the selected size and REMOVE is enabled; otherwise it
    // gives the number found and REMOVE is disabled. The same highlight string goes into the text
    // and into getAttrStr2, so the part to be coloured matches the text exactly.
    if (engine().hasExtensionCheck()) {
        setUnistallButtonEnable(true);
        highlight = CommonFunction::getSizeString(engine().selectSize());
        text = StringAddition::stringWithFormat(localized("%@   unneeded files can be removed safe"), {highlight});
    } else {
        setUnistallButtonEnable(false);
        const qint64 count = engine().extensionCount();
        highlight = QString::number(count);
        // Counts 0 and 1 take the singular text, so an empty scan reads "0   extension was found"
        // in English.
        text = localized(count < 2 ? "%ld   extension was found" : "%ld   extensions were found");
        text.replace(QStringLiteral("%ld"), highlight);
    }
    const float grey = 191.0f / 255.0f;
    const AttributedText styled = StringAddition::getAttrStr2(text, highlight, QString(), AttributedText::Color{grey, grey, grey, 1},
        AttributedText::Font{QStringLiteral("Helvetica Neue Thin"), 12, 200});
    ToolScreenStyle::setAttributedText(m_selectCount, styled);
}

// Scan

void ExtensionViewController::onScan()
{
    // The return value is dropped. The widgets used below exist only after loadView, and onScan is
    // public, so it can be called before anything else has asked for the page.
    view();
    // No code sets the state back to Start, so a controller scans once. That is also why
    // showResults can create m_showVC without looking for an older one.
    if (m_state != Start)
        return;
    SoundPlayer::player().playClikSelectSound();
    m_state = Scanning;
    m_firstView->hide();
    m_progressView->show();
    m_progressParent->setSpeed(0.01f);
    // The target stays short of 1, so the bar cannot look full while the scan is still running;
    // scanFinished sends it the rest of the way.
    m_progressParent->setProgress(0.97f);
    m_progressParent->startAnimi();
    if (delegate())
        delegate()->startRotateAnimi(index());
    // The background job only carries this pointer. It is tested on the main thread, where the
    // controller lives, so the controller cannot vanish between the test and the call.
    QPointer<ExtensionViewController> guard(this);
    Dispatch::async([guard] {
        engine().searchApplicationsOther();
        Dispatch::mainAsync([guard] {
            if (guard)
                guard->scanFinished();
        });
    });
}

void ExtensionViewController::scanFinished()
{
    m_progressParent->setSpeed(0.1f);
    m_progressParent->setProgress(1.0f);
    // The bar is read here, on the thread that draws it.
    const double drawn = m_progressParent->currentProgress();
    QPointer<ExtensionViewController> guard(this);
    // Waits for the missing part of the bar plus 0.3, taken as seconds. A bar drawn to 0.97 gives
    // about 330 ms, one at 0.4 gives about 900 ms, and a full one 300 ms.
    Dispatch::after(int((1.0 - drawn + 0.3) * 1000.0), [guard] {
        if (guard)
            guard->showResults();
    });
}

void ExtensionViewController::showResults()
{
    ToolScreenStyle::label(
        m_titleName, localized("EXTENSIONS"), LabelStyle::ShadowsTitle, face("Helvetica Neue Light", 16), ToolScreenStyle::titleColor());
    setSelectText();
    if (delegate())
        delegate()->resetCell(index());
    m_progressView->hide();
    m_firstView->hide();
    m_twoView->show();
    m_destView->hide();
    m_topView->show();
    m_dataShowView->show();
    // The constructor selects kind 0 and reads its items from the engine at once, so this view can
    // be made only after the scan has ended.
    m_showVC = new ExtensionShowVC(m_dataShowView);
    m_showVC->setDelegate(this);
    m_dataShowView->layout()->addWidget(m_showVC);
    m_state = Results;
}

// Removal

void ExtensionViewController::onClean()
{
    // startRemoval leaves Results at once, so a second click cannot begin another removal.
    if (m_state != Results || m_animating)
        return;
    SoundPlayer::player().playClikSelectSound();
    const QList<RunningApplication> running = engine().needColseAppsForExtension();
    if (!running.isEmpty()) {
        // The sheet is made at the first need and kept. The button is connected inside this block,
        // so reuse adds no second connection, while the list of applications is renewed at every
        // press because other ones may be running by then.
        if (!m_sheet) {
            m_sheet = new WuzSheet;
            m_sheet->setObjectName(QStringLiteral("extensionQuitSheet"));
            m_sheet->messageText()->setText(localized("Some applications should be closed for complete cleanup.") + QLatin1Char('\n')
                + localized("Please quit the following applications by manually."));
            QPushButton *cancel = m_sheet->addButton(localized("Cancel"));
            cancel->setObjectName(QStringLiteral("cancelButton2"));
            connect(cancel, &QPushButton::clicked, this, &ExtensionViewController::onContinue);
        }
        m_sheet->setApps(running);
        m_sheet->setExtendDelegate(this);
        m_sheet->beginOnWindow(m_page->window());
        return;
    }
    startRemoval();
}

// Serves the sheet's Cancel button: it only closes the sheet and starts no removal.
void ExtensionViewController::onContinue()
{
    if (m_sheet)
        m_sheet->end();
}

void ExtensionViewController::startRemoval()
{
    m_state = Removing;
    // Opens a new round. Its number is read in the slide's callback below and comes back with the
    // engine's result, so that store can tell which removal the result belongs to.
    m_cleanEnd.start();
    // Held until the engine's removal returns, so a quit asks and a kill is told.
    setIsDoing(true);
    m_twoView->hide();
    m_topView->hide();
    m_progressView->show();
    m_progressParent->setSpeed(0.03f);
    m_progressParent->setProgress(0.97f);
    m_progressParent->startAnimi();
    if (delegate())
        delegate()->startRotateAnimi(index());

    // After backFromReomve this pointer is already null, and deleting null does nothing.
    delete m_uninstallProgressVC.data();
    m_uninstallProgressVC = new UninstallerReportViewController;
    m_uninstallProgressVC->setDelegate(this);
    m_uninstallProgressVC->setExtensions(true);

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC;
    engine().createExtensionCleanData();
    // The lines go in before the view is shown: its first line starts the polling.
    m_cleanReportVC->setDatas(engine().unClceanData());
    m_cleanReportVC->setDelegate(this);

    const int width = pageWidth();
    m_cleanParentView->show();
    // The cleaning view goes above the results, then the progress bar above both.
    m_cleanParentView->raise();
    m_progressView->raise();
    m_cleanParentView->layout()->addWidget(m_cleanReportVC);
    // Puts the view just outside the right edge: on an 800 wide page it slides from 800 to 0 while
    // the results slide from 0 to -800.
    m_cleanParentView->move(width, 0);
    m_animating = true;
    PageAnimator::slide(m_noCleanView, -width);
    PageAnimator::slide(m_cleanParentView, 0, [this] {
        m_animating = false;
        // The results are off the page now, so the report can take their place unseen and be there
        // when m_noCleanView slides back. The engine's removal is dispatched only after this swap,
        // so no result can arrive before the report view is in its layout.
        m_noCleanView->hide();
        m_dataShowView->hide();
        m_reportView->show();
        m_reportView->layout()->addWidget(m_uninstallProgressVC);
        m_uninstallProgressVC->startClean();
        const quint64 removal = m_cleanEnd.number();
        QPointer<ExtensionViewController> guard(this);
        Dispatch::async([guard, removal] {
            const CleanResultPtr result = engine().cleanExtension();
            // The result crosses to the main thread as a queued call.
            Dispatch::mainAsync([guard, removal, result] {
                if (guard)
                    guard->storeResult(removal, result);
            });
        });
    });
}

void ExtensionViewController::willCleanFinish()
{
    // Releases the bar from its 0.97 target so that it can fill up.
    m_progressParent->setSpeed(0.3f);
    m_progressParent->setProgress(1.0f);
}

void ExtensionViewController::cleanFinish()
{
    // One of the two halves the report waits for. If the engine's result is not stored yet, the
    // next call does nothing and storeResult finishes the job.
    m_cleanEnd.screenEnded();
    endCleanIfReady();
}

void ExtensionViewController::storeResult(quint64 removal, const CleanResultPtr &result)
{
    // A null result is replaced by a newly created one, because endCleanIfReady dereferences
    // cleanResult() without a check. A result that store refuses changes nothing on the screen.
    if (!m_cleanEnd.store(removal, result ? result : CleanResult::create()))
        return;
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(cleanResult())}});
    // Every line is finished: the list ends now, and the work with it.
    if (m_cleanReportVC)
        m_cleanReportVC->workEnded();
    endCleanIfReady();
}

void ExtensionViewController::endCleanIfReady()
{
    // The report needs both this removal's result and the cleaning screen's end.
    if (!m_cleanEnd.ready() || m_state != Removing)
        return;
    // Set before anything else, so a further call from cleanFinish or storeResult stops at the
    // test above and the report opens once per removal.
    m_state = Report;
    // The width is read again because the page may have been resized during the removal; the slide
    // back starts from the present width.
    const int width = pageWidth();
    m_noCleanView->show();
    m_noCleanView->move(-width, 0);
    m_uninstallProgressVC->setDatas(cleanResult()->removeObjs());
    m_uninstallProgressVC->setSavedSize(cleanResult()->totleSize());
    m_uninstallProgressVC->endClean(cleanResult()->stopped());
    m_progressView->hide();
    if (delegate())
        delegate()->stopRotateAnimi(index());
    m_animating = true;
    PageAnimator::slide(m_noCleanView, 0);
    PageAnimator::slide(m_cleanParentView, width, [this] {
        // The cleaning screen stays alive until it has slid out of sight. The pointer is cleared
        // by hand because deleteLater leaves the object in place until the event loop runs, and
        // cleanReportVC() should give null from now on.
        m_animating = false;
        m_cleanParentView->hide();
        if (m_cleanReportVC)
            m_cleanReportVC->deleteLater();
        m_cleanReportVC = nullptr;
    });
}

void ExtensionViewController::backFromReomve()
{
    // Ignored while the slide to the report is still running, since its callback has yet to hide
    // the cleaning view.
    if (m_state != Report || m_animating)
        return;
    m_topView->show();
    m_twoView->show();
    m_dataShowView->show();
    m_reportView->hide();
    if (m_uninstallProgressVC) {
        m_uninstallProgressVC->hide();
        // The call comes from the report's own back button, so the report must outlive this call:
        // it is hidden now and deleted from the event loop.
        m_uninstallProgressVC->deleteLater();
    }
    m_uninstallProgressVC = nullptr;
    m_state = Results;
    // The existing list is reused without a new scan; it reads the current kind's items from the
    // engine again. The summary line follows, as the selection and the count may have changed.
    if (m_showVC)
        m_showVC->reloadData();
    setSelectText();
}
