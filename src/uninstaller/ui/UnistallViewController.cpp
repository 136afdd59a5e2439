#include "uninstaller/ui/UnistallViewController.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "public/ui/WuzSheet.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "shell/UserBehavior.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageAnimator.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/AppKindBar.h"
#include "uninstaller/ui/AppSelectViewController.h"
#include "uninstaller/ui/UninstallCleaningPane.h"
#include "uninstaller/ui/UninstallConfirmation.h"
#include "uninstaller/ui/UninstallListBar.h"
#include "uninstaller/ui/UninstallPageParts.h"
#include "uninstaller/ui/UninstallResultPane.h"
#include "uninstaller/ui/UninstallSummaryStrip.h"

namespace {

const QString immediateKey = QStringLiteral("REMOVE_IMMEDIATE4");
const QString trashWatcherKey = QStringLiteral("Kestrune");
const QString lastCleanKey = QStringLiteral("uninstallLastCleanDateKey");
const QString noPopupKey = QStringLiteral("NOSHOWPOPUP");
const QString locationKey = QStringLiteral("searchLocationKey");
const QString fileSelectNote = QStringLiteral("fileSelectNotfication");

constexpr int scanBarHeight = 72;
constexpr int progressWidth = UninstallPageParts::progressWidth;

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

SearchApplications &engine()
{
    return *SearchApplications::shareSearchApplications();
}

void count(const char *key)
{
    UserBehavior::VtqUserAddBehaviorCountByKey2(QString::fromLatin1(key));
}

} // namespace

UnistallViewController::UnistallViewController(QObject *parent)
    : ToolBaseViewController(parent)
{
    setIndex(8);
}

UnistallViewController::~UnistallViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    delete m_sheet;
}

void UnistallViewController::setTrashWatcherSwitch(std::function<void(bool)> watcher)
{
    m_watcher = watcher;
    if (m_appSelectVC)
        m_appSelectVC->setTrashWatcherSwitch(std::move(watcher));
}

bool UnistallViewController::isApplication(const QString &path)
{
    if (CommonFunction::isApp(path))
        return true;
    return path.endsWith(QLatin1String(".desktop")) && !ApplicationCatalog::applicationOfDesktopEntry(path).isEmpty();
}

int UnistallViewController::pageWidth() const
{
    return m_page ? m_page->width() : 0;
}

bool UnistallViewController::isDoingMemory() const
{
    return delegate() && delegate()->isDoingMemory();
}

// Loading

QWidget *UnistallViewController::loadView()
{
    buildPage();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (SettingModel::shareSettingModel().selectFile()) {
        showAppSelectView();
        m_fileSelectView2->hide();
    } else {
        m_state = NoAccess;
        m_homeFolderVC = new UninstallHomeViewController(m_fileSelectView2);
        m_homeFolderVC->setDelegate(this);
        m_reportParentView->hide();
        center.addObserver(this, fileSelectNote, [this](const Notification &note) {
            // A grant made here is shown by its own cross-fade.
            if (note.object.value<QObject *>() != this && m_state == NoAccess) {
                showAppSelectView();
                PageAnimator::setOpacity(m_reportParentView, 1.0);
                m_fileSelectView2->hide();
            }
        });
    }
    buildGuide();
    showRemoveMode();
    layoutPage();
    return m_page;
}

void UnistallViewController::buildPage()
{
    m_page = new LayoutView(nullptr, [this] { layoutPage(); });
    m_page->setObjectName(QStringLiteral("UnistallViewController"));
    ToolScreenStyle::fillBackground(m_page, QColor(53, 53, 59));
    m_fileSelectView2 = new QWidget(m_page);
    buildStartArea();
    buildList();
    buildRemoval();
}

