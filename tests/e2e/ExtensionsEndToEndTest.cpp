#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "public/ui/ImageButton.h"
#include "support/TestFiles.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionScreenFixture.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

using ExtensionsEndToEnd = ExtensionScreenTest;

namespace {

QStringList reportTexts(UninstallerReportViewController *report)
{
    QStringList texts;
    for (QLabel *label : report->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->toolTip().isEmpty() ? label->text() : label->toolTip());
    }
    return texts;
}

} // namespace

// The running application over a home with add-ons of every kind: the user
// opens the tool from the Tools menu, scans, checks one Chrome extension and
// one Firefox add-on, removes them and reads the report. The disk and
// Chrome's "Preferences" are the proof that only those two left.
TEST_F(ExtensionsEndToEnd, TheCheckedChromeAndFirefoxAddOnsAndOnlyTheyLeave)
{
    plantAll();
    const QByteArray preferencesBefore = TestFiles::read(chromeProfile() + "/Preferences");
    launch();
    scanToResults();
    EXPECT_EQ(summary(), "8   extensions were found");

    chooseKind(1);
    checkItem(itemNamed("Alpha"));
    chooseKind(2);
    ASSERT_EQ(pane()->showData().size(), 2);
    checkItem(itemNamed("Reader"));
    removeToReport();

    // Gone: the two add-ons. Kept: everything else.
    EXPECT_FALSE(QFileInfo::exists(chromeAlpha()));
    EXPECT_FALSE(QFileInfo::exists(firefoxFolder()));
    const QStringList kept = QStringList{safariExtension(), chromeBeta(), chromeBetaCache(), firefoxArchive(), widget(), plugin(),
                                 preferencePane(), firefoxProfile() + "/extensions.json"}
        + unrelatedFiles();
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // Chrome's table lost Alpha's entry and nothing else.
    QJsonObject before = QJsonDocument::fromJson(preferencesBefore).object();
    const QJsonObject after = QJsonDocument::fromJson(TestFiles::read(chromeProfile() + "/Preferences")).object();
    QJsonObject extensions = before.value("extensions").toObject();
    QJsonObject settings = extensions.value("settings").toObject();
    settings.remove("aaaa");
    extensions.insert("settings", settings);
    before.insert("extensions", extensions);
    EXPECT_EQ(after, before);

    // The report names both and counts their bytes.
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->datas().size(), 2);
    const QStringList texts = reportTexts(report);
    EXPECT_TRUE(texts.contains("Alpha")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Reader")) << texts.join(", ").toStdString();
    EXPECT_GT(report->size(), 0);
    saveScreenshot("extensions-e2e-report.png");

    // Back on the list: the two are gone from their kinds and the summary.
    click(report->backButton());
    EXPECT_EQ(summary(), "6   extensions were found");
    EXPECT_EQ(pane()->showData().size(), 1);
    chooseKind(1);
    EXPECT_EQ(pane()->showData().size(), 1);
    EXPECT_EQ(pane()->showData().first()->name(), "Beta");
}
