/*
 * Checks the iTunes junk screen from scan to clean as a user sees it, over real files in the
 * fixture home. Tests walk the pages through the fixture's helpers and compare three things: the
 * widgets, the scanner's shared state and what is left on disk. Settings, home contents and the
 * language are set before launch(), while a scripted remover only has to be in place before the
 * clean starts. Sizes are read from the engine before a step that removes or ignores items,
 * because the items cannot be looked up afterwards.
 */
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ItunesTestHome.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/TableRightVC.h"
#include "Itunes/ui/iTunesCleanProgressViewController.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ItunesScreenFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/SelectFilleViewController.h"
#include "public/ui/WaitImageAnimiView.h"
#include "shell/ToolCatalog.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

// Gives the text as the user reads it. A label not set to PlainText is parsed as HTML, which drops
// the tags, and non-breaking spaces become ordinary ones so that plain literals compare equal.
QString plain(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

ItunesScanner &engine()
{
    return *ItunesScanner::shareInstance();
}

// Expected texts use the program's own formatter, so a mismatch points to a wrong number and not
// to a different way of writing it.
QString sizeText(qint64 size)
{
    return CommonFunction::getSizeString(size);
}

} // namespace

// Follows one scan over the full home: the busy state, the delay at the end, the single
// notification, then the summary with its default checks.
TEST_F(ItunesScreenTest, ScanShowsTheSummaryAfterTheBarRunsOutAndNotifies)
{
    PainterWarnings painter;
    launch();
    saveScreenshot("itunes-start-en.png");
    // Pressed directly and not through click(), which would run the event loop before the busy
    // state below is read.
    screen()->scanButton()->click();
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_TRUE(screen()->stopButton()->isVisible());
    EXPECT_FALSE(screen()->scanButton()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));

    // The bar had to run on from where it crept to: 0.3 s plus what was left.
    EXPECT_GE(screen()->lastScanEndDelay(), 300);
    // The part that was left may take up to 1000 ms, so 300 + 1000 is the upper end.
    EXPECT_LE(screen()->lastScanEndDelay(), 1300);
    const qint64 total = engine().size();
    EXPECT_GT(total, 0);
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered[0].second, sizeText(total) + " iTunes junk files can be cleaned");
    EXPECT_TRUE(screen()->selectFileVC()->detailButton()->isVisible());
    // The older backup and the broken one are checked before anyone saw them
    // listed: the summary offers the detail, not REMOVE.
    EXPECT_FALSE(screen()->removeButton()->isVisible());
    // Both backups belong to one device: the newer is kept unchecked, the older is offered for
    // removal.
    EXPECT_FALSE(itemAt(newerBackup())->isCheck());
    EXPECT_TRUE(itemAt(olderBackup())->isCheck());
    saveScreenshot("itunes-summary-en.png");
    TextFit::expectFits(delegate->window(), "iTunes summary, en");
    painter.expectNone("scan and summary");
}

TEST_F(ItunesScreenTest, AScanThatFindsNothingStillNotifiesWithAZeroSize)
{
    // Replaces the full home that SetUp() made, and must come before launch() so that the scan
    // meets empty roots.
    makeHome(true);
    launch();
    scanToSummary();
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered[0].second, "0.0 KB iTunes junk files can be cleaned");
    // With nothing found there is no list to open, so the detail button stays away.
    EXPECT_FALSE(screen()->selectFileVC()->detailButton()->isVisible());
}

