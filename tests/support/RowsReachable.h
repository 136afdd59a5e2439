#pragma once

#include <QList>
#include <QString>

class QScrollArea;
class QWidget;

// Whether a person can bring every row of a scrolling list into view.
//
//     RowsReachable::expect(report->scrollView3(), report->leftRows(), window, "left rows, ja");
//
// scrolls `area` to each of `rows` in turn, then to its end, and fails the
// running test once for each row that is then not wholly in sight: inside the
// viewport and inside every ancestor of it up to `root`, so a list cut by a
// page too short for it, or by a bar over it, counts too.
namespace RowsReachable {

// The rows not wholly in sight once scrolled to, each as its index.
QList<int> hidden(QScrollArea *area, const QList<QWidget *> &rows, const QWidget *root);
void expect(QScrollArea *area, const QList<QWidget *> &rows, const QWidget *root, const QString &where);

} // namespace RowsReachable
