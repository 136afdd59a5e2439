/*
 * Runs the security page from choosing folders through scan, report and list of findings to
 * removal. Three stacked pages share the space: the chooser, a work page whose content and bottom
 * bar are switched separately, and the list. Scans and removals run on a worker through the shared
 * engine, which keeps the findings; results return to the main thread and wait for the progress
 * bar to run out before the page moves on. The engine's stop flag is cleared before each worker is
 * queued, and isDoing() with m_cleanEnding keeps a second run out until the finishing step.
 */
#include "security/ui/SecurityViewController.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/HomeFolderGrant.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "security/VirtualScan.h"
#include "security/ui/VirDetailViewController.h"
#include "security/ui/VirScanTypeViewController.h"
#include "security/ui/VirusClearProgressViewController.h"
#include "security/ui/VirusScanProgressViewController.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return SecurityStyle::localized(key);
}

// Page and workers all reach the engine through this one instance, so the findings a scan leaves
// are the ones the report counts, the list shows and the removal works on.
VirtualScan &engine()
{
    return VirtualScan::shareVirtualScan();
}

// Both are text keys, not finished texts, so each use has to pass through localized().
const char *const kTitle = "System Security";
const char *const kDetail = "Protected against viruses, spyware and malware.";

// A primary button with the glow that pulses behind it while it may be
// pressed: a soft halo a little larger than its pill (as on the other tool
// pages), never a line under it.
class PulseBox : public QWidget
{
public:
    // Takes the button over as a child and lays it out with a 3-pixel margin, which is the width
    // of the halo. The glow stays outside the layout, lies below the button and lets mouse events
    // through. It starts fully transparent; pulse() raises it later.
    PulseBox(QWidget *parent, ImageButton *button)
        : QWidget(parent)
        , m_glow(new QWidget(this))
    {
        m_glow->setObjectName(QStringLiteral("pulseGlow"));
        m_glow->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_glow->setStyleSheet(QStringLiteral("background: rgba(74, 220, 191, 70); border-radius: 18px;"));
        OpacityEffect::setOpacity(m_glow, 0);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(3, 3, 3, 3);
        button->setParent(this);
        layout->addWidget(button);
        // As tall as the pill and its halo, not the bar.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_glow->lower();
    }
    QWidget *glow() const { return m_glow; }

protected:
    // No layout sizes the glow, so it has to follow the box by hand. It fills the whole box and
    // therefore stands out 3 pixels beyond the button on each side.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_glow->setGeometry(rect());
    }

private:
    QWidget *m_glow;
};

// The box goes into the caller's layout, while the glow comes back through `glow`, which must not
// be null. The box owns the glow; the caller keeps the pointer only to show, hide and pulse it.
QWidget *withPulse(QWidget *parent, ImageButton *button, QWidget **glow)
{
    auto *box = new PulseBox(parent, button);
    *glow = box->glow();
    return box;
}

// The mark is replaced by hand because QString::arg() knows only marks such as %1. A text of "%ld
// Items" with n = 12 becomes "12 Items".
QString items(qint64 n)
{
    return localized("%ld Items").replace(QStringLiteral("%ld"), QString::number(n));
}

} // namespace

SecurityViewController::SecurityViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

// Work still running on the engine is not waited for: its callbacks hold a QPointer to this object
// and do nothing once it is gone.
SecurityViewController::~SecurityViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool SecurityViewController::isDoingMemory() const
{
    return delegate() && delegate()->isDoingMemory();
}

// The order matters. The page stack must exist before the three builders, since each adds its page
// to it, and the guide comes last because it points at the type list and the Scan button made by
// buildSelectionPage().
QWidget *SecurityViewController::loadView()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("SecurityViewController"));
    ToolScreenStyle::fillBackground(m_page, QColor(246, 246, 248));
    m_pages = new QStackedLayout(m_page);
    buildSelectionPage();
    buildScanPage();
    buildDetailPage();
    showPage(m_fileSlectView);
    buildGuide();
    return m_page;
}

void SecurityViewController::buildGuide()
{
    // Once a guide was dismissed the first run is over.
    if (!GuideViewController::wanted())
        return;
    m_guideVC = new GuideViewController(m_page);
    m_guideVC->setDelegate(this);
    // The chooser's rows are where a volume is chosen; the Scan button shows
    // only on the Custom Scan page, and its step with it.
    m_guideVC->setTargets(m_typeVC->listView(), m_scanButton);
    m_guideButton = m_guideVC->addCoverButton();
    connect(m_guideButton, &QAbstractButton::clicked, this, &SecurityViewController::onGuide);
    // The guide lies over the stacked pages, outside their layout.
    m_page->installEventFilter(this);
    // The first size is set by hand, as the filter only hears of later resizes. The button covers
    // the whole guide, so a click anywhere on it reaches onGuide().
    m_guideVC->setGeometry(m_page->rect());
    m_guideButton->setGeometry(m_guideVC->rect());
    m_guideVC->raise();
}

// Keeps the guide and its covering button as large as the page and in front of it after each
// resize; without a guide there is nothing to do. The event is always passed on to the base class,
// so the page still handles it.
bool SecurityViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Resize && m_guideVC) {
        m_guideVC->setGeometry(m_page->rect());
        if (m_guideButton)
            m_guideButton->setGeometry(m_guideVC->rect());
        m_guideVC->raise();
    }
    return ToolBaseViewController::eventFilter(watched, event);
}

