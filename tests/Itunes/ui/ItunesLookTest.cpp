#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ItunesScreenFixture.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/DrawnTexts.h"
#include "support/PainterWarnings.h"
#include "support/ScreenTexts.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

// Each step of the page says what is happening, the tool's description is
// shown whole, and the list fills its pane.
class ItunesTexts : public ItunesScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ItunesTexts, EachStepSaysWhatIsHappeningAndNothingIsCut)
{
    const QString lang = QString::fromLatin1(GetParam());
    const bool en = lang == "en";
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    PainterWarnings painter;
    TextContrast::LightDesktop desktop;
    launch();
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    SelectFilleViewController *panel = screen()->selectFileVC();
    const QString description = ScreenTexts::of(panel, "detailView");
    if (en) {
        EXPECT_EQ(description, "Clean unwanted iOS Device Backups, Applications, Software Updates, and Fractured Downloads.");
    }
    EXPECT_FALSE(description.contains(QChar(0x2026))) << "the description is cut";
    TextFit::expectFitsWhenSettled(window, "iTunes start, " + lang);
    TextContrast::expectReadable(window, screen()->view(), "iTunes start, " + lang);
    saveScreenshot("itunes-look-start-" + lang + ".png");

    click(screen()->scanButton());
    if (en) {
        EXPECT_EQ(ScreenTexts::of(panel, "detailView"), "Analyzing you files...");
    }
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    if (en) {
        EXPECT_EQ(ScreenTexts::of(panel, "detailView"), "Scan Completed");
        EXPECT_EQ(ScreenTexts::of(panel, "detailText"), "Review detailed scan to see the particular items Moravel offers to remove");
    }
    TextFit::expectFitsWhenSettled(window, "iTunes scanned, " + lang);
    TextContrast::expectReadable(window, screen()->view(), "iTunes scanned, " + lang);
    EXPECT_GT(TextContrast::expectPillTitlesReadable(window, screen()->view(), "bottom-button-secondary", "iTunes scanned, " + lang), 0);
    saveScreenshot("itunes-look-scanned-" + lang + ".png");

    openDetail();
    selectCategory(ItunesScanner::Backups);
    QTreeView *tree = pane()->outlineView();
    // The rows span the list: no empty column beside them.
    int columns = 0;
    for (int c = 0; c < tree->model()->columnCount(); ++c)
        columns += tree->columnWidth(c);
    EXPECT_GE(columns, tree->viewport()->width() - 2);
    // Every name, a backup's date included, shows whole, or cut in the
    // middle (both ends kept) with the whole name in the row's tip.
    const auto expectReadable = [&](const QModelIndex &row) {
        const QString name = row.data().toString();
        const QString shown = pane()->shownName(row);
        if (shown == name)
            return;
        EXPECT_TRUE(shown.contains(QChar(0x2026)) && shown.startsWith(name.left(2)) && shown.endsWith(name.right(2)))
            << shown.toStdString() << " for " << name.toStdString();
        EXPECT_TRUE(pane()->tipFor(row).split('\n').contains(name)) << name.toStdString();
        const QRect place = tree->visualRect(row);
        QHelpEvent help(QEvent::ToolTip, place.center(), tree->viewport()->mapToGlobal(place.center()));
        QApplication::sendEvent(tree->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), pane()->tipFor(row)) << name.toStdString();
        QToolTip::hideText();
    };
    for (int top = 0; top < tree->model()->rowCount(); ++top) {
        const QModelIndex group = tree->model()->index(top, 0);
        expectReadable(group);
        for (int member = 0; member < tree->model()->rowCount(group); ++member)
            expectReadable(tree->model()->index(member, 0, group));
    }
    // A backup is named by its date: the room its size leaves free is the
    // name's, so the whole date shows even at the smallest window.
    // A line of mixed scripts is drawn in runs, one after the other.
    QString drawn;
    for (const DrawnTexts::Text &text : DrawnTexts::of(window))
        drawn += text.text;
    int dates = 0;
    for (int top = 0; top < tree->model()->rowCount(); ++top) {
        const QModelIndex group = tree->model()->index(top, 0);
        for (int member = 0; member < tree->model()->rowCount(group); ++member) {
            const QModelIndex row = tree->model()->index(member, 0, group);
            if (row.data().toString() == ItunesScanner::kBrokenBackup)
                continue;
            ++dates;
            EXPECT_EQ(pane()->shownName(row), row.data().toString());
            EXPECT_TRUE(drawn.contains(row.data().toString())) << row.data().toString().toStdString();
        }
    }
    EXPECT_GT(dates, 0);
    saveScreenshot("itunes-look-detail-" + lang + ".png");

    click(screen()->removeButtonOnDetail());
    waitForSlide();
    QWidget *page = screen()->cleanPage();
    ASSERT_NE(page, nullptr);
    if (en) {
        EXPECT_EQ(ScreenTexts::of(page, "cleanTitle"), "iTunes Junk");
        EXPECT_EQ(ScreenTexts::of(page, "cleanDetail"), "Unneeded Old Files Removal");
    }
    auto *picture = page->findChild<ImageView *>("largeImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->imageName(), "old-background");
    TextContrast::expectReadable(window, page, "iTunes cleaning, " + lang);
    saveScreenshot("itunes-look-cleaning-" + lang + ".png");
    waitForCleanEnd();
    painter.expectNone("iTunes texts");
}

