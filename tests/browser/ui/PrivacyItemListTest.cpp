/*
 * Tests the tree that lists found items by browser, day and visit, using small hand-made item
 * trees and one very large one. HistoryPane builds a shown pane whose visits and days are also
 * held as members, so a test can tick a row through the model and then look at the item object
 * behind it. Ticks are checked in both directions, down to the visits and up to the browser,
 * together with the pane's overall button state. Menus, hover buttons, unfolded days and the cost
 * of a hundred thousand rows are covered as well.
 */
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTreeView>
#include <gtest/gtest.h>

#include "browser/ui/BrowserDetailFileViewController.h"
#include "public/ScaneOuputObject.h"
#include "public/ui/ImageButton.h"

namespace {

ScaneOuputObjectPtr leaf(const QString &name, const QString &path)
{
    auto item = ScaneOuputObject::create();
    item->setName(name);
    item->setPath(path);
    return item;
}

ScaneOuputObjectPtr group(const QString &name, const ScaneOuputObjectList &children, const QString &icon = {})
{
    auto item = ScaneOuputObject::create();
    item->setName(name);
    // Days are made without an icon; only browser rows pass one.
    if (!icon.isEmpty())
        item->setIcon(icon);
    item->setSubObjects(children);
    return item;
}

Qt::CheckState state(const QModelIndex &row)
{
    return Qt::CheckState(row.data(Qt::CheckStateRole).toInt());
}

void tick(const QModelIndex &row, Qt::CheckState to)
{
    // An index gives out its model as const, so the cast is needed to reach setData, the call a
    // view makes when a check box is clicked.
    const_cast<QAbstractItemModel *>(row.model())->setData(row, int(to), Qt::CheckStateRole);
}

QStringList titles(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// A history pane on its own: Safari with one visit, Chrome with two days.
struct HistoryPane
{
    BrowserDetailFileViewController pane;
    ScaneOuputObjectPtr firstVisit = leaf("a.com", "https://a.com/");
    ScaneOuputObjectPtr secondVisit = leaf("b.com", "https://b.com/");
    ScaneOuputObjectPtr lateVisit = leaf("c.com", "https://c.com/");
    ScaneOuputObjectPtr monday = group("Monday", {firstVisit, secondVisit});
    ScaneOuputObjectPtr tuesday = group("Tuesday", {lateVisit});

    explicit HistoryPane(const QString &module = QStringLiteral("History"))
    {
        // The module is set before the items are shown, and it decides which menus and hover
        // buttons the visits get.
        pane.setModule(module);
        pane.resize(620, 520);
        pane.showItems({group("Safari", {group("Sunday", {leaf("s.com", "https://s.com/")})}, "safair-listicon-click"),
            group("Chrome", {monday, tuesday}, "chrome-listicon-click")});
        pane.show();
        QApplication::processEvents();
    }
    QAbstractItemModel *model() const { return pane.outlineView()->model(); }
    // Chrome is passed second, hence row 1. The index is built anew at each call, so it stays
    // usable after the model has been refilled, when a stored index might not.
    QModelIndex chrome() const { return model()->index(1, 0); }
    QModelIndex day(int row) const { return model()->index(row, 0, chrome()); }
};

} // namespace

TEST(PrivacyItemListTest, RowsShowTheirItemsAndTicksReachParentsAndChildren)
{
    HistoryPane fx;
    QAbstractItemModel *model = fx.model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Safari");
    EXPECT_EQ(fx.chrome().data().toString(), "Chrome");
    EXPECT_FALSE(fx.chrome().data(Qt::DecorationRole).value<QIcon>().isNull()) << "a browser row shows its browser's icon";
    // A browser has no path, so its tooltip is its name; a visit shows its address there.
    EXPECT_EQ(fx.chrome().data(Qt::ToolTipRole).toString(), "Chrome");
    const QModelIndex visit = model->index(1, 0, fx.day(0));
    EXPECT_EQ(visit.data().toString(), "b.com");
    EXPECT_EQ(visit.data(Qt::ToolTipRole).toString(), "https://b.com/");
    EXPECT_FALSE(visit.data(Qt::DecorationRole).isValid());
    EXPECT_EQ(fx.chrome().data(Qt::SizeHintRole).toSize().height(), BrowserDetailFileViewController::groupRowHeight);
    EXPECT_EQ(visit.data(Qt::SizeHintRole).toSize().height(), BrowserDetailFileViewController::itemRowHeight);
    EXPECT_TRUE(model->flags(visit) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(fx.pane.itemOf(visit), fx.secondVisit);
    EXPECT_EQ(fx.pane.rowOf(fx.secondVisit), visit);
    // Showing the items unfolds the top level only.
    EXPECT_TRUE(fx.pane.outlineView()->isExpanded(fx.chrome())) << "browsers open, days stay folded";
    EXPECT_FALSE(fx.pane.outlineView()->isExpanded(fx.day(0)));

    // One visit of two: its day and browser show mixed, the other browser stays off.
    tick(visit, Qt::Checked);
    EXPECT_TRUE(fx.secondVisit->isCheck());
    EXPECT_FALSE(fx.firstVisit->isCheck());
    EXPECT_EQ(state(visit), Qt::Checked);
    EXPECT_EQ(state(fx.day(0)), Qt::PartiallyChecked);
    EXPECT_EQ(state(fx.day(1)), Qt::Unchecked);
    EXPECT_EQ(state(fx.chrome()), Qt::PartiallyChecked);
    EXPECT_EQ(state(model->index(0, 0)), Qt::Unchecked);
    // 0 means nothing is ticked, 1 that some items are and 2 that all are; here it is one visit of
    // four.
    EXPECT_EQ(fx.pane.shownButton(), 1);

    // A click on a mixed box means none: both visits go off.
    tick(fx.day(0), Qt::Checked);
    EXPECT_FALSE(fx.secondVisit->isCheck());
    EXPECT_EQ(state(fx.day(0)), Qt::Unchecked);
    EXPECT_EQ(fx.pane.shownButton(), 0);

    // A day's tick reaches its visits; the whole browser then shows on.
    tick(fx.day(0), Qt::Checked);
    tick(fx.day(1), Qt::Checked);
    // The day's box was off after the mixed click, so the same request now ticks both of its
    // visits.
    EXPECT_TRUE(fx.firstVisit->isCheck() && fx.secondVisit->isCheck() && fx.lateVisit->isCheck());
    EXPECT_EQ(state(fx.chrome()), Qt::Checked);
    EXPECT_EQ(fx.pane.shownButton(), 1) << "Safari is still off";
    fx.pane.onAllCheck();
    EXPECT_EQ(state(fx.pane.outlineView()->model()->index(0, 0)), Qt::Checked);
    EXPECT_EQ(fx.pane.shownButton(), 2);
    fx.pane.onAllDecheck();
    EXPECT_EQ(state(fx.chrome()), Qt::Unchecked);
    EXPECT_FALSE(fx.lateVisit->isCheck());
}

TEST(PrivacyItemListTest, MenusAndHoverButtonsFollowTheRowAndTheGroup)
{
    struct Case
    {
        const char *module;
        QStringList visitMenu;
        bool hoverButtons;
    };
    // A visit's menu depends on the module: Cache offers two actions, History only the first and
    // Cookie none, and the hover buttons follow the same pattern.
    const Case cases[] = {
        {"History", {"Finder"}, true},
        {"Cache", {"Finder", "Viewer"}, true},
        {"Cookie", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module);
        HistoryPane fx{QString::fromLatin1(c.module)};
        QTreeView *tree = fx.pane.outlineView();
        const QModelIndex visit = fx.model()->index(0, 0, fx.day(0));
        // The menu is asked for while the day is still folded, so it does not depend on the row
        // being on screen.
        EXPECT_EQ(titles(fx.pane.menuFor(visit)), c.visitMenu);
        EXPECT_TRUE(fx.pane.menuFor(fx.day(0))->isEmpty()) << "a day has no actions";
        EXPECT_TRUE(fx.pane.menuFor(fx.chrome())->isEmpty());
        EXPECT_TRUE(fx.pane.menuFor({})->isEmpty());

        // Hovering a visit shows the buttons beside it; a day hides them.
        tree->expand(fx.day(0));
        // The day has to be open and laid out before the hover, because a folded row has no place
        // beside which buttons could stand.
        QApplication::processEvents();
        emit tree->entered(visit);
        EXPECT_EQ(fx.pane.finderButton()->isVisibleTo(&fx.pane), c.hoverButtons);
        // The second button needs a second action, so of the three modules only Cache shows it.
        EXPECT_EQ(fx.pane.viewerButton()->isVisibleTo(&fx.pane), c.hoverButtons && c.visitMenu.size() == 2);
        EXPECT_EQ(fx.pane.currentRow(), -1) << "only a browser row is a current row";
        emit tree->entered(fx.day(0));
        EXPECT_FALSE(fx.pane.finderButton()->isVisibleTo(&fx.pane));
    }
}

TEST(PrivacyItemListTest, OpenDaysStayOpenWhenTheListIsShownAgain)
{
    HistoryPane fx;
    QTreeView *tree = fx.pane.outlineView();
    tree->expand(fx.day(1));
    // Ticking everything updates the list; the day opened by hand must stay open and the other one
    // folded.
    fx.pane.onAllCheck();
    EXPECT_TRUE(tree->isExpanded(fx.day(1)));
    EXPECT_FALSE(tree->isExpanded(fx.day(0)));
    EXPECT_TRUE(tree->isExpanded(fx.chrome()));
}

TEST(PrivacyItemListTest, AHundredThousandVisitsAreOneModelWithoutAWidgetPerRow)
{
    BrowserDetailFileViewController pane;
    pane.setModule(QStringLiteral("History"));
    pane.resize(620, 520);
    pane.show();
    QApplication::processEvents();
    // Taken while the pane is empty but already shown, so the later count differs only if rows
    // bring widgets of their own.
    const qsizetype widgetsBefore = pane.outlineView()->viewport()->findChildren<QWidget *>().size();

    constexpr int visits = 100000;
    ScaneOuputObjectList day;
    day.reserve(visits);
    for (int i = 0; i < visits; ++i)
        day << leaf(QStringLiteral("site%1.com").arg(i), QStringLiteral("https://site%1.com/").arg(i));
    const ScaneOuputObjectPtr today = group("Today", day);
    pane.showItems({group("Chrome", {today}, "chrome-listicon-click")});
    QTreeView *tree = pane.outlineView();
    const QModelIndex chrome = tree->model()->index(0, 0);
    const QModelIndex dayRow = tree->model()->index(0, 0, chrome);
    // Days start folded, and without opening this one its visits would not be laid out, so the
    // widget check would prove nothing.
    tree->expand(dayRow);
    tree->scrollToBottom();
    // Painting at the bottom of the list makes the view handle its last rows.
    pane.grab();
    QApplication::processEvents();

    EXPECT_TRUE(tree->uniformRowHeights());
    EXPECT_EQ(tree->model()->rowCount(dayRow), visits);
    const QModelIndex last = tree->model()->index(visits - 1, 0, dayRow);
    EXPECT_EQ(last.data().toString(), QStringLiteral("site%1.com").arg(visits - 1));
    EXPECT_EQ(tree->viewport()->findChildren<QWidget *>().size(), widgetsBefore);
    // The first, middle and last rows stand for the rest; in this list they are rows 0, 50000 and
    // 99999.
    for (const int row : {0, visits / 2, visits - 1})
        EXPECT_EQ(tree->indexWidget(tree->model()->index(row, 0, dayRow)), nullptr);

    // One tick on the day reaches the last visit.
    tick(dayRow, Qt::Checked);
    // The list still holds the same item objects as the pane, so the tick can be read from its
    // last entry directly.
    EXPECT_TRUE(day.last()->isCheck());
    EXPECT_EQ(state(last), Qt::Checked);
}
