#include "photos/ui/SweepRowList.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include "PhotoBrowserFixture.h"
#include "photos/SweepCommonFunction.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/ui/IndexButton.h"
#include "public/ui/PathControl.h"

namespace {

QString photoBrowserListsPlain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

// Group boxes show none, some or all checked with "n / N"; a click on a box
// with any check unchecks the group, on an empty one checks it all.
TEST_F(PhotoBrowserTest, GroupBoxesFollowTheChecks)
{
    scanGroups({3, 3, 3});
    photo(1, 0)->setIsCheck(true);
    for (const CustomerImagePtr &p : engine()->imageArrays().at(2)->images())
        p->setIsCheck(true);
    openBrowser();
    struct Case
    {
        int row;
        int state;
        QString count;
        QList<bool> after;
    };
    const Case cases[] = {
        {0, 0, "0 / 3", {true, true, true}},
        {1, 1, "1 / 3", {false, false, false}},
        {2, 2, "3 / 3", {false, false, false}},
    };
    for (const Case &c : cases) {
        ASSERT_LT(c.row, browser->groupList()->count());
        EXPECT_EQ(browser->groupBoxState(c.row), c.state) << c.row;
        EXPECT_EQ(browser->groupCountText(c.row).contains(QStringLiteral("</span>")), true);
        EXPECT_EQ(photoBrowserListsPlain(browser->groupCountText(c.row)), c.count) << c.row;
        clickGroupBox(c.row);
        QList<bool> now;
        for (const CustomerImagePtr &p : browser->showGroup().at(c.row)->images())
            now.append(p->isCheck());
        EXPECT_EQ(now, c.after) << c.row;
        EXPECT_EQ(browser->showGroup().at(c.row)->selectType(), c.after.first() ? -1 : 4) << c.row;
        EXPECT_EQ(browser->groupBoxState(c.row), c.after.first() ? 2 : 0);
    }
    // allHasCheck follows the engine's selected size.
    EXPECT_EQ(hasCheckCalls.last(), engine()->selectSize() != 0);
    EXPECT_TRUE(hasCheckCalls.last());
    clickGroupBox(0);
    EXPECT_FALSE(hasCheckCalls.last());
    EXPECT_EQ(statusTexts.last(), QString());
    EXPECT_EQ(statusImages.last(), nullptr);
    // The grid header tells the same counts.
    photo(0, 2)->setIsCheck(true);
    EXPECT_EQ(photoBrowserListsPlain(browser->groupHeader(0)).simplified(), QStringLiteral("Group 1 1 | 3"));
}

// Group sort by size both ways; the count sort leaves the engine's order.
TEST_F(PhotoBrowserTest, GroupSortBySizeAndCount)
{
    scanGroups({2, 2, 2}, {QSize(64, 48), QSize(320, 240), QSize(160, 120)});
    openBrowser();
    const ImageArrayList engineOrder = engine()->imageArrays();
    EXPECT_EQ(browser->showGroup(), engineOrder);
    browser->onSortSize();
    EXPECT_EQ(browser->showGroup(), ImageArrayList({engineOrder[1], engineOrder[2], engineOrder[0]}));
    browser->onDscending();
    EXPECT_EQ(browser->showGroup(), ImageArrayList({engineOrder[0], engineOrder[2], engineOrder[1]}));
    EXPECT_EQ(engine()->imageArrays(), engineOrder) << "the engine's own list is never re-ordered";
    browser->onSortCount();
    EXPECT_EQ(browser->showGroup(), engineOrder);
    browser->onAscending();
    EXPECT_EQ(browser->showGroup(), engineOrder);
    // The grid's ranges follow the sorted groups.
    EXPECT_EQ(browser->groupStart(2), 4);
    EXPECT_EQ(browser->groupLength(2), 2);
}

// The rules act on the selected group; smart selection on all groups.
TEST_F(PhotoBrowserTest, SelectionRules)
{
    scanGroups({3, 2});
    openBrowser();
    browser->selectGroupRow(0);
    browser->onAutoSelect();
    const auto groupChecks = [this](int row) {
        QList<bool> out;
        for (const CustomerImagePtr &p : browser->showGroup().at(row)->images())
            out.append(p->isCheck());
        return out;
    };
    // The copies are checked, the original stays.
    const CustomerImageList first = browser->showGroup().at(0)->images();
    for (const CustomerImagePtr &p : first)
        EXPECT_EQ(p->isCheck(), p->name().contains("copy")) << qPrintable(p->name());
    EXPECT_EQ(groupChecks(1), QList<bool>({false, false}));
    EXPECT_EQ(browser->groupBoxState(0), 1);
    browser->onNoneSelect();
    EXPECT_EQ(groupChecks(0), QList<bool>({false, false, false}));
    browser->onSmart();
    EXPECT_EQ(browser->selectImagesCount(), 3);
    EXPECT_EQ(browser->groupBoxState(1), 1);
    EXPECT_TRUE(hasCheckCalls.last());
}

// "SWEEP_SLIMIAR" 2 with High gives 0.008, and every photo stays shown.
TEST_F(PhotoBrowserTest, MatchingLevelShowsEveryPhoto)
{
    UserDefaults::standard().setValue(SweepCommonFunction::kSimilarKey, 2);
    scanGroups({3, 2});
    openBrowser();
    EXPECT_NEAR(browser->matchingLevel(), 0.04, 1e-9);
    browser->onHigh();
    EXPECT_NEAR(browser->matchingLevel(), 0.008, 1e-9);
    EXPECT_EQ(browser->showImage().size(), 5);
    for (const CustomerImagePtr &p : browser->showImage())
        EXPECT_TRUE(p->isShow());
    browser->onMiddle();
    EXPECT_NEAR(browser->matchingLevel(), 0.02, 1e-9);
    struct Case
    {
        QVariant stored;
        double level;
    };
    for (const Case &c : {Case{0, 0.18}, Case{1, 0.08}, Case{2, 0.04}, Case{7, 0.08}, Case{QVariant(), 0.08}}) {
        if (c.stored.isValid())
            UserDefaults::standard().setValue(SweepCommonFunction::kSimilarKey, c.stored);
        else
            UserDefaults::standard().removeObjectForKey(SweepCommonFunction::kSimilarKey);
        EXPECT_NEAR(SweepImageShowVC::slimilarValue(), c.level, 1e-9) << c.stored.toString().toStdString();
    }
}

// The matching button names the level the settings chose, in the settings'
// words and in the bar's own colour; a choice from its menu replaces it.
TEST_F(PhotoBrowserTest, TheMatchButtonShowsTheLevelTheSettingsChose)
{
    scanGroups({2});
    struct Case
    {
        QVariant stored;
        const char *shown;
    };
    for (const Case &c : {Case{0, "Low"}, Case{1, "Medium"}, Case{2, "High"}, Case{7, "Medium"}, Case{QVariant(), "Medium"}}) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        if (c.stored.isValid())
            UserDefaults::standard().setValue(SweepCommonFunction::kSimilarKey, c.stored);
        else
            UserDefaults::standard().removeObjectForKey(SweepCommonFunction::kSimilarKey);
        openBrowser();
        EXPECT_EQ(browser->matchButton()->text(), c.shown);
        EXPECT_TRUE(browser->matchButton()->isEnabled());
        EXPECT_EQ(browser->matchButton()->palette().color(QPalette::ButtonText),
            browser->fileSortButton()->palette().color(QPalette::ButtonText));
        EXPECT_TRUE(browser->matchButton()->styleSheet().isEmpty());
    }
    browser->matchMenu()->actions().at(2)->trigger();
    EXPECT_EQ(browser->matchButton()->text(), "Low");
    EXPECT_TRUE(browser->matchMenu()->actions().at(2)->isChecked());
}

