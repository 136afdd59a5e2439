/*
 * Checks the large and old page from the outside: a test prepares settings or holds a worker,
 * launches, clicks, and compares the page with the shared scan's counts, the recorded
 * notifications and the files left on disk. The expected numbers come from the fixture's three
 * large files of 20, 60 and 8 MB, so a whole scan gives 3 files and 88 MB. The shared scan belongs
 * to the process and is filled by a worker, so its counts are read once the page is no longer
 * busy. Whatever is to influence a step, such as an alert answer or a held queue, must be in place
 * before the click that starts it.
 */
#include "OldScreenFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <memory>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldViewController.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/HeldQueue.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

using LargeOldFixture::exists;

TEST_F(OldScreenTest, ScanWithoutFoldersOpensTheChooserAndRunsNothing)
{
    launch();
    EXPECT_EQ(screen()->index(), 3) << "the large and old screen number";
    ASSERT_EQ(screen()->files(), QStringList{home(QStringLiteral("Downloads"))}) << "Downloads is the default once granted";
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("LargeSavePaths"))) << "the default is not written back";
    // Takes the default folder away. The fixture's chooser then returns no folder either, so the
    // scan still has nothing to run on and must not start.
    screen()->selectVC()->cleanAllData();
    click(screen()->scanButton());
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(scanFinishedFor.isEmpty());
    EXPECT_FALSE(screen()->progressView()->isVisible());
}

// Downloads lies inside the home folder, so the two chosen folders overlap and a walk of each by
// itself would meet the same files twice.
TEST_F(OldScreenTest, HomeAndAFolderInsideItScanOnceAtTheSlowSpeed)
{
    UserDefaults::standard().setValue(
        QStringLiteral("LargeSavePaths"), QStringList{TestEnvironment::home(), home(QStringLiteral("Downloads"))});
    launch();
    PainterWarnings painter;
    click(screen()->scanButton());
    // The next test scans Downloads alone and expects 0.0025, which is 12.5 times as fast. The
    // speed is read right after the click, while the scan is on.
    EXPECT_FLOAT_EQ(screen()->progressView()->speed(), 0.0002f);
    EXPECT_TRUE(screen()->stopButton()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }));
    // Listed once although both chosen folders hold them.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCount(), 3);
    // 20 + 60 + 8 MB, with the 1 MB file left out. Files listed twice would make it 176 MB and the
    // count 6.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allSize(), 88 * 1000 * 1000);
    painter.expectNone("scanning");
}

