/*
 * Removes checked applications through the uninstaller screen and compares the disk, the login
 * items, the dock and the engine's figures with what the result and report pages say. The usual
 * path is listWithEditorChecked(), answer() for the confirmation or a stored flag that skips it, a
 * click on the uninstall button and waitForResult(). Removers derived from FileRemover are
 * installed to refuse paths, to stop the engine or to look at its state in the middle of a
 * removal. An installed remover is reached through a global pointer, so it has to be in place
 * before the click and live until the removal has ended. Other tests cover handing applications
 * over and the report's layout.
 */
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "UninstallerScreenFixture.h"
#include "platform/FileRemover.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "platform/RemovalStep.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/DragView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/WuzSheet.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "support/DropSimulator.h"
#include "support/PainterWarnings.h"
#include "support/RowsReachable.h"
#include "support/Screenshot.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/AppSelectViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"
#include <QDir>
#include <atomic>

namespace {

// Turns a label's rich text into plain words for comparison. Line breaks are kept, as the result
// text has two sentences that tests look for separately.
QString uninstallerRemovalPlainText(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    // Makes a break inside a paragraph a plain newline, which checks such as the one for "\n1
    // items can not be removed." rely on.
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// Refuses the paths it is given and removes everything else as usual.
struct RefusingRemover : FileRemover
{
    // A refused path gives false before the base class is called, so the item stays on disk as if
    // the removal had failed. Both ways of removing are covered, so the mode in use does not
    // matter.
    bool removeItem(const QString &path) override { return !refused.contains(path) && FileRemover::removeItem(path); }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        return !refused.contains(path) && FileRemover::moveToTrash(path, trashed);
    }
    // Compared as whole paths: refusing a folder does not refuse a removal asked for something
    // inside it.
    QStringList refused;
};

// Asks the engine to stop at its first removal.
struct StoppingRemover : FileRemover
{
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        // The stop is asked for before the move, and the move is still made: the item in hand is
        // finished and the engine must begin nothing after it.
        SearchApplications::shareSearchApplications()->stopClean();
        return FileRemover::moveToTrash(path, trashed);
    }
};

// Reads the record of work in progress as the first item goes to the Trash.
struct RecordReadingRemover : FileRemover
{
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        // exchange() gives back the old value, so the first call alone takes the reading, even if
        // calls came from several threads. It happens before the move, when the item is still in
        // place.
        if (!looked.exchange(true))
            deleting = UnfinishedWork::applications(ToolCatalog::screenTitleKey(ToolCatalog::UninstallerScreen));
        return FileRemover::moveToTrash(path, trashed);
    }
    // Tells a removal that never reached the Trash from one that did but found no record; both
    // would leave the list empty.
    std::atomic<bool> looked{false};
    QStringList deleting;
};

// Adds to the screen's fixture the steps that removals share: the list with Editor checked,
// recorded answers to alerts, and the check of a report with rows left over.
class UninstallerRemoval : public UninstallerScreenTest
{
protected:
    // The list over every application, Editor checked whole.
    void listWithEditorChecked()
    {
        launch();
        scanToList();
        click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]));
        // Asserted so that a test does not remove less than it thinks. A failed assertion ends
        // just this helper, after which the calling test goes on.
        ASSERT_EQ(itemNamed("Editor.app")->isSelected(), AppItem::All);
    }

    // Answers every alert with the button and box, recording it.
    void answer(int button, bool suppressed = false)
    {
        // The button and the box are copied into the responder, which stays in use after this
        // function has returned. It refers to the fixture for the record.
        AlertPanel::setResponder([this, button, suppressed](const AlertRequest &request) {
            asked.append(request);
            return AlertResult{button, suppressed};
        });
    }

    // The common body of the two tests that leave one or two rows behind; the number is passed in
    // because the wording differs between one and more.
    void removeWithRowsLeft(int left);

    // The requests in the order they came, so tests can check both their texts and that no further
    // one was made.
    QList<AlertRequest> asked;
};

// An application delegate that is freeing memory.
struct FreeingMemory : ToolScreenDelegate
{
    // Memory is busy and other work is not, so a refusal can have come from the memory check
    // alone.
    bool isDoingMemory() const override { return true; }
    bool isDoingWork() const override { return false; }
    // Calls that would show or count work in progress add to the counter. Those that just read or
    // set the look of the shell are left out, as a refused removal may make them.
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
    int calls = 0;
};

} // namespace

