/*
 * Drives the similar photos page in English, Japanese and Simplified Chinese, checking that its
 * texts fit and that painting raises no warnings. Each language test hands a code to one of three
 * fixture routines: one goes from the start page to the log, one ends at the report of a failed
 * photo, one holds the scan. The language is stored before the window is launched. The replaced
 * remover and the query factory are global and are set back to null after use. The last test
 * drives a cleaning panel of its own on photos ticked in the shared engine.
 */
#include <QLabel>
#include <QLineF>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "PhotoSweepScreenFixture.h"
#include "photos/PhotoFixture.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepCleanProgressViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "support/PainterWarnings.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/CleanSpinnerList.h"
#include "vc/window/MainWindow.h"

namespace {

// Removes slowly, so the cleaning view stays long enough to be looked at.
class SlowRemover : public FileRemover
{
public:
    // Slows the way to the Trash alone; removeItem keeps its normal speed, so the look at the
    // cleaning view depends on the page being in trash mode.
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        // The wait comes before the move, so the file is still in place for the first 250 ms. With
        // three ticked copies the clean lasts at least 750 ms.
        QThread::msleep(250);
        return FileRemover::moveToTrash(path, trashed);
    }
};

// Walks the page in one language at the window's smallest size: start,
// scanned, results with the selection line, cleaning, summary and log. Every
// text fits, nothing paints with warnings, and each state leaves a screenshot.
class PhotoSweepLanguage : public PhotoSweepScreenTest
{
protected:
    // The pictures, the language and the window at its smallest size.
    void launchSmallIn(const QString &code)
    {
        // Stored before launch(), so the window is built with its texts in this language.
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Hides the confirmation sheet, so a click on Remove leads straight to the cleaning view
        // with no answer needed.
        UserDefaults::standard().setBool("SweepWarningHidden", true);
        makePictures();
        launch();
        // The smallest size leaves the texts the least room, so a translation that is too long
        // shows here first.
        delegate->window()->resize(delegate->window()->minimumSize());
    }

