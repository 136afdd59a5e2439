#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>
#include <functional>
#include <unistd.h>
#include <utility>

#include "AliasShredderScreenFixture.h"
#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFiles.h"
#include "alias-shredder/ui/ShredderCleanProgressViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "platform/QuitSignal.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/UnfinishedWork.h"
#include "support/PainterWarnings.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

using ShredderScreen = AliasShredderScreenTest;

// Holds every overwrite until the test lets it go.
struct GatedAccess : ShredderFileAccess
{
    bool writeAt(int fd, const char *data, qint64 length, qint64 offset) override
    {
        entered.release();
        gate.acquire();
        return ShredderFileAccess::writeAt(fd, data, length, offset);
    }
    QSemaphore entered;
    QSemaphore gate;
};

// Runs a step once, on the worker, just before the shredder opens one file.
struct SteppingAccess : ShredderFileAccess
{
    int openForWriting(int folder, const QByteArray &name, const QString &path) override
    {
        if (path == before && step)
            std::exchange(step, nullptr)();
        return ShredderFileAccess::openForWriting(folder, name, path);
    }
    QString before;
    std::function<void()> step;
};

QStringList makeFiles(const QString &folder, int count, qint64 size = 2000)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/file-%2.txt").arg(folder).arg(i);
        TestFiles::write(path, QByteArray(size, 'a'));
        paths << path;
    }
    return paths;
}

void skipQuestion()
{
    UserDefaults::standard().setBool(QStringLiteral("EraserWarningHidden"), true);
}

// The end page's list as a person reads it: for each row inside the list's
// visible area, top to bottom, its visible texts joined by " | ".
QStringList shownRows(ShredderCleanProgressViewController *end)
{
    QWidget *viewport = end->scrollView()->viewport();
    QMap<int, QStringList> rows;
    for (QLabel *label : viewport->findChildren<QLabel *>()) {
        const QRect shown(label->mapTo(viewport, QPoint(0, 0)), label->size());
        if (!label->isVisibleTo(end) || label->text().isEmpty() || !viewport->rect().intersects(shown))
            continue;
        rows[label->parentWidget()->mapTo(viewport, QPoint(0, 0)).y()] << label->text();
    }
    QStringList lines;
    for (const QStringList &texts : std::as_const(rows))
        lines << texts.join(QStringLiteral(" | "));
    return lines;
}

TEST_F(ShredderScreen, TheQuestionNamesTheCountInSingularAndPlural)
{
    launch();
    ShredderViewController *screen = openShredder();
    QStringList asked;
    AlertPanel::setResponder([&asked](const AlertRequest &request) {
        asked << request.messageText;
        EXPECT_EQ(request.buttons, (QStringList{"YES", "NO"}));
        EXPECT_TRUE(request.showsSuppressionButton);
        EXPECT_EQ(request.informativeText, "The operation cannot be undone");
        return AlertResult{1, false};
    });
    const QStringList files = makeFiles(place("one"), 3);
    screen->addFiles({files.first()});
    click(screen->shredderButton());
    screen->addFiles(files.mid(1));
    click(screen->shredderButton());
    ASSERT_TRUE(waitFor([&asked] { return asked.size() == 2; }, 3000));
    EXPECT_EQ(asked, (QStringList{"Are you sure to delete this 1 item permanently?", "Are you sure to delete these 3 items permanently?"}));
    // NO shreds nothing and the box was left off: the next Erase asks again.
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(screen->isDoing());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("EraserWarningHidden"));
}