// Table mode: the group's photos with thumbnails, the preview, the path bar
// and the "w*h  |  size" label; back in grid mode the previewed photo is selected.
TEST_F(PhotoBrowserTest, TableModePreviewsThePhoto)
{
    scanGroups({2, 3}, {QSize(64, 48), QSize(40, 80)});
    openBrowser();
    browser->onTable();
    EXPECT_FALSE(browser->isGridMode());
    EXPECT_TRUE(browser->tableButton()->isChecked());
    EXPECT_FALSE(browser->gridButton()->isChecked());
    browser->selectGroupRow(1);
    EXPECT_EQ(browser->photoTable()->count(), 3);
    browser->selectPhotoRow(2);
    const CustomerImagePtr shown = browser->showGroup().at(1)->images().at(2);
    ASSERT_NE(browser->previewView(), nullptr);
    EXPECT_EQ(browser->previewView()->path(), shown->path());
    EXPECT_EQ(browser->previewView()->image().size(), QSize(40, 80));
    ASSERT_NE(browser->pathControl(), nullptr);
    EXPECT_EQ(browser->pathBarText(), shown->path());
    EXPECT_EQ(browser->previewSizeLabel()->text(),
        QStringLiteral("40*80  |  ") + SweepCommonFunction::sizeToString(QFileInfo(shown->path()).size()));
    // The frame line takes the photo's shape: full height, centred.
    const QRect line = browser->frameLine()->geometry();
    const QRect area = browser->previewArea()->rect();
    EXPECT_EQ(line.height(), area.height());
    EXPECT_NEAR(line.width(), area.height() / 2, 1);
    EXPECT_NEAR(line.center().x(), area.center().x(), 1);
    // Another photo gets a preview of its own.
    browser->selectPhotoRow(0);
    EXPECT_EQ(browser->previewView()->path(), browser->showGroup().at(1)->images().at(0)->path());
    browser->selectPhotoRow(2);
    EXPECT_EQ(browser->previewView()->path(), shown->path());

    // A refresh keeps the previewed photo selected without a new preview.
    CustomerPreviewView *preview = browser->previewView();
    browser->reloadData();
    EXPECT_EQ(browser->previewView(), preview);
    EXPECT_EQ(browser->selectedGroupRow(), 1);
    EXPECT_EQ(browser->photoTable()->currentRow(), 2);

    browser->onBrowser();
    EXPECT_TRUE(browser->isGridMode());
    EXPECT_TRUE(browser->zoomControls()->isVisible());
    EXPECT_EQ(browser->grid()->selectionIndexes(), QList<int>{int(browser->showImage().indexOf(shown))});
    // And back: the grid's selection becomes the table's row.
    browser->grid()->setSelectionIndexes({1});
    browser->onTable();
    EXPECT_EQ(browser->selectedGroupRow(), 0);
    EXPECT_EQ(browser->photoTable()->currentRow(), 1);
}

