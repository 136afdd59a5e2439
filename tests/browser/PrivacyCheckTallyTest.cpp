/*
 * Checks that the check counts the shared engine reports match the flags actually set on a tree of
 * items. A fixture stores a small tree as one module and takes the row built for it. The first
 * test then runs a table of changes, each starting from the state the previous one left, and after
 * each compares the engine's answers with fixed numbers and a fresh walk of the tree. The second
 * uses items that were never stored, or whose list has been replaced. Both tests work on the same
 * engine, so each builds its own fixture first to replace the module's list.
 */
#include <functional>
#include <gtest/gtest.h>

#include "browser/BroswerManager.h"
#include "browser/PrivacyCheckTally.h"

namespace {

BroswerManager &engine()
{
    return BroswerManager::shareBroswerManager();
}

ScaneOuputObjectPtr leaf(bool checked = false)
{
    auto item = ScaneOuputObject::create();
    item->setIsCheck(checked);
    return item;
}

ScaneOuputObjectPtr group(const ScaneOuputObjectList &children)
{
    auto item = ScaneOuputObject::create();
    item->setSubObjects(children);
    return item;
}

// Two days of visits (three, one checked; two) and a day whose list holds
// a group of its own, stored as Chrome's history.
struct History
{
    // Members initialise in declaration order, so inner must stay above nested, and the days above
    // the list that collects them.
    ScaneOuputObjectPtr monday = group({leaf(true), leaf(), leaf()});
    ScaneOuputObjectPtr tuesday = group({leaf(), leaf()});
    ScaneOuputObjectPtr inner = group({leaf(), leaf(true)});
    ScaneOuputObjectPtr nested = group({inner, leaf()});
    ScaneOuputObjectList days{monday, tuesday, nested};
    ScaneOuputObjectPtr row;

    History()
    {
        // The list is stored before the row is asked for, so that the row stands for these days.
        engine().storeModule("Chrom History", days);
        row = engine().createData("History").first();
    }
    const ScaneOuputObjectPtr &visit(const ScaneOuputObjectPtr &day, int at) const { return day->subObjects().at(at); }
};

} // namespace

