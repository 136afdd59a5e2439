/*
 * Builds groups of identical JPEGs, scans them for real, shows a browser over the result and
 * drives it with synthetic mouse and key events. A test usually calls scanGroups first, which
 * asserts that the engine found one group per count, then openBrowser, since the tile, click and
 * drag helpers all work on the browser member. The mouse helpers run the event loop briefly after
 * their input, so queued work can land before the test looks.
 */
#include "PhotoBrowserFixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "photos/PhotoFixture.h"
#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/SweepImageShowVC.h"
#include "photos/ui/SweepRowList.h"
#include "platform/FileRemover.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

void PhotoBrowserTest::TearDown()
{
    // The browser is destroyed before the replaced services are cleared, so whatever its teardown
    // calls still meets the objects the test installed.
    browser.reset();
    FileRemover::setInstance(nullptr);
    MetadataQuery::setFactory(nullptr);
    SweepImageShowVC::setCleanExecutor(nullptr);
    ImageBrowserView::setRevealer(nullptr);
    Workspace::setOpener(nullptr);
    OpenPanel::setResponder(nullptr);
    UserNotifier::setInstance(nullptr);
}

void PhotoBrowserTest::scanGroups(const QList<int> &counts, const QList<QSize> &dims)
{
    QStringList files;
    for (int g = 0; g < counts.size(); ++g) {
        // Groups beyond the end of dims fall back to 64 x 48, so a test lists sizes only as far as
        // they matter.
        const QSize size = dims.value(g, QSize(64, 48));
        const QString first = write(QStringLiteral("photos/g%1.jpg").arg(g), scene(size.width(), size.height(), g + 1));
        files.append(first);
        for (int i = 1; i < counts[g]; ++i) {
            files.append(path(QStringLiteral("photos/g%1 copy%2.jpg").arg(g).arg(i)));
            // Copies repeat the original's bytes, so they match exactly: counts {3, 2} gives
            // g0.jpg, g0 copy1.jpg, g0 copy2.jpg, g1.jpg and g1 copy1.jpg.
            TestFiles::write(files.last(), TestFiles::read(first));
        }
    }
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("photos"))}, 1));
    ASSERT_EQ(engine()->imageArrays().size(), counts.size());
}

CustomerImagePtr PhotoBrowserTest::photo(int group, int index) const
{
    return engine()->imageArrays().at(group)->images().at(index);
}

void PhotoBrowserTest::openBrowser()
{
    // On a second call the new browser is built before the old one is destroyed, because the
    // assignment comes last.
    browser = std::make_unique<SweepImageShowVC>();
    browser->setDelegate(this);
    browser->setIzoom(0.5);
    browser->setScanner(engine());
    browser->resize(960, 640);
    browser->show();
    process(50);
}

void PhotoBrowserTest::process(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Loops until the time is up even when no event is pending, so timers and worker results get
    // their chance.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void PhotoBrowserTest::waitForThumbnails()
{
    QElapsedTimer timer;
    timer.start();
    const auto allLoaded = [] {
        for (const ImageArrayPtr &group : engine()->imageArrays()) {
            for (const CustomerImagePtr &photo : group->images()) {
                if (photo->thumbnail().empty())
                    return false;
            }
        }
        return true;
    };
    // Gives up after ten seconds without failing the test; one that needs every thumbnail must
    // check for itself.
    while (!allLoaded() && timer.elapsed() < 10000)
        process(20);
    process(50);
}

QPoint PhotoBrowserTest::tileCentre(int index) const
{
    return browser->grid()->viewportPointOf(browser->grid()->itemFrameAtIndex(index).center());
}

QPoint PhotoBrowserTest::tileCheck(int index) const
{
    const QRectF area = ImageBrowserCell::checkArea(browser->grid()->itemFrameAtIndex(index));
    return browser->grid()->viewportPointOf(area.center().toPoint());
}

QPoint PhotoBrowserTest::tileFinder(int index) const
{
    const QRectF area = ImageBrowserCell::finderArea(browser->grid()->itemFrameAtIndex(index));
    return browser->grid()->viewportPointOf(area.center().toPoint());
}

void PhotoBrowserTest::clickGrid(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(browser->grid()->viewport(), Qt::LeftButton, modifiers, point);
    process(10);
}

void PhotoBrowserTest::clickGroupBox(int row)
{
    SweepRowList *list = browser->groupList();
    ASSERT_TRUE(list->isVisible());
    // Scrolling comes first because the box is read in viewport coordinates, and it must lie
    // wholly in sight for the click to land.
    list->scrollToRow(row);
    const QRect box = list->checkRect(row);
    ASSERT_TRUE(list->viewport()->rect().contains(box)) << "the group's check box is out of sight";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    process(10);
}

void PhotoBrowserTest::dragGrid(const QPoint &from, const QPoint &to)
{
    QWidget *viewport = browser->grid()->viewport();
    const auto send = [viewport](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A drag from (10, 10) to (110, 50) passes through (60, 30), so the grid sees movement before
    // the end point.
    const QPoint middle = (from + to) / 2;
    send(QEvent::MouseMove, middle, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    process(10);
}

void PhotoBrowserTest::shiftKey(bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Shift, down ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(browser->grid(), &event);
}

QList<bool> PhotoBrowserTest::checks() const
{
    QList<bool> out;
    for (const CustomerImagePtr &photo : browser->showImage())
        out.append(photo->isCheck());
    return out;
}

void PhotoBrowserTest::saveScreenshot(QWidget *widget, const QString &name, Screenshot::Texts texts) const
{
    process(60);
    Screenshot::save(widget, name, Screenshot::Taken::Now, texts);
}