// Choosing another group in table mode previews that group's photo: the
// preview and its path never keep the photo of the group left.
TEST_F(PhotoBrowserTest, AnotherGroupInTableModeShowsItsOwnPhoto)
{
    scanGroups({2, 3}, {QSize(64, 48), QSize(40, 80)});
    openBrowser();
    browser->onTable();
    browser->selectGroupRow(1);
    browser->selectPhotoRow(2);
    ASSERT_NE(browser->previewView(), nullptr);
    ASSERT_EQ(browser->previewView()->path(), browser->showGroup().at(1)->images().at(2)->path());

    browser->selectGroupRow(0);
    const CustomerImagePtr first = browser->showGroup().at(0)->images().at(0);
    ASSERT_NE(browser->previewView(), nullptr);
    EXPECT_EQ(browser->previewView()->path(), first->path());
    EXPECT_EQ(browser->pathBarText(), first->path());
    EXPECT_EQ(browser->photoTable()->currentRow(), 0);
    EXPECT_EQ(browser->previewView()->image().size(), QSize(64, 48));
}

// A thumbnail redraws only a row of the shown group.
TEST_F(PhotoBrowserTest, ThumbnailsRedrawOnlyTheShownGroup)
{
    scanGroups({2, 2});
    openBrowser();
    browser->onTable();
    browser->selectGroupRow(0);
    waitForThumbnails();
    const int fills = browser->photoRowFills();
    NotificationCenter::defaultCenter().post(CustomerImage::kLoadFinish, QVariant::fromValue(browser->showGroup().at(1)->images().at(0)));
    EXPECT_EQ(browser->photoRowFills(), fills);
    NotificationCenter::defaultCenter().post(CustomerImage::kLoadFinish, QVariant::fromValue(browser->showGroup().at(0)->images().at(1)));
    EXPECT_EQ(browser->photoRowFills(), fills + 1);
    EXPECT_FALSE(browser->photoThumbnail(1).isNull());
}

