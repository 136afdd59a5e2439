#include <QFileInfo>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <atomic>

#include "ScanCode/CleanReport.h"
#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/FileItemCell.h"
#include "ScanCode/ui/FileItemModel.h"
#include "ScanCode/ui/ModuleCell.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailFileViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/TagView.h"
#include "shell/ToolCatalog.h"
#include "support/PainterWarnings.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

QString systemJunkCleanPlain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

QList<Notification> named(const QList<Notification> &notes, const QString &name)
{
    QList<Notification> out;
    for (const Notification &note : notes) {
        if (note.name == name)
            out.append(note);
    }
    return out;
}

// Holds the removal of one path until released, and removes the rest.
struct HoldingRemover : FileRemover
{
    bool removeItem(const QString &path) override
    {
        if (path == held) {
            reached.release();
            gate.acquire();
        }
        return FileRemover::removeItem(path);
    }
    QString held;
    QSemaphore reached;
    QSemaphore gate;
};

} // namespace

TEST_F(JunkScreenTest, CleanRemovesExactlyWhatIsCheckedAndReportsWhatLeftTheDisk)
{
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
    launch();
    scanToResults();
    openCategoryList();
    SystemDetailFileViewController *pane = shownPane();

    // The editor's cache stays unchecked, the mail cache goes on the ignore list.
    clickRowBox(pane, rowNamed(pane, "com.example.editor"));
    FileItemCell *mail = hoverRow(pane, rowNamed(pane, "com.example.mail"));
    click(mail->ignoreButton());
    ASSERT_TRUE(waitFor([pane] { return pane->model()->rowCount() == 2; }, 3000));

    click(screen()->cleanDetailButton());
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && !screen()->isAniming() && screen()->cleanView()->x() == 0; }));
    EXPECT_FALSE(screen()->topView()->isVisible());
    EXPECT_TRUE(screen()->cleanProgressView()->isVisible());
    EXPECT_TRUE(screen()->cleanStopButton()->isVisible());
    saveScreenshot("systemjunk-cleaning.png");
    waitForCleanEnd();
    saveScreenshot("systemjunk-cleaned.png");

    // On the disk: what was checked is gone, the rest is where it was.
    const QStringList removed = {"Library/Caches/com.example.browser", "Library/Logs/editor.log", "Library/Logs/DiagnosticReports",
        ".Trash/old-report.pdf", ".Trash/Holiday backup"};
    for (const QString &relative : removed)
        EXPECT_FALSE(QFileInfo::exists(homePath(relative))) << relative.toStdString();
    EXPECT_TRUE(QFileInfo::exists(homePath("Library/Caches/com.example.editor/thumbnails.db")));
    EXPECT_TRUE(QFileInfo::exists(homePath("Library/Caches/com.example.mail/index")));
    for (const QString &kept : keptFiles())
        EXPECT_TRUE(QFileInfo::exists(homePath(kept))) << kept.toStdString();

    // The report counts what left the disk.
    const qint64 removedSize = junkTotal() - 4'200'000 - 800'000;
    ASSERT_TRUE(screen()->report().has_value());
    EXPECT_EQ(screen()->report()->removeSize(), removedSize);
    EXPECT_EQ(screen()->report()->removeCount(), removed.size());
    EXPECT_TRUE(screen()->report()->canotRemove().isEmpty());
    const QList<Notification> finished = named(posted, "cleanFinishNotification");
    ASSERT_EQ(finished.size(), 1);
    const QVariantMap payload = finished[0].object.toMap();
    EXPECT_EQ(payload.value("tool").toInt(), 1);
    const CleanReport sent = payload.value("result").value<CleanReport>();
    EXPECT_EQ(sent.removeSize(), removedSize);
    EXPECT_EQ(sent.removeCount(), removed.size());
    EXPECT_EQ(delegate->cleanTotle(), removedSize);
    EXPECT_TRUE(UserDefaults::standard().value("systemLastCleanDateKey").isValid());

    // The page shows the result: the removed size, and what is left.
    const ScanProgressViewController *progress = screen()->scanProgressVC();
    EXPECT_TRUE(progress->cleandView()->isVisible());
    EXPECT_EQ(progress->resultTitleText()->text(), "Clean Complete");
    EXPECT_EQ(systemJunkCleanPlain(progress->resultText()), CommonFunction::getSizeString(removedSize));
    ASSERT_EQ(progress->scanData().size(), 1);
    EXPECT_EQ(progress->scanData()[0]->module(), 0);
    EXPECT_EQ(progress->scanData()[0]->size(), 4'200'000);
    EXPECT_TRUE(screen()->restartButton()->isVisible());
    EXPECT_FALSE(screen()->cleanButton()->isEnabled());
    EXPECT_FALSE(screen()->topView()->isVisible());

    // The log comes back with the cleaning screen's report on it.
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC()->title() == "Clean Complete"; }, 3000));
    saveScreenshot("systemjunk-report.png");
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->showLogView()->isVisible(); }));
    EXPECT_FALSE(screen()->cleanView()->isVisible());
}