// One long session whose steps build on each other: the grouping, ticks, kind and sort order set
// by one block are the starting point of the next.
TEST_F(OldScreenTest, ScanEndNotifiesAndOpensResultsByAgeSizeAndKind)
{
    launch();
    PainterWarnings painter;
    saveScreenshot(QStringLiteral("old-start-en.png"));
    click(screen()->scanButton());
    EXPECT_FLOAT_EQ(screen()->progressView()->speed(), 0.0025f);
    saveScreenshot(QStringLiteral("old-scan-en.png"));
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
    ASSERT_EQ(scanFinishedFor.size(), 1);
    // The notification carries the number of files found as its object.
    EXPECT_EQ(scanFinishedFor.first().toLongLong(), 3);
    ASSERT_EQ(notifier.texts.size(), 1);
    EXPECT_TRUE(notifier.texts.first().contains(QStringLiteral("files can be cleaned"))) << qPrintable(notifier.texts.first());

    openResults();
    OldDetailViewController *results = screen()->detailVC();
    EXPECT_FALSE(results->showWithSize());
    EXPECT_EQ(results->kind(), OldFileScan::kAllKinds);
    EXPECT_EQ(results->currentIndex(), 0);
    // One button for all files, then one for each kind in the fixture: the pdf, the zip and the
    // mp4. No picture was written, so that kind has none.
    EXPECT_EQ(
        results->showKind(), (QList<int>{OldFileScan::kAllKinds, OldFileScan::kDocument, OldFileScan::kArchive, OldFileScan::kMovie}));
    EXPECT_EQ(results->kindButton(OldFileScan::kPicture), nullptr) << "only kinds found get a button";
    saveScreenshot(QStringLiteral("old-results-age-en.png"));
    TextFit::expectFits(delegate->window(), QStringLiteral("large and old results, en"));

    // Size grouping leads with every file.
    results->groupingPopup()->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the test
    // emits it to have the page react.
    emit results->groupingPopup()->activated(1);
    ASSERT_FALSE(results->rows().isEmpty());
    EXPECT_EQ(results->rows().first()->name(), QStringLiteral("All Files"));
    // 60, 20 and 8 MB.
    EXPECT_EQ(results->filePane()->shownNames(),
        (QStringList{QStringLiteral("b-movie.mp4"), QStringLiteral("a-report.pdf"), QStringLiteral("c-backup.zip")}))
        << "largest first";
    saveScreenshot(QStringLiteral("old-results-size-en.png"));

    // The row box cycles none → all → none; file boxes make it partial, and
    // a click on a partial box clears the group.
    QCheckBox *rowBox = results->rowBox(0);
    EXPECT_EQ(rowBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(results->allDecheckButton()->isVisible());
    click(rowBox);
    EXPECT_EQ(rowBox->checkState(), Qt::Checked);
    EXPECT_TRUE(results->filePane()->allDecheckButton()->isVisible());
    // Unticks the first of three ticked files. Two remain, which is neither none nor all, so the
    // group's box turns partial.
    clickBox(results->filePane(), 0);
    EXPECT_EQ(rowBox->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(results->halfSelectButton()->isVisible());
    EXPECT_TRUE(results->filePane()->halfSelectButton()->isVisible()) << "the pane's partly-selected button";
    click(rowBox);
    EXPECT_EQ(rowBox->checkState(), Qt::Unchecked);
    EXPECT_TRUE(results->filePane()->allCheckButton()->isVisible());
    click(rowBox);
    EXPECT_EQ(rowBox->checkState(), Qt::Checked);
    click(rowBox);
    EXPECT_EQ(rowBox->checkState(), Qt::Unchecked);
    // The shared scan must agree with the boxes: a tick left on a file that no box shows would
    // still be counted here.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 0);

    // A kind filter leaves nothing of the previous one.
    click(results->kindButton(OldFileScan::kMovie));
    EXPECT_EQ(results->filePane()->shownNames(), QStringList{QStringLiteral("b-movie.mp4")});
    click(results->kindButton(OldFileScan::kAllKinds));

    // Name, descending, from the sort drop-down: "b…" before "a…".
    DropListViewController *sort = results->filePane()->dropList();
    // Passes row numbers in place of clicks. In the type table 1 is the name and 2 the selection;
    // in the order table 0 is ascending and 1 descending.
    sort->selectionChanged(DropListViewController::TypeTable, 1);
    sort->selectionChanged(DropListViewController::AscTable, 1);
    const QStringList names = results->filePane()->shownNames();
    ASSERT_EQ(names.size(), 3);
    // Descending puts c-backup.zip first, so the two names are compared by position and not with
    // the head of the list.
    EXPECT_LT(names.indexOf(QStringLiteral("b-movie.mp4")), names.indexOf(QStringLiteral("a-report.pdf")));
    sort->selectionChanged(DropListViewController::AscTable, 0);
    EXPECT_EQ(results->filePane()->shownNames().first(), QStringLiteral("a-report.pdf"));
    // By selection: the checked file leads.
    check(QStringLiteral("c-backup.zip"));
    // check leaves the group of the ticked file selected. Kind All and size grouping bring back a
    // list of all three files, so that the ticked one has others to be sorted ahead of.
    click(results->kindButton(OldFileScan::kAllKinds));
    results->setGrouping(true);
    sort->selectionChanged(DropListViewController::TypeTable, 2);
    // By name a-report.pdf would lead and by size b-movie.mp4, so this file at the head can only
    // come from its tick.
    EXPECT_EQ(results->filePane()->shownNames().first(), QStringLiteral("c-backup.zip"));

    // reload always comes back to age grouping, kind All, row 0.
    results->reload();
    // The lines before left size grouping on, so this shows that reload resets it.
    EXPECT_FALSE(results->showWithSize());
    EXPECT_EQ(results->kind(), OldFileScan::kAllKinds);
    painter.expectNone("browsing the results");
}

// The worker runs freely here, so the stop may reach it before, during or after its walk. That is
// why the count below has an upper bound and no exact value.
TEST_F(OldScreenTest, StoppedScanEndsWithWhatWasFound)
{
    launch();
    click(screen()->scanButton());
    click(screen()->stopButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }));
    // A stopped scan still posts its end, and posts it once.
    EXPECT_EQ(scanFinishedFor.size(), 1);
    EXPECT_TRUE(screen()->restartButton()->isVisible());
    EXPECT_LE(OldFileScan::shareOldFileScan()->allCount(), 3);
}