    // Goes through the states in the one order the page allows: each step needs what the step
    // before left, such as scanned groups for the results and ticked copies for the clean.
    void walk(const QString &code)
    {
        // Made before the launch, so warnings from the very first paint are caught as well; the
        // check comes at the end of the walk.
        PainterWarnings painter;
        launchSmallIn(code);
        TextFit::expectFitsWhenSettled(delegate->window(), "photos start, " + code);
        saveScreenshot("photos-start-" + code + ".png");

        scan();
        TextFit::expectFits(delegate->window(), "photos scanned, " + code);
        saveScreenshot("photos-scanned-" + code + ".png");

        openResults();
        checkCopies();
        const CustomerImagePtr photo = photoNamed("beach copy.jpg");
        ASSERT_TRUE(photo);
        // The line is measured with the path of one photo and then, with an empty path and no
        // photo, in its other form.
        screen()->setSelectString(photo->path(), photo);
        TextFit::expectFitsWhenSettled(delegate->window(), "photos results, " + code);
        saveScreenshot("photos-results-" + code + ".png");
        screen()->setSelectString(QString(), nullptr);
        TextFit::expectFits(delegate->window(), "photos results selection, " + code);
        // Has to come before the clean: it leaves the page in trash mode, the mode in which
        // SlowRemover is slow.
        expectRemoveModeReadable(code);

        SlowRemover remover;
        FileRemover::setInstance(&remover);
        click(screen()->removeButtonOnDetail());
        // The click only begins the slide to the cleaning view. The worker starts after it, so
        // waiting for the count to reach 1 keeps the check off a half-moved view.
        ASSERT_TRUE(waitFor([this] { return screen()->cleanWorkersStarted() == 1; }, 3000));
        TextFit::expectFitsWhenSettled(delegate->window(), "photos cleaning, " + code);
        // The spinner turns in the current row's status column, right of its
        // path and size, not over them.
        CleanReportVC *cleaning = screen()->cleanReportVC();
        ASSERT_NE(cleaning, nullptr);
        // The expected place is asked of the list for the row being cleaned now, so the check
        // holds whichever photo the worker has reached.
        const QRect status = cleaning->listView()->statusRect(cleaning->index());
        EXPECT_TRUE(cleaning->animiView()->isVisible()) << code.toStdString();
        EXPECT_EQ(cleaning->animiView()->geometry(), status) << code.toStdString();
        saveScreenshot("photos-cleaning-" + code + ".png");
        ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); }));
        // The remover is a local of this function, so the global pointer to it is cleared once the
        // summary shows and the clean is over.
        FileRemover::setInstance(nullptr);
        TextFit::expectFits(delegate->window(), "photos summary, " + code);
        saveScreenshot("photos-summary-" + code + ".png");

        click(screen()->showLogButton());
        ASSERT_TRUE(waitFor([this] { return screen()->hideLogButton()->isVisible(); }, 3000));
        TextFit::expectFits(delegate->window(), "photos log, " + code);
        saveScreenshot("photos-log-" + code + ".png");
        painter.expectNone("similar photos page");
    }

    // The remove-mode pill in both modes: drawn over its whole button, its
    // icon inside the round end, its text readable on it.
    void expectRemoveModeReadable(const QString &code)
    {
        TextContrast::LightDesktop desktop;
        ImageButton *pill = screen()->removeSettingButton();
        const auto *icon = pill->findChild<QWidget *>(QStringLiteral("trashButtonImage"));
        ASSERT_NE(icon, nullptr);
        // Trash comes last on purpose: the loop's final call decides the mode that the rest of the
        // walk cleans in.
        for (const bool immediately : {true, false}) {
            immediately ? screen()->onRemoveImmeddiate() : screen()->onRemoveTrash();
            const QString where = QStringLiteral("photos remove mode, %1, %2").arg(immediately ? "removing at once" : "to the trash", code);
            SCOPED_TRACE(where.toStdString());
            // The size is taken in device independent pixels, so the comparison with the widget's
            // width also holds on a screen with a scale factor.
            EXPECT_EQ(qRound(pill->image().deviceIndependentSize().width()), pill->width());
            const qreal r = pill->height() / 2.0;
            // As a QRectF the rectangle has its true right and bottom edges; QRect's own right()
            // and bottom() lie one pixel short of them.
            const QRectF drawn(icon->geometry());
            for (const QPointF corner : {drawn.topLeft(), drawn.bottomLeft(), drawn.topRight(), drawn.bottomRight()}) {
                // Finds the nearest point on the pill's middle line; a corner within r of it is
                // inside the pill. For a pill 100 by 20, r is 10: a corner at (6,4) is measured
                // from (10,10), about 7.2 away, and passes, while (2,2) is about 11.3 away and
                // fails. Between the round ends x stays as it is and only the height counts.
                const qreal x = qBound(r, corner.x(), pill->width() - r);
                EXPECT_LE(QLineF(corner, QPointF(x, r)).length(), r)
                    << "the icon crosses the pill's edge at " << corner.x() << "," << corner.y();
            }
            TextContrast::expectReadableOnButton(delegate->window(), pill, where);
            saveScreenshot(QStringLiteral("photos-remove-mode-%1-%2.png").arg(immediately ? "immediately" : "trash", code));
        }
    }

    // The report after a clean that left a photo edited since the scan: its
    // row says why in the interface language, and the texts fit.
    void reportWithAFailure(const QString &code, const char *reason)
    {
        PainterWarnings painter;
        launchSmallIn(code);
        scan();
        openResults();
        checkCopies();
        const CustomerImagePtr edited = photoNamed("beach copy 2.jpg");
        ASSERT_TRUE(edited);
        // Changes the file after the scan has recorded it and before the clean, which then refuses
        // it although it is ticked.
        TestFiles::write(edited->path(), "edited after the scan");
        removeChecked();
        PhotoSweepCleanProgressViewController *panel = screen()->cleanProgressVC();
        // indexOf gives -1 for a photo that is not among the rows; the assertion stops there,
        // before -1 is used as a row number.
        const int row = int(panel->datas().indexOf(edited));
        ASSERT_GE(row, 0);
        // The reason arrives as UTF-8 bytes, so it is decoded as such; the Japanese and Chinese
        // texts would not compare equal otherwise.
        EXPECT_EQ(panel->reasonOf(row), QString::fromUtf8(reason));
        EXPECT_EQ(panel->list()->markOf(row), "check-problem");
        TextFit::expectFitsWhenSettled(delegate->window(), "photos report with a failure, " + code);
        saveScreenshot("photos-report-failed-" + code + ".png");
        painter.expectNone("similar photos report");
    }

    // The scanning look, held while the engine still gathers.
    void scanning(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        std::shared_ptr<PhotoFixture::FakeQuery> held;
        // The hold is set up before the scan button is clicked. Otherwise the scan could be over
        // before its look is checked.
        PhotoFixture::holdGathering(&held);
        PainterWarnings painter;
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        click(screen()->scanButton());
        ASSERT_TRUE(screen()->isDoing());
        // Posted by hand while gathering is held, to give the page a path to report. No file has
        // to exist there, and this routine writes no pictures.
        NotificationCenter::defaultCenter().post(SweepImageScanner::kScanNotice, home("Pictures/Trip/holiday 2019/beach.jpg"));
        TextFit::expectFitsWhenSettled(delegate->window(), "photos scanning, " + code);
        // The scan says what it does over its bar, in the interface language.
        const QString analyzing = code == "ja" ? "ファイルを分析しています..."
            : code == "zh-Hans"                ? "正在分析您的文件..."
                                               : "Analyzing you files...";
        EXPECT_TRUE(screen()->scanDetail()->isVisible());
        EXPECT_EQ(screen()->scanDetail()->text(), analyzing);
        // It reads on the band and the bar runs below it, not across it.
        QWidget *band = screen()->scanDetail()->parentWidget();
        auto *bar = band->findChild<ProgereeParentView *>();
        ASSERT_NE(bar, nullptr);
        // These geometries are in the coordinates of each widget's own parent, so the comparisons
        // with each other and with the band's rectangle need the label and the bar to sit directly
        // in the band.
        EXPECT_FALSE(screen()->scanDetail()->geometry().intersects(bar->geometry()));
        EXPECT_TRUE(band->rect().contains(screen()->scanDetail()->geometry()));
        EXPECT_TRUE(band->rect().contains(bar->geometry()));
        TextContrast::expectReadable(delegate->window(), band, "photos scanning, " + code);
        saveScreenshot("photos-scan-" + code + ".png");
        click(screen()->stopButton());
        // The scan does not have to end within the click, so the label is checked only after the
        // page reports that it is idle.
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }, 5000));
        EXPECT_FALSE(screen()->scanDetail()->isVisible());
        painter.expectNone("similar photos scan");
        // Leaves no replaced query factory behind for the tests that follow.
        MetadataQuery::setFactory(nullptr);
    }
};

} // namespace

