#pragma once

#include <QObject>

class AppDelegate;
class MainMenu;
class QAction;

// What the menu bar's items do: each item is connected to the delegate's
// tool switching or to the small actions kept here (full screen, sharing,
// feedback), so the delegate holds only the application's own state.
class MenuActions : public QObject
{
    Q_OBJECT
public:
    MenuActions(AppDelegate &delegate, MainMenu &menu, QAction *settingMenuItem);

private:
    void onAbout();
    void onFullScreen();
    void onShare();
    void onTwitter();
    void onFacebook();
    void onMail();

    AppDelegate &m_delegate;
    MainMenu &m_menu;
};
