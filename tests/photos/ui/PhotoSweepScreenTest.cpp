/*
 * Drives the similar photos page from the saved folder list through scanning, stopping, browsing,
 * zooming, marking and ignoring. Most tests write the pictures, launch, scan and open the results,
 * then compare what the page shows with the records of the one shared SweepImageScanner. Some
 * change those records or call the page's slots directly, to reach states that a click could not
 * produce or would not get through to. Side effects are read back from the user defaults, the
 * behaviour plist, the recorded notifications and the recorded alerts. Settings a page depends on
 * are stored before that page is built or launched.
 */
#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QTextDocumentFragment>

#include "PhotoSweepScreenFixture.h"
#include "photos/ImageArray.h"
#include "photos/PhotoFixture.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/PhotoSweepVC.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ObjectButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/UserBehavior.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"

namespace {

SweepImageScanner *engine()
{
    return SweepImageScanner::shareInstance();
}

// Reads the plist from disk on each call, so it sees only what has been written out; a missing
// file or key counts as 0.
qint64 counter(const char *key)
{
    return PlistCodec::fromFile(UserBehavior::plistPath()).toMap().value(QString::fromLatin1(key)).toLongLong();
}

// What a label shows, rich or plain.
QString photoSweepScreenShown(const QLabel *label)
{
    QString text = label->textFormat() == Qt::PlainText ? label->text() : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    // Non-breaking spaces become plain ones, so that contains() can look for ordinary phrases.
    return text.replace(QChar(0xa0), QLatin1Char(' '));
}

QStringList groupedNames()
{
    QStringList names;
    for (const ImageArrayPtr &group : engine()->imageArrays()) {
        for (const CustomerImagePtr &photo : group->images())
            names << photo->name();
    }
    // Sorting frees the expected lists from the order of groups and photos. A space sorts before a
    // dot, hence "beach copy 2.jpg", "beach copy.jpg", "beach.jpg".
    names.sort();
    return names;
}

} // namespace

TEST_F(PhotoSweepScreenTest, TheFolderListIsPicturesUnlessAListIsSaved)
{
    const struct
    {
        // An invalid QVariant stands for a key never stored, while an empty QStringList is valid
        // and is stored as an empty list. Both must lead to Pictures.
        QVariant saved;
        QStringList expected;
    } cases[] = {
        {QVariant(), {home("Pictures")}},
        {QStringList(), {home("Pictures")}},
        {QStringList{home("Work"), home("Camera")}, {home("Work"), home("Camera")}},
    };
    for (const auto &c : cases) {
        // Without this the list saved by one case would still be there for the next.
        UserDefaults::standard().clear();
        if (c.saved.isValid())
            UserDefaults::standard().setValue("SweepSavePaths", c.saved);
        PhotoSweepVC page;
        page.view()->resize(900, 600);
        EXPECT_EQ(page.files(), c.expected);
        EXPECT_EQ(page.UIMode(), 0);
        EXPECT_FALSE(page.hasScanData());
        EXPECT_EQ(page.index(), 7);
        // Pictures stands in without being stored.
        if (!c.saved.isValid()) {
            EXPECT_FALSE(UserDefaults::standard().contains("SweepSavePaths"));
        }
    }
}

TEST_F(PhotoSweepScreenTest, BeforeTenEightTheScanIsNotOffered)
{
    UserDefaults::standard().setValue("MoravelSystemVersion", "10.7");
    PhotoSweepVC page;
    page.view()->resize(900, 600);
    // The view is never shown here, so isVisible() would be false whatever the page did.
    // isVisibleTo() tells whether the button itself was hidden.
    EXPECT_FALSE(page.scanButton()->isVisibleTo(page.view()));
    EXPECT_TRUE(page.scanButton()->text().isEmpty());
    const QList<QLabel *> detail = page.selectFileVC()->findChildren<QLabel *>();
    bool said = false;
    for (QLabel *label : detail)
        said = said || label->text().contains("Unsupported") || label->toolTip().contains("Unsupported");
    EXPECT_TRUE(said);
}

TEST_F(PhotoSweepScreenTest, ScanWithAnEmptyListOpensTheChooserAndStaysIdle)
{
    launch();
    // Empties the list that launch() filled with Pictures; the assert below makes sure of it
    // before the scan is asked for.
    screen()->onRemoveFile();
    ASSERT_TRUE(screen()->files().isEmpty());
    screen()->onScan();
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_FALSE(screen()->scanProgressParentView()->isVisible());
    // The press is counted even though no scan began.
    EXPECT_EQ(counter("sweep_scan"), 1);
}

