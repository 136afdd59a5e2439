/*
 * Takes the alias tool through its whole run: choosing folders, scanning, looking through the
 * results, cleaning and reporting. setFirstPage picks the pane shown in m_parentView, while the
 * detail page lies beside it and slides in. Searching and removing run as Dispatch::async jobs on
 * the shared AliasHelper; their ends come back through mainAsync and finishBar to scanEnd or
 * cleanEnd. isDoing() marks running work and m_isAniming a running slide or bar, and the handlers
 * use them to turn clicks away.
 */
#include "alias-shredder/ui/AliasViewController.h"

#include <QDateTime>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasCleanProgressViewController.h"
#include "alias-shredder/ui/AliasDetailViewController.h"
#include "alias-shredder/ui/AliasReportView.h"
#include "alias-shredder/ui/AliasScanProgressViewController.h"
#include "alias-shredder/ui/FolderToolLayout.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int bottomBarHeight = 64;
constexpr int topStripHeight = 48;
constexpr int barWidth = 340;
// The number the clean notification names this tool by.
constexpr int kAliasTool = 7;

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

AliasHelper &engine()
{
    return *AliasHelper::shareAliasHelper();
}

// Title and font are applied before widenToTitle, so the width is taken with both in place. The
// size must be settled on return: loadView copies it into the fixed size of m_scanView, and the
// bottom bar centres the buttons by it.
ImageButton *primary(QWidget *parent, const char *title, const char *name)
{
    ImageButton *button = ToolScreenStyle::makePrimaryButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    StyleTable::apply(button, localized(title),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14)));
    ToolScreenStyle::widenToTitle(button);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

ImageButton *secondary(QWidget *parent, const char *title, const char *name)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    StyleTable::apply(button, localized(title),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12)));
    ToolScreenStyle::widenToTitle(button);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Makes a hidden holder with a progress bar inside and hands the bar back through the second
// argument. Callers show and hide the holder, which takes the bar with it, and updateBottomBar
// looks at the holder too.
QWidget *barGroup(QWidget *parent, ProgereeParentView **bar)
{
    auto *group = new QWidget(parent);
    ToolScreenStyle::fillBackground(group, QColor(38, 38, 44));
    *bar = new ProgereeParentView(group);
    group->hide();
    return group;
}

} // namespace

AliasViewController::AliasViewController(QObject *parent)
    : ToolBaseViewController(parent)
{ }

