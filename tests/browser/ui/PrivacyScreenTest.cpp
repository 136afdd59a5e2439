/*
 * Checks the privacy screen from the grant through scan, results and clean to the log, comparing
 * what it shows with the engine's counts, the saved usage counters, the posted notifications and
 * the files on disk. Tests that need content write the stores before scanning; their exact numbers
 * follow from what writeEveryStore() writes. The engine is one shared object, so a check set on it
 * directly reaches the screen only after allHasCheck() or a matching update call. Tests of the
 * grant prompt and the guide create their own controller, because launch() leaves neither on show.
 */
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeView>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/BrowserProcesses.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/SettingModel.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "public/ui/WuzSheet.h"
#include "shell/UserBehavior.h"
#include "support/BrowserFixtures.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"

namespace fx = BrowserFixtures;

namespace {

BroswerManager &engine()
{
    return BroswerManager::shareBroswerManager();
}

qint64 counter(const char *key)
{
    // The file is read again on each call, so this sees what has been saved, not what is held in
    // memory. A missing file or key counts as 0.
    return PlistCodec::fromFile(UserBehavior::plistPath()).toMap().value(QString::fromLatin1(key)).toLongLong();
}

QStringList groupTitles(BrowserScanProgressViewController *panel)
{
    QStringList titles;
    // One text per row in the panel's order, name and count joined: six cookies give "Cookie:6".
    for (const ScanModuleDataPtr &row : panel->scanData())
        titles << BrowserScanProgressViewController::switchModule(int(row->module())) + ":" + QString::number(row->size());
    return titles;
}

QStringList rowTexts(const QModelIndex &parent)
{
    // The parent must be a valid index, because the model is taken from it. For the top level,
    // which has no such parent, use topTexts().
    QStringList texts;
    for (int i = 0; i < parent.model()->rowCount(parent); ++i)
        texts << parent.model()->index(i, 0, parent).data().toString();
    return texts;
}

// The outline row of a browser (top) or below one.
QModelIndex top(QTreeView *tree, int row)
{
    return tree->model()->index(row, 0);
}

QModelIndex child(const QModelIndex &parent, int row)
{
    return parent.model()->index(row, 0, parent);
}

int childCount(const QModelIndex &parent)
{
    return parent.model()->rowCount(parent);
}

Qt::CheckState privacyScreenCheckState(const QModelIndex &row)
{
    // The role's value is a plain int. A row that answers nothing for it gives 0 and so reads as
    // Unchecked.
    return Qt::CheckState(row.data(Qt::CheckStateRole).toInt());
}

void setCheckState(const QModelIndex &row, Qt::CheckState state)
{
    // An index hands out its model as const; the cast allows the same write that the view makes
    // when a user clicks the box.
    const_cast<QAbstractItemModel *>(row.model())->setData(row, int(state), Qt::CheckStateRole);
}

int rowHeight(const QModelIndex &row)
{
    return row.data(Qt::SizeHintRole).toSize().height();
}

QString privacyScreenPlain(QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

QStringList topTexts(QTreeView *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        texts << top(tree, i).data().toString();
    return texts;
}

} // namespace

// Access

TEST_F(PrivacyScreenTest, WithoutAccessScanAsksForTheHomeFolderOnlyAndScansAfterTheGrant)
{
    // launch() is not called, so no access to the home is stored when the screen below is made.
    writeEveryStore();
    // The shell shows its own grant first; the screen made without access shows its prompt.
    BrowserViewController own;
    QWidget *view = own.view();
    view->resize(780, 560);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    own.exitGuideNoAnimi();
    ASSERT_NE(own.homeFolderVC(), nullptr);
    EXPECT_TRUE(own.fileSelectView()->isVisible());
    EXPECT_FALSE(own.scanProgressListParent()->isVisible());
    EXPECT_TRUE(own.scanButton()->isVisible());

    // A folder other than the home changes nothing.
    panelAnswer = {TestEnvironment::root()};
    click(own.scanButton());
    // The panel did open; it was the chosen folder that was turned down. No grant is saved and
    // none is posted.
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(SettingModel::shareSettingModel().selectFile());
    EXPECT_TRUE(fileSelected.isEmpty());
    EXPECT_TRUE(own.fileSelectView()->isVisible());
    EXPECT_FALSE(own.isDoing());

    // The home grants, says so, fades the prompt out and scans by itself.
    panelAnswer = {TestEnvironment::home()};
    click(own.scanButton());
    EXPECT_EQ(chooserOpened, 2);
    EXPECT_TRUE(SettingModel::shareSettingModel().selectFile());
    ASSERT_EQ(fileSelected.size(), 1);
    // The post carries the screen that got the grant. Listeners can tell by it whether the grant
    // was their own.
    EXPECT_EQ(fileSelected.first().value<QObject *>(), &own);
    // The screen is already in its transition when the click returns, which is why the waits below
    // are needed.
    EXPECT_TRUE(own.isAniming());
    EXPECT_FALSE(UserDefaults::standard().value(QStringLiteral("searchLocationKey")).toByteArray().isEmpty());
    // The prompt fades for two seconds; the scan starts a second after it is gone.
    ASSERT_TRUE(waitFor([&own] { return !own.fileSelectView()->isVisible(); }, 15000));
    EXPECT_FALSE(own.isDoing()) << "the scan waits a second after the fade";
    ASSERT_TRUE(waitFor([this] { return !scanFinished.isEmpty(); }, 15000));
    // The finish is posted before the screen has to be idle, so this second wait comes before the
    // counts are read.
    ASSERT_TRUE(waitFor([&own] { return !own.isDoing(); }));
    EXPECT_GT(engine().allDataCountWithNOCheck(), 0);
    // Three requests were counted: the click with the wrong folder, the click that got the grant
    // and the scan that then started by itself.
    EXPECT_EQ(counter("privacy_scan"), 3);
}

TEST_F(PrivacyScreenTest, AGrantMadeElsewhereShowsTheScanListAtOnce)
{
    BrowserViewController own;
    QWidget *view = own.view();
    view->resize(780, 560);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Its own grant panel's call-backs do the same as the screen's.
    ASSERT_NE(own.homeFolderVC(), nullptr);
    QObject other;
    // The object is not this screen, so the post stands for a grant made in another tool.
    NotificationCenter::defaultCenter().post(QStringLiteral("fileSelectNotfication"), QVariant::fromValue<QObject *>(&other));
    // Checked with no wait in between: a grant from elsewhere skips the fade that follows the
    // screen's own.
    EXPECT_FALSE(own.fileSelectView()->isVisible());
    EXPECT_TRUE(own.scanProgressListParent()->isVisible());
}

// Running browsers and refusals

TEST_F(PrivacyScreenTest, ARunningBrowserShowsTheSheetAndTheScanStartsWhenItEnds)
{
    writeEveryStore();
    // Only the path names the packaged program, firefox-esr, while the name is plain firefox. The
    // process counts as one browser, as the sheet's list shows.
    BrowserProcesses::setSource([] {
        RunningApplication firefox;
        firefox.pid = 42;
        firefox.name = QStringLiteral("firefox");
        firefox.executablePath = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
        return QList<RunningApplication>{firefox};
    });
    launch();
    click(screen()->scanButton());
    ASSERT_NE(screen()->sheet(), nullptr);
    ASSERT_TRUE(waitFor([this] { return screen()->sheet()->isVisible(); }));
    // The click has only raised the sheet. Nothing is scanned until the user answers it.
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_EQ(screen()->sheet()->apps().size(), 1);
    EXPECT_TRUE(screen()->sheet()->messageText()->text().contains("Some application should be closed for complete scan."));
    saveScreenshot("privacy-sheet-en.png");
    click(screen()->sheet()->findChild<QPushButton *>(QStringLiteral("browserSheetContinue")));
    // Firefox is still in the list of running programs, so continuing is enough; the scan does not
    // insist that the browser is closed.
    EXPECT_TRUE(screen()->isDoing());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
    EXPECT_EQ(scanFinished.size(), 1);
    EXPECT_FALSE(scanFinished.first().isValid()) << "posted without an object";
}

namespace {

// An application delegate that is freeing memory.
struct FreeingMemory : ToolScreenDelegate
{
    // This answer alone makes the screen refuse work; isDoingWork() stays false so that nothing
    // else can be the cause.
    bool isDoingMemory() const override { return true; }
    bool isDoingWork() const override { return false; }
    void startRotateAnimi(qint64) override { ++calls; }
    void stopRotateAnimi(qint64, qint64) override { ++calls; }
    void stopRotateAnimi(qint64) override { ++calls; }
    void resetCell(qint64) override { ++calls; }
    void addScanningModule() override { ++calls; }
    void reduceScanningModule() override { ++calls; }
    void addCleanTotle(qint64) override { ++calls; }
    void setWindowZoomEnable() override { }
    void setWindowZoomDisable() override { }
    void backHome() override { }
    void updateanimiAlpha() override { }
    float animiAlpha() const override { return 0; }
    void addForRotateDegree() override { }
    qint64 degree() const override { return 0; }
    float alpha() const override { return 0; }
    void setAlpha(float) override { }
    void setMenuItem(bool) override { }
    void setUrlStr(const QString &) override { }
    // Goes up with the calls that would show a scan or clean on the tool's row or in the totals.
    // The window and appearance calls do nothing and are not counted.
    int calls = 0;
};

} // namespace

TEST_F(PrivacyScreenTest, WhileMemoryIsFreedScanAndCleanAreRefusedButCounted)
{
    launch();
    FreeingMemory busy;
    screen()->setDelegate(&busy);
    // The handlers are called directly, so the refusal is tested in them and does not depend on
    // whether a button is enabled.
    screen()->onScan();
    screen()->onClean(true);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_FALSE(engine().isScanning());
    EXPECT_EQ(busy.calls, 0);
    // The request is counted before it is refused, so the counters tell how often the user asked,
    // not how often work ran.
    EXPECT_EQ(counter("privacy_scan"), 1);
    EXPECT_EQ(counter("privacy_clean"), 1);
    screen()->setDelegate(delegate.get());
}

// Scan

TEST_F(PrivacyScreenTest, TheScanPanelFoldsModulesIntoGroupsInTheOrderOfTheirFirstReport)
{
    // No stores are written, so the engine holds nothing and each report below has a size of zero.
    launch();
    BrowserScanProgressViewController *panel = screen()->scanProgressVC();
    panel->startScan();
    EXPECT_TRUE(panel->scanData().isEmpty());
    EXPECT_EQ(panel->noContentTitle()->text(), "Scanning");
    // A fake engine state is not needed: the reports count what the engine holds,
    // so a module with nothing adds no row.
    panel->updateModuleSize(1);
    EXPECT_TRUE(panel->scanData().isEmpty());

    // switchKey() turns a module number into the number of its group, which switchModule() can
    // name. Several modules share a group; a number outside the range, such as 99, gives 0.
    EXPECT_EQ(BrowserScanProgressViewController::switchKey(14), 5);
    EXPECT_EQ(BrowserScanProgressViewController::switchKey(6), 3);
    EXPECT_EQ(BrowserScanProgressViewController::switchKey(99), 0);
    EXPECT_EQ(BrowserScanProgressViewController::switchModule(2), "Cache");
    EXPECT_EQ(BrowserScanProgressViewController::switchModule(9), "");
    // conswitchModule() goes the other way, from a key to a module number, and leaves the browser
    // out: "Firefox Cookie" gives the first cookie number, 0, and "Chrom History" the first
    // history number, 3. An unknown key also gives 0, so 0 alone does not prove a cookie key.
    const struct
    {
        const char *key;
        int first;
    } keys[] = {{"Firefox Cookie", 0}, {"Chrom History", 3}, {"Chrom Topsite", 6}, {"Safari Cache", 8}, {"Firefox Session", 11},
        {"Malicious Chrom Cookie", 14}, {"Unknown", 0}};
    for (const auto &key : keys)
        EXPECT_EQ(BrowserScanProgressViewController::conswitchModule(key.key), key.first) << key.key;
    // switchModule2() names the group at 6, the number a top site key gives above, and answers
    // nothing for 7.
    EXPECT_EQ(BrowserScanProgressViewController::switchModule2(6), "Topsite");
    EXPECT_EQ(BrowserScanProgressViewController::switchModule2(7), "");
}

TEST_F(PrivacyScreenTest, AScanCountsEveryGroupAndTheSelectionLineFollowsTheChecks)
{
    writeEveryStore();
    launch();
    scan();
    BrowserScanProgressViewController *panel = screen()->scanProgressVC();
    EXPECT_EQ(panel->state(), BrowserScanProgressViewController::Scanned);
    // Cookie reports of the three browsers make one row; the risky Chrome cookie its own.
    const QStringList rows = groupTitles(panel);
    EXPECT_TRUE(rows.contains("Cookie:6")) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("Malicious Cookie:1")) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("History:5")) << rows.join(", ").toStdString();
    EXPECT_TRUE(rows.contains("Topsite:3")) << rows.join(", ").toStdString();
    EXPECT_EQ(rows.size(), 6);
    float shares = 0;
    for (const ScanModuleDataPtr &row : panel->scanData())
        shares += row->degree();
    // Each row's share is its part of the whole, so together they give 1; the tolerance covers
    // float rounding.
    EXPECT_NEAR(shares, 1.0, 0.001);
    EXPECT_TRUE(panel->sizeText()->text().contains(QString::number(engine().allDataCountWithNOCheck())));
    EXPECT_TRUE(panel->detailButton()->isVisible());
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(notifier.texts.first().endsWith(QString::number(engine().allDataCountWithNOCheck()) + " browser items can be cleaned"));
    saveScreenshot("privacy-scanned-en.png");

    // The selection line: caches are checked by the scan.
    const struct
    {
        // How many Firefox cookies are checked for this case. The fixture writes two, so a case
        // with more would read past the list.
        int checked;
        // With nothing checked the line speaks of what was found; with 1 or more it gives the
        // checked count, in the singular or the plural.
        const char *text;
        bool enabled;
    } lines[] = {{0, "browser items were found", false}, {1, "1   unneeded item can be removed safe", true},
        {2, "2   unneeded items can be removed safe", true}};
    for (const auto &line : lines) {
        // Clears the checks the scan made and those of the case before, so the count starts from
        // none each time.
        engine().setBrowserCheck(0, false);
        const ScaneOuputObjectList cookies = engine().moduleData("Firefox Cookie");
        for (int i = 0; i < line.checked; ++i)
            engine().setItemCheck({}, cookies.at(i), true);
        screen()->allHasCheck();
        EXPECT_TRUE(screen()->selectSizeText()->text().contains(line.text)) << qPrintable(screen()->selectSizeText()->text());
        EXPECT_EQ(screen()->removeButton()->isEnabled(), line.enabled);
    }
}

