#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

#include "PhotoBrowserFixture.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/SweepImageShowVC.h"
#include "photos/ui/SweepRowList.h"
#include "support/PainterWarnings.h"

namespace {

QString plain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

void clickRow(SweepRowList *list, const QPoint &at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

} // namespace

// The painted rows say what the widgets said, and a click on a row's box
// checks its photo while a click beside it selects the row.
TEST_F(PhotoBrowserTest, ThePaintedRowsShowTheGroupsAndPhotosAndActOnClicks)
{
    PainterWarnings painter;
    scanGroups({3, 2});
    openBrowser();
    browser->onTable();
    browser->selectGroupRow(0);
    process(30);
    SweepRowList *groups = browser->groupList();
    SweepRowList *photos = browser->photoTable();
    ASSERT_EQ(groups->count(), 2);
    ASSERT_EQ(groups->model()->rowCount(), 2);
    ASSERT_EQ(photos->count(), 3);
    EXPECT_EQ(plain(browser->groupCountText(0)), "0 / 3");
    EXPECT_EQ(plain(browser->groupCountText(1)), "0 / 2");
    const CustomerImageList shown = browser->showGroup().at(0)->images();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(browser->photoNameText(row), shown.at(row)->name()) << row;
        EXPECT_EQ(browser->photoBoxState(row), 0) << row;
    }

    // The box of the second photo checks that photo only; the group says "1 / 3".
    clickRow(photos, photos->checkRect(1).center());
    EXPECT_EQ(browser->photoBoxState(1), 2);
    EXPECT_TRUE(shown.at(1)->isCheck());
    EXPECT_FALSE(shown.at(0)->isCheck());
    EXPECT_EQ(plain(browser->groupCountText(0)), "1 / 3");
    EXPECT_EQ(browser->groupBoxState(0), 1);
    // A box click is no selection.
    EXPECT_NE(photos->currentRow(), 1);

    // A click on the name selects the row and previews its photo.
    clickRow(photos, photos->rowRect(2).center());
    EXPECT_EQ(photos->currentRow(), 2);
    ASSERT_NE(browser->previewView(), nullptr);
    EXPECT_EQ(browser->previewView()->path(), shown.at(2)->path());

    // A click on the other group's row shows its photos.
    clickRow(groups, groups->rowRect(1).center());
    EXPECT_EQ(browser->selectedGroupRow(), 1);
    EXPECT_EQ(photos->count(), 2);
    EXPECT_EQ(browser->photoNameText(0), browser->showGroup().at(1)->images().at(0)->name());

    // A name too long for its row is cut in the middle and whole in the tip.
    const QString longName = QString(120, QLatin1Char('n')) + ".jpg";
    browser->showGroup().at(1)->images().at(0)->setName(longName);
    const QString cut = browser->photoNameText(0);
    EXPECT_LT(cut.size(), longName.size());
    EXPECT_TRUE(cut.endsWith(".jpg"));
    const QPoint onName = photos->rowRect(0).center() + QPoint(60, 0);
    QHelpEvent tip(QEvent::ToolTip, onName, photos->viewport()->mapToGlobal(onName));
    QApplication::sendEvent(photos->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), longName);
    QToolTip::hideText();

    browser->grab();
    painter.expectNone("the photo browser's painted rows");
}

// Ten thousand photos list and tile at once: one reset per list, no widget
// per row or tile, and only the rows in sight ask for their thumbnails.
TEST_F(PhotoBrowserTest, TenThousandPhotosListWithoutAWidgetPerRow)
{
    constexpr int many = 10'000;
    scanGroups({2});
    const ImageArrayPtr group = engine()->imageArrays().at(0);
    CustomerImageList all = group->images();
    const QString folder = QFileInfo(all.first()->path()).path();
    for (int n = all.size(); n < many; ++n) {
        // Never on the disk: a row in sight tries to load it and stays blank.
        const CustomerImagePtr fake = CustomerImage::create(folder + QStringLiteral("/fake %1.jpg").arg(n, 5, 10, QLatin1Char('0')));
        fake->setArray(group);
        all.append(fake);
    }
    group->setImages(all);
    openBrowser();
    ASSERT_EQ(browser->showImage().size(), many);
    EXPECT_TRUE(browser->grid()->viewport()->findChildren<QWidget *>().isEmpty());

    const int widgetsBefore = int(QApplication::allWidgets().size());
    browser->onTable();
    browser->selectGroupRow(0);
    process(50);
    SweepRowList *photos = browser->photoTable();
    EXPECT_EQ(photos->count(), many);
    EXPECT_EQ(photos->model()->rowCount(), many);
    EXPECT_TRUE(photos->uniformItemSizes());
    EXPECT_TRUE(photos->viewport()->findChildren<QWidget *>().isEmpty());
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(photos->indexWidget(photos->model()->index(row, 0)), nullptr);
    EXPECT_LT(int(QApplication::allWidgets().size()) - widgetsBefore, 30);

    // The grid painted its first tiles, the table its first rows: the rest
    // have not been asked for.
    int asked = 0;
    for (const CustomerImagePtr &photo : browser->showImage())
        asked += photo->loading() || !photo->thumbnail().empty() ? 1 : 0;
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 200);

    // The last row is there to see, to check and to select.
    photos->scrollToRow(many - 1);
    process(20);
    const CustomerImagePtr last = browser->showGroup().at(0)->images().last();
    EXPECT_EQ(browser->photoNameText(many - 1), last->name());
    ASSERT_TRUE(photos->viewport()->rect().contains(photos->checkRect(many - 1)));
    clickRow(photos, photos->checkRect(many - 1).center());
    EXPECT_TRUE(last->isCheck());
    EXPECT_EQ(plain(browser->groupCountText(0)), QStringLiteral("1 / %1").arg(many));
}