AliasViewController::~AliasViewController()
{
    // The path observer added in loadView captures this, so it has to be removed before the
    // controller is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

int AliasViewController::pageWidth() const
{
    return m_page ? m_page->width() : 0;
}

// Loading

QWidget *AliasViewController::loadView()
{
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_page->setObjectName(QStringLiteral("AliasViewController"));
    m_parentView = new LayoutView(m_page, [this] { layoutPage(); });
    m_fileSlectView = new QWidget(m_parentView);
    m_scanPregressListParentView = new QWidget(m_parentView);
    m_cleanListProgressParent = new QWidget(m_parentView);
    m_reportParentView = new QWidget(m_parentView);
    m_detailParentView = new QWidget(m_page);
    m_detailParentView->hide();

    // The list starts empty, or with the Desktop when the setting asks for it. The panel is given
    // the address of m_files below, so the list must live as long as the panel may use it, and
    // onScan reads its folders from the same list.
    m_files.clear();
    if (SettingModel::shareSettingModel().selectFile())
        m_files.append(FileManagerAddation::homePath() + QStringLiteral("/Desktop"));

    m_selectFileVC = new SelectFilleViewController(m_fileSlectView);
    m_selectFileVC->setSupportFile(false);
    m_selectFileVC->setTitleStr(localized("Alias Finder"));
    m_selectFileVC->setDetailStr(localized(
        "You may create some alias to facilitate your work. Moravel can help you search and manage them, and remove the unneeded alias."));
    m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("alias-icon")));
    m_selectFileVC->setScanTexts(
        QString(), localized("Scan Completed"), localized("Review detailed scan to see the particular items Moravel offers to remove."));
    m_selectFileVC->setDelegate(this);
    m_selectFileVC->setDatas(&m_files);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("aliasPathScanModuleFinsh"), [this](const Notification &note) {
        if (note.object.toString().isEmpty())
            return;
        m_selectFileVC->pathLabel()->show();
        ToolScreenStyle::elide(m_selectFileVC->pathLabel(), note.object.toString());
    });

    // The button sits in a holder of exactly its own size. updateFile dims the holder and
    // layoutPage passes it on for placement, so the two must keep the same size.
    m_scanView = new QWidget(m_selectFileVC->scanView());
    m_scanButton = primary(m_scanView, "Scan", "scanButton");
    m_scanView->setFixedSize(m_scanButton->size());
    connect(m_scanButton, &QAbstractButton::clicked, this, &AliasViewController::onScan);

    m_reportView = new AliasReportView(m_reportParentView);

    // What the scan and the removal do, over their progress rows.
    m_scanDetailView = ToolPageParts::removalHeading(m_scanPregressListParentView, localized("Alias Finder"),
        localized("Search and delete unnecessary alias."), QStringLiteral("alias-icon"));
    m_scanDetailView->setObjectName(QStringLiteral("scanDetailView"));
    m_cleanDetailView = ToolPageParts::removalHeading(
        m_cleanListProgressParent, localized("Alias Finder"), localized("Unneeded Alias Files Removal"), QStringLiteral("alias-icon"));
    m_cleanDetailView->setObjectName(QStringLiteral("cleanDetailView"));

    buildBottomBar();
    buildTopStrip();
    // This call and setFirstPage below both run layoutPage, which uses the panel, the two headings
    // and the report without a null check. Anything layoutPage touches unchecked must be made
    // above this line.
    updateFile(!m_files.isEmpty());
    m_selectFileVC->reloadData();
    setFirstPage(FirstPage::Folders);
    return m_page;
}

void AliasViewController::buildBottomBar()
{
    m_bottomBar = new LayoutView(nullptr, [this] { layoutBottomBar(); });
    m_bottomBar->setFixedHeight(bottomBarHeight);
    ToolScreenStyle::fillBackground(m_bottomBar, QColor(45, 45, 51));
    m_scanProgressParentView = barGroup(m_bottomBar, &m_scanProgressView);
    m_stopButton = secondary(m_bottomBar, "Stop", "stopButton");
    connect(m_stopButton, &QAbstractButton::clicked, this, &AliasViewController::onStop);
    m_cleanProgressParentView = barGroup(m_bottomBar, &m_cleanProgressView);
    m_removeButton = primary(m_bottomBar, "Remove", "removeButton");
    connect(m_removeButton, &QAbstractButton::clicked, this, &AliasViewController::onClean);
    m_removeButtonOnDetail = primary(m_bottomBar, "Remove", "removeButtonOnDetail");
    connect(m_removeButtonOnDetail, &QAbstractButton::clicked, this, &AliasViewController::onCleanOnDetail);
    m_doneButton = primary(m_bottomBar, "Continue", "doneButton");
    connect(m_doneButton, &QAbstractButton::clicked, this, &AliasViewController::onDone);
    m_newRestartButton = secondary(m_bottomBar, "Restart", "newRestartButton");
    connect(m_newRestartButton, &QAbstractButton::clicked, this, &AliasViewController::onNewRestart);
    // Each is hidden by its own call because Qt shows a parent's children along with it unless
    // they were hidden explicitly. Without this the first showing of the bar would bring up all
    // its buttons at once.
    for (QWidget *w :
        std::initializer_list<QWidget *>{m_stopButton, m_removeButton, m_removeButtonOnDetail, m_doneButton, m_newRestartButton})
        w->hide();
    m_bottomBar->hide();
    m_bottomView = adoptView(new QWidget);
    // Adding the bar to the layout also gives it its parent, as it was made with none. The outer
    // widget is what the tool screen gets from getBottomView, so the bar can hide inside it
    // without the outer widget being replaced.
    auto *layout = new QVBoxLayout(m_bottomView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bottomBar);
}