TEST_F(PrivacyScreenTest, NothingFoundShowsZeroAndTheSingularLine)
{
    launch();
    scan();
    BrowserScanProgressViewController *panel = screen()->scanProgressVC();
    EXPECT_EQ(panel->noContentSize()->text(), "Zero");
    EXPECT_EQ(panel->noContentTitle()->text(), "Scan Completed");
    EXPECT_FALSE(panel->detailButton()->isVisible());
    // The line on the screen uses the singular for 0, while the notice checked below uses the
    // plural for the same number.
    EXPECT_TRUE(screen()->selectSizeText()->text().contains("0   browser item was found"));
    EXPECT_FALSE(screen()->removeButton()->isEnabled());
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(notifier.texts.first().endsWith("0 browser items can be cleaned"));
}

// Results

TEST_F(PrivacyScreenTest, TheResultsOpenOnChromeAndGroupChecksReachEveryBrowser)
{
    writeEveryStore();
    launch();
    scan();
    openResults();
    EXPECT_EQ(counter("privacy_detail"), 1);
    BrowserDetailViewController *results = screen()->detailVC();
    // Browsers are numbered 0 Safari, 1 Chrome, 2 Firefox. The results start on Chrome, yet no tab
    // is marked until the user clicks one.
    EXPECT_EQ(results->browserType(), 1);
    EXPECT_EQ(results->sortKeys().first(), "Cookie");
    EXPECT_EQ(results->sortKeys().size(), 6);
    for (int browser = 0; browser < 3; ++browser)
        EXPECT_FALSE(screen()->browserTab(browser)->selected());
    // Caches are checked: the half button shows.
    EXPECT_TRUE(results->halfSelectButton()->isVisible());

    // The cookie group's box checks the cookies of all three browsers.
    const int cookieRow = int(results->sortKeys().indexOf("Cookie"));
    // A row's state is 0 with none of its items checked, 1 with all of them and -1 with some.
    EXPECT_EQ(results->rowState(cookieRow), 0);
    click(results->rowBox(cookieRow));
    EXPECT_EQ(results->rowState(cookieRow), 1);
    EXPECT_EQ(engine().dataCount2("Cookie"), 6);
    // dataCount() counts the checked items and dataCountWithoutCheck() all of them, so equal
    // numbers mean that the whole store is checked.
    for (const char *key : {"Safari Cookie", "Chrom Cookie", "Firefox Cookie"})
        EXPECT_EQ(engine().dataCount(key), engine().dataCountWithoutCheck(key)) << key;
    EXPECT_TRUE(results->refreshFlag());

    // Check all, then one item off: its group turns mixed.
    click(results->halfSelectButton()->isVisible() ? results->halfSelectButton() : results->allDecheckButton());
    // One button shows at a time for the whole selection: half for some, uncheck for all, check
    // for none. From a mixed selection the click clears everything.
    EXPECT_EQ(engine().allDataCount(), 0);
    EXPECT_TRUE(results->allCheckButton()->isVisible());
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    click(results->allCheckButton());
    EXPECT_EQ(engine().allDataCount(), engine().allDataCountWithNOCheck());
    EXPECT_TRUE(results->allDecheckButton()->isVisible());
    EXPECT_FALSE(results->halfSelectButton()->isVisible());
    EXPECT_TRUE(screen()->removeButtonOnDetail()->isEnabled());
    engine().setItemCheck({}, engine().moduleData("Chrom Cookie").first(), false);
    // The engine was changed behind the list's back, so the row has to be told to count again.
    results->updateModueSize("Cookie");
    EXPECT_EQ(results->rowState(cookieRow), -1);
    EXPECT_TRUE(results->halfSelectButton()->isVisible());

    // A browser switch keeps the counts and the rows.
    const int found = engine().allDataCountWithNOCheck();
    click(screen()->browserTab(2));
    EXPECT_TRUE(screen()->browserTab(2)->selected());
    EXPECT_EQ(results->browserType(), 2);
    // The Firefox cookies are all checked, but the row still counts the Chrome one that was taken
    // off: its state covers the group in all browsers, not just the tab shown.
    EXPECT_EQ(results->rowState(cookieRow), -1);
    EXPECT_EQ(engine().allDataCountWithNOCheck(), found);
    // Firefox has no top sites here, so there is no description for it, while Safari has one.
    EXPECT_EQ(BrowserDetailViewController::destForkey("Topsite", 2), "");
    EXPECT_FALSE(BrowserDetailViewController::destForkey("Topsite", 0).isEmpty());
    // The group stays selected across the switch; only the key follows the tab.
    EXPECT_EQ(results->currentList()->module(), "Cookie");
    EXPECT_EQ(results->currentList()->key(), "Firefox Cookie");

    // Back: the panel shows what is now checked.
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::HomeFace && !screen()->isAniming(); }));
    EXPECT_TRUE(screen()->scanProgressVC()->pathLabel()->isVisible());
    EXPECT_TRUE(screen()->scanProgressVC()->pathLabel()->text().contains(QString::number(engine().allDataCount())));
}

