/*
 * Checks the item that result lists are made of: its defaults, how a check spreads through a tree
 * of items, and the comparisons that put lists in order. An item is a leaf or a group, and a group
 * stays one even with no children. The comparisons return -1 when the receiver goes first, 1 when
 * it goes after and 0 for a tie. Some have a fixed order; others read the sort choice current in
 * the shared SettingModel, so a test that uses them sets a choice first, keeps it alive while
 * sorting and clears it at the end.
 */
#include <QFile>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/ScaneOuputObject.h"
#include "public/SettingModel.h"
#include "security/VirtualScan.h"
#include "support/TestEnvironment.h"

namespace {

// Small builders so a table row reads like the items it compares.
ScaneOuputObjectPtr leaf(std::function<void(ScaneOuputObject &)> fill = {})
{
    // The default fill is empty, and calling an empty std::function throws, hence the test before
    // the call.
    auto item = ScaneOuputObject::create();
    if (fill)
        fill(*item);
    return item;
}

// Makes one leaf for each flag in childChecks. ownCheck is the group's own flag, which is
// independent of its children's flags.
ScaneOuputObjectPtr group(std::initializer_list<bool> childChecks, bool ownCheck = false)
{
    auto item = ScaneOuputObject::create();
    // Giving it a list, though an empty one, is what turns the item into a group, so group({}) is
    // a group without children and not a leaf.
    item->setSubObjects({});
    item->setIsCheck(ownCheck);
    for (bool check : childChecks)
        item->addSubObject(leaf([check](ScaneOuputObject &o) { o.setIsCheck(check); }));
    return item;
}

ScaneOuputObjectPtr sized(qint64 size)
{
    return leaf([size](ScaneOuputObject &o) { o.setFileSize(size); });
}
ScaneOuputObjectPtr named(const char *name)
{
    return leaf([name](ScaneOuputObject &o) { o.setName(QString::fromUtf8(name)); });
}
ScaneOuputObjectPtr checked(bool check)
{
    return leaf([check](ScaneOuputObject &o) { o.setIsCheck(check); });
}
// Takes the day as text and not as a date, so that a row can also hold a day that cannot be read.
ScaneOuputObjectPtr dated(const char *day)
{
    return leaf([day](ScaneOuputObject &o) { o.setDateStr(QString::fromUtf8(day)); });
}
ScaneOuputObjectPtr risky(bool bad)
{
    return leaf([bad](ScaneOuputObject &o) { o.setIsBadCookie(bad); });
}

TEST(ScaneOuputObject, ANewItemIsAnUncheckedEmptyLeafWithoutTitle)
{
    ScaneOuputObject item;
    EXPECT_EQ(item.name(), "no title");
    EXPECT_FALSE(item.isCheck());
    EXPECT_EQ(item.fileSize(), 0);
    EXPECT_FALSE(item.hasSubObjects());
    EXPECT_TRUE(item.subObjects().isEmpty());
    // A leaf has no list to change, so this pointer is null and must be tested before use, while
    // subObjects() can be read on a leaf too and is then empty.
    EXPECT_EQ(item.mutableSubObjects(), nullptr);
    EXPECT_FALSE(item.loading());
    EXPECT_FALSE(item.canotRemove());
    EXPECT_FALSE(item.isLogin());
    EXPECT_FALSE(item.isBadCookie());
    EXPECT_TRUE(item.path().isEmpty());
    EXPECT_TRUE(item.icon().isEmpty());

    // Only a name never set reads "no title".
    item.setName("");
    EXPECT_EQ(item.name(), "");
    item.setName("Caches");
    EXPECT_EQ(item.name(), "Caches");
}

TEST(ScaneOuputObject, CheckingAGroupReachesEveryLeafAndLeavesTheGroupsOwnFlag)
{
    auto inner1 = group({false, false});
    auto inner2 = group({false, true, false});
    auto outer = ScaneOuputObject::create();
    // Two groups and a leaf side by side, so the call must go down two levels in one place and one
    // level in another. inner2 starts with mixed flags, which shows that a check sets them and
    // does not flip them.
    outer->setSubObjects({inner1, inner2, checked(false)});

    outer->setCheck(true);
    for (const auto &leafItem : inner1->subObjects())
        EXPECT_TRUE(leafItem->isCheck());
    for (const auto &leafItem : inner2->subObjects())
        EXPECT_TRUE(leafItem->isCheck());
    EXPECT_TRUE(outer->subObjects()[2]->isCheck());
    // Groups are passed through and not marked, so the flag of a group does not tell whether the
    // leaves below it are checked.
    EXPECT_FALSE(outer->isCheck());
    EXPECT_FALSE(inner1->isCheck());

    outer->setCheck(false);
    for (const auto &leafItem : inner2->subObjects())
        EXPECT_FALSE(leafItem->isCheck());

    // A group whose own flag is set keeps it when its children are cleared.
    auto flagged = group({true}, true);
    flagged->setCheck(false);
    // Without this case, a group whose flag was cleared along with its children would go
    // unnoticed, as the groups above start unchecked.
    EXPECT_TRUE(flagged->isCheck());
    EXPECT_FALSE(flagged->subObjects()[0]->isCheck());

    // A group with an empty child list changes nothing; setIsCheck touches only the item.
    auto empty = group({});
    // An item with an empty list still counts as a group here; taken for a leaf, it would have
    // been checked.
    empty->setCheck(true);
    EXPECT_FALSE(empty->isCheck());
    auto withChild = group({false});
    withChild->setIsCheck(true);
    EXPECT_TRUE(withChild->isCheck());
    EXPECT_FALSE(withChild->subObjects()[0]->isCheck());
}

// One row of the comparison tables: the item asked, the item it is compared with and the answer.
// Three tests share it, and they read the key in different ways.
struct SortCase
{
    const char *what;
    // A DataSource type where the sort choice is tested, but a plain number that picks the method
    // in TheFixedComparisons.
    qint64 key;
    // 0 is the order a row's name describes and 1 turns it round; the fixed comparisons leave it
    // unused.
    qint64 asc;
    // A function and not an item, so the items are built when the row runs and no row can change
    // those of another.
    std::function<ScaneOuputObjectPtr()> receiver;
    std::function<ScaneOuputObjectPtr()> argument;
    int expected;
};

// Dates run from old to new with asc 0, and a day that cannot be read goes last in both
// directions: its rows expect 1 for asc 0 and for asc 1. Two unreadable days tie, and "31-12-2024"
// counts as unreadable. For the risky key the receiver's flag alone decides, so the answer is
// never 0, even for two equal items.
TEST(ScaneOuputObject, CompareWithSortFollowsEveryKeyInBothDirections)
{
    using DS = DataSource;
    // The size rows include INT64_MAX against -2, whose difference does not fit in 64 bits, so
    // sizes have to be compared and not subtracted. A tie stays 0 when the order is reversed. A
    // key that is none of the known ones, here 9, sorts by name.
    const SortCase cases[] = {
        {"size: larger first", DS::Size, 0, [] { return sized(10); }, [] { return sized(5); }, -1},
        {"size: smaller after", DS::Size, 0, [] { return sized(5); }, [] { return sized(10); }, 1},
        {"size: reversed", DS::Size, 1, [] { return sized(10); }, [] { return sized(5); }, 1},
        {"size: equal", DS::Size, 0, [] { return sized(7); }, [] { return sized(7); }, 0},
        {"size: equal reversed", DS::Size, 1, [] { return sized(7); }, [] { return sized(7); }, 0},
        {"size: huge values do not overflow", DS::Size, 0, [] { return sized(INT64_MAX); }, [] { return sized(-2); }, -1},

        {"name: a before B", DS::Name, 0, [] { return named("apple"); }, [] { return named("Banana"); }, -1},
        {"name: reversed", DS::Name, 1, [] { return named("apple"); }, [] { return named("Banana"); }, 1},
        {"name: case ignored", DS::Name, 0, [] { return named("Cache"); }, [] { return named("cache"); }, 0},
        {"name: no title sorts as its text", DS::Name, 0, [] { return leaf(); }, [] { return named("a"); }, 1},
        {"name: any other key", 9, 0, [] { return named("b"); }, [] { return named("A"); }, 1},
        {"name: any other key reversed", 9, 1, [] { return named("b"); }, [] { return named("A"); }, -1},

        {"selection: checked leaf first", DS::Selection, 0, [] { return checked(true); }, [] { return checked(false); }, -1},
        {"selection: unchecked leaf after", DS::Selection, 0, [] { return checked(false); }, [] { return checked(true); }, 1},
        {"selection: reversed", DS::Selection, 1, [] { return checked(true); }, [] { return checked(false); }, 1},
        {"selection: reversed unchecked", DS::Selection, 1, [] { return checked(false); }, [] { return checked(true); }, -1},
        {"selection: same flag", DS::Selection, 0, [] { return checked(true); }, [] { return checked(true); }, 0},
        {"selection: group before leaf", DS::Selection, 0, [] { return group({}); }, [] { return checked(true); }, -1},
        {"selection: group before leaf reversed", DS::Selection, 1, [] { return group({}); }, [] { return checked(true); }, 1},
        {"selection: leaf against group uses the group's own flag", DS::Selection, 0, [] { return checked(true); },
            [] {
                // Both children are checked but the group itself is not. The leaf asks for the
                // group's own flag, so it is checked against unchecked and goes first.
                return group({true, true}, false);
            },
            -1},
        {"selection: more checked children first", DS::Selection, 0,
            [] {
                // Two checked children against one in the other group; the number of children is
                // three in both and plays no part.
                return group({true, true, false});
            },
            [] {
                return group({true, false, false});
            },
            -1},
        {"selection: fewer checked children after", DS::Selection, 0, [] { return group({false}); }, [] { return group({true}); }, 1},
        {"selection: children reversed", DS::Selection, 1,
            [] {
                // Two checked children against one would go first, and the reversed order makes
                // that 1.
                return group({true, true});
            },
            [] { return group({true}); }, 1},
        {"selection: equal counts", DS::Selection, 0,
            [] {
                // One checked child on each side is a tie, wherever in the list it stands.
                return group({true, false});
            },
            [] {
                return group({false, true});
            },
            0},
        {"selection: grandchildren do not count", DS::Selection, 0,
            [] {
                // The one direct child is a group whose own flag is off. The two checked leaves
                // below it are not counted, so this is 0 against 0 and a tie.
                auto g = group({});
                g->addSubObject(group({true, true}));
                return g;
            },
            [] { return group({false}); }, 0},

        {"date: older first", DS::Date, 0, [] { return dated("2023-01-05"); }, [] { return dated("2024-01-01"); }, -1},
        {"date: newer after", DS::Date, 0, [] { return dated("2024-01-01"); }, [] { return dated("2023-01-05"); }, 1},
        {"date: reversed", DS::Date, 1, [] { return dated("2023-01-05"); }, [] { return dated("2024-01-01"); }, 1},
        {"date: same day whatever else", DS::Date, 0,
            [] {
                auto i = dated("2024-03-01");
                // Size and name differ from the other item's, yet neither breaks the tie between
                // equal days.
                i->setFileSize(99);
                i->setName("x");
                return i;
            },
            [] { return dated("2024-03-01"); }, 0},
        {"date: unreadable goes last", DS::Date, 0, [] { return dated("yesterday"); }, [] { return dated("2024-03-01"); }, 1},
        {"date: unreadable goes last reversed", DS::Date, 1, [] { return dated(""); }, [] { return dated("2024-03-01"); }, 1},
        {"date: two unreadable", DS::Date, 0, [] { return dated(""); }, [] { return dated("31-12-2024"); }, 0},

        {"risky: risky first", DS::RiskyCookie, 0, [] { return risky(true); }, [] { return risky(false); }, -1},
        {"risky: only the receiver counts", DS::RiskyCookie, 0, [] { return risky(true); }, [] { return risky(true); }, -1},
        {"risky: safe receiver after", DS::RiskyCookie, 0, [] { return risky(false); }, [] { return risky(true); }, 1},
        {"risky: never equal", DS::RiskyCookie, 0, [] { return risky(false); }, [] { return risky(false); }, 1},
        {"risky: reversed", DS::RiskyCookie, 1, [] { return risky(true); }, [] { return risky(false); }, 1},
        {"risky: reversed safe", DS::RiskyCookie, 1, [] { return risky(false); }, [] { return risky(false); }, -1},
    };

    SettingModel &model = SettingModel::shareSettingModel();
    // This pointer has to live through the loop: the model does not keep a choice alive, and a
    // fresh one would take its place.
    auto choice = std::make_shared<DataSource>();
    model.setSource(choice);
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ScaneOuputObjectPtr receiver = c.receiver();
        const ScaneOuputObjectPtr argument = c.argument();
        // The two-argument form is given its choice and runs before the model's choice is changed
        // for this row, so an answer read from the model would belong to the row before.
        EXPECT_EQ(receiver->compareWithSort(*argument, DataSource(c.key, c.asc)), c.expected);
        // The one-argument form reads the model's current choice at each call.
        choice->setType(c.key);
        choice->setAsc(c.asc);
        EXPECT_EQ(receiver->compareWithSort(*argument), c.expected);
    }
    // The model is shared by the tests, so the choice is taken out again and does not reach the
    // next one.
    model.setSource(nullptr);
}

