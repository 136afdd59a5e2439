#pragma once

#include <QString>

// User notifications ("Scan Completed", ...). The default notifier writes
// them to the console log; the application installs one that shows them on
// the desktop, and tests install one that records them.
class UserNotifier
{
public:
    virtual ~UserNotifier() = default;

    static UserNotifier &instance();
    // Not owned; nullptr puts the console-log notifier back.
    static void setInstance(UserNotifier *notifier);

    virtual void deliver(const QString &title, const QString &text);
};
