#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ItunesTestHome.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/TableRightVC.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ItunesScreenFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/PathControl.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "toolscreen/FileInfoWindow.h"
#include "vc/AppDelegate.h"

// The result panes' own controls: sort drop-down, hover path bar and row
// buttons, context menu, description panel; and the tool screen's stop,
// slides and pulse.
class ItunesPaneTest : public ItunesScreenTest
{
protected:
    void SetUp() override
    {
        ItunesScreenTest::SetUp();
        Workspace::setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        AlertPanel::setResponder([this](const AlertRequest &) {
            ++asked;
            return AlertResult{0, false};
        });
    }
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<FileInfoWindow *>(window))
                window->close();
        }
        ItunesScreenTest::TearDown();
    }

    static ItunesScanner &engine() { return *ItunesScanner::shareInstance(); }

    static QStringList shownNames(OutlineRightVC *pane)
    {
        QStringList names;
        for (const ScaneOuputObjectPtr &item : pane->shownItems())
            names.append(item->name());
        return names;
    }

    static FileInfoWindow *infoWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *info = qobject_cast<FileInfoWindow *>(window); info && info->isVisible())
                return info;
        }
        return nullptr;
    }

    QList<QUrl> opened;
    int asked = 0;
};

TEST_F(ItunesPaneTest, TheSortDropDownOrdersByNameSizeAndSelection)
{
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Applications);
    OutlineRightVC *apps = pane();
    ASSERT_TRUE(apps->dropList()->isVisible());
    const ScaneOuputObjectPtr game = itemAt(iconArchive());
    const ScaneOuputObjectPtr notes = itemAt(plainArchive());
    ASSERT_TRUE(game && notes);
    ASSERT_NE(game->fileSize(), notes->fileSize());
    const QString larger = game->fileSize() > notes->fileSize() ? game->name() : notes->name();
    const QString smaller = larger == game->name() ? notes->name() : game->name();

    // A fresh pane: size, larger first.
    EXPECT_EQ(apps->ascData()->type(), DataSource::Size);
    EXPECT_EQ(shownNames(apps), QStringList({larger, smaller}));
    DropListViewController *sort = apps->dropList();
    sort->selectionChanged(DropListViewController::AscTable, 1);
    EXPECT_EQ(shownNames(apps), QStringList({smaller, larger}));

    // Name, A to Z, then Z to A.
    sort->selectionChanged(DropListViewController::TypeTable, 1);
    sort->selectionChanged(DropListViewController::AscTable, 0);
    EXPECT_EQ(shownNames(apps), QStringList({game->name(), notes->name()}));
    EXPECT_EQ(sort->typeName(), "Name");
    sort->selectionChanged(DropListViewController::AscTable, 1);
    EXPECT_EQ(shownNames(apps), QStringList({notes->name(), game->name()}));

    // Selection: the checked archive first, whichever its name.
    game->setIsCheck(false);
    notes->setIsCheck(false);
    setCheckState(apps->rowOf(game), Qt::Checked);
    ASSERT_TRUE(game->isCheck());
    sort->selectionChanged(DropListViewController::TypeTable, 2);
    sort->selectionChanged(DropListViewController::AscTable, 0);
    EXPECT_EQ(shownNames(apps).first(), game->name());
    sort->selectionChanged(DropListViewController::AscTable, 1);
    EXPECT_EQ(shownNames(apps).first(), notes->name());
    // Each pane keeps its own choice: another pane still sorts by size.
    selectCategory(ItunesScanner::Backups);
    EXPECT_EQ(pane()->ascData()->type(), DataSource::Size);
}

TEST_F(ItunesPaneTest, AGroupShowsAndSortsByTheMembersItStillHas)
{
    UserDefaults::standard().setBool("IgnoreWarningHidden", true);
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    OutlineRightVC *tree = pane();
    // Ann's phone (older and newer) before the broken backups.
    ASSERT_EQ(shownNames(tree).size(), 2);
    EXPECT_EQ(shownNames(tree).last(), ItunesScanner::kBrokenBackup);
    const qint64 older = itemAt(olderBackup())->fileSize();
    tree->addIgnore(itemAt(newerBackup()));
    // The device's row counts only the backup left in it.
    const QModelIndex device = tree->rowOf(itemAt(olderBackup())).parent();
    ASSERT_TRUE(device.isValid());
    EXPECT_EQ(tree->sizeText(device), CommonFunction::getSizeString(older));
    // Smaller first now: the broken backups lead.
    tree->dropList()->selectionChanged(DropListViewController::AscTable, 1);
    EXPECT_EQ(shownNames(tree).first(), ItunesScanner::kBrokenBackup);
}

