#pragma once

#include <QObject>

class AppDelegate;

// Test-only automation of the running application, for the end-to-end tests
// that start the moravel executable without a person in front of it.
//
// With the environment variable MORAVEL_AUTOMATION set to
// "scan-and-clean-all", Moravel grants itself the home folder it is given
// (the real home, or MORAVEL_HOME), runs one system junk scan on its page,
// removes everything the scan checked through the same page, prints one line
//
//     moravel automation: found <n> items (<bytes> bytes), removed <n> items (<bytes> bytes), <n> not removed
//
// on standard output and quits. Without the variable nothing happens. It
// removes files unasked, so it only runs on a throw-away home: MORAVEL_HOME
// must name a folder inside the system's temporary folder; a stray variable
// in a user's environment never touches the real home.
class SystemJunkAutomation : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *variable = "MORAVEL_AUTOMATION";
    static constexpr const char *scanAndCleanAll = "scan-and-clean-all";

    // Call before the event loop starts; true when the automation was asked for.
    static bool installFromEnvironment(AppDelegate &delegate);
    // True when the home lies strictly inside the temporary folder (both compared canonically).
    static bool isDisposableHome(const QString &home, const QString &temporaryFolder);

private:
    explicit SystemJunkAutomation(AppDelegate &delegate);
    void run();

    AppDelegate &m_delegate;
    qint64 m_foundCount = 0;
    qint64 m_foundSize = 0;
};