void SecurityViewController::exitGuide()
{
    if (m_guideVC)
        m_guideVC->fadeAway(this);
}

// Removes the guide at once, where exitGuide() lets it fade. A call without a guide does no harm,
// since deleting a null pointer has no effect.
void SecurityViewController::exitGuideNoAnimi()
{
    if (m_guideButton)
        m_guideButton->hide();
    delete m_guideVC.data();
}

// Stacks the scan types, the folder list and the start-volume choice above one common bar. The
// page opens on the scan types, where a click on a row is enough, so Back, Scan and the glow start
// hidden and are brought out by selectTypeRow().
void SecurityViewController::buildSelectionPage()
{
    m_fileSlectView = new QWidget(m_page);
    ToolScreenStyle::fillBackground(m_fileSlectView, QColor(246, 246, 248));
    auto *layout = new QVBoxLayout(m_fileSlectView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *stackHost = new QWidget(m_fileSlectView);
    m_selectStack = new QStackedLayout(stackHost);
    layout->addWidget(stackHost, 1);

    m_virScanTypeView = new QWidget(stackHost);
    auto *typeLayout = new QVBoxLayout(m_virScanTypeView);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    m_typeVC = new VirScanTypeViewController(m_virScanTypeView);
    m_typeVC->setDelegate([this](int row) { selectTypeRow(row); });
    m_typeVC->setTitles(localized(kTitle), localized(kDetail));
    typeLayout->addWidget(m_typeVC);
    m_selectStack->addWidget(m_virScanTypeView);

    m_selectFileListParent = new QWidget(stackHost);
    auto *listLayout = new QVBoxLayout(m_selectFileListParent);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_selectFileVC = new SelectFilleViewController(m_selectFileListParent);
    m_selectFileVC->setSupportFile(false);
    m_selectFileVC->setIsVir(true);
    // This page is light, unlike the other tools' folder pages.
    m_selectFileVC->setDarkPage(false);
    m_selectFileVC->setTitleStr(localized(kTitle));
    m_selectFileVC->setDetailStr(localized(kDetail));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("virus-background")));
    m_selectFileVC->setDelegate(this);
    // The list gets the address of m_files, not a copy, so m_files must stay in place for as long
    // as the list uses it. selectTypeRow(), scanVir() and onRestart() read the same container.
    m_selectFileVC->setDatas(&m_files);
    listLayout->addWidget(m_selectFileVC);
    m_selectStack->addWidget(m_selectFileListParent);

    // The grant of the whole start volume; shown only where a layout asks for it.
    m_virVolumSelectView = new QWidget(stackHost);
    auto *volumLayout = new QVBoxLayout(m_virVolumSelectView);
    volumLayout->addStretch(1);
    volumLayout->addWidget(SecurityStyle::label(m_virVolumSelectView, localized(kTitle), 18, ToolScreenStyle::listTextColor(), true));
    m_volumWarnText
        = SecurityStyle::label(m_virVolumSelectView, localized("Selection is not your start volume."), 13, QColor(200, 60, 50), true);
    m_volumWarnText->hide();
    volumLayout->addWidget(m_volumWarnText);
    volumLayout->addStretch(1);
    m_selectStack->addWidget(m_virVolumSelectView);
    m_virVolumSelectView->hide();

    QHBoxLayout *buttons = nullptr;
    QWidget *bottom = SecurityStyle::bar(m_fileSlectView, &buttons);
    m_virBackButton = SecurityStyle::secondaryButton(bottom, "Back");
    connect(m_virBackButton, &QAbstractButton::clicked, this, &SecurityViewController::onVirBack);
    buttons->addWidget(m_virBackButton);
    buttons->addStretch(1);
    m_scanButton = SecurityStyle::primaryButton(bottom, "SCAN");
    connect(m_scanButton, &QAbstractButton::clicked, this, &SecurityViewController::onScan);
    // m_scanImageView receives the glow inside the box, not the box itself. Hiding it leaves the
    // button in view, so clearing the middle of the bar takes both hide() calls.
    buttons->addWidget(withPulse(bottom, m_scanButton, &m_scanImageView));
    buttons->addStretch(1);
    layout->addWidget(bottom);

    m_virBackButton->hide();
    m_scanImageView->hide();
    m_scanButton->hide();
    m_scanButton->setEnabled(false);
    m_selectStack->setCurrentWidget(m_virScanTypeView);
    m_pages->addWidget(m_fileSlectView);
}