void AliasViewController::buildTopStrip()
{
    m_detailTopView = new LayoutView(nullptr, [this] { layoutTopStrip(); });
    m_detailTopView->setFixedHeight(topStripHeight);
    ToolScreenStyle::fillBackground(m_detailTopView, QColor(45, 45, 51));
    m_backButton = ToolScreenStyle::makeImageButton(m_detailTopView, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setFixedSize(28, 28);
    connect(m_backButton, &QAbstractButton::clicked, this, &AliasViewController::onBack);
    m_detailTopTitle = ToolScreenStyle::makeLabel(m_detailTopView);
    ToolScreenStyle::label(m_detailTopTitle, localized("Alias Finder"), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 15), ToolScreenStyle::titleColor());
    m_detailTopDes = ToolScreenStyle::makeLabel(m_detailTopView);
    m_detailTopDes->setObjectName(QStringLiteral("detailTopDes"));
    QPalette palette = m_detailTopDes->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
    m_detailTopDes->setPalette(palette);
    m_detailTopView->hide();
    m_topArea = adoptView(new QWidget);
    auto *layout = new QVBoxLayout(m_topArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detailTopView);

    m_wcTopView = adoptView(FolderToolLayout::makeHomeBar(&m_backHomeButton));
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &AliasViewController::onBackHome);
}

// The tool-screen contract

QWidget *AliasViewController::getTopView()
{
    // The area is made while the page loads, so the page is asked for first; otherwise a caller
    // that comes early would get a pointer that is not set yet. The next two getters do the same.
    view();
    return m_topArea;
}

QWidget *AliasViewController::getBottomView()
{
    view();
    return m_bottomView;
}

QWidget *AliasViewController::getWCTopView()
{
    view();
    return m_wcTopView;
}

void AliasViewController::start()
{
    view();
    // The way home is offered only if the user came from there and no work is running. The panel's
    // animation starts only while the folder pane is really on screen, and exit() stops it again.
    m_backHomeButton->setVisible(comeHome() && !isDoing());
    if (m_fileSlectView->isVisible())
        m_selectFileVC->startAnimi();
}

void AliasViewController::exit()
{
    // A tool that was never opened has no page, and none of the parts used below exist then.
    if (!m_page)
        return;
    m_backHomeButton->hide();
    m_selectFileVC->stopAnimi();
}

// Exactly one of the four panes is visible afterwards. The closing layoutPage also gives a size to
// a progress pane that was made just before the call, which is why onScan and clean create theirs
// first.
void AliasViewController::setFirstPage(FirstPage page)
{
    m_firstPage = page;
    m_fileSlectView->setVisible(page == FirstPage::Folders);
    m_scanPregressListParentView->setVisible(page == FirstPage::Scanning);
    m_cleanListProgressParent->setVisible(page == FirstPage::Cleaning);
    m_reportParentView->setVisible(page == FirstPage::Report);
    layoutPage();
}

void AliasViewController::updateBottomBar()
{
    bool any = false;
    for (QWidget *w : std::initializer_list<QWidget *>{m_scanProgressParentView, m_stopButton, m_cleanProgressParentView, m_removeButton,
             m_removeButtonOnDetail, m_doneButton, m_newRestartButton})
        any = any || !w->isHidden();
    m_bottomBar->setVisible(any);
    layoutBottomBar();
}

// Folders

void AliasViewController::updateFile(bool hasEntries)
{
    // With no folder chosen the Scan button is disabled and drawn at half opacity; one entry is
    // enough to bring it back.
    m_scanButton->setEnabled(hasEntries);
    PageAnimator::setOpacity(m_scanView, hasEntries ? 1.0 : 0.5);
    // The panel grows with its list.
    layoutPage();
}

void AliasViewController::onAddFile()
{
    m_selectFileVC->addFile();
}

void AliasViewController::onRemoveFile()
{
    m_selectFileVC->onAllClean();
}

// Scan

