/*
 * Drives the sort drop-down through real mouse events and direct calls, and watches three things:
 * the DataSource it writes the chosen key and direction to, the delegate calls it makes, and its
 * own geometry. A click on the header unfolds the list, a click on a row stores the choice, asks
 * for one update and folds again. State and target geometry change at once while the visible
 * geometry follows by animation, so the tests check the first directly and wait for the second
 * with the QTRY macros.
 */
#include "public/ui/DropListViewController.h"
#include "platform/UserDefaults.h"
#include "public/DataSource.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/ViewTag.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Drop = DropListViewController;

// Counts the calls instead of reacting to them, so a test can tell one request from two and a
// plain fold from a fold after a choice.
struct ListController : DropListViewControllerDelegate
{
    void ascDataUpdate() override { ++updates; }
    void noDropDown() override { ++folds; }
    void dropUp() override { ++unfolds; }
    int updates = 0;
    int folds = 0;
    int unfolds = 0;
};

// The drop-down is a child of owner and is deleted with it. Members are destroyed in reverse
// order, so source and controller are already gone when that happens; owner has to stay the first
// member if the drop-down is to outlive neither window nor tests by hand-written cleanup.
struct DropFixture : ::testing::Test
{
    void SetUp() override
    {
        owner.resize(320, 260);
        drop = new Drop(&owner);
        drop->setGeometry(150, 30, 130, Drop::foldedHeight);
        drop->setDataSource(&source);
        drop->setIsDate(false);
        drop->setHasSize(true);
        drop->setDelegate(&controller);
        owner.show();
        // The window has to be on screen before mouse events and visibility checks mean anything.
        // A failure here in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Clicks the header, waits for the animation to end and checks the full height, so that the
    // rows are in their final places before a test clicks one.
    void unfold()
    {
        QTest::mouseClick(drop->headerButton(), Qt::LeftButton);
        QTRY_VERIFY(!drop->isAniming());
        ASSERT_EQ(drop->height(), Drop::unfoldedHeight);
    }

    QWidget owner;
    DataSource source;
    ListController controller;
    Drop *drop = nullptr;
};

} // namespace

TEST_F(DropFixture, HeaderNamesTheSortKey)
{
    // Key 0 is the one whose name depends on isVir: "Size" without it, "Type" with it. Key 1 reads
    // "Name" either way, and the keys -1 and 4 on each side of the range give an empty header.
    struct Case
    {
        qint64 key;
        bool isVir;
        const char *text;
    } cases[] = {{0, false, "Size"}, {0, true, "Type"}, {1, false, "Name"}, {2, false, "Selection"}, {3, false, "Date"}, {4, false, ""},
        {1, true, "Name"}, {-1, false, ""}};
    for (const Case &c : cases) {
        source.setType(c.key);
        drop->setIsVir(c.isVir);
        // Setting the same source again makes the header pick up the type that was changed behind
        // its back.
        drop->setDataSource(&source);
        EXPECT_EQ(drop->typeName(), QString(c.text)) << c.key << c.isVir;
        EXPECT_EQ(drop->headerText(), QString(c.text)) << c.key << c.isVir;
    }
    drop->setIsVir(true);
    // The row text follows setIsVir directly, with no new setDataSource in between.
    EXPECT_EQ(drop->rowText(Drop::TypeTable, 0), "Type");
    drop->setIsVir(false);
    EXPECT_EQ(drop->rowText(Drop::TypeTable, 0), "Size");
}

TEST_F(DropFixture, AFreshChoiceShowsSizeAscendingFolded)
{
    EXPECT_FALSE(drop->drop());
    EXPECT_EQ(drop->height(), Drop::foldedHeight);
    EXPECT_EQ(drop->headerText(), "Size");
    EXPECT_EQ(drop->headerImageName(), "sort-by-up");
    EXPECT_EQ(drop->backgroundImageName(), "sort-nomal");
    EXPECT_EQ(drop->numberOfRows(Drop::TypeTable), 3);
    EXPECT_EQ(drop->numberOfRows(Drop::AscTable), 2);
    const QStringList types{drop->rowText(Drop::TypeTable, 0), drop->rowText(Drop::TypeTable, 1), drop->rowText(Drop::TypeTable, 2)};
    EXPECT_EQ(types, (QStringList{"Size", "Name", "Selection"}));
    EXPECT_EQ(drop->rowText(Drop::AscTable, 0), "Ascending");
    EXPECT_EQ(drop->rowText(Drop::AscTable, 1), "Descending");
    // The checked rows mirror the source: type 0 and asc 0 mark the first row of each table.
    EXPECT_TRUE(drop->rowChecked(Drop::TypeTable, 0));
    EXPECT_FALSE(drop->rowChecked(Drop::TypeTable, 1));
    EXPECT_TRUE(drop->rowChecked(Drop::AscTable, 0));
    EXPECT_FALSE(drop->rowChecked(Drop::AscTable, 1));
}

