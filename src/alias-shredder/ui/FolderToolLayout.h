#pragma once

class ImageButton;
class QWidget;
class SelectFilleViewController;

// What the alias finder's and the shredder's pages place alike: the views
// that slide a page width aside, the folder panel with the tool's main
// button in its band, and the home button of the title bar.
class FolderToolLayout
{
public:
    // The view fills the page, or stays one page width to the side it is on.
    static void keepBeside(QWidget *view, int width, int height);
    // The panel centred in a page `width` wide, `button` centred in its band.
    static void placePanel(SelectFilleViewController *panel, QWidget *button, int width);
    // A title-bar view holding the hidden home button, kept in `button`.
    static QWidget *makeHomeBar(ImageButton **button);
};
