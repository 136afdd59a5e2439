/*
 * Builds the main window's menu bar with its menus and the share button, and keeps their titles in
 * the current language. The constructor creates the actions without text, sets names, shortcuts
 * and styles, and leaves the wording to localize(), which can be called again at any time. What an
 * item does when chosen is not connected here. An event filter on the window keeps the full-screen
 * item's title in step with the window's state.
 */
#include "vc/window/MainMenu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/SharingService.h"
#include "platform/ui/MenuText.h"
#include "public/LanguageSetting.h"

namespace {

// Every title here is a menu title: an "&" in it is text, not a mnemonic.
QString localized(const char *english)
{
    return MenuText::label(LanguageSetting::localizedString(QString::fromUtf8(english)));
}

// A dark band across the top of the window, in the family of its title bar
// and tool list, with light drop-down menus like the settings window's.
const char *const menuBarStyle = R"(
QMenuBar#mainMenuBar { background: rgb(44,44,49); color: rgb(186,186,196); border-bottom: 1px solid rgb(34,34,38);
    border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 2px 8px; }
QMenuBar#mainMenuBar::item { background: transparent; padding: 3px 10px; border-radius: 4px; }
QMenuBar#mainMenuBar::item:selected { background: rgb(65,65,73); color: rgb(240,240,244); }
QMenuBar#mainMenuBar::item:disabled { color: rgb(147,147,157); }
)";

// Unlike the bar's style, these rules name no object, because the same sheet is set on each menu
// separately.
const char *const menuStyle = R"(
QMenu { background: rgb(250,250,252); border: 1px solid rgb(196,196,206); padding: 4px; }
QMenu::item { padding: 4px 28px 4px 18px; border-radius: 4px; color: rgb(40,40,44); }
QMenu::item:selected { background: rgb(45,140,236); color: white; }
QMenu::item:disabled { color: rgb(112,112,120); }
QMenu::separator { height: 1px; background: rgb(226,226,232); margin: 4px 8px; }
)";

// Adds an action with no text yet. Each item made here therefore needs a line in localize(), or it
// shows up blank in its menu.
QAction *item(QMenu *menu, const char *objectName)
{
    auto *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

} // namespace