// Without groups the no-content view shows, and table mode clears the
// preview, the path bar and the size label.
TEST_F(PhotoBrowserTest, NoGroupsShowsTheNoContentView)
{
    scanGroups({2});
    openBrowser();
    browser->onTable();
    browser->selectPhotoRow(1);
    ASSERT_NE(browser->previewView(), nullptr);
    EXPECT_TRUE(browser->imageArea()->isVisible());
    for (const CustomerImagePtr &p : engine()->imageArrays().at(0)->images())
        engine()->ignoreImage(p);
    browser->reloadData();
    EXPECT_TRUE(browser->showGroup().isEmpty());
    EXPECT_TRUE(browser->noContentView()->isVisible());
    EXPECT_FALSE(browser->imageArea()->isVisible());
    EXPECT_EQ(browser->previewView(), nullptr);
    EXPECT_EQ(browser->pathControl(), nullptr);
    EXPECT_TRUE(browser->previewSizeLabel()->text().isEmpty());
    EXPECT_EQ(browser->photoTable()->count(), 0);
}

// Every browser that loads says what was found, also when nothing was.
TEST_F(PhotoBrowserTest, LoadingSendsTheFoundNotification)
{
    RecordingNotifier notes;
    UserNotifier::setInstance(&notes);
    const auto waitForNotes = [&notes](int count) {
        QElapsedTimer timer;
        timer.start();
        while (notes.all().size() < count && timer.elapsed() < 5000)
            process(20);
        return notes.all().size() == count;
    };
    openBrowser();
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(notes.all().at(0).first, "Scan Completed");
    EXPECT_EQ(notes.all().at(0).second, "Found " + SweepCommonFunction::sizeToString2(0) + " of similar photos");
    EXPECT_TRUE(browser->noContentView()->isVisible());
    EXPECT_EQ(browser->noContentView()->text(), "No unneeded item to be removed");

    scanGroups({2});
    openBrowser();
    ASSERT_TRUE(waitForNotes(2));
    EXPECT_EQ(notes.all().at(1).second, "Found " + SweepCommonFunction::sizeToString2(engine()->size()) + " of similar photos");
    EXPECT_FALSE(browser->noContentView()->isVisible());
    browser.reset();
    UserNotifier::setInstance(nullptr);
}

// "PUSH_RECOMMENT" hides the recommendation, whatever its value; Back
// stops the engine and asks the screen to go back.
TEST_F(PhotoBrowserTest, RecommendationAndBack)
{
    scanGroups({2});
    openBrowser();
    EXPECT_TRUE(browser->recommendImage()->isVisible());
    UserDefaults::standard().setBool("PUSH_RECOMMENT", false);
    openBrowser();
    EXPECT_FALSE(browser->recommendImage()->isVisible());
    int backs = 0;
    QObject::connect(browser.get(), &SweepImageShowVC::backRequested, [&backs] { ++backs; });
    browser->onInfo();
    ASSERT_NE(browser->infoWC(), nullptr);
    browser->onBack();
    process(20);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(browser->infoWC(), nullptr);
}
