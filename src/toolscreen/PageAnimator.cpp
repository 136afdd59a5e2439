/*
 * Slides a view by animating its position and passes fades and opacity on to OpacityEffect.
 */
#include "toolscreen/PageAnimator.h"

#include "public/ui/OpacityEffect.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// The animation is a child of the view and deletes itself when it stops, so callers must not keep
// the pointer.
void run(QPropertyAnimation *animation, QWidget *view, std::function<void()> done)
{
    QPointer<QWidget> guard(view);
    QObject::connect(animation, &QPropertyAnimation::finished, view, [guard, done] {
        if (guard && done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void PageAnimator::slide(QWidget *view, int toX, std::function<void()> done, int duration)
{
    // With no view nothing moves and `done` does not run.
    if (!view)
        return;
    auto *animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // With no start value set, the slide begins where the view stands; y stays as it was.
    animation->setEndValue(QPoint(toX, view->y()));
    run(animation, view, std::move(done));
}

void PageAnimator::fade(QWidget *view, qreal toOpacity, std::function<void()> done, int duration)
{
    OpacityEffect::fade(view, toOpacity, duration, std::move(done));
}

qreal PageAnimator::opacity(const QWidget *view)
{
    return OpacityEffect::opacity(view);
}

void PageAnimator::setOpacity(QWidget *view, qreal opacity)
{
    OpacityEffect::setOpacity(view, opacity);
}
