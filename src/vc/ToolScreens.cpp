/*
 * Creates the tool screens and the two pages beside them, and connects them to the AppDelegate.
 * create maps a screen number to one creator, and most creators only pass the parent on. The
 * uninstaller, the one-click page and the status popup also get callbacks or connections, so that
 * they can ask things of the shell without holding it themselves. The last two functions switch
 * the shared Trash watcher on and off and supply the notices it shows.
 */
#include "vc/ToolScreens.h"

#include <QPointer>

#include "Adware/ui/AdwareViewController.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/ui/OldViewController.h"
#include "memory/ui/ContentViewController.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/ui/OneScanVC.h"
#include "photos/ui/PhotoSweepVC.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "security/ui/SecurityViewController.h"
#include "shell/ToolCatalog.h"
#include "startup/ui/StartupViewController.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/KypNoticeWindowController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/AppDelegate.h"

// Each call makes a new screen; nothing is cached here, so a caller that wants the same screen
// again must keep the pointer.
ToolBaseViewController *ToolScreens::create(int screenNumber, QObject *parent)
{
    switch (screenNumber) {
    case ToolCatalog::SystemJunkScreen:
        return ToolScreens::createSystemClear(parent);
    case ToolCatalog::AdwareScreen:
        return ToolScreens::createAdware(parent);
    case ToolCatalog::PrivacyScreen:
        return ToolScreens::createBrowser(parent);
    case ToolCatalog::LargeAndOldScreen:
        return ToolScreens::createOld(parent);
    case ToolCatalog::DuplicatesScreen:
        return ToolScreens::createDuplicate(parent);
    case ToolCatalog::ITunesJunkScreen:
        return ToolScreens::createITunes(parent);
    case ToolCatalog::StartupScreen:
        return ToolScreens::createStartup(parent);
    case ToolCatalog::SimilarPhotosScreen:
        return ToolScreens::createPhotoSweep(parent);
    case ToolCatalog::UninstallerScreen:
        return ToolScreens::createUninstall(parent);
    case ToolCatalog::ShredderScreen:
        return ToolScreens::createShredder(parent);
    case ToolCatalog::ExtensionsScreen:
        return ToolScreens::createExtension(parent);
    case ToolCatalog::AliasScreen:
        return ToolScreens::createAlias(parent);
    case ToolCatalog::MemoryScreen:
        return ToolScreens::createMemory(parent);
    case ToolCatalog::SecurityScreen:
        return ToolScreens::createSecurity(parent);
    default:
        // A number without a case gives null, which callers must expect. A new tool's constant
        // needs its own case above before create can make its screen.
        return nullptr;
    }
}

ToolBaseViewController *ToolScreens::createSystemClear(QObject *parent)
{
    return new SystemClearViewController(parent);
}

ToolBaseViewController *ToolScreens::createBrowser(QObject *parent)
{
    return new BrowserViewController(parent);
}

ToolBaseViewController *ToolScreens::createDuplicate(QObject *parent)
{
    return new DuplicateViewController(parent);
}

ToolBaseViewController *ToolScreens::createOld(QObject *parent)
{
    return new OldViewController(parent);
}

ToolBaseViewController *ToolScreens::createStartup(QObject *parent)
{
    return new StartupViewController(parent);
}

ToolBaseViewController *ToolScreens::createUninstall(QObject *parent)
{
    auto *screen = new UnistallViewController(parent);
    // The shell owns the Trash watcher; the screen's switches reach it here.
    QPointer<AppDelegate> shell = qobject_cast<AppDelegate *>(parent);
    // The switch holds a QPointer, so it does nothing once the shell is destroyed, nor when the
    // parent was not an AppDelegate and the cast gave null.
    screen->setTrashWatcherSwitch([shell](bool on) {
        if (shell)
            shell->setTrashWatcher(on);
    });
    return screen;
}

ToolBaseViewController *ToolScreens::createPhotoSweep(QObject *parent)
{
    return new PhotoSweepVC(parent);
}

ToolBaseViewController *ToolScreens::createAdware(QObject *parent)
{
    return new AdwareViewController(parent);
}

ToolBaseViewController *ToolScreens::createITunes(QObject *parent)
{
    return new iTunesViewController(parent);
}

ToolBaseViewController *ToolScreens::createShredder(QObject *parent)
{
    return new ShredderViewController(parent);
}

ToolBaseViewController *ToolScreens::createAlias(QObject *parent)
{
    return new AliasViewController(parent);
}

