/*
 * Walks the alias finder through its whole course, from chosen folders through scan, results,
 * repointing and sorting to the clean and its report, checking the screen, the engine and the disk
 * against each other. Most tests build DesktopAliases before launch(), so the scan finds two
 * broken entries and one valid one. Scans and cleans end later, so each is followed by a wait for
 * the work to stop and its end button to show. Responders replace the open panel, and a refusing
 * remover stands in where a clean has to fail in part.
 */
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "AliasShredderScreenFixture.h"
#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasCleanProgressViewController.h"
#include "alias-shredder/ui/AliasDetailFileViewController.h"
#include "alias-shredder/ui/AliasDetailViewController.h"
#include "alias-shredder/ui/AliasFileCell.h"
#include "alias-shredder/ui/AliasModuleCell.h"
#include "alias-shredder/ui/AliasProgressRow.h"
#include "alias-shredder/ui/AliasReportView.h"
#include "alias-shredder/ui/AliasScanProgressViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "platform/AliasFile.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/FileManagerAddation.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ReportView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"
#include "vc/window/MainWindow.h"

namespace {

using AliasScreen = AliasShredderScreenTest;

AliasHelper &engine()
{
    // The shared instance is the one the screen works on, so counts read here are those its last
    // scan, repoint or clean left behind.
    return *AliasHelper::shareAliasHelper();
}

// On the Desktop: a link whose target is gone, an alias file whose target
// is gone, and an alias file whose target is there.
// The row of the broken alias at `path` in the shown pane.
int rowOf(AliasDetailFileViewController *pane, const QString &path)
{
    // Matching is by full path, and the result is the cell's own row number, the one onFix()
    // takes. A path that has no cell in this pane gives -1.
    for (AliasFileCell *cell : pane->cells()) {
        if (cell->entry()->path() == path)
            return cell->row();
    }
    return -1;
}

// Members are initialised in the order they are declared, so `desktop` has to stay first: the
// three alias paths below are built from it.
struct DesktopAliases
{
    QString desktop = JunkScreenTest::homePath("Desktop");
    QString goneLink = desktop + "/Old project link";
    QString brokenAlias = desktop + "/Budget alias";
    QString validAlias = desktop + "/Thesis alias";
    QString target = JunkScreenTest::homePath("Documents/thesis.txt");

    DesktopAliases()
    {
        QDir().mkpath(desktop);
        // A symbolic link can be made to a path that does not exist, so this one is broken from
        // the start.
        QFile::link(JunkScreenTest::homePath("Projects/gone"), goneLink);
        const QString budget = JunkScreenTest::homePath("Documents/budget.txt");
        JunkScreenTest::makeFile("Documents/budget.txt", 10);
        // The budget file exists just long enough for the alias to be written to it; removing it
        // next is what breaks the alias.
        AliasFile::write(brokenAlias, budget);
        QFile::remove(budget);
        AliasFile::write(validAlias, target);
    }
};

TEST_F(AliasScreen, WithAccessTheDesktopIsPreselectedAndAScanListsBothKinds)
{
    DesktopAliases fixture;
    launch();
    AliasViewController *screen = openAlias();
    EXPECT_EQ(screen->files(), QStringList{fixture.desktop});
    EXPECT_TRUE(screen->scanButton()->isEnabled());
    // No list row shows the alias finder: its state has a slot of its own.
    EXPECT_EQ(screen->index(), ToolCatalog::AliasScreen);
    // A result of -1 means that no row in the tool list belongs to this screen.
    EXPECT_EQ(ToolCatalog::rowForScreen(ToolCatalog::AliasScreen), -1);

    screen->onScan();
    // These checks run straight after onScan(), before the test waits, so they see the scan under
    // way: state 1 now, state 2 once it has ended.
    EXPECT_TRUE(delegate->isDoingWork());
    EXPECT_FLOAT_EQ(screen->scanProgressView()->speed(), 0.04f);
    EXPECT_EQ(delegate->state(ToolCatalog::AliasScreen), 1);
    // Both conditions are needed: the work has stopped and the page has reached its end, where the
    // restart button shows.
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->newRestartButton()->isVisible(); }));
    EXPECT_FALSE(delegate->isDoingWork());
    EXPECT_EQ(delegate->state(ToolCatalog::AliasScreen), 2);
    // The finished scan must set its own slot and leave that of another tool at 0.
    EXPECT_EQ(delegate->state(ToolCatalog::SimilarPhotosScreen), 0);
    for (const auto *row : screen->scanProgressVC()->rows())
        EXPECT_FALSE(row->isWorking());
    EXPECT_TRUE(screen->scanProgressVC()->pathLabel()->text().isEmpty());

    // The dead link and the alias to the removed budget file make two; the thesis alias is the one
    // valid entry.
    EXPECT_EQ(engine().breakAliasCount(), 2);
    EXPECT_EQ(engine().aliasCount(), 1);
    ASSERT_FALSE(notifier.delivered.isEmpty());
    // Just the ending is compared, so the start of the message is left open.
    EXPECT_TRUE(notifier.delivered.last().second.endsWith("alias files can be cleaned"));
    EXPECT_TRUE(screen->removeButton()->isVisible());
    EXPECT_TRUE(screen->removeButton()->isEnabled());
}