// Builds two separate stacks: m_scanContent with the scan progress, the report and the removal
// progress, and m_bars with the matching bottom bars plus the Continue bar. Nothing ties the two
// together, so whoever calls showScanContent() and showBar() must pick a pair that belongs
// together.
void SecurityViewController::buildScanPage()
{
    m_parentView = new QWidget(m_page);
    ToolScreenStyle::fillBackground(m_parentView, QColor(53, 53, 59));
    auto *layout = new QVBoxLayout(m_parentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *contentHost = new QWidget(m_parentView);
    m_scanContent = new QStackedLayout(contentHost);
    layout->addWidget(contentHost, 1);

    m_scanPregressListParentView = new QWidget(contentHost);
    auto *scanListLayout = new QVBoxLayout(m_scanPregressListParentView);
    scanListLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *scanTitle = SecurityStyle::label(m_scanPregressListParentView, localized(kTitle), 20, ToolScreenStyle::titleColor(), true);
    QLabel *scanDetail
        = SecurityStyle::label(m_scanPregressListParentView, localized("Analyzing you System..."), 13, ToolScreenStyle::textColor(), true);
    scanListLayout->addSpacing(24);
    scanListLayout->addWidget(scanTitle);
    scanListLayout->addWidget(scanDetail);
    m_scanProgressVC = new VirusScanProgressViewController(m_scanPregressListParentView);
    scanListLayout->addWidget(m_scanProgressVC, 1);
    m_scanContent->addWidget(m_scanPregressListParentView);

    m_reportParentView = new QWidget(contentHost);
    auto *reportLayout = new QVBoxLayout(m_reportParentView);
    reportLayout->setContentsMargins(80, 24, 80, 16);
    reportLayout->setSpacing(6);
    auto *heading = new QHBoxLayout;
    auto *largeImage = new ImageView(m_reportParentView);
    largeImage->setImageNamed(QStringLiteral("virus-background"));
    largeImage->setFixedSize(72, 72);
    heading->addWidget(largeImage);
    auto *headingTexts = new QVBoxLayout;
    m_virReportTitle = SecurityStyle::label(m_reportParentView, localized(kTitle), 20, ToolScreenStyle::titleColor());
    m_virReportDetail3 = SecurityStyle::label(m_reportParentView, localized(kDetail), 13, ToolScreenStyle::textColor());
    m_virReportDetail3->setWordWrap(true);
    headingTexts->addWidget(m_virReportTitle);
    headingTexts->addWidget(m_virReportDetail3);
    heading->addLayout(headingTexts, 1);
    reportLayout->addLayout(heading);
    reportLayout->addSpacing(10);
    // The order is shared with reportScanResult(), which fills rows 0 to 3 with counts and row 4
    // with the time. Moving a name here needs the same move there.
    const char *names[5] = {"Viruses Objects:", "Malware Objects:", "Spyware Objects:", "Scanned Objects:", "Scanned Time:"};
    for (int i = 0; i < 5; ++i) {
        auto *row = new QHBoxLayout;
        m_reportNames[i] = SecurityStyle::label(m_reportParentView, localized(names[i]), 14, ToolScreenStyle::textColor());
        m_reportValues[i] = SecurityStyle::label(m_reportParentView, QString(), 14, ToolScreenStyle::sizeBlue());
        m_reportValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_reportNames[i], 1);
        row->addWidget(m_reportValues[i]);
        reportLayout->addLayout(row);
    }
    reportLayout->addStretch(1);
    auto *detailRow = new QHBoxLayout;
    m_detailButton = SecurityStyle::secondaryButton(m_reportParentView, "Detailed Results");
    // At least 150 wide, but growing with a long translation: a size hint of 100 gives 150, one of
    // 140 gives 164.
    m_detailButton->setFixedSize(qMax(150, m_detailButton->sizeHint().width() + 24), 30);
    connect(m_detailButton, &QAbstractButton::clicked, this, &SecurityViewController::onDetail);
    detailRow->addWidget(m_detailButton);
    m_detailText = SecurityStyle::label(m_reportParentView,
        localized("Review detailed scan to see the particular items Moravel offers to remove"), 12, ToolScreenStyle::secondaryColor());
    m_detailText->setWordWrap(true);
    detailRow->addWidget(m_detailText, 1);
    reportLayout->addLayout(detailRow);
    m_scanContent->addWidget(m_reportParentView);

    m_cleanListProgressParent = new QWidget(contentHost);
    auto *cleanListLayout = new QVBoxLayout(m_cleanListProgressParent);
    cleanListLayout->setContentsMargins(0, 0, 0, 0);
    cleanListLayout->addSpacing(24);
    cleanListLayout->addWidget(SecurityStyle::label(m_cleanListProgressParent, localized(kTitle), 20, ToolScreenStyle::titleColor(), true));
    cleanListLayout->addWidget(
        SecurityStyle::label(m_cleanListProgressParent, localized("Viruses Files Removal"), 13, ToolScreenStyle::textColor(), true));
    m_cleanProgressVC = new VirusClearProgressViewController(m_cleanListProgressParent);
    cleanListLayout->addWidget(m_cleanProgressVC, 1);
    m_scanContent->addWidget(m_cleanListProgressParent);

    auto *barHost = new QWidget(m_parentView);
    barHost->setFixedHeight(64);
    m_bars = new QStackedLayout(barHost);
    layout->addWidget(barHost);

    // Each bar() call below points `buttons` at a new row layout, so the lines up to the next call
    // fill that bar only. Moving a line across such a call would put its widget in another bar.
    QHBoxLayout *buttons = nullptr;
    m_scanProgressParentView = SecurityStyle::bar(barHost, &buttons);
    buttons->addStretch(1);
    m_scanProgressView = new ProgereeParentView(m_scanProgressParentView);
    m_scanProgressView->setFixedSize(340, 6);
    buttons->addWidget(m_scanProgressView);
    m_stopButton = SecurityStyle::secondaryButton(m_scanProgressParentView, "STOP");
    connect(m_stopButton, &QAbstractButton::clicked, this, &SecurityViewController::onStop);
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    m_bars->addWidget(m_scanProgressParentView);

    m_firstView = SecurityStyle::bar(barHost, &buttons);
    m_restartButton = SecurityStyle::secondaryButton(m_firstView, "Start over");
    connect(m_restartButton, &QAbstractButton::clicked, this, &SecurityViewController::onRestart);
    buttons->addWidget(m_restartButton);
    buttons->addStretch(1);
    m_removeButton = SecurityStyle::primaryButton(m_firstView, "REMOVE");
    // The false records that the removal began on the report, so onDone() returns there and not to
    // the list of findings.
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] { onClean(false); });
    buttons->addWidget(withPulse(m_firstView, m_removeButton, &m_removeImage));
    buttons->addStretch(1);
    m_bars->addWidget(m_firstView);

    m_cleanProgressParentView = SecurityStyle::bar(barHost, &buttons);
    buttons->addStretch(1);
    m_cleanProgressView = new ProgereeParentView(m_cleanProgressParentView);
    m_cleanProgressView->setFixedSize(340, 6);
    buttons->addWidget(m_cleanProgressView);
    m_cleanStopButton = SecurityStyle::secondaryButton(m_cleanProgressParentView, "STOP");
    connect(m_cleanStopButton, &QAbstractButton::clicked, this, &SecurityViewController::onCleanStop);
    buttons->addWidget(m_cleanStopButton);
    buttons->addStretch(1);
    m_bars->addWidget(m_cleanProgressParentView);

    m_theadView = SecurityStyle::bar(barHost, &buttons);
    buttons->addStretch(1);
    m_doneButton = SecurityStyle::primaryButton(m_theadView, "Continue");
    connect(m_doneButton, &QAbstractButton::clicked, this, &SecurityViewController::onDone);
    buttons->addWidget(withPulse(m_theadView, m_doneButton, &m_doneImage));
    buttons->addStretch(1);
    m_bars->addWidget(m_theadView);

    m_restartButton->hide();
    m_pages->addWidget(m_parentView);
}

