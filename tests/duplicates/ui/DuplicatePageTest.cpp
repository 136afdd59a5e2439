/*
 * Walks the duplicates page through its whole course: choosing folders, scanning, browsing and
 * checking copies, removing them, the summary and the way back. Tests press the page's own buttons
 * or post the notifications it listens to, then compare its mode, the visible parts, the shared
 * DuplicateFile data and the files on disk. UIMode is 0 on the start page, 1 on the results and 2
 * while cleaning and on the summary. Scans, slides and removals finish later, so a test waits for
 * their end before it checks the outcome. Answers to alerts and to the folder chooser are set
 * before the click that asks for them.
 */
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicatePreviewView.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/HomeFloderViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/DiskSnapshot.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

// The order counts, because the tests compare this list with the page's files as a whole.
QStringList defaultFolders()
{
    QStringList folders;
    for (const char *name : {"Pictures", "Movies", "Music", "Downloads"})
        folders << DuplicateScreenTest::home(QString::fromLatin1(name));
    return folders;
}

// Looks at all copies of a group and not just the first, so the row is found whatever order the
// copies are in. The file name has to match in full, and -1 means that no shown group has it.
int groupRow(DuplicateDetailNewVC *browser, const QString &firstName)
{
    const FileArrayList groups = browser->showData();
    for (int row = 0; row < groups.size(); ++row) {
        for (const DupFileInfoPtr &copy : groups.at(row)->array()) {
            if (QFileInfo(copy->path()).fileName() == firstName)
                return row;
        }
    }
    return -1;
}

} // namespace

TEST_F(DuplicateScreenTest, FirstLoadListsTheDefaultFoldersOnlyWithAccessAndStoresNothing)
{
    launch(true);
    EXPECT_EQ(screen()->files(), defaultFolders());
    // The defaults are shown without being saved, so the key stays absent until something else
    // stores a list.
    EXPECT_FALSE(UserDefaults::standard().contains("DuplicateSavePaths"));
    EXPECT_TRUE(screen()->scanButton()->isEnabled());
    EXPECT_EQ(screen()->UIMode(), 0);
    EXPECT_FALSE(screen()->hasScanData());
    saveScreenshot("duplicates-start-en.png");
}

TEST_F(DuplicateScreenTest, WithoutAccessTheListIsEmptyAndScanOpensTheChooser)
{
    // Without the grant the shell shows its grant panel; the page itself loads empty.
    DuplicateViewController page;
    // This page is built on its own and never shown as a window; it gets a size by hand.
    page.view()->resize(800, 560);
    EXPECT_TRUE(page.files().isEmpty());
    EXPECT_FALSE(page.scanButton()->isEnabled());
    EXPECT_FALSE(UserDefaults::standard().contains("DuplicateSavePaths"));
    // The button is off; the action itself still asks for folders and stays idle.
    page.onScan();
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(page.isDoing());
    // isVisible would be false for anything in a page that is not on screen. isVisibleTo asks
    // whether the bar would show if the page did, so the check can fail.
    EXPECT_FALSE(page.scanProgressView()->isVisibleTo(page.view()));
    EXPECT_EQ(posted("Scan_finish_forOne"), 0);
}

