/*
 * Stops the removal of a 3000-file application halfway, in each of three interface languages, and
 * checks what the user is told. Each test stores the language and plants the bundle and its
 * leftovers before it launches, scans and checks the application, because the scan can find just
 * what lies on disk by then. A held step keeps the removal in the middle of the bundle until Stop
 * has been clicked, so the outcome does not hang on timing. The report, the log and the list are
 * then compared with what is still on disk.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>

#include "UninstallerScreenFixture.h"
#include "platform/RemovalStep.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "support/HeldStep.h"
#include "support/LargeBundle.h"
#include "support/PainterWarnings.h"
#include "support/RowsReachable.h"
#include "support/Settle.h"
#include "support/StoppedReportRows.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"

namespace {
// Half of this, 1500, is the count at which the removal is held, so files lie on both sides of the
// Stop.
constexpr int kFiles = 3000;

// Expected texts go through the same lookup as the interface, keyed by the English text, so one
// assertion serves every language the suite runs in.
QString local(const QString &english)
{
    return LanguageSetting::localizedString(english);
}

// The parameter is the language code. The helpers below use fatal assertions, which leave just the
// helper, so a test has to ask HasFatalFailure() after calling one.
class UninstallerStoppedRemoval : public UninstallerScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static QString sprawl() { return homePath("Applications/Sprawl.app"); }

    // UNINSTALL, then STOP once the bundle's removal is halfway.
    void removeAndStopInsideTheBundle()
    {
        // The hold is set before the click, or the removal could pass the middle before anything
        // waits for it.
        HeldStep held(RemovalStep::Step::StopCheck, kFiles / 2);
        click(screen()->unistallButton());
        ASSERT_TRUE(waitFor([&held] { return held.reached(); })) << "the removal never reached the bundle's middle";
        click(screen()->stopButton());
        // Released after the click on Stop, so the removal goes on with the Stop already asked for
        // and ends inside the bundle.
        held.release();
        waitForResult();
    }

    // The first `count` of the application's leftovers, written small.
    QStringList writeLeftovers(int count)
    {
        const QStringList all = {homePath("Library/Application Support/com.example.sprawl"), homePath("Library/Caches/com.example.sprawl"),
            homePath("Library/Preferences/com.example.sprawl.plist"), homePath("Library/Containers/com.example.sprawl"),
            homePath("Library/Logs/com.example.sprawl"), homePath("Library/Saved Application State/com.example.sprawl.savedState"),
            homePath("Library/com.example.sprawl")};
        const QStringList leftovers = all.mid(0, count);
        for (int i = 0; i < leftovers.size(); ++i) {
            // Sizes grow by position, 10,000 bytes for the first, 20,000 for the second, up to
            // 70,000 for the seventh, so no two leftovers weigh the same.
            const QByteArray bytes((i + 1) * 10'000, 'l');
            // The plist is itself the leftover, while the others are folders and need a file
            // inside to have a size.
            if (leftovers[i].endsWith(".plist"))
                TestFiles::write(leftovers[i], bytes);
            else
                TestFiles::write(leftovers[i] + "/data.bin", bytes);
        }
        return leftovers;
    }

    // At the window's smallest size: the application and its leftovers
    // checked, removed for good, and a Stop inside the bundle.
    void chooseAllAndStop(const QStringList &leftovers)
    {
        // Set before the launch so that no alert waits for a person; every alert gets the same
        // answer.
        AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
        launch();
        MainWindow *window = delegate->window();
        window->resize(window->minimumSize());
        scanToList();
        // The second entry of the menu removes for good; it has to be picked before UNINSTALL is
        // clicked.
        screen()->removeSettingMenu()->actions()[1]->trigger();
        click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Sprawl.app")]));
        const AppItemPtr item = itemNamed("Sprawl.app");
        ASSERT_NE(item, nullptr);
        // Checks what the later row counts rest on: the scan must have tied each planted leftover
        // to the application and checked it, or the report would be short for a reason other than
        // the Stop.
        QStringList checked;
        for (const SubAppFileObjPtr &row : item->fileDatas())
            if (row->isCheck())
                checked << row->path();
        for (const QString &leftover : leftovers)
            ASSERT_TRUE(checked.contains(leftover)) << "not checked: " << leftover.toStdString();
        removeAndStopInsideTheBundle();
    }
};
} // namespace

// Stop pressed while a large application is removed for good: the report is
// headed as stopped, does not list the application as removed, names the
// Stop as why it stayed, and the application is there whole for the next
// scan, which finds it.
TEST_P(UninstallerStoppedRemoval, AStopInsideALargeApplicationIsReportedAndKeepsIt)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    LargeBundle::make(sprawl(), "com.example.sprawl", kFiles);
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
    launch();
    // Lives from here to expectNone() at the end, so both pages of the report and the return to
    // the list are covered.
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    scanToList();
    // Remove Immediately, from the remove-mode menu.
    screen()->removeSettingMenu()->actions()[1]->trigger();
    click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Sprawl.app")]));
    ASSERT_EQ(itemNamed("Sprawl.app")->isSelected(), AppItem::All);

    removeAndStopInsideTheBundle();
    if (HasFatalFailure())
        return;

    // Both checks are needed: fewer than 3000 files proves that the removal had begun, and a
    // bundle that still looks whole proves that the Stop left something the next scan can find.
    EXPECT_TRUE(LargeBundle::looksWhole(sprawl()));
    EXPECT_LT(LargeBundle::filesIn(sprawl()), kFiles);
    const CleanResultPtr result = screen()->cleanResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->stopped());
    EXPECT_EQ(screen()->unintsallText()->text(), local("Clean Stopped"));
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->noItemTitle()->isVisibleTo(report));
    EXPECT_EQ(report->noItemTitle()->text(), local("Clean Stopped"));
    EXPECT_FALSE(report->removedNames().contains("Sprawl.app"));
    EXPECT_TRUE(report->topNoItem()->isVisibleTo(report));
    // The summary counts what stayed as the report lists it.
    QTextDocument summary;
    // The label holds rich text; reading it as plain text keeps digits in the markup out of the
    // match below.
    summary.setHtml(screen()->cleanDetail4()->text());
    // The last number in the text must be exactly 1: "2 removed, 1 left" matches, "1 removed, 2
    // left" and "11 left" do not. Word characters are ASCII here, so a Japanese or Chinese
    // character right after the digit still ends the number.
    EXPECT_TRUE(summary.toPlainText().contains(QRegularExpression("\\b1\\b[^0-9]*$"))) << summary.toPlainText().toStdString();
    EXPECT_EQ(report->size(), result->totleSize());
    EXPECT_GT(report->size(), 0) << "what went of the bundle counts";
    saveScreenshot("uninstaller-stopped-report-" + lang + ".png");
    TextFit::expectFitsWhenSettled(window, "uninstaller report after a Stop, " + lang);

    // What stayed: the application, with the Stop as the reason and the size that stayed.
    click(report->bottomButton());
    ASSERT_FALSE(report->isTop());
    const QList<QWidget *> left = report->leftRows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->toolTip(), local(StoppedRemoval::reason()));
    EXPECT_NE(report->noticeText()->text(),
        local("Due to we not having system permissions. These items require your manual removal "
              "using the OS X Finder. Click magnifying glass button to reveal them in Finder."));
    ASSERT_EQ(report->cannotObjs().size(), 1);
    EXPECT_EQ(report->cannotObjs().first().path, sprawl());
    // Measured on disk now, after the Stop, so the row has to show what is left of the bundle and
    // not its size at the scan.
    EXPECT_EQ(report->cannotObjs().first().size, SearchApplications::directorySize(sprawl()));
    saveScreenshot("uninstaller-stopped-left-" + lang + ".png");
    TextFit::expectFitsWhenSettled(window, "uninstaller items left after a Stop, " + lang);

    // Continue: the application is still listed, still chosen, for another try.
    click(screen()->doneButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->isAnimil(); }));
    const AppItemPtr item = itemNamed("Sprawl.app");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->isSelected(), AppItem::All);
    painter.expectNone("uninstaller stopped inside an application");
}

// The same Stop when the application has three checked leftovers the
// removal never reached: the report lists each of them beside the
// application, each stopped before it was removed, and the page's count of
// what can not be removed includes them.
TEST_P(UninstallerStoppedRemoval, LeftoversTheStopCameBeforeAreListedAndCounted)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    LargeBundle::make(sprawl(), "com.example.sprawl", kFiles);
    const QStringList leftovers = writeLeftovers(3);
    chooseAllAndStop(leftovers);
    if (HasFatalFailure())
        return;
    MainWindow *window = delegate->window();
    for (const QString &leftover : leftovers)
        EXPECT_TRUE(QFileInfo::exists(leftover)) << "a leftover went after the Stop: " << leftover.toStdString();

    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    expectStoppedReportRows(report, QStringList{sprawl()} + leftovers);
    // The bundle and its three leftovers make the 4 that the summary and the row count below are
    // checked against.
    EXPECT_EQ(leftovers.size() + 1, 4);
    QTextDocument summary;
    summary.setHtml(screen()->cleanDetail4()->text());
    EXPECT_TRUE(summary.toPlainText().contains(QRegularExpression("\\b4\\b[^0-9]*$"))) << summary.toPlainText().toStdString();

    click(report->bottomButton());
    const QList<QWidget *> left = report->leftRows();
    ASSERT_EQ(left.size(), 4);
    for (QWidget *row : left)
        EXPECT_EQ(row->toolTip(), local(StoppedRemoval::reason()));
    saveScreenshot("uninstaller-stopped-leftovers-" + lang + ".png");
    ASSERT_TRUE(Settle::untilStill(window));
    TextFit::expectFitsAtEitherEnd(window, report->scrollView3(), "uninstaller leftovers left after a Stop, " + lang);
    RowsReachable::expect(report->scrollView3(), left, window, "uninstaller leftovers left after a Stop, " + lang);

    // The application's line in the log: what went and what stayed, the report's figures.
    qint64 stayed = 0;
    // Adds up the rows, the rest of the bundle and the leftovers alike, as the log gives one
    // figure for the application as a whole.
    for (const UninstallerReportViewController::LeftRow &row : report->cannotObjs())
        stayed += row.size;
    // Translates the text with its %@ still in it, as that is the key, and puts the size in
    // afterwards.
    const auto filled
        = [](const char *key, qint64 bytes) { return local(QString::fromLatin1(key)).replace("%@", CommonFunction::getSizeString(bytes)); };
    ASSERT_NE(screen()->cleanReportVC(), nullptr);
    // Row 0 is the one application chosen, with what went on its first line and what stayed on its
    // second.
    EXPECT_EQ(
        screen()->cleanReportVC()->listView()->sizeText(0), filled("%@ removed", report->size()) + "\n" + filled("%@ stayed", stayed));
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::Log && !screen()->isAnimil(); }));
    ASSERT_TRUE(Settle::untilStill(window));
    saveScreenshot("uninstaller-stopped-log-" + lang + ".png");
    click(screen()->hideLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::Result && !screen()->isAnimil(); }));

    // All of it stays chosen for another try.
    click(screen()->doneButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->isAnimil(); }));
    // Rows that were not planted pass whatever their state; a planted one must still be checked.
    for (const SubAppFileObjPtr &row : itemNamed("Sprawl.app")->fileDatas())
        EXPECT_TRUE(!leftovers.contains(row->path()) || row->isCheck()) << row->path().toStdString();
}

// Eight rows of what stayed at the window's smallest size: the list takes
// the room the page has and scrolls to each of them.
TEST_P(UninstallerStoppedRemoval, EveryRowOfALongReportCanBeScrolledTo)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    LargeBundle::make(sprawl(), "com.example.sprawl", kFiles);
    // Seven leftovers and the bundle give the eight rows.
    const QStringList leftovers = writeLeftovers(7);
    chooseAllAndStop(leftovers);
    if (HasFatalFailure())
        return;
    MainWindow *window = delegate->window();
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    click(report->bottomButton());
    const QList<QWidget *> left = report->leftRows();
    ASSERT_EQ(left.size(), 8);
    ASSERT_TRUE(Settle::untilStill(window));
    EXPECT_TRUE(report->scrollView3()->enable()) << "the wheel scrolls the list";
    RowsReachable::expect(report->scrollView3(), left, window, "uninstaller, eight rows left after a Stop, " + lang);
    TextFit::expectFitsAtEitherEnd(window, report->scrollView3(), "uninstaller, eight rows left after a Stop, " + lang);
    report->scrollView3()->verticalScrollBar()->setValue(report->scrollView3()->verticalScrollBar()->maximum());
    // Lets the scroll take effect on screen before the picture is taken.
    QCoreApplication::processEvents();
    saveScreenshot("uninstaller-stopped-eight-left-end-" + lang + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UninstallerStoppedRemoval, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        // Test names in GoogleTest may hold no hyphen, so "zh-Hans" becomes "zhHans"; the names
        // must also stay distinct.
        std::string name = info.param;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