// Two back buttons with the same picture share one place: m_backButton leads to the report,
// m_backHomeButton leaves the tool through the delegate. showBackButton() shows exactly one of
// them, depending on comeHome().
void SecurityViewController::buildDetailPage()
{
    m_detailParentView = new QWidget(m_page);
    auto *layout = new QVBoxLayout(m_detailParentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_detailVC = new VirDetailViewController(m_detailParentView);
    m_detailVC->setDelegate([this] { updateModue(); });
    layout->addWidget(m_detailVC, 1);

    QHBoxLayout *buttons = nullptr;
    m_secondView = SecurityStyle::bar(m_detailParentView, &buttons);
    m_backButton = ToolScreenStyle::makeImageButton(m_secondView, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    m_backButton->setFixedSize(30, 30);
    m_backButton->setToolTip(localized("Back"));
    connect(m_backButton, &QAbstractButton::clicked, this, &SecurityViewController::onBack);
    buttons->addWidget(m_backButton);
    m_backHomeButton = ToolScreenStyle::makeImageButton(m_secondView, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    m_backHomeButton->setFixedSize(30, 30);
    m_backHomeButton->setToolTip(localized("Back"));
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &SecurityViewController::onBackHome);
    buttons->addWidget(m_backHomeButton);
    buttons->addStretch(1);
    m_removeButtonOnDetail = SecurityStyle::primaryButton(m_secondView, "REMOVE");
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &SecurityViewController::onCleanOnDetail);
    buttons->addWidget(withPulse(m_secondView, m_removeButtonOnDetail, &m_removeImageOnDetail));
    // A second pointer to the same glow: pulse() uses this one, while the code that shows and
    // hides it uses m_removeImageOnDetail. Both must go on naming the same widget.
    m_secondCleanImage = m_removeImageOnDetail;
    buttons->addStretch(1);
    buttons->addSpacing(30);
    layout->addWidget(m_secondView);
    m_backHomeButton->hide();
    m_pages->addWidget(m_detailParentView);
}

void SecurityViewController::showPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
}

void SecurityViewController::showScanContent(QWidget *content)
{
    m_scanContent->setCurrentWidget(content);
}

void SecurityViewController::showBar(QWidget *bar)
{
    m_bars->setCurrentWidget(bar);
}

// Null until loadView() has made the stack, so the question may be asked before the page exists.
QWidget *SecurityViewController::currentPage() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

// Contract

void SecurityViewController::start()
{
    // The widgets used below exist only once loadView() has run, so the view is asked for first.
    view();
    m_addAlpha = true;
    OpacityEffect::setOpacity(m_scanImageView, 0);
    // The test keeps a repeated start() from adding a second timer, which would make the glow
    // pulse twice as fast. At 0.05 per tick of 100 ms the glow needs about two seconds from dark
    // to full.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &SecurityViewController::pulse);
        m_timer->start(100);
    }
    // Picks up where the page was left. On the list the fitting back button is chosen again,
    // because exit() hid both. On the report, when comeHome() holds, the list is opened in its
    // place.
    if (currentPage() == m_detailParentView)
        showBackButton();
    else if (currentPage() == m_parentView && comeHome() && m_scanContent->currentWidget() == m_reportParentView)
        onDetailAnimi(false, true);
}