ToolBaseViewController *ToolScreens::createExtension(QObject *parent)
{
    return new ExtensionViewController(parent);
}

ToolBaseViewController *ToolScreens::createMemory(QObject *parent)
{
    return new MemoryCleanViewController(parent);
}

ToolBaseViewController *ToolScreens::createSecurity(QObject *parent)
{
    return new SecurityViewController(parent);
}

// Fills a OneScanShell with one callback for each thing the page may ask of the shell. All of them
// share a guarded pointer and test it on every call, so the page can outlive the shell: commands
// then do nothing and questions get a neutral answer. No parent is set here, so the caller has to
// give the page an owner.
QWidget *ToolScreens::createOneScanPage(AppDelegate *delegate)
{
    QPointer<AppDelegate> shell(delegate);
    OneScanShell calls;
    calls.setHasScan = [shell](bool on) {
        if (shell)
            shell->setHasScan(on);
    };
    calls.setCanEnterModule = [shell](bool on) {
        if (shell)
            shell->setCanEnterModule(on);
    };
    calls.cleanWorkChanged = [shell](bool doing) {
        if (shell)
            shell->oneClickCleanChanged(doing);
    };
    // With the shell gone this answers false, meaning no tool is busy.
    calls.toolsBusy = [shell] { return shell && shell->isDoingWork(); };
    calls.stopRotateAnimi = [shell](qint64 index, qint64 size) {
        if (shell)
            shell->stopRotateAnimi(index, size);
    };
    // AppDelegate::toDetailView is called both with and without an id. A std::function has a
    // single signature, so each form needs its own callback.
    calls.toDetailViewWithId = [shell](int id) {
        if (shell)
            shell->toDetailView(id);
    };
    calls.toDetailView = [shell] {
        if (shell)
            shell->toDetailView();
    };
    // The names fall back to an empty string once the shell is gone.
    calls.textName = [shell](int id) { return shell ? shell->textName(id) : QString(); };
    calls.imageName = [shell](int id, bool selected) { return shell ? shell->imageName(id, selected) : QString(); };
    // The callbacks are moved into the page, and each page gets a new engine set of its own.
    return new OneScanVC(std::move(calls), std::make_shared<OneScanEngineSet>());
}

// Connects the popup's signals to the shell. The content has no parent yet, so the caller must
// take ownership of it. `delegate` must not be null.
QWidget *ToolScreens::createStatusPopupContent(AppDelegate *delegate)
{
    auto *content = new ContentViewController;
    // `delegate` is also the context object of these connections: Qt removes them when it is
    // destroyed, so the raw pointer in the lambdas is not used after that.
    QObject::connect(content, &ContentViewController::openMainWindowRequested, delegate, [delegate] { delegate->openMainWindow(); });
    QObject::connect(content, &ContentViewController::quitRequested, delegate, [delegate] { delegate->quitMenu(); });
    QObject::connect(content, &ContentViewController::settingWindowRequested, delegate, [delegate] { delegate->openSettingWindow(); });
    // Moravel was deleted or moved while running.
    QObject::connect(content, &ContentViewController::applicationGone, delegate, [delegate] { delegate->quitMenu(); });
    return content;
}

// Sets up the shared watcher and answers whether it is installed afterwards, so a failed install
// reaches the caller as false.
bool ToolScreens::installTrashWatcher()
{
    KestruneInstaller *watcher = KestruneInstaller::shareKestrune();
    // The factory is set before install, so that a watcher already at work has a way to make its
    // notices. Each call makes a new notice, with the watcher as its delegate.
    watcher->setNoticeFactory([watcher]() -> KestruneNotice * {
        auto *notice = new KypNoticeWindowController;
        notice->setDelegate(watcher);
        notice->setCleanChanged([](bool doing) {
            // The shell is looked up when the clean begins or ends, not when the notice is made,
            // so a report that finds no shell is simply dropped.
            if (AppDelegate *delegate = AppDelegate::shared())
                delegate->trashWatcherCleanChanged(doing);
        });
        return notice;
    });
    watcher->install();
    // The result is read back from the watcher itself rather than assumed from the call to
    // install.
    return watcher->isInstalled();
}

void ToolScreens::uninstallTrashWatcher()
{
    // The notice factory stays set; installTrashWatcher replaces it when the watcher is switched
    // on again.
    KestruneInstaller::shareKestrune()->uninstall();
}
