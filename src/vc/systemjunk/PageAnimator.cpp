/*
 * Slides a widget horizontally or fades it, then calls back when the animation finishes. Both
 * animations start in run(), which also has them deleted when they stop. Opacity is kept in a
 * QGraphicsOpacityEffect on the widget itself, installed on first need, and a widget without one
 * counts as fully opaque.
 */
#include "vc/systemjunk/PageAnimator.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

QGraphicsOpacityEffect *opacityEffect(QWidget *view, bool create)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect && create) {
        effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(1.0);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

void run(QPropertyAnimation *animation, QWidget *view, std::function<void()> done)
{
    QPointer<QWidget> guard(view);
    // With the view as context, the connection goes when the view is destroyed, so `done` is not
    // called for a dead page.
    QObject::connect(animation, &QPropertyAnimation::finished, view, [guard, done] {
        if (guard && done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void PageAnimator::slide(QWidget *view, int toX, std::function<void()> done, int duration)
{
    // A null view ends the call here without calling `done`.
    if (!view)
        return;
    auto *animation = new QPropertyAnimation(view, "pos", view);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(QPoint(toX, view->y()));
    run(animation, view, std::move(done));
}

void PageAnimator::fade(QWidget *view, qreal toOpacity, std::function<void()> done, int duration)
{
    if (!view)
        return;
    QGraphicsOpacityEffect *effect = opacityEffect(view, true);
    auto *animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // No start value is set, so the fade begins at the current opacity, which is 1.0 for a new
    // effect.
    animation->setEndValue(toOpacity);
    run(animation, view, std::move(done));
}

qreal PageAnimator::opacity(const QWidget *view)
{
    if (!view)
        return 1.0;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void PageAnimator::setOpacity(QWidget *view, qreal opacity)
{
    if (!view)
        return;
    // Without an effect the view is opaque already, so none is installed.
    if (opacity >= 1.0 && !opacityEffect(view, false))
        return;
    opacityEffect(view, true)->setOpacity(opacity);
}
