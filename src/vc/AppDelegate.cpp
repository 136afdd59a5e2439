/*
 * Builds the main window and menus, shows one tool screen at a time, and decides whether a request
 * to end hides the windows, waits for work or ends the process. The constructor makes the window
 * and its connections; applicationDidFinishLaunching then reads the settings, checks home-folder
 * access and starts the recovery of earlier work. Row clicks and menu actions lead to a cached
 * screen, which switchVC puts in place of the previous one. Screens report back through delegate
 * calls that update the row states, the running total and the record of running work, and the end
 * of work can release a waiting quit.
 */
#include "vc/AppDelegate.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QUrl>

#include "memory/ui/ContentViewController.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/AppPaths.h"
#include "platform/Bookmark.h"
#include "platform/ConsoleLog.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/SystemTrayHost.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/QtTranslations.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/FontMapping.h"
#include "public/ui/StyleTable.h"
#include "public/ui/ToolsMenu.h"
#include "public/ui/UninstallHomeViewController.h"
#include "shell/CleanTotal.h"
#include "shell/FinderServices.h"
#include "shell/OlderVersionMigration.h"
#include "shell/QuitPolicy.h"
#include "shell/ShellDefaults.h"
#include "shell/StartupMarker.h"
#include "shell/ToolCatalog.h"
#include "shell/UserBehavior.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/LanguageSettingVC.h"
#include "vc/StartRecovery.h"
#include "vc/ToolScreens.h"
#include "vc/window/FinishingWorkPanel.h"
#include "vc/window/HelpWindowController.h"
#include "vc/window/LanguageChooserSheet.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"
#include "vc/window/MenuActions.h"
#include "vc/window/MoveWindowImageView.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/ToolListView.h"

namespace {

// Set by the constructor and cleared by the destructor if it still points to that object. The
// handlers given to ToolsMenu and UninstallHomeViewController reach the delegate through it and do
// nothing once it is null.
AppDelegate *g_shared = nullptr;

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

// The window and both actions must exist before buildMenus, which hands them to the menu. Screens
// are not made here; they come on first use.
AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
    , m_terminator([] { QCoreApplication::quit(); })
    , m_quitWhileWorking([this] { return busyTools(); })
    , m_startRecovery(new StartRecovery(this))
{
    g_shared = this;
    m_window = new MainWindow;
    m_viewMenuItem = new QAction(localized("View"), this);
    m_settingMenuItem = new QAction(localized("Preferences…"), this);

    buildMenus();

    connect(m_window->tableView(), &ToolListView::rowChosen, this, &AppDelegate::tableViewSelectionDidChange);
    connect(m_window, &MainWindow::backScanClicked, this, &AppDelegate::backScanView);
    // The guard answers whether the close may go ahead, and its order matters: mayQuitNow can put
    // a question to the person, so it is reached only if there is no tray icon and the policy
    // would not just hide. quitPending comes last, so that a person who has just chosen to wait
    // for the work still gets the window closed.
    connect(m_window, &MainWindow::closed, this, &AppDelegate::mainWindowClosed);
    // A close that would end Moravel while a tool works asks first.
    m_window->setCloseGuard([this] {
        return trayShown() || quitDecision().action == QuitPolicy::Action::Hide || m_quitWhileWorking.mayQuitNow(m_window)
            || m_quitWhileWorking.quitPending();
    });
    connect(m_window, &MainWindow::becameKey, this, &AppDelegate::windowDidBecomeKey);
    for (int row = 0; row < ToolCatalog::rowCount; ++row)
        m_window->tableView()->setRow(row, textName(row), imageName(row, false), imageName(row, true));
    // This lambda and the next capture nothing and look up g_shared at the time of the call, so
    // neither holds a pointer to this object.
    ToolsMenu::setMenuItemHandler([](bool enabled) {
        if (g_shared)
            g_shared->m_toolsMenuEnabled = enabled;
    });
    UninstallHomeViewController::setUrlStrHandler([](const QString &url) {
        if (g_shared)
            g_shared->setUrlStr(url);
    });
}

// The observer and both static handlers are taken back first, so no outside call arrives while the
// members are being torn down.
AppDelegate::~AppDelegate()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    UninstallHomeViewController::setUrlStrHandler({});
    ToolsMenu::setMenuItemHandler({});
    // Screens go before the window that may still hold their views.
    qDeleteAll(m_screens);
    m_screens.clear();
    // Deleted before the window, which may be showing the panel as its overlay; Qt takes a deleted
    // child out of its parent, so the window does not delete it a second time.
    delete m_homeFolderVC;
    // The settings and help windows call back into this object.
    delete m_settingsWindow.data();
    delete m_helpWindow;
    delete m_window;
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate *AppDelegate::shared()
{
    return g_shared;
}

void AppDelegate::setTerminator(std::function<void()> terminator)
{
    m_terminator = std::move(terminator);
}

void AppDelegate::setScreenFactory(ScreenFactory factory)
{
    m_screenFactory = std::move(factory);
}

// Life cycle

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_first)
        return;
    m_first = true;
    // Without this Qt would end the process when its last window closes, although hiding to the
    // status bar needs it to live on. Ending goes through requestQuit instead.
    QApplication::setQuitOnLastWindowClosed(false);
    startApp();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("One_scan_finish"), [this](const Notification &) { systemSanFinish(); });
    center.addObserver(this, QStringLiteral("CleanDataFromOneScan"), [this](const Notification &) { updateDataFormOneScan(); });
}