void AliasViewController::onScan()
{
    view();
    // The checks come before anything is changed, so a refused click leaves the page as it was. A
    // second scan cannot start while a scan, a clean or a slide is still running.
    if (isDoing() || m_isAniming)
        return;
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    SoundPlayer::player().playClikSelectSound();
    m_backHomeButton->hide();
    if (m_files.isEmpty()) {
        // The folder sheet instead of a scan; cancelled or not, nothing runs now.
        m_selectFileVC->addFile();
        return;
    }
    setIsDoing(true, Work::Scan);
    if (delegate()) {
        delegate()->startRotateAnimi(index());
        delegate()->setWindowZoomDisable();
    }
    m_newRestartButton->hide();
    m_scanProgressParentView->show();
    m_stopButton->show();
    updateBottomBar();
    m_selectFileVC->startScan();

    // The whole home folder is a long walk: the bar creeps slower.
    m_scanProgressView->setSpeed(m_files.contains(FileManagerAddation::homePath()) ? 0.005f : 0.04f);
    // The bar is not fed by the search. It heads for 0.97 by itself, and the last 3 percent are
    // left to finishBar, which is called once the search has returned.
    m_scanProgressView->setProgress(0.97f);
    m_scanProgressView->startAnimi();

    // The pane is made at the first scan and kept for later ones, so updateData has to set its
    // rows back to working each time.
    if (!m_scanProgressVC)
        m_scanProgressVC = new AliasScanProgressViewController(m_scanPregressListParentView);
    m_scanProgressVC->updateData();
    m_scanProgressVC->show();
    setFirstPage(FirstPage::Scanning);

    // The job gets its own copy of the folder list, so it does not read m_files from another
    // thread while the user interface may change it.
    const QStringList folders = CommonFunction::removePathForDuplicate(m_files);
    // This runs before the job is queued, and so before startSearch and before a click on Stop can
    // be handled. Moved into the job, it could come after stopSearch.
    AliasHelper::shareAliasHelper()->askSearch();
    // The controller may be destroyed while the search runs. The job therefore reaches the engine
    // through the shared helper and the controller only through this pointer, which turns null by
    // itself and is tested again after each wait.
    QPointer<AliasViewController> guard(this);
    Dispatch::async([guard, folders] {
        AliasHelper::shareAliasHelper()->startSearch(folders);
        Dispatch::mainAsync([guard] {
            if (guard)
                guard->finishBar(guard->m_scanProgressView, [guard] {
                    if (guard)
                        guard->scanEnd();
                });
        });
    });
}

// Sends the bar to its end and calls the function given after the time worked out here, not on a
// signal from the bar. At a progress of 0.97 the wait is about 330 ms, at 0.5 it is 800 ms, and a
// full bar still waits 300 ms. Since the call comes later, callers must check that the controller
// still exists.
void AliasViewController::finishBar(ProgereeParentView *bar, std::function<void()> end)
{
    bar->setSpeed(0.1f);
    bar->setProgress(1.0f);
    const int delay = qMax(0, int((1.0 - bar->currentProgress() + 0.3) * 1000.0));
    Dispatch::after(delay, std::move(end));
}

// Both a completed and a stopped scan end here. The engine is asked again for sizes and counts,
// and bFinish() tells the two apart: here true means the scan was stopped, which changes the title
// and leaves out the notification.
void AliasViewController::scanEnd()
{
    const qint64 size = engine().allAliasSize();
    if (delegate())
        delegate()->stopRotateAnimi(index(), size);
    m_scanProgressParentView->hide();
    m_stopButton->hide();
    m_newRestartButton->show();
    // What the scan checked can go at once, without the results page.
    m_removeButton->setVisible(engine().breakAliasCount() + engine().aliasCount() > 0);
    // Found and checked are separate questions: Remove is visible when anything was found, but can
    // be clicked only when something is checked. With 5 aliases found and none checked it shows
    // dimmed and disabled.
    allHasCheck(engine().breakAliasCountWithCheck() + engine().aliasCountWithCheck() > 0);
    updateBottomBar();
    // Until this is cleared, enterDetailViewForScan and clean turn back at once, so the results
    // could be neither opened nor removed.
    setIsDoing(false);
    setFirstPage(FirstPage::Folders);
    // What a stopped scan found shows, and never as a completed scan.
    m_selectFileVC->setScanTexts(QString(), localized(engine().bFinish() ? "Scan Stopped" : "Scan Completed"),
        localized("Review detailed scan to see the particular items Moravel offers to remove."));
    m_selectFileVC->endScan(size, localized("  alias files"));
    // A chosen folder that is not there was not scanned: say so, or the
    // empty result reads as "no aliases there".
    const QStringList missing = engine().missingFolders();
    QStringList shown;
    for (const QString &path : missing)
        shown << CommonFunction::switchStandboxPath(path);
    // The note is set on each scan end, with an empty text when no folder is missing, so that the
    // note of an earlier scan does not stay. Several missing folders are joined with commas.
    m_selectFileVC->setResultNote(missing.isEmpty()
            ? QString()
            : StringAddition::stringWithFormat(
                localized("Not scanned, the folder does not exist: %@"), {shown.join(QStringLiteral(", "))}));
    if (!engine().bFinish()) {
        CommonFunction::sendNotification(
            StringAddition::stringWithFormat(localized("%@ alias files can be cleaned"), {CommonFunction::getSizeString(size)}),
            QStringLiteral("Alias Files"));
    }
}