// The checkStatus property is 0 for none checked, 1 for some and 2 for all. Starting at 1, three
// clicks on the Backups box give 2, 0, 2, and the engine's items have to follow each time.
TEST_F(ItunesScreenTest, CategoryBoxesCycleAndTheTreeGroupBoxGoesOffWhenPartlyChecked)
{
    launch();
    scanToSummary();
    openDetail();
    iTunesShowVC *show = detail();
    // Backups: the older checked, the newer not, the broken one checked.
    ASSERT_EQ(show->checkBox(ItunesScanner::Backups)->property("checkStatus").toInt(), 1);
    EXPECT_TRUE(show->halfSelectButton()->isVisible());

    // The category box: partly checked goes all on, then all off, then all on.
    click(show->checkBox(ItunesScanner::Backups));
    EXPECT_TRUE(itemAt(newerBackup())->isCheck());
    EXPECT_EQ(show->checkBox(ItunesScanner::Backups)->property("checkStatus").toInt(), 2);
    click(show->checkBox(ItunesScanner::Backups));
    EXPECT_FALSE(itemAt(olderBackup())->isCheck());
    EXPECT_FALSE(itemAt(brokenBackup())->isCheck());
    EXPECT_EQ(show->checkBox(ItunesScanner::Backups)->property("checkStatus").toInt(), 0);
    click(show->checkBox(ItunesScanner::Backups));
    EXPECT_EQ(show->checkBox(ItunesScanner::Backups)->property("checkStatus").toInt(), 2);

    // The tree pane's group box: partly checked goes all off.
    selectCategory(ItunesScanner::Backups);
    OutlineRightVC *tree = pane();
    ASSERT_NE(tree, nullptr);
    const QModelIndex newerRow = tree->rowOf(itemAt(newerBackup()));
    ASSERT_TRUE(newerRow.isValid());
    // All three backups are checked here. Taking out the newer leaves its group with one of two
    // and the category with two of three, so both show a partial state.
    setCheckState(newerRow, Qt::Unchecked);
    EXPECT_FALSE(itemAt(newerBackup())->isCheck());
    const QModelIndex group = newerRow.parent();
    ASSERT_TRUE(group.isValid());
    EXPECT_EQ(checkState(group), Qt::PartiallyChecked);
    EXPECT_EQ(show->checkBox(ItunesScanner::Backups)->property("checkStatus").toInt(), 1);
    // Checked is asked for, yet a partly checked group turns fully off. The category box does the
    // opposite from the same state.
    setCheckState(group, Qt::Checked);
    EXPECT_FALSE(itemAt(olderBackup())->isCheck());
    EXPECT_EQ(checkState(group), Qt::Unchecked);

    // Select-all and the count text follow the engine.
    click(show->allCheckButton()->isVisible() ? show->allCheckButton() : show->halfSelectButton());
    EXPECT_EQ(engine().selectCount(), engine().count());
    EXPECT_TRUE(show->allDecheckButton()->isVisible());
    EXPECT_EQ(plain(show->cleanText()), QString("%1 files").arg(engine().count()));
    click(show->allDecheckButton());
    EXPECT_EQ(engine().selectCount(), 0);
    EXPECT_TRUE(show->allCheckButton()->isVisible());
    // With nothing checked the count text is empty rather than "0 files", and REMOVE is both
    // disabled and drawn at half opacity.
    EXPECT_TRUE(plain(show->cleanText()).isEmpty());
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    EXPECT_EQ(OpacityEffect::opacity(screen()->removeButtonOnDetail()), 0.5);
    // The heading has two forms: the size of everything found while nothing is checked, and the
    // size of the selection once something is, as checked at the end.
    EXPECT_EQ(plain(screen()->detailTopDes()), sizeText(engine().size()) + "   iTunes junk files were found");
    // One checked file.
    selectCategory(ItunesScanner::Downloads);
    tree = pane();
    setCheckState(tree->rowOf(itemAt(download())), Qt::Checked);
    // One file takes the singular, without the "s".
    EXPECT_EQ(plain(show->cleanText()), "1 file");
    EXPECT_TRUE(screen()->removeButtonOnDetail()->isEnabled());
    EXPECT_EQ(OpacityEffect::opacity(screen()->removeButtonOnDetail()), 1.0);
    EXPECT_EQ(plain(screen()->detailTopDes()), sizeText(itemAt(download())->fileSize()) + "   unneeded files can be removed safe");
}

