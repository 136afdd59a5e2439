#pragma once

#include <QObject>
#include <functional>

class AppDelegate;
class ToolBaseViewController;

// What the test-only automations of the tool screens share. Each is asked for
// by name in MORAVEL_AUTOMATION and runs one scan and one clean on its screen
// without a person in front of it. It removes files unasked, so it only runs
// on a throw-away home: MORAVEL_HOME must lie inside the temporary folder.
class ToolAutomation : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *variable = "MORAVEL_AUTOMATION";

    // True when the variable names `name` and the home is a throw-away one
    // (refused with a console line otherwise); the home is then granted as a
    // person would grant it.
    static bool claim(const char *name);
    // True when the home lies strictly inside the temporary folder (both compared canonically).
    static bool isDisposableHome(const QString &home, const QString &temporaryFolder);
    // One line on standard output, at once.
    static void say(const QString &line);

protected:
    explicit ToolAutomation(AppDelegate &delegate);

    AppDelegate &delegate() const { return m_delegate; }
    // run() once the event loop has started, behind the start-up queued before it.
    void startSoon();
    virtual void run() = 0;
    // The tool's screen, loaded; when it is missing, says so and ends the run with 2.
    ToolBaseViewController *screenOrQuit(int toolId, const char *name);
    // Once the screen's scan has ended, `afterScan` runs on the main loop; at the
    // end of its clean `removedLine` ("%1": the clean's result) is printed and the
    // run ends with 0.
    void followScanAndClean(std::function<void()> afterScan, const QString &removedLine);

private:
    AppDelegate &m_delegate;
};