TEST_F(ItunesPaneTest, AHoveredRowShowsItsPathAndButtons)
{
    PainterWarnings painter;
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    OutlineRightVC *tree = pane();
    const QModelIndex older = tree->rowOf(itemAt(olderBackup()));
    const QModelIndex newer = tree->rowOf(itemAt(newerBackup()));
    ASSERT_TRUE(older.isValid() && newer.isValid());
    EXPECT_EQ(tree->finderButton(older), nullptr);
    EXPECT_TRUE(tree->sizeShown(older));

    hoverRow(tree, older);
    ASSERT_NE(tree->pathBar(), nullptr);
    EXPECT_TRUE(tree->pathBar()->isVisible());
    EXPECT_TRUE(tree->finderButton(older)->isVisible());
    EXPECT_FALSE(tree->sizeShown(older));
    EXPECT_EQ(tree->finderButton(older)->toolTip(), "Show in Finder");
    EXPECT_EQ(tree->viewerButton(older)->toolTip(), "Viewer");
    EXPECT_EQ(tree->ignoreButton(older)->toolTip(), "Ignore this item");
    saveScreenshot("itunes-detail-hover-en.png");

    // Only one row shows it.
    hoverRow(tree, newer);
    EXPECT_EQ(tree->finderButton(older), nullptr);
    EXPECT_TRUE(tree->sizeShown(older));
    EXPECT_TRUE(tree->finderButton(newer)->isVisible());
    // A group row has no hover.
    tree->enterCell(newer.parent());
    EXPECT_EQ(tree->currentRow(), newer);

    // Show in Finder opens the folder holding the backup and ends the hover.
    click(tree->finderButton(newer));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), QFileInfo(newerBackup()).absolutePath());
    EXPECT_FALSE(tree->currentRow().isValid());
    EXPECT_EQ(tree->finderButton(newer), nullptr);

    // The info window shows the hovered item.
    hoverRow(tree, older);
    click(tree->viewerButton(older));
    ASSERT_NE(infoWindow(), nullptr);
    EXPECT_EQ(infoWindow()->path(), olderBackup());
    EXPECT_FALSE(tree->currentRow().isValid());

    // Scrolling ends the hover as well.
    hoverRow(tree, older);
    tree->tableClipBoundsChanged();
    EXPECT_FALSE(tree->currentRow().isValid());
    EXPECT_EQ(tree->pathBar(), nullptr);
    painter.expectNone("hover");
}

TEST_F(ItunesPaneTest, TheContextMenuRevealsShowsInfoAndIgnores)
{
    QList<Notification> updates;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, "iTunesIgnoreListUpdate", [&](const Notification &note) { updates.append(note); });
    launch();
    scanToSummary();
    openDetail();

    // Tree pane: a group offers only Ignore; a member all three.
    selectCategory(ItunesScanner::Backups);
    OutlineRightVC *tree = pane();
    const QModelIndex older = tree->rowOf(itemAt(olderBackup()));
    QMenu *menu = tree->menuFor(older.parent());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    EXPECT_TRUE(menu->actions()[2]->isEnabled());
    // Ignore on a device group (which has no path) does nothing.
    menu->actions()[2]->trigger();
    EXPECT_TRUE(itemAt(olderBackup()));
    EXPECT_TRUE(updates.isEmpty());

    menu = tree->menuFor(older);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), QFileInfo(olderBackup()).absolutePath());
    tree->menuFor(older)->actions()[1]->trigger();
    ASSERT_NE(infoWindow(), nullptr);
    EXPECT_EQ(infoWindow()->path(), olderBackup());
    // The tree's menu ignores without asking.
    tree->menuFor(older)->actions()[2]->trigger();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(itemAt(olderBackup()));
    EXPECT_EQ(updates.size(), 1);

    // An updates folder: its path is stored, the group stays until the next scan.
    selectCategory(ItunesScanner::Updates);
    tree = pane();
    const QModelIndex folder = tree->outlineView()->model()->index(0, 0);
    ASSERT_TRUE(folder.isValid());
    const QString folderPath = tree->itemOf(folder)->path();
    tree->menuFor(folder)->actions()[2]->trigger();
    EXPECT_TRUE(UserDefaults::standard().stringArrayForKey("iTunesIgnoreList").contains(folderPath));
    EXPECT_EQ(tree->outlineView()->model()->rowCount(), 1);

    // The flat pane asks first.
    selectCategory(ItunesScanner::Downloads);
    OutlineRightVC *flat = pane();
    const QModelIndex episode = flat->rowOf(itemAt(download()));
    menu = flat->menuFor(episode);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    menu->actions()[2]->trigger();
    ASSERT_TRUE(waitFor([] { return !itemAt(download()); }));
    EXPECT_EQ(asked, 1);
    // The last item gone: the empty view, no select-all control.
    EXPECT_TRUE(flat->noItemLabel()->isVisible());
    EXPECT_FALSE(flat->checkAllButton()->isVisible());
    EXPECT_FALSE(flat->allDecheckButton()->isVisible());
    EXPECT_FALSE(flat->halfSelectButton()->isVisible());
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(ItunesPaneTest, TheContextMenuActsOnItsItemAfterTheRowsAreRebuilt)
{
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Applications);
    ASSERT_TRUE(waitFor([] { return !engine().loading(); }));
    QCoreApplication::processEvents();
    OutlineRightVC *apps = pane();
    for (int round = 0; round < 4; ++round) {
        for (const QString &archive : {iconArchive(), plainArchive()}) {
            QMenu *menu = apps->menuFor(apps->rowOf(itemAt(archive)));
            // Archive icons arriving while the menu is open rebuild every row.
            NotificationCenter::defaultCenter().post(QStringLiteral("LoadingImageFinish"));
            QCoreApplication::processEvents();
            menu->actions()[1]->trigger();
            ASSERT_NE(infoWindow(), nullptr) << round;
            EXPECT_EQ(infoWindow()->path(), archive) << round;
            infoWindow()->close();
        }
    }
}