// Every way a check changes keeps the counts equal to a full walk of the flags.
TEST(PrivacyCheckTallyTest, TicksThroughTheEngineKeepCountsEqualToAWalk)
{
    History fx;
    // Only leaves count, at any depth: 3 + 2 + (2 + 1) = 8, with one checked in monday and one in
    // inner. The groups themselves add nothing.
    ASSERT_EQ(engine().dataCountWithoutCheck("Chrom History"), 8);
    ASSERT_EQ(engine().dataCount("Chrom History"), 2);
    struct Step
    {
        const char *what;
        std::function<void()> change;
        int checked;
        // A status is 0 when no leaf below is checked, 1 when some are and 2 when all are.
        int dayStatus; // of monday
        int rowStatus;
    };
    // The order matters, as each total builds on the last: 2 + 1 = 3, then 4, still 4 on the
    // repeat, then 4 - 3 = 1 once monday goes off. The first argument lists the groups above the
    // item, outermost first; some steps start below the row, yet the row's status must still be
    // right.
    const Step steps[] = {
        {"a visit below the row",
            [&] {
                engine().setItemCheck({fx.row.get(), fx.monday.get()}, fx.visit(fx.monday, 1), true);
            },
            3, 1, 1},
        {"a visit from its day", [&] { engine().setItemCheck({fx.monday.get()}, fx.visit(fx.monday, 2), true); }, 4, 2, 1},
        {"the same visit again", [&] { engine().setItemCheck({fx.monday.get()}, fx.visit(fx.monday, 2), true); }, 4, 2, 1},
        {"a day off", [&] { engine().setItemCheck({fx.row.get()}, fx.monday, false); }, 1, 0, 1},
        {"a nested group",
            [&] {
                engine().setItemCheck({fx.row.get(), fx.nested.get()}, fx.inner, true);
            },
            2, 0, 1},
        {"a leaf in a nested group",
            [&] {
                engine().setItemCheck({fx.nested.get(), fx.inner.get()}, fx.visit(fx.inner, 0), false);
            },
            1, 0, 1},
        {"the row", [&] { engine().setItemCheck({}, fx.row, true); }, 8, 2, 2},
        {"the module", [&] { engine().setCheck("Chrom History", false); }, 0, 0, 0},
        {"the group", [&] { engine().setGroupCheck("History", true); }, 8, 2, 2},
        {"every module", [&] { engine().setBrowserCheck(0, false); }, 0, 0, 0},
        {"a flag set directly, then recounted",
            [&] {
                // This sets the flag without going through the engine, so its counts are only
                // expected to match after the recount.
                fx.visit(fx.tuesday, 0)->setIsCheck(true);
                engine().recount();
            },
            1, 0, 1},
    };
    for (const Step &step : steps) {
        step.change();
        const PrivacyCheckTally::Counts walked = PrivacyCheckTally::walk(fx.days);
        EXPECT_EQ(engine().dataCount("Chrom History"), step.checked) << step.what;
        EXPECT_EQ(walked.checked, step.checked) << step.what;
        EXPECT_EQ(engine().dataCountWithoutCheck("Chrom History"), 8) << step.what;
        EXPECT_EQ(engine().checkStatusOf(*fx.monday), step.dayStatus) << step.what;
        EXPECT_EQ(engine().checkStatusOf(*fx.row), step.rowStatus) << step.what;
        EXPECT_EQ(engine().checkStatusOf(ScaneOuputObjectList{fx.row}), step.rowStatus) << step.what;
        // inner is included so that a group two levels down is checked as well as the days.
        for (const ScaneOuputObjectPtr &day : {fx.monday, fx.tuesday, fx.nested, fx.inner})
            EXPECT_EQ(engine().checkStatusOf(*day), PrivacyCheckTally::walk(*day).status()) << step.what;
        EXPECT_EQ(engine().dataCount2("History"), step.checked) << step.what;
        EXPECT_EQ(engine().allDataCount(), step.checked) << step.what;
        EXPECT_EQ(engine().hasCheck("Chrom History"), step.checked > 0) << step.what;
    }
}

// Items the engine does not hold are ticked and walked, never counted; a
// module stored again is counted again.
TEST(PrivacyCheckTallyTest, ItemsOutsideTheListsAreOnlyTickedAndAStoredListIsCountedAgain)
{
    History fx;
    const ScaneOuputObjectPtr stranger = group({leaf(), leaf()});
    engine().setItemCheck({}, stranger, true);
    EXPECT_EQ(engine().checkStatusOf(*stranger), 2);
    engine().setItemCheck({stranger.get()}, stranger->subObjects().first(), false);
    EXPECT_EQ(engine().checkStatusOf(*stranger), 1);
    EXPECT_EQ(engine().dataCount("Chrom History"), 2);
    // An empty list reads as unchecked, not as fully checked.
    EXPECT_EQ(engine().checkStatusOf(ScaneOuputObjectList{}), 0);

    // Another list in its place: the old items are no longer the module's.
    const ScaneOuputObjectPtr later = group({leaf(true)});
    engine().storeModule("Chrom History", {later});
    EXPECT_EQ(engine().dataCountWithoutCheck("Chrom History"), 1);
    EXPECT_EQ(engine().dataCount("Chrom History"), 1);
    // This visit was created checked, so unticking it is a real change: the count would fall from
    // 1 to 0 if the old items still counted.
    engine().setItemCheck({fx.monday.get()}, fx.visit(fx.monday, 0), false);
    EXPECT_EQ(engine().dataCount("Chrom History"), 1);
    // The same change on an item of the current list does reach the count, 1 to 0.
    engine().setItemCheck({later.get()}, later->subObjects().first(), false);
    EXPECT_EQ(engine().dataCount("Chrom History"), 0);
    EXPECT_EQ(engine().checkStatusOf(*later), 0);
}