TEST_F(AliasScreen, TheWholeHomeFolderGetsTheSlowBar)
{
    launch();
    AliasViewController *screen = openAlias();
    // The second case puts the home folder after another one, so the slow speed must come from its
    // being anywhere in the list, not from its being first.
    for (const auto &[folders, speed] : {std::pair{QStringList{homePath("Desktop")}, 0.04f},
             std::pair{QStringList{homePath("Documents"), FileManagerAddation::homePath()}, 0.005f}}) {
        SCOPED_TRACE(folders.join(',').toStdString());
        // datas() hands out the screen's own list, so changing it through the pointer replaces the
        // chosen folders without an open panel.
        screen->selectFileVC()->datas()->clear();
        *screen->selectFileVC()->datas() = folders;
        screen->onScan();
        EXPECT_FLOAT_EQ(screen->scanProgressView()->speed(), speed);
        ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->newRestartButton()->isVisible(); }));
        // Restarting returns the screen to its start, so that the next turn of the loop can scan
        // again.
        click(screen->newRestartButton());
    }
}

TEST_F(AliasScreen, WithoutAccessNothingIsChosenAndACancelledSheetLeavesTheScreenIdle)
{
    launch(false);
    AliasViewController *screen = openAlias();
    EXPECT_TRUE(screen->files().isEmpty());
    EXPECT_FALSE(screen->scanButton()->isEnabled());
    int sheets = 0;
    // An empty list is what a cancelled panel answers. The count shows that the sheet came up
    // exactly once.
    OpenPanel::setResponder([&sheets](const OpenPanelOptions &options) {
        ++sheets;
        EXPECT_FALSE(options.canChooseFiles);
        return QStringList();
    });
    // onScan() is called directly because the scan button is disabled while nothing is chosen.
    screen->onScan();
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(screen->isDoing());
    EXPECT_FALSE(delegate->isDoingWork());
    EXPECT_EQ(delegate->state(ToolCatalog::AliasScreen), 0);
}

TEST_F(AliasScreen, CategoryBoxesCycleAndTheRowsShowTheirCounts)
{
    DesktopAliases fixture;
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailViewController *page = screen->detailVC();
    const QList<AliasModuleCell *> cells = page->categoryCells();
    // Two categories are expected, with the broken entries at index 0 and the valid ones at index
    // 1.
    ASSERT_EQ(cells.size(), 2);
    // Broken aliases come checked, valid ones not.
    EXPECT_EQ(cells[0]->countText()->text(), "2 Items");
    EXPECT_EQ(cells[1]->countText()->text(), "1 Items");
    // A row with nothing checked shows its count dimmer, and still readable.
    const QColor checkedInk = cells[0]->countText()->palette().color(QPalette::WindowText);
    const QColor uncheckedInk = cells[1]->countText()->palette().color(QPalette::WindowText);
    // Dimmer means a lower lightness here, and the loop below keeps that from going so far that
    // the text becomes unreadable.
    EXPECT_LT(uncheckedInk.lightness(), checkedInk.lightness());
    for (AliasModuleCell *cell : cells)
        EXPECT_GE(TextContrast::ratioOf(delegate->window(), cell->countText()), 4.5) << cell->countText()->text().toStdString();
    EXPECT_TRUE(screen->removeButtonOnDetail()->isEnabled());
    EXPECT_FALSE(screen->detailTopDes()->text().isEmpty());

    // The steps build on each other, so their order matters. From 2 broken and 0 valid checked,
    // the clicks give 0 and 0, then 0 and 1, then 2 and 1, then 2 and 0.
    const struct
    {
        int category;
        qint64 brokenChecked;
        qint64 validChecked;
    } clicks[] = {
        {0, 0, 0}, // some checked: all off
        {1, 0, 1}, // none checked: all on
        {0, 2, 1},
        {1, 2, 0},
    };
    for (const auto &step : clicks) {
        click(cells[step.category]->checkBox());
        EXPECT_EQ(engine().breakAliasCountWithCheck(), step.brokenChecked);
        EXPECT_EQ(engine().aliasCountWithCheck(), step.validChecked);
    }
    click(page->allDecheckButton());
    EXPECT_EQ(engine().breakAliasCountWithCheck() + engine().aliasCountWithCheck(), 0);
    // With nothing checked there is nothing to clean, so the button goes off and the heading
    // empties until something is checked again.
    EXPECT_FALSE(screen->removeButtonOnDetail()->isEnabled());
    EXPECT_TRUE(screen->detailTopDes()->text().isEmpty());
    EXPECT_TRUE(page->allCheckButton()->isVisible());
    click(page->allCheckButton());
    // All three entries count now, the two broken and the valid one, although the valid one was
    // not checked after the scan.
    EXPECT_EQ(engine().breakAliasCountWithCheck() + engine().aliasCountWithCheck(), 3);
    EXPECT_TRUE(screen->removeButtonOnDetail()->isEnabled());
}

