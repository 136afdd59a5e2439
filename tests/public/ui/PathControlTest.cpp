/*
 * Drives the path bar from a path to its buttons, highlight, scrolling and folder opening. Setting
 * a path fills the PathView with one button per component and one text field; pointer input goes
 * either straight to the bar through moveX and exit or through its MouseMoveView, and shows up as
 * a new contentX, highlight and fade. A double click goes through goPath, which opens a folder by
 * way of Workspace and tells the delegate. The opener is state shared by the whole process, so the
 * tests that replace it set it back to null at their end.
 */
#include "public/ui/PathControl.h"
#include "platform/ui/Workspace.h"
#include "public/PathBarGeometry.h"
#include "public/ui/GradientTextField.h"
#include "public/ui/MouseMoveView.h"
#include "public/ui/PathControlDelegate.h"
#include "public/ui/PathView.h"
#include "public/ui/ViewTag.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cfloat>
#include <gtest/gtest.h>

namespace {

// Counts the delegate calls, so a test can tell that a reveal reports exactly once and an ignored
// click not at all.
struct FolderCounter : PathControlDelegate
{
    void goFolder() override { ++count; }
    int count = 0;
};

// Where component k's button sits, in the bar's coordinates.
QPointF centreOf(const PathControl &bar, int k)
{
    // Button positions do not include the scrolling, so contentX is added; it is negative when the
    // start of the text is hidden. Only the horizontal position shifts.
    const QRect button = bar.pathView()->buttons().at(k)->geometry();
    return QPointF(bar.contentX() + button.center().x(), button.center().y());
}

// Must be much wider than the 160-point bars it is shown in, as the scrolling tests need text
// hidden at both ends.
const QString longPath = "/Users/somebody/Library/Application Support/Example Vendor/Example Product/Caches/com.example.product";

} // namespace

TEST(PathControl, BuildsOneButtonPerComponentSideBySide)
{
    PathControl bar(QRect(0, 0, 300, 20));
    bar.setPath("/Users/x/Library");
    EXPECT_EQ(ViewTag::of(&bar), 303);
    // Each component keeps its leading slash, so joining them gives the path back.
    EXPECT_EQ(bar.pathView()->pathComs(), (QStringList{"/Users", "/x", "/Library"}));

    const QList<QPushButton *> buttons = bar.pathView()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    // Adds up the widths to show that each button starts exactly where the one before it ends.
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons.at(i)->property("tag").toInt(), i);
        EXPECT_EQ(buttons.at(i)->x(), x);
        EXPECT_EQ(buttons.at(i)->width(), int(PathView::titleWidth(bar.pathView()->pathComs().at(i))));
        EXPECT_EQ(buttons.at(i)->height(), 20);
        x += buttons.at(i)->width();
    }
    // The whole path is measured as one string, not as the sum of the button widths, each of which
    // is cut to whole points separately.
    EXPECT_EQ(bar.pathView()->width(), int(PathView::titleWidth("/Users/x/Library")));
    EXPECT_EQ(bar.pathView()->textFeild()->path(), "/Users/x/Library");
}

TEST(PathControl, MeasuresEachLowercaseIOnePointWider)
{
    const QFontMetricsF metrics(GradientTextField::textFont());
    // Measures in a rectangle too large to wrap or limit the text, which gives the plain width
    // that titleWidth adds to.
    auto measured = [&](const QString &text) {
        return metrics.boundingRect(QRectF(0, 0, 10000, FLT_MAX), Qt::AlignLeft | Qt::AlignTop, text).width();
    };
    EXPECT_DOUBLE_EQ(PathView::titleWidth("/Library"), measured("/Library") + 1);
    EXPECT_DOUBLE_EQ(PathView::titleWidth("/Application Support/fiii"), measured("/Application Support/fiii") + 5);
    EXPECT_DOUBLE_EQ(PathView::titleWidth("/LIBRARY"), measured("/LIBRARY"));
}

TEST(PathControl, HighlightsTheComponentUnderThePointerOnly)
{
    PathControl bar(QRect(0, 0, 300, 20));
    bar.setPath("/Users/x/Library");
    GradientTextField *text = bar.pathView()->textFeild();

    // The content view expects its own coordinates while centreOf answers in the bar's, so
    // contentX is taken off again.
    bar.contentView()->pointerEntered(centreOf(bar, 1) - QPointF(bar.contentX(), 0));
    EXPECT_EQ(bar.pathView()->highlighted(), 1);
    // The pair is start and length, without the slash: in "/Users/x/Library" the x is character 7
    // and one character long. The slashes at 6 and 8 keep the normal colour.
    EXPECT_EQ(text->highlight(), std::make_pair(7, 1));
    EXPECT_EQ(text->colorAt(7), GradientTextField::highlightColor());
    EXPECT_EQ(text->colorAt(6), GradientTextField::normalColor());
    EXPECT_EQ(text->colorAt(8), GradientTextField::normalColor());

    // A counted move onto the last component moves the highlight there.
    bar.moveX(30, centreOf(bar, 2));
    EXPECT_EQ(bar.pathView()->highlighted(), 2);
    // "Library" starts behind the slash at 8 and has 7 letters.
    EXPECT_EQ(text->highlight(), std::make_pair(9, 7));

    bar.exit();
    EXPECT_EQ(bar.pathView()->highlighted(), -1);
    EXPECT_EQ(text->colorAt(9), GradientTextField::normalColor());
}