void AliasViewController::onStop()
{
    SoundPlayer::player().playClikSelectSound();
    // This only asks the engine to stop. The page stays in its scanning state until startSearch
    // returns, and then goes through finishBar and scanEnd as a completed scan does.
    engine().stopSearch();
}

// Results

void AliasViewController::onDetail()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    enterDetailViewForScan();
}

void AliasViewController::enterDetailViewForScan()
{
    // The results must not be opened while a scan or a clean is changing them, nor during another
    // slide.
    if (m_isAniming || isDoing())
        return;
    m_newRestartButton->hide();
    if (!m_detailVC) {
        m_detailVC = new AliasDetailViewController(m_detailParentView);
        m_detailVC->setDelegate(this);
    }
    m_removeButtonOnDetail->show();
    m_removeButton->hide();
    updateBottomBar();
    // The detail page is parked one page width to the right, and both pages then move left by that
    // width. At 800 the detail page goes from 800 to 0 and the first page from 0 to -800. It has
    // to be placed and filled before the slide, since it is in view from the first step.
    const int width = pageWidth();
    m_detailParentView->setGeometry(width, 0, width, m_page->height());
    m_detailVC->setGeometry(m_detailParentView->rect());
    m_detailParentView->show();
    m_detailVC->show();
    m_detailVC->reload();
    m_detailTopView->show();
    PageAnimator::setOpacity(m_backButton, 0.0);
    m_isAniming = true;
    PageAnimator::fade(m_backButton, 1.0);
    PageAnimator::slide(m_parentView, -width);
    PageAnimator::slide(m_detailParentView, 0, [this] {
        // The flag is dropped only when the slide has ended, and the first page is hidden only
        // then, because it is still partly visible until that moment.
        m_isAniming = false;
        m_parentView->hide();
        if (delegate())
            delegate()->setWindowZoomEnable();
        m_selectFileVC->endScan();
        m_detailVC->showScrollView();
    });
}

// Reverses enterDetailViewForScan. There is no test for running work because clean hides the strip
// that holds the Back button before the removal starts.
void AliasViewController::onBack()
{
    if (m_isAniming)
        return;
    SoundPlayer::player().playLittleButtonSound();
    m_newRestartButton->show();
    m_removeButtonOnDetail->hide();
    // The first page keeps its scan result, and with it Remove.
    m_removeButton->setVisible(engine().breakAliasCount() + engine().aliasCount() > 0);
    updateBottomBar();
    if (delegate())
        delegate()->resetCell(index());
    // The first page was hidden when the detail page had slid in, so it is shown before it moves.
    // After a clean started from the results it is still on the cleaning pane, which is why the
    // folder pane is chosen again here.
    m_parentView->show();
    setFirstPage(FirstPage::Folders);
    if (m_scanProgressVC)
        m_scanProgressVC->updateData();
    m_isAniming = true;
    const int width = pageWidth();
    PageAnimator::fade(m_backButton, 0.0);
    PageAnimator::slide(m_parentView, 0);
    PageAnimator::slide(m_detailParentView, width, [this] {
        m_isAniming = false;
        m_detailTopView->hide();
        m_detailParentView->hide();
        m_detailVC->back();
    });
}

