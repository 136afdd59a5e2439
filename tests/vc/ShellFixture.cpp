/*
 * Builds the shell for a test and replaces its edges with ones the test can watch. SetUp makes a
 * new delegate whose terminator only counts and whose screen factory hands out spies; nothing
 * starts until a launch method runs. launchLeavingRecovery does the start itself, and launch adds
 * the wait for the recovery's end.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QTest>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/StartRecovery.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

void ShellTest::SetUp()
{
    LaunchState::reset();
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([this] { ++terminations; });
    delegate->setScreenFactory([this](int number) {
        // barsOnScreens is read when a screen is made, so a test may still set it after SetUp. A
        // second screen 3 replaces the first in spies, while created[3] becomes 2.
        auto *screen = new SpyScreen(number, barsOnScreens);
        spies.insert(number, screen);
        ++created[number];
        return screen;
    });
}

void ShellTest::TearDown()
{
    // The delegate goes before the responders, so an alert or panel raised during its destruction
    // still gets the test's answer.
    delegate.reset();
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
}

void ShellTest::restartIn(const char *code)
{
    // Both calls are virtual, so a derived fixture's own TearDown and SetUp run here too.
    TearDown();
    SetUp();
    UserDefaults::standard().setValue(QStringLiteral("LanguageSetting"), QString::fromLatin1(code));
}

void ShellTest::answerAlerts(QList<AlertRequest> *asked)
{
    AlertPanel::setResponder([asked](const AlertRequest &request) {
        *asked << request;
        return AlertResult{0, false};
    });
}

QList<AlertRequest> ShellTest::launchAnsweringAlerts()
{
    QList<AlertRequest> asked;
    answerAlerts(&asked);
    launch(true);
    QCoreApplication::processEvents();
    return asked;
}

void ShellTest::storeGrant()
{
    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
}

void ShellTest::launch(bool granted)
{
    launchLeavingRecovery(granted);
    // What an earlier Moravel left is put back off the main thread; its notice comes at the end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !delegate->startRecovery()->running(); }, 120000)) << "the start's recovery never ended";
}

void ShellTest::launchLeavingRecovery(bool granted)
{
    // The grant has to be stored before the start; passing false does not remove one stored
    // earlier.
    if (granted)
        storeGrant();
    delegate->applicationDidFinishLaunching();
    // Let the start's usage report finish, so it cannot take counts made later.
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
}

void ShellTest::chooseRow(int row)
{
    ToolListCell *cell = delegate->window()->tableView()->cell(row);
    // A missing cell fails the test but returns only from this method.
    ASSERT_NE(cell, nullptr);
    // The lower part of a row is its tool; the tall row carries a heading above.
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(cell->width() / 2, cell->height() - 30));
}

void ShellTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
