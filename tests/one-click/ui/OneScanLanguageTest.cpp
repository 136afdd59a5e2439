/*
 * Takes the one-click page through its states in English, Japanese and Simplified Chinese, checks
 * that the texts fit and stand out from their background, and saves screenshots. The recording
 * engines supply fixed sizes. A hook holds one module so that a busy state stays put while it is
 * measured, and setting release lets the worker go on. The language is written to the settings
 * before each page is made.
 */
#include <QLabel>
#include <QTest>

#include "OneScanPageFixture.h"
#include "one-click/ui/OneScanSettingVC.h"
#include "platform/UserDefaults.h"
#include "public/ui/TableRowView.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/SettingsRowList.h"

namespace {

// The page's states and the settings page in one language: every text fits,
// nothing paints with warnings, and each state leaves a screenshot.
class OneScanLanguage : public OneScanPageTest
{
protected:
    // Each state is reached by clicks from the one before, on a single page, so the order of the
    // blocks matters: the clean needs the results of the first scan, and the stopped scan needs
    // the reset that follows the clean.
    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Indexed by module. Cleaning modules 0 to 2 removes 4,200,000 + 90,000 + 12,000,000 =
        // 16,290,000. Module 3 has much to show but nothing checked, and module 4 has 1 of 4
        // checked, so the rows cover full, partial and empty selections.
        engines->checked = {4'200'000, 90'000, 12'000'000, 0, 1};
        engines->all = {9'000'000, 90'000, 30'000'000, 250'000'000, 4};
        PainterWarnings painter;
        makePage();
        TextFit::expectFits(page.get(), "one-click welcome, " + code);
        saveScreenshot("oneclick-welcome-" + code + ".png");

        // Set before the click, since the worker may reach the module as soon as the scan starts.
        holdScan(OneScanModules::Adware);
        click(page->scanButton());
        // A scan is logged before its hook runs, so once "scan 1" shows up the worker is at the
        // hold or about to enter it.
        ASSERT_TRUE(waitFor([this] { return engines->calls().contains("scan 1"); }));
        TextFit::expectFitsWhenSettled(page.get(), "one-click scan, " + code);
        saveScreenshot("oneclick-scanning-" + code + ".png");
        release = true;
        ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
        TextFit::expectFits(page.get(), "one-click results, " + code);
        // RESTART and each row's Detail.
        EXPECT_GE(
            TextContrast::expectPillTitlesReadable(page.get(), page.get(), "bottom-button-secondary", "one-click results, " + code), 2);
        saveScreenshot("oneclick-results-" + code + ".png");
        painter.expectNone("scanning");

        // Still true from the scan above; left so, the hold on the clean would fall straight
        // through.
        release = false;
        holdClean(OneScanModules::Duplicates);
        click(page->cleanButton());
        // A clean is logged only after its hook, so the held module cannot be waited for by name;
        // the wait is for "clean 1" instead. The position check keeps the view from being measured
        // while it stands off to the side.
        ASSERT_TRUE(waitFor([this] { return engines->calls().contains("clean 1") && page->cleanView()->pos().x() == 0; }));
        TextFit::expectFitsWhenSettled(page.get(), "one-click cleaning, " + code);
        saveScreenshot("oneclick-cleaning-" + code + ".png");
        release = true;
        ASSERT_TRUE(waitFor([this] { return !page->cleaning() && !page->cleanView()->isVisible(); }));
        TextFit::expectFits(page.get(), "one-click saved, " + code);
        saveScreenshot("oneclick-saved-" + code + ".png");
        painter.expectNone("cleaning");

        // A Stop late in the scan: its results say so.
        click(page->resetButton());
        // The clean set the checked amounts to 0, so they are filled in again for a second scan
        // with something to show.
        engines->checked = {4'200'000, 90'000, 12'000'000, 0, 1};
        release = false;
        holdScan(OneScanModules::Duplicates);
        click(page->scanButton());
        // The log is not emptied between scans and already holds one "scan 2" from the first, so
        // only a second entry proves that this scan got there.
        ASSERT_TRUE(waitFor([this] { return engines->calls().count("scan 2") == 2; }));
        // Stop is clicked while the module is still held. Releasing first could let the scan
        // finish before the click, and the stopped state would never appear.
        click(page->stopButton());
        release = true;
        ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
        EXPECT_TRUE(page->stoppedLabel()->isVisible());
        TextFit::expectFits(page.get(), "one-click stopped, " + code);
        TextContrast::expectReadable(page.get(), page->stoppedLabel(), "one-click stopped, " + code);
        saveScreenshot("oneclick-stopped-" + code + ".png");
        painter.expectNone("stopped");

        OneScanSettingVC settings;
        settings.resize(600, 418);
        settings.show();
        QWidget *row = settings.tableView()->row(1);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 3, row->height() / 2));
        TextFit::expectFitsWhenSettled(&settings, "one-click settings, " + code);
        Screenshot::save(&settings, "oneclick-settings-" + code + ".png", Screenshot::Taken::Now);
        painter.expectNone("settings");
    }
};

} // namespace

