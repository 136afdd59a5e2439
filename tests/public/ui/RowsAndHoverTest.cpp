/*
 * Tests table row backgrounds, hover reports and fixed view tags. Rows are rendered onto a
 * transparent image, and a pixel is compared with the centre of the named image or the palette
 * colour expected there, so no reference pictures are needed. Hovering is simulated by sending
 * enter and leave events straight to a widget, with a counting QObject as its delegate. That class
 * is declared in this source file and uses Q_OBJECT, which is why the generated moc file is
 * included at the end.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include "public/ui/CellEnterView.h"
#include "public/ui/CellView.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/DateTableRowView.h"
#include "public/ui/EnableTableCellView.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/IphotoTableRowView.h"
#include "public/ui/LeftTableRowView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/RightCellSelectView.h"
#include "public/ui/StyleTable.h"
#include "public/ui/TrackButton.h"
#include "public/ui/TrackView.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/TrackingView.h"
#include "public/ui/ViewAddition.h"
#include "public/ui/ViewTag.h"

// A list controller that answers every hover call-back and counts them.
class HoverCounter : public QObject
{
    Q_OBJECT
public:
    // One pair of counters serves the cells, track views and track buttons alike, so the counts
    // add up when several of them share a delegate.
    int enters = 0;
    int exits = 0;
    QObject *lastSender = nullptr;

public slots:
    // The call-backs are slots of a plain QObject, with no common delegate interface. setDelegate
    // accepts a QObject without them too, as the silent delegate in a test below shows.
    void enterCell(CustomTableCellView *cell)
    {
        ++enters;
        lastSender = cell;
    }
    void exitCell(CustomTableCellView *cell)
    {
        ++exits;
        lastSender = cell;
    }
    // A TrackView reports through mouseEnter and mouseExit, a TrackButton through mouseEntered and
    // mouseExited; the names are not interchangeable.
    void mouseEnter(TrackView *view)
    {
        ++enters;
        lastSender = view;
    }
    void mouseExit(TrackView *view)
    {
        ++exits;
        lastSender = view;
    }
    void mouseEntered(TrackButton *button)
    {
        ++enters;
        lastSender = button;
    }
    void mouseExited(TrackButton *button)
    {
        ++exits;
        lastSender = button;
    }
};

namespace {

// sendEvent delivers at once, so the counts are up to date when this returns. The real pointer is
// not moved, and the position in the event is just some point inside the widget.
void enter(QWidget *w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &event);
}

void leave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

QImage drawn(QWidget &view)
{
    // Starts fully transparent and leaves out the window background, so an alpha of 0 means that
    // the view painted nothing there.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor pixel(const QImage &image, int x, int y)
{
    // fromRgba keeps the alpha value; building a QColor from the pixel directly would make it
    // opaque and break the checks for unpainted spots.
    return QColor::fromRgba(image.pixel(x, y));
}

QColor imageCentre(const QString &name)
{
    // Works in the image's own pixels, so its scale does not matter.
    const QImage image = NamedImage::pixmap(name).toImage();
    return QColor::fromRgba(image.pixel(image.width() / 2, image.height() / 2));
}

} // namespace

TEST(RowViews, PhotoRowsAlternateWhiteAndBlackSlices)
{
    for (int row = 0; row < 6; ++row) {
        IphotoTableRowView view;
        view.resize(200, 40);
        view.setRow(row);
        EXPECT_EQ(view.backgroundPrefix(), row % 2 == 0 ? QStringLiteral("list2-white-") : QStringLiteral("list2-black-")) << row;
        const QImage image = drawn(view);
        // The point (100, 20) lies in the stretched middle slice, away from the left and right end
        // pieces.
        EXPECT_EQ(pixel(image, 100, 20), imageCentre(view.backgroundPrefix() + QStringLiteral("mid"))) << row;
    }
    // If both slices had the same centre colour, the pixel checks above could not tell the rows
    // apart.
    EXPECT_NE(imageCentre(QStringLiteral("list2-white-mid")), imageCentre(QStringLiteral("list2-black-mid")));
}

TEST(RowViews, PhotoRowSelectionFollowsTheListFocus)
{
    IphotoTableRowView view;
    view.resize(200, 40);
    view.setSelected(true);
    view.setEmphasized(true);
    // With emphasis the plain selection images are used; without it their names get the suffix
    // checked below.
    EXPECT_EQ(view.selectionSuffix(), QString());
    EXPECT_EQ(pixel(drawn(view), 100, 20), imageCentre(QStringLiteral("list-select-mid")));
    view.setEmphasized(false);
    EXPECT_EQ(view.selectionSuffix(), QStringLiteral("-nokey1"));
    EXPECT_EQ(pixel(drawn(view), 100, 20), imageCentre(QStringLiteral("list-select-mid-nokey1")));

    // Without a fixed emphasis: an inactive window is not emphasized.
    IphotoTableRowView loose;
    // This row was never given an emphasis and never shown, so the answer comes from its window,
    // which is not active.
    EXPECT_FALSE(loose.isEmphasized());

    // Another highlight style: the application's selection colour.
    view.setHighlightStyle(TableRowView::HighlightStyle::SourceList);
    EXPECT_EQ(pixel(drawn(view), 100, 20), view.palette().color(QPalette::Highlight));
}

TEST(RowViews, ToolListRowDrawsItsLineAndLeavesItUnderTheSelection)
{
    LeftTableRowView row;
    row.resize(160, 50);
    const QColor line = imageCentre(QStringLiteral("listline"));
    QImage image = drawn(row);
    // The row is 50 points high and the line takes up its lowest pixel row, 49. The rest stays
    // transparent until the row is selected.
    EXPECT_EQ(pixel(image, 80, 49), line);
    EXPECT_EQ(pixel(image, 80, 20).alpha(), 0);

    row.setSelected(true);
    image = drawn(row);
    EXPECT_EQ(pixel(image, 80, 20), QColor(65, 65, 73));
    EXPECT_EQ(pixel(image, 80, 48), QColor(65, 65, 73));
    EXPECT_EQ(pixel(image, 80, 49), line); // the bottom line stays unfilled

    row.setNoline(true);
    image = drawn(row);
    // Without its line, the lowest row is left transparent even when selected: the selection still
    // ends at 48.
    EXPECT_EQ(pixel(image, 80, 49).alpha(), 0);
    EXPECT_EQ(pixel(image, 80, 20), QColor(65, 65, 73));
}

TEST(RowViews, ResultRowsAndTheirSelection)
{
    CustomTableRowView row;
    row.resize(300, 40);
    EXPECT_EQ(pixel(drawn(row), 150, 20), imageCentre(QStringLiteral("list-right")));
    row.setSelected(true);
    EXPECT_EQ(pixel(drawn(row), 150, 20), imageCentre(QStringLiteral("list-right-select")));
    row.setHighlightStyle(TableRowView::HighlightStyle::None);
    // The selection image belongs to the default highlight style. With None the row still marks
    // the selection, but in the palette's highlight colour.
    EXPECT_EQ(pixel(drawn(row), 150, 20), row.palette().color(QPalette::Highlight));

    DateTableRowView date;
    date.resize(300, 24);
    EXPECT_EQ(pixel(drawn(date), 150, 12), imageCentre(QStringLiteral("list-control-date")));

    EnableTableCellView off;
    off.resize(100, 20);
    off.setSelected(true);
    // A selected cell paints its highlight only once it is enabled, which it is not at first.
    EXPECT_EQ(pixel(drawn(off), 50, 10).alpha(), 0);
    off.setEnable(true);
    EXPECT_EQ(pixel(drawn(off), 50, 10), off.palette().color(QPalette::Highlight));
}

TEST(HoverCells, OneCrossingReportsOneEnterAndOneExit)
{
    HoverCounter list;
    QWidget table;
    table.resize(300, 200);
    auto *cell = new CustomTableCellView(&table);
    cell->setDelegate(&list);
    cell->setTableView(&table);
    // Qt holds back move and resize events of hidden widgets, so the table has to be visible for
    // the loop below to reach the cell.
    table.show();
    // Resized and scrolled many times before the mouse comes.
    for (int i = 0; i < 6; ++i) {
        // Each change of size or place may renew the tracking region; the regions must not pile
        // up, or one crossing would be reported several times.
        cell->resize(200 + i, 40);
        cell->move(0, i * 10);
    }
    EXPECT_TRUE(cell->addTrack());
    enter(cell);
    cell->resize(260, 40); // reinstalled while the mouse is inside
    // The second enter and the second leave repeat a state the cell is already in, so they must
    // not be reported again.
    enter(cell);
    leave(cell);
    leave(cell);
    EXPECT_EQ(list.enters, 1);
    EXPECT_EQ(list.exits, 1);
    EXPECT_EQ(list.lastSender, cell);
}

TEST(HoverCells, RemovedRegionComesBackWithTheNextResizeOrScroll)
{
    HoverCounter list;
    CustomTableCellView cell;
    cell.setDelegate(&list);
    // Visible, so that the later move is delivered at once and can bring the region back.
    cell.show();
    cell.myAddTrackingArea();
    cell.myRemoveTrackingArea();
    // With the region removed, the enter and leave that follow must not reach the delegate.
    EXPECT_FALSE(cell.addTrack());
    enter(&cell);
    leave(&cell);
    EXPECT_EQ(list.enters, 0);
    cell.move(0, 5); // the list scrolled
    EXPECT_TRUE(cell.hasTrackingArea());
    EXPECT_TRUE(cell.addTrack());
    enter(&cell);
    leave(&cell);
    EXPECT_EQ(list.enters, 1);
    EXPECT_EQ(list.exits, 1);
}

TEST(HoverCells, ADelegateThatDoesNotAnswerGetsNothing)
{
    QObject silent;
    CustomTableCellView cell;
    // This cell is never shown, so its region is installed by hand.
    cell.myAddTrackingArea();
    enter(&cell); // no delegate at all
    leave(&cell);
    cell.setDelegate(&silent);
    enter(&cell);
    leave(&cell);
    // The crossings the silent delegate missed left no state behind: the next
    // delegate gets exactly its own enter and exit.
    HoverCounter list;
    cell.setDelegate(&list);
    enter(&cell);
    leave(&cell);
    EXPECT_EQ(list.enters, 1);
    EXPECT_EQ(list.exits, 1);
    EXPECT_EQ(list.lastSender, &cell);
}

TEST(HoverControls, TrackViewAndTrackButtonReportCrossings)
{
    HoverCounter owner;
    TrackView view;
    view.setDelegate(&owner);
    view.resize(50, 50);
    enter(&view);
    // The resize falls between two enters with no leave, and the view must still count them as a
    // single crossing.
    view.resize(60, 60);
    enter(&view);
    leave(&view);
    EXPECT_EQ(owner.enters, 1);
    EXPECT_EQ(owner.exits, 1);

    // Declared before the button so that it is destroyed after it; a parent destroyed first would
    // try to delete a child that lives on the stack.
    QWidget host;
    TrackButton button(QRect(0, 0, 40, 20), &host);
    button.setTrackDelegate(&owner);
    // The button has its tracking area from construction on, with no resize needed.
    EXPECT_TRUE(button.hasArea());
    enter(&button);
    leave(&button);
    // The second enter overall, as the view above has already added one to the same counter.
    EXPECT_EQ(owner.enters, 2);
    EXPECT_EQ(owner.lastSender, &button);
}

TEST(HoverControls, TrackingButtonSwapsImagesAndTitleStyles)
{
    TrackingButton button;
    const QPixmap selectImage = NamedImage::pixmap(QStringLiteral("set－system－click"));
    const QPixmap enterImage = NamedImage::pixmap(QStringLiteral("set－system－nomal"));
    button.setSelectImage(selectImage);
    button.setEnterImage(enterImage);
    button.setTitleStr(QStringLiteral("System"));
    // Applies the unselected title style even though the button was not selected before.
    button.setSelected(false);
    EXPECT_TRUE(button.image().isNull());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(239, 239, 239));
    enter(&button);
    // Copies of a pixmap share their cache key, so equal keys show that it is the very image
    // handed in, without comparing pixels.
    EXPECT_EQ(button.image().cacheKey(), enterImage.cacheKey());
    leave(&button);
    EXPECT_TRUE(button.image().isNull());

    button.setSelected(true);
    EXPECT_EQ(button.image().cacheKey(), selectImage.cacheKey());
    EXPECT_EQ(button.font().pixelSize(), 14);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(202, 202, 202));
    enter(&button); // a selected button ignores hover
    EXPECT_EQ(button.image().cacheKey(), selectImage.cacheKey());
    leave(&button);

    // Disabled: keeps its image, shows the disabled title; enabling leaves that style.
    button.setEnabled(false);
    EXPECT_EQ(button.image().cacheKey(), selectImage.cacheKey());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(40, 40, 40));
    button.setEnabled(true);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(40, 40, 40));
    // The button was selected already, so setSelected has to apply its style again even when the
    // state does not change. That is what brings the normal title colour back after a disabled
    // spell.
    button.setSelected(true);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(202, 202, 202));
}

TEST(HoverControls, TrackingViewBuildsItsPartsAndFollowsSelection)
{
    TrackingView item;
    // The size is set before the parts are built, because background and label take their width of
    // 125 from it.
    item.resize(125, 70);
    const QPixmap hover = NamedImage::pixmap(QStringLiteral("list-right-select"));
    const QPixmap selected = NamedImage::pixmap(QStringLiteral("list-select-mid"));
    item.setString(QStringLiteral("Safari"), hover, selected, NamedImage::pixmap(QStringLiteral("Internet Cache")));
    ASSERT_NE(item.bkImage(), nullptr);
    EXPECT_EQ(item.bkImage()->geometry(), QRect(0, 3, 125, 25));
    EXPECT_EQ(item.iconImage()->geometry(), QRect(43, 30, 35, 35));
    EXPECT_EQ(item.labelText()->geometry(), QRect(0, 0, 125, 24));
    EXPECT_EQ(item.labelText()->palette().color(QPalette::WindowText), QColor(166, 166, 166));
    // Added in the order background, icon, label.
    const QObjectList children = item.children();
    EXPECT_LT(children.indexOf(item.bkImage()), children.indexOf(item.iconImage()));
    EXPECT_LT(children.indexOf(item.iconImage()), children.indexOf(item.labelText()));

    enter(&item);
    EXPECT_EQ(item.bkImage()->image().cacheKey(), hover.cacheKey());
    leave(&item);
    // Leaving an unselected item clears the background rather than putting an earlier image back.
    EXPECT_TRUE(item.bkImage()->image().isNull());
    item.setSelected(true);
    EXPECT_EQ(item.bkImage()->image().cacheKey(), selected.cacheKey());
    EXPECT_EQ(item.labelText()->palette().color(QPalette::WindowText), QColor(202, 202, 202));
    enter(&item);
    // Hovering must not replace the image of a selected item.
    EXPECT_EQ(item.bkImage()->image().cacheKey(), selected.cacheKey());
}

TEST(CellMarkers, FixedTagsAreFoundAndCannotChange)
{
    CustomTableCellView cell;
    auto *normal = new CellView(&cell);
    auto *hover = new CellEnterView(&cell);
    // Placed inside the normal view, not directly in the cell, so finding tag 99 shows that the
    // search goes down more than one level.
    auto *selected = new RightCellSelectView(normal);
    EXPECT_EQ(ViewTag::find(&cell, 300), normal);
    EXPECT_EQ(ViewTag::find(&cell, 301), hover);
    EXPECT_EQ(ViewTag::find(&cell, 99), selected);
    EXPECT_EQ(ViewTag::find(&cell, 5), nullptr);
    // Tries to give the view the hover view's tag; if that worked, a search for 301 could find the
    // wrong one.
    ViewTag::set(normal, 301);
    EXPECT_EQ(ViewTag::of(normal), 300);

    IndexButton check;
    check.setIndex(4);
    check.setSelect(2);
    ViewTag::set(&check, 100);
    EXPECT_EQ(ViewTag::of(&check), 100); // a button's tag is free
    // The index is stored apart from the tag, so changing the tag leaves it alone.
    EXPECT_EQ(check.index(), 4);
}

TEST(ViewAddition, AddSubviewWithFrameTakesThePlaceholderSizeAndKeepsItsOrigin)
{
    QWidget placeholder;
    placeholder.resize(300, 200);
    // An earlier child, so that there is something for the new one to be placed above.
    auto *older = new QWidget(&placeholder);
    // Created without a parent; the call below hands it to the placeholder, which then deletes it.
    QWidget *child = new QWidget;
    child->setGeometry(10, 20, 50, 50);
    ViewAddition::addSubviewWithFrame(&placeholder, child);
    EXPECT_EQ(child->parentWidget(), &placeholder);
    // Only the size is taken over. The child stays at (10, 20) and so reaches beyond the
    // placeholder's right and bottom edges.
    EXPECT_EQ(child->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(placeholder.children().last(), child); // on top
    EXPECT_NE(older, child);
}

#include "RowsAndHoverTest.moc"