TEST_F(PhotoSweepLanguage, ScanningInEnglish)
{
    scanning("en");
}

TEST_F(PhotoSweepLanguage, ScanningInJapanese)
{
    scanning("ja");
}

// The code is compared as text in scanning(), where anything but ja and zh-Hans expects the
// English line, so it must be spelled exactly like this.
TEST_F(PhotoSweepLanguage, ScanningInChinese)
{
    scanning("zh-Hans");
}

TEST_F(PhotoSweepLanguage, AReportWithAFailureInEnglish)
{
    reportWithAFailure("en", "it was changed after the scan");
}

TEST_F(PhotoSweepLanguage, AReportWithAFailureInJapanese)
{
    reportWithAFailure("ja", "スキャン後に変更されました");
}

TEST_F(PhotoSweepLanguage, AReportWithAFailureInChinese)
{
    reportWithAFailure("zh-Hans", "扫描后已被更改");
}

TEST_F(PhotoSweepLanguage, English)
{
    walk("en");
}

TEST_F(PhotoSweepLanguage, Japanese)
{
    walk("ja");
}

TEST_F(PhotoSweepLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}

// The panel on its own: five rows leave the wheel off, six turn it on, and a
// row made after the end shows a stopped spinner.
TEST_F(PhotoSweepScreenTest, TheCleaningPanelScrollsFromSixRowsAndStopsItsSpinners)
{
    makePictures();
    // The usual pictures bring three copies. These two make five, the largest number of rows that
    // leaves the wheel off.
    writePhoto("Pictures/forest copy 2.jpg", 2, 70, 0, 80);
    writePhoto("Pictures/forest copy 3.jpg", 2, 65, 0, 80);
    launch();
    scan();
    SweepImageScanner *engine = SweepImageScanner::shareInstance();
    // This panel is separate from the page's own. It takes its rows from the photos ticked in the
    // shared engine, so ticking them there is all the setup it needs.
    PhotoSweepCleanProgressViewController panel;
    panel.resize(600, 400);
    QStringList names = {"beach copy.jpg", "beach copy 2.jpg", "forest copy.jpg", "forest copy 2.jpg", "forest copy 3.jpg"};
    for (const QString &name : names)
        photoNamed(name)->setIsCheck(true);
    panel.startClean();
    EXPECT_EQ(panel.numberOfRows(), 5);
    EXPECT_FALSE(panel.wheelScrollEnabled());
    EXPECT_TRUE(panel.isCleaning());
    for (int row = 0; row < panel.numberOfRows(); ++row)
        EXPECT_TRUE(panel.list()->isSpinning(row));
    // The sixth tick is an original, not a copy; the panel lists whatever is ticked.
    photoNamed("beach.jpg")->setIsCheck(true);
    // A second start reads the ticks afresh and replaces the five rows with six; it does not add
    // to the old ones.
    panel.startClean();
    EXPECT_EQ(panel.numberOfRows(), 6);
    EXPECT_TRUE(panel.wheelScrollEnabled());
    EXPECT_EQ(panel.datas(), engine->cleanImages());

    // Ends the clean with an empty result, which is enough to stop the spinners and bring out the
    // detail button.
    panel.endClean(CleanResult::create());
    EXPECT_FALSE(panel.isCleaning());
    ASSERT_EQ(panel.list()->numberOfRows(), 6);
    EXPECT_FALSE(panel.list()->isSpinning(2));
    EXPECT_FALSE(panel.detailButton()->isHidden());
    int asked = 0;
    // Counts the signal, so the check below also fails if one call of onDetail() sends it twice.
    QObject::connect(&panel, &PhotoSweepCleanProgressViewController::backFromReomve, [&asked] { ++asked; });
    panel.onDetail();
    EXPECT_EQ(asked, 1);
}