TEST_F(OldScreenTest, AStopBeforeTheScanWorkerRunsEndsItAndThePageSaysStopped)
{
    launch();
    // Keeps the scan's worker from starting until it is destroyed, so that both clicks are sure to
    // come first.
    auto held = std::make_unique<HeldQueue>();
    // If the queue were not really held, the worker could run between the clicks and the exact
    // count of 0 below would depend on luck.
    ASSERT_TRUE(held->held());
    click(screen()->scanButton());
    click(screen()->stopButton());
    // Lets the worker start, with the stop already given.
    held.reset();
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }));
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCount(), 0) << "the stopped scan filed nothing";
    EXPECT_TRUE(screen()->okTitleText()->isVisible());
    EXPECT_EQ(screen()->okTitleText()->text(), QStringLiteral("Scan Stopped"));
    EXPECT_TRUE(notifier.texts.isEmpty()) << "a notice titled \"Scan Completed\" for a stopped scan";
    saveScreenshot(QStringLiteral("old-scan-stopped-en.png"));

    // The next scan runs whole and reads as completed.
    click(screen()->restartButton());
    // The stop of the first scan must not carry over: with the same folders, this one has to find
    // all three files and change the title.
    click(screen()->scanButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }));
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCount(), 3);
    EXPECT_EQ(screen()->okTitleText()->text(), QStringLiteral("Scan Completed"));
}

TEST_F(OldScreenTest, AScreenThatGoesDuringItsScanEndsItWithoutTheMainThread)
{
    launch();
    // Held so that the scan is certain to be unfinished when the window goes.
    auto held = std::make_unique<HeldQueue>();
    ASSERT_TRUE(held->held());
    click(screen()->scanButton());
    ASSERT_TRUE(screen()->isDoing());
    // The window closes while the scan starts: the main thread goes on to
    // the end without turning its event loop again.
    held.reset();
    // Closes the application right after its worker was let go, so the two run side by side.
    delegate.reset();
    // waitForDone blocks without handling events. A worker that waited for the main thread to
    // answer would therefore stay stuck until the 10 seconds ran out.
    EXPECT_TRUE(Dispatch::globalQueue()->waitForDone(10000)) << "the scan of the closed screen waits for the main thread";
    EXPECT_TRUE(OldFileScan::shareOldFileScan()->bFinish());
    // What the scan had queued for the main thread finds no screen to call.
    EXPECT_TRUE(waitFor([] { return Dispatch::globalQueue()->activeThreadCount() == 0; }));
    // Delivers calls the worker left behind. They must cope with a screen that has been destroyed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(OldFileScan::shareOldFileScan()->done());
    // The observer is still registered at this point, so an empty list means that the end of this
    // scan was not posted.
    EXPECT_TRUE(scanFinishedFor.isEmpty());
}

// Ticks two of the three files, so that the one left out shows whether the removal keeps to the
// ticks.
TEST_F(OldScreenTest, TrashRemovalMovesOnlyTheCheckedFilesAndReportsOnce)
{
    launch();
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    check(QStringLiteral("c-backup.zip"));
    PainterWarnings painter;
    removeChecked();
    // One question covers both files; its text gives their number.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Are you sure to delete these 2 items permanently?"));
    EXPECT_TRUE(alerts.first().informativeText.isEmpty()) << "Trash mode says nothing about undoing";

    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/c-backup.zip"))));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/b-movie.mp4"))));
    EXPECT_TRUE(exists(home(QStringLiteral(".Trash/a-report.pdf"))));
    EXPECT_TRUE(exists(home(QStringLiteral(".Trash/c-backup.zip"))));
    ASSERT_TRUE(screen()->cleanResult());
    // 20 MB of the report and 8 MB of the backup.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), 28 * 1000 * 1000);
    ASSERT_EQ(cleanFinished.size(), 1);
    // This 3 is the screen's number, the same as index(), and not a count of files: two were
    // removed.
    EXPECT_EQ(cleanFinished.first().toMap().value(QStringLiteral("tool")).toLongLong(), 3);
    EXPECT_TRUE(screen()->completeSizeText()->text().contains(QStringLiteral("28")));
    saveScreenshot(QStringLiteral("old-done-en.png"));
    TextFit::expectFits(delegate->window(), QStringLiteral("large and old done panel, en"));

    click(screen()->showLogButton());
    // The log is shown on the cleaning page, so the page goes back from done to cleaning although
    // no removal runs.
    EXPECT_EQ(screen()->page(), OldViewController::CleaningFace);
    saveScreenshot(QStringLiteral("old-log-en.png"));
    // Leaves the log first, since click refuses a control that is hidden, and the restart button
    // belongs to the done panel.
    click(screen()->doneButton());
    click(screen()->view()->findChild<QWidget *>(QStringLiteral("oldDoneRestartButton")));
    // Time for a second report to come, which must not.
    QTest::qWait(300);
    EXPECT_EQ(cleanFinished.size(), 1) << "RESTART reports the removal no second time";
    painter.expectNone("removing");
}

