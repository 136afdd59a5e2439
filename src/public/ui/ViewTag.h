#pragma once

class QWidget;

// Integer tags by which list controllers and panels find the parts of a cell.
// Some view classes fix their tag; setting another one on them does nothing.
class ViewTag
{
public:
    static int of(const QWidget *view); // 0 when none was set
    static void set(QWidget *view, int tag);
    // Fixes the tag of a view for its lifetime (used by the view classes themselves).
    static void fix(QWidget *view, int tag);
    // The view itself or its first descendant with the tag, depth first; null when none.
    static QWidget *find(QWidget *root, int tag);
};
