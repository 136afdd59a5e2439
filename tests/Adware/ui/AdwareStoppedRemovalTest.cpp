#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>

#include "AdwareScreenFixture.h"
#include "platform/RemovalStep.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/DisableScrollView.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "support/HeldStep.h"
#include "support/LargeBundle.h"
#include "support/PainterWarnings.h"
#include "support/RowsReachable.h"
#include "support/Settle.h"
#include "support/StoppedReportRows.h"
#include "support/TextFit.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

namespace {
constexpr int kFiles = 3000;

QString local(const QString &english)
{
    return LanguageSetting::localizedString(english);
}

QString plainText(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return label->textFormat() == Qt::PlainText ? label->text() : document.toPlainText();
}

// A family with a Safari extension and a large helper application, found
// by name through the inventory; the extension goes first.
class AdwareStoppedRemoval : public AdwareScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static QString helper() { return AdwareTestHome::systemRoot() + "/Applications/Sprawl Helper.app"; }
    static QString extension() { return SearchApplications::safariExtensionsFolder() + "/SprawlSearch.safariextz"; }

    void plantSprawl()
    {
        AdwareTestHome::writeDefinitions(
            TestEnvironment::home() + "/adware.plist", {AdwareTestHome::record("Sprawl", {{"extensions", QVariantList{"sprawl"}}})});
        TestFiles::write(extension(), QByteArray(900, 's'));
        LargeBundle::make(helper(), "com.sprawl.helper", kFiles);
        inventory.addFrom({AdwareTestHome::systemRoot() + "/Applications"});
    }

    // REMOVE, then STOP once the helper's removal is halfway.
    void removeAndStopInsideTheHelper()
    {
        HeldStep held(RemovalStep::Step::StopCheck, kFiles / 2);
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([&held] { return held.reached(); })) << "the removal never reached the helper's middle";
        click(screen()->cleanStopButton());
        held.release();
        waitForRemovalEnd();
    }
};
} // namespace

// Stop pressed while the helper is removed: the report is headed as stopped,
// does not list the family as removed (its application stayed), names the
// Stop as why the helper stayed and counts what left the disk; the helper is
// whole and a new scan finds it.
TEST_P(AdwareStoppedRemoval, AStopInsideTheHelperIsReportedAndANewScanFindsIt)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    plantSprawl();
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    scanToSummary();
    ASSERT_NE(findingAt(helper()), nullptr);

    removeAndStopInsideTheHelper();
    if (HasFatalFailure())
        return;

    EXPECT_FALSE(QFileInfo::exists(extension()));
    EXPECT_TRUE(LargeBundle::looksWhole(helper()));
    EXPECT_LT(LargeBundle::filesIn(helper()), kFiles);
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->noItemTitle()->isVisibleTo(report));
    EXPECT_EQ(report->noItemTitle()->text(), local("Clean Stopped"));
    EXPECT_FALSE(report->removedNames().contains("Sprawl"));
    EXPECT_TRUE(report->topNoItem()->isVisibleTo(report)) << "the extension went, but no family whole";
    EXPECT_EQ(report->size(), engine().cleanedBytes());
    EXPECT_GT(report->size(), 900) << "what went of the helper counts";
    saveScreenshot("adware-stopped-report-" + lang + ".png");
    TextFit::expectFitsWhenSettled(window, "adware report after a Stop, " + lang);

    click(report->bottomButton());
    const QList<QWidget *> left = report->leftRows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->toolTip(), local(StoppedRemoval::reason()));
    ASSERT_EQ(report->cannotObjs().size(), 1);
    EXPECT_EQ(report->cannotObjs().first().path, helper());
    EXPECT_EQ(report->cannotObjs().first().size, CommonFunction::directorySize(helper()));
    saveScreenshot("adware-stopped-left-" + lang + ".png");
    TextFit::expectFitsWhenSettled(window, "adware items left after a Stop, " + lang);

    // Back at the start, a new scan finds the helper.
    click(report->backButton());
    click(screen()->newRestartButton());
    inventory.applications.clear();
    inventory.addFrom({AdwareTestHome::systemRoot() + "/Applications"});
    scanToSummary();
    EXPECT_NE(findingAt(helper()), nullptr);
    painter.expectNone("adware stopped inside the helper");
}