// The order counts here. Translations come before the texts that use them, the migration before
// the later reads of the defaults, and the access check before the branch that shows either the
// scan page or the grant panel.
void AppDelegate::startApp()
{
    UserDefaults &defaults = UserDefaults::standard();
    SettingModel &settings = SettingModel::shareSettingModel();

    UserBehavior::VtqUserPostUserBehaviorDataToServer();
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2(QStringLiteral("Start_App"));

    defaults.setInteger(ShellDefaults::toolTipDelayKey, 50);

    if (!ConsoleLog::redirectTo(AppPaths::documentsPath() + QStringLiteral("/console.log")))
        ConsoleLog::log(QStringLiteral("cannot append the console log to Documents/console.log"));

    QtTranslations::use(LanguageSetting::languageBundle()->code());
    m_window->tableView()->setHeadings(localized("CLEANUP"), localized("TOOLS"));

    // Runs before the bookmark, the clean total and the sound setting are read, so those reads see
    // the defaults as the migration leaves them.
    OlderVersionMigration::run(
        defaults, [](bool on) { CommonFunction::startAutoRelease(on); }, [this](bool on) { runUinstall(on); });

    settings.setShowGuide(true);

    m_window->backScanButton()->hide();
    m_window->cleanupText()->hide();

    // Home-folder access: the kept bookmark must still lead to a folder.
    const QByteArray bookmark = defaults.dataForKey(ShellDefaults::bookmarkKey);
    // An empty result covers both a bookmark that was never stored and one that no longer
    // resolves; either way the start goes on to ask for the folder again.
    const QString folder = bookmark.isEmpty() ? QString() : Bookmark::resolve(bookmark);
    if (!folder.isEmpty()) {
        m_urlStr = QUrl::fromLocalFile(folder).toString();
        settings.setSelectFile(true);
    } else {
        m_window->setShowHome(true);
    }

    m_rowStates = ToolRowStates();

    m_cleanTotle = CleanTotal::load(defaults);

    settings.setPlaySound(ShellDefaults::playSound(defaults));

    // The menus in the interface language, and the Finder services of the desktop.
    m_menu->localize();
    FinderServices::install(QCoreApplication::applicationFilePath());

    m_window->buildWindowButtons();
    m_window->setTitle(localized("Moravel"));
    m_window->setBackTitle(localized("‹ One-Click Scan"));

    // The first row is marked directly, not through tableViewSelectionDidChange, so the start
    // plays no sound, counts no use and builds no tool screen for it.
    m_selected = 0;
    m_window->tableView()->setSelectedRow(0);

    if (settings.selectFile()) {
        setAccessMenuItems(true);
        addScanUI();
        m_window->leftView()->show();
        m_window->rightView()->show();
    } else {
        setAccessMenuItems(false);
        showGrantPanel();
        m_window->leftView()->hide();
        m_window->rightView()->hide();
    }

    // A value set in m_startedAtLogin wins, and the marker is then not taken at all. A login start
    // leaves the window hidden and sets m_noMainWindow, which the quit policy takes into account.
    if (m_startedAtLogin ? *m_startedAtLogin : StartupMarker::take()) {
        m_noMainWindow = true;
    } else {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }

    // Earlier work is finished off this thread; the menus' and the popup's way in waits too.
    m_startRecovery->begin(m_window, settings.selectFile());
    // Repeated after the recovery has begun, since View depends on running() as well as on access.
    // The callback then works it out once more when the recovery is done, with the access that
    // holds at that moment.
    setAccessMenuItems(settings.selectFile());
    m_startRecovery->whenDone([this] { setAccessMenuItems(SettingModel::shareSettingModel().selectFile()); });
    addMenuBar();

    if (ShellDefaults::trashWatcherOn(defaults)) {
        m_trashWatcherStarted = true;
        setTrashWatcher(true);
    }
}

// Gathers the current settings and flags for the policy and changes nothing. m_exitWithMenu is one
// of them, so a quit from the popup must set it before asking.
QuitPolicy::Decision AppDelegate::quitDecision() const
{
    const UserDefaults &defaults = UserDefaults::standard();
    return QuitPolicy::decide({ShellDefaults::trashWatcherOn(defaults), ShellDefaults::menuBarHelperOn(defaults), m_exitWithMenu,
        m_noMainWindow, SystemTrayHost::available()});
}

