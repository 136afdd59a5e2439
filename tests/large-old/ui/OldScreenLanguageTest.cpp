/*
 * Takes one session of the large and old page through its states in order, once for each of three
 * language codes. The steps of walk build on each other: the scan fills the results, the ticked
 * group feeds the removal, and the removal leads to the done panel and its log.
 * expectModeButtonReadable runs in the middle, while the results page shows the remove-mode
 * button, and the mode it leaves behind decides how the removal works. The code also ends each
 * screenshot's name, so the languages do not overwrite each other's pictures.
 */
#include <QCheckBox>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "OldScreenFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldFileCell.h"
#include "large-old/ui/OldViewController.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "support/PainterWarnings.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

// Walks the start page, the scan, both groupings, the removal and its log in
// one language at the window's smallest size: every text fits, nothing
// paints with warnings, and each state leaves a screenshot.
class OldScreenLanguage : public OldScreenTest
{
protected:
    // The language is set before launch, so the window is built in it. A failed assertion in this
    // method skips the remaining states.
    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Made before the launch so that the first painting of the window is watched too.
        PainterWarnings painter;
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        TextFit::expectFitsWhenSettled(delegate->window(), "large and old start page, " + code);
        saveScreenshot("old-start-" + code + ".png");

        click(screen()->scanButton());
        TextFit::expectFits(delegate->window(), "large and old scan, " + code);
        saveScreenshot("old-scan-" + code + ".png");
        // Waits here instead of calling scan(), because the running scan had to be measured and
        // pictured between the click and the end.
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
        TextFit::expectFits(delegate->window(), "large and old scan result, " + code);
        EXPECT_GT(TextContrast::expectPillTitlesReadable(
                      delegate->window(), delegate->window(), "bottom-button-secondary", "large and old scan result, " + code),
            0);
        saveScreenshot("old-scanned-" + code + ".png");

        openResults();
        OldDetailViewController *results = screen()->detailVC();
        // The second age group holds a file to hover.
        click(results->rowView(1));
        OldFileCell *hovered = hoverRow(results->filePane(), 0);
        // hoverRow returns null when the line is not the one hovered, and the next line would
        // dereference it.
        ASSERT_NE(hovered, nullptr);
        ASSERT_TRUE(hovered->isHovered());
        TextFit::expectFits(delegate->window(), "large and old results by age, " + code);
        saveScreenshot("old-results-age-" + code + ".png");
        results->setGrouping(true);
        // Ticks the files of the first size group. The removal further down needs them, as the
        // remove button is disabled while nothing is ticked.
        click(results->rowBox(0));
        TextFit::expectFits(delegate->window(), "large and old results by size, " + code);
        TextContrast::expectPillTitlesReadable(
            delegate->window(), delegate->window(), "bottom-button-secondary", "large and old results, " + code);
        saveScreenshot("old-results-size-" + code + ".png");
        expectModeButtonReadable(code);
        painter.expectNone("browsing");

        // Holds the first move to the Trash so that the cleaning panel stays up while its texts
        // are measured. Without the release below, the move would go on by itself only after about
        // 10 seconds.
        GatedRemover gated;
        FileRemover::setInstance(&gated);
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([&gated] { return gated.calls.load() == 1; }));
        TextFit::expectFits(delegate->window(), "large and old cleaning panel, " + code);
        saveScreenshot("old-cleaning-" + code + ".png");
        gated.released = true;
        ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }));
        settle(screen()->view());
        TextFit::expectFits(delegate->window(), "large and old done panel, " + code);
        saveScreenshot("old-done-" + code + ".png");
        click(screen()->showLogButton());
        TextFit::expectFits(delegate->window(), "large and old log, " + code);
        saveScreenshot("old-log-" + code + ".png");
        painter.expectNone("removing");
    }

    // The remove-mode button's title reads in both modes at rest, under the
    // pointer, and once its menu closed, with the pointer on it or gone.
    void expectModeButtonReadable(const QString &code)
    {
        // Not used by name: it acts by existing until the method ends.
        TextContrast::LightDesktop desktop;
        QWidget *window = delegate->window();
        QToolButton *mode = screen()->removeSettingButton();
        QMenu *menu = screen()->removeSettingMenu();
        ASSERT_TRUE(mode->isVisible());
        // The part of the button right of its icon, so that icon pixels stay out of the contrast.
        // With an icon 16 wide and a button 150 wide it starts at 26 and is 124 wide. It is worked
        // out anew at each call, as the button's width may change with its title.
        const auto title = [mode] {
            const int icon = mode->iconSize().width() + 10;
            return QRect(icon, 0, mode->width() - icon, mode->height());
        };
        const auto pointAt = [window](QWidget *widget, QPoint at) {
            QTest::mouseMove(widget, at);
            QCoreApplication::processEvents();
            if (widget != window) {
                // Qt marks a widget as under the mouse when it receives an enter event. Sending
                // one by hand keeps the hover from depending on the platform to report it.
                QEnterEvent enter(at, widget->mapTo(window, at), widget->mapToGlobal(at));
                QCoreApplication::sendEvent(widget, &enter);
            }
            QCoreApplication::processEvents();
        };
        // The order matters: ending on the first action leaves the mode at Move to Trash, and the
        // gate used in walk overrides moveToTrash alone. value() gives null for a missing action,
        // which the assertion catches.
        for (QAction *choice : {menu->actions().value(1), menu->actions().value(0)}) {
            ASSERT_NE(choice, nullptr);
            choice->trigger();
            const QString where = "large and old mode button, " + choice->text() + ", " + code;
            pointAt(window, QPoint(2, 2));
            // 4.5 to 1 is the least contrast WCAG level AA accepts for text of normal size.
            EXPECT_GE(TextContrast::ratioOf(window, mode, title()), 4.5) << where.toStdString() << ", at rest";
            pointAt(mode, mode->rect().center());
            EXPECT_TRUE(mode->underMouse()) << where.toStdString();
            EXPECT_GE(TextContrast::ratioOf(window, mode, title()), 4.5) << where.toStdString() << ", under the pointer";
            saveScreenshot("old-mode-hovered-" + QString::number(menu->actions().indexOf(choice)) + "-" + code + ".png");
            // Queued before the click, because a button's menu can run its own event loop and keep
            // the click from returning until the menu closes.
            QTimer::singleShot(100, menu, &QMenu::close);
            QTest::mouseClick(mode, Qt::LeftButton, Qt::NoModifier, mode->rect().center());
            ASSERT_TRUE(waitFor([menu] { return !menu->isVisible(); }));
            EXPECT_GE(TextContrast::ratioOf(window, mode, title()), 4.5) << where.toStdString() << ", its menu closed";
            pointAt(window, QPoint(2, 2));
            EXPECT_GE(TextContrast::ratioOf(window, mode, title()), 4.5) << where.toStdString() << ", its menu closed, the pointer gone";
        }
    }
};

} // namespace

TEST_F(OldScreenLanguage, English)
{
    walk("en");
}

TEST_F(OldScreenLanguage, Japanese)
{
    walk("ja");
}

TEST_F(OldScreenLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}