// The tool list's badge of System Junk: what the scan found, then after a
// clean of part of it exactly what was left unticked, without a new scan.
TEST_F(JunkScreenTest, TheToolBadgeShowsWhatTheCleanLeft)
{
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
    launch();
    ToolListCell *badge = delegate->window()->tableView()->cell(ToolCatalog::rowForScreen(ToolCatalog::SystemJunkScreen));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->badgeText(), "");
    scanToResults();
    EXPECT_EQ(badge->badgeText(), CommonFunction::getSizeString(junkTotal()));

    // The editor's cache (4,200,000 bytes) stays unticked; everything else goes.
    openCategoryList();
    clickRowBox(shownPane(), rowNamed(shownPane(), "com.example.editor"));
    click(screen()->cleanDetailButton());
    waitForCleanEnd();
    ASSERT_TRUE(QFileInfo::exists(homePath("Library/Caches/com.example.editor/thumbnails.db")));
    ASSERT_FALSE(QFileInfo::exists(homePath("Library/Caches/com.example.mail/index")));
    EXPECT_EQ(badge->badgeText(), CommonFunction::getSizeString(4'200'000));
}

TEST_F(JunkScreenTest, AnItemTheRemoverRefusesStaysAndShowsAsFailed)
{
    RefusingRemover remover;
    remover.refused = {homePath("Library/Logs/editor.log")};
    FileRemover::setInstance(&remover);
    launch();
    scanToResults();
    click(screen()->cleanButton());
    waitForCleanEnd();

    EXPECT_TRUE(QFileInfo::exists(homePath("Library/Logs/editor.log")));
    EXPECT_FALSE(QFileInfo::exists(homePath("Library/Logs/DiagnosticReports")));
    ASSERT_TRUE(screen()->report().has_value());
    EXPECT_EQ(screen()->report()->canotRemove(), QStringList({homePath("Library/Logs/editor.log")}));
    EXPECT_EQ(screen()->report()->removeSize(), junkTotal() - 320'000);

    // The log line of the user logs carries the failure.
    bool logLineFailed = false;
    for (const CleanDataPtr &line : screen()->cleanReportVC()->datas()) {
        if (line->obj().toInt() == 1)
            logLineFailed = line->failed();
        else
            EXPECT_FALSE(line->failed());
    }
    EXPECT_TRUE(logLineFailed);
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    saveScreenshot("systemjunk-report-with-failure.png");
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->showLogView()->isVisible(); }));

    // What is left is still listed, marked as not removable.
    EXPECT_EQ(screen()->scanProgressVC()->scanData().size(), 1);
    openCategoryList();
    ModuleCell *logs = categoryList()->cellForModule(1);
    ASSERT_NE(logs, nullptr);
    QTest::mouseClick(logs, Qt::LeftButton, Qt::NoModifier, QPoint(logs->width() - 20, logs->height() / 2));
    const int left = rowNamed(shownPane(), "editor.log");
    ASSERT_GE(left, 0);
    EXPECT_TRUE(shownPane()->model()->index(left).data(FileItemModel::CanotRemoveRole).toBool());
    saveScreenshot("systemjunk-not-removable-row.png");
}