// Returns true once terminate has been called, which may itself still wait for the start's
// recovery. False means the windows were hidden, the quit waits for work, or the person chose to
// keep working.
bool AppDelegate::requestQuit()
{
    const QuitPolicy::Decision decision = quitDecision();
    // The flag is read for the decision and here, then cleared at once, so a later quit from
    // elsewhere is not taken for the popup's.
    const bool fromPopup = m_exitWithMenu;
    m_exitWithMenu = false;
    if (decision.action == QuitPolicy::Action::Hide) {
        // The popup's Quit takes its item away even where the process stays.
        hideToStatusBar(decision.removeStatusItem || fromPopup);
        return false;
    }
    if (!m_quitWhileWorking.mayQuitNow(m_window)) {
        // Asked to wait for the work: the windows go meanwhile, the item
        // stays to bring them back. Keep Working keeps both.
        if (m_quitWhileWorking.quitPending())
            hideToStatusBar(false);
        return false;
    }
    // Reached when the quit goes ahead, so a popup quit that was turned down above leaves the item
    // in place.
    if (fromPopup)
        removeMenuBar();
    terminate();
    return true;
}

// Ends the process through m_terminator, which is QCoreApplication::quit unless setTerminator
// replaced it. It can run twice for one quit: deferQuit keeps the callback while the recovery
// runs, and that callback comes back here.
void AppDelegate::terminate()
{
    // The start's recovery runs to its end first; the windows go meanwhile.
    if (m_startRecovery->deferQuit([this] { terminate(); })) {
        hideToStatusBar(true);
        return;
    }
    if (m_terminator)
        m_terminator();
}

// Removing the item comes first: removeMenuBar sets m_statusItemPopup to null, so the keepShown
// call at the end applies just where the item stays.
void AppDelegate::hideToStatusBar(bool removeStatusItem)
{
    if (removeStatusItem)
        removeMenuBar();
    // The main window and the settings window go; the process stays for the
    // Trash watcher and, where wanted, the status-bar item.
    m_hiding = true;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The status item's own windows are left out, or the loop would hide the item that is
        // meant to remain.
        if (widget->isWindow() && widget->isVisible() && !JoStatusItemPopup::isItemWindow(widget))
            widget->hide();
    }
    m_hiding = false;
    // Recorded for the quit policy; openMainWindow sets it back to false.
    m_noMainWindow = true;
    if (m_statusItemPopup)
        m_statusItemPopup->keepShown();
}

void AppDelegate::mainWindowClosed()
{
    if (m_hiding)
        return;
    // Without an icon in the tray nothing could bring the window back: a
    // closed window then asks to quit, and the quit policy decides.
    if (!trayShown())
        requestQuit();
}

// All four conditions are needed: the item exists, has an icon, sits in the status bar, and a tray
// host is running now. The close guard and mainWindowClosed both rely on this answer to know
// whether a closed window can be brought back.
bool AppDelegate::trayShown() const
{
    // An icon made while a tray host ran is gone with it.
    return m_statusItemPopup && m_statusItemPopup->trayIcon() && m_statusItemPopup->isInStatusBar() && SystemTrayHost::available();
}

// The popup is closed when the main window comes to the front, so the two are not open together.
void AppDelegate::windowDidBecomeKey()
{
    ConsoleLog::log(QStringLiteral("windowDidBecomeKey"));
    disappearPopup();
}

void AppDelegate::disappearPopup()
{
    if (m_statusItemPopup)
        m_statusItemPopup->hidePopover();
}

void AppDelegate::quitMenu()
{
    // The item goes only once the quit goes ahead: Keep Working keeps it.
    m_exitWithMenu = true;
    requestQuit();
}

// The status item may have been removed when the windows were hidden, so it is made again if the
// setting wants it; addMenuBar does nothing if it is still there. Bringing the window forward also
// drops a quit that waits for work.
void AppDelegate::openMainWindow()
{
    if (ShellDefaults::menuBarHelperOn(UserDefaults::standard()))
        addMenuBar();
    if (m_statusItemPopup)
        m_statusItemPopup->keepShown();
    m_noMainWindow = false;
    disappearPopup();
    bringMainWindowForward();
}

void AppDelegate::openSettingWindow()
{
    disappearPopup();
    onSetting();
}

bool AppDelegate::applicationShouldHandleReopen()
{
    openMainWindow();
    return true;
}

// Home-folder access and the status-bar item

void AppDelegate::showGrantPanel()
{
    if (!m_homeFolderVC) {
        m_homeFolderVC = new UninstallHomeViewController;
        m_homeFolderVC->setDelegate(this);
    }
    m_window->setOverlay(m_homeFolderVC);
}

// Preferences needs access alone. View leads to the tools, so it also stays off while m_noCanEnter
// is set and while the start's recovery runs. Call this again whenever one of those inputs
// changes, as nothing here watches them.
void AppDelegate::setAccessMenuItems(bool granted)
{
    m_viewMenuItem->setEnabled(granted && !m_noCanEnter && !m_startRecovery->running());
    m_settingMenuItem->setEnabled(granted);
}

