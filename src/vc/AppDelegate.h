#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "public/ui/UninstallHomeDelegate.h"
#include "shell/InstanceMessage.h"
#include "shell/QuitPolicy.h"
#include "shell/ToolCatalog.h"
#include "toolscreen/ToolBaseViewController.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "vc/QuitWhileWorking.h"
#include "vc/ServiceRequests.h"
#include "vc/StartRecovery.h"
#include "vc/ToolRowStates.h"
#include "vc/window/SettingsWindowDelegate.h"

class QAction;
class QWidget;
class HelpWindowController;
class JoStatusItemPopup;
class LanguageChooserSheet;
class MainMenu;
class MainWindow;
class SettingsWindowController;
class UninstallHomeViewController;

// The hub of the application: runs the start-up once, keeps home-folder access,
// owns the main window, creates tool screens on first use and switches them,
// receives the screens' progress call-backs, keeps the status-bar item and
// decides what a quit request does. Main thread only.
class AppDelegate : public QObject, public ToolScreenDelegate, public UninstallHomeDelegate, public SettingsWindowDelegate
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The application's one delegate, nullptr before it exists.
    static AppDelegate *shared();

    // Life cycle.
    // What the start-at-login marker asked of this process, taken by main
    // before it could end early; unset, start-up takes the marker itself.
    void setStartedAtLogin(bool atLogin) { m_startedAtLogin = atLogin; }
    void applicationDidFinishLaunching();
    void startApp();
    // A quit request from the application menu, the system or the window; the
    // quit policy turns it into termination or hiding. A termination while a
    // tool works is asked about and waits for the work (QuitWhileWorking).
    // True when it terminated.
    bool requestQuit();
    // Quit in the status-bar popup.
    void quitMenu();
    void openMainWindow();
    // From the status-bar popup: the popover goes and the settings window opens.
    void openSettingWindow();
    // The main window became the active one: the status-bar popover goes.
    void windowDidBecomeKey();
    void disappearPopup();
    // Reopen (another launch, the status item): always handled.
    bool applicationShouldHandleReopen();
    // Terminating goes through here; tests replace it.
    void setTerminator(std::function<void()> terminator);
    // Tests make the tool screens themselves; by default ToolScreens does.
    using ScreenFactory = std::function<ToolBaseViewController *(int screenNumber)>;
    void setScreenFactory(ScreenFactory factory);

    // Home-folder grant panel call-backs.
    void selectFileFinish() override { }
    void selectFileSuccess() override;
    void selectFileFailed() override { }

    void addScanUI() { toDetailView(); }
    void addMenuBar() override;
    void removeMenuBar() override;
    // Registers or removes the uninstall monitor's login item.
    void runUinstall(bool on) override;
    void setTrashWatcher(bool on) override;

    // Menu actions.
    void onSystemup();
    void onBrowserup();
    void onDuplicateup();
    void onLargeup();
    void onStartup();
    void onUninstaller();
    void onPhotoSweep();
    void onEraser();
    void onitunesJunk();
    void onExtension();
    void onSecurity();
    void onVirusScan();
    void onAlias();
    void onMemory();
    void onShowMainWindow() { bringMainWindowForward(); }
    // A fresh settings window in place of the open one.
    void onSetting();
    // The startup manager's restore button: the settings window on its restore page.
    void storeSetting() override;
    void onHelp();
    void onChangeLanguage();
    void onCloseLanguage();

    // Finder services: paths handed over by a later start of Moravel.
    void addFileFromFinder(const QStringList &paths);
    void AddDirForOld(const QStringList &paths);
    void AddDirForDuplicate(const QStringList &paths);
    void UninstallAppWithService(const QStringList &paths);
    // A message of a later start: a service, or just "come forward".
    void handleInstanceMessage(const InstanceMessage &message);

    MainMenu *menu() const { return m_menu; }
    SettingsWindowController *settingsWindow() const;
    HelpWindowController *helpWindow() const { return m_helpWindow; }
    LanguageChooserSheet *languageSheet() const { return m_languageSheet; }

    // Tool screens and switching.
    ToolBaseViewController *getVC(int id);
    // The alias finder's screen, made on first use; no list row leads there.
    ToolBaseViewController *aliasVC() { return screen(ToolCatalog::AliasScreen); }
    // The memory optimiser screen, made on first use.
    ToolBaseViewController *memoryVC() { return screen(ToolCatalog::MemoryScreen); }
    // The virus scan screen, made on first use; the Tools menu leads there.
    ToolBaseViewController *securityVC() { return screen(ToolCatalog::SecurityScreen); }
    void switchVC(ToolBaseViewController *screen);
    // A list row was chosen (the list's selection change).
    void tableViewSelectionDidChange(int row);
    void toDetailView();
    void toDetailView(int id);
    void handleLeftTable();
    void backScanView();
    QString textName(int id) const;
    QString imageName(int id, bool selected) const;
    QString userBehavior(int id) const;

    // Calls of the one-click page.
    void setCanEnterModule(bool canEnter);
    void setHasScan(bool hasScan) { m_hasScan = hasScan; }
    QWidget *scanVC();

    // Tool-screen call-backs.
    bool isDoingMemory() const override;
    bool isDoingWork() const override;
    void startRotateAnimi(qint64 index) override;
    void stopRotateAnimi(qint64 index, qint64 fileSize) override;
    void stopRotateAnimi(qint64 index) override;
    void resetCell(qint64 index) override;
    void addScanningModule() override;
    void reduceScanningModule() override;
    void addCleanTotle(qint64 bytes) override;
    void setWindowZoomEnable() override;
    void setWindowZoomDisable() override { }
    void backHome() override { }
    void updateanimiAlpha() override;
    float animiAlpha() const override { return m_animiAlpha; }
    void addForRotateDegree() override;
    qint64 degree() const override { return m_degree; }
    float alpha() const override { return m_alpha; }
    void setAlpha(float alpha) override { m_alpha = alpha; }
    void setMenuItem(bool enabled) override;
    void setUrlStr(const QString &url) override { m_urlStr = url; }
    void workChanged(qint64 index, bool doing, bool cleaning) override;
    // The one-click page's clean began or its engines returned.
    void oneClickCleanChanged(bool doing);
    // The Trash watcher's clean began or its removal returned.
    void trashWatcherCleanChanged(bool doing);

    // State, for the window, the menus and tests.
    MainWindow *window() const { return m_window; }
    QWidget *dialogParent() const override;
    // The English titles of the screens at work.
    QStringList busyTools() const;
    // A quit waits for the work to end.
    bool quitPending() const { return m_quitWhileWorking.quitPending(); }
    qint64 selected() const { return m_selected; }
    ToolBaseViewController *currentVC() const { return m_currentVC; }
    // Per-tool state by screen number: 0 idle, 1 busy, 2 finished; and the size found.
    qint64 state(int screenNumber) const { return m_rowStates.state(screenNumber); }
    qint64 fileSize(int screenNumber) const { return m_rowStates.fileSize(screenNumber); }
    qint64 scanModuleCount() const { return m_scanModuleCount; }
    qint64 cleanTotle() const { return m_cleanTotle; }
    QString urlStr() const { return m_urlStr; }
    bool hasMenu() const { return m_hasMenu; }
    bool noMainWindow() const { return m_noMainWindow; }
    JoStatusItemPopup *statusItemPopup() const { return m_statusItemPopup; }
    UninstallHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    // Start-up asked for the Trash watcher.
    bool trashWatcherStarted() const { return m_trashWatcherStarted; }
    // Menu items whose state follows home-folder access; the menus place them.
    QAction *viewMenuItem() const { return m_viewMenuItem; }
    QAction *settingMenuItem() const { return m_settingMenuItem; }
    // The start's recovery; what must not run before its end waits in its whenDone.
    StartRecovery *startRecovery() const { return m_startRecovery; }
    // False while a sheet of a screen is shown (setMenuItem).
    bool toolsMenuEnabled() const { return m_toolsMenuEnabled; }

