/*
 * Drives the cleaning list screen with a clock moved by hand and checks what it shows and when it
 * calls its delegate. The tests play the engine: they mark lines finished or failed after handing
 * them to the screen, which shares them and notices at its next poll, every 100 ms. A poll passes
 * at most one finished row, so three finished rows take 300 ms. Past the last row the screen calls
 * willCleanFinish, then cleanFinish 250 ms later, and completes its title within another second.
 */
#include "public/ui/CleanReportVC.h"
#include "platform/UserDefaults.h"
#include "public/CleanData.h"
#include "public/CleanReportDelegate.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/ImageAnimiView.h"
#include "support/ManualClock.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the calls instead of noting them, so a test can see that one came before the other and
// that neither is repeated.
struct Tool : CleanReportDelegate
{
    void willCleanFinish() override { ++will; }
    void cleanFinish() override { ++clean; }
    int will = 0;
    int clean = 0;
};

// Lines for folders and files made in the test home, as a junk clean would list them.
CleanDataList junkLines()
{
    const QString home = TestEnvironment::home();
    const struct
    {
        const char *path;
        qint64 size;
    } items[] = {
        {"Library/Caches/com.example.browser", 184'320'000},
        {"Library/Caches/com.example.mail", 23'400'000},
        {"Library/Logs/DiagnosticReports", 4'800'000},
        {"Library/Caches/com.example.photos", 912'000'000},
        {".Trash", 1'250'000'000},
        {"Library/Logs/Installer", 640'000},
        {"Library/Caches/org.example.editor", 12'000},
    };
    CleanDataList lines;
    for (const auto &item : items) {
        const QString path = home + "/" + item.path;
        QDir().mkpath(path);
        auto line = CleanData::create();
        line->setPath(path);
        line->setSize(item.size);
        line->addCleanPath(path + "/a");
        lines.append(line);
    }
    // Only the first line names the module, and the screen takes its heading from it.
    lines.first()->setModuleName("System Junk");
    lines.first()->setModuleIcon("leftbutton-sys-click");
    return lines;
}

struct ScreenFixture : ::testing::Test
{
    void SetUp() override
    {
        screen = new CleanReportVC(nullptr, clock);
        screen->resize(900, 560);
        screen->setDelegate(&tool);
    }
    // The screen has no parent, so it is deleted here, while the clock and the tool it was given
    // still exist.
    void TearDown() override { delete screen; }

    ManualClock clock;
    Tool tool;
    CleanReportVC *screen = nullptr;
};

} // namespace

TEST_F(ScreenFixture, ShowsACleanInProgressWithAFailedLine)
{
    CleanDataList lines = junkLines();
    lines[1]->setFailed(true);
    // Row 1 is both failed and finished. A failure does not hold the list up; it only changes the
    // row's image.
    for (int i = 0; i < 3; ++i)
        lines[i]->setFinish(true);
    screen->setDatas(lines);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));

    EXPECT_EQ(screen->title(), "CLEANING...");
    EXPECT_EQ(screen->moduleNameText(), "System Junk");
    EXPECT_EQ(screen->moduleIconName(), "leftbutton-sys-click");

    // Three polls pass rows 0 to 2 and make row 3 the current one.
    clock.advance(300);
    ASSERT_EQ(screen->index(), 3);
    CleanReportListView *list = screen->listView();
    EXPECT_EQ(list->statusImageName(0), "check-ok");
    EXPECT_EQ(list->statusImageName(1), "check-problem");
    EXPECT_EQ(list->statusImageName(2), "check-ok");
    // The current row has no image of its own, because the spinner lies over that spot. Rows after
    // it show the waiting image.
    EXPECT_EQ(list->statusImageName(3), "");
    EXPECT_TRUE(list->statusImageName(4).startsWith("list-waitting00"));
    EXPECT_EQ(list->titleText(0), "com.example.browser");
    EXPECT_EQ(list->detailText(0), lines[0]->path());
    // Sizes count in thousands: 1'250'000'000 bytes read 1.25 GB.
    EXPECT_EQ(list->sizeText(4), "1.25 GB");

    // The spinner turns in the current row.
    ImageAnimiView *spinner = screen->animiView();
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->geometry(), list->statusRect(3));

    // Real time, not the manual clock, so Qt can deliver its events before the picture is taken.
    QTest::qWait(50);
    Screenshot::save(screen, "clean-report-in-progress.png", Screenshot::Taken::Now);
    EXPECT_EQ(tool.will, 0);
}