// Ignores two items by different routes and checks the stored list, the notifications, the
// engine's total and the rows. The order of the steps matters, since the first answer suppresses
// the question for the second.
TEST_F(ItunesScreenTest, IgnoringStoresThePathOnceAndEmptiedGroupsGo)
{
    QList<Notification> updates;
    QObject observer;
    // Registered before launch() so that no update is missed. The callback writes to a local list,
    // so it is removed again at the end of the test.
    NotificationCenter::defaultCenter().addObserver(
        &observer, "iTunesIgnoreListUpdate", [&](const Notification &note) { updates.append(note); });
    int asked = 0;
    AlertPanel::setResponder([&](const AlertRequest &request) {
        ++asked;
        EXPECT_EQ(request.messageText, "A project is added to the ignore list");
        return AlertResult{0, true}; // YES, and do not ask again
    });
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    // Taken now, because itemAt() gives null for both items once they are ignored.
    const qint64 before = engine().size();
    const qint64 brokenSize = itemAt(brokenBackup())->fileSize();
    const qint64 downloadSize = itemAt(download())->fileSize();
    // The broken backup is the last member of its group.
    OutlineRightVC *tree = pane();
    const QModelIndex row = tree->rowOf(itemAt(brokenBackup()));
    ASSERT_TRUE(row.isValid());
    // The row shows its buttons only under the pointer, and click() refuses a hidden control.
    hoverRow(tree, row);
    click(tree->ignoreButton(row));
    ASSERT_TRUE(waitFor([] { return !itemAt(brokenBackup()); }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("IgnoreWarningHidden"));
    for (const ScaneOuputObjectPtr &group : engine().dataWithModule(ItunesScanner::Backups))
        EXPECT_NE(group->name(), ItunesScanner::kBrokenBackup);
    // There were two groups, the device's backups and the broken ones. The second lost its only
    // member and went, so one top row is left.
    EXPECT_EQ(tree->outlineView()->model()->rowCount(), 1);
    EXPECT_EQ(engine().size(), before - brokenSize);
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("iTunesIgnoreList"), QStringList{brokenBackup()});

    // Suppressed now: no question. The same path again is stored only once.
    selectCategory(ItunesScanner::Downloads);
    // Fetched again, since another category may be shown by another pane.
    tree = pane();
    // Held here so that the same item can be ignored a second time after the engine has let go of
    // it.
    const ScaneOuputObjectPtr episode = itemAt(download());
    tree->onAddIgnore(episode);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(itemAt(download()));
    EXPECT_TRUE(tree->noItemLabel()->isVisible());
    // Skips the question and goes straight to storing. The path is already in the list, so the
    // list stays at two entries and no third update is sent.
    tree->addIgnore(episode);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("iTunesIgnoreList"), QStringList({brokenBackup(), download()}));
    EXPECT_EQ(updates.size(), 2);
    // The summary follows at once.
    EXPECT_EQ(engine().size(), before - brokenSize - downloadSize);
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

// A true value under the key means hidden. The setting is shared, so closing the description in
// one pane closes it in the others, and opening it in the last pane clears the key again.
TEST_F(ItunesScreenTest, TheTipKeyHidesTheDescriptionInEveryPane)
{
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    EXPECT_TRUE(pane()->descriptionPanel()->isVisible());
    click(pane()->tipButton());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("iTunesTipShow"));
    // The panel slides shut.
    EXPECT_TRUE(pane()->isTipAnimating());
    ASSERT_TRUE(waitFor([this] { return !pane()->descriptionPanel()->isVisible(); }));
    for (int module : {ItunesScanner::Applications, ItunesScanner::Updates, ItunesScanner::ArtworkCache}) {
        selectCategory(module);
        EXPECT_FALSE(pane()->descriptionPanel()->isVisible()) << module;
    }
    click(pane()->tipButton());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("iTunesTipShow"));
    // On opening, the panel is visible from the first frame while its height still grows; the full
    // height is therefore compared only after the animation.
    EXPECT_TRUE(pane()->descriptionPanel()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !pane()->isTipAnimating(); }));
    EXPECT_EQ(pane()->descriptionPanel()->height(), OutlineRightVC::tipHeight);
}

