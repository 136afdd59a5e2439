#pragma once

#include <QString>

class ImageButton;
class ImageView;
class QLabel;
class QWidget;

// The controls the system junk page and its bottom bar are built from.
class JunkPageParts
{
public:
    // Width of the scan's and the clean's progress bars.
    static constexpr int progressBarWidth = 340;

    // A pill button with a title (and an optional icon) laid over it; the
    // group is what the page shows, hides and dims.
    static QWidget *makeButtonGroup(
        QWidget *parent, ImageButton **button, QLabel **text, ImageView **icon, const QString &title, const QString &iconName);
    static ImageButton *makeTitledButton(QWidget *parent, const QString &title);
    // RESTART: a titled button with the shadowed title of the page's corners.
    static ImageButton *makeRestartButton(QWidget *parent, const QString &title);
    // "Detailed Results ›": an accent-coloured text button, right-aligned.
    static ImageButton *makeDetailButton(QWidget *parent, const QString &title);
    // A view installed into the window that collapses while its child is hidden.
    static QWidget *makeArea(QWidget *child);
};