// Checks one complete removal from several sides: what left the disk, what had to stay, the login
// items and the dock, the figures on the result page, and the way through the log back to the
// list.
TEST_F(UninstallerRemoval, ARemovalLeavesTheDiskAsCheckedAndTheResultTellsTheTruth)
{
    listWithEditorChecked();
    // Button 0 is YES and button 1 is NO, the order in which the confirmation lists them.
    answer(0);
    // The bytes that leave the disk: the checked files and folders, and the
    // property lists of the checked launch agents.
    qint64 expected = 0;
    // Added up before the removal, as the item is gone from the list afterwards. Login items and
    // other rows without a file of their own free no space, so they are left out.
    for (const SubAppFileObjPtr &row : itemNamed("Editor.app")->fileDatas()) {
        if (row->isCheck() && (row->type() == SubAppFileObj::File || row->type() == SubAppFileObj::LaunchAgent))
            expected += row->size();
    }
    click(screen()->unistallButton());
    // The state is waited for before the picture is taken, so that it shows the removal at work
    // and not the list.
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::Removing; }));
    saveScreenshot("uninstaller-cleaning.png");
    waitForResult();
    saveScreenshot("uninstaller-result.png");

    EXPECT_FALSE(QFileInfo::exists(editor()));
    for (const QString &path : editorLeftovers())
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(editorAgent()));
    EXPECT_FALSE(QFileInfo::exists(updaterAgent()));
    // A program outside the bundle is not the application's to take.
    EXPECT_TRUE(QFileInfo::exists(updaterProgram()));
    // Files that do not belong to Editor must survive, so a search that matches too much fails
    // here and not only one that misses something.
    for (const QString &path : unrelatedFiles())
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(mySafe()));
    EXPECT_TRUE(QFileInfo::exists(safari()));
    // Moved to the Trash, not deleted.
    EXPECT_TRUE(QFileInfo::exists(homePath(".local/share/Trash/files/Editor.app")) || QFileInfo::exists(homePath(".Trash/Editor.app")));
    // Editor's entry must be gone from the shared login-item list, and the unrelated one still
    // there.
    QStringList logins;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        logins.append(entry.name);
    EXPECT_EQ(logins, QStringList{"Other"});
    // Reads the dock's property list back from disk. Each application is a dictionary under
    // "tile-data" that names its bundle, and one entry, not Editor's, must be left.
    const QVariantList dock = PlistCodec::fromFile(SearchApplications::dockPlistPath()).toMap().value("persistent-apps").toList();
    ASSERT_EQ(dock.size(), 1);
    EXPECT_EQ(dock[0].toMap().value("tile-data").toMap().value("bundle-identifier").toString(), "com.other.app");

    // The figures are the removal's own.
    const CleanResultPtr result = screen()->cleanResult();
    ASSERT_TRUE(result);
    // The result's total is compared with the sum taken from the rows beforehand, so the screen's
    // text is tied to the files and not just to the engine's own figure.
    EXPECT_EQ(result->totleSize(), expected);
    const QString size = CommonFunction::getSizeString(result->totleSize());
    EXPECT_EQ(uninstallerRemovalPlainText(screen()->cleanDetail4()),
        QStringLiteral(
            "%1 of unneeded items were removed from your system. Total saved %2.\n0 items can not be removed. There require your "
            "manual removal.")
            .arg(result->fileCount())
            .arg(size))
        << uninstallerRemovalPlainText(screen()->cleanDetail4()).toStdString();
    EXPECT_EQ(screen()->unintsallText()->text(), "Uninstallation Complete");
    // The completed removal is counted once. The same number is checked again after the visit to
    // the log, as coming back shows the result page a second time.
    EXPECT_EQ(screen()->countedResults(), 1);
    EXPECT_TRUE(UserDefaults::standard().value("uninstallLastCleanDateKey").isValid());
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_TRUE(report);
    // Nothing was left over, so the bottom page has its empty view in place of the list of rows to
    // remove by hand.
    EXPECT_TRUE(report->noItemView()->isVisible());
    EXPECT_FALSE(report->itemView()->isVisible());
    // The report's saved size is the result's.
    EXPECT_EQ(report->size(), result->totleSize());

    // The log and back: the completion does not count again.
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::Log && !screen()->isAnimil(); }));
    click(screen()->hideLogButton());
    waitForResult();
    EXPECT_EQ(screen()->countedResults(), 1);
    click(screen()->doneButton());
    // Done leads back to the list without a new scan. Editor is gone from it and the two other
    // applications are still there.
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->isAnimil(); }));
    EXPECT_FALSE(itemNamed("Editor.app"));
    EXPECT_EQ(list()->currentData().size(), 2);
}