// Icons are read from the archives in the background after the scan, so the row has to be looked
// at once loading has ended and the queued updates have been delivered.
TEST_F(ItunesScreenTest, ArchiveIconsShowOnceTheEngineHasThem)
{
    PainterWarnings painter;
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    saveScreenshot("itunes-detail-tree-en.png");
    selectCategory(ItunesScanner::Applications);
    ASSERT_TRUE(waitFor([] { return !engine().loading(); }));
    QCoreApplication::processEvents();
    const ScaneOuputObjectPtr game = itemAt(iconArchive());
    ASSERT_NE(game, nullptr);
    // The item must carry the icon the engine cached for this archive, not a general one.
    ASSERT_EQ(game->icon(), ItunesTestHome::cachedIcon(iconArchive()));
    // The row was rebuilt on "LoadingImageFinish": it shows the archive's own red icon.
    const QImage shown = pane()->rowOf(game).data(Qt::DecorationRole).value<QIcon>().pixmap(28, 28).toImage();
    ASSERT_FALSE(shown.isNull());
    // Pixel (14, 14) is the middle of the 28 by 28 picture. The archive's icon was filled with
    // (230, 60, 60), so red 230 and green 60 prove that this very icon is drawn.
    EXPECT_EQ(QColor(shown.pixel(14, 14)).red(), 230);
    EXPECT_EQ(QColor(shown.pixel(14, 14)).green(), 60);
    saveScreenshot("itunes-detail-flat-en.png");
    TextFit::expectFits(delegate->window(), "iTunes detail, en");
    EXPECT_FALSE(OpacityEffect::hasNestedEffects(delegate->window()));
    painter.expectNone("detail page");
}

// Runs a whole clean with the default selection and compares the report, the disk, the engine and
// the tool's badge with each other.
TEST_F(ItunesScreenTest, CleanRemovesWhatIsCheckedShowsWhatLeftAndOnlyThenOffersRemoveOnTheSummary)
{
    PainterWarnings painter;
    launch();
    scanToSummary();
    ASSERT_FALSE(screen()->removeButton()->isVisible());
    openDetail();
    // The expected result, read before the clean changes the engine. By default it is the older
    // backup plus the broken one.
    const qint64 selected = engine().selectSize();
    EXPECT_EQ(selected, itemAt(olderBackup())->fileSize() + itemAt(brokenBackup())->fileSize());
    click(screen()->removeButtonOnDetail());
    // Checked right after the click: the mode has changed, the date of the clean is stored and the
    // report and progress panes exist, before the removal is waited for.
    EXPECT_EQ(screen()->uiMode(), iTunesViewController::Cleaning);
    EXPECT_TRUE(UserDefaults::standard().value("oldLastCleanDateKey").isValid());
    ASSERT_NE(screen()->cleanReportVC(), nullptr);
    EXPECT_TRUE(screen()->cleanProgressVC()->isCleaning());
    EXPECT_FALSE(screen()->cleanProgressVC()->datas().isEmpty());
    waitForSlide();
    saveScreenshot("itunes-cleaning-en.png");
    waitForCleanEnd();

    // At scan only the backups are checked, the newest of the device kept.
    EXPECT_TRUE(QFileInfo::exists(newerBackup()));
    for (const QString &gone : {olderBackup(), brokenBackup()})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString &kept : {iconArchive(), plainArchive(), update(), download(), artwork()})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    ASSERT_TRUE(screen()->cleanResult());
    // Nothing was refused, so the size reported equals the whole selection.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), selected);
    iTunesCleanProgressViewController *done = screen()->cleanProgressVC();
    EXPECT_FALSE(done->isCleaning());
    for (WaitImageAnimiView *spinner : done->spinners())
        EXPECT_FALSE(spinner->isAnimating());
    EXPECT_EQ(plain(done->titleText()), "Clean Complete");
    EXPECT_EQ(plain(done->cleanSizeText()), sizeText(selected));
    // What is left for the user is the engine's size after the clean, so removed items must
    // already be out of it.
    EXPECT_EQ(plain(done->manuSIzeText()), "There are " + sizeText(engine().size()) + " itunes junk files needs to deeply clean by manual");
    saveScreenshot("itunes-clean-done-en.png");
    TextFit::expectFits(delegate->window(), "iTunes clean done, en");
    painter.expectNone("clean");
    // What the tool's badge shows is what is left, not what the scan found.
    EXPECT_GT(engine().size(), 0);
    EXPECT_EQ(delegate->fileSize(ToolCatalog::ITunesJunkScreen), engine().size());

    // Leaving the page: a new detail page is made and shown again; the
    // summary offers REMOVE from now on.
    click(screen()->doneButton());
    EXPECT_NE(screen()->detailVC(), nullptr);
    // isHidden() asks about the button's own flag. isVisible() would be false here whatever the
    // flag says, because the summary page holding the button is not in front.
    EXPECT_FALSE(screen()->removeButton()->isHidden());
}

