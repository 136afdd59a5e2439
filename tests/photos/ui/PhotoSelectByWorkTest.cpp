#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "PhotoBrowserFixture.h"
#include "photos/CustomerImage.h"
#include "photos/ImageArray.h"
#include "photos/ui/SweepImageShowVC.h"
#include "public/DerivedCopyWork.h"
#include "public/ui/SelectByBusyBar.h"
#include "support/PairwiseCopyRule.h"
#include "support/TextFit.h"

namespace {

// Puts the global queue back however the test ends.
struct PhotoSelectByQueueBack
{
    ~PhotoSelectByQueueBack() { DerivedCopyWork::setExecutor(nullptr); }
};

QList<bool> photoSelectByTicks(const ImageArrayPtr &group)
{
    QList<bool> ticks;
    for (const CustomerImagePtr &photo : group->images())
        ticks << photo->isCheck();
    return ticks;
}

bool photoSelectByWait(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// Select By Smart on photos whose paths run near the length limit works off
// the main thread: the bottom bar says so, its Stop leaves every tick as it
// was, and without a Stop the ticks are the rule's.
TEST_F(PhotoBrowserTest, SmartOnLongPathsWorksOffTheMainThreadAndStopsOnThePage)
{
    const PhotoSelectByQueueBack queueBack;
    scanGroups({2});
    const ImageArrayPtr group = engine()->imageArrays().at(0);
    QString deep = QStringLiteral("/home/ann");
    while (deep.size() < 3600)
        deep += QStringLiteral("/Archive 2019/old");
    for (int i = 0; i < 24; ++i)
        group->append(
            CustomerImage::create(deep + QStringLiteral("/%1/photo%2.jpg").arg(i % 6).arg(i % 4 ? QStringLiteral(" copy") : QString())));
    QStringList paths;
    for (const CustomerImagePtr &photo : group->images())
        paths << photo->path();
    ASSERT_TRUE(DerivedCopyWork::needsWorker({paths}));
    openBrowser();
    photo(0, 1)->setIsCheck(true);
    const QList<bool> before = photoSelectByTicks(group);

    std::function<void()> held;
    DerivedCopyWork::setExecutor([&held](std::function<void()> block) { held = std::move(block); });
    browser->onAutoSelect();
    ASSERT_TRUE(held);
    SelectByBusyBar *busy = browser->selectByBusy();
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->text()->text(), "Selecting copies...");
    TextFit::expectFits(browser.get(), "photos select by at work, en");
    QTest::mouseClick(busy->stopButton(), Qt::LeftButton);
    EXPECT_EQ(busy->text()->text(), "Select By stopped");
    std::thread worker(held);
    worker.join();
    process(50);
    EXPECT_EQ(photoSelectByTicks(group), before);
    EXPECT_NE(group->selectType(), int(ImageArray::kSelectAuto));

    // On the global queue: the call returns before any tick, which follows.
    DerivedCopyWork::setExecutor(nullptr);
    browser->onSmart();
    EXPECT_TRUE(busy->isWorking());
    EXPECT_EQ(photoSelectByTicks(group), before);
    const QList<bool> expected = PairwiseCopyRule::keepingOne(PairwiseCopyRule::checks(paths));
    ASSERT_TRUE(photoSelectByWait([busy] { return !busy->isWorking(); }, 30000));
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(photoSelectByTicks(group), expected);
    EXPECT_EQ(group->selectType(), int(ImageArray::kSelectAuto));
}