TEST_F(PhotoSweepScreenTest, NestedFoldersAreScannedAsTheOuterOne)
{
    makePictures();
    // Holiday lies inside Pictures, so the outer path covers both and the engine must be left with
    // a single entry.
    UserDefaults::standard().setValue("SweepSavePaths", QStringList{home("Pictures"), home("Pictures/Holiday")});
    launch();
    scan();
    EXPECT_EQ(engine()->scanPaths(), QStringList{home("Pictures")});
}

TEST_F(PhotoSweepScreenTest, AScanCreepsThenEndsWithTheSizeTheNotificationAndDetail)
{
    makePictures();
    UserDefaults::standard().setValue("SWEEP_MODE", 0);
    launch();
    // Set up before the click, so that painting during the whole scan is covered by the check at
    // the end.
    PainterWarnings painter;
    click(screen()->scanButton());
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_TRUE(screen()->scanProgressParentView()->isVisible());
    EXPECT_FALSE(screen()->scanButton()->isVisible());
    // The wait of scan() is written out here because the states between the click and the end have
    // to be checked first.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    // city.jpg is missing because it resembles no other picture and so joins no group.
    EXPECT_EQ(groupedNames(), QStringList({"beach copy 2.jpg", "beach copy.jpg", "beach.jpg", "forest copy.jpg", "forest.jpg"}));
    const qint64 size = engine()->size();
    EXPECT_GT(size, 0);
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_TRUE(notifier.delivered.first().second.contains(CommonFunction::getSizeString(size)));
    EXPECT_TRUE(notifier.delivered.first().second.contains("similar photos can be cleaned"));
    EXPECT_TRUE(screen()->selectFileVC()->hasScan());
    EXPECT_TRUE(screen()->hasScanData());
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>("detailButton");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(screen()->scanProgressParentView()->isVisible());
    // The similar photos take no part in the one-click scan.
    EXPECT_EQ(posted("Scan_finish_forOne"), 0);
    EXPECT_EQ(posted("cleanFinishNotification"), 0);
    painter.expectNone("while scanning");
}

TEST_F(PhotoSweepScreenTest, TheScanEndWaitsByWhatTheBarLacks)
{
    std::shared_ptr<PhotoFixture::FakeQuery> held;
    // Holding the gathering keeps the scan running until stopScan() below, which leaves time to
    // put the bar in a known place.
    PhotoFixture::holdGathering(&held);
    launch();
    click(screen()->scanButton());
    ASSERT_TRUE(screen()->isDoing());
    EXPECT_FLOAT_EQ(screen()->scanProgressView()->speed(), 0.0006f);
    EXPECT_FLOAT_EQ(screen()->scanProgressView()->progress(), 0.98f);
    // The bar has crept to 0.4 when the scan ends.
    ProgereeParentView *bar = screen()->scanProgressView();
    // The speed is the step of one update and the progress is the target. With both at 0.4, a
    // single update(nullptr) lands on exactly 0.4, since the little the bar has already crept
    // cannot carry it past the target.
    bar->setSpeed(0.4f);
    bar->setProgress(0.4f);
    bar->update(nullptr);
    ASSERT_FLOAT_EQ(bar->currentProgress(), 0.4f);
    // Held there: on a busy machine the bar's own timer may tick before the end.
    bar->setSpeed(0.0f);
    // Stopped on the engine and not with the page's button, so the page takes it for a scan that
    // ended by itself and still notifies. The button's path is tested in
    // StopDuringTheScanComesBackToAnIdlePage.
    engine()->stopScan();
    ASSERT_TRUE(waitFor([this] { return screen()->lastScanEndDelay() > 0; }, 5000));
    // The bar lacks 0.6 of its travel. At the new speed of 0.1 that is six updates to reach 1.0,
    // and the page stays busy for this delay so that the bar can get there.
    EXPECT_EQ(screen()->lastScanEndDelay(), 900);
    EXPECT_FLOAT_EQ(bar->speed(), 0.1f);
    EXPECT_FLOAT_EQ(bar->progress(), 1.0f);
    EXPECT_TRUE(screen()->isDoing());
    // Nothing was found: the notification still goes, without Detail.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }, 3000));
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_TRUE(notifier.delivered.first().second.contains(CommonFunction::getSizeString(0)));
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>("detailButton");
    // With nothing found the link may be hidden or never created, and either is accepted.
    EXPECT_TRUE(detail == nullptr || !detail->isVisible());
    MetadataQuery::setFactory(nullptr);
}

