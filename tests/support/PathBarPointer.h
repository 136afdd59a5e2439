#pragma once

#include <functional>

class PathControl;
class QString;
class QWidget;

// A hovered row's path bar as a person meets it: whether its text is among
// the texts the window draws, and the pointer moved on to one of its folders.
namespace PathBarPointer {

// Whether the window draws the bar's path (or a long piece of it) as a text.
bool pathDrawn(QWidget *window, const PathControl *bar);
// Moves the pointer on to a folder of the path that shows in the bar, away
// from its faded ends; that folder's index, or -1 when none shows.
int pointAtFolder(PathControl *bar);
// Fails the running test unless the window draws the bar's path and every
// text reads, as it stands and once the pointer lit a folder; `whenLit`
// runs in between (a picture, say).
void expectPathReads(QWidget *window, PathControl *bar, const QString &where, const std::function<void()> &whenLit = {});

} // namespace PathBarPointer
