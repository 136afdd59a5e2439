/*
 * Sends mouse and help events to the findings tree of the results screen, whose row buttons are
 * painted and have no widget of their own. Both tests plant adware, launch, scan to the summary
 * and open the results before they touch the Nimbus group. One asks the right pane where each
 * button lies and acts there; the other swaps a list of ten thousand findings into the group and
 * watches how the tree's model takes it.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "AdwareScreenFixture.h"
#include "toolscreen/FileInfoWindow.h"

namespace {

// A closed window can still be among the top-level widgets until it is destroyed, so only a
// visible one counts.
FileInfoWindow *shownInfoWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<FileInfoWindow *>(window); info && info->isVisible())
            return info;
    }
    return nullptr;
}

// A finding's painted buttons: each says what it does and does it on its own row.
TEST_F(AdwareScreenTest, AFindingsPaintedButtonsActOnTheirRow)
{
    QList<QUrl> opened;
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    detail()->selectRow(groupIndex("Nimbus"));
    DetailRightVC *right = detail()->rightVC();
    const AdwareList findings = right->findings();
    ASSERT_GE(findings.size(), 2);
    QTreeWidget *tree = right->tableView();
    QWidget *rows = tree->viewport();
    // No widget sits in the button column, so the events below go to the viewport.
    EXPECT_EQ(tree->itemWidget(right->rowItem(0), 2), nullptr);
    const char *const tips[] = {"Show in Finder", "Viewer", "Ignore"};
    for (int which = 0; which < 3; ++which) {
        const QRect button = right->buttonRect(1, which);
        ASSERT_TRUE(rows->rect().contains(button)) << which;
        // sendEvent returns only after the event is handled, so the tip's text can be read on the
        // next line.
        QHelpEvent tip(QEvent::ToolTip, button.center(), rows->mapToGlobal(button.center()));
        QApplication::sendEvent(rows, &tip);
        EXPECT_EQ(QToolTip::text(), tips[which]) << which;
        QToolTip::hideText();
    }
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, right->buttonRect(1, 0).center());
    ASSERT_EQ(opened.size(), 1);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, right->buttonRect(1, 1).center());
    ASSERT_NE(shownInfoWindow(), nullptr);
    EXPECT_EQ(shownInfoWindow()->path(), findings.at(1)->path());
    shownInfoWindow()->close();
    // Beside the buttons nothing happens.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, right->buttonRect(1, 2).topRight() + QPoint(8, 0));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(right->findings().size(), findings.size());
}

// Ten thousand findings in a group fill the pane in one go with no widget per row.
TEST_F(AdwareScreenTest, TenThousandFindingsFillThePaneWithoutAWidgetPerRow)
{
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    const int nimbus = groupIndex("Nimbus");
    const AdwarePtr group = engine().adwares().at(nimbus);
    AdwareList many = group->subObjects();
    while (many.size() < 10'000) {
        const AdwarePtr fake = Adware::create();
        // The number is the finding's row: the size before the append is the index it gets, so the
        // last one is "fake 9999" in row 9999.
        fake->setName(QStringLiteral("fake %1").arg(many.size()));
        fake->setPath(home(QStringLiteral("Library/fake %1").arg(many.size())));
        fake->setSize(10);
        fake->setIsCheck(true);
        many.append(fake);
    }
    group->setSubObjects(many);
    DetailRightVC *right = detail()->rightVC();
    QTreeWidget *tree = right->tableView();
    // Set up before the selection so that it sees both fills; two signals leave one batch for
    // each, while rows added singly would give thousands.
    QSignalSpy inserts(tree->model(), &QAbstractItemModel::rowsInserted);
    detail()->selectRow(nimbus);
    right->reloadData();
    EXPECT_EQ(tree->topLevelItemCount(), 10'000);
    EXPECT_EQ(tree->model()->rowCount(), 10'000);
    EXPECT_LE(inserts.size(), 2);
    EXPECT_TRUE(tree->uniformRowHeights());
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(tree->itemWidget(right->rowItem(row), 2), nullptr);
    EXPECT_TRUE(tree->viewport()->findChildren<QWidget *>().isEmpty());
    // The last row's text is the last finding's.
    EXPECT_EQ(right->rowItem(9'999)->text(0), "fake 9999");
}

} // namespace