TEST_F(UninstallerRemoval, ConfirmationTextsForOneAndManyRowsAndBothModes)
{
    listWithEditorChecked();
    // Answers NO each time, so both confirmations can be read in one test without anything leaving
    // the disk.
    answer(1);
    // More than one row has to be selected, as the confirmation has one wording for a single item
    // and another for several.
    const qint64 rows = SearchApplications::shareSearchApplications()->selectCount();
    ASSERT_GT(rows, 1);
    click(screen()->unistallButton());
    ASSERT_TRUE(waitFor([this] { return !asked.isEmpty(); }, 3000));
    // The wait ends with the first alert; this line makes sure there was no second one.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, QStringLiteral("Are you sure to delete these %1 items permanently?").arg(rows));
    // In the Trash mode the alert has no second text. The line about an operation that cannot be
    // undone comes with immediate removal alone.
    EXPECT_TRUE(asked[0].informativeText.isEmpty());
    EXPECT_EQ(asked[0].buttons, (QStringList{"YES", "NO"}));
    EXPECT_TRUE(asked[0].showsSuppressionButton);
    EXPECT_EQ(asked[0].windowSize, QSize(420, 153));
    EXPECT_EQ(screen()->state(), UnistallViewController::List);
    EXPECT_TRUE(QFileInfo::exists(editor()));

    // One row, removing at once.
    click(files()->allDecheckButton());
    // A single leftover is checked, with the application itself unchecked, to get the wording for
    // one item.
    click(AppDetailFileViewController::checkBoxOf(cellOfPath(editorLeftovers()[2])));
    // Entry 1 of the menu switches to immediate removal, which brings in the second text.
    screen()->removeSettingMenu()->actions()[1]->trigger();
    click(screen()->unistallButton());
    ASSERT_TRUE(waitFor([this] { return asked.size() >= 2; }, 3000));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].messageText, "Are you sure to delete this 1 item permanently?");
    EXPECT_EQ(asked[1].informativeText, "The operation cannot be undone");
    EXPECT_TRUE(QFileInfo::exists(editorLeftovers()[2]));
}

// The box and the answer are kept apart: NO stops this removal, while the ticked box silences the
// question from the next one on.
TEST_F(UninstallerRemoval, SuppressedWithNoRemovesNothingAndLaterRemovalsAskNoMore)
{
    listWithEditorChecked();
    answer(1, true);
    click(screen()->unistallButton());
    ASSERT_TRUE(waitFor([this] { return !asked.isEmpty(); }, 3000));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("UninstallWarningHidden"));
    EXPECT_TRUE(QFileInfo::exists(editor()));
    EXPECT_EQ(screen()->state(), UnistallViewController::List);
    // The same click as before, now without a question. Editor is still checked, so this time the
    // removal goes through.
    click(screen()->unistallButton());
    waitForResult();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(editor()));
}

// Checks two applications with one of them running: the running one is named on a sheet and
// unchecked, and going on removes the other alone.
TEST_F(UninstallerRemoval, ARunningCheckedApplicationIsListedAndUnchecked)
{
    listWithEditorChecked();
    click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("MySafe.app")]));
    RunningApplication process;
    process.pid = 4242;
    process.name = "Editor";
    process.bundleIdentifier = "com.example.editor";
    // The process is given Editor's bundle identifier and a program path inside its bundle, so it
    // points to the checked application in both ways.
    process.executablePath = editor() + "/Contents/MacOS/Editor";
    running = {process};
    answer(0);
    int menuOff = 0;
    click(screen()->unistallButton());
    // The sheet must exist as soon as the click returns, while its showing may take a moment and
    // is waited for.
    ASSERT_TRUE(screen()->sheet());
    ASSERT_TRUE(waitFor([this] { return screen()->sheet()->isVisible(); }, 3000));
    EXPECT_EQ(screen()->sheet()->apps().size(), 1);
    EXPECT_EQ(screen()->sheet()->tableView()->count(), 1);
    // Unchecked by the time the sheet shows, so going on cannot take the running application.
    // MySafe keeps its check mark.
    EXPECT_EQ(itemNamed("Editor.app")->isSelected(), AppItem::None);
    EXPECT_EQ(itemNamed("MySafe.app")->isSelected(), AppItem::All);
    Q_UNUSED(menuOff);
    Screenshot::save(screen()->sheet(), "uninstaller-running-sheet.png", Screenshot::Taken::Now);
    // Continue: the confirmation, then only MySafe goes.
    QList<QPushButton *> buttons = screen()->sheet()->findChildren<QPushButton *>();
    QPushButton *goOn = nullptr;
    // Buttons are found by their text, so this holds for the language the test runs in. A null
    // result is caught before the click.
    for (QPushButton *button : buttons) {
        if (button->text() == "Continue")
            goOn = button;
    }
    ASSERT_TRUE(goOn);
    goOn->click();
    waitForResult();
    EXPECT_TRUE(QFileInfo::exists(editor()));
    EXPECT_FALSE(QFileInfo::exists(mySafe()));
    // The one alert is the confirmation that follows the sheet; the list of running applications
    // is a window of its own and not counted here.
    ASSERT_EQ(asked.size(), 1);
}