TEST(PathControl, ShortPathIsCentredAndNeverFades)
{
    PathControl bar(QRect(0, 0, 400, 20));
    bar.setPath("/Users/x/Library");
    const int w = bar.contentView()->width();
    // Equal space on both sides: content 100 points wide would start at 150.
    EXPECT_DOUBLE_EQ(bar.contentX(), (400 - w) / 2.0);
    EXPECT_EQ(bar.pathView()->textFeild()->showMode(), PathBarGeometry::FadeNone);
    // With nothing hidden there is nothing to scroll to, so moves in either direction must leave
    // the text in place.
    const double before = bar.contentX();
    bar.moveX(40, QPointF(200, 10));
    bar.moveX(-40, QPointF(160, 10));
    EXPECT_DOUBLE_EQ(bar.contentX(), before);
}

TEST(PathControl, LongPathFadesAtTheHiddenEndsAsItScrolls)
{
    QWidget holder;
    holder.setStyleSheet("background: rgb(60, 60, 68);");
    holder.resize(180, 28);
    // The holder owns the bar and deletes it, hence the bar is created with new and never deleted
    // here.
    PathControl &bar = *new PathControl(QRect(10, 4, 160, 20), &holder);
    bar.setPath(longPath);
    GradientTextField *text = bar.pathView()->textFeild();
    const double w = bar.contentView()->width();
    ASSERT_GT(w, 400);

    // First the middle, both ends hidden.
    EXPECT_LT(bar.contentX(), 0);
    EXPECT_EQ(text->showMode(), PathBarGeometry::FadeBoth);
    // deltaX is contentX with the sign turned: text pushed 120 points out to the left has contentX
    // -120 and deltaX 120.
    EXPECT_DOUBLE_EQ(text->deltaX(), -bar.contentX());

    // Pointer to the right: the end comes into view and stops at the right edge.
    for (int i = 0; i < 40; ++i)
        bar.moveX(20, QPointF(100, 10));
    // The text's right edge lies at contentX + w, so it meets the bar's edge at 160 - w; for w =
    // 500 that is -340. Only the left end is hidden then, hence the single fade.
    EXPECT_DOUBLE_EQ(bar.contentX(), 160 - w);
    EXPECT_EQ(text->showMode(), PathBarGeometry::FadeLeft);

    // Pointer to the left: back to the start, which stops at the left edge.
    for (int i = 0; i < 40; ++i)
        bar.moveX(-20, QPointF(100, 10));
    EXPECT_DOUBLE_EQ(bar.contentX(), 0);
    EXPECT_EQ(text->showMode(), PathBarGeometry::FadeRight);
    EXPECT_EQ(bar.contentView()->x(), 0);

    // A look at the fades.
    bar.moveX(20, QPointF(100, 10));
    bar.moveX(20, QPointF(120, 10));
    Screenshot::save(&holder, "path-bar-long.png", Screenshot::Taken::Now);
}

TEST(PathControl, PointerMovesOfFivePointsOrLessAreIgnored)
{
    PathControl bar(QRect(0, 0, 160, 20));
    bar.setPath(longPath);
    MouseMoveView *view = bar.contentView();
    const double start = bar.contentX();
    // Pointer positions in the content view's own coordinates.
    const int origin = view->x();

    view->pointerEntered(QPointF(100 - origin, 10));
    // The distance is measured from the last accepted point, not from the previous event. Both 105
    // and 95 are 5 points from 100 and are ignored, although they are 10 apart.
    view->pointerMoved(QPointF(105 - origin, 10));
    view->pointerMoved(QPointF(95 - origin, 10));
    EXPECT_DOUBLE_EQ(bar.contentX(), start);
    // lastPoint is kept in the bar's coordinates: 100 comes back although 100 - origin was passed
    // in. That way scrolling the content does not disturb the next distance.
    EXPECT_DOUBLE_EQ(view->lastPoint().x(), 100);

    // 6 pt to the right scrolls the text 7.2 pt to the left.
    view->pointerMoved(QPointF(106 - origin, 10));
    // The text moves 1.2 times the pointer's distance: 106 - 100 = 6, and 6 x 1.2 = 7.2. The
    // accepted point becomes the new reference.
    EXPECT_NEAR(bar.contentX(), start - 7.2, 1e-9);
    EXPECT_DOUBLE_EQ(view->lastPoint().x(), 106);
}