// Two families, the Stop inside the first one's helper: the first family's
// agent and support folder and the whole second family were chosen and
// never reached. The report lists each of them beside the helper, each
// stopped before it was removed, and counts them among what stayed.
TEST_P(AdwareStoppedRemoval, WhatTheStopCameBeforeInBothFamiliesIsListedAndCounted)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    const QString agent = AdwareTestHome::writeAgent(
        AdwareTestHome::userAgents() + "/com.sprawl.agent.plist", "com.sprawl.agent", helper() + "/Contents/MacOS/run");
    const QString support = TestEnvironment::home() + "/Library/Application Support/Sprawl";
    TestFiles::write(support + "/data.bin", QByteArray(40'000, 'd'));
    const QString drizzle = TestEnvironment::home() + "/Library/Drizzle";
    TestFiles::write(drizzle + "/cache.bin", QByteArray(30'000, 'z'));
    const QString drizzleExtension = SearchApplications::safariExtensionsFolder() + "/Drizzle.safariextz";
    TestFiles::write(drizzleExtension, QByteArray(700, 'e'));
    AdwareTestHome::writeDefinitions(TestEnvironment::home() + "/adware.plist",
        {AdwareTestHome::record("Sprawl",
             {{"extensions", QVariantList{"sprawl"}}, {"launch", QVariantList{"com\\.sprawl\\..*"}},
                 {"path", QVariantList{"~/Library/Application Support/Sprawl"}}}),
            AdwareTestHome::record("Drizzle", {{"extensions", QVariantList{"drizzle"}}, {"path", QVariantList{"~/Library/Drizzle"}}})});
    TestFiles::write(extension(), QByteArray(900, 's'));
    LargeBundle::make(helper(), "com.sprawl.helper", kFiles);
    inventory.addFrom({AdwareTestHome::systemRoot() + "/Applications"});
    launch();
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    scanToSummary();
    const QStringList unreached = {agent, support, drizzleExtension, drizzle};
    for (const QString &path : QStringList{helper()} + unreached) {
        const AdwarePtr finding = findingAt(path);
        ASSERT_NE(finding, nullptr) << "not found: " << path.toStdString();
        ASSERT_TRUE(finding->isCheck()) << path.toStdString();
    }
    ASSERT_EQ(engine().adwares().first()->name(), "Sprawl");

    removeAndStopInsideTheHelper();
    if (HasFatalFailure())
        return;
    for (const QString &path : unreached)
        EXPECT_TRUE(QFileInfo::exists(path)) << "went after the Stop: " << path.toStdString();

    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    expectStoppedReportRows(report, QStringList{helper()} + unreached);
    EXPECT_EQ(unreached.size() + 1, 5);
    const QString count = local("There are still %ld items need to remove by manual.").replace("%ld", "5");
    EXPECT_EQ(plainText(report->reportCountText()), count);

    click(report->bottomButton());
    const QList<QWidget *> left = report->leftRows();
    ASSERT_EQ(left.size(), 5);
    for (QWidget *row : left)
        EXPECT_EQ(row->toolTip(), local(StoppedRemoval::reason()));
    saveScreenshot("adware-stopped-two-families-" + lang + ".png");
    // The list shows what the page has room for and scrolls to the rest:
    // each row can be brought whole into sight; at either end, what it
    // scrolled out of view is not counted as cut.
    ASSERT_TRUE(Settle::untilStill(window));
    RowsReachable::expect(report->scrollView3(), left, window, "adware items left after a Stop in two families, " + lang);
    TextFit::expectFitsAtEitherEnd(window, report->scrollView3(), "adware items left after a Stop in two families, " + lang);
    // What the Stop came before stays chosen for another try.
    for (const QString &path : unreached) {
        const AdwarePtr finding = findingAt(path);
        EXPECT_TRUE(finding && finding->isCheck()) << path.toStdString();
    }
}

// The same family in English alone.
class AdwareDeletionRecord : public AdwareStoppedRemoval
{
};

// While the helper's folder is being deleted it is in the record of work in
// progress, so that a start after a kill can name it as maybe partly
// removed (the extension, one file, goes whole or not at all); the record
// goes as the deletion ends.
TEST_F(AdwareDeletionRecord, TheFolderBeingDeletedIsRecordedUntilTheDeletionEnds)
{
    plantSprawl();
    launch();
    scanToSummary();
    ASSERT_NE(findingAt(helper()), nullptr);
    const QString tool = ToolCatalog::screenTitleKey(ToolCatalog::AdwareScreen);
    {
        HeldStep held(RemovalStep::Step::StopCheck, kFiles / 2);
        click(screen()->removeButton());
        ASSERT_TRUE(waitFor([&held] { return held.reached(); })) << "the removal never reached the helper's middle";
        EXPECT_EQ(UnfinishedWork::applications(tool), QStringList{helper()});
        held.release();
        waitForRemovalEnd();
    }
    EXPECT_FALSE(QFileInfo::exists(helper()));
    EXPECT_TRUE(UnfinishedWork::applications(tool).isEmpty());
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AdwareStoppedRemoval, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        std::string name = info.param;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