TEST_F(DropFixture, TheHeaderUnfoldsDownwardKeepingTheTopEdge)
{
    QTest::mouseClick(drop->headerButton(), Qt::LeftButton);
    // These checks run before the animation has ended: the state, the delegate call and the target
    // are already final, while isAniming still reports movement. The target keeps x 150, y 30 and
    // width 130, so the growth is entirely at the lower edge.
    EXPECT_TRUE(drop->drop());
    EXPECT_TRUE(drop->isAniming());
    EXPECT_EQ(controller.unfolds, 1);
    EXPECT_EQ(drop->backgroundImageName(), "sort-click");
    EXPECT_EQ(drop->targetGeometry(), QRect(150, 30, 130, Drop::unfoldedHeight));

    // No hover marks while the animation runs.
    drop->enterCell(Drop::TypeTable, 1);
    EXPECT_FALSE(drop->rowHovered(Drop::TypeTable, 1));

    QTRY_VERIFY(!drop->isAniming());
    EXPECT_EQ(drop->geometry(), QRect(150, 30, 130, Drop::unfoldedHeight));
    drop->enterCell(Drop::TypeTable, 1);
    EXPECT_TRUE(drop->rowHovered(Drop::TypeTable, 1));
    drop->exitCell(Drop::TypeTable, 1);
    EXPECT_FALSE(drop->rowHovered(Drop::TypeTable, 1));
    drop->enterCell(Drop::AscTable, 0);
    // The hover mark is the view tagged 100 inside the row widget. The row is left hovered here on
    // purpose for the picture and for the fold check further down.
    EXPECT_EQ(ViewTag::of(ViewTag::find(drop->rowWidget(Drop::AscTable, 0), 100)), 100);
    EXPECT_TRUE(ViewTag::find(drop->rowWidget(Drop::AscTable, 0), 100)->isVisible());

    Screenshot::save(&owner, "sort-drop-down-open.png", Screenshot::Taken::Now);

    // The header folds it again, without a new choice.
    QTest::mouseClick(drop->headerButton(), Qt::LeftButton);
    EXPECT_FALSE(drop->drop());
    EXPECT_EQ(controller.folds, 1);
    EXPECT_EQ(controller.updates, 0);
    // The mark set on this row before the click must not survive the fold, even though exitCell
    // was never called for it.
    EXPECT_FALSE(drop->rowHovered(Drop::AscTable, 0));
    QTRY_COMPARE(drop->geometry(), QRect(150, 30, 130, Drop::foldedHeight));
}

TEST_F(DropFixture, ChoosingADirectionFoldsAndAsksForOneReSort)
{
    unfold();
    QTest::mouseClick(drop->rowWidget(Drop::AscTable, 1), Qt::LeftButton);

    // Row 1 of the direction table is stored as asc 1, and the key stays at 0. The choice alone
    // triggers both delegate calls, one update and one fold.
    EXPECT_EQ(source.asc(), 1);
    EXPECT_EQ(source.type(), 0);
    EXPECT_FALSE(drop->drop());
    EXPECT_EQ(controller.updates, 1);
    EXPECT_EQ(controller.folds, 1);
    EXPECT_EQ(drop->headerImageName(), "sort-by-down");
    EXPECT_EQ(drop->backgroundImageName(), "sort-nomal");
    EXPECT_TRUE(drop->rowChecked(Drop::AscTable, 1));
    EXPECT_FALSE(drop->rowChecked(Drop::AscTable, 0));
    EXPECT_EQ(drop->targetGeometry(), QRect(150, 30, 130, Drop::foldedHeight));
    QTRY_COMPARE(drop->geometry(), QRect(150, 30, 130, Drop::foldedHeight));
    // Counted again after the animation, since a second update sent at its end would re-sort the
    // list twice.
    EXPECT_EQ(controller.updates, 1);
    Screenshot::save(&owner, "sort-drop-down-folded.png", Screenshot::Taken::Now);
}

TEST_F(DropFixture, ChoosingAKeyUpdatesTheHeader)
{
    unfold();
    QTest::mouseClick(drop->rowWidget(Drop::TypeTable, 1), Qt::LeftButton);
    EXPECT_EQ(source.type(), 1);
    EXPECT_EQ(drop->headerText(), "Name");
    EXPECT_TRUE(drop->rowChecked(Drop::TypeTable, 1));
    EXPECT_EQ(controller.updates, 1);
}