void UnistallViewController::buildStartArea()
{
    m_reportParentView = new LayoutView(m_page, [this] { layoutPage(); });
    m_appSelectView = new QWidget(m_reportParentView);
    auto *holder = new QVBoxLayout(m_appSelectView);
    holder->setContentsMargins(0, 0, 0, 0);

    // The screen's own switch lies over the start page's.
    m_demoRow = new QWidget(m_reportParentView);
    auto *demo = new QHBoxLayout(m_demoRow);
    demo->setContentsMargins(0, 0, 0, 0);
    demo->addStretch();
    m_uninstallDemoButton = AppSelectViewController::makeSwitchButton(m_demoRow, QStringLiteral("screenDemoButton"));
    connect(m_uninstallDemoButton, &QAbstractButton::clicked, this, &UnistallViewController::onSettingDemo);
    demo->addWidget(m_uninstallDemoButton);
    m_uninstallDemText = AppSelectViewController::makeSwitchText(m_demoRow);
    demo->addWidget(m_uninstallDemText);
    demo->addStretch();

    m_warningView = new QWidget(m_reportParentView);
    auto *warning = new QHBoxLayout(m_warningView);
    QLabel *warningText = ToolScreenStyle::makeLabel(m_warningView);
    ToolScreenStyle::label(
        warningText, localized("Please Select Macintosh HD"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), QColor(240, 138, 36));
    warning->addWidget(warningText, 0, Qt::AlignCenter);
    m_warningView->hide();

    m_scanBottomView = new QWidget(m_reportParentView);
    m_scanBottomButton = UninstallPageParts::primaryButton(m_scanBottomView, localized("SCAN"), "scanButton");
    connect(m_scanBottomButton, &QAbstractButton::clicked, this, &UnistallViewController::onScan);
    m_scanBottomProgressView = new QWidget(m_scanBottomView);
    ToolScreenStyle::fillBackground(m_scanBottomProgressView, QColor(38, 38, 44));
    m_scanBottomProgress = new ProgereeParentView(m_scanBottomProgressView);
    m_scanBottomProgressView->hide();
}

void UnistallViewController::buildList()
{
    m_appParentView = new QWidget(m_page);
    m_appParentView->hide();
    auto *root = new QVBoxLayout(m_appParentView);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *kinds = new AppKindBar(m_appParentView);
    m_typeView = kinds;
    m_backHomeButton = kinds->backHomeButton;
    m_typeButtons = kinds->typeButtons;
    m_searchTextFeild = kinds->searchTextFeild;
    m_searchCleanButton = kinds->searchCleanButton;
    connect(m_backHomeButton, &QAbstractButton::clicked, this, &UnistallViewController::onBackHome);
    for (int kind = 0; kind < m_typeButtons.size(); ++kind)
        connect(m_typeButtons[kind], &QAbstractButton::clicked, this, [this, kind] { switchType(kind); });
    connect(m_searchTextFeild, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_appVC)
            m_appVC->reloadData(text);
        m_searchCleanButton->setVisible(!text.isEmpty());
    });
    connect(m_searchCleanButton, &QAbstractButton::clicked, this, &UnistallViewController::onCleanSearch);
    root->addWidget(m_typeView);

    m_appHolder = new QWidget(m_appParentView);
    auto *holder = new QVBoxLayout(m_appHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_appHolder, 1);

    // The summary of what is checked, in a strip of its own above the buttons.
    m_summaryStrip = new UninstallSummaryStrip(m_appParentView);
    m_titleDesText = m_summaryStrip->text;
    root->addWidget(m_summaryStrip);

    auto *bar = new UninstallListBar(m_appParentView);
    m_bottomView = bar;
    m_bottomButtonView = bar->bottomButtonView;
    m_restartButton = bar->restartButton;
    m_addFileButton = bar->addFileButton;
    m_addLoadingView = bar->addLoadingView;
    m_addLoading = bar->addLoading;
    m_removeSettingView = bar->removeSettingView;
    m_removeSettingImage = bar->removeSettingImage;
    m_removeTypeText = bar->removeTypeText;
    m_removeSettingButton = bar->removeSettingButton;
    m_removeSettingMenu = bar->removeSettingMenu;
    m_unistallButton = bar->unistallButton;
    connect(m_restartButton, &QAbstractButton::clicked, this, &UnistallViewController::onRestart);
    connect(m_addFileButton, &QAbstractButton::clicked, this, &UnistallViewController::onAddApp);
    connect(bar->trashAction, &QAction::triggered, this, &UnistallViewController::onRemoveTrash);
    connect(bar->immediateAction, &QAction::triggered, this, &UnistallViewController::onRemoveImmeddiate);
    connect(m_removeSettingButton, &QAbstractButton::clicked, this,
        [this] { m_removeSettingMenu->popup(m_removeSettingButton->mapToGlobal(QPoint(0, -m_removeSettingMenu->sizeHint().height()))); });
    connect(m_unistallButton, &QAbstractButton::clicked, this, &UnistallViewController::onClean);
    root->addWidget(m_bottomView);
}