TEST_F(DuplicateScreenTest, ScanCreepsByTheListAndFinishesWithTheTotal)
{
    makeHome();
    launch();
    // Watches from here to expectNone at the end of the first scan, so the painting of the
    // progress is covered as well.
    PainterWarnings painter;
    click(screen()->scanButton());
    EXPECT_TRUE(screen()->isDoing());
    // The speed depends on the list: 0.004 for the default folders, 0.0007 further down once the
    // home folder itself is listed.
    EXPECT_FLOAT_EQ(screen()->scanSpeed(), 0.004f);
    EXPECT_TRUE(screen()->scanProgressView()->isVisible());
    saveScreenshot("duplicates-scan-en.png");
    // Finder paths are dropped while busy.
    screen()->addFiles({home("Documents")});
    EXPECT_EQ(screen()->files(), defaultFolders());
    // The scan ends outside this call, so the test waits until the page is idle and Restart is on
    // show; the data is read only after that.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));

    const qint64 total = DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck();
    EXPECT_EQ(DuplicateFile::shareDuplicateFile()->data().size(), 3);
    EXPECT_GT(total, 0);
    EXPECT_TRUE(screen()->selectFileVC()->hasScan());
    EXPECT_TRUE(screen()->hasScanData());
    // An ASSERT, because the next line takes the first note and there has to be one.
    ASSERT_EQ(posted("Scan_finish_forOne"), 1);
    EXPECT_EQ(notes.first().second.toLongLong(), 2);
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>("detailButton");
    EXPECT_TRUE(detail->isVisible());
    painter.expectNone("while scanning");

    // With the home folder itself listed the bar creeps slowly.
    click(screen()->restartButton());
    EXPECT_EQ(posted("ModuleRestart"), 1);
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty());
    screen()->addFiles({TestEnvironment::home()});
    click(screen()->scanButton());
    EXPECT_FLOAT_EQ(screen()->scanSpeed(), 0.0007f);
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
    // The count runs through the whole test, so 2 means one notification for each of the two
    // scans.
    EXPECT_EQ(posted("Scan_finish_forOne"), 2);
}