TEST_F(DropFixture, SelectionsOutsideTheRowsAreIgnored)
{
    // The type table has rows 0 to 2 and the direction table 0 to 1, so -1, 3 and 2 are the values
    // just outside. Such a call must change neither the source nor the open state.
    unfold();
    for (auto [table, row] :
        {std::pair{Drop::TypeTable, -1}, std::pair{Drop::TypeTable, 3}, std::pair{Drop::AscTable, 2}, std::pair{Drop::AscTable, -1}})
        drop->selectionChanged(table, row);
    EXPECT_EQ(controller.updates, 0);
    EXPECT_TRUE(drop->drop());
    EXPECT_EQ(source.type(), 0);
    EXPECT_EQ(source.asc(), 0);
}

TEST_F(DropFixture, FoldingAtOnceNeedsNoAnimation)
{
    // No wait between the calls: setNoDrop(false) interrupts the running unfold and puts the
    // folded geometry in place directly. Both delegate calls are still made, one for each
    // direction.
    drop->setDrop();
    drop->setNoDrop(false);
    EXPECT_EQ(drop->geometry(), QRect(150, 30, 130, Drop::foldedHeight));
    EXPECT_FALSE(drop->isAniming());
    EXPECT_EQ(controller.unfolds, 1);
    EXPECT_EQ(controller.folds, 1);
}

TEST_F(DropFixture, TextsFollowTheInterfaceLanguage)
{
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("ja"));
    // The header is refreshed by setting the source again after the language changes.
    drop->setDataSource(&source);
    EXPECT_EQ(drop->headerText(), QString::fromUtf8("サイズ"));
    EXPECT_EQ(drop->rowText(Drop::AscTable, 1), QString::fromUtf8("降順"));
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("zh-Hans"));
    drop->setDataSource(&source);
    EXPECT_EQ(drop->rowText(Drop::TypeTable, 1), QString::fromUtf8("名称"));
    // The default is shared by the whole process, so it is removed here to give later tests the
    // normal language.
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

TEST_F(DropFixture, ThePointerOverARowShowsItsHoverMark)
{
    unfold();
    QWidget *name = drop->rowWidget(Drop::TypeTable, 1);
    // Starts at a point outside the drop-down, which begins at 150, 30, so that the next move
    // really enters the row.
    QTest::mouseMove(&owner, QPoint(5, 5));
    // The events go to owner, so the row's centre has to be converted into owner's coordinates.
    QTest::mouseMove(&owner, name->mapTo(&owner, name->rect().center()));
    EXPECT_TRUE(drop->rowHovered(Drop::TypeTable, 1));
    QTest::mouseMove(&owner, QPoint(5, 5));
    EXPECT_FALSE(drop->rowHovered(Drop::TypeTable, 1));
}

TEST_F(DropFixture, ChoicesHideOnlyOnceAFoldHasRun)
{
    // Counts visible rows over both tables, so a single number shows whether the choices are
    // shown, hidden or half hidden.
    const auto shownRows = [this] {
        int shown = 0;
        for (Drop::Table table : {Drop::TypeTable, Drop::AscTable}) {
            for (int row = 0; row < drop->numberOfRows(table); ++row)
                shown += drop->rowWidget(table, row)->isVisible() ? 1 : 0;
        }
        return shown;
    };
    const int all = drop->numberOfRows(Drop::TypeTable) + drop->numberOfRows(Drop::AscTable);
    // With no rows, the comparisons below would hold without testing anything.
    ASSERT_GT(all, 0);
    drop->setChoicesShown(false);
    EXPECT_EQ(shownRows(), 0);
    drop->setChoicesShown(true);
    EXPECT_EQ(shownRows(), all);

    // Unfolded again before the fold has run: the choices stay.
    drop->setDrop();
    drop->hideChoicesOnceFolded();
    // Past the fold's time: the choices must not go.
    QTest::qWait(Drop::foldDuration + 100);
    // The hide request was made while the list was open, and waiting 100 ms beyond foldDuration
    // proves that it had no late effect.
    EXPECT_EQ(shownRows(), all);

    // Folded: they go once the fold has had its time, not before.
    drop->setNoDrop(true);
    drop->hideChoicesOnceFolded();
    // Checked without running the event loop in between, so the rows must still be there straight
    // after the request.
    EXPECT_EQ(shownRows(), all);
    QTRY_COMPARE(shownRows(), 0);
}
