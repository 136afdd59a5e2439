/*
 * Drives the privacy screen through its own buttons and compares what three places then report:
 * the notice on the results page, the engine's item lists and counts, and the cookie database on
 * disk. The fixture's helpers write the stores, launch the screen and scan. The tests then wait on
 * the screen's state, such as a button becoming visible, before they read results. Running
 * browsers are simulated by replacing the process source, and opened addresses are caught by
 * replacing the workspace opener. Both are set through static calls, so a replacement stays in
 * force until another call changes it.
 */
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <algorithm>
#include <functional>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/BrowserProcesses.h"
#include "platform/SqliteDatabase.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "public/ui/WuzSheet.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

BroswerManager &privacyStoresScreenEngine()
{
    return BroswerManager::shareBroswerManager();
}

// The label's text is parsed as HTML and flattened, so tags and entities drop out and a test can
// compare the exact words the user sees.
QString privacyStoresScreenPlain(QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// Reads the hosts straight from the database file, not through the engine, so the result shows
// what is really on disk. There is one entry per cookie row, so a host with two cookies appears
// twice. Sorting makes two snapshots comparable whatever order the rows come back in. A failed
// query gives an empty list.
QStringList chromeCookieHosts()
{
    SqliteDatabase store(fx::chromeCookiesPath());
    if (!store.open())
        return {QStringLiteral("unreadable")};
    QStringList hosts;
    for (const QVariantMap &row : store.executeQuery("select host_key from cookies").value_or(QList<QVariantMap>()))
        hosts << row.value("host_key").toString();
    hosts.sort();
    return hosts;
}

} // namespace

// A store the running browser held during the scan is named on the results
// page, once per browser, and the line goes with the next scan that reads it.
TEST_F(PrivacyScreenTest, AStoreHeldDuringTheScanIsNamedOnTheResultsPage)
{
    writeEveryStore();
    launch();
    {
        // Both locks live only in this block. The scan has to finish inside it, and the closing
        // brace frees the stores for the second scan.
        fx::StoreLock history(fx::chromeHistoryPath());
        fx::StoreLock topSites(fx::chromeTopSitesPath());
        ASSERT_TRUE(history.isLocked() && topSites.isLocked());
        // With one browser process reported, the scan button raises the sheet first, so the click
        // and the answer are spelled out here.
        BrowserProcesses::setSource([] { return QList<RunningApplication>{{77, "chromium", "/usr/lib/chromium/chromium", "", ""}}; });
        click(screen()->scanButton());
        // The pointer is tested before it is used, so polling is harmless while there is no sheet
        // yet.
        ASSERT_TRUE(waitFor([this] { return screen()->sheet() && screen()->sheet()->isVisible(); }));
        click(screen()->sheet()->findChild<QPushButton *>(QStringLiteral("browserSheetContinue")));
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
    }
    QLabel *notice = screen()->scanProgressVC()->storeNotice();
    // isVisibleTo() asks about the label relative to its own view, so the answer does not depend
    // on whether the windows above it are shown.
    EXPECT_TRUE(notice->isVisibleTo(screen()->scanProgressVC()));
    // Two Chrome stores were held, yet the exact match allows the browser's name only once.
    EXPECT_EQ(privacyStoresScreenPlain(notice), "Chrome is in use; close it and scan again");
    EXPECT_EQ(privacyStoresScreenEngine().dataCountWithoutCheck("Chrom History"), 0);
    saveScreenshot("privacy-store-in-use-en.png");
    // The list has to be empty before the next scan, or Chromium would still count as running.
    BrowserProcesses::setSource([] { return QList<RunningApplication>(); });

    click(screen()->restartButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->scanButton()->isVisible(); }));
    scan();
    EXPECT_FALSE(screen()->scanProgressVC()->storeNotice()->isVisibleTo(screen()->scanProgressVC()));
    EXPECT_EQ(privacyStoresScreenEngine().dataCountWithoutCheck("Chrom History"), 3);
}

