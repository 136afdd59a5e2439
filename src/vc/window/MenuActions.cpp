/*
 * Wires each menu item, once and in the constructor, to the place that does its work: a slot of
 * the delegate, a method here, or a short lambda for window handling. The object is a child of the
 * menu and keeps references to the menu and the delegate, so the delegate must outlive it. Sharing
 * handlers read the delegate's total when clicked, so the text carries the current figure.
 */
#include "vc/window/MenuActions.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include "platform/SharingService.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/WebHost.h"
#include "public/ui/MailLink.h"
#include "public/ui/NamedImage.h"
#include "shell/ShareText.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"

namespace {

QString localized(const char *english)
{
    // The English text itself is the lookup key, so changing a literal here also changes which
    // translation is found.
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// Applies action to the top-level windows that pass test. Qt's list includes hidden widgets, so
// the test decides which are touched: Show All, for instance, pairs isMinimized with showNormal
// and leaves hidden windows hidden. The list is a copy, so the action may change window states
// during the loop.
void forEachWindow(bool (QWidget::*test)() const, void (QWidget::*action)())
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && (widget->*test)())
            (widget->*action)();
    }
}

} // namespace

MenuActions::MenuActions(AppDelegate &delegate, MainMenu &menu, QAction *settingMenuItem)
    : QObject(&menu)
    , m_delegate(delegate)
    , m_menu(menu)
{
    AppDelegate *app = &delegate;
    // Read once and kept by the minimise, zoom and feedback connections, so the delegate must have
    // its window before this object is built.
    MainWindow *window = delegate.window();
    // The two helpers differ in the receiver: on calls the delegate, mine calls this object. Qt
    // drops a connection when its receiver is destroyed, and the slots take no argument, so the
    // item's checked flag is discarded.
    auto on = [app](QAction *item, void (AppDelegate::*action)()) { connect(item, &QAction::triggered, app, action); };
    auto mine = [this](QAction *item, void (MenuActions::*action)()) { connect(item, &QAction::triggered, this, action); };
    mine(menu.aboutItem, &MenuActions::onAbout);
    on(settingMenuItem, &AppDelegate::onSetting);
    on(menu.languageItem, &AppDelegate::onChangeLanguage);
    connect(menu.likeMenuItem, &QAction::triggered, this, [] { Workspace::openUrl(WebHost::url(QStringLiteral("/"))); });
    connect(menu.hideItem, &QAction::triggered, this, [] { forEachWindow(&QWidget::isVisible, &QWidget::showMinimized); });
    // Every window but the one in front goes to the dock.
    connect(menu.hideOtherItem, &QAction::triggered, this, [] {
        // Null when none of the application's windows is active; every visible window is then
        // minimised.
        QWidget *front = QApplication::activeWindow();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isWindow() && widget->isVisible() && widget != front)
                widget->showMinimized();
        }
    });
    connect(menu.showAllItem, &QAction::triggered, this, [] { forEachWindow(&QWidget::isMinimized, &QWidget::showNormal); });
    connect(menu.quitItem, &QAction::triggered, app, [app] { app->requestQuit(); });
    for (const auto &[item, slot] : {std::pair{menu.cutItem, "cut"}, std::pair{menu.copyItem, "copy"}, std::pair{menu.pasteItem, "paste"},
             std::pair{menu.selectAllItem, "selectAll"}}) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // The names are string literals, so the pointer stays valid.
        const char *method = slot;
        connect(item, &QAction::triggered, this, [method] {
            // The focus widget is looked up at the click and its slot called by name, which works
            // for any widget with such a slot, text fields among them. If the widget lacks it,
            // invokeMethod returns false and nothing changes.
            if (QWidget *focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, method);
        });
    }
    mine(menu.fullItem, &MenuActions::onFullScreen);
    on(menu.systemCleanup, &AppDelegate::onSystemup);
    on(menu.browserItem, &AppDelegate::onBrowserup);
    on(menu.item3, &AppDelegate::onUninstaller);
    on(menu.item4, &AppDelegate::onDuplicateup);
    on(menu.item5, &AppDelegate::onLargeup);
    on(menu.item6, &AppDelegate::onEraser);
    on(menu.aliasItem, &AppDelegate::onAlias);
    on(menu.item7, &AppDelegate::onitunesJunk);
    on(menu.item8, &AppDelegate::onPhotoSweep);
    on(menu.item9, &AppDelegate::onExtension);
    on(menu.memoryItem, &AppDelegate::onMemory);
    // The Tools menu's own entry to the settings, with the same slot as settingMenuItem above.
    on(menu.item10, &AppDelegate::onSetting);
    on(menu.item11, &AppDelegate::onStartup);
    on(menu.adwareMenItem, &AppDelegate::onSecurity);
    on(menu.virusScanItem, &AppDelegate::onVirusScan);
    on(menu.showMainItem, &AppDelegate::onShowMainWindow);
    connect(menu.miniItem, &QAction::triggered, window, &QWidget::showMinimized);
    // Toggles between maximised and normal size, separate from full screen.
    connect(menu.zoomItem, &QAction::triggered, this, [window] { window->isMaximized() ? window->showNormal() : window->showMaximized(); });
    connect(menu.frontItem, &QAction::triggered, this, [] { forEachWindow(&QWidget::isVisible, &QWidget::raise); });
    on(menu.productHelpItem, &AppDelegate::onHelp);
    connect(menu.feedbackItem, &QAction::triggered, this,
        [window] { MailLink::openOrAlert(QUrl(QStringLiteral("mailto:%1?subject=Moravel").arg(WebHost::supportAddress())), window); });
    connect(menu.shareButton, &QToolButton::clicked, this, &MenuActions::onShare);
    mine(menu.twitterItem, &MenuActions::onTwitter);
    mine(menu.facebookItem, &MenuActions::onFacebook);
    mine(menu.mailItem, &MenuActions::onMail);
}

void MenuActions::onAbout()
{
    AlertRequest request;
    request.messageText = localized("Moravel");
    // The format is translated before the version goes in, so one key serves every version.
    request.informativeText = StringAddition::stringWithFormat(localized("Version %@"), {QCoreApplication::applicationVersion()});
    request.buttons = {localized("OK")};
    request.icon = NamedImage::pixmap(QStringLiteral("home-icon"));
    AlertPanel::runSheet(m_delegate.window(), request, {});
}

void MenuActions::onFullScreen()
{
    MainWindow *window = m_delegate.window();
    // The same toggle as the third title bar button.
    window->isFullScreen() ? window->showNormal() : window->showFullScreen();
}

void MenuActions::onShare()
{
    QToolButton *button = m_menu.shareButton;
    // Opens 50 pixels left of the button and 10 below its lower edge; a button 24 high gives the
    // offset (-50, 34). popup returns at once, and the chosen item reports through its own
    // connection.
    m_menu.shareMenu->popup(button->mapToGlobal(QPoint(-50, button->height() + 10)));
}

void MenuActions::onTwitter()
{
    SharingService::perform(SharingService::Kind::Twitter, {ShareText::text(m_delegate.cleanTotle()), WebHost::base()});
}

void MenuActions::onFacebook()
{
    SharingService::perform(SharingService::Kind::Facebook, {ShareText::text(m_delegate.cleanTotle()), WebHost::base()});
}

void MenuActions::onMail()
{
    // Mail opens a mail link made from the text, while the two services above go through
    // SharingService with the text and the web address as separate entries.
    Workspace::openUrl(ShareText::mailUrl(ShareText::text(m_delegate.cleanTotle())));
}