INSTANTIATE_TEST_SUITE_P(Languages, ItunesTexts, ::testing::Values("en", "ja", "zh-Hans"));

// Clicking a row's name, once or twice, never opens an editor on it: the
// rows name files on disk.
TEST_F(ItunesScreenTest, ARowsNameIsNotEditable)
{
    launch();
    scanToSummary();
    openDetail();
    selectCategory(ItunesScanner::Backups);
    QTreeView *tree = pane()->outlineView();
    ASSERT_GT(tree->model()->rowCount(), 0);
    const QModelIndex row = tree->model()->index(0, 0);
    const QString name = row.data().toString();
    const QRect cell = tree->visualRect(row);
    const QPoint onName(cell.left() + 80, cell.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    QTest::qWait(700);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    QTest::keyClick(tree, Qt::Key_F2);
    QTest::qWait(50);
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QLineEdit *editor : tree->findChildren<QLineEdit *>())
        EXPECT_FALSE(editor->isVisible()) << "an editor opened on the row";
    ASSERT_GT(tree->model()->rowCount(), 0);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), name);
}

namespace {

// The visible buttons and texts under `root` that name a folder choice.
QStringList folderChoiceShown(const QWidget *root)
{
    QStringList shown;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            text = label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        if (text == "ADD" || text == "Clear List" || text == "Please add the folders you want to scan")
            shown << text;
    }
    return shown;
}

} // namespace

// The scan looks only where devices keep their files: the page never offers
// folders to add or a list to clear, before, during or after a scan, and the
// scan still finds the fixture's junk.
TEST_F(ItunesScreenTest, TheStartPageOffersNoFolderChoice)
{
    launch();
    SelectFilleViewController *panel = screen()->selectFileVC();
    EXPECT_FALSE(panel->folderChoice());
    EXPECT_EQ(panel->datas(), nullptr);
    EXPECT_EQ(folderChoiceShown(screen()->view()), QStringList());
    EXPECT_TRUE(screen()->scanButton()->isVisible());

    click(screen()->scanButton());
    EXPECT_EQ(folderChoiceShown(screen()->view()), QStringList());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    EXPECT_EQ(folderChoiceShown(screen()->view()), QStringList());
    EXPECT_TRUE(panel->detailButton()->isVisible());
    EXPECT_GT(ItunesScanner::shareInstance()->size(), 0);

    click(screen()->newRestartButton());
    EXPECT_TRUE(screen()->scanButton()->isVisible());
    EXPECT_EQ(folderChoiceShown(screen()->view()), QStringList());
}