TEST_F(PrivacyScreenTest, TheItemListShowsBrowsersDaysAndVisitsAndSortsOnlyTheDays)
{
    writeEveryStore();
    launch();
    scan();
    openResults();
    BrowserDetailFileViewController *cookies = showGroup("Cookie");
    ASSERT_NE(cookies, nullptr);
    QTreeView *tree = cookies->outlineView();
    EXPECT_EQ(topTexts(tree), (QStringList{"Safari", "Chrome", "Firfox"}));
    EXPECT_EQ(rowTexts(top(tree, 1)), (QStringList{"x.com", "y.x.com"}));
    EXPECT_EQ(rowHeight(top(tree, 1)), BrowserDetailFileViewController::groupRowHeight);
    EXPECT_EQ(rowHeight(child(top(tree, 1), 0)), BrowserDetailFileViewController::itemRowHeight);
    saveScreenshot("privacy-results-cookies-en.png");

    // Checking one of two Safari cookies shows the browser row mixed; a click on it clears both.
    QModelIndex safari = top(tree, 0);
    // The write goes through the model as a click would, so the engine's check and the parent's
    // state change with it.
    setCheckState(child(safari, 0), Qt::Checked);
    // The index is fetched again because one kept across a model change may no longer be valid.
    safari = top(tree, 0);
    EXPECT_EQ(privacyScreenCheckState(safari), Qt::PartiallyChecked);
    EXPECT_EQ(cookies->shownButton(), 1);
    // Checked is what the click asks for, but on a mixed row it clears the children: the engine
    // then counts 0 checked Safari cookies, and shownButton() goes from 1, some checked, to 0.
    setCheckState(safari, Qt::Checked);
    EXPECT_EQ(engine().dataCount("Safari Cookie"), 0);
    EXPECT_EQ(privacyScreenCheckState(top(tree, 0)), Qt::Unchecked);
    EXPECT_EQ(cookies->shownButton(), 0);
    // Cookies offer no actions.
    EXPECT_TRUE(cookies->menuFor(child(top(tree, 1), 0))->isEmpty());

    // History: browser, then days, then visits.
    BrowserDetailFileViewController *history = showGroup("History");
    tree = history->outlineView();
    EXPECT_EQ(topTexts(tree), (QStringList{"Safari", "Chrome", "Firfox"}));
    QModelIndex chrome = top(tree, 1);
    ASSERT_EQ(childCount(chrome), 2);
    // The days as first shown. The sorting below is compared with this list, put in order by name.
    const QStringList days = rowTexts(chrome);
    EXPECT_EQ(rowHeight(child(chrome, 0)), BrowserDetailFileViewController::groupRowHeight);
    QStringList visitsOfSecondDay;
    // The day with two visits is found by its number of children, since the order of the days is
    // not known yet.
    for (int i = 0; i < childCount(chrome); ++i) {
        if (childCount(child(chrome, i)) == 2)
            visitsOfSecondDay = rowTexts(child(chrome, i));
    }
    ASSERT_EQ(visitsOfSecondDay.size(), 2);
    const QStringList menu = [&] {
        QStringList titles;
        for (QAction *action : history->menuFor(child(child(chrome, 0), 0))->actions())
            titles << action->text();
        return titles;
    }();
    // A visit is a web address: it opens in the browser, with no file viewer.
    EXPECT_EQ(menu, QStringList{"Finder"});
    EXPECT_TRUE(history->menuFor(child(chrome, 0))->isEmpty()) << "a day has no actions";
    saveScreenshot("privacy-results-history-en.png");

    // Name, descending, then ascending: the days swap, the visits keep their order.
    for (const qint64 asc : {DataSource::Descending, DataSource::Ascending}) {
        history->sortBy(DataSource::Name, asc);
        // The sorted rows may arrive after sortBy() has returned, so the order is polled; the rows
        // are fetched anew on each try.
        ASSERT_TRUE(waitFor([&] {
            QStringList now = rowTexts(top(history->outlineView(), 1));
            QStringList sorted = days;
            sorted.sort();
            if (asc == DataSource::Descending)
                std::reverse(sorted.begin(), sorted.end());
            return now == sorted;
        }));
        QModelIndex sortedChrome = top(history->outlineView(), 1);
        for (int i = 0; i < childCount(sortedChrome); ++i) {
            if (childCount(child(sortedChrome, i)) == 2) {
                // Only the level of the days is sorted. The visits below a day must read exactly
                // as before, in both directions.
                EXPECT_EQ(rowTexts(child(sortedChrome, i)), visitsOfSecondDay);
            }
        }
    }
    // The sort reaches the engine's own list too: its first history entry is the first day shown,
    // here after the ascending pass.
    EXPECT_EQ(engine().moduleData("Chrom History").first()->name(), child(top(history->outlineView(), 1), 0).data().toString());

    // Top sites open only web addresses; Finder only for them.
    BrowserDetailFileViewController *topsites = showGroup("Topsite");
    QList<QUrl> opened;
    // Records each address instead of opening a browser and reports success.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QModelIndex chromeSites = top(topsites->outlineView(), 1);
    QStringList siteMenu;
    for (QAction *action : topsites->menuFor(child(chromeSites, 0))->actions())
        siteMenu << action->text();
    EXPECT_EQ(siteMenu, QStringList{"Finder"});
    // Runs the action on both Chrome sites, the local file too. Only the web address may come out
    // at the opener.
    for (int i = 0; i < childCount(chromeSites); ++i)
        topsites->onFinder(topsites->itemOf(child(chromeSites, i)));
    // The opener refers to a local list, so it must be removed before that list goes out of scope.
    Workspace::setOpener(nullptr);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://ct.com/")});
}