// REMOVE while Chromium runs: the sheet asks to quit it first, as before a
// scan. Going on anyway cleans the rest but leaves Chromium's cookies in
// their store, listed and checked, and says why on the results page.
TEST_F(PrivacyScreenTest, ARunningBrowserIsAskedToQuitBeforeACleanAndKeepsItsCookies)
{
    scanAndCheckOnly("x.com", {"Firefox History"});
    // Taken after the scan and before the clean, so a later match means no cookie row was added or
    // dropped.
    const QStringList hostsBefore = chromeCookieHosts();
    // Chromium appears only after the scan, so the sheet below comes from the remove button.
    BrowserProcesses::setSource([] { return QList<RunningApplication>{{77, "chromium", "/usr/lib/chromium/chromium", "", ""}}; });
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->sheet() && screen()->sheet()->isVisible(); }));
    // Nothing may be cleaned while the sheet still waits for an answer.
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(screen()->sheet()->messageText()->text().contains("Some application should be closed for complete cleanup."));
    click(screen()->sheet()->findChild<QPushButton *>(QStringLiteral("browserSheetContinue")));
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000));

    EXPECT_EQ(screen()->removedCount(), 1) << "only Firefox's visit";
    EXPECT_EQ(chromeCookieHosts(), hostsBefore);
    const ScaneOuputObjectList chrome = privacyStoresScreenEngine().moduleData("Chrom Cookie");
    const auto kept = std::find_if(chrome.begin(), chrome.end(), [](const ScaneOuputObjectPtr &item) { return item->name() == "x.com"; });
    // Stops the test before the iterator is dereferenced, since end() points at no item.
    ASSERT_NE(kept, chrome.end());
    EXPECT_TRUE((*kept)->isCheck());
    EXPECT_TRUE((*kept)->canotRemove());
    QLabel *notice = screen()->scanProgressVC()->storeNotice();
    EXPECT_TRUE(notice->isVisibleTo(screen()->scanProgressVC()));
    EXPECT_EQ(privacyStoresScreenPlain(notice), "Chrome is running, so its cookies were kept; quit it and clean again");
}

// A tick in the item list changes the rows in place: the clicked row is the
// same row afterwards (a reload would have freed it while Qt was still in
// its setData()), and its day and browser rows follow.
TEST_F(PrivacyScreenTest, ATickChangesTheRowsInPlace)
{
    writeEveryStore();
    launch();
    scan();
    privacyStoresScreenEngine().setBrowserCheck(0, false);
    screen()->allHasCheck();
    openResults();
    BrowserDetailFileViewController *history = showGroup("History");
    QTreeView *tree = history->outlineView();
    QAbstractItemModel *model = tree->model();
    const auto state = [](const QModelIndex &row) { return Qt::CheckState(row.data(Qt::CheckStateRole).toInt()); };
    // Goes through the model's setData(), the same entry an item view uses for a check box, so no
    // mouse position is needed.
    const auto tickRow = [model](const QModelIndex &row, Qt::CheckState to) { model->setData(row, int(to), Qt::CheckStateRole); };
    // A persistent index follows its row and turns invalid when the row is removed or the model is
    // reset. That is how a reload would show up below; a plain QModelIndex would just go stale.
    const QPersistentModelIndex chrome = model->index(1, 0);
    ASSERT_EQ(chrome.data().toString(), "Chrome");
    tree->expand(chrome);
    const QPersistentModelIndex day = model->index(0, 0, chrome);
    tree->expand(day);
    const QPersistentModelIndex visit = model->index(0, 0, day);
    const ScaneOuputObjectPtr item = history->itemOf(visit);
    ASSERT_TRUE(item);
    // A tick changes the rows in place: the same rows stay, open, with their items.
    for (int tick = 0; tick < 4; ++tick) {
        // Ticks 0 and 2 check the visit and ticks 1 and 3 clear it, so each change is made twice
        // and the visit ends unchecked.
        const bool on = tick % 2 == 0;
        tickRow(visit, on ? Qt::Checked : Qt::Unchecked);
        ASSERT_TRUE(chrome.isValid() && day.isValid() && visit.isValid());
        ASSERT_EQ(model->index(1, 0), QModelIndex(chrome));
        ASSERT_EQ(model->index(0, 0, chrome), QModelIndex(day));
        ASSERT_EQ(model->index(0, 0, day), QModelIndex(visit));
        EXPECT_TRUE(tree->isExpanded(chrome) && tree->isExpanded(day));
        EXPECT_EQ(history->itemOf(visit), item);
        EXPECT_EQ(item->isCheck(), on);
        // One checked visit fills a day that has a single row but only partly fills a longer one.
        // Chrome's row stays partial either way, as its history holds more than this visit.
        const Qt::CheckState dayState = model->rowCount(day) == 1 ? Qt::Checked : Qt::PartiallyChecked;
        EXPECT_EQ(state(day), on ? dayState : Qt::Unchecked);
        EXPECT_EQ(state(chrome), on ? Qt::PartiallyChecked : Qt::Unchecked);
        EXPECT_EQ(privacyStoresScreenEngine().dataCount("Chrom History"), on ? 1 : 0);
    }
    // A tick on a day reaches its visits.
    tickRow(day, Qt::Checked);
    for (int i = 0; i < model->rowCount(day); ++i)
        EXPECT_EQ(state(model->index(i, 0, day)), Qt::Checked);
    EXPECT_EQ(model->index(0, 0, chrome), QModelIndex(day));
}

