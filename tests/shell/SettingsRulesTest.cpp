/*
 * Checks the rules behind three settings: category switches, the minimum size for duplicates and
 * the placing of extension chips. ScanSwitches works on the shared UserDefaults::standard(), so
 * its tests run in a fixture that empties that store around each one. The size and chip tests
 * touch no stored settings and compare results with worked numbers. For chips, the layout call
 * returns placements and also updates the height passed to it.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "shell/DuplicateSizeSetting.h"
#include "shell/ExtensionChipLayout.h"
#include "shell/ScanSwitches.h"

namespace {

// The tests address categories by their position here: 2 is Trash and 7 is Broken LoginItems.
// Reordering the list changes what those indexes mean.
const QStringList categoryKeys{"User Cache", "User Log", "Trash", "Mail Attachments Cache", "iPhoto Cache", "IOS Software Updates",
    "IOS Photo Cache", "Broken LoginItems"};

class ScanSwitchesTest : public ::testing::Test
{
protected:
    // The standard defaults outlive a single test, so they are cleared on both sides: values from
    // earlier tests must not decide this one, and its own must not reach later ones.
    void SetUp() override { UserDefaults::standard().clear(); }
    void TearDown() override { UserDefaults::standard().clear(); }
};

TEST_F(ScanSwitchesTest, NothingStoredMeansEveryCategoryOn)
{
    ScanSwitches switches(categoryKeys);
    for (int i = 0; i < switches.count(); ++i)
        EXPECT_TRUE(switches.isOn(i)) << i;
    // Reading a switch must not store its default; absent keys stay absent.
    EXPECT_TRUE(UserDefaults::standard().allKeys().isEmpty());
}

TEST_F(ScanSwitchesTest, TheLastCategoryOnCannotBeSwitchedOff)
{
    ScanSwitches switches(categoryKeys);
    // Switching off 0 to 6 leaves 7 as the only category on.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(switches.setOn(i, false)) << i;
    EXPECT_FALSE(switches.setOn(7, false));
    EXPECT_TRUE(switches.isOn(7));
    // The refused change must not be stored either: the key stays absent, which reads as on.
    EXPECT_FALSE(UserDefaults::standard().contains("Broken LoginItems"));
    // Turning one back on frees the last one again.
    EXPECT_TRUE(switches.setOn(3, true));
    EXPECT_TRUE(switches.setOn(7, false));
    // A second object opened on the same file sees what is on disk, so this fails if the change
    // stayed in memory.
    EXPECT_FALSE(UserDefaults(UserDefaults::standardFilePath()).boolForKey("Broken LoginItems"));
}

TEST_F(ScanSwitchesTest, AbsentSwitchesCountAsOnForTheLastOneRule)
{
    ScanSwitches switches(categoryKeys);
    // Stored after switches was built, yet isOn(2) must report it, so values taken at construction
    // would not do. The seven keys without a value count as on, which is why 0 may be switched
    // off.
    UserDefaults::standard().setBool("Trash", false);
    EXPECT_TRUE(switches.setOn(0, false));
    EXPECT_FALSE(switches.isOn(0));
    EXPECT_FALSE(switches.isOn(2));
    EXPECT_TRUE(switches.isOn(1));
}

TEST_F(ScanSwitchesTest, SelectAllStoresEveryCategoryOn)
{
    ScanSwitches switches(categoryKeys);
    switches.setOn(1, false);
    switches.setOn(4, false);
    switches.selectAll();
    const UserDefaults disk(UserDefaults::standardFilePath());
    for (const QString &key : categoryKeys) {
        EXPECT_TRUE(disk.contains(key)) << key.toStdString();
        EXPECT_TRUE(disk.boolForKey(key)) << key.toStdString();
    }
}

TEST_F(ScanSwitchesTest, SwitchesStoredUnderOtherNamesDoNotApply)
{
    // Keys are the names in the interface language: after a language change
    // the stored switches no longer match, so every category reads on.
    UserDefaults::standard().setBool("User Cache", false);
    ScanSwitches japanese(QStringList{"ユーザーキャッシュ", "ユーザーログ"});
    EXPECT_TRUE(japanese.isOn(0));
    EXPECT_FALSE(ScanSwitches(categoryKeys).isOn(0));
}

TEST(DuplicateSizeSettingTest, SliderScaleAndItsInverse)
{
    // Values between whole slider positions are interpolated: 2.5 lies halfway between 100 and 500
    // and gives 300, and 4.5 gives (1000 + 25000) / 2 = 13000. From 5 upwards each unit adds
    // 25000.
    const struct
    {
        float s;
        float v;
    } points[]
        = {{0, 0}, {1, 50}, {2, 100}, {2.5f, 300}, {3, 500}, {3.5f, 750}, {4, 1000}, {4.5f, 13000}, {5, 25000}, {6, 50000}, {12, 200000}};
    for (const auto &p : points) {
        SCOPED_TRACE(p.s);
        EXPECT_FLOAT_EQ(DuplicateSizeSetting::vForSlide(p.s), p.v);
        EXPECT_FLOAT_EQ(DuplicateSizeSetting::sForValue(p.v), p.s);
    }
}

TEST(DuplicateSizeSettingTest, PlusAndMinusSteps)
{
    // Below 1000 a step is 10, from 1000 upwards plus adds 1000. Results stop at the limits: 995
    // goes to 1000 and not 1005, 5 goes down to 0, and 200000 does not grow.
    const struct
    {
        float from;
        float plus;
        float minus;
    } steps[] = {
        {995, 1000, 985},
        {1000, 2000, 990},
        {1500, 2500, 990},
        {1950, 2950, 1000},
        {2500, 3500, 1500},
        {5, 15, 0},
        {0, 10, 0},
        {200000, 200000, 199000},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_FLOAT_EQ(DuplicateSizeSetting::addStep(s.from), s.plus);
        EXPECT_FLOAT_EQ(DuplicateSizeSetting::reduceStep(s.from), s.minus);
    }
    // The first step stops at 1000, so the second already uses the larger step: 995, 1000, 2000.
    EXPECT_FLOAT_EQ(DuplicateSizeSetting::addStep(DuplicateSizeSetting::addStep(995)), 2000);
}

TEST(DuplicateSizeSettingTest, SizeText)
{
    // Fractions are cut off, not rounded, and the unit changes at 1000, not 1024: 2500 gives 2MB.
    EXPECT_EQ(DuplicateSizeSetting::getSizeString(999.9f), "999KB");
    EXPECT_EQ(DuplicateSizeSetting::getSizeString(0), "0KB");
    EXPECT_EQ(DuplicateSizeSetting::getSizeString(1000), "1MB");
    EXPECT_EQ(DuplicateSizeSetting::getSizeString(2500), "2MB");
    EXPECT_EQ(DuplicateSizeSetting::getSizeString(200000), "200MB");
}

TEST(ExtensionChipLayoutTest, ChipsFillRowsAndStartANewOneBefore310)
{
    int height = ExtensionChipLayout::baseHeight;
    // A placement is x, y and width. With a left margin and gaps of 10, the second chip starts at
    // 10 + 100 + 10 = 120; a new row starts 28 lower, the chip height of 18 plus 10.
    const QList<ExtensionChipLayout::Placement> placed = ExtensionChipLayout::layout({100, 100, 100}, 18, height);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed[0], (ExtensionChipLayout::Placement{10, 2, 100}));
    EXPECT_EQ(placed[1], (ExtensionChipLayout::Placement{120, 2, 100}));
    // 230 + 100 exceeds 310.
    EXPECT_EQ(placed[2], (ExtensionChipLayout::Placement{10, 30, 100}));
    EXPECT_EQ(height, 83);

    // A chip that ends exactly at 310 still fits its row.
    height = ExtensionChipLayout::baseHeight;
    const auto exact = ExtensionChipLayout::layout({140, 150}, 18, height);
    // 10 + 140 + 10 = 160, and 160 + 150 = 310.
    EXPECT_EQ(exact[1].x, 160);
    EXPECT_EQ(exact[1].y, exact[0].y);
}

TEST(ExtensionChipLayoutTest, ContentGrowsOneRowAtATimeKeepingChipsFromTheTop)
{
    int height = ExtensionChipLayout::baseHeight;
    QList<int> widths(8, 250); // one chip per row
    const auto placed = ExtensionChipLayout::layout(widths, 18, height);
    for (int i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].x, 10);
        EXPECT_EQ(placed[i].y, 2 + 28 * i);
        // Each row lies inside the content: its bottom edge at most the height.
        EXPECT_LE(placed[i].y + 18, height);
    }
    // Rows at 20, 48, 76 fit 83; each further row adds 28.
    EXPECT_EQ(height, 83 + 28 * 5);

    // Adding after the last chip continues where it stopped.
    int again = height;
    const auto more = ExtensionChipLayout::layout({40, 100}, 18, again, placed.last());
    // The last chip ends at 10 + 250 = 260, so the next starts at 270 and ends exactly at 310. The
    // chip of 100 then needs a new row, which adds 28 to the height.
    EXPECT_EQ(more[0], (ExtensionChipLayout::Placement{270, placed.last().y, 40}));
    EXPECT_EQ(more[1], (ExtensionChipLayout::Placement{10, placed.last().y + 28, 100}));
    EXPECT_EQ(again, height + 28);
}

} // namespace
