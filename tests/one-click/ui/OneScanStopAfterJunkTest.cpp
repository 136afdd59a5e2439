#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>

#include "one-click/OneScanDelay.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/OneScanModules.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "shell/ToolCatalog.h"
#include "support/TextFit.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"

namespace {

QString plain(const QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText().simplified();
}

// Whether a visible label under the page says the scan stopped.
bool saysStopped(const QWidget *page)
{
    const QString stopped = LanguageSetting::localizedString(QStringLiteral("Scan Stopped"));
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(),
        [&stopped](const QLabel *label) { return label->isVisible() && (plain(label) == stopped || label->toolTip() == stopped); });
}

// The running application with the real pauses between the one-click
// modules, its one-click page in front, in one language.
class OneScanStopAfterJunkTest : public JunkScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// Stop pressed once the junk module is over and the next one came in (the
// duplicates switched off, so that startup's pause follows): within a
// second, turning the event loop, the page shows the stopped results and no
// engine scans any more; no later module's icon or caption comes in then;
// and the page of every tool that took part says its scan stopped.
TEST_P(OneScanStopAfterJunkTest, EveryPageSaysStoppedWithinASecondAndNoModuleScansOn)
{
    const QString code = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", code);
    UserDefaults::standard().setBool("OneScanDuplicatesFinder", false);
    launch();
    delegate->backScanView();
    auto *page = qobject_cast<OneScanVC *>(delegate->scanVC());
    ASSERT_NE(page, nullptr);
    page->setDelay(OneScanDelay::real());
    ASSERT_TRUE(waitFor([page] { return page->scanButton()->isVisible(); }));

    // The next module's caption replaces the junk one once that module is over.
    const QString junkCaption = LanguageSetting::localizedString(OneScanModules::caption(OneScanModules::SystemJunk));
    click(page->scanButton());
    ASSERT_TRUE(waitFor([&] {
        const QString now = plain(page->scanModuleLabel());
        return page->scanView()->isVisible() && !now.isEmpty() && now != junkCaption;
    })) << "no module came after the junk one";
    const QString captionAtStop = plain(page->scanModuleLabel());

    // What the page shows from the click on, each turn of the event loop.
    QStringList captions;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = plain(page->scanModuleLabel());
        if (page->scanView()->isVisible() && !now.isEmpty() && (captions.isEmpty() || captions.last() != now))
            captions << now;
    });
    watch.start();
    click(page->stopButton());
    const OneScanEngineSet engines;
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->resultView()->isVisible() && !page->isScanRunning(); }, 1000))
        << "the page still scans a second after the Stop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engines.isScanning(); }, 1000)) << "an engine still scans a second after the Stop";
    ASSERT_TRUE(waitFor([page] { return !page->isScanRunning() && page->resultView()->isVisible(); })) << "the scan never ended";
    // Whatever the stopped worker had asked for later has had its time.
    QTest::qWait(2500);
    watch.stop();
    EXPECT_FALSE(engines.isScanning());
    for (const QString &caption : std::as_const(captions))
        EXPECT_EQ(caption, captionAtStop) << "a module came in after the Stop";
    EXPECT_TRUE(saysStopped(page)) << "the one-click page does not say the scan stopped";
    EXPECT_TRUE(notifier.delivered.isEmpty()) << "a notice after the Stop";
    TextFit::expectFits(page, "one-click page stopped after the junk module, " + code);
    saveScreenshot("oneclick-stopped-after-junk-" + code + ".png");

    for (int tool : {ToolCatalog::SystemJunk, ToolCatalog::Adware, ToolCatalog::LargeAndOld}) {
        delegate->toDetailView(tool);
        ToolBaseViewController *shown = delegate->getVC(tool);
        ASSERT_NE(shown, nullptr);
        QWidget *screen = shown->view();
        EXPECT_TRUE(waitFor([screen] { return saysStopped(screen); }, 3000))
            << "the page of tool " << tool << " does not say the scan stopped, " << code.toStdString();
        saveScreenshot(QStringLiteral("oneclick-stopped-after-junk-tool%1-%2.png").arg(tool).arg(code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OneScanStopAfterJunkTest, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param) == "zh-Hans" ? std::string("zh") : std::string(info.param);
    });