// Turns the access page into the working window once the folder is granted, doing what startApp
// does when the bookmark still resolves.
void AppDelegate::selectFileSuccess()
{
    m_window->leftView()->show();
    m_window->rightView()->show();
    // Must come before addMenuBar, which returns without making the item as long as selectFile()
    // is false.
    SettingModel::shareSettingModel().setSelectFile(true);
    m_window->setShowHome(false);
    setAccessMenuItems(true);
    addMenuBar();
    // Puts the recovery's panel where the grant panel was, so the latter is no longer the overlay
    // when it is released below.
    m_window->setOverlay(m_startRecovery->panel());
    if (m_homeFolderVC) {
        // The panel is still on the stack that called us.
        m_homeFolderVC->setDelegate(nullptr);
        m_homeFolderVC->deleteLater();
        m_homeFolderVC = nullptr;
    }
    addScanUI();
}

// Makes at most one status item: m_hasMenu blocks a second until removeMenuBar clears it. Without
// home-folder access it makes none, so callers need not check either condition.
void AppDelegate::addMenuBar()
{
    if (!SettingModel::shareSettingModel().selectFile() || m_hasMenu)
        return;
    m_hasMenu = true;
    QWidget *content = ToolScreens::createStatusPopupContent(this);
    // Its buttons clean: not before the start's recovery ends.
    content->setEnabled(!m_startRecovery->running());
    // The item and its content can be removed before the recovery ends, so the callback holds a
    // QPointer and skips content that is gone.
    m_startRecovery->whenDone([content = QPointer<QWidget>(content)] {
        if (content)
            content->setEnabled(true);
    });
    m_statusItemPopup = new JoStatusItemPopup(content, QStringLiteral("s-icon"), QStringLiteral("s-icon-click"), this);
    // Other content has no readings, and its item is then left without a readout.
    if (auto *readings = qobject_cast<ContentViewController *>(content)) {
        JoStatusItemPopup *item = m_statusItemPopup;
        auto feed = [readings, item] {
            item->setReadout(readings->downloadText(), readings->uploadText(), readings->memoryText(), readings->usedFraction());
        };
        // The item is the connection's context, so the feed stops when the item is destroyed.
        connect(readings, &ContentViewController::readoutChanged, item, feed);
        // Called once by hand, so the item shows figures at once instead of waiting for the first
        // change.
        feed();
    }
}

// The pointer and m_hasMenu are cleared right away although the object lives until the event loop
// deletes it, so addMenuBar can build a new item in the meantime.
void AppDelegate::removeMenuBar()
{
    m_hasMenu = false;
    if (!m_statusItemPopup)
        return;
    m_statusItemPopup->removeMenu();
    // The popup's own Quit may be what brought us here.
    m_statusItemPopup->deleteLater();
    m_statusItemPopup = nullptr;
}

// Switches the login item that belongs to KestruneIdentifier. Where its helper program is not
// installed there is nothing to switch, and that is not logged; a failed switch is.
void AppDelegate::runUinstall(bool on)
{
    const QString identifier = LoginItemSwitch::KestruneIdentifier;
    if (!QFile::exists(LoginItemSwitch::helperExecutable(identifier)))
        return;
    if (!LoginItemSwitch::setEnabled(identifier, on))
        ConsoleLog::log(QStringLiteral("SMLoginItemSetEnabled failed!"));
}

// Tool screens

ToolBaseViewController *AppDelegate::createScreen(int screenNumber)
{
    if (m_screenFactory)
        return m_screenFactory(screenNumber);
    return ToolScreens::create(screenNumber, this);
}

// Makes a screen on first request and returns the same one afterwards. A null result is not
// stored, so the next request tries again.
ToolBaseViewController *AppDelegate::screen(int screenNumber)
{
    if (ToolBaseViewController *existing = m_screens.value(screenNumber))
        return existing;
    ToolBaseViewController *created = createScreen(screenNumber);
    if (!created)
        return nullptr;
    created->setParent(this);
    created->setDelegate(this);
    // The index is the screen number, not the list row; the delegate calls bring it back, and
    // redrawScreenRow turns it into a row.
    created->setIndex(screenNumber);
    m_screens.insert(screenNumber, created);
    return created;
}

// Takes a catalog id, such as a list row, where screen() takes a screen number. The two must not
// be mixed; this is where one becomes the other. An id without a screen gives null.
ToolBaseViewController *AppDelegate::getVC(int id)
{
    const int number = ToolCatalog::screenNumber(id);
    return number < 0 ? nullptr : screen(number);
}

// A screen has four views, one for each area of the window. uninstallScreen has to take out the
// same four, or parts of the old screen would stay behind.
void AppDelegate::installScreen(ToolBaseViewController *s)
{
    MainWindow::install(m_window->contentView(), s->view());
    MainWindow::install(m_window->topView(), s->getTopView());
    MainWindow::install(m_window->bottomView(), s->getBottomView());
    MainWindow::install(m_window->wcContentTopView(), s->getWCTopView());
}

void AppDelegate::uninstallScreen(ToolBaseViewController *s)
{
    MainWindow::uninstall(s->getTopView());
    MainWindow::uninstall(s->getBottomView());
    MainWindow::uninstall(s->getWCTopView());
    MainWindow::uninstall(s->view());
}

void AppDelegate::setCaption(ToolBaseViewController *s)
{
    const QString caption = LanguageSetting::localizedString(ToolCatalog::screenTitleKey(int(s->index())));
    StyleTable::apply(m_window->cleanupText(), caption,
        StyleTable::label(LabelStyle::ShadowsTitleForLeftSelect).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 15)));
}

