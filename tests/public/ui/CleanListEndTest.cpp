#include <QCoreApplication>

#include "alias-shredder/ui/AliasShredderScreenFixture.h"
#include "alias-shredder/ui/ShredderViewController.h"

#include "large-old/ui/OldScreenFixture.h"
#include "large-old/ui/OldViewController.h"
#include "photos/ui/PhotoSweepScreenFixture.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/UserDefaults.h"
#include "public/CleanReportTracker.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "shell/UnfinishedWork.h"
#include "support/TestFiles.h"

// Every tool that shows the shared cleaning list ends it when its engine's
// removal returns: the list does not go on stepping a row a poll for what
// is already done, and the record of work under way names the tool no more,
// so a log-out right then leaves the next start nothing to tell. One row
// per tool: how it is driven to the instant its engine returns.
namespace {

class LargeAndOld : public OldScreenTest
{
protected:
    void removeUntilTheEngineReturns()
    {
        UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
        launch();
        scan();
        openResults();
        for (const char *name : {"a-report.pdf", "b-movie.mp4", "c-backup.zip"})
            check(QString::fromLatin1(name));
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([this] { return screen()->cleanResult() != nullptr; })) << "the removal never returned";
    }
    CleanReportVC *list() const { return screen()->cleanReportVC(); }
    bool doing() const { return screen()->isDoing(); }
    // The titles of the alerts shown since `launch`.
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const AlertRequest &alert : alerts)
            titles << alert.messageText;
        return titles;
    }
    void startAgain()
    {
        delegate.reset();
        alerts.clear();
        launch();
    }
};

class SimilarPhotos : public PhotoSweepScreenTest
{
protected:
    void removeUntilTheEngineReturns()
    {
        makePictures();
        launch();
        scan();
        openResults();
        checkCopies();
        click(screen()->removeButtonOnDetail());
        ASSERT_TRUE(waitFor([this] { return screen()->cleanResult() != nullptr; })) << "the removal never returned";
    }
    CleanReportVC *list() const { return screen()->cleanReportVC(); }
    bool doing() const { return screen()->isDoing(); }
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const QStringList &alert : alerts)
            titles << alert.value(0);
        return titles;
    }
    void startAgain()
    {
        delegate.reset();
        alerts.clear();
        launch();
    }
};

class Shredder : public AliasShredderScreenTest
{
protected:
    void removeUntilTheEngineReturns()
    {
        UserDefaults::standard().setBool(QStringLiteral("EraserWarningHidden"), true);
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts << request.messageText;
            return AlertResult{0, false};
        });
        launch();
        shredder = openShredder();
        ASSERT_NE(shredder, nullptr);
        QStringList files;
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            files << place(QStringLiteral("shred")) + QLatin1Char('/') + QLatin1String(name);
            TestFiles::write(files.last(), QByteArray(4000, 'x'));
        }
        shredder->addFiles(files);
        click(shredder->shredderButton());
        ASSERT_TRUE(waitFor([this] { return shredder->cleanResult() != nullptr; })) << "the removal never returned";
    }
    CleanReportVC *list() const { return shredder->cleanReportVC(); }
    bool doing() const { return shredder->isDoing(); }
    QStringList alertTitles() const { return alerts; }
    void startAgain()
    {
        delegate.reset();
        alerts.clear();
        launch();
    }

    ShredderViewController *shredder = nullptr;
    QStringList alerts;
};

template <class Tool> class CleanListEndTest : public Tool
{
};

using Tools = ::testing::Types<LargeAndOld, SimilarPhotos, Shredder>;

} // namespace

TYPED_TEST_SUITE(CleanListEndTest, Tools);

TYPED_TEST(CleanListEndTest, TheListIsFinishedAndTheWorkEndedWhenTheRemovalReturns)
{
    this->removeUntilTheEngineReturns();
    CleanReportVC *list = this->list();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->finish()) << "the list still steps, at row " << list->index();
    ASSERT_FALSE(list->datas().isEmpty());
    for (int row = 0; row < list->datas().size(); ++row)
        EXPECT_EQ(list->tracker().rowState(row), CleanReportTracker::RowState::Done) << row;
    EXPECT_FALSE(this->doing());
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty()) << UnfinishedWork::tools().join(", ").toStdString();
}

// A log-out right after the removal returned (the process ends, nothing
// runs to its end) leaves the next start nothing to tell.
TYPED_TEST(CleanListEndTest, ALogOutAfterTheRemovalReturnedLeavesNoNoticeAtTheNextStart)
{
    this->removeUntilTheEngineReturns();
    this->startAgain();
    QCoreApplication::processEvents();
    for (const QString &title : this->alertTitles())
        EXPECT_FALSE(title.startsWith("Moravel ended before")) << title.toStdString();
}
