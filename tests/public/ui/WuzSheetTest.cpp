/*
 * Tests a sheet that lists running applications over a host window and keeps the window's Tools
 * menu switched off while it is shown. HostWindow plays both the window and the delegate: a test
 * fills the sheet with setApps, shows it with beginOnWindow and closes it through its button,
 * Escape or a direct call to end. On closing, the sheet calls sheetDisappear, where the host notes
 * how many Tools items are enabled at that moment, so the order of the two steps can be checked
 * afterwards. The host hears nothing unless setExtendDelegate was called first.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "public/ui/ToolsMenu.h"
#include "public/ui/WuzSheet.h"
#include "public/ui/WuzSheetDelegate.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

namespace {

// A main window of the test's own with a Tools menu, and a tool page that
// owns the sheet and goes on once it has gone.
class HostWindow : public QMainWindow, public WuzSheetDelegate
{
public:
    HostWindow()
    {
        resize(760, 520);
        QMenu *tools = menuBar()->addMenu("Tools");
        tools->setObjectName(ToolsMenu::objectName);
        for (const char *title : {"System Junk", "Privacy", "Uninstaller", "Duplicates"})
            toolActions.append(tools->addAction(title));
        // The separator is an action of the menu as well, but it is kept out of toolActions: the
        // expected five items are the four titles and Settings.
        tools->addSeparator();
        toolActions.append(tools->addAction("Settings"));
        QMenu *file = menuBar()->addMenu("File");
        otherAction = file->addAction("Close");

        // Has to come before the sheet is made, since centralWidget() returns null until a widget
        // is set.
        setCentralWidget(new QWidget);
        sheet = new WuzSheet(centralWidget());
        sheet->messageText()->setText("Please quit these applications before cleaning their data.");
        QPushButton *goOn = sheet->addButton("Continue");
        goOn->setObjectName("continue");
        QObject::connect(goOn, &QPushButton::clicked, sheet, &WuzSheet::end);
    }

    void sheetDisappear() override
    {
        ++disappeared;
        // Counted inside the callback, because once end has returned nothing shows whether the
        // items came back before or after this call.
        menusWhenTold = enabledTools();
    }

    // Counts from the host's own list rather than through ToolsMenu::actions, so the checks do not
    // rest on the lookup they test.
    int enabledTools() const
    {
        int count = 0;
        for (QAction *action : toolActions)
            count += action->isEnabled() ? 1 : 0;
        return count;
    }

    // The order is fixed: tests check the rows by it, and one takes mid(1) to get Chromium alone.
    static QList<RunningApplication> browsers()
    {
        RunningApplication first;
        first.pid = 101;
        first.name = "Firefox";
        first.executablePath = "/usr/lib/firefox/firefox";
        RunningApplication second;
        second.pid = 102;
        second.name = "Chromium";
        second.executablePath = "/usr/lib/chromium/chromium";
        return {first, second};
    }

    QList<QAction *> toolActions;
    QAction *otherAction = nullptr;
    WuzSheet *sheet = nullptr;
    int disappeared = 0;
    // Stays at -1 until the host is told; 0 is a real answer and could not serve as the start
    // value.
    int menusWhenTold = -1;
};

class WuzSheetTest : public ::testing::Test
{
protected:
    // A child such as the menu bar counts as visible only once its window is shown.
    void SetUp() override { m_host.show(); }
    HostWindow m_host;
};

TEST_F(WuzSheetTest, ToolsMenuItemsAreOffExactlyWhileTheSheetIsShown)
{
    EXPECT_EQ(ToolsMenu::actions(m_host.centralWidget()).size(), 5);
    m_host.sheet->setApps(HostWindow::browsers());
    m_host.sheet->setExtendDelegate(&m_host);
    m_host.sheet->beginOnWindow(m_host.centralWidget());

    EXPECT_TRUE(m_host.sheet->isVisible());
    EXPECT_EQ(m_host.enabledTools(), 0);
    EXPECT_TRUE(m_host.otherAction->isEnabled()) << "only the Tools menu is switched off";
    QListWidget *list = m_host.sheet->tableView();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Firefox");
    EXPECT_EQ(list->item(1)->text(), "Chromium");
    EXPECT_TRUE(Screenshot::save(m_host.sheet, "WuzSheet.png", Screenshot::Taken::Now));

    // The button is found by the object name set in HostWindow's constructor, and its click runs
    // end directly, so the checks below need no event loop.
    QTest::mouseClick(m_host.sheet->findChild<QPushButton *>("continue"), Qt::LeftButton);
    EXPECT_EQ(m_host.disappeared, 1);
    EXPECT_EQ(m_host.menusWhenTold, 0) << "the owner is told before the menus come back";
    EXPECT_FALSE(m_host.sheet->isVisible());
    EXPECT_EQ(m_host.enabledTools(), 5);
}

TEST_F(WuzSheetTest, TheApplicationDelegateIsToldBothChanges)
{
    QList<bool> told;
    ToolsMenu::setMenuItemHandler([&](bool enabled) {
        told.append(enabled);
        EXPECT_EQ(m_host.enabledTools(), enabled ? 5 : 0) << "the items have changed before the delegate hears of it";
    });
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    m_host.sheet->end();
    // The handler belongs to no window and refers to locals of this test. Left in place, the next
    // sheet shown would write to a list that no longer exists.
    ToolsMenu::setMenuItemHandler(nullptr);
    EXPECT_EQ(told, (QList<bool>{false, true}));
}

TEST_F(WuzSheetTest, TheSheetIsReusedWithNewApplicationsEachTime)
{
    m_host.sheet->setApps(HostWindow::browsers());
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    // An application that quits meanwhile stays listed until the owner replaces the list.
    EXPECT_EQ(m_host.sheet->tableView()->count(), 2);
    m_host.sheet->end();

    m_host.sheet->setApps(HostWindow::browsers().mid(1));
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    // One row shows that setApps replaces the list; adding to it would give three.
    ASSERT_EQ(m_host.sheet->tableView()->count(), 1);
    EXPECT_EQ(m_host.sheet->tableView()->item(0)->text(), "Chromium");
    m_host.sheet->end();
    EXPECT_EQ(m_host.enabledTools(), 5);
}

TEST_F(WuzSheetTest, EndWithoutADelegateClosesAndGivesTheMenusBack)
{
    m_host.sheet->setApps(HostWindow::browsers());
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    // With no delegate set, end has nobody to tell and must still hide the sheet and switch the
    // items on.
    m_host.sheet->end();
    EXPECT_FALSE(m_host.sheet->isVisible());
    EXPECT_EQ(m_host.disappeared, 0);
    EXPECT_EQ(m_host.enabledTools(), 5);
}

TEST_F(WuzSheetTest, EscapeEndsTheSheetLikeItsButtons)
{
    m_host.sheet->setExtendDelegate(&m_host);
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    QTest::keyClick(m_host.sheet, Qt::Key_Escape);
    EXPECT_FALSE(m_host.sheet->isVisible());
    // Told once and five items enabled: Escape runs the whole closing, not just a hide.
    EXPECT_EQ(m_host.disappeared, 1);
    EXPECT_EQ(m_host.enabledTools(), 5);
}

TEST_F(WuzSheetTest, AWindowWithoutAToolsMenuIsLeftAlone)
{
    // Declared before the sheet so that the sheet is destroyed first: a Qt parent deletes the
    // children it still has, which must not happen to an object on the stack.
    QWidget bare;
    bare.show();
    WuzSheet sheet(&bare);
    EXPECT_TRUE(ToolsMenu::actions(&bare).isEmpty());
    sheet.beginOnWindow(&bare);
    EXPECT_TRUE(sheet.isVisible());
    sheet.end();
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace

// The sheet hangs from below the window's menu bar, centred across the
// window, never over the menus.
TEST_F(WuzSheetTest, TheSheetHangsBelowTheWindowsMenuBar)
{
    // Positions on the screen are settled only once the window system has exposed the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    m_host.sheet->setApps(HostWindow::browsers());
    m_host.sheet->beginOnWindow(m_host.centralWidget());
    ASSERT_TRUE(m_host.sheet->isVisible());
    QMenuBar *bar = m_host.menuBar();
    // A native menu bar is drawn outside the window, so its height and position would say nothing
    // here.
    ASSERT_TRUE(bar->isVisible() && !bar->isNativeMenuBar());
    // Bottom edge in screen coordinates, to match the sheet's geometry. A bar at 40 with height 22
    // gives 62, and the sheet's top may then be 62, 63 or 64.
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    const QRect sheet = m_host.sheet->geometry();
    EXPECT_GE(sheet.top(), barBottom) << "the sheet covers the menu bar";
    EXPECT_LE(sheet.top(), barBottom + 2) << "the sheet hangs from the menu bar";
    // QRect::center rounds to whole pixels, so an odd and an even width can differ slightly though
    // both are centred.
    EXPECT_LE(qAbs(sheet.center().x() - m_host.geometry().center().x()), 2);
    m_host.sheet->end();
}