// Ends the pulse and hides the back buttons, but leaves a running scan or removal alone. One test
// covers both buttons, since buildDetailPage() makes them together; before that there is nothing
// to hide.
void SecurityViewController::exit()
{
    if (m_backHomeButton) {
        m_backHomeButton->hide();
        m_backButton->hide();
    }
    delete m_timer;
    m_timer = nullptr;
}

// Each tick moves one glow by 0.05, up or down as m_addAlpha says. The page in front is asked
// first, because the current bar matters only while the work page shows. A hidden glow is skipped
// and does not change the direction, so hiding it is enough to halt the pulse.
void SecurityViewController::pulse()
{
    QList<QWidget *> images;
    if (currentPage() == m_fileSlectView)
        images << m_scanImageView;
    else if (currentPage() == m_detailParentView)
        images << m_secondCleanImage;
    else if (m_bars->currentWidget() == m_firstView)
        images << m_removeImage;
    else if (m_bars->currentWidget() == m_theadView)
        images << m_doneImage;
    for (QWidget *image : std::as_const(images)) {
        if (image->isHidden())
            continue;
        float alpha = float(OpacityEffect::opacity(image));
        alpha += m_addAlpha ? 0.05f : -0.05f;
        // The turning points lie just inside 0 and 1, so rounding in the steps cannot miss them:
        // 0.95 plus 0.05 may come out slightly below 1 and still turns the direction. What is set
        // is clamped to the valid range below.
        if (alpha > 0.99f)
            m_addAlpha = false;
        if (alpha < 0.01f)
            m_addAlpha = true;
        OpacityEffect::setOpacity(image, qBound(0.0f, alpha, 1.0f));
    }
}

void SecurityViewController::showBackButton()
{
    m_backHomeButton->setVisible(comeHome());
    m_backButton->setVisible(!comeHome());
}

// Paths, texts

QStringList SecurityViewController::typePaths(qint64 type, const QStringList &files)
{
    // The Home Scan ignores `files` and covers eight fixed folders directly under the home folder,
    // not the home folder as a whole. With a home of /Users/x the first root is /Users/x/Public.
    // Whether a folder exists is not tested here.
    if (type == 0) {
        const QString home = FileManagerAddation::homePath();
        QStringList roots;
        for (const char *name : {"Public", "Pictures", "Documents", "Downloads", "Music", "Movies", "Sites", "Desktop"})
            roots.append(home + QLatin1Char('/') + QLatin1String(name));
        return roots;
    }
    return CommonFunction::removePathForDuplicate(files);
}

// Only a Custom Scan whose list holds "/" itself gets the much slower bar; a list with just /Users
// does not. The value changes how the bar moves, not how fast the engine works.
float SecurityViewController::barSpeed(qint64 type, const QStringList &files)
{
    return type == 1 && files.contains(QStringLiteral("/")) ? 0.00000003f : 0.0003f;
}

// Fractions of a second are cut off. 3725 gives "1 h 2 m 5 s" and 75 gives "1 m 15 s". The larger
// unit starts one second past the full minute or hour, so 60 is still written in seconds. The unit
// letters are not localized.
QString SecurityViewController::covertString(double seconds)
{
    const qint64 s = qint64(seconds);
    if (s >= 3601)
        return QStringLiteral("%1 h %2 m %3 s").arg(s / 3600).arg((s % 3600) / 60).arg(s % 60);
    if (s >= 61)
        return QStringLiteral("%1 m %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral(" %1 s").arg(s);
}

// Choosing

void SecurityViewController::selectTypeRow(int row)
{
    // Row 0 is the Home Scan and needs no further choice: it starts at once if a grant was
    // recorded earlier, otherwise the open panel asks for the home folder first. Another row only
    // opens the folder list, and nothing is scanned until Scan is pressed.
    m_typeVC->warningView()->hide();
    if (row == 0) {
        if (SettingModel::shareSettingModel().selectFile())
            scanVir(0);
        else
            openPanelWithScane(0);
        return;
    }
    m_virBackButton->show();
    m_typeVC->setCanScan(false);
    m_selectStack->setCurrentWidget(m_selectFileListParent);
    m_selectFileVC->resetFrame();
    m_typeVC->setCanScan(true);
    m_scanButton->show();
    // The list may still hold folders from an earlier visit, so the button and its glow follow
    // m_files instead of starting out disabled.
    const bool any = !m_files.isEmpty();
    m_scanButton->setEnabled(any);
    m_scanImageView->setVisible(any);
}

// The setting made here lets selectTypeRow() start later Home Scans without the panel. The result
// is always true, and both callers ignore it.
bool SecurityViewController::storeGrant(const QString &folder)
{
    // A failed bookmark keeps the earlier one; the scan still runs.
    HomeFolderGrant::storeBookmark(folder);
    NotificationCenter::defaultCenter().post(QStringLiteral("fileSelectNotfication"), QVariant::fromValue<QObject *>(this));
    SettingModel::shareSettingModel().setSelectFile(true);
    return true;
}

// Accepts the home folder itself and nothing above or below it; another folder shows the warning
// and starts no scan. cleanPath() on both sides makes "/Users/x/" equal to "/Users/x". With an
// empty choice the loop does not run and the page stays as it was.
void SecurityViewController::openPanelWithScane(qint64 type)
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    const QStringList chosen = OpenPanel::run(m_page ? m_page->window() : nullptr, options);
    for (const QString &folder : chosen) {
        if (QDir::cleanPath(folder) == QDir::cleanPath(FileManagerAddation::homePath())) {
            m_typeVC->warningView()->hide();
            storeGrant(folder);
            scanVir(type);
        } else {
            m_typeVC->warningView()->show();
        }
    }
}