TEST_F(AliasScreen, OnlyBrokenEntriesOfferRepointingAndScrollingHidesHoverControls)
{
    DesktopAliases fixture;
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailViewController *page = screen->detailVC();
    for (int category : {0, 1}) {
        SCOPED_TRACE(category);
        click(page->categoryCells()[category]);
        // The pane is fetched after the click, because choosing a category changes which pane is
        // shown.
        AliasDetailFileViewController *pane = page->shownPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_FALSE(pane->cells().isEmpty());
        AliasFileCell *cell = pane->cells().first();
        // Entering the cell by hand stands in for the mouse moving over it, which brings up the
        // row's controls.
        pane->enterCell(cell);
        EXPECT_TRUE(cell->finderButton()->isVisible());
        EXPECT_TRUE(cell->viewerButton()->isVisible());
        EXPECT_TRUE(cell->folderText()->isVisible());
        // A valid alias has nothing to repair, so the fix button belongs to category 0 alone.
        EXPECT_EQ(cell->fixButton()->isVisible(), category == 0);
        pane->tableClipBoundsChanged();
        EXPECT_FALSE(cell->fixButton()->isVisible());
        EXPECT_FALSE(cell->finderButton()->isVisible());
        // After a scroll the row under the mouse may be another one, so the pane forgets the
        // current row as well as hiding its controls.
        EXPECT_EQ(pane->currentRow(), -1);
    }
}

TEST_F(AliasScreen, RepointingMovesABrokenEntryToTheValidListAndARefusalChangesNothing)
{
    DesktopAliases fixture;
    launch();
    AlertPanel::setResponder(nullptr); // the refusal sheet is shown for real
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    ASSERT_EQ(pane->index(), 0);
    QString answer = homePath("Documents/nowhere.txt");
    // `answer` is captured by reference, so the same responder first offers a path that does not
    // exist and later, once the variable is changed, the real target.
    OpenPanel::setResponder([&answer](const OpenPanelOptions &options) {
        EXPECT_EQ(options.prompt, "Fix Alias...");
        EXPECT_TRUE(options.canChooseFiles && options.canChooseDirectories && !options.allowsMultipleSelection);
        return QStringList{answer};
    });
    // The row is looked up by path, so the test does not depend on the order in which the scan
    // lists the two broken entries.
    const int row = rowOf(pane, fixture.brokenAlias);
    ASSERT_GE(row, 0);
    pane->onFix(row);
    EXPECT_EQ(engine().breakAliasCount(), 2);
    EXPECT_EQ(engine().aliasCount(), 1);
    // A refusal says why on a sheet.
    QMessageBox *sheet = ToolScreenTest::shownAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(), "The alias was not fixed");
    EXPECT_EQ(sheet->informativeText(), "The chosen item is no longer there, so \"Budget alias\" was left as it is.");
    AliasShredderScreenTest::answer(sheet, 0, false);
    // The sheet has to be gone before the second attempt, so that nothing of the first refusal is
    // still open.
    ASSERT_TRUE(waitFor([] { return ToolScreenTest::shownAlert(0) == nullptr; }));

    answer = fixture.target;
    // The earlier row number still holds, because the refusal left the list as it was.
    pane->onFix(row);
    EXPECT_EQ(engine().breakAliasCount(), 1);
    ASSERT_EQ(engine().aliasCount(), 2);
    // alias(false) is the valid list. The repaired entry is added at its end and unchecked, so a
    // clean of checked entries passes over it.
    EXPECT_EQ(engine().alias(false).last()->path(), fixture.brokenAlias);
    EXPECT_FALSE(engine().alias(false).last()->isCheck());
    // The change must be on disk too, not just in the engine's lists.
    EXPECT_EQ(AliasFile::resolve(fixture.brokenAlias), fixture.target);
    EXPECT_EQ(screen->detailVC()->categoryCells()[0]->countText()->text(), "1 Items");
    EXPECT_EQ(pane->cells().size(), 1);
}