TEST_F(ScreenFixture, EndsWithBothCallBacksAndCompletesItsTitle)
{
    CleanDataList lines = junkLines().mid(0, 2);
    screen->setDatas(lines);
    screen->show();
    // Five polls with nothing finished leave the list at row 0.
    clock.advance(500);
    EXPECT_EQ(screen->index(), 0);

    lines[0]->setFinish(true);
    lines[1]->setFinish(true);
    // The first poll passes row 0 and the second passes row 1, which ends the list.
    // willCleanFinish comes at once, cleanFinish not yet.
    clock.advance(200);
    EXPECT_EQ(tool.will, 1);
    EXPECT_EQ(tool.clean, 0);
    EXPECT_TRUE(screen->finish());
    EXPECT_FALSE(screen->animiView()->isVisible());
    EXPECT_FALSE(screen->animiView()->isAnimating());
    EXPECT_EQ(screen->listView()->statusImageName(1), "check-ok");

    clock.advance(250);
    EXPECT_EQ(tool.clean, 1);
    EXPECT_EQ(screen->title(), "CLEANING...");
    clock.advance(1000);
    EXPECT_EQ(screen->title(), "Clean Complete");
    EXPECT_EQ(screen->scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    Screenshot::save(screen, "clean-report-complete.png", Screenshot::Taken::Now);
    // Long after the end, neither call may come a second time.
    clock.advance(5000);
    EXPECT_EQ(tool.will, 1);
    EXPECT_EQ(tool.clean, 1);
}

TEST_F(ScreenFixture, ALineWithoutPathOrSizeShowsOnlyItsTitle)
{
    CleanDataList lines = junkLines().mid(0, 2);
    lines[1]->setNoShowPath(true);
    lines[1]->setSize(0);
    screen->setDatas(lines);
    CleanReportListView *list = screen->listView();
    // The title comes from the last part of the path even when the path itself is hidden. A size
    // of 0 leaves its place empty.
    EXPECT_EQ(list->titleText(1), "com.example.mail");
    EXPECT_EQ(list->detailText(1), "");
    EXPECT_EQ(list->sizeText(1), "");
    EXPECT_EQ(list->detailText(0), lines[0]->path());
    EXPECT_EQ(list->sizeText(0), "184.3 MB");
}

// A failed line whose engine told what stayed shows what went over what
// stayed; one that told nothing, or has not finished, keeps its size.
TEST_F(ScreenFixture, ALinePartRemovedShowsWhatWentAndWhatStayed)
{
    const struct
    {
        const char *name;
        bool finished, failed;
        qint64 went, left;
        const char *shown;
    } cases[] = {
        {"part removed", true, true, 324'100, 14'700'000, "324.1 KB removed\n14.7 MB stayed"},
        {"nothing went", true, true, 0, 20'000'000, "20.0 MB stayed"},
        {"all went beside a mount", true, true, 60'000'000, 0, "60.0 MB removed\n%0 stayed"},
        {"failed, nothing told", true, true, 15'100'000, -1, "15.1 MB"},
        {"removed", true, false, 15'100'000, 0, "15.1 MB"},
        {"not finished yet", false, false, 15'100'000, 3, "15.1 MB"},
    };
    // A part that went of 0 drops the "removed" line, but a rest of 0 still shows its "stayed"
    // line. A rest of -1 stands for an engine that told nothing, so only setSize is called. The
    // "removed" and "not finished yet" rows read 15.1 MB although the line was made with 184.3 MB,
    // because setWhatWent also sets the size shown.
    for (const auto &c : cases) {
        CleanDataList lines = junkLines().mid(0, 1);
        if (c.left >= 0)
            lines[0]->setWhatWent(c.went, c.left);
        else
            lines[0]->setSize(c.went);
        lines[0]->setFailed(c.failed);
        lines[0]->setFinish(c.finished);
        screen->setDatas(lines);
        // The wording for a size of zero is asked from getSizeString, so the test does not fix it.
        const QString shown = QString::fromUtf8(c.shown).replace("%0", CommonFunction::getSizeString(0));
        EXPECT_EQ(screen->listView()->sizeText(0), shown) << c.name;
    }
}

TEST_F(ScreenFixture, AnEmptyCleanEndsAtTheFirstPoll)
{
    screen->setDatas({});
    screen->show();
    // With no rows both calls have come by the first poll, without the 250 ms between them.
    clock.advance(100);
    EXPECT_EQ(tool.will, 1);
    EXPECT_EQ(tool.clean, 1);
    EXPECT_FALSE(screen->animiView()->isVisible());
    clock.advance(1000);
    EXPECT_EQ(screen->title(), "Clean Complete");
}

TEST_F(ScreenFixture, ATitleStaysCleaningForAToolThatAnswersNeitherCallBack)
{
    // The plain base class overrides neither call. The list still finishes, but the title waits
    // for an answer that does not come.
    CleanReportDelegate silent;
    screen->setDelegate(&silent);
    CleanDataList lines = junkLines().mid(0, 1);
    lines[0]->setFinish(true);
    screen->setDatas(lines);
    screen->show();
    clock.advance(100);
    EXPECT_TRUE(screen->finish());
    clock.advance(2000);
    EXPECT_EQ(screen->title(), "CLEANING...");
}

TEST_F(ScreenFixture, StopEndsTheScreenAndMarksTheRowsNeverCleaned)
{
    CleanDataList lines = junkLines();
    lines[0]->setFinish(true);
    screen->setDatas(lines);
    screen->show();
    clock.advance(100);
    ASSERT_EQ(screen->index(), 1);

    screen->setStop(true);
    // A stop takes effect at the next poll. The row already passed keeps its tick, the current and
    // later ones are marked as problems, and cleanFinish does not wait its 250 ms.
    clock.advance(100);
    EXPECT_EQ(tool.will, 1);
    EXPECT_EQ(tool.clean, 1);
    EXPECT_EQ(screen->listView()->statusImageName(0), "check-ok");
    EXPECT_EQ(screen->listView()->statusImageName(1), "check-problem");
    EXPECT_EQ(screen->listView()->statusImageName(6), "check-problem");
    // The title never calls a stopped clean complete.
    clock.advance(1000);
    EXPECT_EQ(screen->title(), "Clean Stopped");
}

TEST_F(ScreenFixture, KeepsTheCurrentRowInViewFromTheFifthLine)
{
    CleanDataList lines = junkLines();
    // Lower than the fixture's 560, so fewer rows fit and the list has to scroll.
    screen->resize(900, 360);
    screen->setDatas(lines);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    for (auto &line : lines)
        line->setFinish(true);

    // The target stays at the top up to index 3 and then moves one row height per row: index 4
    // gives 1 row, index 6 gives 3. That keeps three rows above the current one.
    clock.advance(300);
    EXPECT_EQ(screen->scrollTarget(), 0);
    clock.advance(100);
    ASSERT_EQ(screen->index(), 4);
    EXPECT_EQ(screen->scrollTarget(), CleanReportListView::rowHeight);
    clock.advance(200);
    ASSERT_EQ(screen->index(), 6);
    EXPECT_EQ(screen->scrollTarget(), 3 * CleanReportListView::rowHeight);

    QScrollBar *bar = screen->scrollView()->verticalScrollBar();
    // The target is set at once, but the bar moves there in real time, so this waits up to two
    // seconds. The bar cannot pass its maximum, hence the smaller of the two values.
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), qMin(bar->maximum(), 3 * CleanReportListView::rowHeight), 2000);
    const QRect current = screen->listView()->rowRect(6);
    const int viewportTop = bar->value();
    EXPECT_GE(current.top(), viewportTop);
    EXPECT_LE(current.bottom(), viewportTop + screen->scrollView()->viewport()->height());
}