// Accepts only "/". A wrong choice leaves this view open with its warning, so the user can try
// again, and an empty one changes nothing. The right choice stores the grant and returns to the
// scan types without starting a scan.
void SecurityViewController::onVolumnSelect()
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QStringLiteral("/");
    const QStringList chosen = OpenPanel::run(m_page ? m_page->window() : nullptr, options);
    if (chosen.isEmpty())
        return;
    if (chosen.first() != QLatin1String("/")) {
        m_volumWarnText->show();
        return;
    }
    m_volumWarnText->hide();
    storeGrant(chosen.first());
    m_virVolumSelectView->hide();
    m_selectStack->setCurrentWidget(m_virScanTypeView);
}

// Scan

void SecurityViewController::onScan()
{
    scanVir(1);
}

// Prepares the page on the main thread, queues the worker and returns at once. All refusals come
// before the first change to the page: work on memory, a scan or removal under way, or a removal
// whose closing bar is still running.
void SecurityViewController::scanVir(qint64 type)
{
    view();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (isDoing() || m_cleanEnding)
        return;
    if (delegate())
        delegate()->setWindowZoomDisable();
    SoundPlayer::player().playClikSelectSound();
    m_backHomeButton->hide();
    setIsDoing(true, Work::Scan);
    if (delegate())
        delegate()->startRotateAnimi(index());
    m_scanType = type;
    showScanContent(m_scanPregressListParentView);
    showBar(m_scanProgressParentView);
    m_scanButton->hide();
    m_scanImageView->hide();
    m_restartButton->hide();

    // The roots are worked out here and copied into the worker, so later changes to m_files do not
    // reach a running scan.
    const QStringList roots = typePaths(type, m_files);
    // The bar is not fed by the engine. It creeps towards 0.95 and never reaches the end by
    // itself; scanWorkerDone() sends it to 1.0 once the search has returned.
    m_scanProgressView->setSpeed(barSpeed(type, m_files));
    m_scanProgressView->setProgress(0.95f);
    m_scanProgressView->startAnimi();
    m_scanProgressVC->updateData();
    m_scanProgressVC->setType(type);
    m_typeVC->setCanScan(false);
    showPage(m_parentView);

    // The worker carries this number back, and a callback whose number is no longer m_scanNumber
    // is dropped. A late end of an earlier scan thus cannot finish a newer one.
    const quint64 scan = ++m_scanNumber;
    QPointer<SecurityViewController> guard(this);
    // Has to come before the worker is queued. Cleared inside the worker, the flag would lose a
    // stop pressed while the worker was still waiting for its turn.
    engine().askScan();
    Dispatch::async([guard, roots, scan] {
        // Loading comes first because the search tests files against these lists, and it runs on
        // the worker so that reading them does not hold up the page.
        engine().loadVir();
        engine().startSearchVirus(roots);
        // The guard is tested only after the return to the main thread. This object lives there,
        // so it cannot vanish between the test and the call.
        Dispatch::mainAsync([guard, scan] {
            if (guard && scan == guard->m_scanNumber)
                guard->scanWorkerDone();
        });
    });
}

// Runs after a full scan and a stopped one alike. It lets the bar run to its end and puts off
// scanFinish() until then, so isDoing() stays true in the meantime.
void SecurityViewController::scanWorkerDone()
{
    m_typeVC->setCanScan(true);
    m_scanProgressView->setSpeed(0.1f);
    m_scanProgressView->setProgress(1.0f);
    // The part of the bar still to go plus a tenth, taken as seconds and turned into milliseconds.
    // From 0.95 that is about 150 ms, from 0.2 about 900 ms, so a quickly ended scan still shows
    // its bar filling up.
    m_lastEndDelay = int((1.0 - m_scanProgressView->currentProgress() + 0.1) * 1000.0);
    QPointer<SecurityViewController> guard(this);
    Dispatch::after(m_lastEndDelay, [guard] {
        if (guard)
            guard->scanFinish();
    });
}

// Fills the report and chooses its bar before the ways part, so both leave it ready. With
// comeHome() the list opens directly and onDetailAnimi() gives the window zoom back; otherwise the
// report is shown and the zoom is given back here.
void SecurityViewController::scanFinish()
{
    if (delegate())
        delegate()->stopRotateAnimi(index(), engine().virs().size());
    reportScanResult();
    showBar(m_firstView);
    m_removeButton->show();
    // Relies on reportScanResult() having run just before: that call sets the button's enabled
    // state through allHasCheck(), and the glow follows it.
    m_removeImage->setVisible(m_removeButton->isEnabled());
    m_restartButton->show();
    setIsDoing(false);
    if (comeHome()) {
        onDetailAnimi(false, false);
        return;
    }
    showScanContent(m_reportParentView);
    if (delegate())
        delegate()->setWindowZoomEnable();
}

