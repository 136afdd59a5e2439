#pragma once

class PathControl;
class QWidget;

// A hovered row's path bar as a person meets it: whether its text is among
// the texts the window draws, and the pointer moved on to one of its folders.
namespace PathBarPointer {

// Whether the window draws the bar's path (or a long piece of it) as a text.
bool pathDrawn(QWidget *window, const PathControl *bar);
// Moves the pointer on to a folder of the path that shows in the bar, away
// from its faded ends; that folder's index, or -1 when none shows.
int pointAtFolder(PathControl *bar);

} // namespace PathBarPointer
