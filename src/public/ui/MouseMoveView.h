#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class MouseMoveViewDelegate;

// Reports the pointer entering, moving across and leaving it. Moves of 5 pt or
// less either way are not reported, so the path bar does not jitter.
class MouseMoveView : public QWidget
{
    Q_OBJECT
public:
    explicit MouseMoveView(QWidget *parent = nullptr);

    MouseMoveViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(MouseMoveViewDelegate *delegate) { m_delegate = delegate; }
    // The view whose coordinates the reported points use.
    QWidget *parentView() const { return m_parentView; }
    void setParentView(QWidget *view) { m_parentView = view; }
    QPointF lastPoint() const { return m_lastPoint; }

    // The pointer, in this view's own coordinates.
    void pointerEntered(const QPointF &localPoint);
    void pointerMoved(const QPointF &localPoint);
    void pointerExited();

protected:
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointF toParentView(const QPointF &localPoint) const;

    MouseMoveViewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_parentView;
    QPointF m_lastPoint;
};