TEST_F(DuplicateScreenTest, AScanFindingNothingStillFinishesWithoutDetail)
{
    writeFile("Music/only.mp3", noise(100'000, 9));
    launch();
    scan();
    EXPECT_EQ(DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck(), 0);
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>("detailButton");
    EXPECT_FALSE(detail->isVisible());
    EXPECT_TRUE(screen()->restartButton()->isVisible());
    // An empty result is still a finished scan: the same single notification with the same value
    // as a scan that found copies.
    ASSERT_EQ(posted("Scan_finish_forOne"), 1);
    EXPECT_EQ(notes.first().second.toLongLong(), 2);
}

// A list cleared, or given another folder, after a scan shows nothing of
// that scan: no figure, no Detail, and SCAN is back.
TEST_F(DuplicateScreenTest, ClearingTheListAndAddingAnotherFolderShowsNoFigureOfTheEarlierScan)
{
    makeHome();
    writeFile("Documents/letter.txt", "one letter");
    launch();
    scan();
    SelectFilleViewController *panel = screen()->selectFileVC();
    auto *detail = panel->findChild<QAbstractButton *>("detailButton");
    auto *figure = panel->findChild<QLabel *>("sizeText");
    auto *result = panel->findChild<QWidget *>("resultView");
    // The parts are found by object name, so renaming one in the panel gives a null pointer here;
    // the test stops before using it.
    ASSERT_TRUE(detail && figure && result);
    ASSERT_TRUE(detail->isVisible());
    // There has to be a figure on show first, or its absence after the clearing would prove
    // nothing.
    const QString earlier = figure->text();
    ASSERT_FALSE(earlier.isEmpty());

    click(panel->findChild<QAbstractButton *>("selectListButton"));
    EXPECT_TRUE(screen()->files().isEmpty());
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(detail->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    EXPECT_FALSE(screen()->hasScanData());
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty());

    // Another folder through the chooser the drop area opens.
    chooserAnswer = {home("Documents")};
    // The drop area comes back some time after the list is cleared, and a click before that would
    // not reach it. The chooser's answer is already set, since the click opens the chooser.
    ASSERT_TRUE(waitFor([panel] { return panel->folderVC() && panel->folderVC()->isVisible(); }, 3000));
    click(panel->folderVC());
    ASSERT_TRUE(waitFor([this] { return screen()->files() == QStringList{home("Documents")}; }, 3000));
    // A fixed wait, because there is no event to wait for when nothing is expected: a figure that
    // came back late would be seen by the checks below.
    QTest::qWait(600);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(detail->isVisible());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    saveScreenshot("duplicates-cleared-then-added-en.png");

    // Its own scan gives its own figure.
    scan();
    // The result view appears even though nothing was found; Detail stays hidden because there is
    // no group to open.
    EXPECT_TRUE(result->isVisible());
    EXPECT_FALSE(detail->isVisible()) << "one letter has no copy";
}

TEST_F(DuplicateScreenTest, BrowserKindBarCountsAndSelectByRules)
{
    makeHome();
    launch();
    scan();
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    ASSERT_NE(browser, nullptr);

    // Kind bar: "All", "Picture", "Music", 11 points apart.
    const QList<QPushButton *> kinds = browser->shownKindButtons();
    // One button for all groups and one for each kind that was found; the song and the tune share
    // "Music", so three groups give three buttons.
    ASSERT_EQ(kinds.size(), 3);
    EXPECT_EQ(kinds.at(0)->text(), DuplicateDetailNewVC::kindTitle(DuplicateDetailNewVC::kindAll));
    EXPECT_EQ(kinds.at(1)->text(), DuplicateFile::moduleStr(FileArray::Picture));
    EXPECT_EQ(kinds.at(2)->text(), DuplicateFile::moduleStr(FileArray::Music));
    // Each button starts 11 after the previous one ends: one at 10 that is 50 wide puts the next
    // at 71.
    for (int i = 1; i < kinds.size(); ++i)
        EXPECT_EQ(kinds.at(i)->x(), kinds.at(i - 1)->x() + kinds.at(i - 1)->width() + 11);

    // Nothing checked: the size line names the whole total.
    const qint64 total = DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck();
    // Only the start of the line is compared, so the words after the size may change without
    // breaking the test.
    EXPECT_TRUE(screen()->detailTopDes()->text().startsWith(CommonFunction::getSizeString(total)));
    EXPECT_FALSE(screen()->removeButton()->isEnabled());

    // A hand check in the group of three: "1  |  3", the highlight cleared.
    const int songRow = groupRow(browser, "song.mp3");
    ASSERT_GE(songRow, 0);
    browser->selectGroup(songRow);
    // With nothing checked the text is the plain number of copies; the "checked  |  all" form
    // appears with the first check.
    EXPECT_EQ(browser->countText(songRow), "3");
    browser->selectCurrent(FileArray::Smart);
    // Smart is applied and then None, so there was a highlighted rule before the hand check, and
    // the group is back to no checks when the box is clicked.
    EXPECT_EQ(browser->highlightedRule(), FileArray::Smart);
    browser->selectCurrent(FileArray::None);
    ASSERT_EQ(copyCount(browser), 3);
    click(hoverCopy(browser, 1)->checkBox());
    EXPECT_EQ(browser->countText(songRow), "1  |  3");
    EXPECT_EQ(browser->highlightedRule(), FileArray::ByHand);
    EXPECT_TRUE(screen()->removeButton()->isEnabled());
    // One checked copy of the song counts with its 120'000 bytes; the line now names the checked
    // size and no longer the total.
    EXPECT_TRUE(screen()->detailTopDes()->text().startsWith(CommonFunction::getSizeString(120'000)));

    // Select-by on the Music filter leaves the picture group alone, and no
    // rule ever checks every copy of a group.
    click(browser->kindButton(FileArray::Music));
    EXPECT_EQ(browser->showData().size(), 2);
    for (qint64 rule : {FileArray::Smart, FileArray::Oldest, FileArray::Newest}) {
        screen()->onSelectBy(rule);
        // Goes through the shared data and not the browser's filtered list, since the picture
        // group is hidden at this point and has to be looked at too.
        for (const FileArrayPtr &group : DuplicateFile::shareDuplicateFile()->data()) {
            if (group->kind() == FileArray::Picture)
                EXPECT_EQ(group->checkCount(), 0);
            else
                EXPECT_LT(group->checkCount(), group->count());
        }
    }
    screen()->onSelectBy(FileArray::Smart);
    // Smart leaves exactly one copy unchecked: two of the song's three, one of the tune's two.
    for (const FileArrayPtr &group : browser->showData())
        EXPECT_EQ(group->checkCount(), group->count() - 1);

    // A copy's path inside home shows without the home folder's part.
    browser->selectGroup(0);
    const DupFileInfoPtr first = browser->currentGroup()->objectAtIndex(0);
    EXPECT_FALSE(DuplicateCopyRow::shownPath(first->path()).startsWith(TestEnvironment::home()));
    // The shown path is the tail of the full one, so shortening cuts the front and changes nothing
    // else.
    EXPECT_TRUE(first->path().endsWith(DuplicateCopyRow::shownPath(first->path())));

    // The preview of a picture.
    click(browser->kindButton(FileArray::Picture));
    EXPECT_EQ(browser->preview()->look(), DuplicatePreviewView::Image);
    hoverCopy(browser, 0);
    QCoreApplication::processEvents();
    saveScreenshot("duplicates-results-en.png");
}

TEST_F(DuplicateScreenTest, RemoveConfirmsCleansAndShowsTheSummaryOnce)
{
    makeHome();
    launch();
    scan();
    openResults();
    screen()->onSelectBy(FileArray::Smart);
    const qint64 checkedBytes = DuplicateFile::shareDuplicateFile()->allFileSizeWithCheck();
    // One of two pictures, two of three songs and one of two tunes: four copies in all.
    ASSERT_EQ(DuplicateFile::shareDuplicateFile()->allFileCountWithCheck(), 4);

    // "NO" with the suppression box: nothing removed, the warning hidden from now on.
    alertButton = 1;
    // With this set the alert answers as if its box were ticked too. The choice is stored although
    // the answer was "NO", which is why the second click below asks nothing.
    alertSuppress = true;
    click(screen()->removeButton());
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).at(0), "Are you sure to delete these 4 items permanently?");
    EXPECT_EQ(alerts.at(0).at(1), "");
    EXPECT_TRUE(UserDefaults::standard().boolForKey("DuplicateWarningHidden"));
    EXPECT_EQ(screen()->UIMode(), 1);

    PainterWarnings painter;
    // The running total belongs to the whole application, so the test compares the difference and
    // not the value.
    const qint64 before = delegate->cleanTotle();
    click(screen()->removeButton());
    // Still the one alert from before: this click goes straight to cleaning.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(screen()->UIMode(), 2);
    EXPECT_TRUE(screen()->isDoing());
    ASSERT_NE(screen()->cleanReportVC(), nullptr);
    saveScreenshot("duplicates-cleaning-en.png");
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    EXPECT_FALSE(screen()->isDoing());
    // The same number of bytes has to turn up in the clean's result, in the application's total
    // and in the text of the summary.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), checkedBytes);
    EXPECT_EQ(delegate->cleanTotle() - before, checkedBytes);
    EXPECT_EQ(posted("cleanFinishNotification"), 1);
    EXPECT_EQ(screen()->cleanProgressVC()->cleanSizeText()->text(), CommonFunction::getSizeString(checkedBytes));
    saveScreenshot("duplicates-summary-en.png");

    // Show Log and back: counted once.
    click(screen()->showLogButton());
    click(screen()->hideLogButton());
    EXPECT_EQ(posted("cleanFinishNotification"), 1);
    EXPECT_EQ(delegate->cleanTotle() - before, checkedBytes);

    // One copy of every group remains on disk; the decoy is untouched.
    EXPECT_TRUE(QFileInfo::exists(home("Pictures/holiday.png")));
    // Smart kept "holiday.png" and chose "holiday copy.png"; of the songs it kept the one directly
    // in Music, not the numbered one or the one in Old.
    EXPECT_FALSE(QFileInfo::exists(home("Pictures/holiday copy.png")));
    EXPECT_TRUE(QFileInfo::exists(home("Music/song.mp3")));
    EXPECT_FALSE(QFileInfo::exists(home("Music/song (1).mp3")));
    EXPECT_FALSE(QFileInfo::exists(home("Music/Old/song.mp3")));
    EXPECT_TRUE(QFileInfo::exists(home("Downloads/tune.mp3")));
    EXPECT_FALSE(QFileInfo::exists(home("Downloads/tune copy.mp3")));
    EXPECT_TRUE(QFileInfo::exists(home("Downloads/decoy.mp3")));

    // Done goes back to the results, where the clean began.
    click(screen()->doneButton());
    EXPECT_EQ(screen()->UIMode(), 1);
    EXPECT_TRUE(screen()->resultsPage()->isVisible());
    // Each group is down to a single copy, so none is a duplicate any more and the browser has
    // nothing to list.
    EXPECT_TRUE(screen()->detailVC()->noItemText()->isVisible());
    painter.expectNone("while removing");
}

TEST_F(DuplicateScreenTest, ConfirmationTextsForOneCopyAndRemoveImmediately)
{
    makeHome();
    launch();
    scan();
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    browser->selectGroup(groupRow(browser, "holiday.png"));
    click(hoverCopy(browser, 1)->checkBox());
    // "NO" to both alerts: nothing is removed, so the same checked copy is still there for the
    // second question.
    alertButton = 1;
    click(screen()->removeButton());
    // Switched between the two clicks, so the first alert shows the text of the ordinary mode and
    // the second that of immediate removal, with its extra sentence.
    screen()->onRemoveImmeddiate();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("REMOVE_IMMEDIATE2"));
    click(screen()->removeButton());
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.at(0).at(0), "Are you sure to delete this 1 item permanently?");
    EXPECT_EQ(alerts.at(0).at(1), "");
    EXPECT_EQ(alerts.at(1).at(1), "The operation cannot be undone");
    EXPECT_EQ(screen()->UIMode(), 1);
    saveScreenshot("duplicates-remove-mode-en.png");
}

TEST_F(DuplicateScreenTest, StopShowsTheStoppedCleansOwnTotal)
{
    makeHome();
    launch();
    scan();
    openResults();
    screen()->onSelectBy(FileArray::Smart);
    UserDefaults::standard().setBool("DuplicateWarningHidden", true);
    // Taken before the removal starts, so goneBytes covers just what the clean took away.
    const DiskSnapshot disk(TestEnvironment::home());
    click(screen()->removeButton());
    // Stop follows the start at once, and how many copies are gone by then differs from run to
    // run. The expected total therefore comes from the disk and not from a fixed number.
    click(screen()->cleanStopButton());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    ASSERT_TRUE(screen()->cleanResult());
    // The total is what the stopped clean took off the disk, no more.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), disk.goneBytes()) << disk.gone().join(", ").toStdString();
    EXPECT_EQ(screen()->cleanProgressVC()->cleanSizeText()->text(), CommonFunction::getSizeString(disk.goneBytes()));
    EXPECT_EQ(posted("cleanFinishNotification"), 1);

    // Restart empties the result and keeps the page's mode.
    click(screen()->cleanRestartButton());
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty());
    EXPECT_EQ(posted("ModuleRestart"), 1);
    EXPECT_TRUE(screen()->startPage()->isVisible());
    // Restart clears the groups and returns to the start page, yet the page still reports scan
    // data after a clean.
    EXPECT_TRUE(screen()->hasScanData());
}

