#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>
#include <memory>

#include "one-click/ui/OneScanResultRow.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/Dispatch.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "support/HeldQueue.h"
#include "vc/ShellFixture.h"
#include "vc/window/MainWindow.h"

namespace {

class OneScanShellTest : public ShellTest
{
};

} // namespace

// The page is the shell's scan area; its Detail leads into the tools, the
// adware screen included although no list row stands for it.
TEST_F(OneScanShellTest, DetailBringsUpToolsWithAndWithoutAListRow)
{
    launch(true);
    delegate->backScanView();
    auto *page = qobject_cast<OneScanVC *>(delegate->scanVC());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 5000));

    delegate->toDetailView(ToolCatalog::Adware);
    EXPECT_EQ(delegate->currentVC(), spy(ToolCatalog::AdwareScreen));
    EXPECT_EQ(delegate->selected(), -1);
    EXPECT_TRUE(delegate->window()->backScanButton()->isVisible());

    delegate->toDetailView(ToolCatalog::Duplicates);
    EXPECT_EQ(delegate->currentVC(), spy(ToolCatalog::DuplicatesScreen));
    EXPECT_EQ(delegate->selected(), ToolCatalog::Duplicates);

    // Back on the page, its rows are rebuilt from the engines.
    delegate->backScanView();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(delegate->window()->backScanButton()->isVisible());
}

// Closing the window while the scan starts: the page that goes ends its scan,
// and the large-and-old module, which needs the main thread, never starts.
TEST_F(OneScanShellTest, APageThatGoesDuringItsScanEndsItWithoutTheMainThread)
{
    launch(true);
    delegate->backScanView();
    auto *page = qobject_cast<OneScanVC *>(delegate->scanVC());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 5000));
    auto held = std::make_unique<HeldQueue>();
    ASSERT_TRUE(held->held());
    QTest::mouseClick(page->scanButton(), Qt::LeftButton);
    ASSERT_TRUE(page->isScanRunning());
    held.reset();
    delegate.reset();
    EXPECT_TRUE(Dispatch::globalQueue()->waitForDone(10000)) << "the scan of the closed page waits for the main thread";
    EXPECT_TRUE(QTest::qWaitFor([] { return Dispatch::globalQueue()->activeThreadCount() == 0; }));
}