// Keeps both Remove buttons in the same state, so it does not matter which page is showing when
// the checks change. The size in the top strip depends on the same checks and is renewed with
// them.
void AliasViewController::allHasCheck(bool any)
{
    for (ImageButton *button : {m_removeButton, m_removeButtonOnDetail}) {
        button->setEnabled(any);
        PageAnimator::setOpacity(button, any ? 1.0 : 0.5);
    }
    setSelectSizeString();
}

void AliasViewController::setSelectSizeString()
{
    const qint64 size = engine().allAliasSizeWithCheck();
    // With nothing checked, the tooltip is emptied together with the text, so that no old size is
    // left behind on an empty label.
    if (size < 1) {
        m_detailTopDes->clear();
        m_detailTopDes->setToolTip(QString());
        return;
    }
    ToolScreenStyle::elide(m_detailTopDes,
        StringAddition::stringWithFormat(localized("%@ unneeded items can be removed safe"), {CommonFunction::getSizeString(size)}));
}

// Clean

void AliasViewController::onCleanOnDetail()
{
    if (m_isAniming || isDoing())
        return;
    clean(true);
}

// Starts a removal from the first page or from the detail page. The preparation is the same for
// both; they differ in when the job starts and, through m_cleanOnDetail, in where onDone leads
// afterwards.
void AliasViewController::clean(bool fromDetail)
{
    view();
    if (isDoing() || m_isAniming)
        return;
    SoundPlayer::player().playClikSelectSound();
    if (delegate() && delegate()->isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    m_detailTopView->hide();
    // The date is stored as the removal begins, so it is set whatever the removal achieves.
    UserDefaults::standard().setValue(QStringLiteral("aliasLastCleanDateKey"), QDateTime::currentDateTime());
    if (delegate())
        delegate()->startRotateAnimi(index());
    setIsDoing(true);
    // The last result is dropped before the new run, and askClear is called before the job is
    // queued, so it is done by the time clearAlias runs.
    m_cleanResult.reset();
    m_cleanOnDetail = fromDetail;
    AliasHelper::shareAliasHelper()->askClear();

    m_newRestartButton->hide();
    m_removeButton->hide();
    m_removeButtonOnDetail->hide();
    m_cleanProgressParentView->show();
    updateBottomBar();
    if (!m_cleanProgressVC)
        m_cleanProgressVC = new AliasCleanProgressViewController(m_cleanListProgressParent);
    m_cleanProgressVC->updateData();
    m_cleanProgressVC->startClean();
    m_cleanProgressVC->show();
    // Coming from the detail page, the first page is hidden at this point and must be shown, or
    // the cleaning pane inside it would stay invisible.
    m_parentView->show();
    setFirstPage(FirstPage::Cleaning);
    m_cleanProgressView->setSpeed(0.08f);
    m_cleanProgressView->setProgress(0.97f);
    m_cleanProgressView->startAnimi();

    // From the first page the job can start at once. From the detail page it waits for the slide
    // back to end, so the removal does not begin while the results are still moving out of view.
    if (!fromDetail) {
        startCleanJob();
        return;
    }
    m_isAniming = true;
    const int width = pageWidth();
    PageAnimator::slide(m_parentView, 0);
    PageAnimator::slide(m_detailParentView, width, [this] {
        m_isAniming = false;
        m_detailParentView->hide();
        startCleanJob();
    });
}

void AliasViewController::startCleanJob()
{
    // As with the scan, the controller may be gone when the removal returns. The result is carried
    // to the main thread inside the second lambda, and removalEnded is skipped if there is nobody
    // left to receive it.
    QPointer<AliasViewController> guard(this);
    Dispatch::async([guard] {
        const CleanResultPtr result = AliasHelper::shareAliasHelper()->clearAlias();
        Dispatch::mainAsync([guard, result] {
            if (guard)
                guard->removalEnded(result);
        });
    });
}

void AliasViewController::removalEnded(const CleanResultPtr &result)
{
    // A missing result is replaced by a new one, so that cleanEnd can read its size without a null
    // check.
    m_cleanResult = result ? result : CleanResult::create();
    // The work ends with the engine's removal; the bar then runs to its end
    // with the page held still meanwhile.
    removalReturned({{QStringLiteral("result"), QVariant::fromValue(m_cleanResult)}, {QStringLiteral("tool"), kAliasTool}});
    // From here m_isAniming is what keeps clicks out while the bar runs to its end. It is dropped
    // just before cleanEnd, which brings up the Continue button; onDone would ignore that button
    // if the flag were still set.
    m_isAniming = true;
    QPointer<AliasViewController> guard(this);
    finishBar(m_cleanProgressView, [guard] {
        if (!guard)
            return;
        guard->m_isAniming = false;
        guard->cleanEnd(guard->m_cleanResult);
    });
}

// Passes on two different sizes: what this removal took away is added to the total, while the
// engine's size, read after the removal, is what is still left. The removed size is kept in
// m_cleanSize because the report is filled only when the user continues.
void AliasViewController::cleanEnd(const CleanResultPtr &done)
{
    if (delegate()) {
        delegate()->addCleanTotle(done->totleSize());
        delegate()->stopRotateAnimi(index(), engine().allAliasSize());
    }
    SoundPlayer::player().playRemoveSound();
    if (m_detailVC)
        m_detailVC->reload();
    m_cleanSize = done->totleSize();
    m_cleanProgressVC->endClean(m_cleanSize);
    m_cleanProgressParentView->hide();
    m_doneButton->show();
    updateBottomBar();
}

void AliasViewController::onDone()
{
    if (m_isAniming || isDoing())
        return;
    SoundPlayer::player().playClikSelectSound();
    m_doneButton->hide();
    // The report is filled on both routes, although only the second one shows it, because its
    // return value also decides whether the Remove buttons stay enabled.
    const bool remaining = m_reportView->reportScanResult(m_cleanSize);
    allHasCheck(remaining);
    const int width = pageWidth();
    m_isAniming = true;
    // A clean begun on the detail page returns there with the same slide as
    // enterDetailViewForScan, so that the user can go on with the remaining entries. The first
    // page keeps its cleaning pane until Back is used.
    if (m_cleanOnDetail) {
        m_removeButtonOnDetail->show();
        updateBottomBar();
        m_detailTopView->show();
        m_detailParentView->setGeometry(width, 0, width, m_page->height());
        m_detailParentView->show();
        PageAnimator::slide(m_parentView, -width);
        PageAnimator::slide(m_detailParentView, 0, [this] {
            m_isAniming = false;
            m_parentView->hide();
            m_cleanProgressVC->updateData();
            m_detailVC->showScrollView();
        });
        return;
    }
    // Remove comes back only if checked entries are left, which allows another try at them from
    // the report.
    m_removeButton->setVisible(remaining);
    m_newRestartButton->show();
    updateBottomBar();
    setFirstPage(FirstPage::Report);
    // The report comes down from the top.
    m_reportParentView->move(0, -m_page->height());
    // No start value is given, so Qt takes the position at the moment of start(). The move above
    // the page must therefore come first, or the report would stand still at 0. The animation
    // deletes itself when it stops.
    auto *drop = new QPropertyAnimation(m_reportParentView, "pos", m_reportParentView);
    drop->setDuration(PageAnimator::slideDuration);
    drop->setEasingCurve(QEasingCurve::InOutQuad);
    drop->setEndValue(QPoint(0, 0));
    connect(drop, &QAbstractAnimation::finished, this, [this] {
        m_isAniming = false;
        m_cleanProgressVC->updateData();
    });
    drop->start(QAbstractAnimation::DeleteWhenStopped);
}

void AliasViewController::onNewRestart()
{
    if (m_isAniming || isDoing())
        return;
    SoundPlayer::player().playLittleButtonSound();
    m_newRestartButton->hide();
    m_removeButton->hide();
    updateBottomBar();
    // The panel resets itself before the folder pane is shown again. The buttons are hidden first
    // because they belong to the result that is being left.
    m_selectFileVC->onRestart();
    setFirstPage(FirstPage::Folders);
    if (delegate())
        delegate()->resetCell(index());
}

void AliasViewController::onBackHome()
{
    SoundPlayer::player().playLittleButtonSound();
    if (delegate())
        delegate()->backHome();
    // The button hides itself after the delegate has been told; start() shows it again when its
    // conditions hold.
    m_backHomeButton->hide();
}

// Layout

void AliasViewController::layoutPage()
{
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    FolderToolLayout::keepBeside(m_parentView, w, h);
    FolderToolLayout::keepBeside(m_detailParentView, w, h);
    if (m_detailVC)
        m_detailVC->setGeometry(0, 0, w, h);
    m_fileSlectView->setGeometry(0, 0, w, h);
    FolderToolLayout::placePanel(m_selectFileVC, m_scanView, w);
    // The progress panes are centred and at most 460 wide, with 20 pixels kept free on each side
    // when space is short: a width of 800 gives 460 at x 170, a width of 400 gives 360 at x 20.
    // The height leaves 16 above and 30 below.
    const int paneWidth = qMin(460, qMax(0, w - 40));
    const QRect pane((w - paneWidth) / 2, 16, paneWidth, qMax(0, h - 46));
    // The heading on top, the rows below it.
    const int top = m_scanDetailView->sizeHint().height() + 12;
    const QRect rows(0, top, pane.width(), qMax(0, pane.height() - top));
    m_scanPregressListParentView->setGeometry(pane);
    m_scanDetailView->setGeometry(0, 0, pane.width(), top - 12);
    if (m_scanProgressVC)
        m_scanProgressVC->setGeometry(rows);
    m_cleanListProgressParent->setGeometry(pane);
    m_cleanDetailView->setGeometry(0, 0, pane.width(), top - 12);
    if (m_cleanProgressVC)
        m_cleanProgressVC->setGeometry(rows);
    // A report still above the page, as during its drop, is put back to a full height above it
    // instead of being snapped into place. At a height of 600, a y of -200 becomes -600, and the
    // running animation sets the position again at its next step.
    m_reportParentView->setGeometry(0, m_reportParentView->y() < 0 ? -h : 0, w, h);
    m_reportView->setGeometry(0, 0, w, h);
}

void AliasViewController::layoutBottomBar()
{
    const int w = m_bottomBar->width();
    const int h = m_bottomBar->height();
    // Bar, gap and Stop button are centred as one group: in a width of 1000 with a button 80 wide
    // the group is 440, the bar starts at 280 and the button at 640. The clean has no Stop button,
    // so its bar is centred alone.
    const int groupWidth = barWidth + 20 + m_stopButton->width();
    const int x = (w - groupWidth) / 2;
    m_scanProgressParentView->setGeometry(x, (h - 6) / 2, barWidth, 6);
    m_scanProgressView->setGeometry(0, 0, barWidth, 6);
    m_stopButton->move(x + barWidth + 20, (h - m_stopButton->height()) / 2);
    m_cleanProgressParentView->setGeometry((w - barWidth) / 2, (h - 6) / 2, barWidth, 6);
    m_cleanProgressView->setGeometry(0, 0, barWidth, 6);
    // These three share the same place in the centre, so no two of them may be shown together.
    for (ImageButton *button : {m_removeButton, m_removeButtonOnDetail, m_doneButton})
        button->move((w - button->width()) / 2, (h - button->height()) / 2);
    m_newRestartButton->move(24, (h - m_newRestartButton->height()) / 2);
}

void AliasViewController::layoutTopStrip()
{
    const int w = m_detailTopView->width();
    const int h = m_detailTopView->height();
    m_backButton->move(16, (h - m_backButton->height()) / 2);
    m_detailTopTitle->setGeometry(54, 0, 200, h);
    m_detailTopDes->setGeometry(260, 0, qMax(0, w - 280), h);
    // This comes last because the text is shortened to fit its label, which has only now got its
    // new width.
    setSelectSizeString();
}