TEST_F(PrivacyScreenTest, TheHelpTipFoldsAndIsRemembered)
{
    writeEveryStore();
    launch();
    scan();
    openResults();
    BrowserDetailFileViewController *list = screen()->detailVC()->currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->tipShown());
    EXPECT_TRUE(list->tipView()->isVisible());
    // Measured with the tip open. Folding it hands its 160 pixels to the list, which is checked
    // below.
    const int shortList = list->outlineView()->height();
    click(list->helpTipButton());
    EXPECT_FALSE(list->tipShown());
    // True is stored when the tip has been folded away, the reverse of what the key's name
    // suggests.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("BrowserTipShow")));
    EXPECT_EQ(list->outlineView()->height(), shortList + 160);
    // Another group's list opens folded too.
    BrowserDetailFileViewController *other = showGroup(screen()->detailVC()->sortKeys().at(1));
    // The list of another group takes its state from the stored setting, not from the list before
    // it.
    EXPECT_FALSE(other->tipShown());
    click(other->helpTipButton());
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("BrowserTipShow")));
}

TEST_F(PrivacyScreenTest, ClicksDuringATransitionDoNothing)
{
    writeEveryStore();
    launch();
    scan();
    click(screen()->detailButton());
    // The calls below mean something only while the slide runs, so the test ends here if it does
    // not.
    ASSERT_TRUE(screen()->isAniming());
    // Back, restart and another detail are ignored mid-slide; the stop counts.
    screen()->onBack();
    screen()->onRestart();
    screen()->onDetail();
    screen()->onStop();
    // Still 1: the detail request made during the slide was dropped before it was counted. A stop
    // is counted even then, though no scan is running.
    EXPECT_EQ(counter("privacy_detail"), 1);
    EXPECT_EQ(counter("privacy_scan_stop"), 1);
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }));
    EXPECT_EQ(screen()->page(), BrowserViewController::ResultsFace);
}

