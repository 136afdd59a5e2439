/*
 * Tests the base tool screen on its own: the texts of its alerts, and what its hooks return or
 * leave alone when no tool overrides them. AlertLog answers in the alert panel's place and keeps
 * each request for the checks.
 */
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/AlertPanel.h"
#include "toolscreen/ToolBaseViewController.h"

namespace {

struct AlertLog
{
    AlertLog()
    {
        // The responder points into this log, so the destructor has to take it out before the log
        // is gone.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            requests.append(request);
            return AlertResult{};
        });
    }
    ~AlertLog() { AlertPanel::setResponder(nullptr); }
    QList<AlertRequest> requests;
};

} // namespace

TEST(ToolBaseViewController, BusyAlertsShowTheirTextsAsTheyStand)
{
    // Declared before the screen, so it is destroyed after it and still catches alerts until then.
    AlertLog alerts;
    ToolBaseViewController screen;
    screen.view()->show();
    screen.showMemoryAlert();
    screen.showScanAlert();
    // The percent sign shows that the text is not treated as a format string.
    screen.showAlert("100% of the disk", "Notice");
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.requests.size(), 3);
    EXPECT_EQ(alerts.requests[0].messageText, "Notice");
    // Compared letter for letter, spelling included, so a change to the program's text has to be
    // made here too.
    EXPECT_EQ(alerts.requests[0].informativeText, "Memeory is freeing, do other task will become every slow");
    EXPECT_EQ(alerts.requests[0].buttons, QStringList{"Cancel"});
    EXPECT_FALSE(alerts.requests[0].icon.isNull());
    EXPECT_EQ(alerts.requests[1].informativeText, "File is scaning or cleaning, memory free will make app become every slow");
    EXPECT_EQ(alerts.requests[2].informativeText, "100% of the disk");
}

TEST(ToolBaseViewController, TheBaseHooksDoNothingAndTheViewLoadsOnce)
{
    ToolBaseViewController screen;
    EXPECT_FALSE(screen.alreadyLoadView());
    EXPECT_EQ(screen.getTopView(), nullptr);
    EXPECT_EQ(screen.getBottomView(), nullptr);
    EXPECT_EQ(screen.getWCTopView(), nullptr);
    EXPECT_FALSE(screen.hasScanData());
    screen.start();
    screen.exit();
    screen.addFiles({"/tmp"});
    screen.uninstallAppWithOut({"/Applications/X.app"});
    screen.exitGuideNoAnimi();
    // None of the calls above may load the view; the first view() does, and the second returns the
    // same widget.
    EXPECT_FALSE(screen.alreadyLoadView());
    QWidget *view = screen.view();
    EXPECT_TRUE(screen.alreadyLoadView());
    EXPECT_EQ(screen.view(), view);
}
