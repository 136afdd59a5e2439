/*
 * Walks the photo browser through its grid, table, information window, photo menu and cleaning
 * report once per language, comparing key texts with fixed translations and checking fit and
 * contrast. The steps share one browser and one scan, so their order matters: each view is opened
 * from the state the last one left, and cleaning comes at the end because it removes files. The
 * three tests differ only in the language code they pass to walk.
 */
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "PhotoBrowserFixture.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/UserDefaults.h"
#include "support/PainterWarnings.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"

namespace {

// Grid mode with checked tiles, table mode with the preview, the
// information window, the photo menu and the completion sheet, in one
// language: every text fits, nothing paints with warnings, each leaves a
// screenshot.
class PhotoBrowserLanguage : public PhotoBrowserTest
{
protected:
    // The back button and the matching level come from the string tables too.
    void expectBarTexts(const QString &code)
    {
        // The button and its menu use different words for the same level: in English the button
        // reads "Medium" while the second menu entry reads "Middle". Japanese and Chinese have one
        // word for both.
        const struct
        {
            const char *code;
            const char *back;
            const char *match;
            const char *levels[3];
        } texts[] = {
            {"en", "Back", "Medium", {"High", "Middle", "Low"}},
            {"ja", "戻る", "中", {"高", "中", "低"}},
            {"zh-Hans", "返回", "中", {"高", "中", "低"}},
        };
        for (const auto &want : texts) {
            // A code that is not in the table passes with no text compared, so a new language
            // needs a row here and in the sheets table of walk.
            if (code != QLatin1String(want.code))
                continue;
            EXPECT_EQ(browser->backButton()->text(), QString::fromUtf8(want.back));
            EXPECT_EQ(browser->matchButton()->text(), QString::fromUtf8(want.match));
            const QList<QAction *> levels = browser->matchMenu()->actions();
            ASSERT_EQ(levels.size(), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(levels.at(i)->text(), QString::fromUtf8(want.levels[i]));
        }
    }

    void walk(const QString &code)
    {
        // The language is stored before the browser is made, so its texts are looked up with the
        // setting already in place.
        UserDefaults::standard().setValue("LanguageSetting", code);
        PainterWarnings painter;
        scanGroups({3, 4, 2}, {QSize(160, 120), QSize(120, 160), QSize(200, 100)});
        openBrowser();
        waitForThumbnails();
        expectBarTexts(code);
        browser->showGroup().at(0)->images().at(1)->setIsCheck(true);
        browser->onCheck(1);
        TextFit::expectFits(browser.get(), "photo grid, " + code);
        saveScreenshot(browser.get(), "photos-grid-" + code + ".png");

        browser->onTable();
        browser->selectGroupRow(1);
        browser->selectPhotoRow(1);
        process(50);
        TextFit::expectFits(browser.get(), "photo table, " + code);
        saveScreenshot(browser.get(), "photos-table-" + code + ".png");

        browser->onInfo();
        InfoWC *info = browser->infoWC();
        ASSERT_NE(info, nullptr);
        process(50);
        TextFit::expectFits(info, "photo information, " + code);
        saveScreenshot(info, "photos-info-" + code + ".png");
        info->close();

        browser->onBrowser();
        browser->grid()->setSelectionIndexes({0});
        // popup returns at once, unlike exec, so the open menu can be measured and saved before it
        // is hidden.
        browser->photoMenu()->popup(browser->mapToGlobal(QPoint(200, 200)));
        process(50);
        TextFit::expectFits(browser->photoMenu(), "photo menu, " + code);
        saveScreenshot(browser->photoMenu(), "photos-menu-" + code + ".png");
        browser->photoMenu()->hide();

        // One checked photo goes; another, edited since the scan, stays and says why.
        const CustomerImagePtr edited = browser->showGroup().at(0)->images().at(2);
        edited->setIsCheck(true);
        TestFiles::write(edited->path(), "edited after the scan");
        // The paths are gathered before cleaning, while the groups still list each checked photo,
        // the edited one included.
        QStringList checked;
        for (const ImageArrayPtr &group : browser->showGroup()) {
            for (const CustomerImagePtr &photo : group->images()) {
                if (photo->isCheck())
                    checked << photo->path();
            }
        }
        browser->onClean();
        // The expected count comes from the disk, not from the browser: with two paths checked and
        // only the edited file left, gone is 1 and the English sheet must say "1 photos were
        // removed".
        const auto gone = std::count_if(checked.cbegin(), checked.cend(), [](const QString &path) { return !QFileInfo::exists(path); });
        EXPECT_TRUE(QFileInfo::exists(edited->path()));
        ASSERT_TRUE(browser->completionSheet()->isVisible());
        const struct
        {
            const char *code;
            const char *count;
            const char *stayed;
            const char *reason;
        } sheets[] = {
            {"en", "%1 photos were removed", "Not removed", "it was changed after the scan"},
            {"ja", "%1 枚の写真を削除しました", "未削除", "スキャン後に変更されました"},
            {"zh-Hans", "已删除 %1 张照片", "未删除", "扫描后已被更改"},
        };
        for (const auto &want : sheets) {
            if (code != QLatin1String(want.code))
                continue;
            EXPECT_EQ(browser->reportCountText()->text(), QString::fromUtf8(want.count).arg(gone));
            EXPECT_TRUE(browser->reportStayedText()->isVisible());
            // All three values go in through one arg call, so a percent sign in a file name is not
            // taken for a placeholder. For a photo named "a.jpg" the English text is "Not
            // removed", a line break, then "a.jpg: it was changed after the scan".
            EXPECT_EQ(browser->reportStayedText()->text(),
                QStringLiteral("%1\n%2: %3").arg(QString::fromUtf8(want.stayed), edited->name(), QString::fromUtf8(want.reason)));
        }
        TextFit::expectFits(browser.get(), "photo clean sheet, " + code);
        // The sheet lies over part of the page, whose texts cannot be judged on
        // the sheet's pixels: the sheet's own texts are judged.
        EXPECT_GE(TextContrast::ratioOf(browser.get(), browser->reportSizeText()), 3.0) << code.toStdString();
        // These two lines must reach 4.5, a stricter bar than the 3.0 asked of the size text.
        for (const QLabel *label : {browser->reportCountText(), browser->reportStayedText()})
            EXPECT_GE(TextContrast::ratioOf(browser.get(), label), 4.5) << label->text().toStdString();
        saveScreenshot(browser.get(), "photos-clean-" + code + ".png", Screenshot::Texts::NotJudged);
        // The recorder was made before the browser, so this covers the painting of every step
        // above.
        painter.expectNone("browsing photos");
    }
};

} // namespace

// A failed ASSERT inside walk skips the remaining steps of that language only; the other languages
// still run as tests of their own.
TEST_F(PhotoBrowserLanguage, English)
{
    walk("en");
}

TEST_F(PhotoBrowserLanguage, Japanese)
{
    walk("ja");
}

TEST_F(PhotoBrowserLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}