TEST(ScaneOuputObject, TheFixedComparisons)
{
    // Two orders are easy to mix up: compareWithDate puts the later day first, while the Date key
    // of compareWithSort with asc 0 puts the older one first. The kinds rank Malware, Spyware,
    // Virus: "Exploit.B" counts as Spyware, and "Trojan.C" and "Worm.E" both count as Virus and so
    // tie.
    const SortCase cases[] = {
        {"compare: larger first", 0, 0, [] { return sized(10); }, [] { return sized(5); }, -1},
        {"compare: equal sizes", 0, 0, [] { return sized(5); }, [] { return sized(5); }, 0},
        {"compare: smaller after", 0, 0, [] { return sized(1); }, [] { return sized(5); }, 1},
        {"name: a before B", 1, 0, [] { return named("alpha"); }, [] { return named("Beta"); }, -1},
        {"name: case ignored", 1, 0, [] { return named("ABC"); }, [] { return named("abc"); }, 0},
        {"date: later day first", 2, 0, [] { return dated("2024-05-02"); }, [] { return dated("2024-05-01"); }, -1},
        {"date: earlier day after", 2, 0, [] { return dated("2024-05-01"); }, [] { return dated("2024-05-02"); }, 1},
        {"date: same day", 2, 0, [] { return dated("2024-05-01"); }, [] { return dated("2024-05-01"); }, 0},
        {"date: unreadable last", 2, 0, [] { return dated("soon"); }, [] { return dated("2024-05-01"); }, 1},
        {"kind: Malware before Spyware", 3, 0, [] { return named("OSX.malware.A"); }, [] { return named("Exploit.B"); }, -1},
        {"kind: Virus after Spyware", 3, 0, [] { return named("Trojan.C"); }, [] { return named("expl.D"); }, 1},
        {"kind: same kind", 3, 0, [] { return named("Trojan.C"); }, [] { return named("Worm.E"); }, 0},
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ScaneOuputObjectPtr a = c.receiver();
        const ScaneOuputObjectPtr b = c.argument();
        // No row expects 99, so a key that matches no case below fails the check and cannot pass
        // by chance.
        int result = 99;
        switch (c.key) {
        case 0:
            result = a->compare(*b);
            break;
        case 1:
            result = a->compareWithName(*b);
            break;
        case 2:
            result = a->compareWithDate(*b);
            break;
        case 3:
            result = a->compareWithVirSort2(*b);
            break;
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST(ScaneOuputObject, CompareWithVirSortPutsTheFindingKindInPlaceOfSize)
{
    using DS = DataSource;
    // Only the Size key changes its meaning, to the kind read from the name. The risky key falls
    // back to names here, so "b" against "a" gives 1 although neither item is risky.
    const SortCase cases[] = {
        {"kind: Malware before Virus", DS::Size, 0, [] { return named("x.Malware"); }, [] { return named("Trojan"); }, -1},
        {"kind: reversed", DS::Size, 1, [] { return named("x.Malware"); }, [] { return named("Trojan"); }, 1},
        {"kind: size plays no part", DS::Size, 0,
            [] {
                auto i = named("Worm");
                // 100 bytes against 0 would put this item first by size; as both names are of the
                // Virus kind, the answer is 0.
                i->setFileSize(100);
                return i;
            },
            [] { return named("Trojan"); }, 0},
        {"name", DS::Name, 0, [] { return named("alpha"); }, [] { return named("Beta"); }, -1},
        {"name reversed", DS::Name, 1, [] { return named("alpha"); }, [] { return named("Beta"); }, 1},
        {"risky key compares names", DS::RiskyCookie, 0, [] { return named("b"); }, [] { return named("a"); }, 1},
        {"selection", DS::Selection, 0, [] { return checked(true); }, [] { return checked(false); }, -1},
        {"selection reversed", DS::Selection, 1, [] { return checked(true); }, [] { return checked(false); }, 1},
        {"date", DS::Date, 0, [] { return dated("2020-01-01"); }, [] { return dated("2021-01-01"); }, -1},
        {"date reversed", DS::Date, 1, [] { return dated("2020-01-01"); }, [] { return dated("2021-01-01"); }, 1},
    };
    SettingModel &model = SettingModel::shareSettingModel();
    auto choice = std::make_shared<DataSource>();
    model.setSource(choice);
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.what);
        // compareWithVirSort takes no choice as an argument, so type and direction have to be in
        // the model's choice before the call.
        choice->setType(c.key);
        choice->setAsc(c.asc);
        EXPECT_EQ(c.receiver()->compareWithVirSort(*c.argument()), c.expected);
    }
    model.setSource(nullptr);
}

TEST(ScaneOuputObject, FindingKinds)
{
    // "malware" in any case is looked for before "expl", so a name with both, as in the second
    // line, is Malware. "expl" alone gives Spyware, and a name with neither is Virus.
    EXPECT_EQ(VirtualScan::typeNameWithName("Exploit.Java"), "Spyware");
    EXPECT_EQ(VirtualScan::typeNameWithName("OSX.MALWARE.expl"), "Malware");
    EXPECT_EQ(VirtualScan::typeNameWithName("x-malware"), "Malware");
    EXPECT_EQ(VirtualScan::typeNameWithName("Trojan.Flashback"), "Virus");
}

TEST(ScaneOuputObject, CompareWithDate2PutsPathsWithoutADateLast)
{
    // Of the three items below, only the first has a file behind its path. The path with no file
    // and the item with no path tie with each other, and a missing file goes after an existing one
    // whichever of the two is asked.
    const QString existing = TestEnvironment::home() + "/backup-1";
    QFile file(existing);
    // Has to succeed, because without the file the first item would be no different from the one
    // that is gone.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto present = leaf([&](ScaneOuputObject &o) { o.setPath(existing); });
    auto gone = leaf([&](ScaneOuputObject &o) { o.setPath(existing + "-gone"); });
    auto none = leaf();
    EXPECT_EQ(present->compareWithDate2(*gone), -1);
    EXPECT_EQ(gone->compareWithDate2(*present), 1);
    EXPECT_EQ(gone->compareWithDate2(*none), 0);
    EXPECT_EQ(present->compareWithDate2(*present), 0);
}

TEST(ScaneOuputObject, EachListSortsByTheChoiceItMadeCurrent)
{
    SettingModel &model = SettingModel::shareSettingModel();
    // A choice made without arguments sorts by size, largest first, as the expected order of the
    // first list shows.
    auto bySize = std::make_shared<DataSource>();
    auto byNameDescending = std::make_shared<DataSource>(DataSource::Name, DataSource::Descending);
    const auto makeList = [] {
        ScaneOuputObjectList list;
        // The starting order b, C, a is none of the orders expected below, so a sort that did
        // nothing would fail.
        for (auto [name, size] : {std::pair{"b", 1}, {"C", 3}, {"a", 2}}) {
            list.append(leaf([name, size](ScaneOuputObject &o) {
                o.setName(QString::fromUtf8(name));
                o.setFileSize(size);
            }));
        }
        return list;
    };
    const auto names = [](const ScaneOuputObjectList &list) {
        QStringList result;
        for (const auto &item : list)
            result.append(item->name());
        return result;
    };

    ScaneOuputObjectList first = makeList();
    ScaneOuputObjectList second = makeList();
    model.setSource(bySize);
    // The comparison asks the model for its choice while the sort runs, so setSource has to come
    // before the sort it is meant for.
    ItemSort::sort(first, &ScaneOuputObject::compareWithSort);
    model.setSource(byNameDescending);
    ItemSort::sort(second, &ScaneOuputObject::compareWithSort);
    EXPECT_EQ(names(first), (QStringList{"C", "a", "b"}));
    // Case is ignored, so going down the names C comes before b and a. The first list, checked
    // after the choice changed, keeps its order by size.
    EXPECT_EQ(names(second), (QStringList{"C", "b", "a"}));

    // Once a list's choice is gone, a fresh choice applies: largest first.
    byNameDescending.reset();
    ScaneOuputObjectList third = makeList();
    ItemSort::sort(third, &ScaneOuputObject::compareWithSort);
    EXPECT_EQ(names(third), (QStringList{"C", "a", "b"}));
    model.setSource(nullptr);
}

TEST(ScaneOuputObject, TravelsInsideAVariant)
{
    auto item = named("token");
    const QVariant carried = QVariant::fromValue(item);
    // Pointers are compared here, so the variant has to give back the very same item and not one
    // with equal fields.
    EXPECT_EQ(carried.value<ScaneOuputObjectPtr>(), item);
    const QVariant list = QVariant::fromValue(ScaneOuputObjectList{item});
    // value(0) gives a null pointer for an empty list, so a list lost on the way shows as a failed
    // check and not as a read past its end.
    EXPECT_EQ(list.value<ScaneOuputObjectList>().value(0), item);
}

} // namespace