void UnistallViewController::buildRemoval()
{
    m_cleanParentView = new LayoutView(m_page, [this] { layoutPage(); });
    m_cleanParentView->hide();

    // The result pane: title, summary and the removal report.
    auto *noCleanView = new UninstallResultPane(m_cleanParentView);
    m_noCleanView = m_resultPane = noCleanView;
    m_unintsallText = noCleanView->unintsallText;
    m_cleanDetail4 = noCleanView->cleanDetail4;
    m_cleanListParentView = noCleanView->cleanListParentView;
    m_showLogView = noCleanView->showLogView;
    m_showLogButton = noCleanView->showLogButton;
    m_doneButton = noCleanView->doneButton;
    connect(m_showLogButton, &QAbstractButton::clicked, this, &UnistallViewController::onShowLog);
    connect(m_doneButton, &QAbstractButton::clicked, this, &UnistallViewController::onDone);

    // The cleaning screen, with the removal's progress and STOP, later the log.
    auto *cleanView = new UninstallCleaningPane(m_cleanParentView);
    m_cleanView = cleanView;
    m_cleanHolder = cleanView->cleanHolder;
    m_progressParentView = cleanView->progressParentView;
    m_progressView = cleanView->progressView;
    m_stopButton = cleanView->stopButton;
    m_doneView = cleanView->doneView;
    m_hideLogButton = cleanView->hideLogButton;
    connect(m_stopButton, &QAbstractButton::clicked, this, &UnistallViewController::onStop);
    connect(m_hideLogButton, &QAbstractButton::clicked, this, &UnistallViewController::onDone2);
}

void UnistallViewController::buildGuide()
{
    if (!GuideViewController::wanted())
        return;
    m_guideVC = new GuideViewController(m_page);
    m_guideVC->setUninstall(true);
    m_guideVC->setDelegate(this);
    m_guideVC->setTarget(m_scanBottomButton);
    // The switch's line lies between the step and the Scan button.
    m_guideVC->setKeepClear({m_demoRow});
    m_guideButton = m_guideVC->addCoverButton();
    connect(m_guideButton, &QAbstractButton::clicked, this, &UnistallViewController::exitGuide);
}

void UnistallViewController::exitGuide()
{
    if (!m_guideVC)
        return;
    m_guideVC->fadeAway(this);
}

void UnistallViewController::exitGuideNoAnimi()
{
    if (m_guideButton)
        m_guideButton->hide();
    delete m_guideVC.data();
}

void UnistallViewController::layoutPage()
{
    if (!m_page)
        return;
    const int w = m_page->width();
    const int h = m_page->height();
    // Views off to one side stay one page width away.
    const auto place = [](QWidget *view, int width, int height) {
        const int x = view->x() == 0 ? 0 : (view->x() > 0 ? width : -width);
        view->setGeometry(x, 0, width, height);
    };
    m_fileSelectView2->setGeometry(0, 0, w, h);
    if (m_homeFolderVC)
        m_homeFolderVC->setGeometry(0, 0, w, h);
    place(m_reportParentView, w, h);
    place(m_appParentView, w, h);
    m_cleanParentView->setGeometry(0, 0, w, h);
    place(m_noCleanView, w, h);
    place(m_cleanView, w, h);

    const int demoHeight = 28;
    m_appSelectView->setGeometry(0, 0, w, qMax(0, h - scanBarHeight - demoHeight));
    m_demoRow->setGeometry(0, h - scanBarHeight - demoHeight, w, demoHeight);
    m_warningView->setGeometry(0, h - scanBarHeight - demoHeight - 24, w, 24);
    m_scanBottomView->setGeometry(0, h - scanBarHeight, w, scanBarHeight);
    m_scanBottomButton->move((w - m_scanBottomButton->width()) / 2, (scanBarHeight - m_scanBottomButton->height()) / 2);
    m_scanBottomProgressView->setGeometry((w - progressWidth) / 2, (scanBarHeight - 6) / 2, progressWidth, 6);
    m_scanBottomProgress->setGeometry(0, 0, progressWidth, 6);

    if (m_guideVC) {
        m_guideVC->setGeometry(0, 0, w, h);
        m_guideVC->raise();
        if (m_guideButton)
            m_guideButton->setGeometry(0, 0, w, h);
    }
}

// Start page and grant

