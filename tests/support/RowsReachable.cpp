/*
 * Scrolls a list to each of its rows and notes those that are then not wholly visible. Rectangles
 * are mapped into the root's coordinates, so a row can be compared with what its ancestors leave
 * of the viewport. hidden() scrolls and collects indexes, and expect() turns each index into a
 * test failure. Events are processed after each scroll, so that positions are up to date when
 * measured.
 */
#include "support/RowsReachable.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// mapTo needs `root` to be an ancestor of the widget.
QRect inRoot(const QWidget *widget, const QWidget *root)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// The part of the viewport a person sees: cut by each ancestor up to the root.
QRect sightOf(const QScrollArea *area, const QWidget *root)
{
    // A viewport 400 px high in a page of 300 with the same top counts as 300 high.
    QRect sight = inRoot(area->viewport(), root);
    for (const QWidget *up = area->viewport(); up && up != root; up = up->parentWidget())
        sight &= inRoot(up, root);
    return sight & root->rect();
}

bool inSight(QScrollArea *area, QWidget *row, const QWidget *root)
{
    // isVisibleTo leaves out whether the root itself is shown, but a row hidden below it fails.
    return row->isVisibleTo(root) && sightOf(area, root).contains(inRoot(row, root));
}

} // namespace

namespace RowsReachable {

QList<int> hidden(QScrollArea *area, const QList<QWidget *> &rows, const QWidget *root)
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) {
        area->ensureWidgetVisible(rows.at(i), 0, 0);
        QCoreApplication::processEvents();
        if (!inSight(area, rows.at(i), root))
            out.append(i);
    }
    // The scroll bar's end shows the last row whole.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // The loop may have listed the last row already; it is reported once.
    if (!rows.isEmpty() && !inSight(area, rows.last(), root) && !out.contains(int(rows.size()) - 1))
        out.append(int(rows.size()) - 1);
    // The list is left at its top, wherever it stood before.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    QCoreApplication::processEvents();
    return out;
}

void expect(QScrollArea *area, const QList<QWidget *> &rows, const QWidget *root, const QString &where)
{
    const int more = area->verticalScrollBar()->maximum();
    for (int index : hidden(area, rows, root))
        ADD_FAILURE() << where.toStdString() << ": row " << index + 1 << " of " << rows.size()
                      << " is not wholly in sight when scrolled to (viewport " << area->viewport()->height() << " px, scrolls " << more
                      << " px)";
}

} // namespace RowsReachable
