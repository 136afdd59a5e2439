/*
 * Hands out the installed notifier, held in an atomic pointer, or one that writes to the console
 * log.
 */
#include "platform/UserNotifier.h"

#include <atomic>

#include "platform/ConsoleLog.h"

namespace {
std::atomic<UserNotifier *> g_instance{nullptr};
}

UserNotifier &UserNotifier::instance()
{
    static UserNotifier console;
    UserNotifier *installed = g_instance.load();
    return installed ? *installed : console;
}

void UserNotifier::setInstance(UserNotifier *notifier)
{
    // Reset this before the notifier is destroyed, or instance() returns a dangling reference.
    g_instance.store(notifier);
}

void UserNotifier::deliver(const QString &title, const QString &text)
{
    ConsoleLog::log(QStringLiteral("Notification: %1 - %2").arg(title, text));
}
