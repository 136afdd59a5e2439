/*
 * Drives the extensions tool through its real window: start page, scan, category panes, check
 * boxes, the sheet for running programs, removal and report. Tests that need the screen put
 * add-ons on disk first, then call launch() and scanToResults(), because the scan can only find
 * what is already there. Items are held by pointer across pane changes, so their check marks can
 * be compared with what a later pane draws. The engine is one shared object, and its selected size
 * is the yardstick for the summary text.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "ExtensionScreenFixture.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/WuzSheet.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionFileList.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

namespace {

// Hands out the shared instance, so selectSize() here answers for the same checks the screen has
// made.
SearchApplications &engine()
{
    return *SearchApplications::shareSearchApplicationsForExtesion();
}

// Compares pictures, not names: QImage equality looks at size and pixels, so two separately loaded
// copies of one picture count as equal.
bool showsImage(ImageButton *box, const char *name)
{
    return box->image().toImage() == NamedImage::pixmap(QString::fromLatin1(name)).toImage();
}

// Each variant has to hold a SubAppFileObjPtr, since value() on another type yields an empty
// pointer that is then dereferenced. The result is sorted, so comparisons ignore the order in
// which rows were removed.
QStringList pathsOf(const QVariantList &rows)
{
    QStringList paths;
    for (const QVariant &row : rows)
        paths.append(row.value<SubAppFileObjPtr>()->path());
    paths.sort();
    return paths;
}

} // namespace

// The rounds share one home and build on each other: nothing is planted in the first, "One" in the
// second, and "Two" joins it in the third, which gives the counts 0, 1 and 2.
TEST_F(ExtensionScreenTest, StartPageScanAndTheSummaryForNoneOneAndTwoItems)
{
    const struct
    {
        QString plant;
        // A number, three spaces, then the words. Zero takes the singular just as one does.
        QString summary;
    } cases[] = {{"", "0   extension was found"}, {"One", "1   extension was found"}, {"Two", "2   extensions were found"}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.summary.toStdString());
        if (!entry.plant.isEmpty())
            plantSafari(entry.plant);
        // The application of the round before has to be gone before launch() starts the next,
        // which then begins on the start page with nothing scanned.
        delegate.reset();
        launch();
        EXPECT_TRUE(screen()->firstView()->isVisible());
        EXPECT_TRUE(screen()->destView()->isVisible());
        EXPECT_EQ(screen()->titleLabel()->text().contains("Extensions"), true);
        scanToResults();
        EXPECT_FALSE(screen()->firstView()->isVisible());
        EXPECT_FALSE(screen()->destView()->isVisible());
        EXPECT_FALSE(screen()->progressView()->isVisible());
        EXPECT_TRUE(screen()->twoView()->isVisible());
        EXPECT_TRUE(screen()->dataShowView()->isVisible());
        EXPECT_EQ(summary(), entry.summary);
        // A scan checks nothing by itself, so there is nothing to remove yet.
        EXPECT_FALSE(screen()->disableButton()->isEnabled());
        // Row 0 is chosen on load: the Safari pane shows.
        EXPECT_EQ(categories()->currentExName(), 0);
        ASSERT_NE(pane(), nullptr);
        EXPECT_EQ(pane()->name(), "Safari Extensions");
    }
}

// The summary has two forms: the number of items found while nothing is checked, and the size of
// the selection once something is. Unchecking the last item must bring the first form back.
TEST_F(ExtensionScreenTest, CheckingARowSwitchesTheSummaryToTheSizeAndEnablesRemove)
{
    plantAll();
    launch();
    scanToResults();
    // One Safari extension, two for Chrome, two for Firefox, a widget, a plug-in and a preference
    // pane make 8. Beta's cache is a row of Beta and not an item of its own.
    EXPECT_EQ(summary(), "8   extensions were found");
    const AppItemPtr blocker = itemNamed("Blocker");
    ASSERT_NE(blocker, nullptr);
    checkItem(blocker);
    // Read after the check, so the expected text follows the engine's selection and not a fixed
    // number of bytes.
    const QString size = CommonFunction::getSizeString(engine().selectSize());
    EXPECT_EQ(summary(), size + "   unneeded files can be removed safe");
    EXPECT_TRUE(screen()->disableButton()->isEnabled());
    {
        // The words after the highlighted size, judged alone: the size's
        // own ink would pass for them.
        QLabel *count = screen()->selectCount();
        QWidget *window = count->window();
        // Lets pending events run, so the changed text is laid out before the window is grabbed.
        QTest::qWait(30);
        const QImage shot = window->grab().toImage();
        // The grabbed image is measured in device pixels, widget geometry in logical ones. At a
        // scale of 2 an offset of 80 lies at pixel 160, so the rectangle is multiplied before it
        // is used on the image.
        const qreal scale = window->devicePixelRatioF();
        // Leaves out the first 80 logical pixels of the label, where the size stands, and maps the
        // rest to the window, because the shot is of the window.
        const QRect words(count->mapTo(window, QPoint(80, 0)), QSize(count->width() - 80, count->height()));
        EXPECT_GE(TextContrast::ratio(shot, QRect(words.topLeft() * scale, words.size() * scale)), 4.5);
    }
    // The same box clicked again takes the check away.
    checkItem(blocker);
    EXPECT_EQ(summary(), "8   extensions were found");
    EXPECT_FALSE(screen()->disableButton()->isEnabled());
}

// Looks the texts and images up by kind, 0 to 5, without starting the application. Outside that
// range texts and data are empty, while the image falls back to a general one.
TEST_F(ExtensionScreenTest, CategoryTextsAndImages)
{
    EXPECT_EQ(ExtensionShowVC::nameWithIndex(0), "Safari Extensions");
    EXPECT_EQ(ExtensionShowVC::nameWithIndex(5), "Preference Panes");
    // The Chrome and Firefox texts must equal the Safari text with the browser's name exchanged,
    // so a change to the Safari sentence has to reach both.
    EXPECT_EQ(ExtensionShowVC::destWithIndex(1), QString(ExtensionShowVC::destWithIndex(0)).replace("Safari", "Chrome"));
    EXPECT_EQ(ExtensionShowVC::destWithIndex(2), QString(ExtensionShowVC::destWithIndex(0)).replace("Safari", "Firefox"));
    EXPECT_EQ(ExtensionShowVC::destWithIndex2(2), ExtensionShowVC::destWithIndex2(0));
    // The dash in this name is the full-width character, not the ASCII hyphen of the names below,
    // so the literal has to be read as UTF-8 and must not be retyped with a plain hyphen.
    EXPECT_EQ(ExtensionShowVC::imageWithIndex(7), QString::fromUtf8("extension－icon"));
    EXPECT_EQ(ExtensionShowVC::imageWithIndex(-1), QString::fromUtf8("extension－icon"));
    EXPECT_EQ(ExtensionShowVC::imageWithIndex(3), "wiget-icon");
    EXPECT_EQ(ExtensionShowVC::imageWithIndex(2), "extension-firfox-icon");
    // One below the range, the first index past the last kind, and one further out.
    for (qint64 index : {-1, 6, 9}) {
        EXPECT_TRUE(ExtensionShowVC::nameWithIndex(index).isEmpty()) << index;
        EXPECT_TRUE(ExtensionShowVC::destWithIndex(index).isEmpty()) << index;
        EXPECT_TRUE(ExtensionShowVC::destWithIndex2(index).isEmpty()) << index;
        EXPECT_TRUE(ExtensionShowVC::dataWithIndex(index).isEmpty()) << index;
    }
    for (int kind = 0; kind < ExtensionShowVC::kindCount; ++kind)
        EXPECT_TRUE(NamedImage::exists(ExtensionShowVC::imageWithIndex(kind))) << kind;

    // In Japanese the Chrome text is still made from the Safari one.
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    // Shows that a translation is really in use; without it the two checks below would pass on the
    // English text too. The Safari text was already read in English above, so it has to be looked
    // up again after the setting changes.
    EXPECT_NE(ExtensionShowVC::destWithIndex(0), "Remove or disable third parties' extensions of Safari.");
    EXPECT_EQ(ExtensionShowVC::destWithIndex(1), QString(ExtensionShowVC::destWithIndex(0)).replace("Safari", "Chrome"));
    EXPECT_TRUE(ExtensionShowVC::destWithIndex(1).contains("Chrome"));
}

// Alpha has one row and Beta two, which covers both layouts: an item that is a single line, and an
// item with its rows as children under it.
TEST_F(ExtensionScreenTest, OutlineRowsChecksAndMixedState)
{
    plantAll();
    launch();
    scanToResults();
    chooseKind(1);
    EXPECT_EQ(pane()->name(), "Chrome Extensions");
    const AppItemPtr alpha = itemNamed("Alpha");
    const AppItemPtr beta = itemNamed("Beta");
    ASSERT_TRUE(alpha && beta);
    ASSERT_EQ(alpha->fileDatas().size(), 1);
    // Asserted because the test indexes rows 0 and 1 further down.
    ASSERT_EQ(beta->fileDatas().size(), 2);

    // One row: no children; two rows: expanded children.
    EXPECT_FALSE(ExtensionDetailFileViewController::isItemExpandable(alpha));
    EXPECT_EQ(pane()->tableView()->childCount(pane()->lineOf(alpha)), 0);
    // The only row of a single-row item has no line of its own, so the lookup answers -1.
    EXPECT_EQ(pane()->lineOf(alpha->fileDatas().first()), -1);
    const int betaLine = pane()->lineOf(beta);
    EXPECT_EQ(pane()->tableView()->childCount(betaLine), 2);
    EXPECT_TRUE(pane()->tableView()->isExpanded(betaLine));

    // Hovering a line makes its live cell; the last one hovered goes.
    const auto betaBox = [&] { return ExtensionDetailFileViewController::checkBoxOf(cellOfItem(beta)); };
    // betaBox() looks the button up anew at each use: checking a row hovers another line, which
    // takes the earlier cell and its button away.
    EXPECT_TRUE(showsImage(betaBox(), "unselect"));
    const SubAppFileObjList rows = beta->fileDatas();
    checkRow(rows[0]);
    // One of Beta's two rows is checked, which is neither none nor all.
    EXPECT_EQ(beta->checkStatus(), AppItem::Some);
    EXPECT_TRUE(showsImage(betaBox(), "select-unselect"));
    // The button is on in the mixed state too, so only the image tells it from a full check.
    EXPECT_TRUE(betaBox()->isChecked());
    checkRow(rows[1]);
    EXPECT_TRUE(showsImage(betaBox(), "select"));

    // The item's box clears every row, then checks every row.
    click(betaBox());
    EXPECT_FALSE(rows[0]->isCheck());
    EXPECT_FALSE(rows[1]->isCheck());
    EXPECT_TRUE(showsImage(betaBox(), "unselect"));
    EXPECT_TRUE(showsImage(ExtensionDetailFileViewController::checkBoxOf(cellOfRow(rows[1])), "unselect"));
    click(betaBox());
    EXPECT_TRUE(rows[0]->isCheck() && rows[1]->isCheck());
    EXPECT_TRUE(showsImage(ExtensionDetailFileViewController::checkBoxOf(cellOfRow(rows[0])), "select"));

    // Check marks outlast the pane.
    chooseKind(0);
    chooseKind(1);
    // This cell belongs to a pane shown anew, so its mark has to come from the item's rows and not
    // from the button clicked before.
    EXPECT_TRUE(showsImage(ExtensionDetailFileViewController::checkBoxOf(cellOfItem(beta)), "select"));
    // The select views follow the kind's checks when a pane shows.
    EXPECT_FALSE(pane()->allCheckButton()->isVisible());
    // Beta is checked and Alpha is not, so not every item has to be checked for the clearing
    // button to take the place of the other.
    EXPECT_TRUE(pane()->allDecheckButton()->isVisible());
}

// Alpha and Beta are enough to tell the orders apart: by size Beta leads, by ascending name Alpha
// leads, and checking Alpha alone puts it first in the check-state order.
TEST_F(ExtensionScreenTest, SortMenuOrdersByNameSizeAndCheckStateKeepingTheDateLabel)
{
    plantAll();
    launch();
    scanToResults();
    chooseKind(1);
    const AppItemPtr alpha = itemNamed("Alpha");
    const AppItemPtr beta = itemNamed("Beta");
    // Fresh panes sort by size, larger first.
    EXPECT_EQ(pane()->showData(), (AppItemList{beta, alpha}));
    EXPECT_EQ(pane()->sortText()->text(), "Sort By Size");
    // Without this check both items would be equal in the check-state order, and that step would
    // prove nothing.
    checkItem(alpha);

    QList<QAction *> items = pane()->sortMenu()->actions();
    // The entries are addressed by position below: 0 to 2 choose the key, 4 and 5 belong to the
    // direction. An entry added in between would shift them.
    ASSERT_EQ(items.size(), 6);
    items[2]->trigger(); // date: check state
    // The stored type is the position of the chosen key in the menu.
    EXPECT_EQ(pane()->ascData()->type(), 2);
    EXPECT_EQ(pane()->showData(), (AppItemList{alpha, beta}));
    // The third key changes the order and the menu's mark, but the label keeps the text of the key
    // before it.
    EXPECT_EQ(pane()->sortText()->text(), "Sort By Size");
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());

    items[1]->trigger(); // size
    EXPECT_EQ(pane()->showData(), (AppItemList{beta, alpha}));
    items[0]->trigger(); // name
    EXPECT_EQ(pane()->sortText()->text(), "Sort By Name");
    EXPECT_EQ(pane()->showData(), (AppItemList{alpha, beta}));
    items[5]->trigger(); // descending
    // The direction turns the current key round, so the names now run from Beta to Alpha.
    EXPECT_EQ(pane()->showData(), (AppItemList{beta, alpha}));
    EXPECT_TRUE(items[5]->isChecked());
    EXPECT_FALSE(items[4]->isChecked());
    // The outline follows the order.
    EXPECT_EQ(pane()->lineOf(beta), 0);
}

// The tip's state lives in the user settings and not in the pane, so it has to carry over to a
// pane of another kind and to a new run of the application.
TEST_F(ExtensionScreenTest, TipClosedStaysClosedInTheNextPaneAndAfterARestart)
{
    plantAll();
    launch();
    scanToResults();
    // Taken while the tip is open and used again after it closes, as only the list inside this
    // view changes its height.
    const int height = pane()->dataShowView()->height();
    EXPECT_TRUE(pane()->tipView()->isVisible());
    EXPECT_EQ(pane()->tipView()->geometry().height(), ExtensionDetailFileViewController::tipHeight);
    // The list is 195 shorter than its surroundings with the tip open and 35 shorter with it
    // closed, so closing the tip hands 160 back to the list.
    EXPECT_EQ(pane()->scrollView()->height(), height - 195);
    EXPECT_EQ(pane()->moduleInfoText()->text(), ExtensionShowVC::destWithIndex(0));
    EXPECT_EQ(pane()->removeNoticeInfo()->text(), ExtensionShowVC::destWithIndex2(0));

    click(pane()->helpTipButton());
    // The movement starts within the click, so the call below is sure to fall into it.
    EXPECT_TRUE(pane()->tipAnimating());
    // Pressed again while it moves: ignored.
    pane()->showTip(true, true);
    // The tip is hidden and the list has its final height only once the movement has ended.
    ASSERT_TRUE(waitFor([this] { return !pane()->tipAnimating(); }, 3000));
    EXPECT_FALSE(pane()->tipView()->isVisible());
    EXPECT_EQ(pane()->scrollView()->height(), height - 35);
    // The flag is true when the tip has been closed, the opposite of what its key suggests.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("ExtesionTipShow"));

    chooseKind(2);
    EXPECT_FALSE(pane()->tipView()->isVisible());
    // The button follows the tip: unchecked means closed.
    EXPECT_FALSE(pane()->helpTipButton()->isChecked());

    // A new application object has nothing but the stored flag to go by.
    delegate.reset();
    launch();
    scanToResults();
    EXPECT_FALSE(pane()->tipView()->isVisible());
    click(pane()->helpTipButton());
    ASSERT_TRUE(waitFor([this] { return !pane()->tipAnimating(); }, 3000));
    EXPECT_TRUE(pane()->tipView()->isVisible());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("ExtesionTipShow"));
}

// Only a Safari extension is planted, so kind 3 is empty while the Safari pane serves as the
// contrast.
TEST_F(ExtensionScreenTest, AnEmptyKindShowsItsNoticeWithBothSelectViewsHidden)
{
    plantSafari("Only");
    launch();
    scanToResults();
    EXPECT_TRUE(pane()->dataShowView()->isVisible());
    // With an item present and nothing checked, the button that checks all is the one shown.
    EXPECT_TRUE(pane()->allCheckButton()->isVisible());
    EXPECT_FALSE(pane()->allDecheckButton()->isVisible());
    chooseKind(3);
    EXPECT_TRUE(pane()->noDataView()->isVisible());
    EXPECT_EQ(pane()->noDataText()->text(), "No unneeded item to be removed");
    EXPECT_FALSE(pane()->dataShowView()->isVisible());
    EXPECT_FALSE(pane()->allCheckButton()->isVisible());
    EXPECT_FALSE(pane()->allDecheckButton()->isVisible());
}

TEST_F(ExtensionScreenTest, HoverShowsThePathBarAndFinderRevealsTheItem)
{
    plantAll();
    launch();
    scanToResults();
    const AppItemPtr blocker = itemNamed("Blocker");
    // Kept from before the hover ends, to read the painted line afterwards.
    const int line = pane()->lineOf(blocker);
    // Looking the cell up hovers its line, which also sets the current row and brings the path
    // bar.
    CustomTableCellView *cell = cellOfItem(blocker);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(pane()->pathVC(), nullptr);
    EXPECT_GE(pane()->currentRow(), 0);
    EXPECT_TRUE(ExtensionDetailFileViewController::finderButtonOf(cell)->isVisible());
    EXPECT_EQ(ExtensionDetailFileViewController::finderButtonOf(cell)->toolTip(), "Show in Finder");
    click(ExtensionDetailFileViewController::finderButtonOf(cell));
    // The request to the file manager is collected here, so no real window opens.
    ASSERT_FALSE(opened.isEmpty());
    // Scrolling ends the hover.
    pane()->tableClipBoundsChanged();
    // The end of the hover resets the row and drops the path bar and the live cell together, so
    // the cell pointer from above must not be used from here on.
    EXPECT_EQ(pane()->currentRow(), -1);
    EXPECT_EQ(pane()->pathVC(), nullptr);
    // The live cell went: the painted line shows the name again.
    EXPECT_EQ(pane()->tableView()->hoveredCell(), nullptr);
    EXPECT_EQ(pane()->tableView()->lineData(line, Qt::DisplayRole).toString(), "Blocker");
}

// Two browsers run but only Safari has a checked item, so the sheet must name Safari alone.
// Cancelling leaves the files in place and the check mark set, so the later removal needs no new
// click on the item.
TEST_F(ExtensionScreenTest, RunningSafariAsksToQuitAndRemovesNothingUntilItHasQuit)
{
    plantAll();
    launch();
    scanToResults();
    running = {runningApp(41, "com.apple.Safari"), runningApp(42, "com.google.Chrome")};
    checkItem(itemNamed("Blocker"));
    click(screen()->disableButton());
    ASSERT_NE(screen()->sheet(), nullptr);
    // The sheet exists as soon as the click returns but may become visible a little later.
    ASSERT_TRUE(waitFor([this] { return screen()->sheet()->isVisible(); }, 3000));
    ASSERT_EQ(screen()->sheet()->apps().size(), 1);
    EXPECT_EQ(screen()->sheet()->apps().first().pid, 41);
    EXPECT_TRUE(screen()->sheet()->messageText()->text().contains("Some applications should be closed for complete cleanup."));
    // Still on the results, with no cleaning screen made: the sheet comes before any removal.
    EXPECT_EQ(screen()->state(), ExtensionViewController::Results);
    EXPECT_EQ(screen()->cleanReportVC(), nullptr);
    click(screen()->sheet()->findChild<QPushButton *>("cancelButton2"));
    EXPECT_FALSE(screen()->sheet()->isVisible());
    // Time for a wrong removal to happen, which must not.
    QTest::qWait(100);
    EXPECT_TRUE(QFileInfo::exists(safariExtension()));

    // Safari has quit and Chrome still runs, which must not hold the removal up.
    running = {runningApp(42, "com.google.Chrome")};
    removeToReport();
    EXPECT_FALSE(QFileInfo::exists(safariExtension()));
}

// The reverse case: browsers run, but the checked item is a widget and belongs to neither of them.
TEST_F(ExtensionScreenTest, RunningChromeWithoutACheckedChromeItemRemovesWithoutTheSheet)
{
    plantAll();
    launch();
    scanToResults();
    running = {runningApp(42, "com.google.Chrome"), runningApp(43, "org.mozilla.firefox")};
    chooseKind(3);
    checkItem(itemNamed("Weather"));
    removeToReport();
    // The sheet may not have been made at all, so a null pointer passes as well as a hidden one.
    EXPECT_TRUE(screen()->sheet() == nullptr || !screen()->sheet()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(widget()));
}

// Follows the same set of paths through the cleaning screen, the report and the result object,
// then goes back to results that hold only what is left.
TEST_F(ExtensionScreenTest, RemovalFeedsTheCleaningScreenFirstThenTheReportAndBackReloads)
{
    plantAll();
    launch();
    scanToResults();
    chooseKind(1);
    const AppItemPtr beta = itemNamed("Beta");
    // Beta's last row is its cache, so Beta is removed in part while Alpha, with its single row,
    // goes entirely.
    checkRow(beta->fileDatas().last());
    checkItem(itemNamed("Alpha"));
    QStringList checked;
    // The expected paths are collected before the removal, because Beta loses its checked row
    // through it.
    for (const AppItemPtr &item : {itemNamed("Alpha"), beta}) {
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (row->isCheck())
                checked.append(row->path());
        }
    }
    checked.sort();
    ASSERT_EQ(checked.size(), 2);

    click(screen()->disableButton());
    // Looked at before the wait below, since the controller is gone once the report is up.
    ASSERT_NE(screen()->cleanReportVC(), nullptr);
    QStringList lines;
    for (const CleanDataPtr &line : screen()->cleanReportVC()->datas())
        lines.append(line->path());
    lines.sort();
    EXPECT_EQ(lines, checked);
    EXPECT_EQ(screen()->state(), ExtensionViewController::Removing);
    // Waits for the state and for the end of the movement, so the checks do not meet a
    // half-changed screen.
    ASSERT_TRUE(waitFor([this] { return screen()->state() == ExtensionViewController::Report && !screen()->isAnimating(); }));

    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->extensions());
    EXPECT_FALSE(report->isCleaning());
    EXPECT_EQ(pathsOf(report->datas()), checked);
    EXPECT_EQ(pathsOf(screen()->cleanResult()->removeObjs()), checked);
    EXPECT_EQ(screen()->cleanReportVC(), nullptr);
    for (const QString &path : checked)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(chromeBeta()));

    click(report->backButton());
    EXPECT_EQ(screen()->state(), ExtensionViewController::Results);
    EXPECT_TRUE(screen()->twoView()->isVisible());
    EXPECT_FALSE(screen()->reportView()->isVisible());
    // Alpha went as a whole; Beta keeps its folder row.
    EXPECT_EQ(summary(), "7   extensions were found");
    // Eight items less Alpha leave the seven counted above; Beta still counts with one row.
    EXPECT_EQ(pane()->showData(), AppItemList{beta});
    // With a single row left Beta has no children any more, so the outline is down to one line.
    EXPECT_EQ(pane()->tableView()->count(), 1);
    // The checked rows left with the removal, so nothing is selected.
    EXPECT_FALSE(screen()->disableButton()->isEnabled());
}