// Clean

TEST_F(PrivacyScreenTest, ACleanRemovesOnlyTheCheckedItemsAndCountsWhatLeft)
{
    scanAndCheckOnly("x.com", {"Firefox History", "Safari Topsite", "Chrom Cache", "Chrom Session"});
    removeFromHome();
    // One each from the x.com cookie, the Firefox visit, the Safari top site, the Chrome cache and
    // the Chrome session.
    EXPECT_EQ(screen()->removedCount(), 5);
    ASSERT_FALSE(cleanFinished.isEmpty());
    EXPECT_EQ(cleanFinished.last().toMap().value("result").toLongLong(), 5);
    EXPECT_EQ(cleanFinished.last().toMap().value("tool").toLongLong(), 2);
    EXPECT_TRUE(privacyScreenPlain(screen()->scanProgressVC()->resultText()).contains("5 items"));
    EXPECT_EQ(screen()->scanProgressVC()->resultTitleText()->text(), "Clean Complete");
    EXPECT_EQ(counter("privacy_clean"), 1);
    EXPECT_TRUE(UserDefaults::standard().value(QStringLiteral("browserLastCleanDateKey")).toDateTime().isValid());
    saveScreenshot("privacy-done-en.png");

    // The disk and the stores.
    EXPECT_FALSE(QFileInfo::exists(home("Library/Caches/Google/Chrome/Default/Cache/b")));
    EXPECT_FALSE(QFileInfo::exists(home("Library/Application Support/Google/Chrome/Default/Current Session")));
    // The Safari cache and session were left unchecked, so their files must outlast a clean that
    // took the same kinds from Chrome.
    EXPECT_TRUE(QFileInfo::exists(home("Library/Caches/Metadata/Safari/folder/a")));
    EXPECT_TRUE(QFileInfo::exists(home("Library/Safari/LastSession.plist")));
    // x.com and .x.com were one row and left together. The subdomain y.x.com is an item of its own
    // and stays, as it was not checked.
    EXPECT_EQ(engine().moduleData("Chrom Cookie").size(), 1);
    EXPECT_EQ(engine().moduleData("Chrom Cookie").first()->name(), "y.x.com");
    EXPECT_EQ(engine().moduleData("Firefox Cookie").size(), 2);
    EXPECT_EQ(engine().moduleData("Firefox History").size(), 0);

    // The log shows the rows and goes back to the done panel, posting again.
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::LogFace && !screen()->isAniming(); }));
    EXPECT_TRUE(screen()->continueButton()->isVisible());
    saveScreenshot("privacy-log-en.png");
    // Taken before the button is clicked, because going back from the log posts the finish once
    // more.
    const qsizetype posted = cleanFinished.size();
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::HomeFace && !screen()->isAniming(); }));
    EXPECT_EQ(cleanFinished.size(), posted + 1);
}

