#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <atomic>
#include <chrono>
#include <thread>

#include "OneClickScreenTest.h"
#include "OneScanEndGuard.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateGrouping.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"

namespace {

constexpr int kPairs = 2000;

// Holds every worker of the duplicates grouping just before it reads a key,
// until let go (let go, too, when it goes); then each key read takes 20 ms,
// as on a slow disk, so that reading the keys of all the pairs would take
// seconds.
class HeldKeys
{
public:
    HeldKeys()
    {
        DuplicateGrouping::setKeyObserver([this](int) {
            m_reached.store(true);
            while (!m_open.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
    }
    ~HeldKeys()
    {
        release();
        DuplicateGrouping::setKeyObserver({});
    }
    HeldKeys(const HeldKeys &) = delete;
    HeldKeys &operator=(const HeldKeys &) = delete;
    bool reached() const { return m_reached.load(); }
    void release() { m_open.store(true); }

private:
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_open{false};
};

// The running application with only the duplicates module of the one-click
// scan on, over a home of many small copies, in one language.
class OneScanDuplicatesStopTest : public OneClickScreenTest
{
protected:
    void SetUp() override
    {
        JunkScreenTest::SetUp();
        UserDefaults &defaults = UserDefaults::standard();
        for (const char *module : {"OneScanSystemJunk", "OneScanAdwareCleanup", "OneScanLargeOldFiles", "OneScanStartupOptimizer"})
            defaults.setBool(QString::fromLatin1(module), false);
        defaults.setValue(QStringLiteral("DuplicateSizeManual"), true);
        defaults.setValue(QStringLiteral("DuplicateSize"), 0.0);
        for (int i = 0; i < kPairs; ++i) {
            const QByteArray content = QByteArray::number(i).repeated(40);
            TestFiles::write(homePath(QStringLiteral("Documents/a%1/note%2.txt").arg(i / 100).arg(i)), content);
            TestFiles::write(homePath(QStringLiteral("Downloads/b%1/note%2 copy.txt").arg(i / 100).arg(i)), content);
        }
    }
};

} // namespace

// A Stop while the duplicates module groups what it compared: the page says
// "Scan Stopped" within a second of the event loop, no engine scans on, and
// the stopped scan holds no duplicates.
TEST_P(OneScanDuplicatesStopTest, AStopDuringTheGroupingSaysStoppedWithinASecond)
{
    OneScanVC *page = openPage();
    ASSERT_NE(page, nullptr);

    const OneScanEngineSet engines;
    const OneScanEndGuard ended(page);
    HeldKeys held;
    click(page->scanButton());
    // Hang guards: a loaded machine may take its time to get there.
    const bool reached = waitFor([&held] { return held.reached(); }, 60000);
    if (reached)
        click(page->stopButton());
    held.release();
    ASSERT_TRUE(reached) << "the grouping never began";
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->resultView()->isVisible() && !page->isScanRunning(); }, 1000))
        << "the page still scans a second after the Stop";
    EXPECT_TRUE(QTest::qWaitFor([&engines] { return !engines.isScanning(); }, 1000)) << "an engine still scans a second after the Stop";
    ASSERT_TRUE(waitFor([page] { return !page->isScanRunning() && page->resultView()->isVisible(); }, 60000)) << "the scan never ended";

    const QString stopped = LanguageSetting::localizedString(QStringLiteral("Scan Stopped"));
    // Nothing is pre-checked among duplicates: the page's title says it,
    // where a pre-checked result says it in the note below the total.
    const bool said = (page->stoppedLabel()->isVisible() && page->stoppedLabel()->text() == stopped)
        || QTextDocumentFragment::fromHtml(page->totalSize()->text()).toPlainText().contains(stopped);
    EXPECT_TRUE(said) << "the page does not say the scan stopped";
    EXPECT_TRUE(DuplicateFile::shareDuplicateFile()->data().isEmpty()) << "the stopped scan grouped what it compared";
    EXPECT_TRUE(notifier.delivered.isEmpty()) << "a notice after the Stop";
    TextFit::expectFits(page, "one-click page stopped in the duplicates grouping, " + code());
    saveScreenshot("oneclick-stopped-in-duplicates-grouping-" + code() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, OneScanDuplicatesStopTest, ::testing::Values("en", "ja", "zh-Hans"), OneClickScreenTest::languageName);