// Only raises the engine's flag; the page does not change here. It moves on when the search
// returns, by the same path as a scan that ran to its end.
void SecurityViewController::onStop()
{
    SoundPlayer::player().playClikSelectSound();
    engine().stopScan();
}

void SecurityViewController::reportScanResult()
{
    // A stopped scan looked at part of the disk only: the report says so
    // instead of promising protection.
    ToolScreenStyle::label(m_virReportDetail3, localized(engine().stop() ? "Scan Stopped" : kDetail), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), ToolScreenStyle::textColor());
    // loadReport() is called before the counts are read, since this method also runs after a
    // removal or after changed checks. The values follow the row names in buildScanPage(), so the
    // exploit count lands in the row named "Spyware Objects:".
    engine().loadReport();
    const qint64 values[4] = {engine().virusesCount(), engine().malwareCount(), engine().exploitCount(), engine().scanCount()};
    for (int i = 0; i < 4; ++i)
        m_reportValues[i]->setText(items(values[i]));
    m_reportValues[4]->setText(covertString(engine().scanTime()));
    allHasCheck(engine().selectCount() > 0);
}

// Detail

void SecurityViewController::onDetail()
{
    SoundPlayer::player().playLittleButtonSound();
    m_removeImageOnDetail->setVisible(m_removeButtonOnDetail->isEnabled());
    onDetailAnimi(true, false);
}

// The list is reloaded before it comes to the front, so it shows the engine's present findings
// from the start. The switch is immediate whatever the two flags say.
void SecurityViewController::onDetailAnimi(bool animate, bool start)
{
    Q_UNUSED(animate);
    Q_UNUSED(start);
    m_detailVC->reload();
    showBackButton();
    showPage(m_detailParentView);
    if (delegate())
        delegate()->setWindowZoomEnable();
}

void SecurityViewController::onBack()
{
    SoundPlayer::player().playLittleButtonSound();
    // Checks changed on the list: the report counts what is checked now.
    if (m_detailVC->refreshFlag())
        reportScanResult();
    // Content and bar are both set, because the work page may still hold the removal progress and
    // its Continue bar when a removal was started from the list.
    showScanContent(m_reportParentView);
    showBar(m_firstView);
    m_backButton->hide();
    m_backHomeButton->hide();
    showPage(m_parentView);
}

void SecurityViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    m_backButton->hide();
    m_backHomeButton->hide();
    if (delegate())
        delegate()->backHome();
}

void SecurityViewController::updateModue()
{
    allHasCheck(engine().selectCount() > 0);
}

// Keeps the Remove buttons of report and list in step, as both act on the same findings. The glow
// is hidden, not just dimmed, because pulse() would otherwise go on raising it behind a button
// that cannot be pressed.
void SecurityViewController::allHasCheck(bool any)
{
    m_removeButton->setEnabled(any);
    m_removeButtonOnDetail->setEnabled(any);
    m_removeImage->setVisible(any);
    m_removeImageOnDetail->setVisible(any);
    // Nothing to remove: the buttons stay in place, dimmed.
    OpacityEffect::setOpacity(m_removeButton, any ? 1.0 : 0.5);
    OpacityEffect::setOpacity(m_removeButtonOnDetail, any ? 1.0 : 0.5);
}

// The test allows a call before loadView() has made the button. The glow needs the button to be
// visible too, so a change of the list while the scan types are in front does not light an empty
// spot in the bar.
void SecurityViewController::updateFile(bool hasEntries)
{
    if (!m_scanButton)
        return;
    m_scanButton->setEnabled(hasEntries);
    m_scanImageView->setVisible(hasEntries && m_scanButton->isVisible());
}

// Removal

void SecurityViewController::onCleanOnDetail()
{
    SoundPlayer::player().playClikSelectSound();
    onClean(true);
}

// Refused under the same conditions as a scan. Progress appears on the work page wherever the
// removal was started; m_cleanOnDetail keeps the starting place for onDone(). The old result text
// is hidden, so it cannot show beside a new run.
void SecurityViewController::onClean(bool fromDetail)
{
    SoundPlayer::player().playClikSelectSound();
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    if (isDoing() || m_cleanEnding)
        return;
    if (delegate()) {
        delegate()->setWindowZoomDisable();
        delegate()->startRotateAnimi(index());
    }
    setIsDoing(true);
    m_cleanOnDetail = fromDetail;
    m_backButton->hide();
    m_backHomeButton->hide();
    m_cleanProgressVC->updateData();
    m_cleanProgressVC->setType(m_scanType);
    m_cleanProgressVC->reportResult()->hide();
    m_cleanProgressView->setSpeed(0.03f);
    m_cleanProgressView->setProgress(0.95f);
    m_cleanProgressView->startAnimi();
    showScanContent(m_cleanListProgressParent);
    showBar(m_cleanProgressParentView);
    showPage(m_parentView);

    // Serves like the scan number: cleanWorkerDone() compares it and ignores the end of an earlier
    // removal.
    const quint64 clean = ++m_cleanNumber;
    engine().askClean();
    QPointer<SecurityViewController> guard(this);
    Dispatch::async([guard, clean] {
        // The findings that leave the list are those removed: their bytes
        // go to the cleaned total.
        const ScaneOuputObjectList before = engine().virs();
        // Has to stand between the two copies. virs() returns the list by value, so `before` keeps
        // the entries that cleanVir() takes out of the engine's own list.
        const qint64 removed = engine().cleanVir();
        const ScaneOuputObjectList after = engine().virs();
        qint64 bytes = 0;
        // Compares pointers, not contents: a finding that stays is the same object in both lists
        // and adds nothing. If A (100 bytes), B (50) and C (10) were listed and only B is left,
        // 110 bytes are counted.
        for (const ScaneOuputObjectPtr &finding : before) {
            if (!after.contains(finding))
                bytes += finding->fileSize();
        }
        Dispatch::mainAsync([guard, clean, removed, bytes] {
            if (guard)
                guard->cleanWorkerDone(clean, removed, bytes);
        });
    });
}

