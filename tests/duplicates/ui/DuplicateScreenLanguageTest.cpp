#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateCopyList.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

// Walks the page in one language at the window's smallest size: start,
// scanned, results with a hovered copy, and the summary. Every text fits,
// nothing paints with warnings, and each state leaves a screenshot.
class DuplicateScreenLanguage : public DuplicateScreenTest
{
protected:
    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Three folders: every row of the panel in view.
        UserDefaults::standard().setValue("DuplicateSavePaths", QStringList{home("Pictures"), home("Music"), home("Downloads")});
        makeHome();
        PainterWarnings painter;
        // Texts that take their colour from the desktop would turn dark here.
        TextContrast::LightDesktop desktop;
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        TextFit::expectFitsWhenSettled(delegate->window(), "duplicates start, " + code);
        TextContrast::expectReadable(delegate->window(), screen()->view(), "duplicates start, " + code);
        saveScreenshot("duplicates-start-" + code + ".png");

        scan();
        TextFit::expectFits(delegate->window(), "duplicates scanned, " + code);
        saveScreenshot("duplicates-scanned-" + code + ".png");

        openResults();
        screen()->onSelectBy(FileArray::Smart);
        DuplicateDetailNewVC *browser = screen()->detailVC();
        ASSERT_GT(copyCount(browser), 0);
        hoverCopy(browser, 0);
        TextFit::expectFitsWhenSettled(delegate->window(), "duplicates results, " + code);
        expectWholeHeader(code);
        TextContrast::expectReadableOnButton(delegate->window(), screen()->removeSettingButton(), "duplicates remove mode, " + code);
        saveScreenshot("duplicates-results-" + code + ".png");
        // Each Select By choice, chosen, shows its whole title.
        for (QPushButton *rule : browser->ruleButtons()) {
            click(rule);
            ASSERT_TRUE(rule->isChecked()) << rule->objectName().toStdString();
            EXPECT_GT(TextFit::expectDrawnWhole(delegate->window(), rule, "duplicates chosen Select By, " + code), 0)
                << rule->objectName().toStdString();
        }
        screen()->onSelectBy(FileArray::Smart);
        // The longer remove mode leaves the header less room: still whole.
        screen()->onRemoveImmeddiate();
        TextFit::expectFitsWhenSettled(delegate->window(), "duplicates results, removing at once, " + code);
        expectWholeHeader(code);
        TextContrast::expectReadableOnButton(
            delegate->window(), screen()->removeSettingButton(), "duplicates remove mode, removing at once, " + code);
        saveScreenshot("duplicates-results-immediately-" + code + ".png");
        screen()->onRemoveTrash();

        confirmation(code);
        // Every copy of the song checked: the keep-one rule keeps one, and
        // the summary says so with why.
        for (int row = 0; row < browser->groupList()->count() && copyCount(browser) != 3; ++row)
            browser->groupList()->setCurrentRow(row);
        ASSERT_EQ(copyCount(browser), 3);
        for (int row = 0; row < 3; ++row) {
            if (!browser->copiesList()->copy(row)->isCheck())
                click(hoverCopy(browser, row)->checkBox());
        }
        const DupFileInfoList copies = browser->currentGroup()->array();
        ASSERT_TRUE(std::all_of(copies.cbegin(), copies.cend(), [](const DupFileInfoPtr &copy) { return copy->isCheck(); }));
        UserDefaults::standard().setBool("DuplicateWarningHidden", true);
        removeChecked();
        QLabel *stayed = screen()->cleanProgressVC()->stayedText();
        EXPECT_TRUE(stayed->isVisible());
        EXPECT_TRUE(stayed->text().startsWith(LanguageSetting::localizedString("Kept") + "  ")) << stayed->text().toStdString();
        EXPECT_TRUE(stayed->text().endsWith(": " + LanguageSetting::localizedString("no other copy of it is left")));
        if (code != "en") {
            EXPECT_FALSE(stayed->text().contains("no other copy")) << "untranslated: " << stayed->text().toStdString();
        }
        TextFit::expectFits(delegate->window(), "duplicates summary, " + code);
        TextContrast::expectReadable(delegate->window(), screen()->cleanProgressVC(), "duplicates summary, " + code);
        saveScreenshot("duplicates-summary-" + code + ".png");
        painter.expectNone("duplicates page");
    }

    // The results header says its figure whole, never cut short.
    void expectWholeHeader(const QString &code)
    {
        // The remove-mode pill is drawn over the whole button its text is centred in.
        ImageButton *mode = screen()->removeSettingButton();
        EXPECT_EQ(qRound(mode->image().deviceIndependentSize().width()), mode->width()) << code.toStdString();
        EXPECT_TRUE(screen()->removeTypeText()->geometry().left() >= mode->height() / 2) << code.toStdString();
        const QString header = screen()->detailTopDes()->text();
        EXPECT_FALSE(header.contains(QChar(0x2026))) << code.toStdString() << ": " << header.toStdString();
        EXPECT_TRUE(screen()->detailTopDes()->toolTip().isEmpty()) << code.toStdString();
    }

    // The real confirmation box: its size, its texts fitting, and "NO".
    void confirmation(const QString &code)
    {
        AlertPanel::setResponder(nullptr);
        click(screen()->removeButton());
        QMessageBox *box = ToolScreenTest::shownAlert();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([box] { return box->width() >= 420; }, 3000));
        EXPECT_GE(box->height(), 153);
        const QRect window = delegate->window()->geometry();
        EXPECT_LE(qAbs(box->geometry().center().x() - window.center().x()), 3) << "not centred on the window";
        TextFit::expectFits(box, "duplicates confirmation, " + code);
        Screenshot::save(box, "duplicates-confirmation-" + code + ".png", Screenshot::Taken::Now);
        QAbstractButton *no = box->buttons().value(1);
        ASSERT_NE(no, nullptr);
        click(no);
        ASSERT_TRUE(waitFor([box] { return !box->isVisible(); }, 3000));
        EXPECT_EQ(screen()->UIMode(), 1);
    }
};

} // namespace

TEST_F(DuplicateScreenLanguage, English)
{
    walk("en");
}

TEST_F(DuplicateScreenLanguage, Japanese)
{
    walk("ja");
}

TEST_F(DuplicateScreenLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}
