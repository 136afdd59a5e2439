#pragma once

#include <QObject>
#include <functional>

class QWidget;

// The slides of a tool page: moves a region sideways with PageAnimator and
// counts the slides under way, so that the page's layout leaves moving
// regions where they are. A completion runs only while the owner lives,
// and the owner's layout runs after it.
class PageSlider : public QObject
{
    Q_OBJECT
public:
    PageSlider(QObject *owner, std::function<void()> relayout);

    void slide(QWidget *view, int toX, std::function<void()> done = {});
    bool isSliding() const { return m_sliding > 0; }

private:
    std::function<void()> m_relayout;
    int m_sliding = 0;
};