TEST_F(DuplicateScreenTest, OneClickFinishBringsThePageBackAtOnce)
{
    makeHome();
    launch();
    scan();
    openResults();
    NotificationCenter::defaultCenter().post("One_scan_finish");
    // Read right after the post without waiting, so the page has to change inside the
    // notification's handler and not through a slide.
    EXPECT_EQ(screen()->UIMode(), 0);
    EXPECT_TRUE(screen()->startPage()->isVisible());
    EXPECT_TRUE(screen()->restartButton()->isVisible());
}

TEST_F(DuplicateScreenTest, IgnoringKeepsEveryActionOnTheShownGroup)
{
    makeHome();
    launch();
    scan();
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    alertButton = 0;

    // One copy of the picture pair: the group goes, another group is shown.
    browser->selectGroup(groupRow(browser, "holiday.png"));
    // Kept after the group has left the list, so the test can check later that no action still
    // reaches it.
    const FileArrayPtr pictures = browser->currentGroup();
    // One copy of a pair is ignored and a single file remains. That is no duplicate, so the whole
    // group goes and not just the copy.
    browser->onIgnore(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(posted("DuplicateIgnoreListUpdate"), 1);
    EXPECT_EQ(DuplicateFile::shareDuplicateFile()->data().size(), 2);
    EXPECT_FALSE(browser->showData().contains(pictures));
    ASSERT_TRUE(browser->currentGroup());
    EXPECT_TRUE(browser->showData().contains(browser->currentGroup()));
    // The kind bar lost "Picture".
    EXPECT_EQ(browser->shownKindButtons().size(), 2);

    // Every action now hits the group shown: its copies list, its checks.
    const FileArrayPtr shown = browser->currentGroup();
    // The copies list has to be filled from the new current group; if it still showed the old one,
    // the click below would check a copy of a group that is gone.
    ASSERT_EQ(copyCount(browser), shown->count());
    click(hoverCopy(browser, 1)->checkBox());
    EXPECT_TRUE(shown->objectAtIndex(1)->isCheck());
    // The check went to the shown group alone; the picture group that left has none.
    EXPECT_EQ(pictures->checkCount(), 0);

    // A path already on the list posts nothing but still leaves.
    UserDefaults::standard().setBool("IgnoreWarningHidden", true);
    const QString already = shown->objectAtIndex(0)->path();
    UserDefaults::standard().setValue("DuplicateIgnoreList", QStringList{already});
    // Counted after the list has been written by hand, so just the effect of onIgnore is compared.
    const int before = posted("DuplicateIgnoreListUpdate");
    browser->onIgnore(0);
    EXPECT_EQ(posted("DuplicateIgnoreListUpdate"), before);
    // Looks through all groups left in the shared data, since the copy has to go from there and
    // not just from the browser's list.
    bool listed = false;
    for (const FileArrayPtr &group : DuplicateFile::shareDuplicateFile()->data()) {
        for (const DupFileInfoPtr &copy : group->array())
            listed = listed || copy->path() == already;
    }
    EXPECT_FALSE(listed);

    // Ignoring until nothing is left: "No unneeded item to be removed".
    while (browser->currentGroup())
        browser->onIgnore(0);
    // The loop above ends only because each call takes a copy away and the browser moves to
    // another group until there is none. A call that removed nothing would keep it running for
    // ever.
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty());
    EXPECT_TRUE(browser->noItemText()->isVisible());
    EXPECT_EQ(copyCount(browser), 0);
    EXPECT_EQ(browser->preview()->look(), DuplicatePreviewView::Empty);
    EXPECT_TRUE(browser->sizeText()->text().isEmpty());
}