// Installs the new screen before the old one is taken out, then makes it current. The view stays
// hidden while start() prepares it, so the person does not see a half-prepared page. A null screen
// leaves the current one as it is.
void AppDelegate::switchVC(ToolBaseViewController *s)
{
    if (!s)
        return;
    if (SettingModel::shareSettingModel().showGuide())
        s->exitGuideNoAnimi();
    installScreen(s);
    s->view()->hide();
    s->start();
    s->view()->show();
    setCaption(s);
    ToolBaseViewController *previous = m_currentVC;
    // Showing the screen already shown must not take its views away again.
    if (previous && previous != s) {
        // The old views leave the window before exit() runs, so what exit() does to them is not
        // seen.
        uninstallScreen(previous);
        previous->exit();
    }
    m_currentVC = s;
}

// Ignores rows out of range and the row already selected. Choosing the same row again therefore
// neither restarts its tool nor plays the sound; toDetailView(int) calls start() itself for that
// case.
void AppDelegate::tableViewSelectionDidChange(int row)
{
    if (row < 0 || row >= ToolCatalog::rowCount || row == m_selected)
        return;
    SoundPlayer::player().playLeftSelectSound();
    m_selected = row;
    m_window->tableView()->setSelectedRow(row);
    if (ToolBaseViewController *s = getVC(row)) {
        s->setComeHome(false);
        switchVC(s);
    }
    UserBehavior::VtqUserAddBehaviorCountByKey2(userBehavior(row));
}

// On the first call the System Junk screen is installed directly, so the page has content and
// switchVC later finds a previous screen to take out. Later calls skip that part. The selected
// row's screen is then started on each call.
void AppDelegate::toDetailView()
{
    if (!m_noAddView) {
        ToolBaseViewController *system = screen(ToolCatalog::SystemJunkScreen);
        installScreen(system);
        system->start();
        setCaption(system);
        m_currentVC = system;
        m_noAddView = true;
    }
    m_window->showDetailPage();
    m_window->backScanButton()->show();
    m_window->cleanupText()->show();
    m_window->wcContentTopView()->show();
    if (ToolBaseViewController *s = getVC(int(m_selected)))
        s->start();
    handleLeftTable();
}

// Takes a catalog id and has three outcomes: a tool without a row goes to showToolWithoutRow, the
// selected tool is just started again, and another one goes through the selection change.
void AppDelegate::toDetailView(int id)
{
    // The second test keeps out ids with no screen at all: for those rowForScreen may also be
    // negative, but there is nothing to show.
    if (ToolCatalog::rowForScreen(ToolCatalog::screenNumber(id)) < 0 && ToolCatalog::screenNumber(id) >= 0) {
        // The adware tool has no list row; its screen comes up all the same.
        showToolWithoutRow(id);
        return;
    }
    if (id == m_selected) {
        if (ToolBaseViewController *s = getVC(id))
            s->start();
    } else {
        tableViewSelectionDidChange(id);
    }
    m_window->showDetailPage();
    m_window->backScanButton()->show();
    m_window->cleanupText()->show();
    m_window->wcContentTopView()->show();
    handleLeftTable();
}

// Sets the rows of four scanning tools back to idle where the screen holds no scan data, unless
// m_hasScan is set. It asks screen(), so screens that do not exist yet are made here. A row is
// redrawn only when setState answers true.
void AppDelegate::handleLeftTable()
{
    if (m_hasScan)
        return;
    for (int number : {int(ToolCatalog::SystemJunkScreen), int(ToolCatalog::AdwareScreen), int(ToolCatalog::DuplicatesScreen),
             int(ToolCatalog::LargeAndOldScreen)}) {
        ToolBaseViewController *s = screen(number);
        if (s && !s->hasScanData() && m_rowStates.setState(number, ToolRowStates::Idle))
            redrawScreenRow(number);
    }
}

// Returns to the scan page and hides what belongs to the detail page. The current tool screen is
// neither exited nor taken out, so it is still in place when toDetailView shows the page again.
void AppDelegate::backScanView()
{
    // The tool screens may have changed what the page's rows show.
    if (auto *page = qobject_cast<OneScanVC *>(scanVC()))
        page->updateTable();
    m_window->showScanPage();
    m_window->backScanButton()->hide();
    m_window->cleanupText()->hide();
    m_window->wcContentTopView()->hide();
}

// The page is built on first use and handed to the window then. Code that must not cause this,
// such as busyTools, reads m_scanVC directly.
QWidget *AppDelegate::scanVC()
{
    if (!m_scanVC) {
        m_scanVC = ToolScreens::createOneScanPage(this);
        m_window->setScanPage(m_scanVC);
    }
    return m_scanVC;
}

void AppDelegate::setCanEnterModule(bool canEnter)
{
    m_noCanEnter = canEnter;
    setAccessMenuItems(SettingModel::shareSettingModel().selectFile());
}

QString AppDelegate::textName(int id) const
{
    return LanguageSetting::localizedString(ToolCatalog::nameKey(id));
}

