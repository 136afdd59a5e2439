#include "vc/ToolScreens.h"

#include "large-old/ui/OldViewController.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "shell/ToolCatalog.h"
#include "startup/ui/StartupViewController.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/ui/KypNoticeWindowController.h"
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
    return placeholder(ToolCatalog::Duplicates, parent);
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
    return placeholder(ToolCatalog::Uninstaller, parent);
}

ToolBaseViewController *ToolScreens::createPhotoSweep(QObject *parent)
{
    return placeholder(ToolCatalog::SimilarPhotos, parent);
}

ToolBaseViewController *ToolScreens::createAdware(QObject *parent)
{
    return placeholder(ToolCatalog::Adware, parent);
}

ToolBaseViewController *ToolScreens::createITunes(QObject *parent)
{
    return placeholder(ToolCatalog::ITunesJunk, parent);
}

ToolBaseViewController *ToolScreens::createShredder(QObject *parent)
{
    return placeholder(ToolCatalog::Shredder, parent);
}

ToolBaseViewController *ToolScreens::createExtension(QObject *parent)
{
    return placeholder(ToolCatalog::Extension, parent);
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
    auto *content
        = new PlaceholderNotice(QStringLiteral("leftbutton-sys-click"), LanguageSetting::localizedString(QStringLiteral("Moravel")),
            LanguageSetting::localizedString(QStringLiteral("The menu-bar monitor is not available yet.")));
    content->setObjectName(QStringLiteral("statusPopupContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    content->setPalette(palette);
    content->setFixedWidth(280);
    QAbstractButton *open = linkButton(LanguageSetting::localizedString(QStringLiteral("Open Moravel")), content);
    QObject::connect(open, &QAbstractButton::clicked, delegate, [delegate] { delegate->openMainWindow(); });
    content->addAction(open);
    QAbstractButton *quit = linkButton(LanguageSetting::localizedString(QStringLiteral("Quit Moravel")), content);
    QObject::connect(quit, &QAbstractButton::clicked, delegate, [delegate] { delegate->quitMenu(); });
    content->addAction(quit);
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
