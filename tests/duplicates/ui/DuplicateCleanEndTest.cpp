#include <QCoreApplication>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/UserDefaults.h"
#include "public/CleanReportTracker.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "shell/UnfinishedWork.h"

// A removal of many copies ends on the page when the engine returns: the
// cleaning list does not go on stepping a row a poll for what is already
// done, and the record of work under way names no clean any more.
namespace {

constexpr int kCopies = 60;

class DuplicateCleanEndTest : public DuplicateScreenTest
{
protected:
    // One song and its numbered copies, each checked by Smart; the removal
    // runs and the test goes on the moment the engine's answer arrives.
    void removeUntilTheEngineReturns()
    {
        const QByteArray song = noise(120'000, 7);
        writeFile("Music/song.mp3", song);
        for (int i = 1; i <= kCopies; ++i)
            writeFile(QStringLiteral("Music/song copy %1.mp3").arg(i), song);
        launch();
        scan();
        openResults();
        screen()->onSelectBy(FileArray::Smart);
        UserDefaults::standard().setBool(QStringLiteral("DuplicateWarningHidden"), true);
        ASSERT_EQ(DuplicateFile::shareDuplicateFile()->cleanData().size(), kCopies);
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
