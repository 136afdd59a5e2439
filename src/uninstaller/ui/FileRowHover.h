#pragma once

#include <QString>

class ImageButton;
class PathControl;
class PathControlDelegate;
class QWidget;

// The hover half of a file row in the uninstaller's panes: a holder that takes
// the path bar, then the Finder and Viewer buttons. Rows keep it hidden until
// the pointer enters them; the pane owns the one path bar that shows.
class FileRowHover
{
public:
    // The hidden half ("hover") with an empty "pathHolder"; the buttons are
    // added to its layout after it.
    static QWidget *make(QWidget *cell);
    // A Finder or Viewer button: `image` and its "-click" form, 24 points.
    static void styleButton(ImageButton *button, const char *name, const QString &image);
    // Fills the holder of `cell` with a new path bar of `path` and names the
    // two buttons; the caller shows the half first and drops the old bar.
    static PathControl *showPath(QWidget *cell, PathControlDelegate *delegate, qint64 index, const QString &path);
};