QString AppDelegate::imageName(int id, bool selected) const
{
    return ToolCatalog::imageName(id, selected);
}

QString AppDelegate::userBehavior(int id) const
{
    return ToolCatalog::userBehavior(id);
}

// Runs when the one-click scan finishes. A screen whose view is not loaded yet gets a mark that
// the scan has been done; one already loaded is left alone.
void AppDelegate::systemSanFinish()
{
    for (int number : {int(ToolCatalog::SystemJunkScreen), int(ToolCatalog::PrivacyScreen), int(ToolCatalog::DuplicatesScreen),
             int(ToolCatalog::LargeAndOldScreen), int(ToolCatalog::AdwareScreen)}) {
        ToolBaseViewController *s = screen(number);
        if (s && !s->alreadyLoadView())
            s->setHasAlreadySanned(true);
    }
}

void AppDelegate::updateDataFormOneScan()
{
    for (int row = 0; row < ToolCatalog::rowCount; ++row)
        redrawScreenRow(ToolCatalog::screenNumber(row));
}

// Call-backs of the tool screens

void AppDelegate::redrawScreenRow(qint64 screenNumber)
{
    const int row = ToolCatalog::rowForScreen(int(screenNumber));
    if (row < 0)
        return;
    // A count of items is no size: such a row shows its state alone.
    const qint64 bytes = ToolCatalog::reportsBytes(int(screenNumber)) ? fileSize(int(screenNumber)) : 0;
    m_window->tableView()->setRowState(row, state(int(screenNumber)), bytes > 0 ? CommonFunction::getSizeString(bytes) : QString());
    emit rowChanged(row);
}

// Looks in m_screens and not through screen(), so asking does not create the memory screen; one
// that was not opened counts as idle.
bool AppDelegate::isDoingMemory() const
{
    const ToolBaseViewController *memory = m_screens.value(ToolCatalog::MemoryScreen);
    return memory && memory->isDoing();
}

// Covers the seven screens listed and, like isDoingMemory, creates none. Memory is not in the list
// and has its own query; the scan page and the Trash watcher are counted in busyTools.
bool AppDelegate::isDoingWork() const
{
    for (int number : {int(ToolCatalog::SystemJunkScreen), int(ToolCatalog::DuplicatesScreen), int(ToolCatalog::LargeAndOldScreen),
             int(ToolCatalog::PrivacyScreen), int(ToolCatalog::ShredderScreen), int(ToolCatalog::UninstallerScreen),
             int(ToolCatalog::AliasScreen)}) {
        const ToolBaseViewController *s = m_screens.value(number);
        if (s && s->isDoing())
            return true;
    }
    return false;
}

// Names the tools at work for the quit question; QuitWhileWorking gets this list through the
// callback set in the constructor. The entries are title keys, not translated texts.
QStringList AppDelegate::busyTools() const
{
    QStringList tools;
    for (auto it = m_screens.cbegin(); it != m_screens.cend(); ++it) {
        if (it.value()->isDoing())
            tools << ToolCatalog::screenTitleKey(it.key());
    }
    if (auto *page = qobject_cast<OneScanVC *>(m_scanVC); page && page->removing())
        tools << ToolCatalog::screenTitleKey(ToolCatalog::OneClickScreen);
    // The watcher has no entry in m_screens of its own making here, so its count decides. The
    // contains test avoids naming a title twice that a busy screen has already added.
    if (const QString watcher = ToolCatalog::screenTitleKey(ToolCatalog::TrashWatcherScreen);
        m_trashWatcherCleans > 0 && !tools.contains(watcher))
        tools << watcher;
    return tools;
}

// When workChanged answers true a waiting quit may go ahead, and it does so here. Otherwise the
// end of a clean leads to tellKeptBeside; the end of other work, such as a scan, does not.
void AppDelegate::workChanged(qint64 index, bool doing, bool cleaning)
{
    if (m_quitWhileWorking.workChanged(int(index), doing, cleaning))
        terminate();
    else if (!doing && cleaning)
        QuitWhileWorking::tellKeptBeside(m_window);
}

void AppDelegate::oneClickCleanChanged(bool doing)
{
    workChanged(ToolCatalog::OneClickScreen, doing, true);
}

// Counts the cleans that run at once and reports their end as one. The count does not fall below
// 0, so an end without a start cannot cancel out a later start.
void AppDelegate::trashWatcherCleanChanged(bool doing)
{
    // Notices of two thrown-away applications may clean at once: the work
    // ends with the last of them.
    m_trashWatcherCleans = std::max(0, m_trashWatcherCleans + (doing ? 1 : -1));
    // With two overlapping cleans the count goes 1, 2, 1, 0: both starts are passed on, the end
    // that leaves 1 is not, and the end that reaches 0 is.
    if (doing || m_trashWatcherCleans == 0)
        workChanged(ToolCatalog::TrashWatcherScreen, doing, true);
}

// Changes the state alone and leaves the stored size, whereas the two stopRotateAnimi calls and
// resetCell write both.
void AppDelegate::startRotateAnimi(qint64 index)
{
    if (m_rowStates.setState(index, ToolRowStates::Busy))
        redrawScreenRow(index);
}

