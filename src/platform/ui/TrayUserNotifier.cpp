/*
 * Delivers a notification as a tray message when the icon can show one, and through the base
 * notifier otherwise. deliver first gets onto the main thread, and the choice is made there, when
 * the message is shown rather than when it was sent.
 */
#include "platform/ui/TrayUserNotifier.h"

#include "platform/Dispatch.h"

TrayUserNotifier::TrayUserNotifier(QSystemTrayIcon *icon)
    : m_icon(icon)
{ }

void TrayUserNotifier::setTrayIcon(QSystemTrayIcon *icon)
{
    m_icon = icon;
}

namespace {

bool canShow(const QSystemTrayIcon *icon)
{
    return icon && icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

// Takes the guarded pointer, so an icon deleted while the call was queued reads as null and takes
// the fallback.
void show(const QPointer<QSystemTrayIcon> &icon, const QString &title, const QString &text)
{
    if (canShow(icon))
        icon->showMessage(title, text, QSystemTrayIcon::Information);
    else
        UserNotifier().deliver(title, text); // the console-log notifier
}

} // namespace

bool TrayUserNotifier::canShowOnTray() const
{
    return canShow(m_icon);
}

void TrayUserNotifier::deliver(const QString &title, const QString &text)
{
    if (Dispatch::isMainThread()) {
        show(m_icon, title, text);
        return;
    }
    // The notifier may be gone by then; the icon is watched.
    Dispatch::mainAsync([icon = m_icon, title, text]() { show(icon, title, text); });
}