TEST_F(UninstallerRemoval, TheMemoryBusyAlertStartsNothing)
{
    listWithEditorChecked();
    // With the confirmation silenced, the one alert that can still come is the one about memory.
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    QList<AlertRequest> shown;
    AlertPanel::setResponder([&](const AlertRequest &request) {
        shown.append(request);
        return AlertResult{};
    });
    // The shell is freeing memory: the removal is refused with its alert.
    FreeingMemory busy;
    // Puts a shell that is busy in place of the real one. It is a local object, so the real one
    // has to be back before the test ends.
    screen()->setDelegate(&busy);
    click(screen()->unistallButton());
    // An expectation and not an assertion, so that the delegate is put back on the next line even
    // when no alert came.
    EXPECT_TRUE(waitFor([&shown] { return !shown.isEmpty(); }, 3000));
    screen()->setDelegate(delegate.get());
    ASSERT_EQ(shown.size(), 1);
    // The refusal has to come before the shell is told of any work; a single call here would mean
    // the removal had begun.
    EXPECT_EQ(busy.calls, 0);
    EXPECT_EQ(screen()->state(), UnistallViewController::List);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(QFileInfo::exists(editor()));
}

void UninstallerRemoval::removeWithRowsLeft(int left)
{
    RefusingRemover remover;
    // The first leftovers are refused: with left at 2, the paths at 0 and 1 stay on disk and the
    // rest of Editor goes.
    remover.refused = editorLeftovers().mid(0, left);
    FileRemover::setInstance(&remover);
    listWithEditorChecked();
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    click(screen()->unistallButton());
    waitForResult();
    // Set back before the local remover goes out of scope, as the global pointer would otherwise
    // outlive it.
    FileRemover::setInstance(nullptr);
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->cannotObjs().size(), left);
    EXPECT_TRUE(report->itemView()->isVisible());
    EXPECT_FALSE(report->noItemView()->isVisible());
    // The report has a wording for one item and another for more. The result page checked next
    // uses "items" for both.
    EXPECT_EQ(uninstallerRemovalPlainText(report->reportCountText()),
        left == 1 ? "There are still 1 item need to remove by manual." : "There are still 2 items need to remove by manual.");
    EXPECT_TRUE(uninstallerRemovalPlainText(screen()->cleanDetail4()).contains(QStringLiteral("\n%1 items can not be removed.").arg(left)));
    for (int i = 0; i < left; ++i)
        EXPECT_TRUE(QFileInfo::exists(editorLeftovers()[i]));
    // The bottom page reveals each row.
    click(report->bottomButton());
    EXPECT_TRUE(report->bottonView()->isVisible());
    // Lets the layout settle, so that the heights read next are the final ones.
    QCoreApplication::processEvents();
    // Two rows fit the page's room: shown whole, nothing to scroll.
    EXPECT_EQ(report->scrollView3()->height(), left * UninstallerReportViewController::rowHeight);
    // The scroll area takes the wheel only when rows lie out of view, which one or two rows never
    // do here.
    EXPECT_FALSE(report->scrollView3()->enable());
    RowsReachable::expect(report->scrollView3(), report->leftRows(), delegate->window(), QStringLiteral("%1 left").arg(left));
    saveScreenshot(QStringLiteral("uninstaller-report-%1-left.png").arg(left));
    opened.clear();
    // One reveal button for each row left, so the last one belongs to the last row; its click must
    // open exactly one place.
    ASSERT_EQ(report->revealButtons().size(), left);
    click(report->revealButtons().last());
    EXPECT_EQ(opened.size(), 1);
    // Removed by hand: the next visit of the top page forgets them.
    for (int i = 0; i < left; ++i)
        QDir(editorLeftovers()[i]).removeRecursively();
    // The top page is what makes the report look at the disk again. The rows were removed behind
    // its back, so it drops them along with their buttons.
    click(report->topButton());
    EXPECT_TRUE(report->topView()->isVisible());
    EXPECT_TRUE(report->cannotObjs().isEmpty());
    EXPECT_TRUE(report->revealButtons().isEmpty());
}

// One row left covers the wording for a single item.
TEST_F(UninstallerRemoval, TheReportListsOneRowLeftToRemoveByHand)
{
    removeWithRowsLeft(1);
}

// Two rows left cover the wording for several and a list of more than one row.
TEST_F(UninstallerRemoval, TheReportListsTwoRowsLeftToRemoveByHand)
{
    removeWithRowsLeft(2);
}