void UnistallViewController::showAppSelectView()
{
    m_state = StartPage;
    AppSelectViewController::showSwitch(m_uninstallDemoButton);
    m_fileSelectView2->hide();
    if (!m_appSelectVC) {
        m_appSelectVC = new AppSelectViewController(m_appSelectView);
        m_appSelectView->layout()->addWidget(m_appSelectVC);
        m_appSelectVC->setShell(delegate());
        m_appSelectVC->setTrashWatcherSwitch(m_watcher);
        // The screen's own switch stands for the page's.
        m_appSelectVC->uninstallDemoButton()->hide();
        m_appSelectVC->uninstallDemText()->hide();
        NotificationCenter::defaultCenter().addObserver(
            this, SearchApplications::uninstallProgressNotification(), [this](const Notification &note) {
                if (m_appSelectVC)
                    m_appSelectVC->setPathText(note.object.toString());
            });
    }
    m_reportParentView->show();
    m_appSelectView->show();
    m_appSelectVC->setDelegate(this);
    m_appSelectVC->startAnimi();
    layoutPage();
}

void UnistallViewController::selectFileFinish()
{
    showAppSelectView();
    m_fileSelectView2->show();
    m_fileSelectView2->raise();
    PageAnimator::setOpacity(m_reportParentView, 0.0);
    PageAnimator::fade(m_fileSelectView2, 0.0);
    QPointer<QWidget> grant = m_fileSelectView2;
    PageAnimator::fade(m_reportParentView, 1.0, [grant] {
        if (grant)
            grant->hide();
    });
}

void UnistallViewController::selectFileSuccess()
{
    SettingModel::shareSettingModel().setSelectFile(true);
    NotificationCenter::defaultCenter().post(fileSelectNote, QVariant::fromValue<QObject *>(this));
}

void UnistallViewController::openPanel()
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QStringLiteral("/");
    const QStringList chosen = OpenPanel::run(m_page ? m_page->window() : nullptr, options);
    for (const QString &path : chosen) {
        if (path != QLatin1String("/")) {
            m_warningView->show();
            continue;
        }
        const QByteArray bookmark = Bookmark::create(path);
        if (!bookmark.isEmpty()) {
            UserDefaults::standard().setValue(locationKey, bookmark);
            UserDefaults::standard().synchronize();
        }
        m_warningView->hide();
        NotificationCenter::defaultCenter().post(fileSelectNote, QVariant::fromValue<QObject *>(this));
        SettingModel::shareSettingModel().setSelectFile(true);
    }
}

void UnistallViewController::start()
{
    // Access granted meanwhile by the shell's own grant: no panel to cross-fade.
    if (m_state == NoAccess && SettingModel::shareSettingModel().selectFile()) {
        showAppSelectView();
        PageAnimator::setOpacity(m_reportParentView, 1.0);
        m_fileSelectView2->hide();
        return;
    }
    if (SettingModel::shareSettingModel().selectFile() && m_appSelectVC && m_appSelectView->isVisible())
        m_appSelectVC->startAnimi();
}

void UnistallViewController::exit()
{
    if (m_appSelectVC)
        m_appSelectVC->stopAnimi();
}

bool UnistallViewController::hasScanData()
{
    return m_state != NoAccess && m_state != StartPage;
}

void UnistallViewController::onSettingDemo()
{
    const bool on = !UserDefaults::standard().boolForKey(trashWatcherKey);
    AppSelectViewController::switchTrashWatcher(on, m_watcher);
    AppSelectViewController::showSwitch(m_uninstallDemoButton);
    if (m_appSelectVC)
        m_appSelectVC->refreshSwitch();
}

// Hand-over and scan

void UnistallViewController::uninstallAppWithOut(const QStringList &paths)
{
    view();
    // Busy, or the list, removal or result shows: the hand-over is dropped.
    if (m_doing || m_state != StartPage)
        return;
    selectAppFinish(paths);
}

void UnistallViewController::selectAppFinish(const QStringList &paths)
{
    engine().setSignalMode(true);
    if (paths.isEmpty() || !isApplication(paths.first()))
        return;
    searchApp(paths);
}

void UnistallViewController::onScan()
{
    if (m_doing)
        return;
    SoundPlayer::player().playClikSelectSound();
    count("uninstall_scan");
    engine().setSignalMode(false);
    searchApp({SystemRoot::applicationsPath(), RealHome::path()});
}