TEST_F(ItunesPaneTest, TwentyThousandRowsArePaintedWithOneLiveRowAtMost)
{
    // The fixture's episode and as many more broken downloads again.
    constexpr int rows = 20000;
    const QString downloads = ItunesTestHome::home(ItunesTestHome::kDownloads);
    for (int i = 1; i < rows; ++i) {
        QFile partial(downloads + QStringLiteral("/Part %1.download").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    }
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Downloads);
    OutlineRightVC *flat = pane();
    QTreeView *list = flat->outlineView();
    ASSERT_EQ(list->model()->rowCount(), rows);
    EXPECT_TRUE(list->uniformRowHeights());
    QCoreApplication::processEvents();
    // The list's own parts (scroll bars, header), whatever the number of rows.
    const int resting = int(list->findChildren<QWidget *>().size());
    EXPECT_LT(resting, 30);

    // The largest first: the episode, its name and size painted in its row.
    const QModelIndex top = list->model()->index(0, 0);
    EXPECT_EQ(top.data().toString(), "Episode 12.download");
    EXPECT_EQ(flat->sizeText(top), CommonFunction::getSizeString(itemAt(download())->fileSize()));

    // Hovering rows one after another keeps one live row, never more.
    hoverRow(flat, list->model()->index(3, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int hovering = int(list->findChildren<QWidget *>().size());
    EXPECT_GT(hovering, resting);
    for (int row : {rows - 1, rows / 2, 1, 0}) {
        hoverRow(flat, list->model()->index(row, 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(list->findChildren<QWidget *>().size(), hovering) << row;
    }
    EXPECT_TRUE(flat->finderButton(top)->isVisible());
    EXPECT_EQ(flat->pathBar()->parentWidget()->parentWidget(), list->indexWidget(top.siblingAtColumn(1)));
    flat->tableClipBoundsChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list->findChildren<QWidget *>().size(), resting);

    // A click on a painted row's box ticks its item, and the header's control follows.
    const ScaneOuputObjectPtr episode = flat->itemOf(top);
    ASSERT_TRUE(episode);
    const bool before = episode->isCheck();
    list->scrollToTop();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, flat->checkRect(top).center());
    EXPECT_NE(episode->isCheck(), before);
    EXPECT_EQ(checkState(top), before ? Qt::Unchecked : Qt::Checked);
    EXPECT_TRUE(flat->halfSelectButton()->isVisible());
}

TEST_F(ItunesPaneTest, TheDescriptionPanelSlidesAndShowsItsWarningWhereItShould)
{
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    OutlineRightVC *tree = pane();
    EXPECT_EQ(tree->descriptionPanel()->height(), OutlineRightVC::tipHeight);
    const int listHeight = tree->outlineView()->height();
    EXPECT_FALSE(tree->warningIcon()->pixmap().isNull());

    click(tree->tipButton());
    EXPECT_TRUE(tree->isTipAnimating());
    // A second request while it slides is dropped.
    tree->showTip(true, true);
    ASSERT_TRUE(waitFor([tree] { return !tree->isTipAnimating(); }));
    EXPECT_FALSE(tree->descriptionPanel()->isVisible());
    QCoreApplication::processEvents();
    // The list takes the panel's room.
    EXPECT_EQ(tree->outlineView()->height(), listHeight + OutlineRightVC::tipHeight);

    click(tree->tipButton());
    ASSERT_TRUE(waitFor([tree] { return !tree->isTipAnimating(); }));
    EXPECT_TRUE(tree->descriptionPanel()->isVisible());

    // The artwork cache's panel has no warning icon; the archives' has.
    selectCategory(ItunesScanner::ArtworkCache);
    EXPECT_TRUE(pane()->warningIcon()->pixmap().isNull());
    selectCategory(ItunesScanner::Applications);
    EXPECT_FALSE(pane()->warningIcon()->pixmap().isNull());
}

TEST_F(ItunesPaneTest, StopDuringTheScanShowsWhatWasFoundSoFar)
{
    // Enough firmware parts in the updates folder, scanned first, for the
    // stop to land while it is still being measured.
    const QString parts = ItunesTestHome::home(ItunesTestHome::kUpdates + "/iPhone Software Updates/firmware parts");
    ASSERT_TRUE(QDir().mkpath(parts));
    for (int i = 0; i < 30000; ++i) {
        QFile part(parts + QStringLiteral("/%1.part").arg(i));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    }
    launch();
    QObject observer;
    bool stopped = false;
    NotificationCenter::defaultCenter().addObserver(&observer, "itunePathScanModuleFinsh", [&](const Notification &) {
        if (!stopped && screen()->stopButton()->isVisible()) {
            stopped = true;
            screen()->stopButton()->click();
        }
    });
    scanToSummary();
    NotificationCenter::defaultCenter().removeObserver(&observer);
    ASSERT_TRUE(stopped);

    // The roots listed after the updates were never looked at.
    for (int module : {ItunesScanner::Downloads, ItunesScanner::Backups, ItunesScanner::Applications})
        EXPECT_TRUE(engine().dataWithModule(module).isEmpty()) << module;
    // The summary tells what was found; the notice, titled "Scan Completed", is not sent.
    EXPECT_TRUE(notifier.delivered.isEmpty());
    EXPECT_TRUE(screen()->scanButton()->isHidden());
    EXPECT_TRUE(screen()->newRestartButton()->isVisible());
    EXPECT_FALSE(screen()->isDoing());
}

TEST_F(ItunesPaneTest, PagesSlideInAndTheMainButtonsPulse)
{
    launch();
    screen()->start();
    EXPECT_TRUE(screen()->scanImageView()->isVisible());
    EXPECT_DOUBLE_EQ(OpacityEffect::opacity(screen()->scanImageView()), qBound(0.0, qreal(delegate->animiAlpha()), 1.0));
    scanToSummary();

    click(screen()->selectFileVC()->detailButton());
    QWidget *detailPage = screen()->detailParentView();
    ASSERT_EQ(screen()->currentPage(), detailPage);
    // Sliding in, in place after 0.4 s.
    EXPECT_TRUE(screen()->isSliding());
    ASSERT_TRUE(waitFor([this] { return !screen()->isSliding(); }, 2000));
    EXPECT_EQ(detailPage->x(), 0);
    // The detail page opens with no category chosen and no pane.
    EXPECT_EQ(detail()->currentIndex(), -1);
    EXPECT_EQ(detail()->currentPane(), nullptr);
    EXPECT_EQ(detail()->cleanButtonImage(), "rename-normal");
    click(detail()->allDecheckButton()->isVisible() ? detail()->allDecheckButton() : detail()->halfSelectButton());
    if (detail()->allCheckButton()->isHidden())
        click(detail()->allDecheckButton());
    EXPECT_EQ(detail()->cleanButtonImage(), "clean-disable");
    // Nothing to remove: the remove button's pulse is hidden.
    EXPECT_TRUE(waitFor([this] { return !screen()->secondCleanImage()->isVisible(); }));

    // Back: the start page comes in from the left.
    click(screen()->backButton());
    EXPECT_TRUE(screen()->isSliding());
    ASSERT_TRUE(waitFor([this] { return !screen()->isSliding(); }, 2000));
    EXPECT_EQ(screen()->parentView()->x(), 0);
}
