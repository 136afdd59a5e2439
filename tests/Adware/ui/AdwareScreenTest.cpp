/*
 * Plays the adware screen's journeys from scan to report and checks what the page shows against
 * the engine's results, the files on disk and the recorded notifications. Each fixture test plants
 * its files before launch(), lets clicks or posts move the screen, and waits for background work
 * to end before it checks the outcome. Tests that need a moment in the middle of that work hold it
 * there, through the inventory's isDone flag or a HeldRemover. The language tests repeat the whole
 * path to check that the texts fit.
 */
#include <QLabel>
#include <QSplitter>
#include <QTextDocument>
#include <QThread>
#include <QTreeWidget>

#include "AdwareScreenFixture.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "support/HeldRemover.h"
#include "support/PainterWarnings.h"
#include "support/Settle.h"
#include "support/TextFit.h"

namespace {

// Gives the label's text without markup. A label set to plain text is returned as it is, because
// parsing it as HTML would swallow characters such as an angle bracket. toPlainText() turns
// non-breaking spaces into ordinary ones, so expected texts can be typed with plain spaces.
QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return label->textFormat() == Qt::PlainText ? label->text() : document.toPlainText();
}

} // namespace

TEST(AdwareDivider, StaysBetweenTheListMinimumAndHalfTheWidth)
{
    const struct
    {
        // The list keeps at least 222 and at most half the width. Of 800, half is 400: 100 is
        // raised to 222, 300 stays and 500 is cut to 400. Of 300, half is 150, below the minimum,
        // and the minimum wins: 222.
        int position, width, kept;
    } cases[] = {{100, 800, 222}, {300, 800, 300}, {500, 800, 400}, {300, 300, 222}};
    for (const auto &entry : cases)
        EXPECT_EQ(AdwareShowVC::clampDivider(entry.position, entry.width), entry.kept) << entry.position << " of " << entry.width;
}

TEST_F(AdwareScreenTest, TheScanEndsWithTheNotificationTheSummaryAndTheOneClickPost)
{
    plantAdware();
    launch();
    PainterWarnings painter;
    EXPECT_EQ(screen()->files(), QStringList({home("Downloads")}));
    // The panel brings its rows in with a short animation.
    ASSERT_TRUE(Settle::untilStill(delegate->window()));
    saveScreenshot("adware-start-en.png");
    TextFit::expectFits(delegate->window(), "adware start, en");
    click(screen()->scanButton());
    // The click returns with the scan still going, so the running state can be read here;
    // scanToSummary() would skip past it. state() gives 1 while scanning and 2 once the scan has
    // ended.
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_EQ(delegate->state(ToolCatalog::AdwareScreen), 1);
    EXPECT_EQ(delegate->scanModuleCount(), 1);
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    saveScreenshot("adware-summary-en.png");
    TextFit::expectFits(delegate->window(), "adware summary, en");
    painter.expectNone("through the adware scan");

    EXPECT_EQ(engine().adwares().size(), 2);
    const qint64 size = engine().size();
    EXPECT_GT(size, 0);
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered.first().second, CommonFunction::getSizeString(size) + " adware files can be cleaned");
    ASSERT_EQ(postedCount("Scan_finish_forOne"), 1);
    EXPECT_EQ(posted.first().second.toLongLong(), 1);
    EXPECT_EQ(delegate->state(ToolCatalog::AdwareScreen), 2);
    EXPECT_EQ(delegate->scanModuleCount(), 0);
    EXPECT_TRUE(screen()->selectFileVC()->detailButton()->isVisible());
    EXPECT_TRUE(screen()->hasScanData());
}

TEST_F(AdwareScreenTest, AStopRightAfterScanStillEndsTheScanAndBlanksTheProgress)
{
    plantAdware();
    // The scan waits for the inventory: the stop comes while it waits.
    inventory.isDone = false;
    launch();
    click(screen()->scanButton());
    click(screen()->stopButton());
    EXPECT_TRUE(screen()->isStopped());
    // A progress note can still come from a worker that has not yet seen the Stop; it must not put
    // a path back on the page.
    NotificationCenter::defaultCenter().post(AdwareScanner::progressNotification(), QStringLiteral("late"));
    EXPECT_TRUE(screen()->selectFileVC()->pathLabel()->text().isEmpty());
    // isDone is still false here, so it is the Stop alone that ends the wait for the inventory.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    EXPECT_EQ(postedCount("Scan_finish_forOne"), 1);
    // The notice is titled "Scan Completed": a stopped scan sends none.
    EXPECT_TRUE(notifier.delivered.isEmpty());
}

