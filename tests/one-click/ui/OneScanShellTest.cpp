#include <QCoreApplication>
#include <QTest>

#include "one-click/ui/OneScanResultRow.h"
#include "one-click/ui/OneScanVC.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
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
