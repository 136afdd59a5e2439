#include "vc/ToolScreens.h"

#include <QPointer>

#include "Itunes/ui/iTunesViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/ui/OldViewController.h"
#include "memory/ui/ContentViewController.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "shell/ToolCatalog.h"
#include "startup/ui/StartupViewController.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/ui/KypNoticeWindowController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/AppDelegate.h"
#include "vc/PlaceholderNotice.h"
#include "vc/PlaceholderToolViewController.h"
#include "vc/systemjunk/SystemClearViewController.h"

namespace {

ToolBaseViewController *placeholder(int id, QObject *parent)
{
    return new PlaceholderToolViewController(ToolCatalog::nameKey(id), ToolCatalog::imageName(id, true), parent);
}

QAbstractButton *linkButton(const QString &title, QWidget *parent)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, title, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(QColor(74, 220, 191)));
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

ToolBaseViewController *ToolScreens::createSystemClear(QObject *parent)
{
    return new SystemClearViewController(parent);
}

ToolBaseViewController *ToolScreens::createBrowser(QObject *parent)
{
    return placeholder(ToolCatalog::Privacy, parent);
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
    return placeholder(ToolCatalog::Adware, parent);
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
    return placeholder(ToolCatalog::Extension, parent);
}

ToolBaseViewController *ToolScreens::createMemory(QObject *parent)
{
    return new MemoryCleanViewController(parent);
}

QWidget *ToolScreens::createOneScanPage(AppDelegate *delegate)
{
    auto *page
        = new PlaceholderNotice(QStringLiteral("leftbutton-sys-click"), LanguageSetting::localizedString(QStringLiteral("One-Click Scan")),
            LanguageSetting::localizedString(QStringLiteral("One-click scan is not available yet in this version of Moravel.")));
    QAbstractButton *back = linkButton(LanguageSetting::localizedString(QStringLiteral("Back to the tools")), page);
    QObject::connect(back, &QAbstractButton::clicked, delegate, [delegate] { delegate->toDetailView(); });
    page->addAction(back);
    return page;
}

QWidget *ToolScreens::createStatusPopupContent(AppDelegate *delegate)
{
    auto *content = new ContentViewController;
    QObject::connect(content, &ContentViewController::openMainWindowRequested, delegate, [delegate] { delegate->openMainWindow(); });
    QObject::connect(content, &ContentViewController::quitRequested, delegate, [delegate] { delegate->quitMenu(); });
    // Moravel was deleted or moved while running.
    QObject::connect(content, &ContentViewController::applicationGone, delegate, [delegate] { delegate->quitMenu(); });
    return content;
}

bool ToolScreens::installTrashWatcher()
{
    KestruneInstaller *watcher = KestruneInstaller::shareKestrune();
    watcher->setNoticeFactory([watcher]() -> KestruneNotice * {
        auto *notice = new KypNoticeWindowController;
        notice->setDelegate(watcher);
        return notice;
    });
    watcher->install();
    return watcher->isInstalled();
}

void ToolScreens::uninstallTrashWatcher()
{
    KestruneInstaller::shareKestrune()->uninstall();
}