TEST(PathControl, DoubleClickRevealsTheClickedFolder)
{
    const QString root = TestEnvironment::home() + "/Projects/moravel/build";
    ASSERT_TRUE(QDir().mkpath(root));
    QList<QUrl> opened;
    // Records the URLs in place of opening them; returning true reports success to the caller.
    Workspace::setOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });

    FolderCounter owner;
    PathControl bar(QRect(0, 0, 900, 20));
    bar.setDelegate(&owner);
    bar.setPath(root);
    const QStringList coms = bar.pathView()->pathComs();
    // Looked up by name because the number of components in front of it depends on where the test
    // home lies.
    const int projects = int(coms.indexOf("/Projects"));
    ASSERT_GE(projects, 0);

    // Single and triple clicks do nothing.
    bar.pathView()->goPath(projects, 1);
    bar.pathView()->goPath(projects, 3);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(owner.count, 0);

    // The folder up to the clicked component is revealed in its parent.
    bar.pathView()->goPath(projects, 2);
    ASSERT_EQ(opened.size(), 1);
    // The component stands for home/Projects, and the URL opened is that folder's parent.
    EXPECT_EQ(opened.first().toLocalFile(), TestEnvironment::home());
    EXPECT_EQ(owner.count, 1);

    // The same through a double-click event on the first component's button.
    QPushButton *first = bar.pathView()->buttons().at(0);
    const QPointF inside(first->width() / 2.0, first->height() / 2.0);
    QMouseEvent doubleClick(
        QEvent::MouseButtonDblClick, inside, first->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &doubleClick);
    // Lets anything posted by the event run before the results are checked.
    QApplication::processEvents();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toLocalFile(), "/");
    EXPECT_EQ(owner.count, 2);

    // The opener refers to the local list, so it is removed before that list goes away.
    Workspace::setOpener(nullptr);
}

// A bar told the folder a path lies in shows only what is below it, yet a
// double click reveals the real folder, and a path outside that folder
// shows whole.
TEST(PathControl, ARootFolderIsLeftOutOfTheTextButNotOfTheReveal)
{
    const QString home = TestEnvironment::home();
    const QString root = home + "/Downloads/Projects";
    ASSERT_TRUE(QDir().mkpath(root));
    QList<QUrl> opened;
    Workspace::setOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });

    PathControl bar(QRect(0, 0, 400, 20));
    // The root is given with a trailing slash here and without one in the cases below; the shown
    // text begins with a slash all the same.
    bar.setPath(root + "/report.pdf", home + "/");
    EXPECT_EQ(bar.pathView()->textFeild()->path(), "/Downloads/Projects/report.pdf");
    EXPECT_EQ(bar.pathView()->pathComs(), (QStringList{"/Downloads", "/Projects", "/report.pdf"}));
    EXPECT_EQ(bar.pathView()->path(), root + "/report.pdf");
    EXPECT_EQ(bar.contentView()->width(), int(PathView::titleWidth("/Downloads/Projects/report.pdf")));
    // Index 1 counts the visible components, so it means Projects. The root is put back in front,
    // and the parent of that folder is opened.
    bar.pathView()->goPath(1, 2);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), home + "/Downloads");

    // Roots that must not shorten the text: one the path lies outside of, one equal to the path,
    // which would leave nothing to show, one that matches only as a string because the folder name
    // goes on with "other", and the file system root.
    const struct
    {
        QString path;
        QString root;
    } whole[] = {{"/opt/report.pdf", home}, {home, home}, {home + "other/report.pdf", home}, {"/opt/report.pdf", "/"}};
    for (const auto &c : whole) {
        bar.setPath(c.path, c.root);
        EXPECT_EQ(bar.pathView()->textFeild()->path(), c.path) << c.path.toStdString();
        EXPECT_EQ(bar.pathView()->path(), c.path) << c.path.toStdString();
    }
    Workspace::setOpener(nullptr);
}

TEST(PathControl, RealPointerMovesReachTheBar)
{
    QWidget window;
    window.resize(320, 40);
    auto *bar = new PathControl(QRect(10, 10, 300, 20), &window);
    bar->setPath("/Users/x/Library");
    window.show();
    // The window has to be on screen before simulated pointer moves can reach the bar.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The point (2, 2) lies outside the bar, which starts at (10, 10), so the first move parks the
    // pointer and the last one leaves the bar.
    QTest::mouseMove(&window, QPoint(2, 2));
    EXPECT_EQ(bar->pathView()->highlighted(), -1);
    QTest::mouseMove(&window, bar->mapTo(&window, centreOf(*bar, 2).toPoint()));
    EXPECT_EQ(bar->pathView()->highlighted(), 2);
    QTest::mouseMove(&window, bar->mapTo(&window, centreOf(*bar, 0).toPoint()));
    EXPECT_EQ(bar->pathView()->highlighted(), 0);
    QTest::mouseMove(&window, QPoint(2, 2));
    EXPECT_EQ(bar->pathView()->highlighted(), -1);
}