void AppDelegate::stopRotateAnimi(qint64 index, qint64 fileSize)
{
    // Kept so the row can show what the scan found.
    if (m_rowStates.set(index, ToolRowStates::Finished, fileSize))
        redrawScreenRow(index);
}

void AppDelegate::stopRotateAnimi(qint64 index)
{
    // Sent at the end of a clean: what the scan found is gone, so is its size.
    if (m_rowStates.set(index, ToolRowStates::Finished, 0))
        redrawScreenRow(index);
}

void AppDelegate::resetCell(qint64 index)
{
    if (m_rowStates.set(index, ToolRowStates::Idle, 0))
        redrawScreenRow(index);
}

// Hides the way back to the scan page while modules scan. From 0, two starts and two ends take the
// count through 1, 2, 1 and 0, and the button returns at that last 0, so starts and ends must be
// paired.
void AppDelegate::addScanningModule()
{
    if (m_scanModuleCount >= 0)
        m_window->backScanButton()->hide();
    ++m_scanModuleCount;
}

void AppDelegate::reduceScanningModule()
{
    --m_scanModuleCount;
    if (m_scanModuleCount == 0)
        m_window->backScanButton()->show();
}

// The stored total and the one in memory move together: add() gets the old total and its answer
// replaces it.
void AppDelegate::addCleanTotle(qint64 bytes)
{
    m_cleanTotle = CleanTotal::add(UserDefaults::standard(), m_cleanTotle, bytes);
}

void AppDelegate::setWindowZoomEnable()
{
    m_window->setResizable(true);
}

// Moves the alpha up and down in steps of 0.05 and turns round near the ends. From 0.5 rising it
// takes ten steps to about 1.0, passes 0.99 and then falls. The limits lie just inside 0 and 1
// because float sums of 0.05 need not land exactly on them.
void AppDelegate::updateanimiAlpha()
{
    m_animiAlpha += m_add ? 0.05f : -0.05f;
    if (m_animiAlpha > 0.99f)
        m_add = false;
    if (m_animiAlpha < 0.01f)
        m_add = true;
}

// Turns by two degrees backwards. The remainder keeps its sign in C++, so from 0 the values run
// -2, -4 and so on to -358, and the next step gives 0 again.
void AppDelegate::addForRotateDegree()
{
    m_degree = (m_degree - 2) % 360;
}

void AppDelegate::setMenuItem(bool enabled)
{
    // The menu tells us back through its handler.
    ToolsMenu::setMenuItem(m_window, enabled);
}

// Menus

void AppDelegate::buildMenus()
{
    m_menu = new MainMenu(m_window, m_settingMenuItem, m_viewMenuItem, this);
    m_window->setMenuBar(m_menu->menuBar());
    // A menu bar inside the window (no global one on this desktop) must not
    // take its height from the tool list.
    if (!m_menu->menuBar()->isNativeMenuBar()) {
        // Both the minimum and the present height grow by the bar's height: a bar of 25 pixels
        // makes each 25 larger, which leaves the content the room it had.
        const int band = m_menu->menuBar()->sizeHint().height();
        m_window->setMinimumHeight(m_window->minimumHeight() + band);
        m_window->resize(m_window->width(), m_window->height() + band);
    }
    new MenuActions(*this, *m_menu, m_settingMenuItem);
}