// The window and both actions must not be null, as they are used without a check. The two actions
// come from the caller and remain the caller's: adding them to a menu or bar does not pass on
// ownership. They do get their object names and titles here.
MainMenu::MainMenu(QWidget *window, QAction *settingMenuItem, QAction *viewMenuItem, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_viewMenuItem(viewMenuItem)
{
    // Lets eventFilter() see the window's state changes.
    window->installEventFilter(this);
    m_menuBar = new QMenuBar(window);
    m_menuBar->setObjectName(QStringLiteral("mainMenuBar"));

    m_applicationMenu = m_menuBar->addMenu(QString());
    m_applicationMenu->setObjectName(QStringLiteral("applicationMenu"));
    aboutItem = item(m_applicationMenu, "aboutItem");
    m_applicationMenu->addSeparator();
    preferencesItem = settingMenuItem;
    preferencesItem->setObjectName(QStringLiteral("settingMenuItem"));
    // Standard keys such as this one take the binding of the platform or its theme, and where that
    // has none, the item is left without a shortcut. The explicit combinations further down are
    // the same everywhere.
    preferencesItem->setShortcut(QKeySequence::Preferences);
    m_applicationMenu->addAction(preferencesItem);
    languageItem = item(m_applicationMenu, "languageItem");
    likeMenuItem = item(m_applicationMenu, "likeMenuItem");
    m_applicationMenu->addSeparator();
    hideItem = item(m_applicationMenu, "hideItem");
    hideItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    hideOtherItem = item(m_applicationMenu, "hideOtherItem");
    hideOtherItem->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));
    showAllItem = item(m_applicationMenu, "showAllItem");
    m_applicationMenu->addSeparator();
    quitItem = item(m_applicationMenu, "quitItem");
    // Ctrl+Q on every desktop, whatever key scheme its theme names.
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Works from whichever window of the application is active, not just from the one that holds
    // the menu bar.
    quitItem->setShortcutContext(Qt::ApplicationShortcut);
    // Tells Qt which item is Quit, so that a platform with a menu of its own, such as macOS, can
    // put it in the usual place.
    quitItem->setMenuRole(QAction::QuitRole);

    editMenu = m_menuBar->addMenu(QString());
    editMenu->setObjectName(QStringLiteral("editMenu"));
    cutItem = item(editMenu, "cutItem");
    cutItem->setShortcut(QKeySequence::Cut);
    copyItem = item(editMenu, "copyItem");
    copyItem->setShortcut(QKeySequence::Copy);
    pasteItem = item(editMenu, "pasteItem");
    pasteItem->setShortcut(QKeySequence::Paste);
    editMenu->addSeparator();
    selectAllItem = item(editMenu, "selectAllItem");
    selectAllItem->setShortcut(QKeySequence::SelectAll);
    // With this context a shortcut fires only while the widget holding the action has the focus. A
    // focused text field thus keeps handling Ctrl+C and the like itself; with the default
    // window-wide context the menu would take those keys first.
    for (QAction *edit : {cutItem, copyItem, pasteItem, selectAllItem})
        edit->setShortcutContext(Qt::WidgetShortcut);

    viewMenu = m_menuBar->addMenu(QString());
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    fullItem = item(viewMenu, "fullItem");
    fullItem->setShortcut(QKeySequence::FullScreen);

    // The tools, behind the delegate's item whose state follows access.
    toolsMenu = new QMenu(window);
    toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    m_viewMenuItem->setObjectName(QStringLiteral("viewMenuItem"));
    // Gives the caller's action a drop-down. Disabling that one action then closes off the whole
    // Tools menu, with no need to touch the single items.
    m_viewMenuItem->setMenu(toolsMenu);
    m_menuBar->addAction(m_viewMenuItem);
    // The order of these calls is the order in the menu, and the numbers in the names do not
    // follow it: item4, item5, item11, item3 and item8 appear as Duplicates, Large & Old, Startup,
    // Uninstaller and Photo Cleaner.
    systemCleanup = item(toolsMenu, "systemCleanup");
    browserItem = item(toolsMenu, "browserItem");
    item4 = item(toolsMenu, "item4");
    item5 = item(toolsMenu, "item5");
    item11 = item(toolsMenu, "item11");
    item3 = item(toolsMenu, "item3");
    item8 = item(toolsMenu, "item8");
    toolsMenu->addSeparator();
    adwareMenItem = item(toolsMenu, "adwareMenItem");
    virusScanItem = item(toolsMenu, "virusScanItem");
    item7 = item(toolsMenu, "item7");
    item6 = item(toolsMenu, "item6");
    aliasItem = item(toolsMenu, "aliasItem");
    item9 = item(toolsMenu, "item9");
    memoryItem = item(toolsMenu, "memoryItem");
    toolsMenu->addSeparator();
    // A separate action from preferencesItem, though localize() gives both the same title.
    item10 = item(toolsMenu, "item10");

    windowMenu = m_menuBar->addMenu(QString());
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    showMainItem = item(windowMenu, "showMainItem");
    windowMenu->addSeparator();
    miniItem = item(windowMenu, "miniItem");
    miniItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    zoomItem = item(windowMenu, "zoomItem");
    windowMenu->addSeparator();
    frontItem = item(windowMenu, "frontItem");

    helpMenu = m_menuBar->addMenu(QString());
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    productHelpItem = item(helpMenu, "productHelpItem");
    productHelpItem->setShortcut(QKeySequence::HelpContents);
    feedbackItem = item(helpMenu, "feedbackItem");

    // Not added to the menu bar; only its parent, the window, ties it to the rest.
    shareMenu = new QMenu(window);
    shareMenu->setObjectName(QStringLiteral("shareMenu"));
    twitterItem = item(shareMenu, "twitterItem");
    facebookItem = item(shareMenu, "facebookItem");
    mailItem = item(shareMenu, "mailItem");
    m_menuBar->setStyleSheet(QString::fromLatin1(menuBarStyle));
    // toolsMenu and shareMenu are children of the window, not of the bar, so a sheet set on the
    // bar alone would not reach them.
    for (QMenu *menu : {m_applicationMenu, editMenu, viewMenu, toolsMenu, windowMenu, helpMenu, shareMenu})
        menu->setStyleSheet(QString::fromLatin1(menuStyle));

    shareButton = new QToolButton(m_menuBar);
    shareButton->setObjectName(QStringLiteral("shareButton"));
    shareButton->setAutoRaise(true);
    shareButton->setStyleSheet(QStringLiteral("QToolButton#shareButton { color: rgb(186,186,196); background: transparent;"
                                              " border: none; padding: 3px 10px; }"
                                              " QToolButton#shareButton:hover { color: rgb(240,240,244); background: rgb(65,65,73);"
                                              " border-radius: 4px; }"));
    m_menuBar->setCornerWidget(shareButton, Qt::TopRightCorner);
    // Mail always works through the desktop's mail program; the other
    // services show only where the desktop has them.
    twitterItem->setVisible(SharingService::canPerform(SharingService::Kind::Twitter));
    facebookItem->setVisible(SharingService::canPerform(SharingService::Kind::Facebook));
    // The button itself needs both services, which the desktop lacks.
    shareButton->setVisible(facebookItem->isVisible() && twitterItem->isVisible());

    // Comes last because it sets text on every action, menu and button made above.
    localize();
}

