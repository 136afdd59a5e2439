/*
 * Builds a home with known duplicates and drives the duplicates page over it with real clicks,
 * waiting after each step until the page has settled. The steps build on each other: files first,
 * then launch, scan, results and removal. The duplicate data is a shared singleton that outlives a
 * single test, so it is emptied both before and after each one. A fatal assertion in a helper ends
 * that helper only, and the calling test runs on.
 */
#include "DuplicateScreenFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCopyList.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

const QStringList kObserved = {"Scan_finish_forOne", "ModuleRestart", "cleanFinishNotification", "DuplicateIgnoreListUpdate"};

} // namespace

DuplicateScreenTest::DuplicateScreenTest()
    : ToolScreenTest(kObserved)
{ }

// Seed 2 starts the generator at 19. The offset keeps noise and picture from drawing the same
// sequence for the same seed. The array starts uninitialized, which is fine because the loop
// writes each byte.
QByteArray DuplicateScreenTest::noise(qint64 size, int seed)
{
    QRandomGenerator generator{quint32(seed) + 17};
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

void DuplicateScreenTest::writeFile(const QString &relative, const QByteArray &content)
{
    const QString path = home(relative);
    // Drops the last part of the path and creates what is left, so "Music/Old/song.mp3" gets both
    // of its folders.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Calls with the same seed give identical files, which is how makeHome gets its pair of pictures.
// Random pixels hardly compress, so the PNG stays near the raw 240 x 180 x 3 = 129,600 bytes.
QByteArray DuplicateScreenTest::picture(int seed)
{
    QImage image(240, 180, QImage::Format_RGB32);
    QRandomGenerator generator{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(generator.bounded(256), generator.bounded(256), generator.bounded(256)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int DuplicateScreenTest::copyCount(DuplicateDetailNewVC *browser)
{
    return browser->copiesList()->count();
}

// Gives null when the row does not exist or when the hover has not reached it within three
// seconds.
DuplicateCopyRow *DuplicateScreenTest::hoverCopy(DuplicateDetailNewVC *browser, int row)
{
    DuplicateCopyList *list = browser->copiesList();
    const QModelIndex index = list->model()->index(row, 0);
    if (!index.isValid())
        return nullptr;
    // Scrolling comes before visualRect is read, because that rectangle is relative to the
    // viewport and a row out of view could not be hit by the mouse.
    list->scrollTo(index);
    // From outside the list first: a move to where the pointer already is reports nothing.
    QTest::mouseMove(list->window(), QPoint(2, 2));
    // Lets the move away be handled before the pointer comes back.
    QCoreApplication::processEvents();
    QTest::mouseMove(list->viewport(), list->visualRect(index).center());
    waitFor([browser, row] { return browser->hoveredCopyRow() && browser->hoveredCopyRow()->row() == row; }, 3000);
    // Asked again after the wait, whose own result is ignored: a row other than the wanted one
    // counts as a failure.
    DuplicateCopyRow *hovered = browser->hoveredCopyRow();
    return hovered && hovered->row() == row ? hovered : nullptr;
}

void DuplicateScreenTest::SetUp()
{
    ToolScreenTest::SetUp();
    DuplicateFile::shareDuplicateFile()->createEmptyData();
}

void DuplicateScreenTest::TearDown()
{
    ToolScreenTest::TearDown();
    // Emptied after the base class has torn down, so the next test does not start with this one's
    // groups.
    DuplicateFile::shareDuplicateFile()->createEmptyData();
}

void DuplicateScreenTest::makeHome()
{
    // Names the Smart rule can judge: the copy with the longer name or the
    // deeper folder goes.
    writeFile("Pictures/holiday.png", picture(1));
    writeFile("Pictures/holiday copy.png", picture(1));
    // One buffer written three times makes a group of three. The decoy below has the same 120,000
    // bytes in size but comes from seed 4, so only a comparison of content tells it apart.
    const QByteArray song = noise(120'000, 2);
    writeFile("Music/song.mp3", song);
    writeFile("Music/song (1).mp3", song);
    writeFile("Music/Old/song.mp3", song);
    const QByteArray tune = noise(90'000, 3);
    writeFile("Downloads/tune.mp3", tune);
    writeFile("Downloads/tune copy.mp3", tune);
    // Same size as the song, other content.
    writeFile("Downloads/decoy.mp3", noise(120'000, 4));
    writeFile("Movies/clip.txt", "not a copy");
}

void DuplicateScreenTest::launch(bool granted)
{
    launchTool(ToolCatalog::Duplicates, granted);
    // The later helpers click straight away, so the start page has to be visible before this
    // returns.
    ASSERT_TRUE(waitFor([this] { return screen()->startPage()->isVisible(); }));
}

DuplicateViewController *DuplicateScreenTest::screen() const
{
    // Null when the current tool screen is of another type, so call it only after launch.
    return qobject_cast<DuplicateViewController *>(toolScreen());
}

void DuplicateScreenTest::scan()
{
    click(screen()->scanButton());
    // Not being busy would also be true of a scan that has not begun, so the restart button must
    // show as well.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";
}

void DuplicateScreenTest::openResults()
{
    auto *detail = screen()->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton"));
    ASSERT_NE(detail, nullptr);
    click(detail);
    // The mode has to change with the click itself, while the slide takes time. Waiting for its
    // end keeps later mouse positions valid.
    ASSERT_EQ(screen()->UIMode(), 1);
    ASSERT_TRUE(screen()->resultsPage()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }, 3000)) << "the slide never ended";
}

// Checks nothing itself: the copies to remove must be checked beforehand.
void DuplicateScreenTest::removeChecked()
{
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); })) << "the summary never came";
}

void DuplicateScreenTest::resultsWithSmartChecks()
{
    makeHome();
    launch();
    scan();
    openResults();
    // Applies the rule by a direct call, not by a click on its button.
    screen()->onSelectBy(FileArray::Smart);
    UserDefaults::standard().setBool(QStringLiteral("DuplicateWarningHidden"), true);
}