TEST_F(OldScreenTest, ImmediateRemovalWarnsItCannotBeUndoneAndDeletes)
{
    launch();
    scan();
    openResults();
    // The remove-mode pop-up: the trash, then the cross of an immediate removal.
    QToolButton *mode = screen()->removeSettingButton();
    ASSERT_TRUE(mode->isVisible());
    EXPECT_EQ(mode->text(), QStringLiteral("Move to Trash"));
    // The image names are joined by the full-width hyphen U+FF0D. An ordinary hyphen would not
    // match.
    EXPECT_EQ(screen()->trashButtonImageName(), QStringLiteral("remove\uFF0Dtype\uFF0Dicon"));
    EXPECT_TRUE(screen()->removeSettingMenu()->actions().at(0)->isChecked());
    // One trigger must store the choice, change the button's text and picture, and move the check
    // mark from the first action to the second.
    screen()->removeSettingMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("REMOVE_IMMEDIATE3")));
    EXPECT_EQ(mode->text(), QStringLiteral("Remove Immediately"));
    EXPECT_EQ(screen()->trashButtonImageName(), QStringLiteral("remove\uFF0Dtype2\uFF0Dicon"));
    EXPECT_FALSE(mode->icon().isNull());
    EXPECT_FALSE(screen()->removeSettingMenu()->actions().at(0)->isChecked());
    EXPECT_TRUE(screen()->removeSettingMenu()->actions().at(1)->isChecked());
    check(QStringLiteral("b-movie.mp4"));
    // The 0 confirms the removal and the true ticks the option to hide the warning. It has to be
    // set before removeChecked, as the alert is answered during that call.
    answer = AlertResult{0, true};
    removeChecked();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Are you sure to delete this 1 item permanently?"));
    EXPECT_EQ(alerts.first().informativeText, QStringLiteral("The operation cannot be undone"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("OldWarningHidden")));
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/b-movie.mp4"))));
    // Missing from the Trash as well as from Downloads: the file was deleted, not moved.
    EXPECT_FALSE(exists(home(QStringLiteral(".Trash/b-movie.mp4"))));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));

    // With the warning hidden the next removal asks nothing.
    click(screen()->view()->findChild<QWidget *>(QStringLiteral("oldBackToResultsButton")));
    check(QStringLiteral("a-report.pdf"));
    removeChecked();
    // Still the one alert of the first removal. The stored answer would have confirmed a second
    // one too, so the count is what proves that none was shown.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_EQ(cleanFinished.size(), 2) << "one notice per removal";
}

TEST_F(OldScreenTest, DeclinedSheetRemovesNothingButKeepsTheSuppression)
{
    launch();
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    // The 1 declines the removal while the true still ticks the option to hide the warning.
    answer = AlertResult{1, true};
    // Clicks the button directly, because removeChecked waits for a done panel that a declined
    // removal does not bring.
    click(screen()->removeButton());
    // The stored setting is the sign that the answer has been handled. Checked earlier, the file
    // would still exist simply because nothing had happened yet.
    ASSERT_TRUE(waitFor([] { return UserDefaults::standard().boolForKey(QStringLiteral("OldWarningHidden")); }, 3000));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_EQ(screen()->page(), OldViewController::ResultsFace);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("OldWarningHidden")));
    EXPECT_TRUE(cleanFinished.isEmpty());
}