TEST_F(ScreenFixture, MovingPathsFollowTheCurrentRow)
{
    CleanDataList lines = junkLines().mid(0, 3);
    lines[0]->setCleanPaths({"/x/one", "/x/two", "/x/three"});
    lines[1]->setCleanPaths({"/y/one"});
    screen->setAnimPath(true);
    screen->setDatas(lines);
    screen->show();
    CleanReportListView *list = screen->listView();

    // Each poll shows the next path of the current row: one, two, three, then one again at the
    // fourth. Other rows stay blank in this mode.
    clock.advance(100);
    EXPECT_EQ(list->detailText(0), "/x/one");
    EXPECT_EQ(list->detailText(1), "");
    clock.advance(200);
    EXPECT_EQ(list->detailText(0), "/x/three");
    clock.advance(100);
    EXPECT_EQ(list->detailText(0), "/x/one");

    lines[0]->setFinish(true);
    clock.advance(100);
    ASSERT_EQ(screen->index(), 1);
    // The old row's text goes; the new row shows its paths from the next poll.
    EXPECT_EQ(list->detailText(0), "");
    clock.advance(100);
    EXPECT_EQ(list->detailText(1), "/y/one");

    lines[1]->setFinish(true);
    lines[2]->setFinish(true);
    // Two polls pass rows 1 and 2, then 250 ms lead to cleanFinish, by which time no moving path
    // may be left.
    clock.advance(200 + 250);
    EXPECT_EQ(tool.clean, 1);
    EXPECT_EQ(list->pathAnimiText(), "");
}

