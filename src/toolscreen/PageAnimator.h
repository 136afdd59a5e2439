#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

// The page changes of the system junk screens: slides by a page width,
// fades, and view opacity. Slides and fades take 0.4 s with ease-in-ease-out
// timing unless told otherwise; the completion runs once the view arrived,
// and not at all when the view went away first.
class PageAnimator
{
public:
    static constexpr int slideDuration = 400;

    static void slide(QWidget *view, int toX, std::function<void()> done = {}, int duration = slideDuration);
    static void fade(QWidget *view, qreal toOpacity, std::function<void()> done = {}, int duration = slideDuration);

    // The view's opacity, 1 for a view that never had another.
    static qreal opacity(const QWidget *view);
    static void setOpacity(QWidget *view, qreal opacity);
};
