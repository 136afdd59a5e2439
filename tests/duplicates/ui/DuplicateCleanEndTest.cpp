#include <QCoreApplication>
#include <QFileInfo>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/QuitSignal.h"
#include "platform/UserDefaults.h"
#include "public/CleanReportTracker.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "shell/UnfinishedWork.h"
#include "support/HeldRemover.h"

// A removal of many copies ends on the page when the engine returns: the
// cleaning list does not go on stepping a row a poll for what is already
// done, and the record of work under way names no clean any more.
namespace {

constexpr int kCopies = 60;

class DuplicateCleanEndTest : public DuplicateScreenTest
{
protected:
    // One song and its numbered copies, each checked by Smart.
    void smartChecksOnCopies(int copies)
    {
        const QByteArray song = noise(120'000, 7);
        writeFile("Music/song.mp3", song);
        for (int i = 1; i <= copies; ++i)
            writeFile(QStringLiteral("Music/song copy %1.mp3").arg(i), song);
        launch();
        scan();
        openResults();
        screen()->onSelectBy(FileArray::Smart);
        UserDefaults::standard().setBool(QStringLiteral("DuplicateWarningHidden"), true);
        ASSERT_EQ(DuplicateFile::shareDuplicateFile()->cleanData().size(), copies);
    }
    // The removal runs and the test goes on the moment the engine's answer arrives.
    void removeUntilTheEngineReturns()
    {
        smartChecksOnCopies(kCopies);
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([this] { return screen()->cleanResult() != nullptr; })) << "the removal never returned";
    }
};

} // namespace

TEST_F(DuplicateCleanEndTest, TheListIsFinishedWhenTheRemovalReturns)
{
    removeUntilTheEngineReturns();
    CleanReportVC *list = screen()->cleanReportVC();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->finish()) << "the list still steps, at row " << list->index();
    for (int row = 0; row < kCopies; ++row)
        EXPECT_EQ(list->tracker().rowState(row), CleanReportTracker::RowState::Done) << row;
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty()) << UnfinishedWork::tools().join(", ").toStdString();
    EXPECT_EQ(screen()->cleanResult()->fileCount(), kCopies);
    EXPECT_TRUE(waitFor([this] { return screen()->summaryShown(); }, 5000));
}

// A log-out right after the removal returned (the process ends, nothing
// runs to its end) leaves the next start nothing to tell.
TEST_F(DuplicateCleanEndTest, ALogOutAfterTheRemovalReturnedLeavesNoNoticeAtTheNextStart)
{
    removeUntilTheEngineReturns();
    delegate.reset();
    alerts.clear();
    launch();
    QCoreApplication::processEvents();
    for (const QStringList &alert : std::as_const(alerts))
        EXPECT_FALSE(alert.value(0).startsWith("Moravel ended before")) << alert.join(" / ").toStdString();
}

// A log-out (a quit signal) while the removal runs: no move begins after it,
// the page still ends its clean before Moravel would quit, and the record of
// the work cut short stays, so the next start names Duplicates.
TEST_F(DuplicateCleanEndTest, AQuitSignalDuringTheRemovalLeavesTheNextStartANotice)
{
    constexpr int kFew = 4;
    smartChecksOnCopies(kFew);
    {
        HeldRemover remover;
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([&remover] { return remover.reached(); })) << "the removal never began";
        QuitSignal::receiveForTests();
        remover.release();
        ASSERT_TRUE(waitFor([this] { return screen()->cleanResult() != nullptr && !screen()->isDoing(); })) << "the clean never ended";
    }
    for (int i = 1; i <= kFew; ++i)
        EXPECT_TRUE(QFileInfo::exists(home(QStringLiteral("Music/song copy %1.mp3").arg(i)))) << i;
    EXPECT_EQ(screen()->cleanResult()->fileCount(), 0);
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Duplicates"});

    // The process ended there; the next start.
    delegate.reset();
    alerts.clear();
    QuitSignal::forgetForTests();
    launch();
    QCoreApplication::processEvents();
    int told = 0;
    for (const QStringList &alert : std::as_const(alerts))
        told += alert.value(0) == "Moravel ended before Duplicates had finished" ? 1 : 0;
    EXPECT_EQ(told, 1) << alerts.size();
}
