#include "platform/ui/TrayUserNotifier.h"

#include "platform/Dispatch.h"

TrayUserNotifier::TrayUserNotifier(QSystemTrayIcon *icon)
    : m_icon(icon)
{ }

void TrayUserNotifier::setTrayIcon(QSystemTrayIcon *icon)
{
    m_icon = icon;
}

bool TrayUserNotifier::canShowOnTray() const
{
    return m_icon && m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

void TrayUserNotifier::deliver(const QString &title, const QString &text)
{
    if (!Dispatch::isMainThread()) {
        Dispatch::mainAsync([this, title, text]() { deliver(title, text); });
        return;
    }
    if (canShowOnTray())
        m_icon->showMessage(title, text, QSystemTrayIcon::Information);
    else
        UserNotifier::deliver(title, text);
}
