/*
 * Puts an opacity effect on a widget, animates it, and takes it off again at full opacity.
 * Lowering and fading go through of(), which finds or makes the effect and then switches off the
 * enabled effects on the widget's descendants, noting them in m_suspended. Taking the effect off
 * makes Qt delete it, and its destructor switches the noted effects back on.
 */
#include "public/ui/OpacityEffect.h"

#include <QPropertyAnimation>
#include <QWidget>

OpacityEffect::OpacityEffect(QWidget *view)
    : QGraphicsOpacityEffect(view)
{
    setOpacity(1.0);
}

OpacityEffect::~OpacityEffect()
{
    for (const QPointer<QGraphicsEffect> &effect : std::as_const(m_suspended)) {
        // The pointer is null when the child or its effect was deleted in the meantime.
        if (effect)
            effect->setEnabled(true);
    }
}

void OpacityEffect::suspendInner(QWidget *view)
{
    const QList<QWidget *> inner = view->findChildren<QWidget *>();
    for (QWidget *child : inner) {
        QGraphicsEffect *effect = child->graphicsEffect();
        // Noting only enabled effects keeps one that was already off from being switched on later,
        // and keeps a repeated call from noting the same effect twice.
        if (effect && effect->isEnabled()) {
            effect->setEnabled(false);
            m_suspended.append(effect);
        }
    }
}

qreal OpacityEffect::opacity(const QWidget *view)
{
    if (!view)
        return 1.0;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

OpacityEffect *OpacityEffect::of(QWidget *view)
{
    auto *effect = qobject_cast<OpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new OpacityEffect(view);
        // The widget takes ownership, and Qt deletes any other kind of effect it carried.
        view->setGraphicsEffect(effect);
    }
    // Children made since the effect was put on may carry effects of their own.
    effect->suspendInner(view);
    return effect;
}

void OpacityEffect::setOpacity(QWidget *view, qreal opacity)
{
    if (!view)
        return;
    if (opacity >= 1.0) {
        if (qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
            view->setGraphicsEffect(nullptr);
        return;
    }
    of(view)->setOpacity(opacity);
}

void OpacityEffect::fade(QWidget *view, qreal toOpacity, int duration, std::function<void()> done)
{
    if (!view)
        return;
    // Without a start value the animation begins at the effect's current opacity: 1.0 for a new
    // effect, 0.3 for one left at 0.3.
    auto *animation = new QPropertyAnimation(of(view), "opacity", view);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(toOpacity);
    QPointer<QWidget> guard(view);
    QObject::connect(animation, &QPropertyAnimation::finished, view, [guard, toOpacity, done] {
        if (!guard)
            return;
        // Taking the effect off deletes the animation's target, so it waits until the animation
        // has finished.
        if (toOpacity >= 1.0)
            setOpacity(guard, 1.0);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool OpacityEffect::hasNestedEffects(const QWidget *root)
{
    if (!root)
        return false;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    QList<const QWidget *> hosts;
    if (root->graphicsEffect() && root->graphicsEffect()->isEnabled())
        hosts.append(root);
    for (const QWidget *widget : all) {
        if (widget->graphicsEffect() && widget->graphicsEffect()->isEnabled())
            hosts.append(widget);
    }
    for (const QWidget *inner : std::as_const(hosts)) {
        // A host hidden below root is not painted, so it cannot clash with an outer effect.
        if (!inner->isVisibleTo(root) && inner != root)
            continue;
        for (const QWidget *outer : std::as_const(hosts)) {
            if (outer != inner && outer->isAncestorOf(inner))
                return true;
        }
    }
    return false;
}
