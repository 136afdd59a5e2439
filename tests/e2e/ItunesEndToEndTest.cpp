#include <QFileInfo>
#include <QModelIndex>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/ItunesScreenFixture.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "Itunes/ui/iTunesViewController.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"

// The real screens through the application delegate: Tools > iTunes Junk,
// scan, check three more categories, ignore the broken download, uncheck one
// archive, remove from the detail page. What is left on the disk is the proof.
class ItunesEndToEnd : public ItunesScreenTest
{
};

TEST_F(ItunesEndToEnd, ScanIgnoreUncheckAndClean)
{
    launch();
    scanToSummary();
    openDetail();
    for (int module : {ItunesScanner::Applications, ItunesScanner::Updates, ItunesScanner::Downloads, ItunesScanner::ArtworkCache})
        click(detail()->checkBox(module));

    selectCategory(ItunesScanner::Downloads);
    const QModelIndex episode = pane()->rowOf(itemAt(download()));
    ASSERT_TRUE(episode.isValid());
    hoverRow(pane(), episode);
    click(pane()->ignoreButton(episode));
    ASSERT_EQ(itemAt(download()), nullptr);

    selectCategory(ItunesScanner::Applications);
    const QModelIndex notes = pane()->rowOf(itemAt(plainArchive()));
    ASSERT_TRUE(notes.isValid());
    ASSERT_EQ(checkState(notes), Qt::Checked);
    setCheckState(notes, Qt::Unchecked);
    ASSERT_FALSE(itemAt(plainArchive())->isCheck());

    click(screen()->removeButtonOnDetail());
    waitForCleanEnd();

    for (const QString &kept : {newerBackup(), download(), plainArchive()})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    for (const QString &gone : {olderBackup(), brokenBackup(), iconArchive(), update(), artwork()})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("iTunesIgnoreList"), QStringList{download()});
    EXPECT_GT(screen()->cleanResult()->totleSize(), 0);
    EXPECT_TRUE(screen()->cleanResult()->cannotRemovePaths().isEmpty());

    // Back to the detail page, which lists what is left.
    click(screen()->doneButton());
    EXPECT_EQ(screen()->currentPage(), screen()->detailParentView());
    EXPECT_TRUE(itemAt(newerBackup()));
    EXPECT_TRUE(itemAt(plainArchive()));
    EXPECT_FALSE(itemAt(olderBackup()));
}