// Up to four rows show where the room is; a report too short for them gives
// its lists what room it has, and each row can still be scrolled to.
TEST_F(UninstallerRemoval, TheReportsListHeightsFollowTheRowCountAndTheRoom)
{
    struct Rows : UninstallerReportViewController::Source
    {
        QList<UninstallerReportViewController::CleaningRow> cleanData() const override { return cleaning; }
        QList<UninstallerReportViewController::LeftRow> cannotObjs() const override { return left; }
        // Does nothing, so that the rows stay as given: their paths do not exist, and a real check
        // of the disk would drop them.
        void updateCannotObj() override { }
        QList<UninstallerReportViewController::CleaningRow> cleaning;
        QList<UninstallerReportViewController::LeftRow> left;
    };
    // A row is 42 px high and four are shown at most: one row gives 42, four give 168, and five or
    // nine stay at 168 where 210 or 378 would be needed. In a report of 300 px even four rows do
    // not fit, so just an upper bound is checked.
    const struct
    {
        int rows;
        int reportHeight;
        int height; // -1: less than the rows need
    } cases[] = {{0, 500, 0}, {1, 500, 42}, {4, 500, 168}, {5, 500, 168}, {9, 500, 168}, {4, 300, -1}, {9, 300, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows in " << c.reportHeight << " px");
        // The same number of rows goes into both lists, those being cleaned and those left over,
        // so one expected height serves for both.
        auto rows = std::make_shared<Rows>();
        for (int i = 0; i < c.rows; ++i) {
            rows->cleaning.append({QStringLiteral("App %1").arg(i), QString(), {}});
            rows->left.append({homePath(QStringLiteral("left-%1").arg(i)), QString(), 1000, QString(), {}});
        }
        // Held in a window of its own, so the report gets no more room than a page would give it.
        QWidget page;
        page.resize(700, c.reportHeight);
        // The report is declared after the page that is its parent, so it is destroyed first and
        // the page never tries to delete it.
        UninstallerReportViewController report(&page);
        report.setSource(rows);
        report.setGeometry(page.rect());
        page.show();
        report.startClean();
        // The rows are laid out in the event loop, so it has to turn before any height is read.
        // The same is needed after each change of page.
        QCoreApplication::processEvents();
        // Shared by the cleaning list and the list of rows left: the number of rows, the height,
        // and whether each row can be brought into view.
        const auto expectFits = [&](DisableScrollView *list, const QList<QWidget *> &shown) {
            EXPECT_EQ(shown.size(), c.rows);
            RowsReachable::expect(list, shown, &page, QStringLiteral("%1 rows in %2 px").arg(c.rows).arg(c.reportHeight));
            // Where the room is short the exact height depends on the rest of the page, so the
            // list must just be lower than its rows; 4 rows then get less than 168.
            if (c.height >= 0)
                EXPECT_EQ(list->height(), c.height);
            else
                EXPECT_LT(list->height(), c.rows * UninstallerReportViewController::rowHeight);
            // The wheel scrolls exactly when rows lie out of view.
            EXPECT_EQ(list->enable(), list->height() < c.rows * UninstallerReportViewController::rowHeight);
        };
        expectFits(report.scrollView2(), report.cleaningRows());
        // Once anything went, rows without tokens of their own count as removed.
        report.setDatas({QVariantMap{{QStringLiteral("size"), 1000}}});
        // Ends the removal, which takes the report from its cleaning page to the top page with the
        // names of what was removed.
        report.endClean(false);
        QCoreApplication::processEvents();
        ASSERT_TRUE(report.isTop());
        // The name labels are counted in the scroll area's own content, so labels elsewhere in the
        // report do not add to the number.
        const QList<QWidget *> removed = report.removedScroll()->widget()->findChildren<QWidget *>(QStringLiteral("removedName"));
        EXPECT_EQ(removed.size(), c.rows);
        RowsReachable::expect(report.removedScroll(), removed, &page, QStringLiteral("removed, %1 px").arg(c.reportHeight));
        // The empty note shows exactly when there are no rows, so the case with 0 rows is the one
        // that needs it. The bottom page follows the same rule.
        EXPECT_EQ(report.topNoItem()->isVisibleTo(&report), c.rows == 0);
        report.onButtom();
        QCoreApplication::processEvents();
        expectFits(report.scrollView3(), report.leftRows());
        EXPECT_EQ(report.noItemView()->isVisibleTo(&report), c.rows == 0);
    }
}

// The report serves several screens, and a mode chooses its texts. It is made here without a
// source, as the texts do not need one.
TEST_F(UninstallerRemoval, ReportModesChooseTheirTextsAndImages)
{
    UninstallerReportViewController report;
    EXPECT_EQ(report.cleaningText()->text(), "Uninstall applications...");
    report.setExtensions(true);
    EXPECT_EQ(report.cleaningText()->text(), "Uninstall extensions...");
    EXPECT_EQ(report.topText()->text(), "Apps removed and related items");
    // Set while the extensions mode is still on: the adware texts win over those for extensions.
    report.setAdware(true);
    EXPECT_EQ(report.cleaningText()->text(), "Cleaning adware files...");
    EXPECT_EQ(report.topText()->text(), "Adware removed and related items");
}

// Stops at the first move to the Trash with two applications checked, so that one is partly
// removed and the other not begun.
TEST_F(UninstallerRemoval, StopShowsTheStoppedRemovalsOwnFigures)
{
    launch();
    scanToList();
    for (const char *name : {"Editor.app", "MySafe.app"})
        click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf(name)]));
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    StoppingRemover remover;
    // Installed before the click, so that the stop comes from inside the removal at a fixed point
    // and not from a timer.
    FileRemover::setInstance(&remover);
    click(screen()->unistallButton());
    waitForResult();
    const CleanResultPtr result = screen()->cleanResult();
    ASSERT_TRUE(result);
    // Editor's bundle went as the Stop came, nothing began after it; MySafe stayed.
    EXPECT_FALSE(QFileInfo::exists(editor()));
    // The bundle is taken before its leftovers, so a stop at the first move leaves the first
    // leftover on disk.
    EXPECT_TRUE(QFileInfo::exists(editorLeftovers()[0]));
    EXPECT_TRUE(QFileInfo::exists(mySafe()));
    EXPECT_TRUE(
        uninstallerRemovalPlainText(screen()->cleanDetail4()).startsWith(QString::number(result->fileCount()) + " of unneeded items"));
    // A stopped removal still gives a result, and that result is counted once like a complete one.
    EXPECT_EQ(screen()->countedResults(), 1);
    // Neither the log nor the report calls the stopped removal complete.
    EXPECT_EQ(screen()->uninstallProgressVC()->noItemTitle()->text(), "Clean Stopped");
    EXPECT_EQ(screen()->unintsallText()->text(), "Clean Stopped");
    // Each line fails, as something of each application stayed; Editor is
    // listed as removed all the same, as its bundle went.
    for (const CleanDataPtr &line : screen()->cleanReportVC()->datas())
        EXPECT_TRUE(line->failed()) << line->path().toStdString();
    EXPECT_EQ(screen()->uninstallProgressVC()->removedNames(), QStringList{"Editor.app"});
}

