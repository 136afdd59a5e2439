/*
 * Computes the top-left corner for a box of a given size over a window and moves nothing itself.
 * Both placements take their upper limit from topBelowMenuBar: hanging uses it as the y, centred
 * as a floor under which it first tries the middle and then four spots round a control. A null
 * window gives a default point.
 */
#include "platform/ui/SheetPlacement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QRect>
#include <QWidget>

namespace {

constexpr int kGap = 12;

} // namespace

int SheetPlacement::topBelowMenuBar(const QWidget *window)
{
    if (!window)
        return 0;
    const QRect frame = window->geometry();
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    const auto *menuBar = qobject_cast<const QMenuBar *>(bar);
    // Only a QMenuBar can be native; another kind of menu widget counts by isHidden alone.
    if (!bar || bar->isHidden() || (menuBar && menuBar->isNativeMenuBar()))
        return frame.top();
    // QRect::bottom() is the last line inside the bar, hence the 1: a window at 100 with a bar
    // from 0, 22 high, gives 100 + 21 + 1 = 122.
    return frame.top() + bar->geometry().bottom() + 1;
}

QPoint SheetPlacement::hanging(const QWidget *window, const QSize &size)
{
    if (!window)
        return QPoint();
    const QRect frame = window->geometry();
    return QPoint(frame.x() + (frame.width() - size.width()) / 2, topBelowMenuBar(window));
}

QPoint SheetPlacement::centred(const QWidget *window, const QSize &size, const QWidget *about)
{
    if (!window)
        return QPoint();
    const QRect frame = window->geometry();
    const int top = topBelowMenuBar(window);
    // A window at y 100, 600 high, puts a box of 200 at 300; a box of 700 would land at 50 and is
    // lowered to top.
    QRect box(QPoint(frame.x() + (frame.width() - size.width()) / 2, qMax(top, frame.y() + (frame.height() - size.height()) / 2)), size);
    if (!about || !about->isVisible())
        return box.topLeft();
    const QRect control(about->mapToGlobal(QPoint(0, 0)), about->size());
    if (!box.intersects(control))
        return box.topLeft();
    const int besideY = qMax(top, control.center().y() - size.height() / 2);
    const QList<QRect> tries{
        QRect(QPoint(control.right() + 1 + kGap, besideY), size),
        QRect(QPoint(control.left() - kGap - size.width(), besideY), size),
        QRect(QPoint(box.x(), control.bottom() + 1 + kGap), size),
        QRect(QPoint(box.x(), control.top() - kGap - size.height()), size),
    };
    for (const QRect &each : tries) {
        // The spot must hold the whole box; the second test matters because the window's frame
        // includes the menu bar.
        if (frame.contains(each) && each.top() >= top)
            return each.topLeft();
    }
    // No room inside the window: beside the control all the same, to its right.
    return tries.first().topLeft();
}