TEST_F(PhotoSweepScreenTest, StopDuringTheScanComesBackToAnIdlePage)
{
    std::shared_ptr<PhotoFixture::FakeQuery> held;
    PhotoFixture::holdGathering(&held);
    launch();
    click(screen()->scanButton());
    ASSERT_TRUE(screen()->isDoing());
    saveScreenshot("photos-scan-en.png");
    // Goes through the page's own button, which marks the scan as stopped by the user: the note
    // appears and no notification is sent.
    click(screen()->stopButton());
    EXPECT_EQ(counter("sweep_scan_stop"), 1);
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }, 5000));
    EXPECT_FALSE(screen()->scanProgressParentView()->isVisible());
    EXPECT_TRUE(screen()->newRestartButton()->isVisible());
    // The page says the scan was stopped, and no notice calls it complete.
    auto *note = screen()->selectFileVC()->findChild<QLabel *>(QStringLiteral("detailText"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Scan Stopped"));
    EXPECT_TRUE(notifier.delivered.isEmpty());
    // RESTART offers the scan again, and a scan run whole drops the note.
    click(screen()->newRestartButton());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    // The held query has to go before the next scan, or scan() would wait for a gathering that
    // never finishes.
    MetadataQuery::setFactory(nullptr);
    scan();
    EXPECT_NE(note->text(), QStringLiteral("Scan Stopped"));
}

TEST_F(PhotoSweepScreenTest, TheResultsPageHostsANewBrowserEachTime)
{
    makePictures();
    launch();
    scan();
    openResults();
    EXPECT_EQ(counter("sweep_detail"), 1);
    // A QPointer turns null when its object is destroyed, which lets the test show later that the
    // old browser was deleted and not just replaced.
    QPointer<SweepImageShowVC> first = screen()->detailVC();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(screen()->newRestartButton()->isVisible());
    // Nothing checked yet: the selection line gives the size found and REMOVE waits.
    EXPECT_TRUE(photoSweepScreenShown(screen()->detailTopDes()).contains("similar photos were found"));
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->resultsPage()->isVisible(); }, 3000));
    EXPECT_EQ(screen()->UIMode(), 0);
    EXPECT_TRUE(screen()->newRestartButton()->isVisible());
    openResults();
    // If the first browser is already gone, data() is null and the comparison still holds for a
    // live new one. If it is still alive, its address cannot have been reused.
    EXPECT_NE(screen()->detailVC(), first.data());
    EXPECT_TRUE(waitFor([&first] { return first.isNull(); }, 3000));
    // RESTART on the results page: back to a scan.
    click(screen()->restartButton());
    EXPECT_EQ(screen()->UIMode(), 0);
    EXPECT_TRUE(screen()->scanButton()->isVisible());
}

// The slider and the zoom buttons run over the grid's own range: every step
// of the slider's travel changes the tiles, and the browser's slider agrees.
TEST_F(PhotoSweepScreenTest, TheZoomSliderAndButtonsKeepToTheGridsRange)
{
    makePictures();
    launch();
    scan();
    openResults();
    // The sliders hold thousandths of the zoom, so the range 0.4 to 0.7 reads as 400 to 700 and
    // the page opens at the top of it.
    ImageBrowserView *grid = screen()->detailVC()->grid();
    EXPECT_DOUBLE_EQ(screen()->zoom(), 0.7);
    EXPECT_EQ(screen()->zoomSlider()->minimum(), 400);
    EXPECT_EQ(screen()->zoomSlider()->maximum(), 700);
    EXPECT_DOUBLE_EQ(grid->zoomValue(), 0.7);
    EXPECT_EQ(screen()->detailVC()->zoomSlider()->value(), 700);
    const struct
    {
        double from;
        bool out;
        // One click moves the zoom by 0.02, and the "out" button raises the value: 0.6 becomes
        // 0.62 going out and 0.58 going in. Results are held to the range, so 0.69 out would be
        // 0.71 and stops at 0.7, and 0.41 in would be 0.39 and stops at 0.4.
        double to;
    } cases[] = {{0.7, true, 0.7}, {0.6, true, 0.62}, {0.69, true, 0.7}, {0.41, false, 0.4}, {0.6, false, 0.58}, {0.4, false, 0.4}};
    for (const auto &c : cases) {
        screen()->zoomSlider()->setValue(int(c.from * 1000));
        click(c.out ? static_cast<QWidget *>(screen()->zoomOutButton()) : screen()->zoomInButton());
        EXPECT_NEAR(screen()->zoom(), c.to, 1e-9) << c.from << (c.out ? " out" : " in");
        EXPECT_NEAR(grid->zoomValue(), c.to, 1e-9) << c.from << (c.out ? " out" : " in");
    }
    // The whole travel, a page at a time from the start to the end.
    QSlider *slider = screen()->zoomSlider();
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(slider->value(), 400);
    EXPECT_NEAR(grid->zoomValue(), 0.4, 1e-9);
    int steps = 0;
    while (slider->value() < slider->maximum()) {
        // Taken before each key press so that the cells must grow strictly; a stretch of the
        // slider that changed nothing on the grid would fail here.
        const int before = grid->cellSize();
        QTest::keyClick(slider, Qt::Key_PageUp);
        ++steps;
        EXPECT_NEAR(grid->zoomValue(), slider->value() / 1000.0, 1e-9) << slider->value();
        EXPECT_GT(grid->cellSize(), before) << slider->value();
        EXPECT_EQ(screen()->detailVC()->zoomSlider()->value(), slider->value());
        // Ends the loop if the slider sticks. The travel is 300 units, so this also fails when a
        // page is worth three units or fewer.
        ASSERT_LT(steps, 100);
    }
    EXPECT_NEAR(grid->zoomValue(), 0.7, 1e-9);
}

