#pragma once

#include <functional>

class DataSource;
class DisableScrollView;
class DropListViewController;
class DropListViewControllerDelegate;
class ImageButton;
class IndexButton;
class QAbstractButton;
class ImageView;
class QAbstractScrollArea;
class QColor;
class QLabel;
class QMenu;
class QObject;
class QWidget;

// Parts the light file lists of the tool screens share.
class FileListParts
{
public:
    // A blue text button of a list's header ("Select All"), titled with the
    // English key in the interface language and as large as its title.
    static ImageButton *textButton(QWidget *parent, const char *title);
    // An 18-point check box of a list ("unselect", "select", "select-unselect"),
    // with its tip in the interface language.
    static ImageButton *checkButton(QWidget *parent, const char *image, const char *objectName, const char *tip);
    // A row's check box: a pointing hand, checkable, "select-click" when on.
    static void setUpRowBox(IndexButton *box);
    // The scroller of a list's rows: no frame, no horizontal bar, rows as wide as it.
    static void setUpScroll(DisableScrollView *scroll, QWidget *rows);
    // The folded sort drop-down at the top of a pane, showing its header only.
    // While it is open `cover` lies over the pane and a click on it folds the
    // drop-down; the owner shows and hides the cover as it unfolds and folds.
    static DropListViewController *sortDropList(
        QWidget *pane, QAbstractButton *cover, DataSource *data, DropListViewControllerDelegate *delegate, int width);
    // The face and colour of a row's text.
    static void colour(QLabel *label, const QColor &color, double size);
    // What an empty list says: that nothing is left to remove, under the
    // pause mark when the scan was interrupted, under the tick otherwise.
    static void showEmpty(QLabel *title, QLabel *detail, ImageView *mark, bool interrupted);
    // A right click on the rows, or on the free space below them, pops up the
    // menu `menuForRow` gives for the row under the pointer (-1 below the
    // last), unless that menu is empty. It stops when `context` goes.
    static void routeContextMenu(
        QObject *context, QWidget *rows, QAbstractScrollArea *scroll, int rowHeight, std::function<QMenu *(int row)> menuForRow);
};