void UnistallViewController::searchApp(const QStringList &paths)
{
    view();
    m_doing = true;
    m_state = Scanning;
    setIsDoing(true, Work::Scan);
    m_scanBottomButton->hide();
    m_scanBottomProgressView->show();
    m_scanBottomProgress->setSpeed(0.01f);
    m_scanBottomProgress->setProgress(0.97f);
    m_scanBottomProgress->startAnimi();
    if (delegate()) {
        delegate()->setWindowZoomDisable();
        delegate()->startRotateAnimi(index());
        delegate()->addScanningModule();
    }
    SearchApplications::shareSearchApplications()->askSearch();
    QPointer<UnistallViewController> guard(this);
    Dispatch::async([guard, paths] {
        SearchApplications *search = SearchApplications::shareSearchApplications();
        search->searchApplications(paths);
        search->waitFinish();
        Dispatch::mainAsync([guard] {
            if (!guard)
                return;
            // The bar is read here, on the thread that draws it.
            guard->m_scanBottomProgress->setSpeed(0.1f);
            guard->m_scanBottomProgress->setProgress(1.0f);
            const double drawn = guard->m_scanBottomProgress->currentProgress();
            Dispatch::after(int((1.0 - drawn + 0.3) * 1000.0), [guard] {
                if (guard)
                    guard->listStep();
            });
        });
    });
}

void UnistallViewController::showListControls(bool shown)
{
    m_unistallButton->setVisible(shown);
    m_removeSettingView->setVisible(shown);
    m_addFileButton->setVisible(shown);
    m_restartButton->setVisible(shown);
    m_bottomView->setVisible(shown);
}

void UnistallViewController::listStep()
{
    if (delegate()) {
        delegate()->resetCell(index());
        delegate()->reduceScanningModule();
    }
    m_scanBottomView->hide();
    if (!m_appVC) {
        m_appVC = new AppDetailViewController(m_appHolder);
        m_appVC->setDelegate(this);
        m_appHolder->layout()->addWidget(m_appVC);
    }
    CommonFunction::sendNotification(QString(), localized("Application"));
    m_appVC->reloadData();
    if (m_appSelectVC)
        m_appSelectVC->stopAnimi();
    showListControls(true);
    m_backHomeButton->setVisible(comeHome());
    setUnistallButtonEnable(engine().hasCheck());

    const int width = pageWidth();
    m_appParentView->setGeometry(width, 0, width, m_page->height());
    m_appParentView->show();
    m_appParentView->raise();
    m_appVC->setScrollViewHidden(true);
    m_state = List;
    PageAnimator::slide(m_reportParentView, -width);
    PageAnimator::slide(m_appParentView, 0, [this] {
        m_reportParentView->hide();
        if (delegate())
            delegate()->setWindowZoomEnable();
        m_appVC->setScrollViewHidden(false);
        m_doing = false;
        setIsDoing(false);
    });
}

// List

void UnistallViewController::switchType(int kind)
{
    m_searchTextFeild->blockSignals(true);
    m_searchTextFeild->clear();
    m_searchTextFeild->blockSignals(false);
    m_searchCleanButton->hide();
    for (int i = 0; i < m_typeButtons.size(); ++i)
        m_typeButtons[i]->setSelected(i == kind);
    if (m_appVC)
        m_appVC->switchType(kind);
}

void UnistallViewController::onCleanSearch()
{
    m_searchTextFeild->clear();
    if (m_appVC)
        m_appVC->reloadData(QString());
    m_searchCleanButton->hide();
}

void UnistallViewController::sortData()
{
    if (m_appVC)
        m_appVC->reloadData(m_searchTextFeild->text());
}

void UnistallViewController::serSearchText()
{
    m_searchTextFeild->blockSignals(true);
    m_searchTextFeild->clear();
    m_searchTextFeild->blockSignals(false);
    m_searchCleanButton->hide();
}