TEST_F(AliasScreen, FixingAnAliasChangedSinceTheScanWritesNothingAndASheetSaysWhy)
{
    DesktopAliases fixture;
    launch();
    AlertPanel::setResponder(nullptr); // the refusal sheet is shown for real
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    const int row = rowOf(pane, fixture.brokenAlias);
    ASSERT_GE(row, 0);
    // The user's own file took the alias's name after the scan.
    QFile::remove(fixture.brokenAlias);
    // The path stays the same while its content becomes an ordinary text file, so a check by name
    // alone would overwrite the user's notes.
    TestFiles::write(fixture.brokenAlias, "my budget notes");
    // The chosen target is a good one, so the refusal can come from nothing but the changed alias.
    OpenPanel::setResponder([&fixture](const OpenPanelOptions &) { return QStringList{fixture.target}; });
    pane->onFix(row);

    QMessageBox *sheet = ToolScreenTest::shownAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(), "The alias was not fixed");
    EXPECT_EQ(sheet->informativeText(),
        "\"Budget alias\" was changed or replaced after the scan, so Moravel left it as it is. Scan again to see it as it is now.");
    saveScreenshot("alias-fix-refused.png");
    answer(sheet, 0, false);
    // The bytes are read back to show that the refused fix wrote nothing. The counts and the row
    // stay as the scan left them; a new scan is needed to bring them up to date.
    EXPECT_EQ(TestFiles::read(fixture.brokenAlias), "my budget notes");
    EXPECT_EQ(engine().breakAliasCount(), 2);
    EXPECT_EQ(engine().aliasCount(), 1);
    EXPECT_GE(rowOf(pane, fixture.brokenAlias), 0);
}

