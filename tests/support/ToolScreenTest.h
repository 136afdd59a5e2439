#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "vc/AppDelegate.h"

class QMessageBox;
class ToolBaseViewController;

// The running application for the screen tests of one tool: the tool is
// opened from the tool list and driven with the mouse; only the open
// panel and the alerts answer in the user's place, and the notifications
// the test names are recorded.
class ToolScreenTest : public ::testing::Test
{
public:
    static QString home(const QString &relative);
    static void click(QWidget *control);
    static bool waitFor(const std::function<bool()> &condition, int ms = 30000);
    // The real alert box on screen, once one shows; nullptr after the deadline.
    static QMessageBox *shownAlert(int ms = 3000);

protected:
    explicit ToolScreenTest(QStringList observed);

    void SetUp() override;
    void TearDown() override;

    // Starts the application, with the home folder granted or not.
    void launch(bool granted = true);
    // The same, then opens the tool's row in the tool list.
    void launchTool(int tool, bool granted = true);
    ToolBaseViewController *toolScreen() const;
    void saveScreenshot(const QString &name) const;
    QStringList postedNames() const;
    int posted(const QString &name) const;

    QObject observer;
    std::unique_ptr<AppDelegate> delegate;
    QList<QPair<QString, QVariant>> notes;
    QList<QStringList> alerts;
    int chooserOpened = 0;
    QStringList chooserAnswer;
    // The alerts' answer: button index and suppression.
    int alertButton = 0;
    bool alertSuppress = false;

private:
    QStringList m_observed;
    int m_tool = -1;
};
