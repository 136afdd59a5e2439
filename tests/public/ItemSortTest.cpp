/*
 * Runs ItemSort::sort over random lists built from fixed seeds, so a failure repeats on the next
 * run. Where the comparison is a proper order, the result must equal that of std::stable_sort,
 * item by item. Where it contradicts itself, the tests ask only that every item survives and, for
 * some keys, that the two groups end up apart. Each item's place_id holds its starting position
 * and serves as its identity throughout.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>

#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/ScaneOuputObject.h"
#include "public/SettingModel.h"

namespace {

constexpr int itemCount = 1000;

// Random items of every kind the comparisons look at: leaves and groups,
// sizes with many ties, names in mixed case, dates (some unreadable), risky
// flags, check states.
ScaneOuputObjectList randomItems(unsigned seed)
{
    // The C++ standard fixes this engine's output for a given seed. Taking the remainder avoids
    // the standard distributions, whose results may differ between libraries.
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    ScaneOuputObjectList items;
    for (int i = 0; i < itemCount; ++i) {
        auto item = ScaneOuputObject::create();
        // Only 50 sizes for 1000 items, so ties are certain; without them stability would go
        // untested.
        item->setFileSize(pick(50) * 1000);
        QString name;
        // The length is drawn once, in the loop's first clause. Drawn in the condition, it would
        // change on each pass.
        for (int c = 0, length = 1 + pick(3); c < length; ++c)
            name.append(QChar(pick(2) ? 'a' + pick(4) : 'A' + pick(4)));
        item->setName(name);
        item->setDateStr(pick(10) == 0
                ? QStringLiteral("never")
                : QStringLiteral("2024-%1-%2").arg(1 + pick(3), 2, 10, QChar('0')).arg(1 + pick(5), 2, 10, QChar('0')));
        item->setIsBadCookie(pick(3) == 0);
        item->setIsCheck(pick(2));
        if (pick(4) == 0) {
            // The list is set before the children are drawn, because pick(4) may give 0 and the
            // item then keeps an empty list.
            item->setSubObjects({});
            for (int c = 0, children = pick(4); c < children; ++c) {
                auto child = ScaneOuputObject::create();
                child->setIsCheck(pick(2));
                item->addSubObject(child);
            }
        }
        item->setPlace_id(i); // identity, to check stability and permutation
        items.append(item);
    }
    return items;
}

std::set<qint64> identities(const ScaneOuputObjectList &items)
{
    std::set<qint64> ids;
    for (const auto &item : items)
        ids.insert(item->place_id());
    return ids;
}

TEST(ItemSort, ProperOrdersComeOutSortedAndStable)
{
    const DataSource keys[] = {{DataSource::Size, 0}, {DataSource::Size, 1}, {DataSource::Name, 0}, {DataSource::Name, 1},
        {DataSource::Date, 0}, {DataSource::Date, 1}};
    for (const DataSource &key : keys) {
        SCOPED_TRACE(testing::Message() << "key " << key.type() << " asc " << key.asc());
        ScaneOuputObjectList items = randomItems(7);
        // The copy shares the item objects but has its own order, so both sorts start from the
        // same sequence.
        ScaneOuputObjectList expected = items;
        const auto before = [&key](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) { return a->compareWithSort(*b, key) < 0; };
        // These keys are strict weak orders, so the standard stable sort is a fair referee.
        std::stable_sort(expected.begin(), expected.end(), before);
        ItemSort::sort(items, before);
        ASSERT_EQ(items.size(), expected.size());
        // Comparing ids instead of keys makes stability visible: two items of equal size that
        // changed places would match by size but differ by id.
        for (int i = 0; i < items.size(); ++i)
            ASSERT_EQ(items[i]->place_id(), expected[i]->place_id()) << "at " << i;
    }
}

TEST(ItemSort, RiskyCookiesComeFirstThoughTheKeyNeverAnswersEqual)
{
    for (qint64 asc : {0, 1}) {
        SCOPED_TRACE(asc);
        ScaneOuputObjectList items = randomItems(11);
        const std::set<qint64> before = identities(items);
        // No reference list is built here, since the standard sorts need a strict weak order and a
        // key that gives no "equal" for ties is not one.
        ItemSort::sort(items, [asc](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) {
            return a->compareWithSort(*b, DataSource(DataSource::RiskyCookie, asc)) < 0;
        });
        EXPECT_EQ(identities(items), before);
        // Ascending: every risky item before every safe one; descending: the reverse.
        EXPECT_TRUE(std::is_partitioned(items.begin(), items.end(), [asc](const auto &item) { return item->isBadCookie() == (asc == 0); }));
        // is_partitioned also holds for a list without risky items, so this shows that there was
        // something to separate.
        EXPECT_GT(std::count_if(items.begin(), items.end(), [](const auto &item) { return item->isBadCookie(); }), 0);
    }
}

TEST(ItemSort, SelectionOverLeavesAndGroupsStaysAPermutation)
{
    for (qint64 asc : {0, 1}) {
        SCOPED_TRACE(asc);
        ScaneOuputObjectList items = randomItems(23);
        const std::set<qint64> before = identities(items);
        auto choice = std::make_shared<DataSource>(DataSource::Selection, asc);
        // The comparison handed to the sort below takes no key, so the choice travels through the
        // shared SettingModel. It is reset straight after the sort to keep it out of later tests.
        SettingModel::shareSettingModel().setSource(choice);
        ItemSort::sort(items, &ScaneOuputObject::compareWithSort);
        SettingModel::shareSettingModel().setSource(nullptr);
        // Both checks are needed: ids alone would hide an item that came twice, size alone one
        // that replaced another.
        EXPECT_EQ(items.size(), itemCount);
        EXPECT_EQ(identities(items), before);

        // Among the leaves alone the order is a proper one: checked ones first (ascending).
        ScaneOuputObjectList leaves;
        for (const auto &item : items) {
            if (!item->hasSubObjects())
                leaves.append(item);
        }
        ItemSort::sort(leaves, [asc](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) {
            return a->compareWithSort(*b, DataSource(DataSource::Selection, asc)) < 0;
        });
        EXPECT_TRUE(std::is_partitioned(leaves.begin(), leaves.end(), [asc](const auto &item) { return item->isCheck() == (asc == 0); }));
    }
}

TEST(ItemSort, AnyAnswerStillYieldsEveryItemOnce)
{
    std::mt19937 random(5);
    for (int size : {0, 1, 2, 3, 17, itemCount}) {
        SCOPED_TRACE(size);
        QList<int> values(size);
        std::iota(values.begin(), values.end(), 0);
        // The answer ignores its arguments, so the same pair may get both answers. The sort must
        // still end and stay within the list, which std::sort does not promise for such a
        // comparison.
        ItemSort::sort(values, [&random](int, int) { return random() % 2 == 0; });
        // Putting the values back in order makes a loss or a repeat show as a gap: position i must
        // hold i again.
        std::sort(values.begin(), values.end());
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(values[i], i);
    }
}

} // namespace