void SecurityViewController::cleanWorkerDone(quint64 clean, qint64 removed, qint64 bytes)
{
    if (clean != m_cleanNumber)
        return;
    // The removal has returned: the record of work ends and the clean is
    // announced now; the page stays closed to new work until its bar ends.
    m_cleanEnding = true;
    removalReturned();
    m_cleanProgressView->setSpeed(0.1f);
    m_cleanProgressView->setProgress(1.0f);
    // The same reckoning as after a scan: from 0.5 the finish waits about 600 ms.
    m_lastEndDelay = int((1.0 - m_cleanProgressView->currentProgress() + 0.1) * 1000.0);
    QPointer<SecurityViewController> guard(this);
    Dispatch::after(m_lastEndDelay, [guard, removed, bytes] {
        if (guard)
            guard->cleanFinish(removed, bytes);
    });
}

// The bytes go to the delegate's total, while the number of findings goes on the page. Only the
// bar changes, to Continue; the removal list stays in view until onDone().
void SecurityViewController::cleanFinish(qint64 removed, qint64 bytes)
{
    if (delegate())
        delegate()->addCleanTotle(bytes);
    SoundPlayer::player().playRemoveSound();
    if (delegate())
        delegate()->stopRotateAnimi(index());
    m_detailVC->reload();
    // With nothing removed the result text stays hidden, as onClean() left it.
    if (removed >= 1) {
        QLabel *result = m_cleanProgressVC->reportResult();
        result->setTextFormat(Qt::RichText);
        // The label is read as rich text, so the localized words are escaped; a "<" or "&" in a
        // translation would otherwise be taken as markup.
        result->setText(QStringLiteral("<span style=\"color:#cacaca; font-size:17px;\">%1</span>"
                                       "<span style=\"color:#54c1ff; font-size:24px;\">%2</span>")
                            .arg(localized("Cleaned:  ").toHtmlEscaped(), items(removed).toHtmlEscaped()));
        result->show();
    }
    showBar(m_theadView);
    // Both marks fall only here, after the closing bar, and from now on scanVir() and onClean()
    // accept work again.
    m_cleanEnding = false;
    setIsDoing(false);
    m_cleanSize = removed;
    if (delegate())
        delegate()->setWindowZoomEnable();
}

// Only raises the flag. The removal still ends through cleanWorkerDone() and cleanFinish(), which
// report whatever count cleanVir() returned.
void SecurityViewController::onCleanStop()
{
    SoundPlayer::player().playClikSelectSound();
    engine().stopClear();
}

void SecurityViewController::onDone()
{
    SoundPlayer::player().playClikSelectSound();
    // The removal changed the findings, so the counts and the Remove buttons are brought up to
    // date before either page is shown.
    reportScanResult();
    m_removeButton->show();
    m_removeImage->setVisible(m_removeButton->isEnabled());
    // Leads back to where the removal was started. On the way to the list the work page keeps its
    // removal content and bar; onBack() replaces them when the user returns to the report.
    if (m_cleanOnDetail) {
        onDetailAnimi(true, false);
        return;
    }
    showScanContent(m_reportParentView);
    showBar(m_firstView);
    m_cleanProgressVC->updateData();
}

// Start over

void SecurityViewController::onRestart()
{
    SoundPlayer::player().playLittleButtonSound();
    m_scanProgressVC->updateData();
    if (delegate())
        delegate()->resetCell(index());
    m_restartButton->hide();
    // Must come before updateFile(), which asks isVisible(): that is true only when the page is in
    // front and the button itself is shown. In the other order the glow would stay dark although
    // folders are listed.
    showPage(m_fileSlectView);
    m_removeButton->hide();
    m_removeImage->hide();
    // The chooser returns in the state it was left. On the folder list the folders in m_files are
    // kept and can be scanned again; on the scan types the bar stays empty.
    if (m_selectStack->currentWidget() == m_selectFileListParent) {
        m_virBackButton->show();
        m_scanButton->show();
        updateFile(!m_files.isEmpty());
    } else {
        m_scanButton->hide();
        m_scanImageView->hide();
    }
}

void SecurityViewController::onVirBack()
{
    m_virBackButton->hide();
    m_selectStack->setCurrentWidget(m_virScanTypeView);
    m_scanButton->hide();
    // The folders are kept when the user goes back, so the hidden button still gets the state that
    // fits them, while the glow stays off until selectTypeRow() opens the list again.
    const bool any = !m_files.isEmpty();
    m_scanButton->setEnabled(any);
    m_scanImageView->setVisible(false);
}
