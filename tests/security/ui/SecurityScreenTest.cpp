/*
 * Tests the virus-scan screen from the choice of a scan type through the scan, the report and the
 * list of findings to the removal and back. Two plain tests check static helpers for time text and
 * scan folders; the others drive the running application through the fixture. Most follow one
 * path: plant files, launch, choose a type, wait for the report, open the details. The findings
 * live in the shared scan engine, so the tests compare what the screen shows with that list and
 * with the files left on disk. The guide tests keep the first-run guide open, which launch() would
 * otherwise dismiss.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

#include "SecurityScreenFixture.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageView.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/SelectFilleViewController.h"
#include "security/ui/VirusClearProgressViewController.h"
#include "security/ui/VirusScanProgressViewController.h"
#include "support/GuideArrows.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/GuideViewController.h"

namespace {

// The pulse of a main button is a halo behind its pill, never a line of its
// own under it.
void expectPulseBehind(const QWidget *window, const QWidget *glow, const QWidget *button, const char *which)
{
    // Glow and button may have different parents, so both are brought into the window's
    // coordinates before they are compared.
    const auto inWindow = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    ASSERT_TRUE(button->isVisible()) << which;
    EXPECT_TRUE(inWindow(glow).contains(inWindow(button))) << which;
    // Together with the containment above, this allows the glow 0 to 8 pixels more height than the
    // button: behind a button 40 high it may be 40 to 48 high.
    EXPECT_LE(glow->height(), button->height() + 8) << which;
}

// Rows 0 to 2 count the checked findings by kind, with spyware in row 2. Row 3 holds the number of
// scanned files and row 4 the time taken.
QString valueOf(SecurityViewController *screen, int row)
{
    return screen->reportValue(row)->text();
}

// The English text with the plural for one as well: items(1) is "1 Items". Tests in other
// languages don't use it.
QString items(qint64 n)
{
    return QStringLiteral("%1 Items").arg(n);
}

// The information window is opened by the screen and no accessor hands it out, so it is looked for
// among the application's top-level windows. A closed one that still exists doesn't count.
FileInfoWindow *shownInfoWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<FileInfoWindow *>(window); info && info->isVisible())
            return info;
    }
    return nullptr;
}

// A right click as the platform delivers it: the menu it pops up, or nullptr.
QMenu *rightClick(QWidget *widget, const QPoint &at)
{
    // The event carries both the position in the widget and the one on the screen. It is delivered
    // before sendEvent returns, so the menu can be read right afterwards.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

// A larger unit appears only above its limit, not at it: 60 is still " 60 s" and 61 becomes "1 m 1
// s"; 3600 is "60 m 0 s" and 3601 becomes "1 h 0 m 1 s". Fractions are cut off, so 45.9 gives 45.
// A text of seconds alone begins with a space.
TEST(SecurityTimeText, SecondsMinutesAndHours)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {0, " 0 s"},
        {45, " 45 s"},
        {45.9, " 45 s"},
        {60, " 60 s"},
        {61, "1 m 1 s"},
        {3600, "60 m 0 s"},
        {3601, "1 h 0 m 1 s"},
        {3661, "1 h 1 m 1 s"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(SecurityViewController::covertString(entry.seconds), QString::fromLatin1(entry.text)) << entry.seconds;
}

// Type 0 is the Home Scan and type 1 the Custom Scan. Both helpers are static, so no window is
// needed here.
TEST(SecurityRoots, HomeScanTakesTheEightFoldersAndCustomScanDropsNestedOnes)
{
    const QString home = TestEnvironment::home();
    QStringList eight;
    for (const char *name : {"Public", "Pictures", "Documents", "Downloads", "Music", "Movies", "Sites", "Desktop"})
        eight.append(home + QLatin1Char('/') + QLatin1String(name));
    // The chosen folders are ignored for a Home Scan. The comparison includes the order of the
    // eight names.
    EXPECT_EQ(SecurityViewController::typePaths(0, {"/elsewhere"}), eight);

    // "/a/b" and "/a/b/c" lie inside "/a" and go, although one of them comes before it in the
    // list. "/ab" merely begins with the same letters and stays, so whole folder names must be
    // compared. The folders that remain keep their order.
    const QStringList chosen = {home + "/a/b", home + "/a", home + "/ab", home + "/a/b/c", home + "/d"};
    EXPECT_EQ(SecurityViewController::typePaths(1, chosen), QStringList({home + "/a", home + "/ab", home + "/d"}));
    EXPECT_TRUE(SecurityViewController::typePaths(1, {}).isEmpty());
    // The root contains all other folders, so it is the one left.
    EXPECT_EQ(SecurityViewController::typePaths(1, {home + "/x", "/"}), QStringList({"/"}));

    // Only the whole start volume slows the bar down.
    EXPECT_FLOAT_EQ(SecurityViewController::barSpeed(0, {"/"}), 0.0003f);
    // An ordinary folder gets the normal speed; with "/" anywhere in a Custom Scan's list, the
    // speed is 10,000 times smaller. A Home Scan ignores the list here too.
    EXPECT_FLOAT_EQ(SecurityViewController::barSpeed(1, {home + "/a"}), 0.0003f);
    EXPECT_FLOAT_EQ(SecurityViewController::barSpeed(1, {home + "/a", "/"}), 0.00000003f);
}

// Calls enterCell and exitCell directly instead of moving the pointer, so the result doesn't
// depend on where the real pointer is.
TEST_F(SecurityScreenTest, TheChooserLightsTheRowUnderThePointerAndOffersTheTwoTypes)
{
    launch();
    VirScanTypeViewController *chooser = screen()->typeVC();
    EXPECT_EQ(screen()->currentPage(), screen()->fileSlectView());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(screen()->scanButton()->isVisible());
    // Taken before the pointer enters, as the picture to compare the lit row with.
    const QImage unlit = chooser->rowView(0)->grab().toImage();
    chooser->enterCell(0);
    EXPECT_TRUE(chooser->isLit(0));
    {
        // The light fills the row, to its corners, not a small square in it.
        const QImage lit = chooser->rowView(0)->grab().toImage();
        // Both points lie three pixels in from their corner: in a row 300 wide, the last pixel is
        // 299 and the second point is at 296.
        for (const QPoint &corner : {QPoint(3, 3), QPoint(lit.width() - 4, lit.height() - 4)})
            EXPECT_NE(lit.pixelColor(corner), unlit.pixelColor(corner)) << "no light at " << corner.x() << "," << corner.y();
    }
    chooser->enterCell(1);
    // Entering row 1 puts out row 0 without an exitCell(0), so at most one of the two is lit.
    EXPECT_FALSE(chooser->isLit(0));
    EXPECT_TRUE(chooser->isLit(1));
    EXPECT_EQ(chooser->currentRow(), 1);
    chooser->exitCell(1);
    EXPECT_FALSE(chooser->isLit(1));
    // -1 means that the pointer is on no row.
    EXPECT_EQ(chooser->currentRow(), -1);

    // Custom Scan: the folder list, with Scan off while it is empty.
    chooseType(1);
    EXPECT_TRUE(screen()->selectFileListParent()->isVisible());
    EXPECT_TRUE(screen()->virBackButton()->isVisible());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_FALSE(screen()->scanButton()->isEnabled());
    // Its title, description and hint lie on the light page.
    saveScreenshot("security-custom-en.png");
    TextContrast::expectReadable(delegate->window(), screen()->selectFileListParent(), "custom virus scan");
    click(screen()->virBackButton());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(screen()->scanButton()->isVisible());
}

// The whole way through the screen in one run. The order matters, as each part starts from the
// findings the part before it left: three at first, one after the first removal, none after the
// second.
TEST_F(SecurityScreenTest, HomeScanReportsDetailRemovesTheCheckedAndGoesBack)
{
    plantInfected();
    launch();
    PainterWarnings painter;
    saveScreenshot("security-chooser-en.png");
    TextFit::expectFits(delegate->window(), "virus chooser, en");
    chooseType(0);
    EXPECT_EQ(screen()->scanType(), 0);
    // The scan runs in the background and is still going when the click returns, so the scanning
    // page can be checked before the wait.
    EXPECT_TRUE(screen()->isDoing());
    // The state the shell keeps for this screen goes from 0 at the chooser to 1 during the scan
    // and 2 with the report, and back to 0 on Start over.
    EXPECT_EQ(delegate->state(ToolCatalog::SecurityScreen), 1);
    saveScreenshot("security-scanning-en.png");
    waitForReport();
    saveScreenshot("security-report-en.png");
    TextFit::expectFits(delegate->window(), "virus report, en");
    expectPulseBehind(delegate->window(), screen()->removeImage(), screen()->removeButton(), "REMOVE");

    EXPECT_EQ(valueOf(screen(), 0), items(1));
    EXPECT_EQ(valueOf(screen(), 1), items(1));
    EXPECT_EQ(valueOf(screen(), 2), items(1));
    // At least the four planted files; the fixture home may hold more. The row below is therefore
    // compared with the engine's own count and not with a fixed number.
    EXPECT_GE(engine().scanCount(), 4);
    EXPECT_EQ(valueOf(screen(), 3), items(engine().scanCount()));
    EXPECT_TRUE(valueOf(screen(), 4).endsWith(" s"));
    EXPECT_EQ(delegate->state(ToolCatalog::SecurityScreen), 2);
    EXPECT_TRUE(screen()->removeButton()->isEnabled());
    EXPECT_TRUE(screen()->scanProgressVC()->finish());

    openDetail();
    saveScreenshot("security-detail-en.png");
    TextFit::expectFits(delegate->window(), "virus detail, en");
    ASSERT_EQ(detail()->rowCount(), 3);
    // Malware, then spyware, then virus, as the scan left them.
    EXPECT_EQ(list()->categoryText(0), "Malware");
    EXPECT_EQ(list()->categoryText(1), "Spyware");
    EXPECT_EQ(list()->categoryText(2), "Virus");
    EXPECT_EQ(list()->nameText(0), "installer.bin");

    // The folder and the two buttons only on hover; scrolling hides them.
    EXPECT_FALSE(list()->showsFolderAndButtons(0));
    detail()->enterCell(0);
    EXPECT_TRUE(list()->showsFolderAndButtons(0));
    EXPECT_FALSE(list()->finderRect(0).isEmpty());
    detail()->enterCell(1);
    EXPECT_FALSE(list()->showsFolderAndButtons(0));
    // Stands for scrolling. The row under the pointer is forgotten, because the rows have moved
    // beneath it.
    detail()->tableClipBoundsChanged();
    EXPECT_FALSE(list()->showsFolderAndButtons(1));
    EXPECT_EQ(detail()->currentRow(), -1);

    // Keep the spyware file.
    clickCheck(rowOf(spywareFile()));
    // The flag records that the checks have changed. After Back, the spyware row of the report has
    // dropped from 1 to 0 although the file is still listed.
    EXPECT_TRUE(detail()->refreshFlag());
    click(screen()->backButton());
    EXPECT_EQ(screen()->currentPage(), screen()->parentView());
    // The report counts what is checked.
    EXPECT_EQ(valueOf(screen(), 2), items(0));

    // Two of the three findings are checked now, so malware and virus are removed and the spyware
    // file stays.
    click(screen()->removeButton());
    EXPECT_TRUE(screen()->cleanListProgressParent()->isVisible());
    waitForRemoved();
    saveScreenshot("security-removed-en.png");
    expectPulseBehind(delegate->window(), screen()->doneImage(), screen()->doneButton(), "Continue");
    painter.expectNone("through the virus scan");
    EXPECT_FALSE(QFileInfo::exists(virusFile()));
    EXPECT_FALSE(QFileInfo::exists(malwareFile()));
    EXPECT_TRUE(QFileInfo::exists(spywareFile()));
    EXPECT_TRUE(QFileInfo::exists(cleanFile()));
    // Counts removed files, in contrast to the byte total checked below.
    EXPECT_EQ(screen()->cleanSize(), 2);
    EXPECT_TRUE(screen()->cleanProgressVC()->reportResult()->isVisible());
    EXPECT_TRUE(screen()->cleanProgressVC()->finish());
    // The cleaned total is in bytes.
    EXPECT_EQ(delegate->cleanTotle(), qint64(VirusTestRecord::eicarText().size() + malwareBytes().size()));

    // From the report the removal goes back to the report.
    click(screen()->doneButton());
    EXPECT_TRUE(screen()->reportParentView()->isVisible());
    EXPECT_EQ(valueOf(screen(), 0), items(0));
    // One finding is left, but it is unchecked, so there is nothing to remove.
    EXPECT_FALSE(screen()->removeButton()->isEnabled());

    // From the detail page it goes back to the detail page.
    openDetail();
    ASSERT_EQ(detail()->rowCount(), 1);
    // The remaining file has to be checked again first, since the remove button is disabled
    // without a checked finding.
    click(detail()->allCheckButton());
    click(screen()->removeButtonOnDetail());
    waitForRemoved();
    EXPECT_FALSE(QFileInfo::exists(spywareFile()));
    click(screen()->doneButton());
    EXPECT_EQ(screen()->currentPage(), screen()->detailParentView());
    EXPECT_TRUE(detail()->okImage()->isVisible());
    EXPECT_EQ(detail()->okTitleView()->text(), "Security");
    EXPECT_EQ(detail()->okDetailView()->text(), "There are no viruses to found");

    // Start over returns to the chooser.
    click(screen()->backButton());
    // Start over is on the report page, so the test leaves the detail page with Back before this
    // click.
    click(screen()->restartButton());
    EXPECT_EQ(screen()->currentPage(), screen()->fileSlectView());
    EXPECT_TRUE(screen()->typeVC()->isVisible());
    EXPECT_EQ(delegate->state(ToolCatalog::SecurityScreen), 0);
    // The path of the last scanned file must not show up when the next scan begins.
    EXPECT_TRUE(screen()->scanProgressVC()->pathLabel()->text().isEmpty());
}

// The opposite case to the test above: with no findings, both remove buttons are off, the pulse is
// hidden and the detail page shows its all-clear picture in place of the list controls.
TEST_F(SecurityScreenTest, AScanThatFindsNothingReportsZerosWithRemovalOff)
{
    TestFiles::write(cleanFile(), "clean");
    launch();
    chooseType(0);
    waitForReport();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(valueOf(screen(), row), items(0));
    EXPECT_FALSE(screen()->removeButton()->isEnabled());
    EXPECT_FALSE(screen()->removeImage()->isVisible());
    openDetail();
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    EXPECT_TRUE(detail()->okImage()->isVisible());
    EXPECT_FALSE(detail()->allCheckButton()->isVisible());
    EXPECT_FALSE(detail()->dropList()->isVisible());
}

TEST_F(SecurityScreenTest, NothingStartsWhileMemoryIsBeingFreed)
{
    plantInfected();
    launch();
    // Only the flag is set, no memory is freed. It needs the delegate, so it comes after launch().
    delegate->memoryVC()->setIsDoing(true);
    chooseType(0);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_EQ(screen()->currentPage(), screen()->fileSlectView());
    // The fixture's responder has answered the alert by now, and its text is the single one
    // collected since SetUp.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), "Memeory is freeing, do other task will become every slow");
    EXPECT_EQ(delegate->state(ToolCatalog::SecurityScreen), 0);
}

TEST_F(SecurityScreenTest, AHomeGrantOfAnotherFolderWarnsAndTheHomeItselfStartsTheScan)
{
    plantInfected();
    launch();
    // Home-folder access went away meanwhile.
    SettingModel::shareSettingModel().setSelectFile(false);
    UserDefaults::standard().removeObjectForKey("searchLocationKey");
    QStringList answers = {TestEnvironment::home() + "/Documents"};
    OpenPanelOptions asked;
    // Both variables are captured by reference: the options of the latest panel can be read
    // afterwards, and changing answers is enough to let the next panel return something else.
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked = options;
        return answers;
    });
    chooseType(0);
    EXPECT_FALSE(asked.allowsMultipleSelection);
    EXPECT_FALSE(asked.canChooseFiles);
    // Documents lies inside the home folder and is still refused; the grant has to be for the home
    // folder itself.
    EXPECT_TRUE(screen()->typeVC()->warningView()->isVisible());
    EXPECT_EQ(screen()->typeVC()->warningText()->text(), "Selection is not your home folder.");
    EXPECT_FALSE(screen()->isDoing());

    // A cancelled panel changes nothing.
    answers = {};
    // With no answer the panel counts as cancelled, and the screen stays at the chooser without a
    // scan.
    chooseType(0);
    EXPECT_FALSE(screen()->isDoing());

    answers = {TestEnvironment::home()};
    chooseType(0);
    EXPECT_FALSE(screen()->typeVC()->warningView()->isVisible());
    EXPECT_TRUE(screen()->isDoing());
    // The new grant is stored under the key that launch() fills, so the next Home Scan need not
    // ask.
    EXPECT_FALSE(UserDefaults::standard().value("searchLocationKey").toByteArray().isEmpty());
    waitForReport();
    EXPECT_EQ(engine().virs().size(), 3);
}

// Findings start out checked, and the sorts and buttons below build on that. Each step relies on
// the order and the checks the step before it left.
TEST_F(SecurityScreenTest, TheListSortsByTypeNameAndSelectionAndSelectsAll)
{
    plantInfected();
    launch();
    chooseType(0);
    waitForReport();
    openDetail();
    // Reads the engine's list, not the one on screen, because sorting rearranges the findings
    // themselves. The part after the last slash is enough to tell the files apart.
    auto paths = [] {
        QStringList list;
        for (const ScaneOuputObjectPtr &finding : engine().virs())
            list.append(finding->path().section('/', -1));
        return list;
    };
    DataSource *sort = detail()->ascData();
    // By threat name: Eicar, OSX.Expl, OSX.Malware.
    sort->setType(DataSource::Name);
    sort->setAsc(DataSource::Ascending);
    // The order set above takes effect with this call.
    detail()->ascDataUpdate();
    EXPECT_EQ(paths(), QStringList({"eicar.com", "helper.bin", "installer.bin"}));
    EXPECT_EQ(list()->nameText(0), "eicar.com");
    sort->setAsc(DataSource::Descending);
    detail()->ascDataUpdate();
    EXPECT_EQ(paths(), QStringList({"installer.bin", "helper.bin", "eicar.com"}));

    // By selection: the checked first when ascending, last when descending.
    clickCheck(1);
    // The click above was on row 1, helper.bin after the descending sort by name, and it took its
    // check away. The other two stay checked, so the unchecked file comes last when ascending and
    // first when descending.
    sort->setType(DataSource::Selection);
    sort->setAsc(DataSource::Ascending);
    detail()->ascDataUpdate();
    EXPECT_EQ(paths().last(), "helper.bin");
    sort->setAsc(DataSource::Descending);
    detail()->ascDataUpdate();
    EXPECT_EQ(paths().first(), "helper.bin");

    // By type: Malware, Spyware, Virus.
    sort->setType(DataSource::Size);
    // This list sorts by type under the key named Size.
    sort->setAsc(DataSource::Ascending);
    detail()->ascDataUpdate();
    EXPECT_EQ(paths(), QStringList({"installer.bin", "helper.bin", "eicar.com"}));

    // Select All / Deselect All and the remove button follow.
    EXPECT_TRUE(detail()->allDecheckButton()->isVisible());
    click(detail()->allDecheckButton());
    // The engine's count follows the button at once, and the remove button depends on it: off at
    // 0, on at 3.
    EXPECT_EQ(engine().selectCount(), 0);
    EXPECT_TRUE(detail()->allCheckButton()->isVisible());
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
    click(detail()->allCheckButton());
    EXPECT_EQ(engine().selectCount(), 3);
    EXPECT_TRUE(screen()->removeButtonOnDetail()->isEnabled());
    // Unchecking the last checked one turns Select All back on.
    for (int row = 0; row < 3; ++row)
        clickCheck(row);
    // Each click took away one check, from 3 down to 0, which is the same end as Deselect All.
    EXPECT_TRUE(detail()->allCheckButton()->isVisible());
    EXPECT_FALSE(screen()->removeButtonOnDetail()->isEnabled());
}

// A refused removal must not be reported as done: the file stays on disk and in the list, gets its
// mark and can be tried again.
TEST_F(SecurityScreenTest, AFileThatCannotBeRemovedStaysMarkedAndChecked)
{
    // Refuses one path and otherwise removes as the real remover does.
    struct Refusing : FileRemover
    {
        // The match is on the exact path, so the other two files go through the base class and
        // really disappear.
        bool removeItem(const QString &path) override { return path == refused ? false : FileRemover::removeItem(path); }
        QString refused;
    } remover;
    remover.refused = spywareFile();
    FileRemover::setInstance(&remover);
    plantInfected();
    launch();
    chooseType(0);
    waitForReport();
    openDetail();
    click(screen()->removeButtonOnDetail());
    waitForRemoved();
    // The remover is a local variable, so it is taken out before the test returns. The removal has
    // ended by then and needs it no longer.
    FileRemover::setInstance(nullptr);
    EXPECT_TRUE(QFileInfo::exists(spywareFile()));
    // Two of the three checked files were removed; the refused one isn't counted.
    EXPECT_EQ(screen()->cleanSize(), 2);
    click(screen()->doneButton());
    ASSERT_EQ(detail()->rowCount(), 1);
    EXPECT_TRUE(list()->showsCannotMark(0));
    EXPECT_FALSE(list()->cannotRect(0).isEmpty());
    EXPECT_TRUE(engine().virs().first()->isCheck());
    EXPECT_TRUE(screen()->removeButtonOnDetail()->isEnabled());
}

// Walks through the same pages in another language and checks that texts fit and can be read. It
// looks for no fixed wording, so one method serves for any language code.
class SecurityScreenLanguages : public SecurityScreenTest
{
protected:
    void pagesIn(const QString &code)
    {
        plantInfected();
        // Set before launch() so that the window is built in this language from the start.
        UserDefaults::standard().setValue("LanguageSetting", code);
        launch();
        saveScreenshot("security-chooser-" + code + ".png");
        TextFit::expectFits(delegate->window(), "virus chooser, " + code);
        chooseType(1);
        saveScreenshot("security-custom-" + code + ".png");
        TextFit::expectFits(delegate->window(), "custom virus scan, " + code);
        TextContrast::expectReadable(delegate->window(), screen()->selectFileListParent(), "custom virus scan, " + code);
        // The Custom Scan page is visited for its texts alone; the scan itself starts from the
        // chooser, so the test goes back first.
        click(screen()->virBackButton());
        chooseType(0);
        saveScreenshot("security-scanning-" + code + ".png");
        TextFit::expectFits(delegate->window(), "virus scanning, " + code);
        waitForReport();
        saveScreenshot("security-report-" + code + ".png");
        TextFit::expectFits(delegate->window(), "virus report, " + code);
        expectPulseBehind(delegate->window(), screen()->removeImage(), screen()->removeButton(), "REMOVE");
        // "Detailed Results" and "Start over" on the dark secondary pill.
        EXPECT_GT(TextContrast::expectPillTitlesReadable(
                      delegate->window(), delegate->window(), "bottom-button-secondary", "virus report, " + code),
            0);
        openDetail();
        saveScreenshot("security-detail-" + code + ".png");
        TextFit::expectFits(delegate->window(), "virus detail, " + code);
        expectPulseBehind(delegate->window(), screen()->removeImageOnDetail(), screen()->removeButtonOnDetail(), "REMOVE on the list");
        // Findings are checked after a scan, so this removes all three and leads to the last page.
        click(screen()->removeButtonOnDetail());
        waitForRemoved();
        saveScreenshot("security-removed-" + code + ".png");
        TextFit::expectFits(delegate->window(), "virus removed, " + code);
        expectPulseBehind(delegate->window(), screen()->doneImage(), screen()->doneButton(), "Continue");
        // At its brightest, to look at.
        OpacityEffect::setOpacity(screen()->doneImage(), 1.0);
        saveScreenshot("security-removed-pulse-" + code + ".png");
    }
};

TEST_F(SecurityScreenLanguages, Japanese)
{
    pagesIn("ja");
}

TEST_F(SecurityScreenLanguages, SimplifiedChinese)
{
    pagesIn("zh-Hans");
}

namespace {

// A right click on a finding offers to show it in the file manager and in
// the information window, as the hover buttons do; below the rows nothing.
TEST_F(SecurityScreenTest, AFindingsContextMenuShowsItInTheFileManagerAndTheViewer)
{
    QList<QUrl> opened;
    // Takes the place of the opener from SetUp and keeps each address, so the test can see what
    // would have been opened.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    plantInfected();
    launch();
    chooseType(0);
    waitForReport();
    openDetail();
    const int row = rowOf(spywareFile());
    ASSERT_GE(row, 0);
    QWidget *rowView = list()->viewport();
    // The row's rectangle is in the viewport's coordinates, the same ones the right click below
    // uses.
    const QRect rowRect = list()->visualRect(list()->model()->index(row, 0));
    PainterWarnings painter;
    QMenu *menu = rightClick(rowView, rowRect.center());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), "Show in Finder");
    EXPECT_EQ(menu->actions().at(1)->text(), "Viewer");
    saveScreenshot("security-detail-menu-en.png");
    menu->actions().at(0)->trigger();
    // Closed before the next right click, which looks for the active popup and could otherwise
    // find this one.
    menu->close();
    ASSERT_EQ(opened.size(), 1);
    // The folder that holds the file is opened, not the file itself.
    EXPECT_EQ(opened.first().toLocalFile(), home("Desktop"));

    // Near the corner this time, to show that the menu belongs to the whole row and not just to
    // its middle.
    menu = rightClick(rowView, rowRect.topLeft() + QPoint(10, 10));
    ASSERT_NE(menu, nullptr);
    menu->actions().at(1)->trigger();
    menu->close();
    ASSERT_NE(shownInfoWindow(), nullptr);
    EXPECT_EQ(shownInfoWindow()->path(), spywareFile());
    shownInfoWindow()->close();

    // The free space below the last row has no menu.
    QWidget *viewport = list()->viewport();
    // Three rows don't reach the bottom of the viewport, so a point 4 pixels above its lower edge
    // is free space.
    EXPECT_EQ(rightClick(viewport, QPoint(20, viewport->height() - 4)), nullptr);
    // The rows are 0 to 2, so 3 is the first one past the end. A menu is still returned, but
    // without entries.
    EXPECT_TRUE(detail()->contextMenuForRow(3)->actions().isEmpty());
    painter.expectNone("the findings' context menu");
}

// Keeps the guide on screen after launch(), which the other tests have dismissed for them.
class SecurityGuideTest : public SecurityScreenTest
{
protected:
    void SetUp() override
    {
        SecurityScreenTest::SetUp();
        // Read by launch(), so setting it here, before a test launches, is early enough.
        keepGuide = true;
    }
};

// On the first run the guide lies over the chooser; a click on the dimmed
// page dismisses it, which ends the first run: no screen builds it again.
TEST_F(SecurityGuideTest, TheFirstRunGuideCoversTheChooserUntilDismissed)
{
    QObject observer;
    QList<QObject *> dismissed;
    // Collects the sender of each notice, so the test can tell that the dismissal was announced
    // once and by this screen.
    NotificationCenter::defaultCenter().addObserver(
        &observer, "exitGuideNotfication", [&dismissed](const Notification &note) { dismissed.append(note.object.value<QObject *>()); });
    // The test depends on starting in a first run; without it, no guide would be built.
    ASSERT_TRUE(SettingModel::shareSettingModel().firstRun());
    launch();
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->geometry(), screen()->view()->rect());
    EXPECT_EQ(guide->oneLabel()->text(), "1. Select Volume");
    EXPECT_EQ(guide->twoLabel()->text(), "2. Click the Scan Button");

    click(screen()->guideButton());
    // The guide doesn't go within the click itself, so its end is waited for before the first-run
    // flag is read.
    ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000)) << "the guide never went";
    EXPECT_FALSE(SettingModel::shareSettingModel().firstRun());
    ASSERT_EQ(dismissed.size(), 1);
    EXPECT_EQ(dismissed.first(), screen());
    EXPECT_TRUE(screen()->typeVC()->isVisible());
    // The callback refers to the local list, so it is taken out before both go out of scope.
    NotificationCenter::defaultCenter().removeObserver(&observer);

    // A second screen, separate from the application's. Asking for its view builds the page, and
    // with the first run over no guide comes with it.
    SecurityViewController again;
    again.view();
    EXPECT_EQ(again.guideVC(), nullptr);
}

// Each step of the guide points at a control the chooser shows: the volume
// step at the two scan rows, at every window size; the chooser has no Scan
// button (it comes with Custom Scan), so that step is left out.
TEST_F(SecurityGuideTest, EachStepPointsAtAControlTheChooserShows)
{
    PainterWarnings painter;
    launch();
    GuideViewController *guide = screen()->guideVC();
    ASSERT_NE(guide, nullptr);
    QWidget *rows = screen()->typeVC()->listView();
    EXPECT_EQ(guide->target(0), rows);
    EXPECT_TRUE(screen()->view()->isAncestorOf(rows));
    // The second step keeps its target although the button is hidden; the checks below show that
    // its label and picture are hidden along with it.
    EXPECT_EQ(guide->target(1), screen()->scanButton());
    MainWindow *window = delegate->window();
    // For a minimum of 800 x 600, the second size would be 1000 x 760.
    for (const QSize size : {window->minimumSize(), window->minimumSize() + QSize(200, 160)}) {
        window->resize(size);
        // Gives the layout and the guide's arrows time to follow the new size before they are
        // measured.
        QTest::qWait(50);
        const QString where = QStringLiteral("virus guide at %1 x %2").arg(size.width()).arg(size.height());
        GuideArrows::expectPointsAt(guide, 0, rows, where);
        EXPECT_FALSE(screen()->scanButton()->isVisible());
        EXPECT_FALSE(guide->twoLabel()->isVisible()) << where.toStdString();
        EXPECT_FALSE(guide->twoImage()->isVisible()) << where.toStdString();
        TextFit::expectFits(window, where);
    }
    painter.expectNone("virus guide");
}

// Shown again by the shell, the screen drops its guide at once; that is no
// dismissal by the user, so the first run goes on.
TEST_F(SecurityGuideTest, TheShellRemovesTheGuideAtOnceWithoutEndingTheFirstRun)
{
    launch();
    ASSERT_NE(screen()->guideVC(), nullptr);
    // Turns null by itself if the button is deleted, so the check below holds whether the cover
    // was deleted or merely hidden.
    QPointer<ImageButton> cover = screen()->guideButton();
    delegate->switchVC(screen());
    // Checked without a wait, unlike after a click: here the guide has to be gone when switchVC
    // returns.
    EXPECT_EQ(screen()->guideVC(), nullptr);
    EXPECT_TRUE(!cover || !cover->isVisible());
    EXPECT_TRUE(SettingModel::shareSettingModel().firstRun());
}

TEST_F(SecurityGuideTest, TheGuideAndTheContextMenuReadInEveryLanguage)
{
    // Starts the application three times within one test, so settings and delegate are put back by
    // hand in each round.
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        const QString language = QString::fromLatin1(code);
        // Each language from a first start: the guide gone through in the
        // language before stays away otherwise.
        SettingModel::shareSettingModel().setFirstRun(true);
        UserDefaults::standard().removeObjectForKey("FirstUseGuideDone");
        UserDefaults::standard().setValue("LanguageSetting", language);
        plantInfected();
        PainterWarnings painter;
        launch();
        ASSERT_NE(screen()->guideVC(), nullptr);
        // The expected text is looked up in the language now in force, so the same line serves all
        // three rounds.
        EXPECT_EQ(screen()->guideVC()->oneLabel()->text(), LanguageSetting::localizedString("1. Select Volume"));
        TextFit::expectFits(delegate->window(), "virus guide, " + language);
        GuideArrows::expectPointsAt(screen()->guideVC(), 0, screen()->typeVC()->listView(), "virus guide, " + language);
        saveScreenshot("security-guide-" + language + ".png");
        // Dismisses the guide with its own button; the earlier test does so by a click on the
        // cover.
        click(screen()->guideVC()->exitButton());
        ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000));

        chooseType(0);
        waitForReport();
        openDetail();
        QWidget *rowView = list()->viewport();
        QMenu *menu = rightClick(rowView, list()->visualRect(list()->model()->index(0, 0)).center());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().at(0)->text(), LanguageSetting::localizedString("Show in Finder"));
        EXPECT_EQ(menu->actions().at(1)->text(), LanguageSetting::localizedString("Viewer"));
        TextFit::expectFits(menu, "virus context menu, " + language);
        // The menu is a window of its own, so it is saved directly; saveScreenshot would take the
        // main window.
        Screenshot::save(menu, "security-detail-menu-" + language + ".png", Screenshot::Taken::Now);
        menu->close();
        painter.expectNone(qPrintable("virus guide and menu, " + language));
        // The same order as in TearDown. Without the reset, the next launch() would build a new
        // application while the old one still existed, because the old one is destroyed only when
        // the new one is assigned.
        Dispatch::globalQueue()->waitForDone(20000);
        delegate.reset();
    }
}

} // namespace