TEST_F(JunkScreenTest, TheEndWaitsForThisCleansReportWhenTheScreenEndsFirst)
{
    HoldingRemover remover;
    remover.held = homePath(".Trash/Holiday backup");
    FileRemover::setInstance(&remover);
    launch();
    scanToResults();
    click(screen()->cleanButton());
    ASSERT_TRUE(waitFor([&remover] { return remover.reached.available() > 0; })) << "the clean never reached the held item";
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }));

    // STOP ends the cleaning screen at its next poll, while the engine is
    // still at work: the page must not end with a report it does not have.
    click(screen()->cleanStopButton());
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC()->finish(); }, 3000));
    // Time for a wrong end to show while the engine still works.
    QTest::qWait(600);
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_TRUE(named(posted, "cleanFinishNotification").isEmpty());
    EXPECT_FALSE(screen()->report().has_value());

    remover.gate.release();
    waitForCleanEnd();
    const QList<Notification> finished = named(posted, "cleanFinishNotification");
    ASSERT_EQ(finished.size(), 1);
    const CleanReport sent = finished[0].object.toMap().value("result").value<CleanReport>();
    ASSERT_TRUE(screen()->report().has_value());
    EXPECT_EQ(sent.removeSize(), screen()->report()->removeSize());
    // The held folder was being removed when the stop came: its removal
    // ends there, and what stayed is listed, not counted.
    EXPECT_TRUE(QFileInfo::exists(homePath(".Trash/Holiday backup/img_001.jpg")));
    EXPECT_TRUE(screen()->report()->canotRemove().contains(homePath(".Trash/Holiday backup")));
    EXPECT_LE(sent.removeSize(), junkTotal() - 5'800'000);
    // Neither the page nor the log calls the stopped clean complete.
    EXPECT_EQ(screen()->scanProgressVC()->resultTitleText()->text(), "Clean Stopped");
    EXPECT_TRUE(waitFor([this] { return screen()->cleanReportVC()->title() == "Clean Stopped"; }, 3000));
    saveScreenshot("systemjunk-clean-stopped.png");
}

TEST_F(JunkScreenTest, ASecondCleanReportsOnlyItsOwnWork)
{
    launch();
    scanToResults();
    click(screen()->cleanButton());
    waitForCleanEnd();
    const qint64 first = screen()->report()->removeSize();
    EXPECT_EQ(first, junkTotal());

    makeFile("Library/Logs/later.log", 70'000);
    click(screen()->restartButton());
    scanToResults();
    click(screen()->cleanButton());
    waitForCleanEnd();
    const QList<Notification> finished = named(posted, "cleanFinishNotification");
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished[1].object.toMap().value("result").value<CleanReport>().removeSize(), 70'000);
    EXPECT_EQ(delegate->cleanTotle(), first + 70'000);
}

TEST_F(JunkScreenTest, TheLogButtonStaysAfterTheCategoryListAndBack)
{
    launch();
    scanToResults();
    // Leave one category checked so the list has something to show after the clean.
    openCategoryList();
    clickRowBox(shownPane(), rowNamed(shownPane(), "com.example.editor"));
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && !screen()->topView()->isVisible(); }));
    click(screen()->cleanButton());
    waitForCleanEnd();

    openCategoryList();
    EXPECT_FALSE(screen()->showLogView()->isVisible());
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && !screen()->topView()->isVisible(); }));
    ASSERT_TRUE(screen()->showLogView()->isVisible()) << "SHOW LOG went with the category list";

    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    EXPECT_TRUE(screen()->cleanReportVC()->isVisible());
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->showLogView()->isVisible(); }));

    // After a restart there is no log to show.
    click(screen()->restartButton());
    EXPECT_FALSE(screen()->showLogView()->isVisible());
}

TEST_F(JunkScreenTest, ScanCleanAndLogPaintWithoutPainterWarnings)
{
    PainterWarnings painter;
    launch();
    // Nested graphics effects only warn on some display servers, so look for
    // them all along, animations included.
    QString nestedAt;
    QTimer probe;
    probe.callOnTimeout([&] {
        if (nestedAt.isEmpty() && OpacityEffect::hasNestedEffects(screen()->view()->window()))
            nestedAt = QStringLiteral("nested effects");
    });
    probe.start(5);
    // The fixed waits below are deliberate: each state paints for a while
    // under the watchers, animations included.
    scanToResults();
    QTest::qWait(100);
    painter.expectNone("results");
    openCategoryList();
    QTest::qWait(100);
    painter.expectNone("category list");

    click(screen()->cleanDetailButton());
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && !screen()->isAniming(); }));
    QTest::qWait(100);
    painter.expectNone("cleaning");
    waitForCleanEnd();
    QTest::qWait(100);
    painter.expectNone("cleaned");

    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    QTest::qWait(1200);
    painter.expectNone("log shown");
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->showLogView()->isVisible(); }));
    QTest::qWait(100);
    painter.expectNone("log hidden");
    EXPECT_TRUE(nestedAt.isEmpty()) << qPrintable(nestedAt);
}