TEST_F(ShredderScreen, TheBoxTickedWithNoShredsNothingButSilencesTheNextErase)
{
    launch();
    ShredderViewController *screen = openShredder();
    // The real question sheet, answered with the mouse.
    AlertPanel::setResponder(nullptr);
    const QStringList files = makeFiles(place("box"), 2);
    screen->addFiles(files);
    click(screen->shredderButton());
    answer(shownQuestion(), 1, true);
    EXPECT_TRUE(waitFor([] { return UserDefaults::standard().boolForKey("EraserWarningHidden"); }, 3000));
    EXPECT_FALSE(screen->isDoing());
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(file));

    int questions = 0;
    AlertPanel::setResponder([&questions](const AlertRequest &) {
        ++questions;
        return AlertResult{};
    });
    click(screen->shredderButton());
    EXPECT_TRUE(screen->isDoing());
    ASSERT_TRUE(waitForShredderEnd(screen));
    EXPECT_EQ(questions, 0);
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ShredderScreen, NestedItemsAreShreddedOnceThroughTheOutermost)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    const struct
    {
        QStringList listed; // relative to the case folder
        QStringList kept; // the run's items, in order
    } cases[] = {
        {{"A", "A/B"}, {"A"}},
        {{"A/B", "A"}, {"A"}},
        // Whole components: "Doc" holds nothing of "Documents".
        {{"Doc", "Documents/x"}, {"Doc", "Documents/x"}},
        {{"zeta", "alpha"}, {"zeta", "alpha"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString root = place(QStringLiteral("case%1").arg(n++));
        SCOPED_TRACE(c.listed.join(',').toStdString());
        QStringList listed;
        for (const QString &relative : c.listed) {
            TestFiles::write(root + "/" + relative + "/inside.txt", "secret");
            listed << root + "/" + relative;
        }
        screen->addFiles(listed);
        EXPECT_EQ(screen->files(), listed);
        click(screen->shredderButton());
        ASSERT_TRUE(waitForShredderEnd(screen));
        QStringList expected;
        for (const QString &relative : c.kept)
            expected << root + "/" + relative;
        EXPECT_EQ(screen->jobItems(), expected);
        for (const QString &path : listed)
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(screen->cleanResult()->cannotRemovePaths().isEmpty());
        click(screen->doneButton());
        EXPECT_TRUE(screen->files().isEmpty());
        EXPECT_TRUE(screen->fileSlectView()->isVisible());
    }
}

TEST_F(ShredderScreen, SixItemsOrMoreScrollInAListOf150Points)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    for (const auto &[count, height, scrolls] : {std::tuple{5, 150, false}, std::tuple{7, 150, true}, std::tuple{2, 60, false}}) {
        SCOPED_TRACE(count);
        screen->addFiles(makeFiles(place(QStringLiteral("rows%1").arg(count)), count));
        click(screen->shredderButton());
        ASSERT_NE(screen->cleanVC(), nullptr);
        EXPECT_EQ(screen->cleanVC()->listHeight(), height);
        EXPECT_EQ(screen->cleanVC()->scrollView()->enable(), scrolls);
        EXPECT_EQ(screen->cleanVC()->spinners().size(), count);
        ASSERT_TRUE(waitForShredderEnd(screen));
        click(screen->doneButton());
    }
}

TEST_F(ShredderScreen, TheEndWaitsForTheWorkersResultAndPathsHandedInMeanwhileAreIgnored)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    GatedAccess access;
    ShredderFileAccess::setInstance(&access);
    const QStringList files = makeFiles(place("gated"), 1, 3'000'000);
    screen->addFiles(files);
    click(screen->shredderButton());
    ASSERT_TRUE(waitFor([&access] { return access.entered.available() > 0; }));

    const QString late = makeFiles(place("late"), 1).first();
    screen->addFiles({late});
    EXPECT_EQ(screen->files(), files);

    ASSERT_TRUE(waitFor([screen] { return screen->stopButton()->isVisible(); }));
    click(screen->stopButton());
    // The cleaning screen ends at its next poll; the run does not, while the worker holds a file.
    ASSERT_TRUE(waitFor([screen] { return screen->cleanReportVC()->finish(); }, 3000));
    // Time for a wrong end to show: nothing may change while the worker holds the file.
    QTest::qWait(300);
    EXPECT_TRUE(screen->isDoing());
    EXPECT_FALSE(screen->doneButton()->isVisible());
    EXPECT_EQ(screen->cleanResult(), nullptr);

    access.gate.release(100);
    ASSERT_TRUE(waitForShredderEnd(screen));
    // Cut short mid-file: the writing ended at the next piece and the file went all the same.
    EXPECT_FALSE(QFileInfo::exists(files.first()));
    EXPECT_TRUE(screen->cleanResult()->cannotRemovePaths().isEmpty());
    EXPECT_EQ(screen->cleanResult()->totleSize(), 3'000'000);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(screen->cleanVC()->cleanSizeText()->text()).toPlainText(),
        CommonFunction::getSizeString(3'000'000));
    // Paths arrive again once Done has brought the list back.
    screen->addFiles({late});
    EXPECT_TRUE(screen->files().isEmpty()) << "the finished page takes nothing before Done";
    click(screen->doneButton());
    screen->addFiles({late});
    EXPECT_EQ(screen->files(), QStringList{late});
}

