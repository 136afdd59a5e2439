/*
 * Runs a two-state switch assembled from child widgets that are built once, in loadParts. The
 * state lives in m_on, and two routes bring the children in line with it: showLook sets positions,
 * opacity and colours at once, while onPush animates to the same end values. Both take their
 * targets from knobFrame and noActiveFrame, which read the track's geometry, so layoutParts has to
 * run first.
 */
#include "public/ui/NSSwitch.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

#include "public/LanguageSetting.h"
#include "public/ui/DelegateCall.h"
#include "public/ui/ImageView.h"
#include "public/ui/SwitchBkView.h"
#include "public/ui/SwitchBkView2.h"
#include "public/ui/ViewTag.h"

namespace {

// The side not chosen: dimmer than the chosen one, still 4.5:1 on the dark track.
const QColor kDim(176, 176, 186);
const QColor kLit(202, 202, 202);

QLabel *makeLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    // A starting colour; setLabelColours replaces it once showLook runs.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    return label;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

NSSwitch::NSSwitch(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 103);
    // With no width yet, building waits for the first resize or click.
    if (width() > 0)
        loadParts();
}

void NSSwitch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_loadUI) {
        loadParts();
        return;
    }
    // During a slide showLook would jump straight to the end look, so it is held back.
    if (!isAnimating())
        showLook(m_on);
}

// The track parts, the labels and the click area follow the switch's size.
void NSSwitch::layoutParts()
{
    // The track leaves 35 at either side for the labels: a width of 110 gives a track from 35, 40
    // wide, and a right label starting at 80.
    const QRect track(35, 0, width() - 70, height());
    m_plainBk->setGeometry(track);
    m_secondBk->setGeometry(track);
    m_activeBk->setGeometry(track);
    m_leftText->setGeometry(3, 0, 30, height());
    m_rightText->setGeometry(width() - 30, 0, 30, height());
    m_clickArea->setGeometry(track);
}

void NSSwitch::loadParts()
{
    if (m_loadUI)
        return;
    // Set before the parts exist because showLook, called at the end, returns early while it is
    // false.
    m_loadUI = true;
    const int w = width();
    const int h = height();
    m_leftText = makeLabel(this, LanguageSetting::localizedString(QStringLiteral("OFF")));
    m_leftText->setGeometry(3, 0, 30, h);
    m_rightText = makeLabel(this, LanguageSetting::localizedString(QStringLiteral("ON")));
    m_rightText->setGeometry(w - 30, 0, 30, h);

    const QRect track(35, 0, w - 70, h);
    m_plainBk = new QWidget(this);
    m_plainBk->setGeometry(track);
    m_secondBk = new SwitchBkView2(this);
    m_secondBk->setGeometry(track);
    m_activeBk = new SwitchBkView(this);
    m_activeBk->setGeometry(track);
    m_activeBk->setActive(true);
    // The opacity effect, not visibility, fades the "on" track in and out, so it can be animated.
    m_activeOpacity = new QGraphicsOpacityEffect(m_activeBk);
    m_activeOpacity->setOpacity(0);
    m_activeBk->setGraphicsEffect(m_activeOpacity);
    m_noAciveBK = new SwitchBkView(this);
    m_noAciveBK->setGeometry(track);

    m_scrollImage = new ImageView(this);
    m_scrollImage->setImageNamed(QStringLiteral("onoff-normal"));
    m_scrollImage->setGeometry(36, 0, 15, 15);

    // Created last, so it lies above its siblings and receives the clicks.
    m_clickArea = new QPushButton(this);
    m_clickArea->setFlat(true);
    m_clickArea->setFocusPolicy(Qt::NoFocus);
    m_clickArea->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_clickArea->setGeometry(track);
    connect(m_clickArea, &QPushButton::clicked, this, &NSSwitch::onPush);

    showLook(m_on);
}

QRect NSSwitch::knobFrame(bool on) const
{
    // With a track 40 wide the "on" knob starts at 60 and ends at 75, the track's right edge;
    // "off" starts one point inside its left edge.
    const int x = on ? m_activeBk->width() + 20 : 36;
    return QRect(x, m_scrollImage->y(), 15, 15);
}

QRect NSSwitch::noActiveFrame(bool on) const
{
    const QRect active = m_activeBk->geometry();
    // "On" shrinks the inactive track to an empty rectangle at the middle: a track from 35, 40
    // wide, has its centre at 54, giving x 55. "Off" insets it by one point all round.
    if (on)
        return QRect(active.center().x() + 1, active.center().y() + 1, 0, 0);
    return active.adjusted(1, 1, -1, -1);
}

void NSSwitch::showLook(bool on)
{
    if (!m_loadUI)
        return;
    // Refreshes the track geometry that the two frame methods read below.
    layoutParts();
    m_scrollImage->setGeometry(knobFrame(on));
    m_activeOpacity->setOpacity(on ? 1.0 : 0.0);
    m_noAciveBK->setGeometry(noActiveFrame(on));
    m_noAciveBK->setVisible(on ? false : true);
    setLabelColours(on);
}

void NSSwitch::setLabelColours(bool on)
{
    setTextColour(on ? m_leftText : m_rightText, kDim);
    setTextColour(on ? m_rightText : m_leftText, kLit);
}

void NSSwitch::setState(bool on)
{
    m_on = on;
    // The slide must stop before the new look is set, or its next step would overwrite it.
    // Stopping midway does not emit finished, so the old slide's colours are not applied either.
    if (m_animation)
        m_animation->stop();
    showLook(on);
}

qreal NSSwitch::activeOpacity() const
{
    // The effect does not exist until loadParts has run.
    return m_activeOpacity ? m_activeOpacity->opacity() : 0.0;
}

bool NSSwitch::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void NSSwitch::onPush()
{
    loadParts();
    // Flipped before the delegate is told, so state() already gives the new value there.
    m_on = !m_on;
    DelegateCall::send(m_delegate, "onSwitch", this);
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
    }
    // Read after the delegate call, so a setState made during that call decides where the slide
    // ends.
    const bool on = m_on;
    layoutParts();
    // Shown for slides in both directions; the finished handler hides it again when the switch
    // ends "on".
    m_noAciveBK->setVisible(true);
    m_animation = new QParallelAnimationGroup(this);
    auto animate = [this](QObject *target, const QByteArray &property, const QVariant &to) {
        // No start value is set, so a step begins at the target's current value and a click during
        // a slide continues from where the parts are.
        auto *step = new QPropertyAnimation(target, property, m_animation);
        step->setDuration(200);
        step->setEasingCurve(QEasingCurve::InOutQuad);
        step->setEndValue(to);
        m_animation->addAnimation(step);
    };
    animate(m_scrollImage, "geometry", knobFrame(on));
    animate(m_activeOpacity, "opacity", on ? 1.0 : 0.0);
    animate(m_noAciveBK, "geometry", noActiveFrame(on));
    connect(m_animation, &QAbstractAnimation::finished, this, [this, on] {
        // Uses the captured target state, the one this slide was built for.
        m_noAciveBK->setVisible(!on);
        setLabelColours(on);
    });
    m_animation->start();
}