TEST_F(AdwareScreenTest, ACancelledFolderChooserLeavesTheScreenFree)
{
    plantAdware();
    launch();
    // As without home-folder access: no folder to scan.
    screen()->files().clear();
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList(); });
    screen()->onScan();
    // Cancelling must leave no busy state behind from the abandoned start; addFiles() below shows
    // that the screen is usable again.
    EXPECT_FALSE(screen()->isDoing());
    // Paths handed over now are taken.
    screen()->addFiles({home("Downloads")});
    EXPECT_EQ(screen()->files(), QStringList({home("Downloads")}));
}

TEST_F(AdwareScreenTest, ResultsShowTheFamiliesAndTheSummaryFollowsTheChecks)
{
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    saveScreenshot("adware-results-en.png");
    TextFit::expectFits(delegate->window(), "adware results, en");
    ASSERT_EQ(detail()->rowCount(), 2);
    const int nimbus = groupIndex("Nimbus");
    ASSERT_GE(nimbus, 0);
    EXPECT_EQ(detail()->nameLabel(nimbus)->text(), "Nimbus");
    EXPECT_EQ(detail()->sizeLabel(nimbus)->text(), CommonFunction::getSizeString(engine().adwares().at(nimbus)->allSize()));
    // Everything checked: the size that can go.
    EXPECT_EQ(
        plain(screen()->detailTopDes()), CommonFunction::getSizeString(engine().selectSize()) + "   unneeded files can be removed safe");
    EXPECT_TRUE(detail()->allDecheckButton()->isVisible());

    detail()->selectRow(nimbus);
    DetailRightVC *right = detail()->rightVC();
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->findings().size(), 3);
    // The engine's order: extensions (Safari, then Chrome), then launch files.
    EXPECT_EQ(right->findings().at(0)->path(), safari());
    EXPECT_EQ(right->findings().at(1)->path(), chrome());
    EXPECT_EQ(right->findings().at(2)->path(), agent());

    // One finding off: the group's box and the control turn partial.
    right->rowItem(0)->setCheckState(0, Qt::Unchecked);
    // Row 0 is the Safari finding, so its box has to write through to the engine's own object. For
    // the group, a checkStatus of 1 is partly checked.
    EXPECT_FALSE(findingAt(safari())->isCheck());
    EXPECT_EQ(detail()->checkBox(nimbus)->property("checkStatus").toInt(), 1);
    EXPECT_TRUE(detail()->halfSelectButton()->isVisible());
    EXPECT_TRUE(right->halfSelectButton()->isVisible());
    // A click on a partly checked group checks all of it.
    click(detail()->checkBox(nimbus));
    EXPECT_TRUE(findingAt(safari())->isCheck());
    EXPECT_EQ(right->rowItem(0)->checkState(0), Qt::Checked);

    click(detail()->allDecheckButton());
    // With nothing chosen the Remove button goes off and the heading changes from the size that
    // can go to the size found in all.
    EXPECT_EQ(engine().selectCount(), 0);
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    EXPECT_EQ(plain(screen()->detailTopDes()), CommonFunction::getSizeString(engine().size()) + "   adware files were found");

    // A selection beyond the groups changes nothing.
    detail()->selectRow(5);
    EXPECT_EQ(detail()->currentIndex(), nimbus);
}

TEST_F(AdwareScreenTest, IgnoringTheLastFindingOfAGroupKeepsTheGroupEmpty)
{
    plantAdware();
    UserDefaults::standard().setBool("IgnoreWarningHidden", true);
    launch();
    scanToSummary();
    openResults();
    const int gloomRow = groupIndex("Gloom");
    ASSERT_GE(gloomRow, 0);
    const qint64 before = engine().count();
    detail()->selectRow(gloomRow);
    DetailRightVC *right = detail()->rightVC();
    ASSERT_EQ(right->findings().size(), 1);
    QWidget *rows = right->tableView()->viewport();
    // The row's button is a rectangle in the viewport, not a widget, so click() cannot reach it
    // and the mouse event goes to its middle.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, right->buttonRect(0, 2).center());
    QCoreApplication::processEvents();

    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("AdwareIgnoreList"), QStringList{gloom()});
    // The group keeps its row with no findings under it: size zero, and a checkStatus of 2 where a
    // partly checked group has 1.
    EXPECT_EQ(detail()->rowCount(), 2);
    EXPECT_EQ(detail()->sizeLabel(gloomRow)->text(), "0.0 KB");
    EXPECT_EQ(detail()->checkBox(gloomRow)->property("checkStatus").toInt(), 2);
    EXPECT_EQ(right->tableView()->topLevelItemCount(), 0);
    EXPECT_EQ(engine().count(), before - 1);
    // The start view's summary follows.
    EXPECT_TRUE(QFileInfo::exists(gloom()));
}