// A log-out (a quit signal) while a file is written: that file is finished
// and goes, no other is begun, the page ends its run, and the next start
// names what was shredded rather than guessing that items may be left.
TEST_F(ShredderScreen, AQuitSignalMidShredFinishesTheFileAndTheNextStartNamesWhatWent)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    GatedAccess access;
    ShredderFileAccess::setInstance(&access);
    const QString folder = place("logout");
    const QStringList files = makeFiles(folder, 2, 3'000'000);
    screen->addFiles({folder});
    click(screen->shredderButton());
    ASSERT_TRUE(waitFor([&access] { return access.entered.available() > 0; }));
    QuitSignal::receiveForTests();
    access.gate.release(100);
    ASSERT_TRUE(waitForShredderEnd(screen));
    ShredderFileAccess::setInstance(nullptr);

    // The file begun went; the other has every byte it had.
    int left = 0;
    for (const QString &file : files) {
        if (!QFileInfo::exists(file))
            continue;
        ++left;
        EXPECT_EQ(TestFiles::read(file), QByteArray(3'000'000, 'a'));
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Eraser"});

    // The process ended there; the next start.
    QList<AlertRequest> asked;
    AlertPanel::setResponder([&asked](const AlertRequest &request) {
        asked << request;
        return AlertResult{0, false};
    });
    delegate.reset();
    QuitSignal::forgetForTests();
    launch();
    QCoreApplication::processEvents();
    const auto notice = std::find_if(asked.cbegin(), asked.cend(),
        [](const AlertRequest &request) { return request.messageText == "Moravel ended before Eraser had finished"; });
    ASSERT_NE(notice, asked.cend());
    EXPECT_TRUE(notice->informativeText.contains(folder + " (only 1 of its files; the rest is as it was)"))
        << notice->informativeText.toStdString();
    EXPECT_FALSE(notice->informativeText.contains("may be left")) << notice->informativeText.toStdString();
    AlertPanel::setResponder(nullptr);
}

// A folder holding a file with a second name stays: the end page says the
// clean was not complete and lists what stayed with why; only the shredded
// file counts.
TEST_F(ShredderScreen, TheEndListsWhatStayedWithItsReason)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    const QString folder = place("linked");
    const QString linked = folder + "/linked.txt";
    TestFiles::write(linked, "shared bytes");
    TestFiles::write(folder + "/other.txt", QByteArray(3000, 'o'));
    // Folders the run empties, a hidden one among them, go with their files.
    TestFiles::write(folder + "/big/part.bin", QByteArray(2000, 'b'));
    TestFiles::write(folder + "/sub/.git/HEAD", QByteArray(1000, 'h'));
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(place("names") + "/second-name").constData()), 0);
    screen->addFiles({folder});
    click(screen->shredderButton());
    ASSERT_TRUE(waitForShredderEnd(screen));

    EXPECT_TRUE(QFileInfo::exists(linked));
    for (const char *emptied : {"/big", "/sub/.git", "/sub"})
        EXPECT_FALSE(QFileInfo::exists(folder + emptied)) << emptied;
    EXPECT_EQ(screen->cleanResult()->totleSize(), 6000);
    ShredderCleanProgressViewController *end = screen->cleanVC();
    ASSERT_TRUE(waitFor([end] { return end->isVisible() && end->titleText()->isVisible(); }));
    EXPECT_EQ(end->titleText()->text(), "Some items were not shredded");
    // Read as shown: each row's visible texts, top to bottom.
    EXPECT_EQ(shownRows(end),
        (QStringList{"linked | Some of its contents were not shredded", "linked.txt | Another name (hard link) shares its data"}));
    const QString size = QTextDocumentFragment::fromHtml(end->cleanSizeText()->text()).toPlainText();
    EXPECT_EQ(size, CommonFunction::getSizeString(6000));
}