TEST_F(DuplicateScreenTest, WhileMemoryIsFreedScanAndRemoveOnlyShowTheNotice)
{
    resultsWithSmartChecks();
    ToolBaseViewController *memory = delegate->memoryVC();
    ASSERT_NE(memory, nullptr);
    // Only the flag of the other tool is set; the pages ask whether it is busy, so the test needs
    // no real freeing of memory.
    memory->setIsDoing(true);
    // Counts are compared with this number, so alerts from the setup do not matter.
    const int before = int(alerts.size());

    // Remove: the notice, no clean; the page stays on the results.
    click(screen()->removeButton());
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(alerts.last().at(0), "Notice");
    EXPECT_EQ(alerts.last().at(1), "Memeory is freeing, do other task will become every slow");
    EXPECT_EQ(screen()->UIMode(), 1);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_EQ(screen()->cleanReportVC(), nullptr);
    // The four checks outlive the refusal, so the user can press Remove again later.
    EXPECT_EQ(DuplicateFile::shareDuplicateFile()->allFileCountWithCheck(), 4);

    // Scan: the notice, and the page stays as it was.
    click(screen()->backButton());
    // Going back is a slide, and the page refuses other moves while one runs.
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }, 3000));
    click(screen()->restartButton());
    const int finished = posted("Scan_finish_forOne");
    click(screen()->scanButton());
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), before + 2);
    EXPECT_EQ(alerts.last().at(0), "Notice");
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_FALSE(screen()->scanProgressView()->isVisible());
    memory->setIsDoing(false);
    // A scan that had started in spite of the notice would work in this queue and report through
    // the event loop. Both are run to their end before the count is compared, so a late finish
    // would be noticed.
    Dispatch::globalQueue()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted("Scan_finish_forOne"), finished);
}