// Changes texts only, so calling it again after a change of language leaves shortcuts, visibility
// and connections as they are.
void MainMenu::localize()
{
    // The application's name, like the two service names further down, is set as it stands and is
    // not translated.
    m_applicationMenu->setTitle(QStringLiteral("Moravel"));
    aboutItem->setText(localized("About Moravel"));
    preferencesItem->setText(localized("Preferences…"));
    languageItem->setText(localized("Choose Language"));
    likeMenuItem->setText(localized("Like Moravel?"));
    hideItem->setText(localized("Hide Moravel"));
    hideOtherItem->setText(localized("Hide Others"));
    showAllItem->setText(localized("Show All"));
    quitItem->setText(localized("Quit Moravel"));

    editMenu->setTitle(localized("Edit"));
    cutItem->setText(localized("Cut"));
    copyItem->setText(localized("Copy"));
    pasteItem->setText(localized("Paste"));
    selectAllItem->setText(localized("Select All"));

    viewMenu->setTitle(localized("View"));
    // Goes through the stored state, so a change of language during full screen keeps "Exit Full
    // Screen".
    updateFullScreenTitle(m_fullScreen);

    m_viewMenuItem->setText(localized("Tools"));
    systemCleanup->setText(localized("System Cleanup"));
    browserItem->setText(localized("Privacy"));
    item3->setText(localized("Uninstaller"));
    item4->setText(localized("Duplicates"));
    item5->setText(localized("Large & Old"));
    item6->setText(localized("Eraser"));
    aliasItem->setText(localized("Alias Finder"));
    item7->setText(localized("iTunes Junk"));
    item8->setText(localized("Photo Cleaner"));
    item9->setText(localized("Extensions"));
    memoryItem->setText(localized("Memory Optimization"));
    item10->setText(localized("Preferences…"));
    item11->setText(localized("Startup"));
    adwareMenItem->setText(localized("Adware Cleanup"));
    virusScanItem->setText(localized("System Security"));

    windowMenu->setTitle(localized("Window"));
    showMainItem->setText(localized("Show Main Window"));
    miniItem->setText(localized("Minimize"));
    zoomItem->setText(localized("Zoom"));
    frontItem->setText(localized("Bring All to Front"));

    helpMenu->setTitle(localized("Help"));
    productHelpItem->setText(localized("Moravel Help"));
    feedbackItem->setText(localized("Feedback"));

    shareMenu->setTitle(localized("Share"));
    twitterItem->setText(QStringLiteral("Twitter"));
    facebookItem->setText(QStringLiteral("Facebook"));
    mailItem->setText(localized("Mail"));
    shareButton->setText(localized("Share"));
    // Tooltips have no mnemonics, so this text skips the menu escaping that localized() applies to
    // an "&".
    shareButton->setToolTip(LanguageSetting::localizedString(QStringLiteral("Share")));
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Watching the window's state rather than the menu item also catches a switch made in another
    // way, for example by the window manager.
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        updateFullScreenTitle(m_window->isFullScreen());
    // The event is only observed and goes on to the window as usual.
    return QObject::eventFilter(watched, event);
}

QList<QAction *> MainMenu::toolsItems() const
{
    // Holds the items of toolsMenu except adwareMenItem and virusScanItem. The order is not that
    // of the menu, so a position in this list does not tell a position on screen. An item added to
    // the menu has to be added here as well to be part of the list.
    return {systemCleanup, browserItem, item3, item4, item5, item6, aliasItem, item7, item8, item9, memoryItem, item10, item11};
}

void MainMenu::updateFullScreenTitle(bool fullScreen)
{
    // Remembered so that localize() can choose the right title later without asking the window.
    m_fullScreen = fullScreen;
    fullItem->setText(fullScreen ? localized("Exit Full Screen") : localized("Enter Full Screen"));
}