TEST_F(ShredderScreen, TheCleaningListShowsFolderContentsAndKeptFoldersSayWhy)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    const QString folder = place("albums");
    const QString linked = folder + "/Sub/linked.txt";
    TestFiles::write(linked, "shared bytes");
    TestFiles::write(folder + "/other.txt", QByteArray(30000, 'o'));
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(place("names") + "/second-name").constData()), 0);
    const QString loose = place("loose") + "/notes.txt";
    TestFiles::write(loose, QByteArray(700, 'n'));
    screen->addFiles({folder, loose});
    click(screen->shredderButton());
    ASSERT_TRUE(waitForShredderEnd(screen));

    // The rows shown while shredding: the folder with what it held.
    CleanReportListView *cleaning = screen->cleanReportVC()->listView();
    QStringList sizes;
    for (qint64 row = 0; row < 2; ++row)
        sizes << cleaning->titleText(row) + " " + cleaning->sizeText(row);
    EXPECT_EQ(sizes, (QStringList{"albums " + CommonFunction::getSizeString(30012), "notes.txt " + CommonFunction::getSizeString(700)}));

    ShredderCleanProgressViewController *end = screen->cleanVC();
    ASSERT_TRUE(waitFor([end] { return end->isVisible() && end->titleText()->isVisible(); }));
    const QString contents = "Some of its contents were not shredded";
    EXPECT_EQ(shownRows(end),
        (QStringList{"albums | " + contents, "notes.txt", "Sub | " + contents, "linked.txt | Another name (hard link) shares its data"}));
}

// Another program swaps a folder of the chosen tree for one of the user's
// while it is shredded: the end page names each folder that stayed with
// why, the files moved in keep their bytes, and only what was shredded counts.
TEST_F(ShredderScreen, AFolderSwappedMidShredIsNamedAndTheFilesMovedInStay)
{
    skipQuestion();
    launch();
    ShredderViewController *screen = openShredder();
    const QString folder = place("Chosen");
    TestFiles::write(folder + "/Sub/s.txt", QByteArray(2000, 's'));
    TestFiles::write(folder + "/Sub/Deeper/d.txt", QByteArray(1000, 'd'));
    const QString keep = place("Documents/Keep");
    TestFiles::write(keep + "/tax-2025.txt", "income 2025");
    const QString elsewhere = place("Elsewhere");
    SteppingAccess access;
    access.before = folder + "/Sub/s.txt";
    access.step = [&] {
        ASSERT_EQ(::rename(QFile::encodeName(folder + "/Sub/Deeper").constData(), QFile::encodeName(elsewhere + "/Deeper").constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(keep).constData(), QFile::encodeName(folder + "/Sub/Deeper").constData()), 0);
    };
    ShredderFileAccess::setInstance(&access);
    screen->addFiles({folder});
    click(screen->shredderButton());
    ASSERT_TRUE(waitForShredderEnd(screen));

    EXPECT_EQ(TestFiles::read(folder + "/Sub/Deeper/tax-2025.txt"), "income 2025");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Sub/s.txt"));
    EXPECT_EQ(screen->cleanResult()->totleSize(), 2000);
    ShredderCleanProgressViewController *end = screen->cleanVC();
    ASSERT_TRUE(waitFor([end] { return end->isVisible() && end->titleText()->isVisible(); }));
    EXPECT_EQ(end->titleText()->text(), "Some items were not shredded");
    const QString contents = "Some of its contents were not shredded";
    EXPECT_EQ(shownRows(end), (QStringList{"Chosen | " + contents, "Sub | " + contents, "Deeper | It changed after it was chosen"}));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(end->cleanSizeText()->text()).toPlainText(), CommonFunction::getSizeString(2000));
    saveScreenshot("shredder-folder-swapped.png");
}