void AppDelegate::bringMainWindowForward()
{
    // Back in front of the user: a quit waiting for the work is dropped.
    m_quitWhileWorking.cancel();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Brings a tool with a row to the front from a menu. toDetailView has already started the selected
// tool, so a change follows only for a different row. After a tool without a row m_selected is -1,
// and so each row counts as different.
void AppDelegate::selectTool(int row)
{
    bringMainWindowForward();
    toDetailView();
    if (row != m_selected)
        tableViewSelectionDidChange(row);
}

// toDetailView comes before the switch, so the detail page is showing and a first screen is
// installed when switchVC replaces it.
void AppDelegate::showToolWithoutRow(int id)
{
    bringMainWindowForward();
    toDetailView();
    showScreenWithoutRow(getVC(id));
}

void AppDelegate::showScreenWithoutRow(ToolBaseViewController *s)
{
    if (!s)
        return;
    // No row stands for this tool: the list shows none selected, so that any
    // row, the one selected before too, brings its tool back.
    m_selected = -1;
    m_window->tableView()->setSelectedRow(-1);
    switchVC(s);
}

// This and the similar menu actions below pass catalog ids, not screen numbers. Tools that have a
// list row go through selectTool, the others through showToolWithoutRow.
void AppDelegate::onSystemup()
{
    selectTool(ToolCatalog::SystemJunk);
}

void AppDelegate::onBrowserup()
{
    selectTool(ToolCatalog::Privacy);
}

void AppDelegate::onDuplicateup()
{
    selectTool(ToolCatalog::Duplicates);
}

void AppDelegate::onLargeup()
{
    selectTool(ToolCatalog::LargeAndOld);
}

void AppDelegate::onStartup()
{
    selectTool(ToolCatalog::Startup);
}

void AppDelegate::onUninstaller()
{
    selectTool(ToolCatalog::Uninstaller);
}

void AppDelegate::onPhotoSweep()
{
    selectTool(ToolCatalog::SimilarPhotos);
}

void AppDelegate::onSecurity()
{
    showToolWithoutRow(ToolCatalog::Adware);
}

// Takes its screen from securityVC() instead of looking up a catalog id, but otherwise follows the
// steps of showToolWithoutRow. onMemory does the same with memoryVC().
void AppDelegate::onVirusScan()
{
    bringMainWindowForward();
    toDetailView();
    showScreenWithoutRow(securityVC());
}

void AppDelegate::onEraser()
{
    showToolWithoutRow(ToolCatalog::Shredder);
}

void AppDelegate::onitunesJunk()
{
    showToolWithoutRow(ToolCatalog::ITunesJunk);
}

void AppDelegate::onExtension()
{
    showToolWithoutRow(ToolCatalog::Extensions);
}

void AppDelegate::onAlias()
{
    showToolWithoutRow(ToolCatalog::Alias);
}

void AppDelegate::onMemory()
{
    bringMainWindowForward();
    toDetailView();
    showScreenWithoutRow(memoryVC());
}

// Starts with a new settings window each time. The old one is closed and deleted at once, because
// WA_DeleteOnClose alone would leave it alive until the event loop runs; the QPointer is null by
// the time the new one is made.
void AppDelegate::onSetting()
{
    if (m_settingsWindow) {
        m_settingsWindow->close();
        delete m_settingsWindow;
    }
    m_settingsWindow = new SettingsWindowController(this);
    m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

QWidget *AppDelegate::dialogParent() const
{
    return m_window;
}

// Unlike onSetting this keeps a settings window that is already open. setRestore applies to one
// made here, before it is shown; gotoRestore then runs in both cases, once the window is up.
void AppDelegate::storeSetting()
{
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindowController(this);
        m_settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_settingsWindow->setRestore(true);
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
    m_settingsWindow->gotoRestore();
}

// While the start's recovery runs the request is put off with its value and made again afterwards,
// so the watcher is neither installed nor removed during that work.
void AppDelegate::setTrashWatcher(bool on)
{
    if (m_startRecovery->running()) {
        m_startRecovery->whenDone([this, on] { setTrashWatcher(on); });
        return;
    }
    if (!on)
        ToolScreens::uninstallTrashWatcher();
    else if (!ToolScreens::installTrashWatcher())
        ConsoleLog::log(QStringLiteral("the Trash watcher is not available"));
}

// The help window is made once and kept until the destructor, so reload() is needed to bring its
// content up to date at each opening.
void AppDelegate::onHelp()
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindowController;
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    m_helpWindow->reload();
}

// The sheet is made once and reused, while each opening gets a new chooser. A request made while
// the sheet is shown is ignored, so an open chooser is not replaced.
void AppDelegate::onChangeLanguage()
{
    if (m_languageSheet && m_languageSheet->isShown())
        return;
    if (!m_languageSheet) {
        m_languageSheet = new LanguageChooserSheet(m_window->centralWidget());
        // Connected just once, when the sheet is made; doing it at each opening would run the
        // handlers several times. The Tools menu item is off from the sheet's beginning to its
        // end.
        connect(m_languageSheet, &LanguageChooserSheet::began, this, [this] { setMenuItem(false); });
        connect(m_languageSheet, &LanguageChooserSheet::ended, this, [this] { setMenuItem(true); });
        connect(m_languageSheet, &LanguageChooserSheet::closeRequested, this, &AppDelegate::onCloseLanguage);
    }
    auto *chooser = new LanguageSettingVC;
    connect(chooser, &LanguageSettingVC::restartConfirmed, this, &AppDelegate::onCloseLanguage);
    m_languageSheet->setChooser(chooser);
    // The sheet lies inside the main window's central widget, so the window has to be visible
    // before the sheet begins.
    bringMainWindowForward();
    m_languageSheet->begin();
}

// Reached both when the sheet asks to close and when the chooser confirms a restart. Without a
// sheet it does nothing.
void AppDelegate::onCloseLanguage()
{
    if (m_languageSheet)
        m_languageSheet->end();
}

// Finder services

void AppDelegate::addFileFromFinder(const QStringList &paths)
{
    m_services.shred(paths);
}

void AppDelegate::AddDirForOld(const QStringList &paths)
{
    m_services.largeAndOld(paths);
}

void AppDelegate::AddDirForDuplicate(const QStringList &paths)
{
    m_services.duplicates(paths);
}

void AppDelegate::UninstallAppWithService(const QStringList &paths)
{
    m_services.uninstall(paths);
}

void AppDelegate::handleInstanceMessage(const InstanceMessage &message)
{
    m_services.handle(message);
}

// Null when no settings window is open: the window deletes itself on closing and the QPointer then
// clears, so callers must test the answer.
SettingsWindowController *AppDelegate::settingsWindow() const
{
    return m_settingsWindow.data();
}
