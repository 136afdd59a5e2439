/*
 * Drives the privacy results page through real mouse clicks and checks that each place showing a
 * tick count agrees. The fixture writes the browser stores, launches the window and scans; the
 * tests then open the results and click the boxes in the history tree. The same visit objects sit
 * behind the engine's counts and the tree's rows, so a recount of their flags can judge both. One
 * walk runs in three languages over a generated day put into the engine; the last test goes on to
 * a real clean and reads the database file afterwards.
 */
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/PrivacyCheckTally.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/SqliteDatabase.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "support/BrowserFixtures.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace fx = BrowserFixtures;

namespace {

BroswerManager &privacyTicksEngine()
{
    return BroswerManager::shareBroswerManager();
}

// One day of visits, none checked, made in memory: a store of a million
// rows would take the test far longer to write and read.
ScaneOuputObjectPtr generatedDay(int visits)
{
    ScaneOuputObjectList list;
    list.reserve(visits);
    // Bare items, shown as "no title": a text for each would only slow the test.
    for (int i = 0; i < visits; ++i)
        list.append(ScaneOuputObject::create());
    auto day = ScaneOuputObject::create();
    day->setName(QStringLiteral("2026-12-17"));
    day->setDateStr(QStringLiteral("2026-12-17"));
    day->setSubObjects(list);
    return day;
}

// A row without a check state gives an invalid variant, which reads as 0, that is Qt::Unchecked.
Qt::CheckState checkState(const QModelIndex &row)
{
    return Qt::CheckState(row.data(Qt::CheckStateRole).toInt());
}

// Clicks a row's box where the view draws it, as a person does.
void clickBox(QTreeView *tree, const QModelIndex &row)
{
    // The click is sent in viewport coordinates, so the row has to be in view, and the scrolling
    // settled, before its rectangle is asked for.
    tree->scrollTo(row);
    QApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualRect(row);
    // The style lays out a check box only when the option says the row has one; without this flag
    // there would be no box to aim at.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    // A failed assertion leaves only this helper: the caller goes on, and its next count check
    // fails as well.
    ASSERT_FALSE(box.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Puts a box on the scale of the tally's status(), which the check-all button's state is compared
// with too: 0 for none checked, 1 for some, 2 for all.
int statusOf(Qt::CheckState state)
{
    return state == Qt::Checked ? 2 : (state == Qt::PartiallyChecked ? 1 : 0);
}

} // namespace

// Ticks in the history list of a million generated visits of one day: every
// count, box and the check-all button agree with a full recount of the
// leaves' own flags (which are what the clean takes) after each click.
class PrivacyTicksTest : public PrivacyScreenTest
{
protected:
    static constexpr int kVisits = 1000000;

    void walkTicks(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        writeEveryStore();
        launch();
        scan();
        const ScaneOuputObjectPtr day = generatedDay(kVisits);
        // The generated day becomes the whole Firefox history before the results page is opened.
        // The total of exactly kVisits expected below depends on no other day being in that
        // module.
        privacyTicksEngine().storeModule("Firefox History", {day});
        openResults();
        BrowserDetailViewController *results = screen()->detailVC();
        BrowserDetailFileViewController *history = showGroup("History");
        ASSERT_NE(history, nullptr);
        QTreeView *tree = history->outlineView();
        const QModelIndex dayRow = history->rowOf(day);
        ASSERT_TRUE(dayRow.isValid());
        tree->expand(dayRow);
        // The day is the only one under its browser, so both boxes must always show the same
        // state.
        const QModelIndex firefox = dayRow.parent();
        const int historyRow = int(results->sortKeys().indexOf("History"));
        // The day's index is taken once and used through all the steps, so ticking must not reset
        // or move the model's rows.
        const auto visit = [&](int row) { return tree->model()->index(row, 0, dayRow); };

        // What every count and box shows, against a full recount.
        const auto agrees = [&](const QString &step) {
            // Walks all the visits anew and uses no stored count, so a running total that drifted
            // in the engine or the page shows up here.
            const PrivacyCheckTally::Counts shown = PrivacyCheckTally::walk(*day);
            PrivacyCheckTally::Counts all;
            for (const char *key : {"Safari History", "Chrom History", "Firefox History"})
                all += PrivacyCheckTally::walk(privacyTicksEngine().moduleData(key));
            EXPECT_EQ(privacyTicksEngine().dataCount("Firefox History"), shown.checked) << qPrintable(step);
            EXPECT_EQ(privacyTicksEngine().dataCountWithoutCheck("Firefox History"), kVisits) << qPrintable(step);
            EXPECT_EQ(statusOf(checkState(dayRow)), shown.status()) << qPrintable(step);
            EXPECT_EQ(statusOf(checkState(firefox)), shown.status()) << qPrintable(step);
            EXPECT_EQ(privacyTicksEngine().dataCount2("History"), all.checked) << qPrintable(step);
            EXPECT_EQ(history->shownButton(), all.status()) << qPrintable(step);
            // The row has its own scale: 0 for none, 1 for all, -1 for mixed. With all of Firefox
            // ticked but the other browsers off, status() is 1 and the row must say -1.
            const int rowState = all.checked == 0 ? 0 : (all.status() == 2 ? 1 : -1);
            EXPECT_EQ(results->rowState(historyRow), rowState) << qPrintable(step);
        };
        agrees("shown");

        struct Step
        {
            const char *what;
            std::function<void()> click;
            // Written by hand for each step, so a mistake shared by the recount and the shown
            // counts is still caught.
            qint64 firefoxChecked;
            Qt::CheckState dayState;
        };
        // Each step starts from the ticks the one before left, so the order matters. Firefox's
        // count goes 1, 2, 1, 0, 1000000, 999999, 0, 1000000, 1000000, 0, 1.
        const Step steps[] = {
            {"a visit", [&] { clickBox(tree, visit(3)); }, 1, Qt::PartiallyChecked},
            {"the last visit", [&] { clickBox(tree, visit(kVisits - 1)); }, 2, Qt::PartiallyChecked},
            {"the last visit again", [&] { clickBox(tree, visit(kVisits - 1)); }, 1, Qt::PartiallyChecked},
            // A mixed box goes off, then on.
            {"the day's box", [&] { clickBox(tree, dayRow); }, 0, Qt::Unchecked},
            {"the day's box again", [&] { clickBox(tree, dayRow); }, kVisits, Qt::Checked},
            {"a visit off", [&] { clickBox(tree, visit(500000)); }, kVisits - 1, Qt::PartiallyChecked},
            {"the browser's box", [&] { clickBox(tree, firefox); }, 0, Qt::Unchecked},
            {"the browser's box again", [&] { clickBox(tree, firefox); }, kVisits, Qt::Checked},
            // The other browsers' visits are off: the group's mixed box goes on.
            {"the group's box", [&] { click(results->rowBox(historyRow)); }, kVisits, Qt::Checked},
            {"uncheck all", [&] { click(history->allDecheckButton()); }, 0, Qt::Unchecked},
            {"a visit after all", [&] { clickBox(tree, visit(7)); }, 1, Qt::PartiallyChecked},
        };
        for (const Step &step : steps) {
            step.click();
            QApplication::processEvents();
            EXPECT_EQ(privacyTicksEngine().dataCount("Firefox History"), step.firefoxChecked) << step.what;
            EXPECT_EQ(checkState(dayRow), step.dayState) << step.what;
            agrees(QString::fromLatin1(step.what));
        }
        TextFit::expectFitsWhenSettled(delegate->window(), "privacy million ticks, " + code);
        saveScreenshot("privacy-million-ticks-" + code + ".png");
    }
};

TEST_F(PrivacyTicksTest, English)
{
    walkTicks("en");
}

TEST_F(PrivacyTicksTest, Japanese)
{
    walkTicks("ja");
}

TEST_F(PrivacyTicksTest, SimplifiedChinese)
{
    walkTicks("zh-Hans");
}

// A day's box and then at once one of its visits: the clean takes exactly
// the visits the list shows checked, and the store keeps the rest.
TEST_F(PrivacyTicksTest, TheCleanTakesWhatTheListShowsChecked)
{
    writeEveryStore();
    launch();
    scan();
    // Begins with nothing ticked: the engine's total must be exactly 1 later on, and a tick left
    // from the scan would add to it.
    privacyTicksEngine().setBrowserCheck(0, false);
    screen()->allHasCheck();
    openResults();
    BrowserDetailFileViewController *history = showGroup("History");
    QTreeView *tree = history->outlineView();
    tree->expandAll();
    QModelIndex chrome;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        if (tree->model()->index(row, 0).data().toString() == "Chrome")
            chrome = tree->model()->index(row, 0);
    }
    ASSERT_TRUE(chrome.isValid());
    QModelIndex twoVisits;
    // Two visits are the smallest day that can end half ticked, with one to take and one to keep.
    for (int row = 0; row < tree->model()->rowCount(chrome); ++row) {
        if (tree->model()->rowCount(tree->model()->index(row, 0, chrome)) == 2)
            twoVisits = tree->model()->index(row, 0, chrome);
    }
    ASSERT_TRUE(twoVisits.isValid());
    clickBox(tree, twoVisits);
    const QModelIndex second = tree->model()->index(1, 0, twoVisits);
    // The day's box ticked both visits; this click takes the second one off again, which leaves
    // only the first for the clean.
    clickBox(tree, second);
    QApplication::processEvents();
    // The addresses are read before the clean, while both rows are sure to exist, and are matched
    // with the url column afterwards.
    const QString kept = second.data(Qt::ToolTipRole).toString();
    const QString taken = tree->model()->index(0, 0, twoVisits).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(checkState(second), Qt::Unchecked);
    EXPECT_EQ(checkState(twoVisits), Qt::PartiallyChecked);
    EXPECT_EQ(privacyTicksEngine().dataCount2("History"), 1);
    EXPECT_EQ(privacyTicksEngine().allDataCount(), 1);

    click(screen()->removeButtonOnDetail());
    // The store may be read only once the clean is over; earlier, the taken address could still be
    // there.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000));
    EXPECT_EQ(screen()->removedCount(), 1);
    SqliteDatabase db(fx::chromeHistoryPath());
    ASSERT_TRUE(db.open());
    const auto rows = db.executeQuery("select url from urls order by url");
    ASSERT_TRUE(rows.has_value());
    QStringList left;
    for (const QVariantMap &row : *rows)
        left << row.value("url").toString();
    EXPECT_FALSE(left.contains(taken)) << qPrintable(taken);
    EXPECT_TRUE(left.contains(kept)) << qPrintable(kept);
    // The two checks above would pass even if other addresses had gone too; the size rules that
    // out.
    EXPECT_EQ(left.size(), 2);
    // The engine's own counts must follow the clean without another scan: two visits left and none
    // ticked.
    EXPECT_EQ(privacyTicksEngine().dataCountWithoutCheck("Chrom History"), 2);
    EXPECT_EQ(privacyTicksEngine().allDataCount(), 0);
}
