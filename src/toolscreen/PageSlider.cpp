/*
 * Wraps PageAnimator's slide with a count that isSliding() reads.
 */
#include "toolscreen/PageSlider.h"

#include <QPointer>

#include "toolscreen/PageAnimator.h"

PageSlider::PageSlider(QObject *owner, std::function<void()> relayout)
    : QObject(owner)
    , m_relayout(std::move(relayout))
{ }

void PageSlider::slide(QWidget *view, int toX, std::function<void()> done)
{
    // A missing view has nothing to wait for: `done` runs at once, without a count or a relayout.
    if (!view) {
        if (done)
            done();
        return;
    }
    ++m_sliding;
    QPointer<PageSlider> guard(this);
    PageAnimator::slide(view, toX, [guard, done = std::move(done)] {
        if (!guard)
            return;
        // The count drops first, so `done` and the relayout no longer see this slide as under way.
        --guard->m_sliding;
        if (done)
            done();
        if (guard->m_relayout)
            guard->m_relayout();
    });
}
