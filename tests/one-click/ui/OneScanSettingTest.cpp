/*
 * Checks the page that chooses which modules a one-click scan runs, by clicking its boxes and
 * reading the stored switches. A switch with no stored key counts as on, and the last one still on
 * cannot be turned off. Tests write any starting values first, call open(), click, then compare
 * boxes, keys and the alerts caught by the fixture.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "one-click/ui/OneScanSettingVC.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/ui/IndexButton.h"
#include "public/ui/TableRowView.h"
#include "toolscreen/SettingsRowList.h"

namespace {

// In row order: keys[row] is the switch behind checkBox(row), and the tests rely on that match.
const QStringList keys
    = {"OneScanSystemJunk", "OneScanAdwareCleanup", "OneScanDuplicatesFinder", "OneScanLargeOldFiles", "OneScanStartupOptimizer"};

class OneScanSettingTest : public ::testing::Test
{
protected:
    // Records each alert and answers it at once, so a refused click does not wait for a user.
    void SetUp() override
    {
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts << request;
            return AlertResult{};
        });
    }
    // The responder holds this fixture's pointer, so it goes before the fixture does.
    void TearDown() override { AlertPanel::setResponder(nullptr); }

    // Starting values have to be stored before this call, because the page is built here.
    void open()
    {
        page = std::make_unique<OneScanSettingVC>();
        page->resize(600, 418);
        page->show();
        QCoreApplication::processEvents();
    }
    void click(QWidget *control)
    {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
        QCoreApplication::processEvents();
    }
    static UserDefaults &defaults() { return UserDefaults::standard(); }

    std::unique_ptr<OneScanSettingVC> page;
    QList<AlertRequest> alerts;
};

} // namespace

// With no key stored all five boxes start on. Four can go, and the fifth click must leave its box
// on.
TEST_F(OneScanSettingTest, FreshDefaultsLetFourGoAndKeepTheLast)
{
    open();
    EXPECT_EQ(page->titleText()->text(), "Onekey Scan");
    for (int row = 0; row < OneScanSettingVC::rowCount; ++row)
        EXPECT_TRUE(page->checkBox(row)->isChecked()) << row;
    for (int row = 0; row < 4; ++row)
        click(page->checkBox(row));
    for (int row = 0; row < 4; ++row) {
        // The key has to exist: a missing one counts as on, so switching off must store an
        // explicit false.
        ASSERT_TRUE(defaults().contains(keys[row])) << row;
        EXPECT_FALSE(defaults().boolForKey(keys[row])) << row;
    }
    EXPECT_TRUE(alerts.isEmpty());

    click(page->checkBox(4));
    EXPECT_TRUE(page->checkBox(4)->isChecked());
    // The refused click stores nothing, not even a true.
    EXPECT_FALSE(defaults().contains(keys[4]));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, "Check Error");
    EXPECT_EQ(alerts.first().informativeText, "You must select one item to scan");
    EXPECT_EQ(alerts.first().buttons, QStringList({"Cancel"}));
}

TEST_F(OneScanSettingTest, MissingKeysCountAsOn)
{
    // One stored false and four missing keys. If missing counted as off, no switch would be on and
    // the clicks below could not turn three of them off without an alert.
    defaults().setBool(keys[2], false);
    open();
    EXPECT_FALSE(page->checkBox(2)->isChecked());
    click(page->checkBox(0));
    click(page->checkBox(1));
    click(page->checkBox(3));
    EXPECT_FALSE(defaults().boolForKey(keys[3]));
    EXPECT_TRUE(alerts.isEmpty());
    // Only startup is left on now.
    click(page->checkBox(4));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(defaults().contains(keys[4]));
}

TEST_F(OneScanSettingTest, SelectAllWritesEverySwitchOn)
{
    // Two switches stored off and three missing: after Select All all five must read as on.
    defaults().setBool(keys[0], false);
    defaults().setBool(keys[3], false);
    open();
    click(page->selectAllButton());
    for (int row = 0; row < OneScanSettingVC::rowCount; ++row) {
        EXPECT_TRUE(defaults().boolForKey(keys[row])) << row;
        EXPECT_TRUE(page->checkBox(row)->isChecked()) << row;
    }
}

TEST_F(OneScanSettingTest, ChoosingARowOnlyChangesTheDrawing)
{
    open();
    QWidget *row = page->tableView()->row(2);
    // Taken before the click, so that the pixels can be compared once the row is chosen.
    const QImage before = page->iconView(2)->pixmap().toImage();
    // A third of the way across, the click chooses the row and misses its check box. The loop over
    // the keys confirms that nothing was stored.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 3, row->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->tableView()->selectedRow(), 2);
    EXPECT_NE(page->iconView(2)->pixmap().toImage(), before);
    for (const QString &key : keys)
        EXPECT_FALSE(defaults().contains(key)) << key.toStdString();
    // The dashes in these image names are full-width characters, so a plain hyphen would not
    // match.
    EXPECT_EQ(OneScanSettingVC::imageWithRow(4), QString::fromUtf8("set－starup－nomal"));
    EXPECT_EQ(OneScanSettingVC::lightImageWithRow(0), QString::fromUtf8("set－system－click"));
    // Rows end at 4. One past the end gives an empty string for both name and key.
    EXPECT_EQ(OneScanSettingVC::nameWithIndex(5), QString());
    EXPECT_EQ(OneScanSettingVC::keyWithIndex(5), QString());
}