TEST_F(DuplicateScreenTest, UIModeGoesStepByStepAndSlidesRefuseASecondMove)
{
    makeHome();
    launch();
    scan();
    // Collects the mode after each step, so the whole course is compared once at the end.
    QList<qint64> modes{screen()->UIMode()};
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton"));
    click(detail);
    modes << screen()->UIMode();
    // Back during the slide does nothing.
    ASSERT_TRUE(screen()->isAniming());
    // Worth testing only while the slide runs, which the ASSERT above makes sure of; otherwise
    // Back would rightly lead to the start page.
    screen()->onBack();
    EXPECT_EQ(screen()->UIMode(), 1);
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }, 3000));
    EXPECT_FALSE(screen()->startPage()->isVisible());
    EXPECT_EQ(screen()->resultsPage()->x(), 0);

    screen()->onSelectBy(FileArray::Smart);
    UserDefaults::standard().setBool("DuplicateWarningHidden", true);
    click(screen()->removeButton());
    modes << screen()->UIMode();
    EXPECT_TRUE(screen()->cleanPage()->isVisible());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    EXPECT_FALSE(screen()->resultsPage()->isVisible());
    // The summary is a part of the clean page, so the mode is still 2 and appears twice in the
    // list.
    modes << screen()->UIMode();
    click(screen()->doneButton());
    modes << screen()->UIMode();
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }, 3000));
    EXPECT_TRUE(screen()->resultsPage()->isVisible());
    EXPECT_FALSE(screen()->cleanPage()->isVisible());
    // Start, results, cleaning, summary, and the results again after Done.
    EXPECT_EQ(modes, QList<qint64>({0, 1, 2, 2, 1}));
}

