#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

#include "platform/UserNotifier.h"

// Shows user notifications as balloon messages of the status-bar icon. While
// there is no icon, or the desktop has no system tray (as under Xvfb or the
// offscreen platform), they go to the console log like the default notifier.
// May be called from any thread: the message is shown on the main thread.
class TrayUserNotifier : public UserNotifier
{
public:
    explicit TrayUserNotifier(QSystemTrayIcon *icon = nullptr);

    void setTrayIcon(QSystemTrayIcon *icon);
    // Whether a message shows on the tray now.
    bool canShowOnTray() const;
    void deliver(const QString &title, const QString &text) override;

private:
    QPointer<QSystemTrayIcon> m_icon;
};
