/*
 * Checks how the settings window behaves when it is clicked: what it shows, what it stores and
 * what it asks of the application. The fixture clears the shared defaults, answers alerts and open
 * panels from its own members and records the requests, so no dialog waits for a person. A test
 * usually stores its starting values, calls open(), clicks, and then compares the widgets, the
 * recorded calls and the stored values read through disk(). Defaults that matter at the start must
 * be set before open(), and answer or chosen before the click that needs them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ScanCode/KypCleanManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/IndexButton.h"
#include "public/ui/ObjectButton.h"
#include "public/ui/TableRowView.h"
#include "public/ui/TextFieldAddation.h"
#include "shell/ExtensionChipLayout.h"
#include "shell/IgnoreListCatalog.h"
#include "shell/IgnoreListStore.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/ExtensionSettingVC.h"
#include "vc/ExtesionCellVC.h"
#include "vc/IgnoreListVC.h"
#include "vc/LanuageSheet.h"
#include "vc/ScanSettingViewController.h"
#include "vc/WhiteList.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/SettingsWindowDelegate.h"

namespace {

// Writes down the calls in the order they arrive, with the flag spelled out in the text, so one
// list comparison checks which calls were made, their arguments and their order.
class FakeApp : public SettingsWindowDelegate
{
public:
    void addMenuBar() override { calls << "addMenuBar"; }
    void removeMenuBar() override { calls << "removeMenuBar"; }
    void runUinstall(bool on) override { calls << (on ? "runUinstall YES" : "runUinstall NO"); }
    void setTrashWatcher(bool on) override { calls << (on ? "watcher on" : "watcher off"); }
    void setMenuItem(bool enabled) override { calls << (enabled ? "menu YES" : "menu NO"); }
    QStringList calls;
};

class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standard().clear();
        // The responder returns the value answer has at the moment of the alert, so a test can
        // change it between two clicks.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts.append(request);
            return answer;
        });
        OpenPanel::setResponder([this](const OpenPanelOptions &options) {
            panels.append(options);
            return chosen;
        });
    }
    void TearDown() override
    {
        // Both responders hold a pointer to this fixture and are set globally, so they must be
        // gone before it is destroyed.
        AlertPanel::setResponder(nullptr);
        OpenPanel::setResponder(nullptr);
    }

    // The window shown on a page, its animation over.
    std::unique_ptr<SettingsWindowController> open(SettingsWindowController::Page page = SettingsWindowController::General)
    {
        auto window = std::make_unique<SettingsWindowController>(&app);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window opens on General by itself, so a click and a wait are needed only for another
        // page.
        if (page != SettingsWindowController::General) {
            QTest::mouseClick(window->tabButton(page), Qt::LeftButton);
            settle(*window);
        }
        return window;
    }
    // Waits only for the animation to end and does not say which page it ended on; tests that care
    // check currentPage() themselves.
    static void settle(SettingsWindowController &window)
    {
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isAnimating(); }, 2000));
        QCoreApplication::processEvents();
    }
    // A second UserDefaults made from the standard file's path, so the checks read what was really
    // written to the file and not the object the window works with.
    static UserDefaults disk() { return UserDefaults(UserDefaults::standardFilePath()); }
    // The editor of an ignore list, chosen as a person would.
    static IgnoreListVC *editor(SettingsWindowController &window, int row)
    {
        WhiteList *page = window.whiteListVC();
        // The editor is asked for right after the click, without a wait. A caller that must be
        // sure of the row checks row() or saveKey().
        QTest::mouseClick(page->tableView()->row(row), Qt::LeftButton);
        return page->currentVC();
    }

    // Declared in the fixture, so it outlives the windows the tests make with a pointer to it.
    FakeApp app;
    QList<AlertRequest> alerts;
    // First the index of the button pressed, then whether the box for not asking again was ticked.
    // With the buttons YES and NO, {1, true} is NO with the box ticked.
    AlertResult answer;
    QList<OpenPanelOptions> panels;
    // The paths the open panel hands back; an empty list stands for choosing nothing.
    QStringList chosen;
};

// Scanning page

TEST_F(SettingsWindowTest, WithNothingStoredEveryCategoryIsScanned)
{
    auto window = open(SettingsWindowController::Scanning);
    ScanSettingViewController *page = window->scanSettingVC();
    ASSERT_NE(page, nullptr);
    for (int row = 0; row < ScanSettingViewController::rowCount; ++row)
        EXPECT_TRUE(page->checkBox(row)->isChecked()) << row;
    // Ties the page's row order to the manager's numbering: the key of the first row must be the
    // one the manager uses for module 0.
    EXPECT_EQ(ScanSettingViewController::categoryKeys().first(), KypCleanManager::convertModule(0));
}

TEST_F(SettingsWindowTest, TheLastCategoryCannotBeSwitchedOffAndSaysWhy)
{
    auto window = open(SettingsWindowController::Scanning);
    ScanSettingViewController *page = window->scanSettingVC();
    const QStringList keys = ScanSettingViewController::categoryKeys();
    // Rows 0 to 6 go off one by one without complaint, which leaves row 7 as the last one on.
    for (int row = 0; row < 7; ++row) {
        QTest::mouseClick(page->checkBox(row), Qt::LeftButton);
        EXPECT_FALSE(page->checkBox(row)->isChecked());
        // An absent key means the category is scanned, so the key must be present as well as false
        // for the row to be stored as off.
        EXPECT_TRUE(disk().contains(keys[row]));
        EXPECT_FALSE(disk().boolForKey(keys[row]));
    }
    EXPECT_TRUE(alerts.isEmpty());
    QTest::mouseClick(page->checkBox(7), Qt::LeftButton);
    EXPECT_TRUE(page->checkBox(7)->isChecked());
    // The refused click writes nothing: the key stays absent, which still reads as on.
    EXPECT_FALSE(disk().contains(keys[7]));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, "Check Error");
    EXPECT_EQ(alerts[0].informativeText, "You must select one item to scan");
    EXPECT_EQ(alerts[0].buttons, QStringList{"Cancel"});
    // The manager that decides what is scanned must agree with the boxes, both for a row stored as
    // off and for the row whose key is absent.
    EXPECT_FALSE(KypCleanManager::shareKypCLean()->needScan(0));
    EXPECT_TRUE(KypCleanManager::shareKypCLean()->needScan(7));

    // Select all stores true for the whole set of rows, the one whose key was absent until now
    // included.
    QTest::mouseClick(page->selectAllButton(), Qt::LeftButton);
    for (int row = 0; row < ScanSettingViewController::rowCount; ++row) {
        EXPECT_TRUE(page->checkBox(row)->isChecked()) << row;
        EXPECT_TRUE(disk().boolForKey(keys[row])) << row;
    }
}

TEST_F(SettingsWindowTest, AClickedRowIsSelectedInBlueWithWhiteText)
{
    auto window = open(SettingsWindowController::Scanning);
    SettingsRowList *table = window->scanSettingVC()->tableView();
    // The position is given because mouseClick would otherwise hit the middle of the row.
    QTest::mouseClick(table->row(2), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(table->selectedRows(), QList<int>{2});
    const QImage row = table->row(2)->grab().toImage();
    // Samples the background near the top right corner. The text colour is read from the label's
    // palette instead, because the edges of drawn letters are blended and rarely pure white.
    EXPECT_EQ(row.pixelColor(row.width() - 4, 4), SettingsStyle::selectionColor());
    EXPECT_EQ(table->row(2)->findChild<QLabel *>("text")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

// Ignore lists

TEST_F(SettingsWindowTest, AddingAPathTheListHoldsChangesNothing)
{
    auto window = open(SettingsWindowController::Ignore);
    // No row is clicked here: the page opens with the editor of the first list already in place.
    IgnoreListVC *list = window->whiteListVC()->currentVC();
    ASSERT_EQ(list->saveKey(), "SystemIgnoreList");
    chosen = {"/home/u/a", "/home/u/b"};
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0].prompt, "Add");
    EXPECT_EQ(panels[0].directory, TestEnvironment::home());
    EXPECT_TRUE(panels[0].canChooseFiles && panels[0].canChooseDirectories && panels[0].allowsMultipleSelection);
    // Both paths from one panel are added, since several may be selected at once.
    EXPECT_EQ(list->topTable()->count(), 2);

    // This path is already in the list, so the view, the editor's data and the file must all stay
    // at two entries.
    chosen = {"/home/u/b"};
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    EXPECT_EQ(list->datas(), (QStringList{"/home/u/a", "/home/u/b"}));
    EXPECT_EQ(list->topTable()->count(), 2);
    EXPECT_EQ(disk().stringArrayForKey("SystemIgnoreList"), (QStringList{"/home/u/a", "/home/u/b"}));

    // Remove the selected one; with none selected remove does nothing.
    QTest::mouseClick(list->topTable()->row(0), Qt::LeftButton);
    QTest::mouseClick(list->topdelButton(), Qt::LeftButton);
    EXPECT_EQ(disk().stringArrayForKey("SystemIgnoreList"), QStringList{"/home/u/b"});
    // The first removal also took away the selection, so this click finds nothing selected and
    // "/home/u/b" stays.
    QTest::mouseClick(list->topdelButton(), Qt::LeftButton);
    EXPECT_EQ(list->datas(), QStringList{"/home/u/b"});
}

TEST_F(SettingsWindowTest, EachListEditorIsSetUpForItsTool)
{
    auto window = open(SettingsWindowController::Ignore);
    for (int row = 0; row < IgnoreListCatalog::rowCount; ++row) {
        // Adds the row number to the message of a failure inside the loop, which would otherwise
        // not tell which editor was wrong.
        SCOPED_TRACE(row);
        IgnoreListVC *list = editor(*window, row);
        ASSERT_EQ(list->row(), row);
        EXPECT_EQ(list->saveKey(), IgnoreListCatalog::row(row).saveKey);
        // iTunes and Adware lists: no add button, the remove button in its place.
        EXPECT_EQ(list->addButton()->isVisible(), row != 1 && row != 6);
        // With the add button hidden, the remove button moves to its x position so that no gap is
        // left.
        if (row == 1 || row == 6) {
            EXPECT_EQ(list->topdelButton()->x(), list->addButton()->x());
        }
        EXPECT_EQ(list->systemAppCheck()->isVisible(), row == 4);
        // Only rows 2, 3 and 5 have the lower part for extensions. The other rows show the
        // addFileReset button instead, so exactly one of the two is visible in an editor.
        EXPECT_EQ(list->bottomView()->isVisible(), row == 2 || row == 3 || row == 5);
        EXPECT_EQ(list->addFileReset()->isVisible(), !list->bottomView()->isVisible());
        EXPECT_TRUE(list->resetButton()->isVisible());
    }
    // The Uninstaller list: applications only, from /Applications.
    IgnoreListVC *uninstaller = editor(*window, 4);
    // Nothing is chosen, so the click only records the options the panel was opened with and
    // leaves the list alone.
    chosen = {};
    QTest::mouseClick(uninstaller->addButton(), Qt::LeftButton);
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels.last().directory, "/Applications");
    EXPECT_FALSE(panels.last().canChooseFiles);
    const QString app = TestEnvironment::home() + "/Applications/Notes.app";
    // The bundle folder and the text file are really created, so the filter below is asked about
    // things that exist on disk.
    QDir().mkpath(app);
    QFile plain(TestEnvironment::home() + "/notes.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(panels.last().shouldEnable);
    // Of the three, only the folder named Notes.app may be picked: a plain file is refused, and so
    // is a folder that is not an application.
    EXPECT_TRUE(panels.last().shouldEnable(app));
    EXPECT_FALSE(panels.last().shouldEnable(TestEnvironment::home() + "/notes.txt"));
    EXPECT_FALSE(panels.last().shouldEnable(TestEnvironment::home() + "/Applications"));
    Screenshot::save(window.get(), "settings-ignore-adware.png", Screenshot::Taken::Now);
}

TEST_F(SettingsWindowTest, ExtensionsAreAddedUpperCasedOnceAndLaidOutInRows)
{
    auto window = open(SettingsWindowController::Ignore);
    IgnoreListVC *list = editor(*window, 2);
    ExtensionSettingVC *chips = list->settingVC();
    ASSERT_NE(chips, nullptr);
    // Three files but one chip: "jpg" and "JPG" become the same upper-case entry, and README has
    // no extension to add.
    chosen = {"/p/photo.jpg", "/p/scan.JPG", "/p/README"};
    QTest::mouseClick(list->extensionAddButton(), Qt::LeftButton);
    ASSERT_EQ(chips->cells().size(), 1);
    EXPECT_EQ(chips->cells()[0]->str(), "JPG");
    EXPECT_EQ(disk().stringArrayForKey("duplicateExtensionKey"), QStringList{"JPG"});

    chosen = {"/p/a.png", "/p/b.heic", "/p/c.mov", "/p/d.tiff", "/p/e.psd", "/p/f.webp", "/p/g.mp3", "/p/h.flac"};
    QTest::mouseClick(list->extensionAddButton(), Qt::LeftButton);
    const QList<ExtesionCellVC *> cells = chips->cells();
    ASSERT_EQ(cells.size(), 9);
    // Each chip is its text's width plus 30, placed by the row rule.
    int height = ExtensionChipLayout::baseHeight;
    // Empty for the first chip, which has none before it. After that, each placement is fed into
    // the next call, so the loop works out the whole layout a second time and compares it chip by
    // chip.
    std::optional<ExtensionChipLayout::Placement> previous;
    bool wrapped = false;
    for (ExtesionCellVC *cell : cells) {
        EXPECT_EQ(cell->width(), TextFieldAddation::getTextWidth(cell->text()) + 30);
        const auto expected = ExtensionChipLayout::next(previous, cell->width(), ExtesionCellVC::chipHeight, height);
        EXPECT_EQ(cell->pos(), QPoint(expected.x, expected.y)) << cell->str().toStdString();
        EXPECT_LE(cell->x() + cell->width(), ExtensionChipLayout::rightLimit);
        wrapped = wrapped || (previous && expected.y > previous->y);
        previous = expected;
    }
    // Makes sure the nine chips really fill more than one row; on a single row the wrapping rule
    // would not have been tested.
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(cells[0]->pos(), QPoint(10, 2));
    // The content view must be as tall as the height the layout rule arrives at for the last chip.
    EXPECT_EQ(chips->contentView()->height(), height);
    QCoreApplication::processEvents();
    Screenshot::save(window.get(), "settings-ignore-chips.png", Screenshot::Taken::Now);

    // Selecting one chip deselects the other; removing it lays the rest out afresh.
    QTest::mouseClick(cells[1], Qt::LeftButton);
    QTest::mouseClick(cells[0], Qt::LeftButton);
    EXPECT_TRUE(cells[0]->selected());
    EXPECT_FALSE(cells[1]->selected());
    EXPECT_TRUE(list->extensionReButton()->isEnabled());
    QTest::mouseClick(list->extensionReButton(), Qt::LeftButton);
    // The chips are asked for afresh because the local list still holds the pointer to the removed
    // one. Nine less JPG leaves eight, and PNG moves up to the first place.
    ASSERT_EQ(chips->cells().size(), 8);
    EXPECT_EQ(chips->cells()[0]->str(), "PNG");
    EXPECT_EQ(chips->cells()[0]->pos(), QPoint(10, 2));
    // Removing the selected chip leaves none selected, so the button goes off again.
    EXPECT_FALSE(list->extensionReButton()->isEnabled());
    EXPECT_FALSE(disk().stringArrayForKey("duplicateExtensionKey").contains("JPG"));
    EXPECT_EQ(disk().stringArrayForKey("duplicateExtensionKey").size(), 8);
}

TEST_F(SettingsWindowTest, ResetAsksUnlessToldNotTo)
{
    IgnoreListStore store;
    // Stored before the window opens, so the editor has something to load and the reset something
    // to lose.
    store.addPaths("OldIgnoreList", {"/o/1"});
    store.addExtensionsOfFiles("oldExtensionKey", {"x.log"});
    auto window = open(SettingsWindowController::Ignore);
    IgnoreListVC *list = editor(*window, 3);
    ASSERT_EQ(list->datas(), QStringList{"/o/1"});

    // "NO" with the box ticked: nothing reset, but no question next time.
    answer = AlertResult{1, true};
    QTest::mouseClick(list->extensionReset(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, "Are you sure to reset the current ignore list?");
    EXPECT_EQ(alerts[0].buttons, (QStringList{"YES", "NO"}));
    EXPECT_TRUE(alerts[0].showsSuppressionButton);
    EXPECT_EQ(alerts[0].suppressionText, "Do not show this warning again");
    EXPECT_EQ(disk().stringArrayForKey("OldIgnoreList"), QStringList{"/o/1"});
    // The ticked box is remembered even though the answer was NO.
    EXPECT_TRUE(disk().boolForKey("IgnoreResetHidden"));

    // The same click now resets without asking. The answer is still set to NO, so the reset cannot
    // have come from an alert, and the alert count stays at one.
    QTest::mouseClick(list->extensionReset(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(list->datas().isEmpty());
    EXPECT_TRUE(list->settingVC()->cells().isEmpty());
    EXPECT_TRUE(disk().stringArrayForKey("OldIgnoreList").isEmpty());
    EXPECT_TRUE(disk().stringArrayForKey("oldExtensionKey").isEmpty());
}

TEST_F(SettingsWindowTest, ResetAllEmptiesEveryListAndFilter)
{
    IgnoreListStore store;
    // The path holds the list's own key, such as "/kept/OldIgnoreList", so the lists start out
    // with different contents.
    for (const QString &key : IgnoreListCatalog::listKeys())
        store.addPaths(key, {"/kept/" + key});
    for (const QString &key : IgnoreListCatalog::extensionKeys())
        store.addExtensionsOfFiles(key, {"f.txt"});
    store.setIgnoreSystemApp(true);
    auto window = open(SettingsWindowController::Ignore);
    IgnoreListVC *list = editor(*window, 5);
    ASSERT_EQ(list->settingVC()->cells().size(), 1);

    // Button 0 is YES, and the box is left unticked, so no key for skipping the question may be
    // stored. Resetting all has its own key, apart from the one for a single list.
    answer = AlertResult{0, false};
    QTest::mouseClick(list->resetButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, "Are you sure to reset all ignore lists?");
    EXPECT_EQ(alerts[0].informativeText,
        "All previous ignore lists will be reset and those reset projects can be scanned or removed by Moravel.");
    EXPECT_FALSE(disk().contains("IgnoreAllResetHidden"));
    for (const QString &key : IgnoreListCatalog::listKeys() + IgnoreListCatalog::extensionKeys())
        EXPECT_TRUE(disk().stringArrayForKey(key).isEmpty()) << key.toStdString();
    EXPECT_FALSE(disk().boolForKey("IgnoreSystemApp"));
    EXPECT_TRUE(list->datas().isEmpty());
    EXPECT_TRUE(list->settingVC()->cells().isEmpty());
    // The reset was started from the editor of row 5, yet the check box in the Uninstaller editor
    // must be off as well.
    EXPECT_FALSE(editor(*window, 4)->systemAppCheck()->isChecked());
}

TEST_F(SettingsWindowTest, APathAddedFromAResultPaneShowsAtOnce)
{
    auto window = open(SettingsWindowController::Ignore);
    IgnoreListVC *list = editor(*window, 0);
    ASSERT_EQ(list->topTable()->count(), 0);
    // The path goes in through a separate store object and not through the window. The editor must
    // hear of it by notification, and it is checked straight away, with no events run in between.
    IgnoreListStore().addFromResultPane("SystemIgnoreList", "/home/u/Library/Caches/x");
    EXPECT_EQ(list->datas(), QStringList{"/home/u/Library/Caches/x"});
    EXPECT_EQ(list->topTable()->count(), 1);
    // Other lists' notifications leave it alone.
    IgnoreListStore().addFromResultPane("OldIgnoreList", "/o");
    EXPECT_EQ(list->topTable()->count(), 1);
}

// General page

TEST_F(SettingsWindowTest, TheMenuBarHelperTakesStartAtLoginWithIt)
{
    auto window = open();
    // Absent: off, and start at login cannot be chosen.
    EXPECT_FALSE(window->barButton()->isChecked());
    EXPECT_FALSE(window->loginButton()->isEnabled());

    QTest::mouseClick(window->barButton(), Qt::LeftButton);
    EXPECT_TRUE(disk().contains("launchAssistant"));
    // The key is stored the other way round: false means the helper is on and true means it is
    // off. An absent key also counts as off, which is why its presence is checked too.
    EXPECT_FALSE(disk().boolForKey("launchAssistant"));
    EXPECT_TRUE(window->loginButton()->isEnabled());
    EXPECT_EQ(app.calls, QStringList{"addMenuBar"});

    QTest::mouseClick(window->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(window->loginButton()->isChecked());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Login"));

    // Turning the helper off must also clear the stored Login value; otherwise start at login
    // would stay on behind a button that can no longer be clicked.
    QTest::mouseClick(window->barButton(), Qt::LeftButton);
    EXPECT_TRUE(disk().boolForKey("launchAssistant"));
    EXPECT_FALSE(disk().boolForKey("Login"));
    EXPECT_FALSE(window->loginButton()->isChecked());
    EXPECT_FALSE(window->loginButton()->isEnabled());
    EXPECT_EQ(app.calls.last(), "removeMenuBar");
}

TEST_F(SettingsWindowTest, TrashWatcherAndUninstallMonitorSwitches)
{
    // With no file selection the uninstall switch starts hidden. The notification posted below
    // must bring it up in the window that is already open.
    SettingModel::shareSettingModel().setSelectFile(false);
    auto window = open();
    EXPECT_FALSE(window->uninstallButton()->isVisible());
    EXPECT_TRUE(window->uninstallButton()->isChecked()); // absent "NoKestrune": on
    NotificationCenter::defaultCenter().post("fileSelectNotfication");
    EXPECT_TRUE(window->uninstallButton()->isVisible());

    // "NoKestrune" is a negative key, so switching the button off stores true.
    QTest::mouseClick(window->uninstallButton(), Qt::LeftButton);
    EXPECT_TRUE(disk().boolForKey("NoKestrune"));
    QTest::mouseClick(window->uninstallDemoButton(), Qt::LeftButton);
    EXPECT_TRUE(disk().boolForKey("Kestrune"));
    QTest::mouseClick(window->uninstallDemoButton(), Qt::LeftButton);
    EXPECT_FALSE(disk().boolForKey("Kestrune"));
    // The uninstall switch calls the application once, and the second button turns the watcher on
    // and off again; showing the switch made no call of its own.
    EXPECT_EQ(app.calls, (QStringList{"runUinstall NO", "watcher on", "watcher off"}));
}

TEST_F(SettingsWindowTest, DuplicateSizeButtonsStepAndStore)
{
    // Starts just under 1000, so the first step up has to cross the point where the step size
    // changes.
    UserDefaults::standard().setValue("DuplicateSize", 995.0);
    auto window = open();
    EXPECT_TRUE(window->duplicateAutoButton()->isChecked());
    EXPECT_FALSE(window->duoplicateSlider()->isEnabled());
    EXPECT_FALSE(window->sizeAddButton()->isEnabled());
    EXPECT_EQ(window->duplicateSize()->text(), "995KB");

    // Choosing the size by hand unchecks the automatic button and makes the slider and the size
    // buttons usable.
    QTest::mouseClick(window->duplicateManullyButton(), Qt::LeftButton);
    EXPECT_TRUE(window->duplicateManullyButton()->isChecked());
    EXPECT_FALSE(window->duplicateAutoButton()->isChecked());
    EXPECT_TRUE(disk().boolForKey("DuplicateSizeManual"));
    ASSERT_TRUE(window->sizeAddButton()->isEnabled());

    QTest::mouseClick(window->sizeAddButton(), Qt::LeftButton);
    // Steps are 10 below 1000 and 1000 from there on. 995 goes to 1000 and not to 1005, and the
    // next click gives 2000, shown as "2MB".
    EXPECT_FLOAT_EQ(window->tmpSize(), 1000);
    QTest::mouseClick(window->sizeAddButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(window->tmpSize(), 2000);
    EXPECT_EQ(window->duplicateSize()->text(), "2MB");
    EXPECT_DOUBLE_EQ(disk().doubleForKey("DuplicateSize"), 2000.0);
    // 2000 lies 1000 above the slider's fourth stop, on a stretch of 24000 that is 100 slider
    // units long: 1000 / 24000 * 100 is about 4.17, so the handle stands about four units past
    // that stop.
    EXPECT_EQ(window->duoplicateSlider()->value(), qRound(4.0f / 1.0f * SettingsWindowController::sliderScale + 1000.0f / 24000.0f * 100));

    QTest::mouseClick(window->sizeReduceButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(window->tmpSize(), 1000);
    QTest::mouseClick(window->sizeReduceButton(), Qt::LeftButton);
    // Going down, 2000 returns to 1000, and from there the small step applies, which gives 990 and
    // not 0.
    EXPECT_FLOAT_EQ(window->tmpSize(), 990);

    // The slider stores what it shows.
    window->duoplicateSlider()->setValue(3 * SettingsWindowController::sliderScale);
    // Moving the slider from code updates the size too; its third stop stands for 500.
    EXPECT_FLOAT_EQ(window->tmpSize(), 500);
    EXPECT_EQ(window->duplicateSize()->text(), "500KB");

    QTest::mouseClick(window->duplicateAutoButton(), Qt::LeftButton);
    EXPECT_FALSE(disk().boolForKey("DuplicateSizeManual"));
    EXPECT_FALSE(window->duoplicateSlider()->isEnabled());
}

class KeptLanguagesTest : public SettingsWindowTest
{
protected:
    void SetUp() override
    {
        // The base class clears the defaults, so it has to run before the languages are stored.
        SettingsWindowTest::SetUp();
        // The system speaks French, which the stored list lacks: it is added and protected.
        UserDefaults::standard().setValue("Keep_Language", QStringList{"en", "de", "it"});
        // The system reports "fr-FR" with a region, while the lists below hold plain "fr".
        SettingModel::shareSettingModel().setPreferredLanguagesSource([] { return QStringList{"fr-FR"}; });
    }
    static QStringList kept() { return disk().stringArrayForKey("Keep_Language"); }
};

TEST_F(KeptLanguagesTest, MinusLeavesEnglishAndTheSystemLanguage)
{
    auto window = open();
    SettingsRowList *table = window->languageTable();
    ASSERT_EQ(table->count(), 4); // en, de, it, fr
    EXPECT_FALSE(window->reduceButton()->isEnabled());
    QTest::mouseClick(table->row(0), Qt::LeftButton);
    // A shift click extends the selection from row 0 to row 3, so the two protected languages are
    // selected along with the others.
    QTest::mouseClick(table->row(3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(table->selectedRows(), (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(window->reduceButton()->isEnabled());
    QTest::mouseClick(window->reduceButton(), Qt::LeftButton);
    // Only de and it are removed. Protected entries are skipped, and they do not stop the rest
    // from going.
    EXPECT_EQ(kept(), (QStringList{"en", "fr"}));
    EXPECT_EQ(table->count(), 2);
    EXPECT_FALSE(window->reduceButton()->isEnabled());
}

TEST_F(KeptLanguagesTest, TheSheetKeepsEnglishAndTheSystemLanguage)
{
    auto window = open();
    QTest::mouseClick(window->languageAddButton(), Qt::LeftButton);
    LanuageSheet *sheet = window->sheet();
    ASSERT_TRUE(sheet->isVisible());
    // Opening the sheet turns the menu item off; closing it must turn the item on again, as the
    // last check of this test shows.
    EXPECT_EQ(app.calls, QStringList{"menu NO"});
    EXPECT_FALSE(sheet->checkBox("en")->isEnabled());
    EXPECT_FALSE(sheet->checkBox("fr")->isEnabled());
    EXPECT_TRUE(sheet->checkBox("en")->isChecked());
    EXPECT_TRUE(sheet->checkBox("de")->isChecked());
    EXPECT_FALSE(sheet->checkBox("ja")->isChecked());
    Screenshot::save(sheet, "settings-language-sheet.png", Screenshot::Taken::Now);

    // Everything that can be unchecked is; the two fixed ones stay.
    for (auto it = sheet->boolDic().cbegin(); it != sheet->boolDic().cend(); ++it) {
        ObjectButton *box = sheet->checkBox(it.key());
        // A click toggles, so only boxes that are on are clicked; an unchecked one would otherwise
        // be switched on. The fixed boxes for en and fr are disabled and left out.
        if (box->isEnabled() && box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton);
    }
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(kept(), (QStringList{"en", "fr"}));
    EXPECT_EQ(window->languageTable()->count(), 2);
    EXPECT_EQ(app.calls, (QStringList{"menu NO", "menu YES"}));
}

TEST_F(KeptLanguagesTest, CancelForgetsTheBoxesClicked)
{
    auto window = open();
    QTest::mouseClick(window->languageAddButton(), Qt::LeftButton);
    LanuageSheet *sheet = window->sheet();
    QTest::mouseClick(sheet->checkBox("ja"), Qt::LeftButton);
    QTest::mouseClick(sheet->checkBox("de"), Qt::LeftButton);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    // Neither opening the window nor Cancel writes the added "fr" to the file: the table shows
    // four languages while three are stored.
    EXPECT_EQ(kept(), (QStringList{"en", "de", "it"}));
    EXPECT_EQ(window->languageTable()->count(), 4);

    QTest::mouseClick(window->languageAddButton(), Qt::LeftButton);
    // The same sheet is opened again, so its boxes must be set afresh from the kept languages and
    // not from the clicks that were cancelled.
    EXPECT_FALSE(sheet->checkBox("ja")->isChecked());
    EXPECT_TRUE(sheet->checkBox("de")->isChecked());
    // OK keeps the table's codes that are checked, in its order.
    QTest::mouseClick(sheet->checkBox("ja"), Qt::LeftButton);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    // OK writes the languages in the sheet's order and not in the stored one, and now "fr" is
    // among them.
    EXPECT_EQ(kept(), (QStringList{"de", "en", "fr", "it", "ja"}));
}

// Pages

TEST_F(SettingsWindowTest, PagesTakeTheirHeightsWithTheTopEdgeKept)
{
    auto window = open();
    // Remembered so that the check after the switch can prove that only the lower edge moved.
    const int top = window->y();
    EXPECT_EQ(window->height(), 602);

    QTest::mouseClick(window->tabButton(SettingsWindowController::Cookies), Qt::LeftButton);
    // Going from 602 to 453 changes the height, so this switch is animated, and the click on
    // Ignore below falls into the middle of it.
    EXPECT_TRUE(window->isAnimating());
    // A click during the animation does nothing.
    QTest::mouseClick(window->tabButton(SettingsWindowController::Ignore), Qt::LeftButton);
    settle(*window);
    EXPECT_EQ(window->currentPage(), SettingsWindowController::Cookies);
    EXPECT_EQ(window->height(), 453);
    EXPECT_EQ(window->y(), top);

    QTest::mouseClick(window->tabButton(SettingsWindowController::Scanning), Qt::LeftButton);
    settle(*window);
    // Between the pages of 418 pt the switch is immediate.
    QTest::mouseClick(window->tabButton(SettingsWindowController::Restore), Qt::LeftButton);
    EXPECT_FALSE(window->isAnimating());
    EXPECT_EQ(window->currentPage(), SettingsWindowController::Restore);
    EXPECT_EQ(window->height(), 418);
    // Clicking the current tab changes nothing.
    QTest::mouseClick(window->tabButton(SettingsWindowController::Restore), Qt::LeftButton);
    // A click on the tab that is already current must not start an animation either, and the loop
    // below finds the marker on that tab alone.
    EXPECT_FALSE(window->isAnimating());
    for (int page = 0; page < SettingsWindowController::PageCount; ++page)
        EXPECT_EQ(window->tabButton(SettingsWindowController::Page(page))->markerVisible(), page == SettingsWindowController::Restore);
}

TEST_F(SettingsWindowTest, TabsStillAnswerAfterARestoreRequestCutAnAnimationShort)
{
    auto window = open();
    QTest::mouseClick(window->tabButton(SettingsWindowController::Cookies), Qt::LeftButton);
    // Must hold here, or the restore request below would have no animation to cut short.
    ASSERT_TRUE(window->isAnimating());
    window->gotoRestore();
    EXPECT_EQ(window->currentPage(), SettingsWindowController::Restore);
    // Checked without waiting: the request ends the running animation at once. Clicks are ignored
    // while one runs, so if the window still believed it was animating, the tabs would stay dead.
    EXPECT_FALSE(window->isAnimating());
    QTest::mouseClick(window->tabButton(SettingsWindowController::Ignore), Qt::LeftButton);
    settle(*window);
    EXPECT_EQ(window->currentPage(), SettingsWindowController::Ignore);
    EXPECT_EQ(window->height(), SettingsWindowController::pageHeight(SettingsWindowController::Ignore));
}

TEST_F(SettingsWindowTest, ARestoreRequestOpensOnTheRestorePage)
{
    // Built by hand and not through open(), because the request has to be set before the window is
    // shown.
    SettingsWindowController window(&app);
    window.setRestore(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the window uses the request up, so the flag is false again once the restore page is
    // open.
    EXPECT_FALSE(window.restore());
    EXPECT_EQ(window.currentPage(), SettingsWindowController::Restore);
    EXPECT_EQ(window.height(), 418);
}

} // namespace
