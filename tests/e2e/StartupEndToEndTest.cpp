#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/TableRowView.h"
#include "shell/ToolCatalog.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/RestoreViewController.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupScreenFixture.h"
#include "startup/ui/StartupViewController.h"
#include "toolscreen/SettingsRowList.h"
#include "vc/window/MainWindow.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

class StartupEndToEnd : public StartupScreenTest
{
protected:
    StartupItemCell *agentCell(const QString &path) const
    {
        const StartObjectList items = screen()->shownItems();
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (items.at(row)->path() == path)
                return screen()->cellAt(row);
        }
        return nullptr;
    }
};

} // namespace

// The real screens through the application delegate over a home with two
// login items and two launch agents: every state lives in the files, so a
// new start of the screens shows what the last one did.
TEST_F(StartupEndToEnd, SwitchOffRestartRestoreAndRemove)
{
    launch();
    ASSERT_EQ(screen()->shownItems().size(), 4);

    // Off: an agent and a login item, each with its switch.
    click(agentCell(syncAgentPath())->switchButton()->clickArea());
    click(cell("Notes")->switchButton()->clickArea());
    EXPECT_EQ(agentProgram(syncAgentPath()), QStringList({"/usr/local/bin/acme-sync/disable", "--daemon"}));
    EXPECT_EQ(loginItemNames(), QStringList({"Player"}));
    ASSERT_EQ(StartupTestHome::records().size(), 1);
    EXPECT_EQ(StartupTestHome::records().first().toMap().value("Name").toString(), "Notes");

    // A new start of Moravel reads the same states back from the files.
    delegate.reset();
    StartupFunction::shareStartupFunction()->setData({});
    launch();
    ASSERT_EQ(screen()->shownItems().size(), 4);
    EXPECT_FALSE(cell("Notes")->switchButton()->state());
    EXPECT_FALSE(agentCell(syncAgentPath())->switchButton()->state());
    EXPECT_TRUE(cell("Player")->switchButton()->state());
    EXPECT_TRUE(agentCell(helperAgentPath())->switchButton()->state());

    // On again from the settings window's restore page.
    click(screen()->restoreButtonControl());
    RestoreViewController *restore = restorePage();
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(waitFor([restore] { return restore->isVisible(); }, 5000));
    ASSERT_EQ(restore->numberOfRows(), 2);
    int notesRow = -1;
    const StartObjectList off = StartupFunction::shareStartupFunction()->disableObjs();
    for (int row = 0; row < off.size(); ++row) {
        if (off.at(row)->name() == "Notes")
            notesRow = row;
    }
    ASSERT_GE(notesRow, 0);
    QWidget *line = restore->tableView()->row(notesRow);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(10, line->height() / 2));
    click(restore->restoreButton());
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes"}));
    EXPECT_TRUE(StartupTestHome::records().isEmpty());
    EXPECT_EQ(restore->numberOfRows(), 1);
    EXPECT_EQ(agentProgram(syncAgentPath()), QStringList({"/usr/local/bin/acme-sync/disable", "--daemon"}));
    delegate->settingsWindow()->close();

    // The startup page shows the restore after its next scan.
    ToolListCell *junk = delegate->window()->tableView()->cell(ToolCatalog::SystemJunk);
    QTest::mouseClick(junk, Qt::LeftButton, Qt::NoModifier, QPoint(junk->width() / 2, junk->height() - 30));
    openStartup();
    ASSERT_TRUE(waitFor([this] { return cell("Notes") && cell("Notes")->switchButton()->state(); }));

    // Removed for good: the switched-off agent's file goes.
    StartupItemCell *sync = agentCell(syncAgentPath());
    hover(sync);
    click(sync->removeButton());
    EXPECT_FALSE(QFileInfo::exists(syncAgentPath()));
    EXPECT_TRUE(QFileInfo::exists(helperAgentPath()));
    EXPECT_EQ(screen()->shownItems().size(), 3);
}