// A failed line says why in the interface language, the system's words too.
TEST_F(ScreenFixture, AFailedLineSaysItsReasonInTheInterfaceLanguage)
{
    const struct
    {
        const char *code;
        QStringList reasons; // of rows 0, 1, 2 as each language says them
    } cases[] = {
        {"en", {"the disk is read-only", "it could not be read: Permission denied", "Operation not supported"}},
        {"ja", {"ディスクは読み出し専用です", "読み取れませんでした: アクセス権がありません", "この操作はサポートされていません"}},
        {"zh-Hans", {"磁盘为只读", "无法读取：权限不足", "不支持此操作"}},
    };
    // The English row doubles as the input: reasons are handed over in English and translated by
    // the screen. A reason with a colon has both halves translated, the app's words and the
    // system's.
    const QStringList english = cases[0].reasons;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Stored before the screen is built, so that building and drawing both use this language.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(c.code));
        CleanDataList lines = junkLines();
        for (int row = 0; row < english.size(); ++row) {
            lines[row]->setFailed(true);
            lines[row]->setFailedWhy(english[row]);
            lines[row]->setFinish(true);
        }
        auto *shown = new CleanReportVC(nullptr, clock);
        shown->resize(900, 560);
        shown->setDelegate(&tool);
        shown->setDatas(lines);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        // Three polls pass the three failed rows; the other lines stay unfinished.
        clock.advance(300);
        for (int row = 0; row < english.size(); ++row)
            EXPECT_EQ(shown->listView()->detailText(row), c.reasons[row]) << row;
        Screenshot::save(shown, QStringLiteral("clean-report-reasons-%1.png").arg(QString::fromLatin1(c.code)));
        delete shown;
    }
    // The fixture does not clear this key, and left in place it would make later tests run in the
    // last language of the table.
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}