TEST_F(AdwareScreenTest, RemovalFromTheResultsDeletesTheCheckedAndReportsWhatStays)
{
    plantAdware();
    launch();
    Refusing remover;
    remover.refused = {gloom()};
    FileRemover::setInstance(&remover);
    scanToSummary();
    openResults();
    detail()->selectRow(groupIndex("Nimbus"));
    detail()->rightVC()->rowItem(0)->setCheckState(0, Qt::Unchecked); // Safari stays
    click(screen()->removeButtonOnDetail());
    EXPECT_EQ(screen()->uiMode(), AdwareViewController::RemovalView);
    // Tells where the removal was started: Back on the report leads to the results when it is true
    // and to the start view when it is false.
    EXPECT_TRUE(screen()->cleanOnDetail());
    saveScreenshot("adware-removing-en.png");
    waitForRemovalEnd();
    saveScreenshot("adware-report-en.png");
    TextFit::expectFits(delegate->window(), "adware removal report, en");

    EXPECT_TRUE(QFileInfo::exists(safari()));
    EXPECT_FALSE(QFileInfo::exists(chrome()));
    EXPECT_FALSE(QFileInfo::exists(agent()));
    EXPECT_TRUE(QFileInfo::exists(gloom()));
    // Of four findings, Safari was unchecked and Gloom refused, which leaves the Chrome extension
    // and the agent as removed. Only the refused one counts as a failure below; the unchecked one
    // was never asked for.
    EXPECT_EQ(screen()->removedDatas().size(), 2);
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->adware());
    ASSERT_EQ(report->cannotObjs().size(), 1);
    EXPECT_EQ(report->cannotObjs().first().path, gloom());
    EXPECT_EQ(report->leftRows().size(), 1);
    qint64 removed = 0;
    for (const QVariant &item : screen()->removedDatas())
        removed += item.toMap().value("size").toLongLong();
    EXPECT_GT(removed, 0);
    EXPECT_EQ(report->size(), removed);
    ASSERT_EQ(postedCount("cleanFinishNotification"), 1);
    EXPECT_TRUE(posted.last().second.toMap().isEmpty());
    EXPECT_EQ(delegate->state(ToolCatalog::AdwareScreen), 2);

    // Back on the report: the results again, with what is left.
    click(report->backButton());
    EXPECT_EQ(screen()->uiMode(), AdwareViewController::ResultsView);
    EXPECT_EQ(screen()->currentPage(), screen()->detailParentView());
    EXPECT_TRUE(findingAt(safari()));
    EXPECT_FALSE(findingAt(chrome()));
}

TEST_F(AdwareScreenTest, RemovalFromTheStartViewReturnsToIt)
{
    plantAdware();
    launch();
    scanToSummary();
    click(screen()->removeButton());
    EXPECT_FALSE(screen()->cleanOnDetail());
    waitForRemovalEnd();
    for (const QString &gone : {safari(), chrome(), agent(), gloom()})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    // It sits in the same Extensions folder as the removed one, so only the matched extension's
    // own folder may go.
    EXPECT_TRUE(QFileInfo::exists(otherChrome()));
    click(screen()->uninstallProgressVC()->backButton());
    EXPECT_EQ(screen()->currentPage(), screen()->parentView());

    // A new scan finds nothing.
    click(screen()->newRestartButton());
    // The restart itself empties the engine, before the next scan begins.
    EXPECT_EQ(postedCount("ModuleRestart"), 1);
    EXPECT_TRUE(engine().adwares().isEmpty());
    scanToSummary();
    EXPECT_EQ(engine().size(), 0);
    EXPECT_FALSE(screen()->selectFileVC()->detailButton()->isVisible());
}

// A Stop during the removal: what the Stop kept from its turn stays, and the
// report does not call the removal complete.
TEST_F(AdwareScreenTest, AStoppedRemovalSaysStoppedAndKeepsWhatItDidNotReach)
{
    plantAdware();
    launch();
    scanToSummary();
    // Holds the removal until release(), so that the Stop lands while the removal is certainly
    // under way.
    HeldRemover remover;
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([&remover] { return remover.reached(); })) << "the removal never began";
    click(screen()->cleanStopButton());
    // Only after the click: released earlier, the removal could finish before the Stop arrives.
    remover.release();
    waitForRemovalEnd();
    int stayed = 0;
    for (const QString &path : {safari(), chrome(), agent(), gloom()})
        stayed += QFileInfo::exists(path) ? 1 : 0;
    // Of the four paths at most two may be gone. Which ones is left open; the checks below follow
    // what is on disk.
    EXPECT_GE(stayed, 2) << "the removal went on after the Stop";
    EXPECT_EQ(screen()->uninstallProgressVC()->noItemTitle()->text(), "Clean Stopped");
    // Only a family that lost a file is listed as removed.
    const QStringList listed = screen()->uninstallProgressVC()->removedNames();
    // Listed exactly when something of it is gone. If only the Safari extension went, Nimbus has
    // to be listed and Gloom not.
    EXPECT_EQ(listed.contains("Gloom"), !QFileInfo::exists(gloom())) << listed.join(", ").toStdString();
    EXPECT_EQ(listed.contains("Nimbus"), !QFileInfo::exists(safari()) || !QFileInfo::exists(chrome()) || !QFileInfo::exists(agent()))
        << listed.join(", ").toStdString();
    saveScreenshot("adware-removal-stopped-en.png");
}

