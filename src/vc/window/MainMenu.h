#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

// The application's menu bar: the application menu, Edit, View, Tools,
// Window and Help, with the share menu beside them. It builds the items and
// gives them their titles in the interface language; the application
// delegate connects each item to its action. The Tools menu is the window's
// "toolsMenu", whose items sheets disable while they are up (ToolsMenu).
class MainMenu : public QObject
{
    Q_OBJECT

public:
    // settingMenuItem and viewMenuItem are the delegate's own items, whose
    // state follows home-folder access; the menu places them.
    MainMenu(QWidget *window, QAction *settingMenuItem, QAction *viewMenuItem, QObject *parent = nullptr);

    QMenuBar *menuBar() const { return m_menuBar; }

    // Every menu and item gets its title from the interface language.
    void localize();
    // The twelve items the sheets switch off and on (ToolsMenu), by outlet.
    QList<QAction *> toolsItems() const;
    // "Enter Full Screen" or "Exit Full Screen", as the window now is.
    void updateFullScreenTitle(bool fullScreen);

    // Application menu.
    QAction *aboutItem = nullptr;
    QAction *preferencesItem = nullptr; // the delegate's settingMenuItem
    QAction *languageItem = nullptr;
    QAction *likeMenuItem = nullptr;
    QAction *hideItem = nullptr;
    QAction *hideOtherItem = nullptr;
    QAction *showAllItem = nullptr;
    QAction *quitItem = nullptr;
    // Edit menu.
    QMenu *editMenu = nullptr;
    QAction *cutItem = nullptr;
    QAction *copyItem = nullptr;
    QAction *pasteItem = nullptr;
    QAction *selectAllItem = nullptr;
    // View menu.
    QMenu *viewMenu = nullptr;
    QAction *fullItem = nullptr;
    // Tools menu, reached through the delegate's viewMenuItem.
    QMenu *toolsMenu = nullptr;
    QAction *systemCleanup = nullptr;
    QAction *browserItem = nullptr;
    QAction *item3 = nullptr; // Uninstaller
    QAction *item4 = nullptr; // Duplicates
    QAction *item5 = nullptr; // Large & Old
    QAction *item6 = nullptr; // Eraser
    QAction *aliasItem = nullptr; // Alias Finder
    QAction *item7 = nullptr; // iTunes Junk
    QAction *item8 = nullptr; // Photo Cleaner
    QAction *item9 = nullptr; // Extensions
    QAction *memoryItem = nullptr; // Memory Optimization
    QAction *item10 = nullptr; // Preferences…
    QAction *item11 = nullptr; // Startup
    QAction *adwareMenItem = nullptr;
    QAction *virusScanItem = nullptr; // System Security
    // Window menu.
    QMenu *windowMenu = nullptr;
    QAction *showMainItem = nullptr;
    QAction *miniItem = nullptr;
    QAction *zoomItem = nullptr;
    QAction *frontItem = nullptr;
    // Help menu.
    QMenu *helpMenu = nullptr;
    QAction *productHelpItem = nullptr;
    QAction *feedbackItem = nullptr;
    // Share menu and its button at the menu bar's right end; Mail is always
    // there, the other services only where the desktop has them.
    QMenu *shareMenu = nullptr;
    QAction *twitterItem = nullptr;
    QAction *facebookItem = nullptr;
    QAction *mailItem = nullptr;
    QToolButton *shareButton = nullptr;

protected:
    // Follows the window into and out of full screen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_applicationMenu = nullptr;
    QAction *m_viewMenuItem = nullptr;
    bool m_fullScreen = false;
};
