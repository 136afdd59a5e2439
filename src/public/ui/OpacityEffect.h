#pragma once

#include <QGraphicsOpacityEffect>
#include <QList>
#include <QPointer>
#include <functional>

class QWidget;

// A view's opacity below 1. Qt cannot paint a graphics effect inside another
// one (the inner effect paints into the device the outer one is painting,
// which the painter reports as "one painter at a time"), so while a view
// carries this effect the enabled effects below it are switched off, and
// they come back when its opacity returns to 1 and the effect goes.
class OpacityEffect : public QGraphicsOpacityEffect
{
    Q_OBJECT

public:
    ~OpacityEffect() override;
    using QGraphicsOpacityEffect::setOpacity;

    // The view's opacity, 1 for a view without an opacity effect.
    static qreal opacity(const QWidget *view);
    // Opacity 1 takes the effect away; anything lower puts one on the view.
    static void setOpacity(QWidget *view, qreal opacity);
    // The view's effect, made when missing, for animating its "opacity".
    static OpacityEffect *of(QWidget *view);
    // Animates the opacity; done runs once the view arrived and not at all
    // when the view went away first. Arriving at 1 takes the effect away.
    static void fade(QWidget *view, qreal toOpacity, int duration, std::function<void()> done = {});

    // True when an enabled graphics effect sits on a visible widget below
    // another one with an enabled effect: the case Qt cannot paint.
    static bool hasNestedEffects(const QWidget *root);

private:
    explicit OpacityEffect(QWidget *view);
    void suspendInner(QWidget *view);

    QList<QPointer<QGraphicsEffect>> m_suspended;
};
