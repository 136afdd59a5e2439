#pragma once

class QObject;
class QWidget;
class AppDelegate;
class ToolBaseViewController;

// One factory per tool screen, so tests and the shell make screens the same way.
class ToolScreens
{
public:
    // The screen of that number (ToolCatalog::*Screen), or null for none.
    static ToolBaseViewController *create(int screenNumber, QObject *parent);
    static ToolBaseViewController *createSystemClear(QObject *parent); // id 0, screen 0
    static ToolBaseViewController *createBrowser(QObject *parent); // id 1, screen 2
    static ToolBaseViewController *createDuplicate(QObject *parent); // id 2, screen 4
    static ToolBaseViewController *createOld(QObject *parent); // id 3, screen 3
    static ToolBaseViewController *createStartup(QObject *parent); // id 4, screen 6
    static ToolBaseViewController *createUninstall(QObject *parent); // id 5, screen 8
    static ToolBaseViewController *createPhotoSweep(QObject *parent); // ids 6 and 11, screen 7
    static ToolBaseViewController *createAdware(QObject *parent); // id 100, screen 1
    static ToolBaseViewController *createITunes(QObject *parent); // id 500, screen 5
    static ToolBaseViewController *createShredder(QObject *parent); // id 900, screen 9
    static ToolBaseViewController *createAlias(QObject *parent); // id 700, screen 11
    static ToolBaseViewController *createExtension(QObject *parent); // id 1000, screen 10
    static ToolBaseViewController *createMemory(QObject *parent); // no id, screen 12
    static ToolBaseViewController *createSecurity(QObject *parent); // no id, screen 13

    // The one-click scan page and the status-bar popup's content.
    static QWidget *createOneScanPage(AppDelegate *delegate);
    static QWidget *createStatusPopupContent(AppDelegate *delegate);
    // Starts the Trash watcher (the uninstaller's) with its notice window; true once it runs.
    static bool installTrashWatcher();
    // Stops its ticks; a notice on screen stays until it is closed.
    static void uninstallTrashWatcher();
};