// Two backups are selected and one is refused, so only the broken one's size may be reported. The
// refused one has to stay on disk and in the list.
TEST_F(ItunesScreenTest, ARefusedDeletionCountsOnlyWhatLeftTheDisk)
{
    remover.refused = {olderBackup()};
    FileRemover::setInstance(&remover);
    launch();
    scanToSummary();
    openDetail();
    const qint64 selected = engine().selectSize();
    const qint64 older = itemAt(olderBackup())->fileSize();
    click(screen()->removeButtonOnDetail());
    EXPECT_TRUE(screen()->cleanOnDetail());
    waitForCleanEnd();
    EXPECT_TRUE(QFileInfo::exists(olderBackup()));
    // The selection is older plus broken, so this comes to the broken backup's size alone.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), selected - older);
    EXPECT_EQ(plain(screen()->cleanProgressVC()->cleanSizeText()), sizeText(selected - older));
    // The failed backup is still listed, so it counts as left for the hand.
    EXPECT_GE(engine().size(), older);
    // The clean pane's "Detail" leaves the page as Continue does.
    click(screen()->cleanProgressVC()->detailButton());
    EXPECT_EQ(screen()->currentPage(), screen()->detailParentView());
    // The backup's row says why it stayed.
    selectCategory(ItunesScanner::Backups);
    const QModelIndex row = pane()->rowOf(itemAt(olderBackup()));
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), "it could not be removed");
}

TEST_F(ItunesScreenTest, AStoppedCleanReportsOnlyWhatLeftTheDisk)
{
    // Stop as the first removal begins: that one still goes, nothing after it.
    launch();
    scanToSummary();
    remover.before = [this] {
        remover.before = nullptr;
        // The removal runs on a worker thread, which waits here until the screen's thread has
        // handled the stop. Without the wait the clean could go on to the next item before the
        // stop is known. Such a blocking call would deadlock if both sides were on one thread.
        QMetaObject::invokeMethod(
            screen(), [this] { screen()->onCleanStop(); }, Qt::BlockingQueuedConnection);
    };
    // Installed after the scan and before the click on REMOVE, so the first removal of the clean
    // is the one that triggers the stop.
    FileRemover::setInstance(&remover);
    openDetail();
    const qint64 selected = engine().selectSize();
    click(screen()->removeButtonOnDetail());
    waitForCleanEnd();
    const qint64 cleaned = screen()->cleanResult()->totleSize();
    // Nothing after the removal under way when Stop came; that one may itself
    // stop inside its folder, and then it does not count.
    EXPECT_LE(remover.removed.size(), 1) << remover.removed.join(", ").toStdString();
    // removedBytes was measured on disk by the remover itself, so the report is compared with an
    // independent figure. If nothing left completely, both are 0.
    EXPECT_EQ(cleaned, remover.removedBytes);
    EXPECT_LT(cleaned, selected);
    EXPECT_EQ(plain(screen()->cleanProgressVC()->cleanSizeText()), sizeText(remover.removedBytes));
}