TEST_F(AliasScreen, ARepointedAliasIsNotLeftJunkAtTheCleansEnd)
{
    DesktopAliases fixture;
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    OpenPanel::setResponder([&fixture](const OpenPanelOptions &) { return QStringList{fixture.target}; });
    pane->onFix(rowOf(pane, fixture.brokenAlias));
    ASSERT_EQ(engine().aliasCount(), 2);
    // The size is taken from the entry the scan itself found valid, picked by path because the
    // list now also holds the repaired alias.
    qint64 validSize = 0;
    for (const AliasObjPtr &entry : engine().alias(false)) {
        if (entry->path() == fixture.validAlias)
            validSize = entry->size();
    }
    ASSERT_GT(validSize, 0);

    click(screen->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
    // isSymLink() asks about the link itself. An existence check follows the link, so it would be
    // false for a dead link even if that were still there.
    EXPECT_FALSE(QFileInfo(fixture.goneLink).isSymLink());
    EXPECT_EQ(AliasFile::resolve(fixture.brokenAlias), fixture.target);
    // Only the valid alias the scan found is left to be looked at by hand.
    EXPECT_EQ(screen->cleanProgressVC()->manuSIzeText()->text(),
        QString("There are %1 junk files needs to deeply clean by manual").arg(CommonFunction::getSizeString(validSize)));
}

TEST_F(AliasScreen, SortingOrdersTheEnginesListBySizeAndName)
{
    launch();
    const QString folder = homePath("Sorted");
    // A record holds its target's path, so a longer target name gives the
    // alias a larger size (padding after the record would make it no alias).
    for (const auto &[name, size] : {std::pair{"b small", 1}, std::pair{"A large", 200}, std::pair{"a middle", 60}}) {
        const QString target = QStringLiteral("Sorted/%1 target %2").arg(name, QString(size, QLatin1Char('x')));
        makeFile(target, 1);
        const QString alias = folder + "/" + name;
        ASSERT_TRUE(AliasFile::write(alias, homePath(target)));
        // Removing the target makes the alias broken, which puts all three into the list that is
        // sorted below.
        QFile::remove(homePath(target));
    }
    AliasViewController *screen = openAlias();
    *screen->selectFileVC()->datas() = QStringList{folder};
    scanToEnd(screen);
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    const auto names = [] {
        QStringList shown;
        // The names come from the engine's broken list, not from the cells, so this shows that the
        // sort reorders the shared data itself.
        for (const AliasObjPtr &entry : engine().alias(true))
            shown << entry->name();
        return shown;
    };
    // For sizes, ascending puts the largest first: 200, 60, 1. For names, ascending runs from A to
    // Z.
    const struct
    {
        qint64 type;
        qint64 asc;
        QStringList order;
    } sorts[] = {
        {DataSource::Size, DataSource::Ascending, {"A large", "a middle", "b small"}},
        {DataSource::Size, DataSource::Descending, {"b small", "a middle", "A large"}},
        {DataSource::Name, DataSource::Ascending, {"A large", "a middle", "b small"}},
        {DataSource::Name, DataSource::Descending, {"b small", "a middle", "A large"}},
    };
    for (const auto &sort : sorts) {
        pane->ascData()->setType(sort.type);
        pane->ascData()->setAsc(sort.asc);
        // Type and direction are both set first; this call then applies them to the list and the
        // rows.
        pane->ascDataUpdate();
        EXPECT_EQ(names(), sort.order) << sort.type << " " << sort.asc;
        ASSERT_EQ(pane->cells().size(), 3);
        EXPECT_EQ(pane->cells().first()->entry()->name(), sort.order.first());
    }
}

// The shares come from a static function of two counts, so no application screen has to be
// launched.
TEST(AliasReportPie, SharesKeepTheSmallestVisible)
{
    // A share below 1/180, about 0.0056, is raised to it. With 1 broken and 999 valid the true
    // share of 0.001 becomes 0.0056 and the other stays 0.999; with 999 and 1 the larger share is
    // 1 minus the least.
    const float least = 1.0f / 180.0f;
    const struct
    {
        qint64 broken;
        qint64 valid;
        QList<float> shares;
    } cases[] = {
        {1, 999, {least, 0.999f}},
        {999, 1, {1.0f - least, least}},
        {3, 0, {1.0f}},
        {0, 2, {1.0f}},
        {1, 1, {0.5f, 0.5f}},
        {0, 0, {}},
    };
    for (const auto &c : cases) {
        const QList<float> shares = AliasReportView::pieShares(c.broken, c.valid);
        // The sizes must agree before the loop indexes both lists. A side with a count of zero
        // gets no slice, so 3 and 0 give one share and 0 and 0 give none.
        ASSERT_EQ(shares.size(), c.shares.size()) << c.broken << "/" << c.valid;
        for (int i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.shares[i], 1e-6) << c.broken << "/" << c.valid;
    }
}

TEST_F(AliasScreen, ACleanThatCannotRemoveEverythingReportsTheRestOnItsPie)
{
    DesktopAliases fixture;
    RefusingRemover remover;
    // Just the broken alias file is refused, so the same clean has one success, the dead link, and
    // one failure.
    remover.refused << fixture.brokenAlias;
    FileRemover::setInstance(&remover);
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    // Notifications posted by the launch and the scan are skipped by remembering how many there
    // were before the clean.
    const int before = int(posted.size());
    click(screen->removeButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
    // The date of the last clean is stored even though one item could not be removed.
    EXPECT_TRUE(UserDefaults::standard().value("aliasLastCleanDateKey").toDateTime().isValid());
    // Only the link went; its target was never there, the alias file was refused.
    EXPECT_FALSE(QFileInfo(fixture.goneLink).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fixture.brokenAlias));
    EXPECT_TRUE(QFileInfo::exists(fixture.validAlias));
    QList<Notification> finished;
    for (const Notification &note : posted.mid(before))
        if (note.name == "cleanFinishNotification")
            finished << note;
    // A clean that was refused in part still announces its end, and does so once.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().object.toMap().value("tool").toInt(), 7);
    EXPECT_TRUE(screen->cleanProgressVC()->cleanSizeText()->text().contains("Saved"));

    click(screen->doneButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    EXPECT_EQ(screen->firstPage(), AliasViewController::FirstPage::Report);
    AliasReportView *report = screen->reportView();
    EXPECT_FALSE(report->okView()->isVisible());
    EXPECT_TRUE(report->pie()->isVisible());
    // One full slice is expected, although the refused alias and the unchecked valid one are both
    // still on disk.
    EXPECT_EQ(report->pie()->dataSource(), QList<float>{1.0f});
    EXPECT_TRUE(screen->removeButton()->isVisible());
    EXPECT_TRUE(screen->removeButton()->isEnabled());
    saveScreenshot("alias-report-refused.png");

    // Once the remover lets it go, the report says what was removed.
    remover.refused.clear();
    // The second clean starts from the report without a new scan, so the refused entry must still
    // be in the engine's list and checked.
    click(screen->removeButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
    EXPECT_FALSE(QFileInfo::exists(fixture.brokenAlias));
    click(screen->doneButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    EXPECT_TRUE(report->okView()->isVisible());
    EXPECT_FALSE(screen->removeButton()->isVisible());
    EXPECT_TRUE(report->okText()->text().contains("of unneeded items were removed"));
}

TEST_F(AliasScreen, ACleanFromTheResultsReturnsToThem)
{
    DesktopAliases fixture;
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    click(screen->removeButtonOnDetail());
    // The screen notes where the clean was started, and that decides the page the done button
    // leads back to.
    EXPECT_TRUE(screen->cleanOnDetail());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
    EXPECT_FALSE(QFileInfo(fixture.goneLink).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(fixture.brokenAlias));
    EXPECT_TRUE(QFileInfo::exists(fixture.validAlias));
    EXPECT_TRUE(QFileInfo::exists(fixture.target));
    click(screen->doneButton());
    // The end of the animation alone does not tell which page came in, so the results panel must
    // also stand at x 0.
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming() && screen->detailParentView()->x() == 0; }));
    EXPECT_TRUE(screen->detailVC()->isVisible());
    EXPECT_EQ(engine().breakAliasCount(), 0);
    // With its last broken entry cleaned, the category shows its status image.
    EXPECT_EQ(screen->detailVC()->categoryCells()[0]->statusImage()->isVisible(), true);
    click(screen->backButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    EXPECT_EQ(screen->firstPage(), AliasViewController::FirstPage::Folders);
    // Back from the results resets the tool's state.
    EXPECT_EQ(delegate->state(ToolCatalog::AliasScreen), 0);
}

// The results and the report in each interface language: every text fits
// at the window's smallest size and nothing paints wrongly.
class AliasLanguages : public AliasShredderScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(AliasLanguages, TheResultsAndTheReportFit)
{
    DesktopAliases fixture;
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    RefusingRemover remover;
    // One refused file keeps something left over, so the report page measured at the end has its
    // pie and clean button rather than the all-done text.
    remover.refused << fixture.brokenAlias;
    FileRemover::setInstance(&remover);
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    const QString lang = QString::fromLatin1(GetParam());
    AliasViewController *screen = openAlias();
    TextFit::expectFitsWhenSettled(window, "alias folders, " + lang);
    scanToEnd(screen);
    TextFit::expectFitsWhenSettled(window, "alias scan end, " + lang);
    saveScreenshot("alias-scan-end-" + lang + ".png");
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    // The hover controls are brought up first, so their texts are measured together with the
    // row's.
    pane->enterCell(pane->cells().first());
    TextFit::expectFitsWhenSettled(window, "alias results, " + lang);
    saveScreenshot("alias-results-" + lang + ".png");
    click(screen->detailVC()->categoryCells()[1]);
    TextFit::expectFitsWhenSettled(window, "alias valid list, " + lang);
    // The clean is started from the first page this time, which leads its done button to the
    // report instead of the results.
    click(screen->backButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    click(screen->removeButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
    TextFit::expectFits(window, "alias clean end, " + lang);
    saveScreenshot("alias-clean-end-" + lang + ".png");
    click(screen->doneButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    TextFit::expectFitsWhenSettled(window, "alias report, " + lang);
    saveScreenshot("alias-report-" + lang + ".png");
    // The watcher was set up before the first page was opened, so this one check covers the
    // painting of each page visited above.
    painter.expectNone("alias finder");
}

INSTANTIATE_TEST_SUITE_P(Languages, AliasLanguages, ::testing::Values("en", "ja", "zh-Hans"));

} // namespace
