/*
 * Drives the real application inside the test process, over a small home with files of known size
 * and age, by simulated mouse events. SetUp installs the panel answers and notification observers,
 * launch then builds the application and opens the page, and scan, openResults, check and
 * removeChecked lead from one page to the next in that order. The helpers that change pages wait
 * for the new state before they return, so the next click finds its control. What the application
 * asks or posts gathers in the fixture's lists for the tests to compare. TearDown takes the
 * process-wide hooks out again, because they refer to this object.
 */
#include "OldScreenFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldFileCell.h"
#include "large-old/ui/OldFileList.h"
#include "large-old/ui/OldViewController.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {
constexpr qint64 day = 86400;
// A decimal megabyte, not 1024 * 1024. The totals the tests expect rest on it: 20 + 60 + 8 gives
// 88 * 1000 * 1000 bytes.
constexpr qint64 oldScreenFixtureMb = 1000 * 1000;
} // namespace

QString OldScreenTest::home(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

void OldScreenTest::SetUp()
{
    LaunchState::reset();
    LargeOldFixture::file(QStringLiteral("Downloads/a-report.pdf"), 20 * oldScreenFixtureMb, 400 * day);
    LargeOldFixture::file(QStringLiteral("Downloads/b-movie.mp4"), 60 * oldScreenFixtureMb, 100 * day);
    LargeOldFixture::file(QStringLiteral("Downloads/c-backup.zip"), 8 * oldScreenFixtureMb, 200 * day);
    // As old as the report but only 1 MB. The scans are expected to count three files, so this one
    // shows that age alone does not get a file listed.
    LargeOldFixture::file(QStringLiteral("Downloads/small.txt"), 1 * oldScreenFixtureMb, 400 * day);
    // An empty list stands for a chooser closed without a folder; the counter proves that it was
    // asked for.
    OpenPanel::setResponder([this](const OpenPanelOptions &) {
        ++chooserOpened;
        return QStringList();
    });
    // The answer is read when the alert comes, so a test may set it at any time before the click
    // that raises the alert.
    AlertPanel::setResponder([this](const AlertRequest &request) {
        alerts.append(request);
        return answer;
    });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        &observer, QStringLiteral("Scan_finish_forOne"), [this](const Notification &note) { scanFinishedFor << note.object; });
    center.addObserver(
        &observer, QStringLiteral("cleanFinishNotification"), [this](const Notification &note) { cleanFinished << note.object; });
}

bool OldScreenTest::GatedRemover::moveToTrash(const QString &path, QString *trashed)
{
    // fetch_add returns the count before the addition, so the first call alone gets 0 and waits.
    // The count is already 1 by then, which tells a test that the removal is being held. The wait
    // ends by itself after 1000 rounds of 10 ms, about 10 seconds, so a test that fails before
    // releasing it does not block the worker for good.
    if (calls.fetch_add(1) == 0) {
        for (int i = 0; i < 1000 && !released.load(); ++i)
            QThread::msleep(10);
    }
    return FileRemover::moveToTrash(path, trashed);
}

// The observer goes before the application does, so nothing posted while closing is recorded. The
// panel answers stay until the background queue has had up to 10 seconds to drain, as work still
// running may ask for them.
void OldScreenTest::TearDown()
{
    FileRemover::setInstance(nullptr);
    NotificationCenter::defaultCenter().removeObserver(&observer);
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(10000);
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
    UserNotifier::setInstance(nullptr);
}

// Settings a test wants in force from the start must be written before this call.
void OldScreenTest::launch()
{
    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Lets the work begun at launch finish, then delivers what it queued for the main thread,
    // before the first click.
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
    // Installed after the launch has settled, so notices from starting up stay out of the list and
    // a test can expect exactly those of its own scan.
    UserNotifier::setInstance(&notifier);
    ToolListCell *row = delegate->window()->tableView()->cell(ToolCatalog::LargeAndOld);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() - 30));
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(waitFor([this] { return screen()->scanButton()->isVisible(); })) << "the start page never showed";
}