// Scan, open, reveal, clean: no address, title or cookie domain of the
// fixture's browsing reaches the console log at any step.
TEST_F(PrivacyScreenTest, NoAddressTitleOrDomainReachesTheConsoleLog)
{
    // Capturing starts before the stores are written and the screen launched, so output from those
    // steps is checked too.
    BrowserTestSupport::ConsoleCapture console;
    // These are matched as substrings, so "c.com" would also hit a line containing "abc.com".
    const QStringList secrets{"s.com", "s2.com", "x.com", "f.com", "g.com", "a.com", "c.com", "c2.com", "c3.com", "t.com", "ct.com",
        "etc/passwd", "click-harvest", "kept.org"};
    const auto expectClean = [&](const char *step) {
        for (const QString &line : console.lines()) {
            for (const QString &secret : secrets)
                EXPECT_FALSE(line.contains(secret)) << step << ": " << qPrintable(line);
        }
    };
    writeEveryStore();
    launch();
    {
        // Failures say which store, never what is in it.
        fx::StoreLock cookies(fx::chromeCookiesPath());
        fx::StoreLock history(fx::chromeHistoryPath());
        scan();
    }
    expectClean("scan of held stores");
    click(screen()->restartButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->scanButton()->isVisible(); }));
    scan();
    expectClean("scan");
    openResults();
    QList<QUrl> opened;
    // Records each address instead of launching it. The lambda holds a reference to the local
    // list, so it must be removed before the test returns.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    for (const QString &group : {QStringLiteral("History"), QStringLiteral("Topsite")}) {
        BrowserDetailFileViewController *pane = showGroup(group);
        QAbstractItemModel *model = pane->outlineView()->model();
        // A std::function lets the lambda call itself. It walks the tree depth first, opens each
        // item without sub-objects and still descends into rows that have no item. The empty index
        // passed below is the model's root.
        const std::function<void(const QModelIndex &)> openAll = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                const ScaneOuputObjectPtr item = pane->itemOf(index);
                if (item && !item->hasSubObjects())
                    pane->onFinder(item);
                openAll(index);
            }
        };
        openAll({});
    }
    Workspace::setOpener(nullptr);
    // Web addresses open in the browser; nothing is revealed as a file.
    EXPECT_TRUE(opened.contains(QUrl("https://c.com/")));
    EXPECT_FALSE(opened.contains(QUrl("file:///etc/passwd")));
    expectClean("open");
    privacyStoresScreenEngine().setBrowserCheck(0, true);
    screen()->allHasCheck();
    click(screen()->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000));
    expectClean("clean");
}