// Tries the ways of handing over an application one after another, each from the state the last
// one left: drop, panel, service and desktop entry.
TEST_F(UninstallerRemoval, HandOverByDropPanelDesktopEntryAndTheFinderService)
{
    launch();
    // A document refused by the drop area, and by the page when it gets through.
    EXPECT_FALSE(DropSimulator::drop(screen()->appSelectVC()->dragView(), {unrelatedFiles()[0]}));
    // Calls the page directly, past the drop area, because the page makes its own check of what it
    // is given and shows the warning.
    screen()->appSelectVC()->addURLFromDrag(QUrl::fromLocalFile(unrelatedFiles()[0]));
    EXPECT_TRUE(screen()->appSelectVC()->warningView()->isVisible());
    EXPECT_EQ(screen()->state(), UnistallViewController::StartPage);
    // A panel choice of a document then an application starts nothing either.
    OpenPanel::setResponder([this](const OpenPanelOptions &options) {
        EXPECT_EQ(options.prompt, "Add");
        EXPECT_TRUE(options.allowsMultipleSelection);
        return QStringList{unrelatedFiles()[0], editor()};
    });
    // One unsuitable path in the choice is enough to drop all of it, even though an application
    // comes with it. The warning from before is cleared too.
    click(screen()->appSelectVC()->selectButton());
    EXPECT_FALSE(screen()->appSelectVC()->warningView()->isVisible());
    EXPECT_EQ(screen()->state(), UnistallViewController::StartPage);

    // A dropped application is searched alone.
    EXPECT_TRUE(DropSimulator::drop(screen()->appSelectVC()->dragView(), {mySafe()}));
    // The search must be under way as soon as the drop returns, as the next call relies on the
    // screen being busy.
    EXPECT_TRUE(screen()->doing());
    // The Finder service is ignored while busy...
    screen()->uninstallAppWithOut({editor()});
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->doing(); }));
    QStringList names;
    for (const AppItemPtr &item : list()->currentData())
        names.append(item->name());
    // MySafe alone: had the service's request been taken while the search ran, Editor would be in
    // the list as well.
    EXPECT_EQ(names, QStringList{"MySafe.app"});
    // ...and while the list shows.
    screen()->uninstallAppWithOut({editor()});
    // Time for a wrong rescan to change the list, which must not.
    QTest::qWait(50);
    EXPECT_EQ(list()->currentData().size(), 1);

    // Back to the start page: a ".desktop" entry whose program lies in a bundle.
    click(screen()->restartButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::StartPage && !screen()->isAnimil(); }));
    // Restarting empties the engine, so the entry searched next is the only source of what the
    // list shows.
    EXPECT_TRUE(SearchApplications::shareSearchApplications()->allApplicationsForUninstall().isEmpty());
    const QString entry = homePath(".local/share/applications/editor.desktop");
    // Just %1 is filled in. %U has no number, so arg() leaves it alone, and it stays in the file
    // as the usual place for the files to open.
    TestFiles::write(
        entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=Editor\nExec=%1/Contents/MacOS/Editor %U\n").arg(editor()).toUtf8());
    screen()->uninstallAppWithOut({entry});
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->doing(); }));
    ASSERT_EQ(list()->currentData().size(), 1);
    // The entry itself is not what gets listed. Its Exec line is followed to the program and from
    // there up to the bundle around it.
    EXPECT_EQ(list()->currentData()[0]->path(), editor());
}

