/*
 * Tests removal on the similar photos page, from the confirmation sheet to the report and the way
 * back. Most tests start with three ticked copies and clean them either with the Remove button,
 * which slides the cleaning view in first, or with onClean(true), which starts at once. They then
 * wait for the summary and compare the disk, the clean result and the report's rows. Replaced
 * removers refuse one path or hold it until the test lets go, which fixes the moment of a Stop or
 * of a change on the disk. Ticks and log lines are read from the engine the page shares.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QThread>

#include "PhotoSweepScreenFixture.h"
#include "photos/ImageArray.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepCleanProgressViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "shell/UserBehavior.h"
#include "support/PainterWarnings.h"
#include "support/TestFiles.h"
#include "toolscreen/CleanSpinnerList.h"
#include "toolscreen/ToolScreenDelegate.h"

namespace {

// The page works on this same shared engine, so ticks set through it are the ones the page cleans,
// and the log lines read from it are the page's own.
SweepImageScanner *photoSweepRemovalEngine()
{
    return SweepImageScanner::shareInstance();
}

// Reads the file anew on each call, so it sees what has been written so far. A counter that was
// never written reads as 0.
qint64 photoSweepRemovalCounter(const char *key)
{
    return PlistCodec::fromFile(UserBehavior::plistPath()).toMap().value(QString::fromLatin1(key)).toLongLong();
}

// Gives the text as a reader sees it. A label not marked as plain text goes through the HTML
// reader, which drops the tags, and non-breaking spaces become plain ones so the result can be
// compared with an ordinary literal.
QString shown(const QLabel *label)
{
    QString text = label->textFormat() == Qt::PlainText ? label->text() : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    return text.replace(QChar(0xa0), QLatin1Char(' '));
}

// Keeps one path on the disk.
class RefusingRemover : public FileRemover
{
public:
    explicit RefusingRemover(const QString &refused)
        : m_refused(refused)
    { }
    // Both ways of removing are refused, so the path stays in either mode. The match is on the
    // exact text of the path; a refusal returns false without touching the disk.
    bool removeItem(const QString &path) override { return path != m_refused && FileRemover::removeItem(path); }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        return path != m_refused && FileRemover::moveToTrash(path, trashed);
    }

private:
    QString m_refused;
};

// Holds the removal of one path until the test opens the gate, so the disk
// can change while the clean runs.
class GatedRemover : public FileRemover
{
public:
    explicit GatedRemover(const QString &held)
        : m_held(held)
    { }
    // The hold comes before the removal, so while waiting() is true the held file is still on the
    // disk and the paths handled before it are done.
    bool removeItem(const QString &path) override
    {
        hold(path);
        return FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        hold(path);
        return FileRemover::moveToTrash(path, trashed);
    }
    // Turns true when the held path is reached and stays true after the gate opens, so it tells
    // that the path was reached, not that it is still held.
    bool waiting() const { return m_waiting.load(); }
    void open() { m_open = true; }

private:
    // Blocks the thread that removes, while the test's own thread goes on handling events. If the
    // gate is already open, the path passes without a wait.
    void hold(const QString &path)
    {
        if (path != m_held)
            return;
        m_waiting = true;
        QElapsedTimer timer;
        timer.start();
        // The limit of 20 seconds lets the removal go on by itself if the gate is never opened, so
        // a failed test does not hang on its worker.
        while (!m_open.load() && timer.elapsed() < 20000)
            QThread::msleep(5);
    }

    QString m_held;
    // Both flags cross threads: the remover sets this one and the test reads it, and the other
    // goes the opposite way, so they are atomic.
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_open{false};
};

// An application delegate that is freeing memory.
struct FreeingMemory : ToolScreenDelegate
{
    // Freeing memory is the only kind of work reported, so a refusal by the page can come from
    // nothing else this delegate says.
    bool isDoingMemory() const override { return true; }
    bool isDoingWork() const override { return false; }
    // Counts the calls that announce a scan or a clean to the shell. The window, menu and colour
    // calls further down are not counted.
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

class PhotoSweepRemoval : public PhotoSweepScreenTest
{
protected:
    // Leaves the results page open with three ticked copies: two of the beach and one of the
    // forest. Tests that pick photos by position or subtract sizes rely on exactly these three.
    void scannedWithCopiesChecked()
    {
        makePictures();
        launch();
        scan();
        openResults();
        checkCopies();
        ASSERT_EQ(photoSweepRemovalEngine()->selectCount(), 3);
    }
    // Expects a file to keep its own name in the Trash, which holds as long as nothing of that
    // name is there already.
    static QString trashed(const QString &name) { return FileRemover::trashPath() + QLatin1Char('/') + name; }
    static bool exists(const QString &path) { return QFileInfo::exists(path); }
};

} // namespace

TEST_F(PhotoSweepRemoval, TheConfirmationCountsAndWarnsByTheMode)
{
    makePictures();
    launch();
    scan();
    openResults();
    alertButton = 1; // NO
    const struct
    {
        QStringList checked;
        bool immediate;
        QString message;
        QString informative;
    } cases[] = {
        {{"beach copy.jpg"}, false, "Are you sure to delete this 1 item permanently?", ""},
        {{"beach copy.jpg", "forest copy.jpg"}, false, "Are you sure to delete these 2 items permanently?", ""},
        {{"beach copy.jpg"}, true, "Are you sure to delete this 1 item permanently?", "The operation cannot be undone"},
    };
    // The cases cover one photo, several photos and the mode that cannot be undone; the last
    // differs from the first in its second text alone.
    for (const auto &c : cases) {
        alerts.clear();
        // Clears the ticks of the case before. Without this the third case would still count the
        // forest copy and ask about 2 items.
        for (const ImageArrayPtr &group : photoSweepRemovalEngine()->imageArrays())
            group->setSelectWithType(ImageArray::kSelectNone);
        for (const QString &name : c.checked)
            photoNamed(name)->setIsCheck(true);
        // The ticks were set on the photos themselves and not through the grid, so the page is
        // told by hand that something is ticked before Remove is clicked.
        screen()->allHasCheck(true);
        if (c.immediate)
            screen()->onRemoveImmeddiate();
        else
            screen()->onRemoveTrash();
        click(screen()->removeButtonOnDetail());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().first(), c.message);
        EXPECT_EQ(alerts.first().at(1), c.informative);
        // NO removes nothing.
        EXPECT_EQ(screen()->UIMode(), 1);
        EXPECT_FALSE(screen()->isDoing());
    }
    // The counter goes up with each click on Remove, even though all three were answered with NO.
    EXPECT_EQ(photoSweepRemovalCounter("sweep_clean"), 3);
    EXPECT_FALSE(UserDefaults::standard().contains("SweepWarningHidden"));
}

// Switches to immediate removal and back, so each choice is seen to overwrite the other in the
// setting, the label and the menu marks.
TEST_F(PhotoSweepRemoval, TheRemoveModeMenuStoresTheChoice)
{
    launch();
    screen()->onRemoveImmeddiate();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("REMOVE_IMMEDIATE5"));
    EXPECT_EQ(screen()->removeTypeText()->text(), "Remove Immediately");
    EXPECT_TRUE(screen()->removeSettingMenu()->actions().at(1)->isChecked());
    EXPECT_FALSE(screen()->removeSettingMenu()->actions().at(0)->isChecked());
    screen()->onRemoveTrash();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("REMOVE_IMMEDIATE5"));
    EXPECT_EQ(screen()->removeTypeText()->text(), "Move to Trash");
    EXPECT_TRUE(screen()->removeSettingMenu()->actions().at(0)->isChecked());
}

TEST_F(PhotoSweepRemoval, AConfirmedCleanStartsAfterTheSlideAndTrashesOnlyTheChecked)
{
    scannedWithCopiesChecked();
    PainterWarnings painter;
    const QStringList copies = {"beach copy.jpg", "beach copy 2.jpg", "forest copy.jpg"};
    // The sizes are added up before the clean, because the files are gone from these paths
    // afterwards.
    qint64 expected = 0;
    for (const QString &name : copies)
        expected += QFileInfo(home("Pictures/" + name)).size();
    // "NO" with the box ticked still hides the sheet for good.
    alertButton = 1;
    alertSuppress = true;
    click(screen()->removeButtonOnDetail());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("SweepWarningHidden"));
    EXPECT_EQ(screen()->cleanWorkersStarted(), 0);

    // The next removal starts without a sheet, once the cleaning view has slid in.
    click(screen()->removeButtonOnDetail());
    // Still the one sheet from before: the stored choice kept a second from opening.
    EXPECT_EQ(alerts.size(), 1);
    // Mode 2 is the cleaning view and mode 1 the results, to which the Detail button returns at
    // the end.
    EXPECT_EQ(screen()->UIMode(), 2);
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_TRUE(screen()->cleanOnDetail());
    // The page already counts as busy here although no worker runs yet; the worker waits for the
    // slide to end.
    EXPECT_EQ(screen()->cleanWorkersStarted(), 0);
    EXPECT_TRUE(UserDefaults::standard().contains("oldLastCleanDateKey"));
    // Time for a worker that starts too early to show, while the view slides in.
    QTest::qWait(150);
    EXPECT_EQ(screen()->cleanWorkersStarted(), 0);
    ASSERT_TRUE(waitFor([this] { return screen()->cleanWorkersStarted() == 1; }, 3000));
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); })) << "the summary never came";

    for (const QString &name : copies) {
        EXPECT_FALSE(exists(home("Pictures/" + name))) << qPrintable(name);
        EXPECT_TRUE(exists(trashed(name))) << qPrintable(name);
    }
    for (const QString &name : QStringList{"beach.jpg", "forest.jpg", "city.jpg"})
        EXPECT_TRUE(exists(home("Pictures/" + name))) << qPrintable(name);
    // The result is a pointer that is used right below, so a missing one ends the test here.
    ASSERT_TRUE(screen()->cleanResult());
    EXPECT_EQ(screen()->cleanResult()->totleSize(), expected);
    // cleanSize() is what was ticked at the start and totleSize() what really left. They agree
    // here because nothing failed; after a Stop the second is smaller.
    EXPECT_EQ(screen()->cleanSize(), expected);
    PhotoSweepCleanProgressViewController *panel = screen()->cleanProgressVC();
    EXPECT_EQ(shown(panel->titleText()), "Clean Complete");
    EXPECT_EQ(shown(panel->cleanSizeText()), CommonFunction::getSizeString(expected));
    EXPECT_EQ(shown(panel->cleanSizeText2()), "   similar photos cleaned");
    EXPECT_FALSE(panel->isCleaning());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->detailButton()->isVisible());
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(screen()->showLogButton()->isVisible());
    // The one notice of every clean, on which the status popup measures again.
    EXPECT_EQ(posted("cleanFinishNotification"), 1);
    painter.expectNone("while removing");

    // Show Log brings the list back; Detail returns to results with nothing to remove.
    click(screen()->showLogButton());
    // The log slides in, so its button is waited for and not checked right after the click.
    ASSERT_TRUE(waitFor([this] { return screen()->hideLogButton()->isVisible(); }, 3000));
    EXPECT_TRUE(screen()->cleanParentView()->isVisible());
    click(screen()->hideLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }, 3000));
    click(panel->detailButton());
    // Both pages can be visible during the slide back, so the wait also asks that the cleaning
    // page is gone.
    ASSERT_TRUE(waitFor([this] { return screen()->resultsPage()->isVisible() && !screen()->cleanPage()->isVisible(); }, 3000));
    EXPECT_EQ(screen()->UIMode(), 1);
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    // Only the lone originals are left: no group holds two photos any more.
    for (const ImageArrayPtr &group : photoSweepRemovalEngine()->imageArrays())
        EXPECT_LE(group->count(), 1);
}

// Contrasts with the Remove button: no slide comes first, so the worker is counted straight after
// the call, with no wait.
TEST_F(PhotoSweepRemoval, ACleanWithASenderStartsAtOnceAndImmediateModeDeletes)
{
    scannedWithCopiesChecked();
    screen()->onRemoveImmeddiate();
    screen()->onClean(true);
    EXPECT_EQ(screen()->cleanWorkersStarted(), 1);
    EXPECT_FALSE(screen()->cleanOnDetail());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    for (const QString &name : QStringList{"beach copy.jpg", "beach copy 2.jpg", "forest copy.jpg"}) {
        EXPECT_FALSE(exists(home("Pictures/" + name))) << qPrintable(name);
        // Gone from the folder and not in the Trash either, which tells a real deletion from a
        // move.
        EXPECT_FALSE(exists(trashed(name))) << qPrintable(name);
    }
    EXPECT_TRUE(exists(home("Pictures/beach.jpg")));
    EXPECT_TRUE(exists(home("Pictures/forest.jpg")));
}

TEST_F(PhotoSweepRemoval, APhotoThatStaysIsAFailedLineAndTheReportCountsOnlyWhatLeft)
{
    scannedWithCopiesChecked();
    const QString kept = home("Pictures/beach copy 2.jpg");
    RefusingRemover remover(kept);
    FileRemover::setInstance(&remover);
    // Read before the clean, while all three are still ticked and on the disk.
    const qint64 checked = photoSweepRemovalEngine()->selectSize();
    screen()->onClean(true);
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    EXPECT_TRUE(exists(kept));
    // The refused file is still there, so its size can be taken off the total: of 100, 200 and 300
    // bytes with the second refused, 400 must be reported.
    const qint64 removed = checked - QFileInfo(kept).size();
    EXPECT_EQ(screen()->cleanResult()->totleSize(), removed);
    EXPECT_EQ(screen()->cleanResult()->cannotRemovePaths(), QStringList{kept});
    EXPECT_EQ(shown(screen()->cleanProgressVC()->cleanSizeText()), CommonFunction::getSizeString(removed));
    bool failedLine = false;
    for (const CleanDataPtr &line : photoSweepRemovalEngine()->sweepCleanData())
        failedLine = failedLine || (line->path() == kept && line->failed());
    EXPECT_TRUE(failedLine);
}

// The report names what the tool does and ticks each photo that left the
// disk; the one the remover kept keeps its circle.
TEST_F(PhotoSweepRemoval, TheReportTicksThePhotosThatLeft)
{
    scannedWithCopiesChecked();
    const QString kept = home("Pictures/beach copy 2.jpg");
    RefusingRemover remover(kept);
    FileRemover::setInstance(&remover);
    // The page is in trash mode here, which is why the refused photo's reason below speaks of the
    // Trash.
    removeChecked();
    FileRemover::setInstance(nullptr);
    EXPECT_TRUE(screen()->cleanDetail()->isVisible());
    EXPECT_EQ(shown(screen()->cleanDetail()), "Finding and grouping similars, providing different comparison methods.");
    PhotoSweepCleanProgressViewController *panel = screen()->cleanProgressVC();
    const CustomerImageList rows = panel->datas();
    const CleanSpinnerList *marks = panel->list();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(marks->numberOfRows(), 3);
    int ticks = 0;
    for (int row = 0; row < rows.size(); ++row) {
        // The expected mark is worked out from the disk for each row, so the test does not depend
        // on the order in which the copies are cleaned.
        const bool left = !exists(rows.at(row)->path());
        EXPECT_EQ(marks->markOf(row), left ? "check-ok" : "check-problem") << rows.at(row)->path().toStdString();
        EXPECT_EQ(panel->reasonOf(row), left ? QString() : QString("it could not be moved to the Trash"));
        EXPECT_FALSE(marks->isSpinning(row));
        ticks += left ? 1 : 0;
    }
    // Keeps the loop from passing when all or none of the photos left; exactly one was refused.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(exists(kept));
}

// The marks follow what the remover answered for each photo, not what sits at
// its path when the report opens: a photo edited after the scan is refused
// and keeps its reason even when it vanishes afterwards; a removed photo
// keeps its tick when another file appears at its path.
TEST_F(PhotoSweepRemoval, TheReportFollowsTheRemoversAnswerNotThePath)
{
    scannedWithCopiesChecked();
    // The roles go by place in the cleaning order. With the third photo held, the first two are
    // sure to be decided when the test changes the disk.
    const CustomerImageList order = photoSweepRemovalEngine()->cleanImages();
    ASSERT_EQ(order.size(), 3);
    const QString removedThenReplaced = order.at(0)->path();
    const QString edited = order.at(1)->path();
    const QString held = order.at(2)->path();
    TestFiles::write(edited, "edited after the scan");
    GatedRemover remover(held);
    FileRemover::setInstance(&remover);
    // Taken before the click, while both files still have their scanned content. The edited one is
    // left out because it will be refused.
    const qint64 removedBytes = QFileInfo(removedThenReplaced).size() + QFileInfo(held).size();
    click(screen()->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([&remover] { return remover.waiting(); }, 10000));
    // The first went and the second was refused: now the disk changes.
    ASSERT_FALSE(exists(removedThenReplaced));
    // From here on the disk says the opposite of what happened: the removed path exists and the
    // refused one does not. Marks read from the disk would come out reversed.
    TestFiles::write(removedThenReplaced, "another file");
    ASSERT_TRUE(QFile::remove(edited));
    remover.open();
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    FileRemover::setInstance(nullptr);

    PhotoSweepCleanProgressViewController *panel = screen()->cleanProgressVC();
    ASSERT_EQ(panel->datas(), order);
    const CleanSpinnerList *marks = panel->list();
    ASSERT_EQ(marks->numberOfRows(), 3);
    EXPECT_EQ(marks->markOf(0), "check-ok");
    EXPECT_EQ(panel->reasonOf(0), QString());
    EXPECT_EQ(marks->markOf(1), "check-problem");
    EXPECT_EQ(panel->reasonOf(1), "it was changed after the scan");
    EXPECT_EQ(marks->markOf(2), "check-ok");
    // The size counted is that of the photo that was removed, not of the new file now at its path.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), removedBytes);
    EXPECT_EQ(shown(panel->cleanSizeText()), CommonFunction::getSizeString(removedBytes));
    EXPECT_EQ(TestFiles::read(removedThenReplaced), "another file");
    for (const CleanDataPtr &line : photoSweepRemovalEngine()->sweepCleanData()) {
        // A refused photo's line is finished as well as failed; finish() tells that the photo was
        // dealt with, not that it left.
        EXPECT_TRUE(line->finish()) << line->path().toStdString();
        EXPECT_EQ(line->failed(), line->path() == edited) << line->path().toStdString();
    }
}

// A Stop while a photo is being removed: that one finishes, the photos not
// reached stay, their lines fail and the report says they were stopped.
TEST_F(PhotoSweepRemoval, AStopFailsThePhotosNotReachedAndSaysSo)
{
    scannedWithCopiesChecked();
    const CustomerImageList order = photoSweepRemovalEngine()->cleanImages();
    ASSERT_EQ(order.size(), 3);
    // The middle photo is held, so the Stop finds one photo done, one under way and one not begun.
    GatedRemover remover(order.at(1)->path());
    FileRemover::setInstance(&remover);
    click(screen()->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([&remover] { return remover.waiting(); }, 10000));
    // The Stop must come before the gate opens, or the worker could go on to the third photo
    // first.
    click(screen()->cleanStopButton());
    remover.open();
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    FileRemover::setInstance(nullptr);

    const QString stopped = order.at(2)->path();
    EXPECT_FALSE(exists(order.at(0)->path()));
    EXPECT_FALSE(exists(order.at(1)->path()));
    EXPECT_TRUE(exists(stopped));
    PhotoSweepCleanProgressViewController *panel = screen()->cleanProgressVC();
    const CleanSpinnerList *marks = panel->list();
    ASSERT_EQ(marks->numberOfRows(), 3);
    EXPECT_EQ(marks->markOf(0), "check-ok");
    EXPECT_EQ(marks->markOf(1), "check-ok");
    EXPECT_EQ(marks->markOf(2), "check-problem");
    EXPECT_EQ(panel->reasonOf(2), "Stopped before it was removed");
    // The photo not reached is listed with those that could not be removed, though the remover was
    // never asked about it.
    EXPECT_EQ(screen()->cleanResult()->cannotRemovePaths(), QStringList{stopped});
    for (const CleanDataPtr &line : photoSweepRemovalEngine()->sweepCleanData()) {
        EXPECT_TRUE(line->finish()) << line->path().toStdString();
        EXPECT_EQ(line->failed(), line->path() == stopped) << line->path().toStdString();
    }
}

TEST_F(PhotoSweepRemoval, AStopShowsWhatWasReallyRemoved)
{
    scannedWithCopiesChecked();
    // The first removal waits for the Stop, however busy the machine is.
    const CustomerImageList order = photoSweepRemovalEngine()->cleanImages();
    ASSERT_EQ(order.size(), 3);
    // Holding the first photo fixes the outcome: one photo leaves and two stay, at whatever speed
    // the worker runs.
    GatedRemover remover(order.at(0)->path());
    FileRemover::setInstance(&remover);
    screen()->onClean(true);
    EXPECT_TRUE(screen()->cleanStopButton()->isVisible());
    EXPECT_TRUE(screen()->cleanProgressVC()->isCleaning());
    saveScreenshot("photos-cleaning-en.png");
    ASSERT_TRUE(waitFor([&remover] { return remover.waiting(); }, 10000));
    EXPECT_EQ(screen()->cleanWorkersStarted(), 1);
    click(screen()->cleanStopButton());
    remover.open();
    // Counted by the click itself, so it is already 1 while the worker may still be finishing its
    // photo.
    EXPECT_EQ(photoSweepRemovalCounter("sweep_clean_stop"), 1);
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    int left = 0;
    qint64 gone = 0;
    for (const QString &name : QStringList{"beach copy.jpg", "beach copy 2.jpg", "forest copy.jpg"}) {
        const QString path = home("Pictures/" + name);
        // A photo that left is measured in the Trash, since its old path has nothing to measure
        // any more.
        if (exists(path))
            ++left;
        else
            gone += QFileInfo(trashed(name)).size();
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(screen()->cleanResult()->totleSize(), gone);
    EXPECT_EQ(shown(screen()->cleanProgressVC()->cleanSizeText()), CommonFunction::getSizeString(gone));
    // Shows that the report gives what really left and not the size ticked at the start.
    EXPECT_LT(gone, screen()->cleanSize());
}

TEST_F(PhotoSweepRemoval, RestartFromTheLogReturnsToTheStartPage)
{
    scannedWithCopiesChecked();
    screen()->onClean(true);
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
    // The log has to be open first, since the restart button used here belongs to it.
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->hideLogButton()->isVisible(); }, 3000));
    click(screen()->cleanRestartButton());
    ASSERT_TRUE(waitFor([this] { return screen()->startPage()->isVisible(); }, 3000));
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->isDoing());
}

TEST_F(PhotoSweepRemoval, WhileMemoryIsFreedNothingStarts)
{
    // The pictures are there so that the last check means something: a clean that started in spite
    // of the refusal would have files to take.
    makePictures();
    // The page is built by itself, without the application window, so that its delegate can be the
    // one that reports memory being freed.
    PhotoSweepVC page;
    FreeingMemory shell;
    page.setDelegate(&shell);
    page.view()->resize(900, 600);
    page.onScan();
    EXPECT_FALSE(page.isDoing());
    EXPECT_FALSE(photoSweepRemovalEngine()->isScanning());
    page.onClean(true);
    EXPECT_FALSE(page.isDoing());
    EXPECT_EQ(page.cleanWorkersStarted(), 0);
    // The refusals come before the shell hears of any work, so no spinner, scan or cleaned total
    // was announced.
    EXPECT_EQ(shell.calls, 0);
    // One alert for the scan and one for the clean: each refused start tells the user itself.
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts.at(1).join(" ").contains("Memeory is freeing, do other task will become every slow"));
    EXPECT_TRUE(exists(home("Pictures/beach copy.jpg")));
}
