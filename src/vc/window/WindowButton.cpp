/*
 * Draws a title bar button from an image named by prefix and state. The state is worked out afresh
 * at each paint, so the event handlers only record hovering and ask for a repaint.
 */
#include "vc/window/WindowButton.h"

#include <QEvent>
#include <QPainter>

#include "public/ui/NamedImage.h"

WindowButton::WindowButton(const QString &prefix, QWidget *parent)
    : QAbstractButton(parent)
    , m_prefix(prefix)
{
    setFixedSize(18, 18);
    setFocusPolicy(Qt::NoFocus);
}

QString WindowButton::currentImageName() const
{
    QString state;
    // The order sets the priority: disabled beats pressed, pressed beats hovered, and hovered
    // beats an inactive window. A button under the pointer therefore lights up even in a
    // background window.
    if (!isEnabled())
        state = QStringLiteral("activenokey_10");
    else if (isDown())
        state = QStringLiteral("click_10");
    else if (m_hovered)
        state = QStringLiteral("light_10");
    else if (!window()->isActiveWindow())
        state = QStringLiteral("activenokey_10");
    else
        state = QStringLiteral("normal_10");
    return m_prefix + state;
}

void WindowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), NamedImage::pixmap(currentImageName()));
}

void WindowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void WindowButton::changeEvent(QEvent *event)
{
    // Both changes feed currentImageName(), so the old image would stay without a repaint.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}
