/*
 * Paints the window's backdrop from two flags, each setter asking for a repaint, and turns a left
 * press that reaches it into a window move.
 */
#include "vc/window/MoveWindowImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

MoveWindowImageView::MoveWindowImageView(QWidget *parent)
    : QWidget(parent)
{ }

void MoveWindowImageView::setShowHome(bool home)
{
    m_home = home;
    update();
}

void MoveWindowImageView::setStripShown(bool shown)
{
    m_stripShown = shown;
    update();
}

void MoveWindowImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rounded = !window()->isFullScreen() && !window()->isMaximized();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), rounded ? 4 : 0, rounded ? 4 : 0);
    // Pixels outside the rounded path stay unpainted and, in a translucent window, see-through.
    painter.setClipPath(clip);
    const QColor panel(53, 53, 59);
    painter.fillRect(QRect(stripWidth, 0, width() - stripWidth, height()), panel);
    painter.fillRect(QRect(0, 0, stripWidth, height()), m_home || !m_stripShown ? panel : QColor(39, 39, 43));
}

void MoveWindowImageView::mousePressEvent(QMouseEvent *event)
{
    // The native handle is null until the window is created. After startSystemMove the window
    // system runs the drag; other presses go to the base class.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