TEST_F(PrivacyScreenTest, ALockedStoreKeepsItsItemsFailsItsLineAndIsNotCounted)
{
    writeEveryStore();
    launch();
    scan();
    engine().setBrowserCheck(0, false);
    engine().setCheck("Chrom History", true);
    engine().setCheck("Firefox History", true);
    screen()->allHasCheck();
    openResults();
    fx::StoreLock lock(fx::chromeHistoryPath());
    // Without the lock the Chrome history would simply be removed, and the checks below would test
    // something else.
    ASSERT_TRUE(lock.isLocked());
    click(screen()->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::LogFace; }));
    EXPECT_TRUE(screen()->cleanReportVC()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000));
    // One Firefox visit left; the three Chrome visits stayed, checked.
    EXPECT_EQ(screen()->removedCount(), 1);
    EXPECT_EQ(cleanFinished.last().toMap().value("result").toLongLong(), 1);
    // dataCount() counts checked items, so 3 shows both that the visits stayed and that they are
    // still selected for another try.
    EXPECT_EQ(engine().dataCount("Chrom History"), 3);
    bool failed = false;
    // More than one row can carry the path "History", as two browsers were cleaned; one failed row
    // among them is enough.
    for (const CleanDataPtr &row : screen()->cleanReportVC()->datas())
        failed = failed || (row->path() == "History" && row->failed());
    EXPECT_TRUE(failed);
    EXPECT_EQ(screen()->scanProgressVC()->resultTitleText()->text(), "Some items were not removed");
    EXPECT_TRUE(privacyScreenPlain(screen()->scanProgressVC()->resultText()).contains("1 item"));
    // "1 item" is also part of "1 items", so the check above passes for both. This one makes sure
    // of the singular.
    EXPECT_FALSE(privacyScreenPlain(screen()->scanProgressVC()->resultText()).contains("items"));
}

