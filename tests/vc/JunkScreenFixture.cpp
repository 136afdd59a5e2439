/*
 * Fills a test home with junk files and files to keep, starts the whole shell over it and works
 * the junk page with real mouse events. SetUp() replaces the notifier and the link opener and
 * gathers notifications in posted; TearDown() takes all that back. launch() makes the delegate
 * that screen() and the helpers built on it use, so it has to come before them. A test then goes
 * on with scanToResults() and openCategoryList(), and calls waitForCleanEnd() once it has started
 * a clean.
 */
#include "JunkScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <QListView>

#include "ScanCode/ui/FileItemDelegate.h"
#include "ScanCode/ui/FileItemModel.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailFileViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"

namespace {

// Compared as text: a name spelled differently from the posted one would gather nothing and give
// no error.
const QStringList kObserved
    = {"Scan_finish_forOne", "ModuleRestart", "systemScanFinishNotfication", "cleanFinishNotification", "SystemIgnoreListUpdate"};

} // namespace

const QList<QPair<QString, qint64>> &JunkScreenTest::junkFiles()
{
    static const QList<QPair<QString, qint64>> files = {
        {"Library/Caches/com.example.browser/Cache/data_0", 9'400'000},
        {"Library/Caches/com.example.browser/Cache/data_1", 2'600'000},
        {"Library/Caches/com.example.editor/thumbnails.db", 4'200'000},
        {"Library/Caches/com.example.mail/index", 800'000},
        {"Library/Logs/editor.log", 320'000},
        {"Library/Logs/DiagnosticReports/editor-crash.ips", 1'150'000},
        {".Trash/old-report.pdf", 2'450'000},
        {".Trash/Holiday backup/img_001.jpg", 5'800'000},
    };
    return files;
}

// These lie outside the Caches, Logs and Trash folders that junkFiles() fills, one of them also
// under Library.
const QStringList &JunkScreenTest::keptFiles()
{
    static const QStringList files = {"Documents/thesis.txt", "Library/Preferences/editor.plist", "Pictures/holiday.jpg"};
    return files;
}

QString JunkScreenTest::homePath(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

void JunkScreenTest::makeFile(const QString &relative, qint64 size)
{
    const QString path = homePath(relative);
    // QFile does not make folders. The section drops the last part, so "Library/Logs/editor.log"
    // has "Library/Logs" made under the home.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: the sizes count, not the bytes written.
    ASSERT_TRUE(file.resize(size));
}

// Added up from the table, so it follows a change there. Now it is 17,000,000 for caches,
// 1,470,000 for logs and 8,250,000 for the Trash, 26,720,000 bytes in all.
qint64 JunkScreenTest::junkTotal()
{
    qint64 total = 0;
    for (const auto &file : junkFiles())
        total += file.second;
    return total;
}

void JunkScreenTest::SetUp()
{
    LaunchState::reset();
    UserNotifier::setInstance(&notifier);
    // Takes each address and answers true, so no browser opens during a test.
    Workspace::setOpener([](const QUrl &) { return true; });
    // All are registered under the one address &observer, so a single removeObserver() in
    // TearDown() drops them, with those a test has added under it.
    for (const QString &name : kObserved)
        NotificationCenter::defaultCenter().addObserver(&observer, name, [this](const Notification &note) { posted.append(note); });

    for (const auto &[relative, size] : junkFiles())
        makeFile(relative, size);
    for (const QString &relative : keptFiles())
        makeFile(relative, 1000);
}

void JunkScreenTest::TearDown()
{
    // The shell goes first, while the replaced services it may still call are in place.
    delegate.reset();
    NotificationCenter::defaultCenter().removeObserver(&observer);
    // SetUp() sets no remover or panel responder, but a test may have, and it must not reach the
    // next test.
    FileRemover::setInstance(nullptr);
    UserNotifier::setInstance(nullptr);
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
}

void JunkScreenTest::launch(bool granted)
{
    // Stored before the delegate is made, so the shell already finds the home folder chosen when
    // it starts.
    if (granted)
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    // Keeps a quit asked for by the shell from ending the test process.
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Let the start's usage report finish, so it cannot take counts made later.
    Dispatch::globalQueue()->waitForDone(10000);
    // Events queued for this thread while it was blocked in waitForDone() are delivered here.
    QCoreApplication::processEvents();
    // A guide would cover the page and its buttons, so it is clicked away unless the test has set
    // keepGuide.
    if (granted && !keepGuide && screen()->guideButton() && screen()->guideButton()->isVisible()) {
        click(screen()->guideButton());
        ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000)) << "the guide never went";
    }
}

SystemClearViewController *JunkScreenTest::screen() const
{
    return qobject_cast<SystemClearViewController *>(delegate->getVC(0));
}

SystemDetailViewController *JunkScreenTest::categoryList() const
{
    return screen()->detailVC();
}

SystemDetailFileViewController *JunkScreenTest::shownPane() const
{
    // The list may not be there yet, in which case there is no pane either.
    return categoryList() ? categoryList()->shownPane() : nullptr;
}

// Refuses a missing or hidden button, since an event sent to it would prove nothing. A failed
// ASSERT leaves only this function, so the calling test goes on.
void JunkScreenTest::click(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked";
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
}

QStringList JunkScreenTest::shownNames(SystemDetailFileViewController *pane)
{
    QStringList out;
    for (int row = 0; row < pane->model()->rowCount(); ++row)
        out.append(pane->model()->itemAt(row)->name());
    return out;
}

// Gives -1 when no row has the name, and the first row when several have it.
int JunkScreenTest::rowNamed(SystemDetailFileViewController *pane, const QString &name)
{
    return int(shownNames(pane).indexOf(name));
}

bool JunkScreenTest::rowChecked(SystemDetailFileViewController *pane, int row)
{
    return pane->model()->index(row).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

FileItemCell *JunkScreenTest::hoverRow(SystemDetailFileViewController *pane, int row)
{
    const QRect rect = pane->rowRect(row);
    // The point is in the viewport's coordinates: for a row 300 wide and 30 high at (0, 60) it is
    // (100, 75).
    QTest::mouseMove(pane->listView()->viewport(), rect.topLeft() + QPoint(rect.width() / 3, rect.height() / 2));
    QCoreApplication::processEvents();
    return pane->hoverCell();
}

void JunkScreenTest::clickRowBox(SystemDetailFileViewController *pane, int row)
{
    const QRect rect = pane->rowRect(row);
    EXPECT_TRUE(pane->listView()->viewport()->rect().contains(rect.center())) << "row " << row << " is not shown";
    // The box's place comes from the delegate's own checkBoxRect(), so the click follows a change
    // of the row's layout. A row scrolled out of view would not get it, hence the check above.
    QTest::mouseClick(pane->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, FileItemDelegate::checkBoxRect(rect).center());
    QCoreApplication::processEvents();
}

bool JunkScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    // Events are handled while waiting, so the awaited work can go on; false means the time ran
    // out.
    return QTest::qWaitFor(condition, ms);
}

void JunkScreenTest::scanToResults()
{
    click(screen()->scanButton());
    // isDoing() is also false before a scan begins, so the restart button must show as well.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";
}

void JunkScreenTest::openCategoryList()
{
    click(screen()->detailButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->topView()->isVisible(); })) << "the category list never came";
}

void JunkScreenTest::waitForCleanEnd()
{
    // Waits only; the caller must have started the clean. The log view has to show too, as an idle
    // page also meets the first two conditions.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && !screen()->isAniming() && screen()->showLogView()->isVisible(); }))
        << "the clean never ended";
}

void JunkScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
