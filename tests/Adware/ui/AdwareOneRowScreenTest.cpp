/*
 * Checks in three languages that an item reached by two rules is listed and counted once, and that
 * the size offered before a removal is the size reported after it. The planting step writes a list
 * with one family and puts its application, launch file and support file into the fake home; the
 * test then scans, opens the results, removes everything and reads the report. The language and
 * the planted items have to be in place before the launch.
 */
#include <QLabel>
#include <QTextDocument>
#include <QTreeWidget>

#include "AdwareScreenFixture.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

namespace {

// A label marked as plain text gives its text unchanged; with other formats the document drops the
// tags and leaves the words shown.
QString adwareOneRowScreenPlain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return label->textFormat() == Qt::PlainText ? label->text() : document.toPlainText();
}

// A home where two rules reach the helper application (by name, and as the
// launch file's program) and two reach its launch file (by path and by
// label): three items on disk.
class AdwareOneRowScreenTest : public AdwareScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static QString app() { return AdwareTestHome::systemRoot() + "/Applications/PopTide Helper.app"; }
    static QString launchFile() { return AdwareTestHome::userAgents() + "/com.poptide.helper.plist"; }
    static QString support() { return home("Library/Application Support/PopTide"); }

    void plantPopTide()
    {
        AdwareTestHome::writeDefinitions(TestEnvironment::home() + "/adware.plist",
            {AdwareTestHome::record("PopTide",
                {{"app", QVariantList{"PopTide"}}, {"launch", QVariantList{"com.poptide"}}, {"launchContent", QVariantList{"com.poptide"}},
                    {"path", QVariantList{"~/Library/Application Support/PopTide"}}})});
        AdwareTestHome::makeBundle(app(), "com.poptide.helper");
        AppItemPtr item = AppItem::create();
        item->setPath(app());
        item->setName("PopTide Helper.app");
        item->setBundleID("com.poptide.helper");
        // The inventory answers from this list, so the bundle made on disk must also be entered
        // here to be found by name.
        inventory.applications.append(item);
        AdwareTestHome::writeAgent(launchFile(), "com.poptide.helper", app() + "/Contents/MacOS/run");
        // Written as a plain file at the very path the rule names, so it makes one row.
        TestFiles::write(support(), QByteArray(1700, 'p'));
    }
};

} // namespace

// The family shows each item once, the footer counts three files for the
// three paths, and the size offered is the size the report says went.
TEST_P(AdwareOneRowScreenTest, AnItemTwoRulesReachIsOneRowAndOfferedIsSaved)
{
    const QString code = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", code);
    plantPopTide();
    launch();
    PainterWarnings painter;
    scanToSummary();
    openResults();
    detail()->selectRow(0);
    saveScreenshot("adware-one-row-" + code + ".png");
    TextFit::expectFits(delegate->window(), "adware results with one row per item, " + code);

    ASSERT_EQ(detail()->rowCount(), 1);
    EXPECT_EQ(detail()->nameLabel(0)->text(), "PopTide");
    DetailRightVC *right = detail()->rightVC();
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->tableView()->topLevelItemCount(), 3);
    QStringList shown;
    for (const AdwarePtr &finding : right->findings())
        shown << finding->path();
    // The order is that of the search: the application by name, the launch file by its path, then
    // the fixed path. The launch file's program leads back to the application and its label back
    // to the launch file, so neither adds a row.
    EXPECT_EQ(shown, QStringList({app(), launchFile(), support()}));
    // The bundle has several files inside but counts as one here, as the footer counts findings.
    EXPECT_EQ(detail()->cleanText()->text(), LanguageSetting::localizedString("%ld files").replace("%ld", "3"));
    // Read before the click, while the findings are still there to be summed.
    const qint64 offered = engine().selectSize();
    EXPECT_EQ(detail()->sizeLabel(0)->text(), CommonFunction::getSizeString(offered));
    EXPECT_TRUE(adwareOneRowScreenPlain(screen()->detailTopDes()).startsWith(CommonFunction::getSizeString(offered)));

    click(screen()->removeButtonOnDetail());
    waitForRemovalEnd();
    saveScreenshot("adware-one-row-report-" + code + ".png");
    TextFit::expectFits(delegate->window(), "adware report after one row per item, " + code);
    EXPECT_EQ(screen()->removedDatas().size(), 3);
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->size(), offered) << "the size offered is the size that went";
    EXPECT_TRUE(report->cannotObjs().isEmpty());
    for (const QString &path : {app(), launchFile(), support()})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    painter.expectNone("adware one row per item");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AdwareOneRowScreenTest, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        // Test names may hold only letters, digits and underscores, so "zh-Hans" becomes "zhHans".
        std::string name = info.param;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