// The question and the end in each interface language: every text fits at
// the window's smallest size, nothing paints wrongly, and the screenshots.
class ShredderLanguages : public AliasShredderScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ShredderLanguages, TheQuestionAndTheEndFit)
{
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    ShredderViewController *screen = openShredder();
    AlertPanel::setResponder(nullptr);
    const QString lang = QString::fromLatin1(GetParam());
    // Three rows: the panel shows that many without scrolling.
    QStringList files = makeFiles(place("lang"), 2, 1'500'000);
    QDir().mkpath(place("lang/photos"));
    files << place("lang/photos");
    screen->addFiles(files);
    // The list grows in an animation.
    TextFit::expectFitsWhenSettled(window, "shredder list, " + lang);
    ASSERT_TRUE(Settle::untilStill(window));
    saveScreenshot("shredder-list-" + lang + ".png");

    click(screen->shredderButton());
    QMessageBox *box = shownQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("3"));
    TextFit::expectFits(box, "shredder question, " + lang);
    QImage shot = window->grab().toImage();
    {
        QPainter overlay(&shot);
        const QPixmap sheet = box->grab();
        overlay.drawPixmap((shot.width() - sheet.width()) / 2, 40, sheet);
    }
    shot.save(TestEnvironment::artifactDir() + "/shredder-question-" + lang + ".png");
    answer(box, 0, false);
    ASSERT_TRUE(waitForShredderEnd(screen));
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file));
    TextFit::expectFitsWhenSettled(window, "shredder end, " + lang);
    saveScreenshot("shredder-end-" + lang + ".png");
    painter.expectNone("shredder");
}

// The end of a run where a file with a second name stayed, in each
// language: the title, each kept item and its reason fit, and the screenshot.
TEST_P(ShredderLanguages, TheEndWithKeptItemsFits)
{
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    skipQuestion();
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    ShredderViewController *screen = openShredder();
    const QString lang = QString::fromLatin1(GetParam());
    const QString folder = place("kept-folder");
    const QString linked = folder + "/holiday-budget-2026.txt";
    TestFiles::write(linked, "shared bytes");
    TestFiles::write(folder + "/other.txt", QByteArray(3000, 'o'));
    TestFiles::write(folder + "/photos/2025/img_001.jpg", QByteArray(3000, 'p'));
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(place("names") + "/second-name").constData()), 0);
    const QStringList files = makeFiles(place("kept-files"), 2, 40'000);
    screen->addFiles(QStringList{folder} + files);
    click(screen->shredderButton());
    ASSERT_TRUE(waitForShredderEnd(screen));
    EXPECT_TRUE(QFileInfo::exists(linked));
    EXPECT_FALSE(QFileInfo::exists(folder + "/photos"));
    const QString reason = ShredderFiles::reasonText(ShredderFiles::Reason::OtherName);
    EXPECT_TRUE(shownRows(screen->cleanVC()).contains("holiday-budget-2026.txt | " + reason));
    if (lang != "en") {
        EXPECT_NE(reason, "Another name (hard link) shares its data") << "untranslated";
        EXPECT_NE(screen->cleanVC()->titleText()->text(), "Some items were not shredded") << "untranslated";
    }
    TextFit::expectFitsWhenSettled(window, "shredder end with kept items, " + lang);
    saveScreenshot("shredder-kept-" + lang + ".png");
    painter.expectNone("shredder kept");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShredderLanguages, ::testing::Values("en", "ja", "zh-Hans"));

} // namespace