void UnistallViewController::onAddApp()
{
    const QStringList chosen = AppSelectViewController::chooseApplications(m_page->window());
    if (chosen.isEmpty())
        return;
    m_addLoadingView->show();
    m_addLoading->startAnimi();
    m_bottomButtonView->hide();
    m_searchTextFeild->hide();
    SearchApplications::shareSearchApplications()->askSearch();
    QPointer<UnistallViewController> guard(this);
    Dispatch::async([guard, chosen] {
        SearchApplications *search = SearchApplications::shareSearchApplications();
        search->searchApplications(chosen);
        search->waitFinish();
        Dispatch::mainAsync([guard] {
            if (!guard)
                return;
            guard->m_addLoadingView->hide();
            guard->m_addLoading->stopAnimi();
            guard->m_bottomButtonView->show();
            guard->m_searchTextFeild->show();
            if (guard->m_appVC)
                guard->m_appVC->reloadData();
            guard->setUnistallButtonEnable(engine().hasCheck());
        });
    });
}

void UnistallViewController::showRemoveMode()
{
    const bool immediate = UserDefaults::standard().boolForKey(immediateKey);
    const QList<QAction *> items = m_removeSettingMenu->actions();
    items[0]->setChecked(!immediate);
    items[1]->setChecked(immediate);
    ToolScreenStyle::label(m_removeTypeText, localized(immediate ? "Remove Immediately" : "Move to Trash"),
        LabelStyle::KernStringWithCenter, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
    m_removeSettingImage->setImageNamed(immediate ? QStringLiteral("remove－type2－icon") : QStringLiteral("remove－type－icon"));
}

void UnistallViewController::onRemoveTrash()
{
    UserDefaults::standard().setBool(immediateKey, false);
    UserDefaults::standard().synchronize();
    showRemoveMode();
}

void UnistallViewController::onRemoveImmeddiate()
{
    UserDefaults::standard().setBool(immediateKey, true);
    UserDefaults::standard().synchronize();
    showRemoveMode();
}

void UnistallViewController::setUnistallButtonEnable(bool enable)
{
    setSelectSizeString();
    m_unistallButton->setEnabled(enable);
    PageAnimator::setOpacity(m_unistallButton, enable ? 1.0 : 0.5);
}

void UnistallViewController::setSelectSizeString()
{
    m_summaryStrip->showSummary(engine().allCheckAppSize(), engine().allApplicationsForUninstall().size());
}

void UnistallViewController::onRestart()
{
    if (m_isAnimil || m_doing)
        return;
    if (delegate())
        delegate()->resetCell(index());
    serSearchText();
    engine().resetData();
    m_cleanParentView->hide();
    m_reportParentView->show();
    m_appSelectView->show();
    m_scanBottomView->show();
    m_scanBottomButton->show();
    m_scanBottomProgressView->hide();
    m_state = StartPage;
    const int width = pageWidth();
    m_reportParentView->move(-width, 0);
    m_isAnimil = true;
    PageAnimator::slide(m_appParentView, width);
    PageAnimator::slide(m_reportParentView, 0, [this] {
        m_appParentView->hide();
        m_isAnimil = false;
    });
}

void UnistallViewController::onBackHome()
{
    if (delegate())
        delegate()->backHome();
    m_backHomeButton->hide();
}

// Removal

void UnistallViewController::onClean()
{
    count("uninstall_clean");
    SoundPlayer::player().playClikSelectSound();
    if (m_isAnimil || m_doing)
        return;
    m_backHomeButton->hide();
    AppItemList apps = engine().selectAllApps();
    AppItemList running;
    const QList<RunningApplication> processes = SearchApplications::appIsRun(apps, &running);
    if (processes.isEmpty()) {
        uninstallApp();
        return;
    }
    if (!m_sheet) {
        m_sheet = new WuzSheet;
        m_sheet->messageText()->setText(localized("Some application should be closed for complete cleanup.") + QLatin1Char('\n')
            + localized("Please quit the following applications by manually."));
        QPushButton *ignore = m_sheet->addButton(localized("Ignore"));
        connect(ignore, &QPushButton::clicked, this, [this] {
            if (delegate())
                delegate()->setMenuItem(true);
            m_sheet->endWithReturnCode(0);
        });
        QPushButton *goOn = m_sheet->addButton(localized("Continue"));
        connect(goOn, &QPushButton::clicked, this, [this] {
            SoundPlayer::player().playLittleButtonSound();
            m_backHomeButton->setVisible(comeHome());
            if (delegate())
                delegate()->setMenuItem(true);
            m_sheet->endWithReturnCode(0);
        });
    }
    m_sheet->setApps(processes);
    m_sheet->setExtendDelegate(this);
    m_sheet->beginOnWindow(m_page->window());
    // Running applications are not removed.
    for (const AppItemPtr &item : std::as_const(running))
        item->setItemEnable(false);
    if (m_appVC)
        m_appVC->tableViewReloadData();
    setUnistallButtonEnable(engine().hasCheck());
}

void UnistallViewController::sheetDisappear()
{
    uninstallApp();
}

void UnistallViewController::uninstallApp()
{
    QPointer<UnistallViewController> guard(this);
    UninstallConfirmation::ask(m_page->window(), engine().selectCount(), UserDefaults::standard().boolForKey(immediateKey), [guard] {
        if (guard)
            guard->reallyClean();
    });
}

void UnistallViewController::reallyClean()
{
    if (m_isAnimil)
        return;
    if (isDoingMemory()) {
        showMemoryAlert();
        return;
    }
    engine().createCleanData();
    if (engine().unClceanData().isEmpty()) {
        if (m_appVC)
            m_appVC->tableViewReloadData();
        setUnistallButtonEnable(engine().hasCheck());
        return;
    }
    if (delegate()) {
        delegate()->startRotateAnimi(index());
        delegate()->setWindowZoomDisable();
    }
    setIsDoing(true);
    // Cut short, the deletion may leave these partly removed: the next start names them.
    QStringList whole;
    for (const AppItemPtr &item : engine().cleanData())
        if (item->isSelected() == AppItem::All)
            whole << item->path();
    UnfinishedWork::deleting(ToolCatalog::screenTitleKey(int(index())), whole);
    m_doing = true;
    m_state = Removing;
    // A new removal: its own result, never the previous one.
    m_cleanEnd.start();
    m_resultShown = false;

    const int width = pageWidth();
    m_cleanParentView->setGeometry(0, 0, width, m_page->height());
    m_cleanParentView->show();
    m_cleanParentView->raise();
    m_progressParentView->show();
    m_doneView->hide();
    m_showLogView->hide();
    ToolScreenStyle::label(m_unintsallText, localized("UNINSTALLER"), LabelStyle::ShadowsTitleWithCentre, face("Helvetica Neue Light", 20),
        ToolScreenStyle::titleColor());
    m_isAnimil = true;

    delete m_uninstallProgressVC.data();
    m_uninstallProgressVC = new UninstallerReportViewController(m_cleanListParentView);
    m_uninstallProgressVC->setDelegate(this);
    m_cleanListParentView->layout()->addWidget(m_uninstallProgressVC);
    m_uninstallProgressVC->startClean();

    m_progressView->setSpeed(0.02f);
    m_progressView->setProgress(0.97f);
    m_progressView->startAnimi();

    if (m_cleanReportVC)
        m_cleanReportVC->deleteLater();
    m_cleanReportVC = new CleanReportVC(m_cleanHolder);
    m_cleanReportVC->setDatas(engine().unClceanData());
    m_cleanReportVC->setDelegate(this);
    m_cleanReportVC->setAnimPath(true);
    m_cleanHolder->layout()->addWidget(m_cleanReportVC);
    m_cleanView->show();
    m_cleanView->setGeometry(width, 0, width, m_page->height());
    m_noCleanView->setGeometry(0, 0, width, m_page->height());
    m_noCleanView->show();
    PageAnimator::slide(m_noCleanView, -width);
    PageAnimator::slide(m_cleanView, 0, [this] {
        m_noCleanView->hide();
        m_appParentView->hide();
        m_isAnimil = false;
        const quint64 removal = m_cleanEnd.number();
        QPointer<UnistallViewController> guard(this);
        Dispatch::async([guard, removal] {
            const CleanResultPtr result = SearchApplications::shareSearchApplications()->cleanApps();
            // The result crosses to the main thread as a queued call.
            Dispatch::mainAsync([guard, removal, result] {
                if (guard)
                    guard->storeResult(removal, result);
            });
        });
    });
}

void UnistallViewController::onStop()
{
    count("uninstall_clean_stop");
    SoundPlayer::player().playClikSelectSound();
    engine().stopClean();
    if (m_cleanReportVC)
        m_cleanReportVC->setStop(true);
}

void UnistallViewController::willCleanFinish()
{
    m_progressView->setSpeed(0.3f);
    m_progressView->setProgress(1.0f);
}

void UnistallViewController::cleanFinish()
{
    m_cleanEnd.screenEnded();
    openResultIfReady();
}

void UnistallViewController::storeResult(quint64 removal, const CleanResultPtr &result)
{
    if (m_cleanEnd.store(removal, result ? result : CleanResult::create())) {
        removalReturned();
        openResultIfReady();
    }
}

void UnistallViewController::openResultIfReady()
{
    // The cleaning screen may end first (a stop); the pane waits for this
    // removal's own result, in whichever order they come.
    if (!m_cleanEnd.ready() || m_resultShown)
        return;
    m_uninstallProgressVC->setDatas(cleanResult()->removeObjs());
    m_uninstallProgressVC->setSavedSize(cleanResult()->totleSize());
    m_uninstallProgressVC->endClean(cleanResult()->stopped());
    m_progressParentView->hide();
    m_doneView->show();
    onDone2();
}

void UnistallViewController::onDone3(bool fromLog)
{
    if (m_isAnimil)
        return;
    m_state = Result;
    const int width = pageWidth();
    m_noCleanView->show();
    m_noCleanView->move(-width, 0);
    m_doneView->hide();
    if (!fromLog)
        m_showLogView->show();
    m_isAnimil = true;
    PageAnimator::slide(m_noCleanView, 0);
    PageAnimator::slide(m_cleanView, width, [this] {
        m_isAnimil = false;
        m_cleanView->hide();
        const CleanResultPtr result = cleanResult() ? cleanResult() : CleanResult::create();
        // As many left as the report lists, a Stop's among them.
        const qsizetype left = m_uninstallProgressVC ? m_uninstallProgressVC->cannotObjs().size() : engine().cannotObjs().size();
        m_resultPane->showComplete(result->fileCount(), result->totleSize(), left, result->stopped());

        // The completion counts once per removal; the log's way back does not count again.
        if (m_resultShown)
            return;
        m_resultShown = true;
        ++m_countedResults;
        if (delegate())
            delegate()->addCleanTotle(result->totleSize());
        SoundPlayer::player().playRemoveSound();
        serSearchText();
        if (m_appVC)
            m_appVC->reloadData();
        switchType(0);
        m_typeButtons[1]->setEnabled(!engine().allWidgets().isEmpty());
        m_typeButtons[2]->setEnabled(!engine().allPlugins().isEmpty());
        m_typeButtons[3]->setEnabled(!engine().allPreferences().isEmpty());
        UserDefaults::standard().setValue(lastCleanKey, QDateTime::currentDateTime());
        m_doing = false;
        if (delegate()) {
            delegate()->stopRotateAnimi(index());
            delegate()->setWindowZoomEnable();
        }
    });
}

void UnistallViewController::onShowLog()
{
    if (m_isAnimil || !m_cleanReportVC)
        return;
    m_state = Log;
    const int width = pageWidth();
    m_cleanView->show();
    m_cleanView->move(width, 0);
    m_doneView->show();
    m_showLogView->hide();
    m_isAnimil = true;
    PageAnimator::slide(m_noCleanView, -width);
    PageAnimator::slide(m_cleanView, 0, [this] {
        m_isAnimil = false;
        m_noCleanView->hide();
    });
}

void UnistallViewController::onDone()
{
    if (m_isAnimil || m_doing)
        return;
    SoundPlayer::player().playClikSelectSound();
    ToolScreenStyle::label(m_unintsallText, localized("UNINSTALLER"), LabelStyle::ShadowsTitleWithCentre, face("Helvetica Neue Light", 20),
        ToolScreenStyle::titleColor());
    m_backHomeButton->setVisible(comeHome());
    m_appParentView->show();
    m_appParentView->raise();
    m_doneView->hide();
    showListControls(true);
    setUnistallButtonEnable(engine().hasCheck());
    m_isAnimil = true;
    const int width = pageWidth();
    m_appParentView->move(width, 0);
    if (m_appVC)
        m_appVC->setScrollViewHidden(true);
    m_showLogView->hide();
    m_state = List;
    PageAnimator::slide(m_appParentView, 0);
    PageAnimator::slide(m_cleanParentView, -width, [this] {
        m_isAnimil = false;
        m_cleanParentView->hide();
        m_cleanParentView->move(0, 0);
        if (m_uninstallProgressVC)
            m_uninstallProgressVC->deleteLater();
        if (m_appVC) {
            m_appVC->setScrollViewHidden(false);
            if (!UserDefaults::standard().boolForKey(noPopupKey))
                m_appVC->showPopup();
        }
    });
}
