/*
 * Exercises the folder drop area with simulated drags, clicks and hand-made animation steps. Paths
 * reach the delegate by two ways, a drop on the drag view or a choice in the open panel, and a
 * recording delegate shows what arrived. A responder answers for the panel, so no dialog blocks
 * the run. The ring's angle and opacity are read through static functions of the class, so the
 * tests compare against the value found at the time and do not assume a starting angle.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/OpenPanel.h"
#include "public/ui/BounceView.h"
#include "public/ui/DragView.h"
#include "public/ui/HomeFloderDelegate.h"
#include "public/ui/HomeFloderViewController.h"
#include "public/ui/ImageButton.h"
#include "support/DropSimulator.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

namespace {

// Keeps each call as its own list, so a test can tell one call with several paths from several
// calls with one path.
class Owner : public HomeFloderDelegate
{
public:
    void addPaths(const QStringList &paths) override { calls.append(paths); }
    QList<QStringList> calls;
};

class DropAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders and the file really exist below the test root. Opening the file for writing
        // is enough to create it, empty, and it is closed when SetUp ends.
        m_base = TestEnvironment::root() + "/drop-area";
        for (const QString name : {"A", "B", "C"})
            QDir().mkpath(m_base + "/" + name);
        QFile file(m_base + "/note.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_area = new HomeFloderViewController(&m_window);
        m_area->setFolder(true);
        m_area->setDelegate(&m_owner);
        m_area->resize(560, 110);
        m_window.resize(560, 110);
        m_window.show();
    }
    // The responder is set on the class, not on an object, and outlives the test. One of them
    // refers to a local variable, so it has to be cleared even when a test ends early.
    void TearDown() override { OpenPanel::setResponder(nullptr); }

    QString path(const QString &name) const { return m_base + "/" + name; }

    QString m_base;
    QWidget m_window;
    HomeFloderViewController *m_area = nullptr;
    Owner m_owner;
};

TEST_F(DropAreaTest, DroppingSeveralFoldersAddsOnlyTheFirst)
{
    // The drop itself is accepted although two of the three paths are left out; the delegate gets
    // one call with the first.
    EXPECT_TRUE(DropSimulator::drop(m_area->dragView(), {path("A"), path("B"), path("C")}));
    ASSERT_EQ(m_owner.calls.size(), 1);
    EXPECT_EQ(m_owner.calls.first(), QStringList{path("A")});
}

TEST_F(DropAreaTest, AFileIsRefusedUnlessFilesAreSupported)
{
    EXPECT_FALSE(DropSimulator::dragEnter(m_area->dragView(), {path("note.txt")}));
    // One file among folders refuses the whole drag.
    EXPECT_FALSE(DropSimulator::drop(m_area->dragView(), {path("A"), path("note.txt")}));
    // A refused drag must leave no outline behind.
    EXPECT_FALSE(m_area->bounceView()->isVisible());
    EXPECT_TRUE(m_owner.calls.isEmpty());

    // The same file is accepted from here on, and the caption changes with the setting.
    m_area->setSupportFile(true);
    EXPECT_EQ(m_area->addText()->text(), "Add or Drop File");
    EXPECT_TRUE(DropSimulator::drop(m_area->dragView(), {path("note.txt")}));
    ASSERT_EQ(m_owner.calls.size(), 1);
    EXPECT_EQ(m_owner.calls.first(), QStringList{path("note.txt")});
}

TEST_F(DropAreaTest, ADragOverTheAreaPausesTheAnimationAndShowsTheOutline)
{
    EXPECT_EQ(m_area->addText()->text(), "Add or Drop Folder");
    EXPECT_TRUE(DropSimulator::dragEnter(m_area->dragView(), {path("A")}));
    EXPECT_TRUE(m_area->noAnimi());
    EXPECT_TRUE(m_area->bounceView()->isVisible());
    EXPECT_EQ(m_area->ringImageName(), "line-drag-2");

    // The angle is taken before the step, since a paused step must leave it as it was.
    const qint64 degree = HomeFloderViewController::degree();
    m_area->animi();
    EXPECT_EQ(HomeFloderViewController::degree(), degree) << "paused while something is dragged over";

    DropSimulator::dragLeave(m_area->dragView());
    EXPECT_FALSE(m_area->noAnimi());
    EXPECT_FALSE(m_area->bounceView()->isVisible());
    EXPECT_EQ(m_area->ringImageName(), "out-circle");
    m_area->animi();
    // Each step turns by -2. The remainder keeps the sign of its left side in C++, so 0 becomes
    // -2, and -358 becomes -360 % 360 = 0. The angle therefore stays above -360 and never exceeds
    // 0.
    EXPECT_EQ(HomeFloderViewController::degree(), (degree - 2) % 360);
}

TEST_F(DropAreaTest, TheAnimationTurnsTheRingAndPulsesBetweenItsBounds)
{
    // Stops the area's own timer, so that the steps counted below are the ones made here. 400
    // steps of 2 degrees are 800 degrees, which takes the angle through the wrap at least twice.
    m_area->stopAnimi();
    for (int tick = 0; tick < 400; ++tick) {
        m_area->animi();
        EXPECT_GT(HomeFloderViewController::degree(), -360);
        EXPECT_LE(HomeFloderViewController::degree(), 0);
        EXPECT_GE(HomeFloderViewController::alpha(), 0.2f);
        EXPECT_LE(HomeFloderViewController::alpha(), 1.06f);
    }
    // The pulse goes both ways.
    float low = 2, high = -1;
    for (int tick = 0; tick < 40; ++tick) {
        m_area->animi();
        // low and high start at 2 and -1, outside the pulse's range, so the first step replaces
        // both. Forty steps must be enough to come near each end.
        low = qMin(low, HomeFloderViewController::alpha());
        high = qMax(high, HomeFloderViewController::alpha());
    }
    EXPECT_LT(low, 0.35f);
    EXPECT_GT(high, 0.95f);
}

TEST_F(DropAreaTest, TheRingRunsOnItsOwnAfterLoadingUntilStopped)
{
    // Nothing in the test starts the animation; the wait gives the event loop time to let the area
    // do it.
    QTRY_VERIFY(m_area->isAnimating());
    m_area->stopAnimi();
    EXPECT_FALSE(m_area->isAnimating());
}

TEST_F(DropAreaTest, AClickOpensThePanelAndHandsOverTheChoice)
{
    OpenPanelOptions asked;
    // Copies the options for the checks below and answers in place of the user. It captures asked
    // by reference, so it must not be called after this test has returned.
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked = options;
        return QStringList{path("B")};
    });
    QTest::mouseClick(m_area, Qt::LeftButton, {}, QPoint(10, 10));
    // With folder mode set and files not supported, the panel offers folders alone, one at a time,
    // starting in the home folder.
    EXPECT_FALSE(asked.canChooseFiles);
    EXPECT_TRUE(asked.canChooseDirectories);
    EXPECT_FALSE(asked.allowsMultipleSelection);
    EXPECT_EQ(asked.directory, QDir::homePath());
    ASSERT_EQ(m_owner.calls.size(), 1);
    EXPECT_EQ(m_owner.calls.first(), QStringList{path("B")});

    // An empty list is the answer for a cancelled panel. The count stays at 1 from the first
    // click, so no empty call was made.
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList(); });
    QTest::mouseClick(m_area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(m_owner.calls.size(), 1) << "cancelling hands over nothing";
}

TEST_F(DropAreaTest, HelpButtonTogglesThePopover)
{
    // The help button is expected in the mode without a folder; the area and its window grow from
    // 110 to 150 so that the taller content fits into the picture.
    m_area->setFolder(false);
    m_area->resize(560, 150);
    m_window.resize(560, 150);
    ASSERT_TRUE(m_area->helpButton()->isVisible());
    m_area->onPopup(m_area->helpButton());
    // Must stop the test on failure, because the popover is dereferenced next.
    ASSERT_NE(m_area->popover(), nullptr);
    EXPECT_TRUE(m_area->popover()->isVisible());
    Screenshot::save(&m_window, "HomeFloderViewController-grant-role.png", Screenshot::Taken::Now);
    Screenshot::save(m_area->popover(), "HomeHelpViewController.png", Screenshot::Taken::Now);
    // The same call closes the popover again, and the object itself stays available for the last
    // check.
    m_area->onPopup(m_area->helpButton());
    EXPECT_FALSE(m_area->popover()->isVisible());
}

} // namespace