TEST_F(PhotoSweepScreenTest, AutoMarkChecksWhatTheSmartSelectionSays)
{
    makePictures();
    launch();
    scan();
    openResults();
    // The face pass flagged one beach shot and every forest shot.
    photoNamed("beach copy.jpg")->setSmartSelect(true);
    photoNamed("forest.jpg")->setSmartSelect(true);
    photoNamed("forest copy.jpg")->setSmartSelect(true);
    // Checked without the smart flag, so marking has to replace earlier checks. If it only added
    // to them, this photo would make the total three and not two.
    photoNamed("beach.jpg")->setIsCheck(true);
    click(screen()->autoSelectButton());
    QStringList checked;
    for (const ImageArrayPtr &group : engine()->imageArrays()) {
        for (const CustomerImagePtr &photo : group->images()) {
            if (photo->isCheck())
                checked << photo->name();
        }
        // Every group keeps a photo.
        EXPECT_LT(group->selectCount(), group->count());
    }
    // One beach shot and one forest shot. Both forest shots are flagged, but one must stay
    // unchecked; which of them stays is left open.
    EXPECT_EQ(checked.size(), 2);
    EXPECT_TRUE(checked.contains("beach copy.jpg"));
    EXPECT_EQ(engine()->selectCount(), 2);
    EXPECT_TRUE(screen()->removeButtonOnDetail()->isEnabled());
    EXPECT_TRUE(photoSweepScreenShown(screen()->detailTopDes()).contains("unneeded files can be removed safe"));
}