signals:
    // A list row needs redrawing (its state or size changed).
    void rowChanged(int row);

private:
    friend class ServiceRequests;

    // A screen that no list row stands for: the list shows none selected.
    void showScreenWithoutRow(ToolBaseViewController *screen);
    void buildMenus();
    void bringMainWindowForward();
    // A list row's tool from the menus; a tool without a row by its id.
    void selectTool(int row);
    void showToolWithoutRow(int id);
    ToolBaseViewController *screen(int screenNumber);
    void installScreen(ToolBaseViewController *screen);
    void uninstallScreen(ToolBaseViewController *screen);
    void showGrantPanel();
    void setAccessMenuItems(bool granted);
    void terminate();
    void hideToStatusBar(bool removeStatusItem);
    void redrawScreenRow(qint64 screenNumber);
    void setCaption(ToolBaseViewController *screen);
    void mainWindowClosed();
    bool trayShown() const;
    QuitPolicy::Decision quitDecision() const;
    ToolBaseViewController *createScreen(int screenNumber);
    void systemSanFinish();
    void updateDataFormOneScan();

    MainWindow *m_window = nullptr;
    bool m_first = false;
    bool m_noMainWindow = false;
    std::optional<bool> m_startedAtLogin;
    bool m_hasMenu = false;
    bool m_exitWithMenu = false;
    bool m_noAddView = false;
    bool m_noCanEnter = false;
    bool m_hasScan = false;
    bool m_trashWatcherStarted = false;
    int m_trashWatcherCleans = 0;
    bool m_hiding = false;
    bool m_toolsMenuEnabled = true;
    qint64 m_selected = 0;
    qint64 m_scanModuleCount = 0;
    qint64 m_cleanTotle = 0;
    ToolRowStates m_rowStates;
    float m_animiAlpha = 0;
    bool m_add = false;
    qint64 m_degree = 0;
    float m_alpha = 0;
    QString m_urlStr;
    QPointer<ToolBaseViewController> m_currentVC;
    QHash<int, ToolBaseViewController *> m_screens;
    QWidget *m_scanVC = nullptr;
    JoStatusItemPopup *m_statusItemPopup = nullptr;
    UninstallHomeViewController *m_homeFolderVC = nullptr;
    QAction *m_viewMenuItem = nullptr;
    QAction *m_settingMenuItem = nullptr;
    MainMenu *m_menu = nullptr;
    QPointer<SettingsWindowController> m_settingsWindow;
    HelpWindowController *m_helpWindow = nullptr;
    LanguageChooserSheet *m_languageSheet = nullptr;
    std::function<void()> m_terminator;
    QuitWhileWorking m_quitWhileWorking;
    StartRecovery *m_startRecovery = nullptr;
    ServiceRequests m_services{*this};
    ScreenFactory m_screenFactory;
};