TEST_F(DuplicateScreenTest, OneClickFinishDuringTheCleanBringsTheStartPageBackAndKeepsIt)
{
    resultsWithSmartChecks();
    const qint64 before = delegate->cleanTotle();
    click(screen()->removeButton());
    ASSERT_EQ(screen()->UIMode(), 2);

    // Posted while the removal is under way: the page has to leave the clean at once without
    // ending the work behind it.
    NotificationCenter::defaultCenter().post("One_scan_finish");
    EXPECT_EQ(screen()->UIMode(), 0);
    EXPECT_TRUE(screen()->startPage()->isVisible());
    EXPECT_FALSE(screen()->cleanPage()->isVisible());
    EXPECT_FALSE(screen()->resultsPage()->isVisible());
    EXPECT_TRUE(screen()->restartButton()->isVisible());

    // The removal still ends and is counted once, behind the start page.
    ASSERT_TRUE(waitFor([this] { return posted("cleanFinishNotification") == 1 && !screen()->isDoing(); }));
    // Waits for the total separately, because it may rise a little after the notification.
    EXPECT_TRUE(waitFor([&] { return delegate->cleanTotle() > before; }));
    EXPECT_TRUE(screen()->startPage()->isVisible());
    EXPECT_FALSE(screen()->cleanPage()->isVisible());
    EXPECT_EQ(posted("cleanFinishNotification"), 1);
}

TEST_F(DuplicateScreenTest, RestartWhileTheLogShowsClosesTheListWithoutCountingAgain)
{
    resultsWithSmartChecks();
    const qint64 before = delegate->cleanTotle();
    removeChecked();
    // What the first clean added, kept so that the end of the test can show that closing the log
    // adds nothing more.
    const qint64 counted = delegate->cleanTotle() - before;
    EXPECT_GT(counted, 0);

    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }, 3000));
    ASSERT_TRUE(screen()->cleanReportVC()->isVisible());
    click(screen()->cleanRestartButton());
    // The list may be gone or just hidden after the restart; the test accepts either and does not
    // call into a null pointer.
    EXPECT_FALSE(screen()->cleanReportVC() && screen()->cleanReportVC()->isVisible());
    EXPECT_FALSE(screen()->showLogButton()->isVisible());
    EXPECT_FALSE(screen()->restartButton()->isVisible());
    EXPECT_TRUE(screen()->startPage()->isVisible());
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty());
    EXPECT_EQ(posted("ModuleRestart"), 1);
    EXPECT_EQ(posted("cleanFinishNotification"), 1);
    EXPECT_EQ(delegate->cleanTotle() - before, counted);
    // As after a stopped clean, the page keeps reporting scan data although the groups have been
    // cleared.
    EXPECT_TRUE(screen()->hasScanData());
}
