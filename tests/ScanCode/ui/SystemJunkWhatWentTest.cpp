#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>

#include "ScanCode/ui/FileItemCell.h"
#include "ScanCode/ui/FileItemModel.h"
#include "ScanCode/ui/ModuleCell.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailFileViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/CellEnterView.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "support/DiskSnapshot.h"
#include "support/LockedFolder.h"
#include "support/MidRemovalHold.h"
#include "support/PartRemoval.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"

using PartRemoval::Holder;

namespace {

QString systemJunkWhatWentPlain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

class SystemJunkWhatWentTest : public JunkScreenTest, public ::testing::WithParamInterface<PartRemoval::Case>
{
protected:
    // Shows the category's file list, as a click on its row in the category list does.
    SystemDetailFileViewController *showCategory(int module)
    {
        ModuleCell *cell = categoryList()->cellForModule(module);
        if (!cell)
            return nullptr;
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(cell->width() - 20, cell->height() / 2));
        QCoreApplication::processEvents();
        return shownPane();
    }
};

const QString kBrowser = QStringLiteral("Library/Caches/com.example.browser");

// Every item the clean takes beside the user caches has gone (a Trash item
// as a whole): the other categories are cleaned on other threads, in no
// order the clean promises.
bool othersGone()
{
    for (const auto &file : JunkScreenTest::junkFiles()) {
        const QString &relative = file.first;
        if (relative.startsWith(QLatin1String("Library/Caches/")))
            continue;
        const QString item = relative.startsWith(QLatin1String(".Trash/")) ? relative.section(QLatin1Char('/'), 0, 1) : relative;
        if (QFileInfo::exists(JunkScreenTest::homePath(item)))
            return false;
    }
    return true;
}

} // namespace

// Everything checked, one cache folder only part removed: the page's total,
// the category's line in the log and the row count what left the disk
// (measured on it before and after), and the row says why the rest stayed,
// in the page's language.
TEST_P(SystemJunkWhatWentTest, ThePageCountsWhatWentAndTheRowSaysWhyTheRestStayed)
{
    const PartRemoval::Case c = GetParam();
    const QString language = QString::fromLatin1(c.language);
    UserDefaults::standard().setValue("LanguageSetting", language);
    makeFile(kBrowser + "/GPUCache/index", 1'300'000);
    std::unique_ptr<ScopedMount> mount;
    if (c.holder == Holder::Mount) {
        mount = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, homePath(kBrowser + "/shared"));
        if (!mount->mounted())
            GTEST_SKIP() << "tmpfs mounts are not allowed here";
        makeFile(kBrowser + "/shared/Thesis-final.docx", 5000);
    }
    std::unique_ptr<MidRemovalHold> hold;
    if (c.holder == Holder::Stop)
        hold = std::make_unique<MidRemovalHold>(homePath(kBrowser), 3);
    launch();
    scanToResults();
    std::unique_ptr<LockedFolder> locked;
    if (c.holder == Holder::Locked) {
        locked = std::make_unique<LockedFolder>(homePath(kBrowser + "/Cache"));
        if (!locked->locked())
            GTEST_SKIP() << "folders cannot be locked here";
    }

    const DiskSnapshot home(TestEnvironment::home());
    const DiskSnapshot caches(homePath("Library/Caches"));
    click(screen()->cleanButton());
    if (hold) {
        ASSERT_TRUE(waitFor([&hold] { return hold->reached(); })) << "the removal never reached the folder's third entry";
        // The Stop cuts short the held folder alone.
        ASSERT_TRUE(waitFor(othersGone)) << "the other categories were never cleaned";
        ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }));
        click(screen()->cleanStopButton());
        hold->release();
    }
    waitForCleanEnd();
    if (locked)
        locked->unlock();

    // The page's total is what left the disk.
    const qint64 went = home.goneBytes();
    const qint64 browserAtScan = 9'400'000 + 2'600'000 + 1'300'000;
    PartRemoval::expectWent(c, went, junkTotal() + 1'300'000, 12'000'000);
    ASSERT_TRUE(screen()->report().has_value());
    EXPECT_EQ(screen()->report()->removeSize(), went);
    EXPECT_EQ(systemJunkWhatWentPlain(screen()->scanProgressVC()->resultText()), CommonFunction::getSizeString(went));
    EXPECT_EQ(screen()->report()->canotRemove(), QStringList{homePath(kBrowser)});
    // So is the user caches' line in the log, which also tells what stayed.
    const CleanDataList lines = screen()->cleanReportVC()->datas();
    const auto cachesLine = std::find_if(lines.begin(), lines.end(), [](const CleanDataPtr &line) { return line->obj().toInt() == 0; });
    ASSERT_NE(cachesLine, lines.end());
    const qint64 cachesRow = cachesLine - lines.begin();
    EXPECT_EQ((*cachesLine)->size(), caches.goneBytes());
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanReportVC()->isVisible(); }));
    CleanReportListView *log = screen()->cleanReportVC()->listView();
    EXPECT_EQ(log->statusImageName(cachesRow), "check-problem");
    EXPECT_TRUE(log->tellsWhatStayed(cachesRow));
    const QString logged = log->sizeText(cachesRow);
    saveScreenshot("systemjunk-part-removed-log-" + language + ".png");
    click(screen()->continueButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->showLogView()->isVisible(); }));

    // The folder's row holds what stayed and says why, on the row itself and over it.
    openCategoryList();
    SystemDetailFileViewController *pane = showCategory(0);
    ASSERT_NE(pane, nullptr);
    const int row = rowNamed(pane, "com.example.browser");
    ASSERT_GE(row, 0);
    const QModelIndex index = pane->model()->index(row);
    const qint64 browserWent = caches.goneBytes() - (c.holder == Holder::Stop ? 0 : 4'200'000 + 800'000);
    EXPECT_EQ(index.data(FileItemModel::SizeTextRole).toString(), CommonFunction::getSizeString(browserAtScan - browserWent));
    EXPECT_TRUE(index.data(FileItemModel::CanotRemoveRole).toBool());
    // The log's two figures are what left the disk and what the category's rows still hold.
    qint64 stayed = 0;
    for (int r = 0; r < pane->model()->rowCount(); ++r)
        stayed += pane->model()->index(r).data(FileItemModel::ItemRole).value<ScaneOuputObjectPtr>()->fileSize();
    const auto filled = [](const char *key, qint64 bytes) {
        return LanguageSetting::localizedString(QString::fromLatin1(key)).replace("%@", CommonFunction::getSizeString(bytes));
    };
    EXPECT_EQ(logged, filled("%@ removed", caches.goneBytes()) + "\n" + filled("%@ stayed", stayed));
    const QString why = LanguageSetting::localizedString(QString::fromUtf8(c.why));
    if (language != "en") {
        EXPECT_NE(why, QString::fromUtf8(c.why)) << "no translation of the reason";
    }
    EXPECT_EQ(index.data(FileItemModel::CanotRemoveWhyRole).toString(), why);
    EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), why);
    QTest::mouseMove(delegate->window(), QPoint(2, 2));
    saveScreenshot("systemjunk-part-removed-" + language + ".png");
    FileItemCell *cell = hoverRow(pane, row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->hoverContent()->toolTip(), why);
    TextFit::expectFits(delegate->window(), "system junk rows after a clean, " + language);
}

INSTANTIATE_TEST_SUITE_P(Holders, SystemJunkWhatWentTest, PartRemoval::cases(), PartRemoval::caseName);
