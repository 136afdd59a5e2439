#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "vc/AppDelegate.h"

class RestoreViewController;
class StartupItemCell;
class StartupViewController;

// The running application over a home with two login items (Player, with a
// bundle identifier, and Notes) and two launch agents (sync, with a program
// and arguments, and helper, with a program only), home-folder access
// granted. Tests open the startup page from the tool list and drive it with
// the mouse; nothing is faked but the file manager and open panels.
class StartupScreenTest : public ::testing::Test
{
public:
    static QString home(const QString &relative);
    static QString syncAgentPath();
    static QString helperAgentPath();
    // The login items' names in the system list, in order.
    static QStringList loginItemNames();
    // An agent's program and arguments as its file holds them.
    static QStringList agentProgram(const QString &path);

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application and opens the startup page from the tool list.
    void launch(bool granted = true);
    // Clicks the startup row of the tool list and waits for the list.
    void openStartup();
    StartupViewController *screen() const;
    StartupItemCell *cell(const QString &name) const;
    // The restore page of the settings window the restore button opened.
    RestoreViewController *restorePage() const;

    static void click(QWidget *control);
    static bool waitFor(const std::function<bool()> &condition, int ms = 15000);
    // Moves the pointer onto the row, as a person reaching for its buttons.
    static void hover(QWidget *cell);
    // Switches the checked items off and waits for the report.
    void switchOffChecked();
    void saveScreenshot(const QString &name) const;

    std::unique_ptr<AppDelegate> delegate;
    QList<QUrl> opened;
};