TEST_F(PhotoSweepScreenTest, WhileTheBrowserCleansNothingDropsOrChangesItsResults)
{
    makePictures();
    launch();
    scan();
    openResults();
    checkCopies();
    SweepImageShowVC *browser = screen()->detailVC();
    ASSERT_NE(browser, nullptr);
    // The browser's clean of many photos begins on its worker.
    ASSERT_TRUE(engine()->beginBrowserClean());
    // The engine's state and the page's signal are set by hand, since no real clean runs in this
    // test. The engine refuses the work, and the signal is what disables the controls.
    emit browser->cleaningChanged(true);
    const QList<QWidget *> controls = {screen()->backButton(), screen()->restartButton(), screen()->ignoreButton(),
        screen()->autoSelectButton(), screen()->removeButtonOnDetail()};
    for (QWidget *control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Whatever still reaches the page is refused.
    const qint64 checked = engine()->selectCount();
    // The slots are called directly because a click on a disabled button would never reach them.
    // The browser, the mode, the checks, the alerts and the file on disk must all be as before.
    screen()->onAutoSelect();
    screen()->onCleanOnDetail();
    screen()->onBack();
    screen()->onRestart();
    EXPECT_EQ(screen()->detailVC(), browser);
    EXPECT_EQ(screen()->UIMode(), 1);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(engine()->selectCount(), checked);
    EXPECT_TRUE(QFileInfo::exists(photoNamed("beach copy.jpg")->path()));

    // Both halves are ended again, the engine's and the page's, and the controls must come back.
    engine()->endBrowserClean({});
    emit browser->cleaningChanged(false);
    for (QWidget *control : controls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(PhotoSweepScreenTest, ThePhotoUnderThePointerNamesItselfWithTheIgnoreButtonAfterIt)
{
    makePictures();
    launch();
    scan();
    openResults();
    const CustomerImagePtr photo = photoNamed("beach copy.jpg");
    // Called directly in place of moving the pointer over a tile.
    screen()->setSelectString(photo->path(), photo);
    QLabel *des = screen()->detailTopDes();
    ObjectButton *ignore = screen()->ignoreButton();
    EXPECT_TRUE(ignore->isVisible());
    EXPECT_EQ(ignore->obj().value<CustomerImagePtr>(), photo);
    // The button follows the text, not the label's edge: a text 200 wide in a label 500 wide puts
    // it at the label's x plus 210. A text wider than the label counts only as the label's width.
    const int textWidth = qMin(des->fontMetrics().horizontalAdvance(des->text()), des->width());
    EXPECT_NEAR(ignore->x(), des->x() + textWidth + 10, 3);
    // A long path is cut at its head and kept whole in the tool tip.
    const QString longText = QString("/very/long").repeated(40) + "/beach copy.jpg";
    // The text is 415 characters long, 40 times ten plus the file name with its slash, so it has
    // to be cut. The button must then still end before RESTART.
    screen()->setSelectString(longText, photo);
    EXPECT_TRUE(des->text().endsWith("beach copy.jpg"));
    EXPECT_TRUE(des->text().startsWith(QChar(0x2026)));
    EXPECT_EQ(des->toolTip(), longText);
    EXPECT_LE(ignore->geometry().right(), screen()->restartButton()->x());
    saveScreenshot("photos-results-en.png");
    // An empty text with a null photo stands for the pointer leaving the tiles. The button must
    // also let go of its photo, so that no later click can ignore a stale one.
    screen()->setSelectString(QString(), nullptr);
    EXPECT_FALSE(ignore->isVisible());
    EXPECT_FALSE(ignore->obj().isValid());
    EXPECT_TRUE(photoSweepScreenShown(des).contains("similar photos were found"));
}

TEST_F(PhotoSweepScreenTest, IgnoringAddsThePathOnceAndAlwaysDropsThePhoto)
{
    makePictures();
    launch();
    scan();
    openResults();
    const qint64 before = engine()->size();

    // A new path: the sheet, then the list grows and its page hears of it.
    CustomerImagePtr photo = photoNamed("beach copy 2.jpg");
    // Kept for the comparison with the stored list, as the photo leaves the groups on the click.
    const QString path = photo->path();
    screen()->setSelectString(path, photo);
    click(screen()->ignoreButton());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().first(), "A project is added to the ignore list");
    EXPECT_TRUE(alerts.first().at(1).startsWith("The results of scan will not show this project."));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("SweeperIgnoreList"), QStringList{path});
    EXPECT_EQ(posted("SweeperIgnoreListUpdate"), 1);
    EXPECT_EQ(photoNamed("beach copy 2.jpg"), nullptr);
    EXPECT_LT(engine()->size(), before);
    EXPECT_FALSE(screen()->ignoreButton()->isVisible());

    // "NO" with the box ticked: nothing is ignored, the sheet is gone for good.
    photo = photoNamed("forest copy.jpg");
    // These answers stay set for the rest of the test, but the last click raises no sheet that
    // could use them.
    alertButton = 1;
    alertSuppress = true;
    screen()->setSelectString(photo->path(), photo);
    click(screen()->ignoreButton());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("IgnoreWarningHidden"));
    EXPECT_NE(photoNamed("forest copy.jpg"), nullptr);

    // A path the list already holds: no sheet, no update, still dropped.
    QStringList listed = UserDefaults::standard().stringArrayForKey("SweeperIgnoreList");
    // Written straight to the defaults, so the page's own add is not involved and the update count
    // must stay at one.
    listed << photo->path();
    UserDefaults::standard().setValue("SweeperIgnoreList", listed);
    screen()->setSelectString(photo->path(), photo);
    click(screen()->ignoreButton());
    // The two alerts are the first ignore and the "NO"; the last click added none.
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(posted("SweeperIgnoreListUpdate"), 1);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("SweeperIgnoreList"), listed);
    EXPECT_EQ(photoNamed("forest copy.jpg"), nullptr);
    // forest.jpg is still listed although it is now alone: dropping a photo does not dissolve a
    // group that is left with one.
    EXPECT_EQ(groupedNames(), QStringList({"beach copy.jpg", "beach.jpg", "forest.jpg"}));
}
