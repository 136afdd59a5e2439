#pragma once

#include <QList>
#include <QString>

class QScrollArea;
class QWidget;

// Whether every visible text of a screen fits the widget that shows it.
//
//     TextFit::expectFits(window, "system junk results, ja");
//
// walks the visible labels, buttons and empty fields' hints under `root`
// (the root included) and fails the running test once for each text wider
// than the room its widget has. The room is the widget's contents, cut by every ancestor up to the
// root, so a text that runs out of its list or under a neighbour's edge
// counts too.
// - A label that wraps fits when its lines fit the width and the lines
//   together fit the height.
// - A text cut with "…" fits only when the widget's tool tip holds the whole
//   text; a screen elides only where it offers the full text that way.
// - Rich text is measured as laid out; a button's title with its icon.
// Run it at the window's smallest size, once per interface language.
namespace TextFit {

struct Overflow
{
    QString widget; // class and object name, with the path of parents
    QString text;
    int needed = 0;
    int available = 0;
};

QList<Overflow> overflows(const QWidget *root);
// One test failure per overflow, each naming `where`.
void expectFits(const QWidget *root, const QString &where);
// The same once a screen's animations had the time to end: waits, up to the
// deadline, until every text fits, then reports what still does not.
void expectFitsWhenSettled(const QWidget *root, const QString &where, int ms = 5000);
// The same with `area` scrolled to its top, then to its end: a text the
// list scrolled wholly out of view does not count as cut.
void expectFitsAtEitherEnd(const QWidget *root, QScrollArea *area, const QString &where);

// Every text drawn inside `widget` (rendered as part of `window`) is drawn
// whole: no clip cuts a letter off and no style shortened it with "…" where
// the widget's tool tip does not hold the whole text. Judges what was
// painted, so a title a pressed or checked state shifts out of its room
// counts too. Returns how many texts were looked at.
int expectDrawnWhole(QWidget *window, const QWidget *widget, const QString &where);

} // namespace TextFit
