#include "ItunesScreenFixture.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ItunesTestHome.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "Itunes/ui/iTunesViewController.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"

using namespace ItunesTestHome;

namespace {

// One flat colour, so a scaled copy still has that colour in the middle and a test can compare a
// single pixel.
QByteArray pngOf(const QColor &colour)
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Runs the hook first, then the refusal list, then the real removal. A refused path returns false
// with its files untouched and nothing recorded.
bool ItunesScreenTest::ScriptedRemover::removeItem(const QString &path)
{
    if (before)
        before();
    if (refused.contains(path))
        return false;
    // Measured before the removal, because a path that is gone measures 0.
    const qint64 size = sizeOnDisk(path);
    const bool gone = FileRemover::removeItem(path);
    // Counted only when the call reports success and the path is really absent, so a folder
    // removed in part adds nothing to removedBytes.
    if (gone && !QFileInfo::exists(path)) {
        removed.append(path);
        removedBytes += size;
    }
    return gone;
}

QString ItunesScreenTest::olderBackup()
{
    return home(kBackups + "/older");
}
QString ItunesScreenTest::newerBackup()
{
    return home(kBackups + "/newer");
}
QString ItunesScreenTest::brokenBackup()
{
    return home(kBackups + "/broken");
}
QString ItunesScreenTest::iconArchive()
{
    return home(kApps + "/Game 1.0.ipa");
}
QString ItunesScreenTest::plainArchive()
{
    return home(kApps + "/Notes 2.1.ipa");
}
QString ItunesScreenTest::update()
{
    return home(kUpdates + "/iPhone Software Updates/iPhone_15.0_Restore.ipsw");
}
QString ItunesScreenTest::download()
{
    return home(kDownloads + "/Episode 12.download");
}
QString ItunesScreenTest::artwork()
{
    return home(kArtwork);
}

// Starts with reset(), so a test may call it again after SetUp() to replace the full home with an
// empty one.
void ItunesScreenTest::makeHome(bool empty)
{
    reset();
    if (empty)
        return;
    backup("older", device("Ann's iPhone", "iPhone14,2"), QByteArray(300'000, 'o'));
    // No device data is passed here, unlike for the other two: this is the broken backup.
    backup("broken", {}, QByteArray(50'000, 'x'));
    backup("newer", device("Ann's iPhone", "iPhone14,2"), QByteArray(400'000, 'n'));
    // The plist names Icon.png and the archive holds it inside the same app folder; the Notes
    // archive has neither plist nor icon.
    writeZip(iconArchive(),
        {{"Payload/Game.app/Info.plist", infoPlist({{"CFBundleIconFiles", QStringList{"Icon.png"}}})},
            {"Payload/Game.app/Icon.png", pngOf(QColor(230, 60, 60))}, {"Payload/Game.app/Game", QByteArray(120'000, 'g')}});
    writeZip(plainArchive(), {{"Payload/Notes.app/Notes", QByteArray(80'000, 'n')}});
    file(kUpdates + "/iPhone Software Updates/iPhone_15.0_Restore.ipsw", QByteArray(250'000, 'u'));
    file(kDownloads + "/Episode 12.download", QByteArray(70'000, 'd'));
    file(kArtwork + "/a.itc", QByteArray(60'000, 'a'));
}

// A file gives its length, a missing path 0, and a folder the sum of its files at any depth,
// hidden ones included. The artwork folder with its single 60,000 byte file gives 60000.
qint64 ItunesScreenTest::sizeOnDisk(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return info.exists() ? info.size() : 0;
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void ItunesScreenTest::SetUp()
{
    LaunchState::reset();
    makeHome();
    UserNotifier::setInstance(&notifier);
    Workspace::setOpener([](const QUrl &) { return true; });
    // Answers 0, which is YES in the ignore question, and leaves "do not ask again" off. A test
    // that counts questions sets its own responder.
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
}

// Scanner and queue must be idle before the delegate is destroyed, or background work could still
// reach it. The notifier and the remover are members of the fixture, so the global pointers to
// them are cleared before they die.
void ItunesScreenTest::TearDown()
{
    waitFor([] { return !ItunesScanner::shareInstance()->loading(); }, 10000);
    Dispatch::globalQueue()->waitForDone(10000);
    delegate.reset();
    FileRemover::setInstance(nullptr);
    UserNotifier::setInstance(nullptr);
    AlertPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
}

// Settings, home and language have to be in place before this call. A failed ASSERT in this or
// another helper leaves only the helper, not the test that called it.
void ItunesScreenTest::launch()
{
    // Points the search at the fixture home, and has to be stored before the application starts.
    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Start-up work on the queue is finished first; then the results it posted to this thread are
    // delivered.
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
    // Tools > iTunes Junk.
    delegate->menu()->item7->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(screen()->scanButton()->isVisible());
}

// Null when the controller under 500 is of another type.
iTunesViewController *ItunesScreenTest::screen() const
{
    return qobject_cast<iTunesViewController *>(delegate->getVC(500));
}

iTunesShowVC *ItunesScreenTest::detail() const
{
    return screen()->detailVC();
}

OutlineRightVC *ItunesScreenTest::pane() const
{
    return detail() ? detail()->currentPane() : nullptr;
}

// A top-level item with members is never returned itself, even if its path matches; its members
// are searched instead. Null means the engine no longer lists the path, which is how tests see
// that an item was ignored.
ScaneOuputObjectPtr ItunesScreenTest::itemAt(const QString &path)
{
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module) {
        for (const ScaneOuputObjectPtr &item : ItunesScanner::shareInstance()->dataWithModule(module)) {
            if (item->path() == path && !item->hasSubObjects())
                return item;
            for (const ScaneOuputObjectPtr &child : item->subObjects()) {
                if (child->path() == path)
                    return child;
            }
        }
    }
    return nullptr;
}

void ItunesScreenTest::click(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked";
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
}

// Runs the event loop while waiting, so timers, animations and queued calls go on. Returns false
// at the time limit.
bool ItunesScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void ItunesScreenTest::scanToSummary()
{
    click(screen()->scanButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); })) << "the scan never ended";
}

void ItunesScreenTest::openDetail()
{
    click(screen()->selectFileVC()->detailButton());
    ASSERT_TRUE(waitFor([this] { return screen()->currentPage() == screen()->detailParentView() && detail(); }))
        << "the detail page never came";
    waitForSlide();
}

// Being at x 0 is not enough while a slide is still marked as running, so both are asked for. The
// limit of 3 s leaves ample room over the 0.4 s slide.
void ItunesScreenTest::waitForSlide()
{
    ASSERT_TRUE(waitFor([this] { return !screen()->isSliding() && screen()->currentPage() && screen()->currentPage()->x() == 0; }, 3000))
        << "the page never came to rest";
}

void ItunesScreenTest::selectCategory(int module)
{
    QWidget *row = detail()->nameLabel(module)->parentWidget();
    // Aims 4 px inside the right edge at half height: in a row of 200 by 40 that is (196, 20).
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 4, row->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(detail()->currentIndex(), module);
}

void ItunesScreenTest::hoverRow(OutlineRightVC *pane, const QModelIndex &row)
{
    ASSERT_TRUE(row.isValid());
    QTreeView *tree = pane->outlineView();
    // The row has to be scrolled into view first, because visualRect() is in viewport coordinates
    // and the pointer must land inside the viewport.
    tree->scrollTo(row);
    QCoreApplication::processEvents();
    const QRect rect = tree->visualRect(row);
    QTest::mouseMove(tree->viewport(), QPoint(rect.left() + 40, rect.center().y()));
    QCoreApplication::processEvents();
    // Offscreen windows do not always pass pointer moves on: the row's own report then.
    if (pane->currentRow() != row)
        pane->enterCell(row);
    ASSERT_EQ(pane->currentRow(), row) << "the row did not take the hover";
}

// A row without a check state, or an invalid one, reads as Unchecked, since an empty value
// converts to 0.
Qt::CheckState ItunesScreenTest::checkState(const QModelIndex &row)
{
    return Qt::CheckState(row.data(Qt::CheckStateRole).toInt());
}

void ItunesScreenTest::setCheckState(const QModelIndex &row, Qt::CheckState state)
{
    ASSERT_TRUE(row.isValid());
    // An index hands out its model as const, hence the cast. Going through setData() runs the
    // model's own rules, so the resulting state can differ from the one asked for.
    const_cast<QAbstractItemModel *>(row.model())->setData(row, state, Qt::CheckStateRole);
}

// Both conditions matter: the work has ended and the screen has moved on to offer Done. The slide
// is waited for as well, so clicks hit a page at rest.
void ItunesScreenTest::waitForCleanEnd()
{
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->doneButton()->isVisible(); })) << "the clean never ended";
    waitForSlide();
}

void ItunesScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
