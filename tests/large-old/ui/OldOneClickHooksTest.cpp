#include <QDir>
#include <QLabel>
#include <QTest>

#include "OldScreenFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

constexpr qint64 oldOneClickHooksMb = 1000 * 1000;

bool panelShows(SelectFilleViewController *panel, qint64 size)
{
    const QString wanted = CommonFunction::getSizeString(size);
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(wanted))
            return true;
    }
    return false;
}

} // namespace

class OldOneClickHooksTest : public OldScreenTest
{
protected:
    QString extraFolder()
    {
        const QString folder = home(QStringLiteral("Movies"));
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(OldOneClickHooksTest, HasScanDataFollowsTheStartPageResultAndTheResultsPage)
{
    launch();
    EXPECT_FALSE(screen()->hasScanData()) << "a fresh start page";
    scan();
    EXPECT_TRUE(screen()->hasScanData()) << "the start page shows a result";
    openResults();
    EXPECT_TRUE(screen()->hasScanData()) << "the results page is open";
    click(screen()->backButton());
    click(screen()->restartButton());
    EXPECT_FALSE(screen()->hasScanData()) << "after RESTART";
}

TEST_F(OldOneClickHooksTest, FileManagerFoldersAreTakenOnlyByAnIdleStartPage)
{
    launch();
    const QString movies = extraFolder();
    const QStringList before = screen()->files();

    // Busy: a scan runs.
    click(screen()->scanButton());
    ASSERT_TRUE(screen()->isDoing());
    delegate->AddDirForOld({movies});
    EXPECT_EQ(screen()->files(), before);
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));

    // A result shows on the start page.
    delegate->AddDirForOld({movies});
    EXPECT_EQ(screen()->files(), before);

    // The results page is open.
    openResults();
    delegate->AddDirForOld({movies});
    EXPECT_EQ(screen()->files(), before);

    // Back to an idle folder list: taken, and saved.
    click(screen()->backButton());
    click(screen()->restartButton());
    delegate->AddDirForOld({movies});
    EXPECT_EQ(screen()->files(), before + QStringList{movies});
    EXPECT_TRUE(UserDefaults::standard().value(QStringLiteral("LargeSavePaths")).toStringList().contains(movies));
}

TEST_F(OldOneClickHooksTest, AOneClickScanEndBringsTheScreenBackToItsStartPage)
{
    launch();
    scan();
    openResults();
    ASSERT_EQ(screen()->page(), OldViewController::ResultsFace);
    NotificationCenter::defaultCenter().post(QStringLiteral("One_scan_finish"));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->page(), OldViewController::StartFace);
    EXPECT_EQ(screen()->uiMode(), OldViewController::StartPage);
    EXPECT_TRUE(screen()->selectVC()->hasScan());
    EXPECT_TRUE(panelShows(screen()->selectVC(), 88 * oldOneClickHooksMb));

    // After a removal, too.
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    openResults();
    check(QStringLiteral("c-backup.zip"));
    removeChecked();
    ASSERT_EQ(screen()->page(), OldViewController::DoneFace);
    NotificationCenter::defaultCenter().post(QStringLiteral("One_scan_finish"));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->page(), OldViewController::StartFace);
    EXPECT_EQ(screen()->uiMode(), OldViewController::StartPage);
    EXPECT_TRUE(panelShows(screen()->selectVC(), 80 * oldOneClickHooksMb));
    EXPECT_EQ(cleanFinished.size(), 1) << "the removal was reported once";
    // Its DETAIL opens the shared result.
    openResults();
    EXPECT_EQ(screen()->page(), OldViewController::ResultsFace);
}

TEST_F(OldOneClickHooksTest, ACleanOfTheOneClickPageRefreshesTheResultsAndTheSize)
{
    launch();
    scan();
    openResults();
    // The one-click page removed a file through the shared engine.
    OldFileScan *engine = OldFileScan::shareOldFileScan();
    const OldTypeList ages = engine->data();
    for (int age = 0; age < ages.size(); ++age) {
        for (const OldSizeFileInfoPtr &bucket : ages.at(age)->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                if (file->path().endsWith(QStringLiteral("b-movie.mp4")))
                    engine->ignoreData(file, age);
            }
        }
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("CleanDataFromOneScan"));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen()->page(), OldViewController::ResultsFace);
    screen()->detailVC()->setGrouping(true);
    ASSERT_FALSE(screen()->detailVC()->rows().isEmpty());
    EXPECT_EQ(screen()->detailVC()->rows().first()->fileCount(), 2);
    EXPECT_EQ(engine->allSize(), 28 * oldOneClickHooksMb);
    click(screen()->backButton());
    EXPECT_TRUE(panelShows(screen()->selectVC(), 28 * oldOneClickHooksMb));
}

TEST_F(OldOneClickHooksTest, ThePulseRunsOnlyWhileTheScreenIsCurrent)
{
    launch();
    EXPECT_TRUE(screen()->isPulsing());
    ToolListCell *other = delegate->window()->tableView()->cell(ToolCatalog::Startup);
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() / 2, other->height() - 30));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen()->isPulsing());
    ToolListCell *back = delegate->window()->tableView()->cell(ToolCatalog::LargeAndOld);
    QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, QPoint(back->width() / 2, back->height() - 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen()->isPulsing());
}