TEST_F(UninstallerRemoval, TheVolumeChooserTakesOnlyTheRoot)
{
    launch();
    OpenPanel::setResponder([](const OpenPanelOptions &options) {
        EXPECT_EQ(options.directory, "/");
        EXPECT_TRUE(options.canChooseDirectories);
        EXPECT_FALSE(options.canChooseFiles);
        return QStringList{"/tmp"};
    });
    // Removed first, so that a stored value afterwards can have come from the panel alone.
    UserDefaults::standard().removeObjectForKey("searchLocationKey");
    screen()->openPanel();
    // Refused although it is a folder that exists: any choice but the root brings the warning and
    // leaves the setting unwritten.
    EXPECT_TRUE(screen()->warningView()->isVisible());
    EXPECT_FALSE(UserDefaults::standard().value("searchLocationKey").isValid());
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{"/"}; });
    screen()->openPanel();
    // The accepted choice takes the earlier warning away and stores the location.
    EXPECT_FALSE(screen()->warningView()->isVisible());
    EXPECT_TRUE(UserDefaults::standard().value("searchLocationKey").isValid());
}

class UninstallerRemovalLanguage : public UninstallerRemoval, public ::testing::WithParamInterface<const char *>
{
};

// Looks at the result and report pages in each language with one item left over, so that both the
// removed names and the row to remove by hand are on show.
TEST_P(UninstallerRemovalLanguage, ConfirmationResultAndReportFitTheirTextsAndPaintCleanly)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    PainterWarnings painter;
    RefusingRemover remover;
    // Refusing one leftover gives the bottom page a row to lay out; with nothing left it would
    // have its empty view.
    remover.refused = {editorLeftovers()[0]};
    FileRemover::setInstance(&remover);
    listWithEditorChecked();
    answer(0);
    click(screen()->unistallButton());
    // No wait before this line: the request has to be recorded by the time the click returns. A
    // missing alert ends the test here and not in the long wait for a result.
    ASSERT_EQ(asked.size(), 1);
    waitForResult();
    FileRemover::setInstance(nullptr);
    // Made small once the result is there, so the longest texts of the page are checked in the
    // least room.
    delegate->window()->resize(delegate->window()->minimumSize());
    TextFit::expectFitsWhenSettled(delegate->window(), QStringLiteral("uninstaller result, %1").arg(language));
    saveScreenshot(QStringLiteral("uninstaller-result-%1.png").arg(language));
    click(screen()->uninstallProgressVC()->bottomButton());
    TextFit::expectFits(delegate->window(), QStringLiteral("uninstaller report bottom page, %1").arg(language));
    saveScreenshot(QStringLiteral("uninstaller-report-bottom-%1.png").arg(language));
    painter.expectNone("uninstaller removal");
}

INSTANTIATE_TEST_SUITE_P(Languages, UninstallerRemovalLanguage, ::testing::Values("en", "ja", "zh-Hans"));

class UninstallerGoneBehind : public UninstallerRemoval, public ::testing::WithParamInterface<const char *>
{
};