TEST_F(PrivacyScreenTest, NoScanRunsUntilAStoppedCleanHasReturned)
{
    writeEveryStore();
    launch();
    scan();
    // Everything is checked, so the clean has work in several stores when the stop comes.
    engine().setBrowserCheck(0, true);
    screen()->allHasCheck();
    // The Chrome cookie store is held, so the clean's cookie task waits on it.
    fx::StoreLock lock(fx::chromeCookiesPath());
    click(screen()->removeButton());
    // The stop has to reach a clean that is still going; otherwise nothing is left to be stopped.
    ASSERT_TRUE(screen()->isDoing());
    click(screen()->homeCleanStopButton());
    EXPECT_EQ(counter("privacy_clean_stop"), 1);
    // While the clean's work runs, a scan is refused.
    if (screen()->cleanRunning()) {
        // Whether the work still runs at this point depends on timing, so the refusal is checked
        // only when it does.
        screen()->onScan();
        EXPECT_FALSE(engine().isScanning());
    }
    // The screen and the clean's work end separately, and both must be over before a new scan is
    // allowed.
    ASSERT_TRUE(waitFor([this] { return !screen()->cleanRunning() && !screen()->isDoing(); }, 30000));
    // The done panel does not call the stopped clean complete.
    EXPECT_EQ(screen()->scanProgressVC()->resultTitleText()->text(), "Clean Stopped");
    saveScreenshot("privacy-clean-stopped-en.png");
    click(screen()->restartButton());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    // A full scan runs after the stopped clean, even though the Chrome cookie store stays locked
    // until this test returns.
    scan();
}

