/*
 * Drives the page that lists switched-off startup items and puts the selected one back. Each test
 * starts with three items off and the shared engine's list empty, so what the page shows comes
 * from its own scan. The tests click rows and the button, then compare the page with the
 * login-item file, the agent's file and the stored records. They also follow the "startupUpdate"
 * notification, which the page both posts and listens to, with the sender as its object.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "public/ui/TableRowView.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/RestoreViewController.h"
#include "support/TextFit.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"

using namespace StartupTestHome;

namespace {

// Two login items and an agent, all switched off by an earlier session.
class RestorePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        writeLoginItems({loginEntry("Player", app("Player", "com.acme.player")), loginEntry("Notes", app("Notes"))});
        syncAgent
            = agent("com.acme.sync.plist", QVariantMap{{"Label", "com.acme.sync"}, {"ProgramArguments", QVariantList{"/opt/sync", "-d"}}});
        StartupFunction *engine = StartupFunction::shareStartupFunction();
        engine->scanObjects();
        ASSERT_TRUE(engine->setObjsEnable(engine->data(), true));
        // Empties the shared engine's list while the stored records stay, as after a restart; a
        // page that does not scan finds nothing here.
        engine->setData({});
        SettingModel::shareSettingModel().setSelectFile(true);
    }
    void TearDown() override { reset(); }

    // Clicks near the left edge at mid-height of the row. The row must exist: a failed ASSERT
    // returns from this helper, not from the test that called it.
    static void select(RestoreViewController &page, int row)
    {
        QWidget *line = page.tableView()->row(row);
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(10, line->height() / 2));
    }

    QString syncAgent;
};

QStringList rowNames(const RestoreViewController &page)
{
    QStringList names;
    for (int row = 0; row < page.tableView()->count(); ++row) {
        const QLabel *name = page.tableView()->row(row)->findChild<QLabel *>("text");
        // The tool tip goes first where there is one, so a name shortened in the label can still
        // be compared in full.
        names << (name->toolTip().isEmpty() ? name->text() : name->toolTip());
    }
    return names;
}

} // namespace

TEST_F(RestorePage, MakingThePageScansAndTellsTheOtherPages)
{
    QObject other;
    QList<QObject *> senders;
    // Registered before the page is made, because the update is posted while the page is being set
    // up.
    NotificationCenter::defaultCenter().addObserver(
        &other, "startupUpdate", [&](const Notification &note) { senders << note.object.value<QObject *>(); });
    RestoreViewController page;
    page.resize(640, 340);
    page.show();
    // Removed ahead of the ASSERT below, so an early return cannot leave behind an observer that
    // refers to dead locals.
    NotificationCenter::defaultCenter().removeObserver(&other);
    ASSERT_EQ(senders.size(), 1);
    EXPECT_EQ(senders.first(), &page);
    EXPECT_EQ(page.numberOfRows(), 3);
    EXPECT_EQ(rowNames(page), QStringList({"Player", "Notes", "sync"}));
    EXPECT_EQ(page.titleLabel()->text(), "Startup Optimizer");
    EXPECT_TRUE(page.restoreButton()->isEnabled());
    EXPECT_FALSE(page.noItmeText()->isVisible());
    EXPECT_EQ(page.tableView()->row(0)->findChild<QLabel *>("type")->text(), "Application");
    EXPECT_EQ(page.tableView()->row(2)->findChild<QLabel *>("type")->text(), "Server");
}

TEST_F(RestorePage, RestoringTheSelectedItemPutsItBackAndTheLastOneEmptiesThePage)
{
    RestoreViewController page;
    page.resize(640, 340);
    // The page has to be shown: isVisible() is false for a child of a hidden widget, and the empty
    // text is checked that way.
    page.show();
    QObject other;
    int updates = 0;
    // Registered after the page was made, so its first scan is not counted and three restores give
    // exactly 3.
    NotificationCenter::defaultCenter().addObserver(&other, "startupUpdate", [&](const Notification &) { ++updates; });

    // Without a selection the button does nothing.
    page.onRestore();
    EXPECT_EQ(page.numberOfRows(), 3);

    // Rows are restored from the bottom up, so 2, 1 and 0 stand for sync, Notes and Player.
    select(page, 2);
    page.restoreButton()->click();
    EXPECT_EQ(readPlist(syncAgent).value("ProgramArguments").toList(), QVariantList({"/opt/sync", "-d"}));
    EXPECT_EQ(rowNames(page), QStringList({"Player", "Notes"}));
    EXPECT_TRUE(page.restoreButton()->isEnabled());
    EXPECT_FALSE(page.noItmeText()->isVisible());
    EXPECT_EQ(updates, 1);

    select(page, 1);
    page.restoreButton()->click();
    // Switching off took the login entries out of the file, so its size counts those put back: 1
    // with Notes, 2 with Player as well.
    EXPECT_EQ(loginItems().size(), 1);
    select(page, 0);
    page.restoreButton()->click();
    EXPECT_EQ(loginItems().size(), 2);
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(page.numberOfRows(), 0);
    EXPECT_FALSE(page.restoreButton()->isEnabled());
    EXPECT_TRUE(page.noItmeText()->isVisible());
    EXPECT_EQ(page.noItmeText()->text(), "There is no startup project that needs to be reset.");
    EXPECT_EQ(updates, 3);
    NotificationCenter::defaultCenter().removeObserver(&other);
}

TEST_F(RestorePage, RestoreActsOnTheItemItsRowShowsWhenTheListChangedBehindIt)
{
    RestoreViewController page;
    page.resize(640, 340);
    page.show();
    ASSERT_EQ(rowNames(page), QStringList({"Player", "Notes", "sync"}));
    // Another window switches Player back on and tells nobody.
    StartupFunction *engine = StartupFunction::shareStartupFunction();
    ASSERT_TRUE(engine->setObjEnable(StartupTestHome::find(engine->data(), "Player"), false));

    // The page still shows Player, Notes, sync, while the engine's switched-off list is now Notes,
    // sync. Row 1 is Notes on the page but sync in the engine, so restoring by row number would
    // switch on the wrong item.
    select(page, 1);
    page.restoreButton()->click();
    QStringList names;
    for (const QVariant &entry : loginItems())
        names << entry.toMap().value("Name").toString();
    EXPECT_TRUE(names.contains("Notes")) << names.join(",").toStdString();
    // The agent on the next row of the engine's list stays off.
    EXPECT_NE(readPlist(syncAgent).value("ProgramArguments").toList(), QVariantList({"/opt/sync", "-d"}));
    EXPECT_EQ(rowNames(page), QStringList({"sync"}));
}

TEST_F(RestorePage, OnlyOtherPagesUpdatesRedrawIt)
{
    RestoreViewController page;
    page.resize(640, 340);
    page.show();
    // The items go back on behind the page's back.
    StartupFunction *engine = StartupFunction::shareStartupFunction();
    ASSERT_TRUE(engine->setObjsEnable(engine->disableObjs(), false));
    engine->scanObjects();

    // With itself as the sender the page keeps its three outdated rows; the same post from another
    // object below brings it down to none.
    NotificationCenter::defaultCenter().post("startupUpdate", QVariant::fromValue<QObject *>(&page));
    EXPECT_EQ(page.tableView()->count(), 3);
    EXPECT_TRUE(page.restoreButton()->isEnabled());

    QObject other;
    NotificationCenter::defaultCenter().post("startupUpdate", QVariant::fromValue<QObject *>(&other));
    EXPECT_EQ(page.tableView()->count(), 0);
    EXPECT_FALSE(page.restoreButton()->isEnabled());
    EXPECT_TRUE(page.noItmeText()->isVisible());
}

TEST_F(RestorePage, ASelectionThatLeavesNoRowDisablesTheButton)
{
    RestoreViewController page;
    page.resize(640, 340);
    page.show();
    select(page, 1);
    EXPECT_TRUE(page.restoreButton()->isEnabled());
    EXPECT_TRUE(page.tableView()->row(1)->isSelected());
    // Clears the selection in code and then calls the page's handler directly, which has to
    // disable the button again.
    page.tableView()->setSelectedRows({});
    page.tableViewSelectionDidChange();
    EXPECT_FALSE(page.restoreButton()->isEnabled());
}

TEST_F(RestorePage, WithoutAccessItShowsWhatWasLastScanned)
{
    // Must come before the page is made. Three items are off in the records, but without access
    // the page does not scan, and the list SetUp emptied gives 0 rows. SetUp turns access on again
    // for the next test.
    SettingModel::shareSettingModel().setSelectFile(false);
    RestoreViewController page;
    EXPECT_EQ(page.numberOfRows(), 0);
    EXPECT_FALSE(page.restoreButton()->isEnabled());
}

class RestorePageLanguage : public RestorePage, public ::testing::WithParamInterface<const char *>
{
};

// The button keeps its whole title as the settings window styles it, chosen
// and after each restore, down to the last item.
TEST_P(RestorePageLanguage, TheButtonShowsItsWholeTitleBeforeAndAfterEachRestore)
{
    // Set before the window and page exist, so their texts are made in this language; reset()
    // clears it in TearDown.
    UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(GetParam()));
    QWidget window;
    window.setStyleSheet(SettingsStyle::styleSheet());
    // Owned by the window, which deletes it.
    auto *page = new RestoreViewController(&window);
    window.resize(560, 340);
    page->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString where = QStringLiteral("restore page, %1").arg(QString::fromLatin1(GetParam()));
    // Starts at 3 and stops at 1: the button is checked with 3 and 2 rows before a restore and
    // with 2 and 1 after it.
    for (int left = page->numberOfRows(); left > 1; --left) {
        select(*page, 0);
        EXPECT_GT(TextFit::expectDrawnWhole(&window, page->restoreButton(), where + QStringLiteral(", chosen of %1").arg(left)), 0);
        page->restoreButton()->click();
        // Lets the event loop handle pending layout and paint work before the button is measured
        // again.
        QTest::qWait(20);
        ASSERT_EQ(page->numberOfRows(), left - 1);
        EXPECT_GT(TextFit::expectDrawnWhole(&window, page->restoreButton(), where + QStringLiteral(", restored to %1").arg(left - 1)), 0);
    }
}

// Test names may not contain a hyphen, so "zh-Hans" becomes "zhHans".
INSTANTIATE_TEST_SUITE_P(Languages, RestorePageLanguage, ::testing::Values("en", "ja", "zh-Hans"),
    [](const ::testing::TestParamInfo<const char *> &info) { return QString::fromLatin1(info.param).remove('-').toStdString(); });