// An application someone else removed after the list was made: the report
// lists only what this removal took off the disk, in every language.
TEST_P(UninstallerGoneBehind, AnApplicationRemovedBehindTheScreenIsNotReportedAsRemoved)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    PainterWarnings painter;
    launch();
    scanToList();
    for (const char *name : {"Editor.app", "MySafe.app"})
        click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf(name)]));
    // MySafe goes after it was checked, so the list still holds its rows and the removal is asked
    // to take files that no longer exist.
    ASSERT_TRUE(QDir(mySafe()).removeRecursively());
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    click(screen()->unistallButton());
    waitForResult();
    EXPECT_FALSE(QFileInfo::exists(editor()));

    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::Log && !screen()->isAnimil(); }));
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->topView()->isVisibleTo(report));
    // MySafe is gone from the disk as well, but not through this removal, so Editor is the one
    // name. The count of labels after it shows that the page agrees with the data.
    EXPECT_EQ(report->removedNames(), QStringList{"Editor.app"});
    EXPECT_EQ(report->findChildren<QLabel *>("removedName").size(), 1);
    // Its figures are the removal's own: nothing of MySafe was counted.
    for (const QVariant &removed : screen()->cleanResult()->removeObjs())
        EXPECT_FALSE(removed.value<SubAppFileObjPtr>()->path().startsWith(mySafe()));
    TextFit::expectFitsWhenSettled(delegate->window(), QStringLiteral("uninstaller report, %1").arg(language));
    saveScreenshot(QStringLiteral("uninstaller-report-gone-behind-%1.png").arg(language));
    painter.expectNone("uninstaller report");
}

INSTANTIATE_TEST_SUITE_P(Languages, UninstallerGoneBehind, ::testing::Values("en", "ja", "zh-Hans"));

// From its first removal the deletion of a whole application is in the
// record of work in progress with the application's path, so that a start
// after a kill can name it as maybe partly removed; the record goes as the
// deletion ends.
TEST_F(UninstallerRemoval, TheApplicationBeingDeletedIsRecordedUntilTheDeletionEnds)
{
    // Editor is checked whole, as the record is about deleting an entire application and not
    // single files.
    listWithEditorChecked();
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    RecordReadingRemover remover;
    FileRemover::setInstance(&remover);
    click(screen()->unistallButton());
    waitForResult();
    FileRemover::setInstance(nullptr);
    // Asserted first, since an empty list in the remover would otherwise not show whether the
    // record was missing or the remover was never used.
    ASSERT_TRUE(remover.looked.load()) << "nothing went to the Trash";
    EXPECT_EQ(remover.deleting, QStringList{editor()});
    // The record is kept under the uninstaller's title key. By the time the result shows, that
    // entry must be gone, and the overall list of tools with it.
    EXPECT_TRUE(UnfinishedWork::applications(ToolCatalog::screenTitleKey(ToolCatalog::UninstallerScreen)).isEmpty());
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
}

// A program saves the login-item list while the removal rewrites it: the
// rewrite yields and Editor's login item stays. The done page counts it
// among what can not be removed, and its Detail lists it with why.
TEST_F(UninstallerRemoval, ALoginItemLeftByAProgramsSaveIsCountedAndListedWithWhy)
{
    listWithEditorChecked();
    UserDefaults::standard().setBool("UninstallWarningHidden", true);
    const QString list = LoginItemStore::defaultFilePath();
    // The program's own save: the same list with a key of its own.
    StepTrigger save(RemovalStep::Step::Copied, 1, [list] {
        // Reads the file as it is at that moment and adds one key, so the save differs from the
        // copy the removal has just made. The login items themselves stay the same.
        QVariantMap plist = PlistCodec::fromFile(list).toMap();
        plist.insert("SavedBy", "session manager");
        PlistCodec::writeFile(list, plist, true);
    });
    click(screen()->unistallButton());
    waitForResult();

    QStringList logins;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        logins.append(entry.name);
    // The removal would have to write back a list from before the other save. It gives up instead,
    // so Editor's entry is still there.
    EXPECT_TRUE(logins.contains("Editor")) << logins.join(", ").toStdString();
    // The added key is what shows that the other program's save was not overwritten.
    EXPECT_EQ(PlistCodec::fromFile(list).toMap().value("SavedBy").toString(), "session manager");
    const QString detail = uninstallerRemovalPlainText(screen()->cleanDetail4());
    EXPECT_TRUE(detail.contains("\n1 items can not be removed.")) << detail.toStdString();
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    const QList<UninstallerReportViewController::LeftRow> left = report->cannotObjs();
    // Asserted before the first row is read. Everything else of Editor was removed, so the login
    // item is the single row left.
    ASSERT_EQ(left.size(), 1);
    // For an item without a file the path field holds a name to show, not a place on disk.
    EXPECT_EQ(left.first().path, "Editor Login Item");
    EXPECT_EQ(left.first().reason, "The login item list could not be changed, so the item stays");
}
