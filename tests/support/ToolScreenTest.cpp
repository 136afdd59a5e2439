/*
 * Runs the application's delegate inside the test process and drives its window with mouse events.
 * SetUp() puts responders in place of the link opener, the open panel and the alerts; they answer
 * from the fixture's fields, so a test sets chooserAnswer or alertButton before the step that
 * asks. launch() or launchTool() then creates the delegate, which saveScreenshot() needs and
 * toolScreen() looks into.
 */
#include "support/ToolScreenTest.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

ToolScreenTest::ToolScreenTest(QStringList observed)
    : m_observed(std::move(observed))
{ }

QString ToolScreenTest::home(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

void ToolScreenTest::SetUp()
{
    LaunchState::reset();
    Workspace::setOpener([](const QUrl &) { return true; });
    OpenPanel::setResponder([this](const OpenPanelOptions &) {
        ++chooserOpened;
        return chooserAnswer;
    });
    AlertPanel::setResponder([this](const AlertRequest &request) {
        alerts.append({request.messageText, request.informativeText});
        return AlertResult{alertButton, alertSuppress};
    });
    for (const QString &name : std::as_const(m_observed)) {
        // The name is captured by value because the callback runs long after the loop variable is
        // gone.
        NotificationCenter::defaultCenter().addObserver(&observer, name, [this, name](const Notification &note) {
            notes.append({name, note.object});
        });
    }
}

void ToolScreenTest::TearDown()
{
    // The delegate goes first, while the responders are still in place, and background work gets
    // up to 20 seconds to end. Only then are the observer and responders removed, whose callbacks
    // point into this fixture.
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(20000);
    NotificationCenter::defaultCenter().removeObserver(&observer);
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
}

void ToolScreenTest::launch(bool granted)
{
    // Stored before the delegate exists, so the setting is already there when the launch code
    // runs.
    if (granted)
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Background work ends first; the events it queued for this thread are delivered after that.
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
}

void ToolScreenTest::launchTool(int tool, bool granted)
{
    m_tool = tool;
    launch(granted);
    ToolListCell *row = delegate->window()->tableView()->cell(tool);
    // A failed assertion leaves only this function, so the calling test goes on unless it checks
    // for the failure itself.
    ASSERT_NE(row, nullptr);
    // The click lands at half the row's width, 30 pixels above its bottom edge: in a row 200 wide
    // and 80 high, at (100, 50).
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() - 30));
    ASSERT_NE(toolScreen(), nullptr);
}

ToolBaseViewController *ToolScreenTest::toolScreen() const
{
    return delegate ? delegate->getVC(m_tool) : nullptr;
}

void ToolScreenTest::click(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "a hidden control cannot be clicked";
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QCoreApplication::processEvents();
}

bool ToolScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void ToolScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}

QStringList ToolScreenTest::postedNames() const
{
    QStringList names;
    for (const auto &note : notes)
        names << note.first;
    return names;
}

int ToolScreenTest::posted(const QString &name) const
{
    return int(postedNames().count(name));
}

QMessageBox *ToolScreenTest::shownAlert(int ms)
{
    QMessageBox *found = nullptr;
    // The wait keeps handling events, which lets the box appear meanwhile. With several boxes
    // visible, the last one in the list is returned.
    waitFor(
        [&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                    found = box;
            }
            return found != nullptr;
        },
        ms);
    return found;
}