// Needs launch first, as it goes through the delegate. The cast gives null when there is no page
// of this type.
OldViewController *OldScreenTest::screen() const
{
    return qobject_cast<OldViewController *>(delegate->getVC(ToolCatalog::LargeAndOld));
}

void OldScreenTest::scan()
{
    click(screen()->scanButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";
}

void OldScreenTest::openResults()
{
    QWidget *detail = screen()->selectVC()->findChild<QWidget *>(QStringLiteral("detailButton"));
    click(detail);
    ASSERT_TRUE(waitFor([this] { return screen()->detailVC()->isVisible(); }));
    settle(screen()->detailVC());
}

// Selects the groups from the top and stops at the first whose pane lists the name, leaving that
// group selected. A file already ticked is not clicked, since the click would untick it.
void OldScreenTest::check(const QString &name)
{
    OldDetailViewController *results = screen()->detailVC();
    for (int row = 0; row < results->rows().size(); ++row) {
        click(results->rowView(row));
        const qsizetype at = results->filePane()->shownNames().indexOf(name);
        if (at >= 0) {
            if (!results->filePane()->list()->file(int(at))->isCheck())
                clickBox(results->filePane(), int(at));
            return;
        }
    }
    ADD_FAILURE() << "no row shows " << qPrintable(name);
}

// Fits only an alert answer that confirms, or a hidden warning: after a declined alert the done
// panel does not come and the wait runs out.
void OldScreenTest::removeChecked()
{
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }))
        << "the done panel never came";
    settle(screen()->view());
}

void OldScreenTest::clickBox(OldDetailFileViewController *pane, int row)
{
    OldFileList *list = pane->list();
    ASSERT_TRUE(list->isVisible());
    // Scrolling comes before the rectangle is taken, because the rectangle is in viewport
    // coordinates and moves with the scroll position.
    list->scrollTo(list->model()->index(row, 0));
    const QRect box = list->checkRect(row);
    ASSERT_TRUE(box.isValid()) << "no line " << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QCoreApplication::processEvents();
}

OldFileCell *OldScreenTest::hoverRow(OldDetailFileViewController *pane, int row)
{
    OldFileList *list = pane->list();
    list->scrollTo(list->model()->index(row, 0));
    const QRect line = list->visualRect(list->model()->index(row, 0));
    if (!line.isValid())
        return nullptr;
    // Goes to the window's corner first, so that the next move enters the line afresh even if the
    // pointer was already there.
    QTest::mouseMove(list->window(), QPoint(2, 2));
    QCoreApplication::processEvents();
    QTest::mouseMove(list->viewport(), QPoint(line.width() / 3, line.center().y()));
    QCoreApplication::processEvents();
    OldFileCell *cell = pane->hoveredRow();
    // A hover widget left on another line counts as none, so callers have to check for null.
    return cell && cell->row() == row ? cell : nullptr;
}

// A failed assertion here ends this helper, not the test that called it. The control must outlive
// its own click, because settle still uses it afterwards.
void OldScreenTest::click(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "a hidden control cannot be clicked";
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QCoreApplication::processEvents();
    settle(control);
}

void OldScreenTest::settle(QWidget *inside)
{
    // A page that slides in is in place after the slide.
    auto *pages = inside ? inside->window()->findChild<QStackedWidget *>(QStringLiteral("oldPage")) : nullptr;
    if (!pages || !pages->currentWidget())
        return;
    // Position 0 alone is not enough, as an animation may still be attached to the page; both must
    // hold within 3 seconds.
    QWidget *page = pages->currentWidget();
    EXPECT_TRUE(QTest::qWaitFor(
        [page] { return page->x() == 0 && page->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly).isEmpty(); }, 3000))
        << "the page never stood still";
}

// Turns the event loop while it waits, so calls queued for the main thread get through. A timeout
// only returns false; the caller has to assert on it.
bool OldScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void OldScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