TEST_F(PrivacyScreenTest, TheGuideGoesWithItsButtonOrAtOnce)
{
    // The shell takes the guide away once it was shown; a screen of its own keeps it.
    BrowserViewController own;
    QWidget *view = own.view();
    view->resize(780, 560);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_NE(own.guideVC(), nullptr);
    QObject listener;
    int exits = 0;
    // The callback refers to locals of this test, so it is removed at the end, before they are
    // gone.
    NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("exitGuideNotfication"), [&](const Notification &note) {
        ++exits;
        EXPECT_EQ(note.object.value<QObject *>(), &own);
    });
    ASSERT_TRUE(Settle::untilStill(view));
    Screenshot::save(view, "privacy-guide-en.png", Screenshot::Taken::Now);
    click(own.guideButton());
    // The post comes during the click and just once. The guide itself goes later, so that is
    // waited for.
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(waitFor([&own] { return own.guideVC() == nullptr; }));
    NotificationCenter::defaultCenter().removeObserver(&listener);
}

TEST_F(PrivacyScreenTest, ExitGuideNoAnimiRemovesTheGuideAtOnce)
{
    BrowserViewController own;
    // Asking for the view builds the screen and with it the guide; it need not be shown for that.
    own.view();
    ASSERT_NE(own.guideVC(), nullptr);
    own.exitGuideNoAnimi();
    // No wait comes before these checks: the guide and its button are gone when the call returns,
    // so pointers taken to them earlier must not be used.
    EXPECT_EQ(own.guideVC(), nullptr);
    EXPECT_EQ(own.guideButton(), nullptr);
}