// Goes through the pages in Japanese to see that the texts fit their widgets, and saves a picture
// of each stage. The language is stored before launch(), so that the screen is built with it.
TEST_F(ItunesScreenTest, ThePagesInJapanese)
{
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    launch();
    saveScreenshot("itunes-start-ja.png");
    scanToSummary();
    saveScreenshot("itunes-summary-ja.png");
    TextFit::expectFits(delegate->window(), "iTunes summary, ja");
    openDetail();
    selectCategory(ItunesScanner::Backups);
    saveScreenshot("itunes-detail-tree-ja.png");
    TextFit::expectFits(delegate->window(), "iTunes detail, ja");
    selectCategory(ItunesScanner::Applications);
    // Lets the archive icons arrive and be drawn before the picture is taken.
    waitFor([] { return !engine().loading(); });
    QCoreApplication::processEvents();
    saveScreenshot("itunes-detail-flat-ja.png");
    click(screen()->removeButtonOnDetail());
    // Waits only for the page to come to rest, not for the clean to end, so that the picture shows
    // the cleaning page.
    waitForSlide();
    saveScreenshot("itunes-cleaning-ja.png");
    waitForCleanEnd();
    saveScreenshot("itunes-clean-done-ja.png");
    TextFit::expectFits(delegate->window(), "iTunes clean done, ja");
}

// The same walk for Simplified Chinese, checking the fit of the texts on the summary, detail and
// finished pages without taking pictures.
TEST_F(ItunesScreenTest, ThePagesInSimplifiedChinese)
{
    UserDefaults::standard().setValue("LanguageSetting", "zh-Hans");
    launch();
    scanToSummary();
    TextFit::expectFits(delegate->window(), "iTunes summary, zh-Hans");
    openDetail();
    selectCategory(ItunesScanner::Backups);
    TextFit::expectFits(delegate->window(), "iTunes detail, zh-Hans");
    click(screen()->removeButtonOnDetail());
    waitForCleanEnd();
    TextFit::expectFits(delegate->window(), "iTunes clean done, zh-Hans");
}

namespace {

// The screen fixture with a language code as parameter; the test reads it with GetParam() before
// launching.
class ItunesRestartTest : public ItunesScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// RESTART on the detail page takes the user back to the fresh start page, in
// each language; a click then aimed at the same spot as the detail page's
// REMOVE lands on SCAN and removes nothing.
TEST_P(ItunesRestartTest, RestartOnTheDetailPageLandsOnTheStartPage)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", lang);
    launch();
    scanToSummary();
    openDetail();
    // Something must be checked, or a wrongly placed REMOVE would have nothing to delete and the
    // test would prove nothing.
    ASSERT_GT(engine().selectSize(), 0) << "a backup is checked at the scan";
    MainWindow *window = delegate->window();
    // Kept in window coordinates and taken while the detail page is still shown, so the spot stays
    // usable after its button is gone.
    const QPoint removeAt
        = window->mapFromGlobal(screen()->removeButtonOnDetail()->mapToGlobal(screen()->removeButtonOnDetail()->rect().center()));

    click(screen()->restartButton());
    waitForSlide();
    EXPECT_EQ(screen()->currentPage(), screen()->parentView());
    EXPECT_EQ(screen()->uiMode(), iTunesViewController::StartPage);
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isVisible());
    EXPECT_FALSE(screen()->removeButton()->isVisible());
    EXPECT_FALSE(screen()->newRestartButton()->isVisible());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->hasScanData()) << "the start page still shows the last scan";
    TextFit::expectFits(window, "iTunes start after RESTART, " + lang);
    saveScreenshot("itunes-restart-" + lang + ".png");

    // childAt() gives the deepest visible child at the point, which may be a part inside the SCAN
    // button, so being within the button is accepted too.
    QWidget *under = window->childAt(removeAt);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == screen()->scanButton() || screen()->scanButton()->isAncestorOf(under));
    // The click goes to the widget found at the spot, with the point mapped into that widget's own
    // coordinates. Sending it to scanButton() directly would not show what the user hits.
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, removeAt));
    EXPECT_NE(screen()->uiMode(), iTunesViewController::Cleaning);
    // Waiting for a full scan shows that the click did start one; the backups are looked at only
    // after it has ended.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); })) << "no scan ran";
    for (const QString &kept : {olderBackup(), newerBackup(), brokenBackup()})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

// Each code makes its own run with a fresh fixture, since the length of the texts may shift the
// buttons that the test compares by position.
INSTANTIATE_TEST_SUITE_P(Languages, ItunesRestartTest, ::testing::Values("en", "ja", "zh-Hans"));