// The left pane's three boxes: one shows at a time (none checked, all
// checked, some checked), and each checks or clears every group.
TEST_F(OldScreenTest, TheGroupListsSelectButtonsFollowTheChecksAndCheckEveryGroup)
{
    launch();
    scan();
    openResults();
    OldDetailViewController *results = screen()->detailVC();
    // Reads the three boxes afresh at each call, in the order check all, clear all, partly
    // checked. With nothing ticked it gives true, false, false.
    const auto shown = [results] {
        return QList<bool>{
            results->allCheckButton()->isVisible(), results->allDecheckButton()->isVisible(), results->halfSelectButton()->isVisible()};
    };
    PainterWarnings painter;
    EXPECT_EQ(shown(), (QList<bool>{true, false, false}));
    EXPECT_EQ(results->selectText()->text(), QStringLiteral("Select All"));
    click(results->allCheckButton());
    EXPECT_EQ(shown(), (QList<bool>{false, true, false}));
    EXPECT_EQ(results->selectText()->text(), QStringLiteral("Deselect All"));
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 3);
    // The remove button follows the ticks: enabled here with three, disabled at the end with none.
    EXPECT_TRUE(screen()->removeButton()->isEnabled());
    saveScreenshot(QStringLiteral("old-results-all-checked-en.png"));

    // One file unticked: some are checked; that box checks them all again.
    clickBox(results->filePane(), 0);
    EXPECT_EQ(shown(), (QList<bool>{false, false, true}));
    // Three ticked files less the one just unticked.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 2);
    click(results->halfSelectButton());
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 3);
    EXPECT_EQ(shown(), (QList<bool>{false, true, false}));
    // The text beside the box answers a click too.
    click(results->selectText());
    // The text acts like the box shown beside it: with all ticked it clears them, and the next
    // click, with none ticked, ticks them all.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 0);
    EXPECT_EQ(shown(), (QList<bool>{true, false, false}));
    click(results->selectText());
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 3);
    click(results->allDecheckButton());
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 0);
    EXPECT_EQ(shown(), (QList<bool>{true, false, false}));
    EXPECT_FALSE(screen()->removeButton()->isEnabled());
    // The total is already known to be 0; this makes sure that each group's own box was redrawn to
    // match.
    for (int row = 0; row < results->rows().size(); ++row)
        EXPECT_EQ(results->rowBox(row)->checkState(), Qt::Unchecked) << row;
    painter.expectNone("the select buttons");
}

// What each page says of the work: analysing while the scan runs, done and
// where to look once it ended, the removal's heading, and the tool's picture
// behind the summary.
TEST_F(OldScreenTest, ThePagesSayWhatTheScanAndTheRemovalAreDoing)
{
    launch();
    EXPECT_FALSE(screen()->scanDetailText()->isVisible());
    EXPECT_FALSE(screen()->okTitleText()->isVisible());
    click(screen()->scanButton());
    // Read right after the click, without a wait, as this text shows only while the scan runs.
    EXPECT_TRUE(screen()->scanDetailText()->isVisible());
    EXPECT_EQ(screen()->scanDetailText()->text(), QStringLiteral("Analyzing you files..."));
    EXPECT_FALSE(screen()->okTitleText()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
    EXPECT_FALSE(screen()->scanDetailText()->isVisible());
    EXPECT_TRUE(screen()->okTitleText()->isVisible());
    EXPECT_EQ(screen()->okTitleText()->text(), QStringLiteral("Scan Completed"));
    EXPECT_EQ(screen()->detailText()->text(), QStringLiteral("Review detailed scan to see the particular items Moravel offers to remove"));
    TextFit::expectFits(delegate->window(), QStringLiteral("large and old scan result, en"));

    openResults();
    check(QStringLiteral("a-report.pdf"));
    // With one file ticked, the gate holds the only move, so the cleaning page's texts can be read
    // while the removal is under way.
    GatedRemover gated;
    FileRemover::setInstance(&gated);
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([&gated] { return gated.calls.load() == 1; }));
    EXPECT_TRUE(screen()->cleanDetailText()->isVisible());
    EXPECT_EQ(screen()->cleanTitleText()->text(), QStringLiteral("LARGE & OLD"));
    EXPECT_EQ(screen()->cleanDetailText()->text(), QStringLiteral("Unneeded Old Files Removal"));
    gated.released = true;
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }));
    // The remover is a local object known to the process by its address, so it is taken out of use
    // before the test ends and destroys it.
    FileRemover::setInstance(nullptr);
    EXPECT_TRUE(screen()->largeImage()->isVisible());
    EXPECT_EQ(screen()->largeImage()->imageName(), QStringLiteral("old-background"));

    // RESTART clears the band.
    click(screen()->view()->findChild<QWidget *>(QStringLiteral("oldDoneRestartButton")));
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::StartFace; }));
    // The title of the finished scan must not reappear on the start page, where it would speak of
    // results that were dismissed.
    EXPECT_FALSE(screen()->okTitleText()->isVisible());
    EXPECT_FALSE(screen()->scanDetailText()->isVisible());
}
