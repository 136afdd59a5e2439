#include <QListWidget>
#include <gtest/gtest.h>

#include "browser/ui/BrowserCleanProgressViewController.h"
#include "platform/NotificationCenter.h"

// The seventeen module rows turn done one by one as the engine reports them.
TEST(BrowserCleanProgressTest, RowsTurnDoneByTheirDataKeyAndOnlyTheFirstHasTheSeparator)
{
    BrowserCleanProgressViewController panel;
    panel.resize(300, 600);
    ASSERT_EQ(panel.datas().size(), 17);
    EXPECT_EQ(panel.tableView()->count(), 17);
    for (int row = 0; row < 17; ++row) {
        EXPECT_TRUE(panel.rowWaiting(row));
        EXPECT_EQ(panel.rowHasSeparator(row), row == 0) << row;
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("broswerCleanModuleFinish"), QStringLiteral("Chrom History"));
    EXPECT_FALSE(panel.rowWaiting(4));
    EXPECT_TRUE(panel.rowWaiting(3));
    // A key no module has changes nothing.
    panel.moduleCleanFinish(QStringLiteral("Opera History"));
    int waiting = 0;
    for (int row = 0; row < 17; ++row)
        waiting += panel.rowWaiting(row) ? 1 : 0;
    EXPECT_EQ(waiting, 16);
    panel.updateData();
    EXPECT_TRUE(panel.rowWaiting(4));
}
