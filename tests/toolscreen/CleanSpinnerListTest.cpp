#include <QAbstractItemModel>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "toolscreen/CleanSpinnerList.h"

namespace {

QStringList paths(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << TestEnvironment::home() + QStringLiteral("/Pictures/beach %1.jpg").arg(i);
    return list;
}

void wheel(QWidget *target)
{
    const QPointF at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A row shows its path's name; while the clean runs every row spins; a mark
// replaces the spinner, and a row that stayed says why on a line of its own.
TEST(CleanSpinnerList, RowsShowNameSpinnerThenMarkAndReason)
{
    PainterWarnings painter;
    CleanSpinnerList list;
    list.resize(400, 300);
    list.show();
    list.setPaths(paths(3), true);
    ASSERT_EQ(list.numberOfRows(), 3);
    EXPECT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0)).toString(), "beach 1.jpg");
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(list.isSpinning(row));
        EXPECT_TRUE(list.isMarkShown(row));
        EXPECT_EQ(list.markOf(row), QString());
    }
    const qint64 angle = list.spinnerAngle();
    list.tick();
    EXPECT_NE(list.spinnerAngle(), angle);

    list.markRow(0, true);
    list.markRow(1, false, "it was changed after the scan");
    EXPECT_EQ(list.markOf(0), "check-ok");
    EXPECT_EQ(list.markOf(1), "check-problem");
    EXPECT_EQ(list.reasonOf(0), QString());
    EXPECT_EQ(list.reasonOf(1), "it was changed after the scan");
    EXPECT_FALSE(list.isSpinning(0));
    EXPECT_FALSE(list.isSpinning(1));
    EXPECT_TRUE(list.isSpinning(2));
    // A done row forgets an earlier reason; a row out of range changes nothing.
    list.markRow(0, true, "ignored for a row that went");
    EXPECT_EQ(list.reasonOf(0), QString());
    list.markRow(7, false, "nowhere");
    EXPECT_EQ(list.markOf(7), QString());

    // The row with a reason is taller; the rows under it move down.
    QCoreApplication::processEvents();
    const QRect first = list.visualRect(list.model()->index(0, 0));
    const QRect second = list.visualRect(list.model()->index(1, 0));
    const QRect third = list.visualRect(list.model()->index(2, 0));
    EXPECT_EQ(first.height(), CleanSpinnerList::rowHeight);
    EXPECT_EQ(second.height(), CleanSpinnerList::rowHeight + CleanSpinnerList::reasonHeight);
    EXPECT_EQ(third.top(), second.bottom() + 1);
    list.grab();
    painter.expectNone("clean spinner list");
}

// A finished list keeps or hides the spinners of rows without an outcome, as
// its owner chose.
TEST(CleanSpinnerList, IdleSpinnersShowUnlessHidden)
{
    const struct
    {
        bool hidden;
        bool shown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto &c : cases) {
        CleanSpinnerList list;
        list.setIdleSpinnersHidden(c.hidden);
        list.setPaths(paths(2), false);
        EXPECT_FALSE(list.isSpinning(0));
        EXPECT_EQ(list.isMarkShown(0), c.shown) << "hidden " << c.hidden;
        list.markRow(1, true);
        EXPECT_TRUE(list.isMarkShown(1)) << "a mark always shows";
    }
}

// The wheel scrolls the list from six rows' height on, and never before.
TEST(CleanSpinnerList, TheWheelScrollsFromSixRowsOn)
{
    const struct
    {
        int rows;
        bool scrolls;
    } cases[] = {{5, false}, {6, true}, {40, true}};
    for (const auto &c : cases) {
        CleanSpinnerList list;
        list.resize(300, 100);
        list.show();
        list.setPaths(paths(c.rows), true);
        QCoreApplication::processEvents();
        EXPECT_EQ(list.enable(), c.scrolls) << c.rows << " rows";
        wheel(list.viewport());
        EXPECT_EQ(list.verticalScrollBar()->value() > 0, c.scrolls && list.verticalScrollBar()->maximum() > 0) << c.rows << " rows";
    }
    // Five rows and a reason make six rows' height.
    CleanSpinnerList list;
    list.setPaths(paths(5), false);
    EXPECT_FALSE(list.enable());
    list.markRow(2, false, "it could not be removed");
    EXPECT_TRUE(list.enable());
}

// A hundred thousand paths are painted rows: no widget is made for any of them.
TEST(CleanSpinnerList, ALongListBuildsNoWidgetPerRow)
{
    CleanSpinnerList list;
    list.resize(400, 300);
    list.show();
    const int before = int(list.findChildren<QWidget *>().size());
    list.setPaths(paths(100000), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.numberOfRows(), 100000);
    EXPECT_EQ(int(list.findChildren<QWidget *>().size()), before);
    list.setPaths(QStringList(), false);
    EXPECT_EQ(list.numberOfRows(), 0);
}

} // namespace