TEST_F(AdwareScreenTest, AOneClickScanEndWhileResultsShowReturnsToTheStartView)
{
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    // Posts the end of a one-click scan with none running: the screen must leave the results and
    // show the start view with its restart button.
    NotificationCenter::defaultCenter().post("One_scan_finish");
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->uiMode(), AdwareViewController::StartView);
    EXPECT_EQ(screen()->currentPage(), screen()->parentView());
    EXPECT_TRUE(screen()->newRestartButton()->isVisible());
    EXPECT_FALSE(screen()->isDoing());
}

TEST_F(AdwareScreenTest, TheRefreshScansOffTheMainThreadAndReloadsWhenItReturns)
{
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    const int rowBefore = groupIndex("Nimbus");
    ASSERT_GE(rowBefore, 0);
    const qint64 sizeBefore = engine().adwares().at(rowBefore)->allSize();
    EXPECT_EQ(detail()->sizeLabel(rowBefore)->text(), CommonFunction::getSizeString(sizeBefore));
    // The inventory is not complete: a scan on the main thread would hang here.
    inventory.isDone = false;
    detail()->onRefresh();
    EXPECT_TRUE(detail()->isRefreshing());
    QCoreApplication::processEvents();
    EXPECT_TRUE(detail()->isRefreshing());
    // A new finding of the family: a finding's size is that of its own entry
    // (a folder's contents do not count), so the addition is a file.
    const QString added = SearchApplications::safariExtensionsFolder() + QStringLiteral("/NimbusPlus.safariextz");
    TestFiles::write(added, QByteArray(7000, 'm'));
    // Set only after the file is written: the waiting scan goes on from here and has to come upon
    // the new file.
    inventory.isDone = true;
    ASSERT_TRUE(waitFor([this] { return !detail()->isRefreshing(); }));
    // A refresh that never rescanned would still show the size before.
    const int row = groupIndex("Nimbus");
    ASSERT_GE(row, 0);
    EXPECT_NE(findingAt(added), nullptr);
    // The three earlier findings are unchanged, so the total grows by exactly the 7000 bytes
    // written.
    EXPECT_EQ(engine().adwares().at(row)->allSize(), sizeBefore + 7000);
    EXPECT_EQ(detail()->sizeLabel(row)->text(), CommonFunction::getSizeString(sizeBefore + 7000));
}

TEST_F(AdwareScreenTest, NothingStartsWhileMemoryIsBeingFreed)
{
    plantAdware();
    launch();
    delegate->memoryVC()->setIsDoing(true);
    click(screen()->scanButton());
    // The click is refused with one alert, which the fixture's responder has answered by now, so
    // there is nothing to wait for.
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_EQ(alerts.size(), 1);
}

class AdwareScreenLanguages : public AdwareScreenTest
{
protected:
    // Takes the screen through start, summary, results and report in one language, with a picture
    // and a fit check on each page. The code is both the stored setting and the file name suffix.
    void pagesIn(const QString &code)
    {
        plantAdware();
        // Set before launch(), so the pages are built in this language from the start.
        UserDefaults::standard().setValue("LanguageSetting", code);
        launch();
        // A picture or a fit check taken during the opening animation would catch rows on their
        // way in.
        ASSERT_TRUE(Settle::untilStill(delegate->window()));
        saveScreenshot("adware-start-" + code + ".png");
        TextFit::expectFits(delegate->window(), "adware start, " + code);
        scanToSummary();
        saveScreenshot("adware-summary-" + code + ".png");
        TextFit::expectFits(delegate->window(), "adware summary, " + code);
        openResults();
        detail()->selectRow(0);
        saveScreenshot("adware-results-" + code + ".png");
        TextFit::expectFits(delegate->window(), "adware results, " + code);
        click(screen()->removeButtonOnDetail());
        waitForRemovalEnd();
        saveScreenshot("adware-report-" + code + ".png");
        TextFit::expectFits(delegate->window(), "adware removal report, " + code);
    }
};

TEST_F(AdwareScreenLanguages, Japanese)
{
    pagesIn("ja");
}

TEST_F(AdwareScreenLanguages, SimplifiedChinese)
{
    pagesIn("zh-Hans");
}