// One test per language gives each walk a new fixture with an empty call log, which the count of
// two "scan 2" entries in walk() relies on.
TEST_F(OneScanLanguage, English)
{
    walk("en");
}

TEST_F(OneScanLanguage, Japanese)
{
    walk("ja");
}

TEST_F(OneScanLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}

// The first result of a session reads on the dark page in both modes, on a
// light desktop whose text colour would otherwise show through: something
// pre-checked (the checked count) and nothing pre-checked (the sentence of
// what to clean by hand).
TEST_F(OneScanPageTest, TheResultSentenceReadsWhetherSomethingIsPreCheckedOrNot)
{
    TextContrast::LightDesktop desktop;
    // Both cases use the same totals and differ only in what is checked, so the second shows found
    // items with none of them selected.
    const struct
    {
        const char *mode;
        std::array<qint64, 5> checked;
    } modes[] = {{"pre-checked", {4'200'000, 90'000, 12'000'000, 0, 1}}, {"nothing pre-checked", {0, 0, 0, 0, 0}}};
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        for (const auto &mode : modes) {
            const QString where
                = QStringLiteral("one-click results, %1, %2").arg(QString::fromLatin1(mode.mode), QString::fromLatin1(code));
            SCOPED_TRACE(where.toStdString());
            UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
            engines->checked = mode.checked;
            engines->all = {9'000'000, 90'000, 30'000'000, 272'600'000, 4};
            makePage();
            // A fatal failure inside scan() leaves only that helper; the assertion on the sentence
            // below is what ends this test if no result came up.
            scan();
            const QLabel *sentence = page->totalCountLabel();
            ASSERT_TRUE(sentence->isVisible());
            ASSERT_FALSE(sentence->text().isEmpty());
            EXPECT_GE(TextContrast::ratioOf(page.get(), sentence), 4.5) << sentence->text().toStdString();
            // The total's 37-point figure is a heading: 3:1 is its bar; every
            // other text (each row's name and size) reads at 4.5:1.
            TextContrast::expectReadable(page.get(), page->resultView(), where, 3.0);
            for (const TextContrast::Faint &faint : TextContrast::faintTexts(page.get(), page->resultView(), 4.5))
                EXPECT_TRUE(faint.widget.endsWith("#oneScanTotalSize"))
                    << faint.widget.toStdString() << ": " << faint.text.toStdString() << " reads at " << faint.ratio;
            TextFit::expectFits(page.get(), where);
            // Spaces become hyphens in the file name: "nothing pre-checked" in Japanese gives
            // oneclick-sentence-nothing-pre-checked-ja.png.
            saveScreenshot(QStringLiteral("oneclick-sentence-%1-%2.png")
                               .arg(QString::fromLatin1(mode.mode).replace(QLatin1Char(' '), QLatin1Char('-')), QString::fromLatin1(code)));
            // Dropped before the next pass, because makePage() builds the new page before the
            // assignment would destroy the old one, and two would exist for a moment.
            page.reset();
        }
    }
}

// The path being scanned reads on the dark page like the "Analyzing" line
// beside it, on a light desktop whose dark text would otherwise show
// through, and a name that looks like markup shows as it is.
TEST_F(OneScanPageTest, TheScannedPathReadsOnTheDarkPageInEveryLanguage)
{
    TextContrast::LightDesktop desktop;
    const QString path = TestEnvironment::home() + "/Library/Caches/<b>com.example.app</b>/fsCachedData/0A1B2C3D";
    // One fixture serves all the languages and its log keeps growing, so the wait below expects 1,
    // then 2, then 3 entries of "scan 0".
    int scans = 0;
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        // The previous pass ended by setting this to true; without the reset the scan would not be
        // held and the path could vanish before it is checked.
        release = false;
        holdScan(OneScanModules::SystemJunk);
        makePage();
        click(page->scanButton());
        ++scans;
        ASSERT_TRUE(waitFor([this, scans] { return engines->calls().count("scan 0") == scans; }));
        // Posted by the test itself while the worker is held, as the recording engines announce no
        // paths of their own.
        NotificationCenter::defaultCenter().post(QStringLiteral("PathUpdate"), path);
        QCoreApplication::processEvents();
        const QLabel *shown = page->pathLabel();
        ASSERT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        // A path too long for the label may be shortened on screen, in which case the tooltip has
        // to carry it whole.
        EXPECT_TRUE(shown->text() == path || shown->toolTip() == path) << shown->text().toStdString();
        EXPECT_GE(TextContrast::ratioOf(page.get(), shown), 4.5);
        saveScreenshot(QStringLiteral("oneclick-scan-path-%1.png").arg(QString::fromLatin1(code)));
        release = true;
        ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); }));
        page.reset();
    }
}
