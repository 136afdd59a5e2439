#include <QLabel>

#include "AdwareScreenFixture.h"
#include "platform/RemovalStep.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "support/HeldStep.h"
#include "support/LargeBundle.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

namespace {
constexpr int kFiles = 3000;

QString local(const QString &english)
{
    return LanguageSetting::localizedString(english);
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

    HeldStep held(RemovalStep::Step::StopCheck, kFiles / 2);
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([&held] { return held.reached(); })) << "the removal never reached the helper's middle";
    click(screen()->cleanStopButton());
    held.release();
    waitForRemovalEnd();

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

INSTANTIATE_TEST_SUITE_P(
    Languages, AdwareStoppedRemoval, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        std::string name = info.param;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
